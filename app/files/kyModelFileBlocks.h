// Header lines of the model file's blocks that the writer and the reader share. A block ends with
// "End " followed by its header.
#pragma once

namespace kyModelFileBlocks {

// The text is the file format itself: changing one of these strings changes what is written and
// what is recognised together, so a model file that holds the earlier spelling would no longer
// match. The reader keeps the open block as a plain pointer and puts it into its messages, which
// works because string literals live as long as the program.
inline constexpr const char* kVersion = "[VERSION Block]";
inline constexpr const char* kUnit = "[Unit Block]";
inline constexpr const char* kGrid = "[Grid Block]";
inline constexpr const char* kNode = "[Node Block]";
inline constexpr const char* kBeam = "[Beam Block]";
inline constexpr const char* kShell3 = "[Shell3 Block]";
inline constexpr const char* kShell4 = "[Shell4 Block]";
inline constexpr const char* kBrick = "[Brick Block]";
inline constexpr const char* kMaterial = "[Material Block]";
inline constexpr const char* kSection = "[Section Block]";
inline constexpr const char* kThickness = "[Thickness Block]";
inline constexpr const char* kLevel = "[Level Block]";
inline constexpr const char* kBeamRcCrit = "[BeamRcCrit Block]";
inline constexpr const char* kColumnRcCrit = "[ColumnRcCrit Block]";
inline constexpr const char* kPlateRcCrit = "[PlateRcCrit Block]";
inline constexpr const char* kSteelCrit = "[SteelCrit Block]";
inline constexpr const char* kSteelSectionPool = "[SteelSectionPool Block]";
inline constexpr const char* kSupport = "[Support Block]";
inline constexpr const char* kDiaphragm = "[Diaphragm Block]";
inline constexpr const char* kMultiDofConstraint = "[MultiDofConstraint Block]";
inline constexpr const char* kNodalSpring = "[Nodal Spring Block]";
inline constexpr const char* kNodalCoupledSpring = "[Nodal Coupled Spring Block]";
inline constexpr const char* kLineSpring = "[Line Spring Block]";
// The closing bracket keeps similar headers apart in a plain substring search such as the one in
// CountBeyondTheFile: "[Shell3 Block]" does not occur inside "[Shell3 Spring Block]".
inline constexpr const char* kShell3Spring = "[Shell3 Spring Block]";
inline constexpr const char* kShell4Spring = "[Shell4 Spring Block]";
inline constexpr const char* kRelease = "[Release Block]";
// Not every header ends in " Block]", and case and underscores vary too, so a header cannot be
// built from the constant's name; take it from here.
inline constexpr const char* kCaseCombo = "[CASE_COMBO]";
inline constexpr const char* kLoad = "[Load Block]";
inline constexpr const char* kMass = "[Mass Block]";
inline constexpr const char* kConcreteDesign = "[Concrete Design Block]";
inline constexpr const char* kSteelDesign = "[Steel Design Block]";
inline constexpr const char* kResponseSpectrum = "[Response Spectrum Block]";
inline constexpr const char* kMiscellaneous = "[Miscellaneous]";
// The text is spelled ENVELOP, unlike the constant's name. The spelling is part of the format and
// must stay.
inline constexpr const char* kEnvelopeReport = "[ENVELOP_REPORT]";
inline constexpr const char* kViewSetting = "[View_Setting]";
inline constexpr const char* kReport = "[REPORT]";
inline constexpr const char* kNamedSelection = "[Named_Selection Block]";
inline constexpr const char* kComment = "[Comment Block]";
inline constexpr const char* kNamedView = "[Named_View Block]";
inline constexpr const char* kColor = "[Color Block]";
inline constexpr const char* kViewImage = "[ViewImage Info]";
inline constexpr const char* kSteelCheck = "[Steel_BeamColumn_Check Block]";
// Distinct from kSteelDesign, whose text is "[Steel Design Block]"; exchanging the two would label
// one block's lines as the other's.
inline constexpr const char* kSteelDesignCalc = "[Steel_BeamColumn_Design Block]";
inline constexpr const char* kConcreteTool = "[Concrete_Tool Block]";
inline constexpr const char* kMesh = "[Mesh Block]";
inline constexpr const char* kMeshParameter = "[Mesh Parameter Block]";

// The last line of a whole file.
inline constexpr const char* kEndOfFile = "//end of file";

// The nine sub-blocks of one load case in "[Load Block]".
inline constexpr const char* kNodalLoad = "[Nodal Load Block]";
// A load case's sub-block header such as this one differs from the model block headers above by
// the word Load, so "[Shell4 Load Block]" is not taken for "[Shell4 Block]" or "[Shell4 Spring
// Block]".
inline constexpr const char* kPointLoad = "[Point Load Block]";
inline constexpr const char* kLineLoad = "[Line Load Block]";
inline constexpr const char* kShell3Load = "[Shell3 Load Block]";
inline constexpr const char* kShell4Load = "[Shell4 Load Block]";
inline constexpr const char* kAreaLoad = "[Area Load Block]";
inline constexpr const char* kMemberThermalLoad = "[Member Thermal Load Block]";
inline constexpr const char* kShell4ThermalLoad = "[Shell4 Thermal Load Block]";
inline constexpr const char* kBrickThermalLoad = "[Brick Thermal Load Block]";

} // namespace kyModelFileBlocks
