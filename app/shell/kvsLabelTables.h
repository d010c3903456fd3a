// The fixed texts the user interface shares: colour item names, dialog choices and item labels, the unit
// names offered per quantity, member force components and the source generator's indentation. An entry's
// position is its code: the value stored in the view settings, a profile key or a dialog selection.
// Initialised at compile time, so they are usable before main.
#pragma once

#include <array>

// Names of the document's 54 colours, the keys of the profile section "Colors".
extern const std::array<const char*, 54> ColorItemNames;
// Check items of the delete dialogs and the item numbers of the view's delete procedure.
extern const std::array<const char*, 21> DependentGroupNames;
// Annotation switches (CViewSetting::m_nAnnotate).
extern const std::array<const char*, 35> AnnotateItemNames;
extern const std::array<const char*, 3> AnnotateScopeNames;  // m_nAnnotateScope
extern const std::array<const char*, 32> ContourItemNames;   // m_nContourItem
extern const std::array<const char*, 4> ContourModeNames;    // m_nContourMode
extern const std::array<const char*, 4> ContourSignNames;    // m_nContourSign
extern const std::array<const char*, 3> DiagramScopeNames;   // m_nDiagramMode
extern const std::array<const char*, 4> RcEnvelopeNames;     // m_nRcEnvelopeItem
extern const std::array<const char*, 2> PlateResultNames;    // m_nPlateResult
extern const std::array<const char*, 4> PlateItemNames;      // m_nPlateItem
extern const std::array<const char*, 6> ForceComponentNames; // m_nDiagramItem

// Units offered per quantity by the units dialog. The 16-entry tables: lb and kip each with in and ft,
// then N, kN, MT and Kgf each with mm, cm and m.
extern const std::array<const char*, 5> LengthUnitNames;
extern const std::array<const char*, 5> AreaUnitNames;
extern const std::array<const char*, 6> ForceUnitNames;
extern const std::array<const char*, 16> ForcePerLengthUnitNames;
extern const std::array<const char*, 16> MomentUnitNames;
extern const std::array<const char*, 16> MomentPerLengthUnitNames;
extern const std::array<const char*, 16> PressureUnitNames;
extern const std::array<const char*, 16> DensityUnitNames;
extern const std::array<const char*, 2> AngleUnitNames;
extern const std::array<const char*, 2> TemperatureUnitNames;
// The 16 moment units per radian, then per degree. The radian half writes "Kg-" where all others write "Kgf-".
extern const std::array<const char*, 32> RotationalStiffnessUnitNames;

// IndentStrings[k - 1] is k tab characters (k = 1 to 8); a line at depth 0 has no indentation.
extern const std::array<const char*, 8> IndentStrings;
