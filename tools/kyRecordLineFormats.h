// The line of every record the model file keeps one to a line: its fields in file order and the reserved
// zeros that close it. Each record's writer and reader are this description walked.
#pragma once

#include "tools/kvsText.h"
#include "tools/kyCriteriaRecords.h"
#include "tools/kyElementRecords.h"
#include "tools/kyLineFormat.h"
#include "tools/kyLoadRecords.h"
#include "tools/kyPropertyRecords.h"

namespace kyLine {

// Older files left the design strengths as reserved zeros; E tells pound-inch from kip data.
inline void default_design_strengths(kyMat& m)
{
    // E = 2.9e7 counts as pound-inch and E = 29000 as kip data. The test is strict, so exactly 1e6
    // falls on the kip side.
    const bool poundInch = m.E > 1e6;
    // Each strength is tested on its own and only an exact zero is replaced, so a line that gives
    // fy but not fc keeps its fy. With E = 29000 and all three zero, the result is fc = 3, fy = 60
    // and fys = 60.
    if (m.fc == 0.0)
        m.fc = poundInch ? 3000.0 : 3.0;
    if (m.fy == 0.0)
        m.fy = poundInch ? 60000.0 : 60.0;
    if (m.fys == 0.0)
        m.fys = poundInch ? 60000.0 : 60.0;
}

inline void default_steel_criteria(kyBm& m)
{
    // Zero stands for no criteria given and becomes number 1; other values stay as they were read.
    if (m.steelCriteria == 0)
        m.steelCriteria = 1;
}

// A line of the older form has a reserved zero where the largest unity check is.
inline void default_max_ratio(kySteelCrit& c)
{
    // The negated comparison also catches NaN, which a plain <= 0 would let through. Zero and
    // negative ratios become 1 as well.
    if (!(c.maxRatio > 0.0))
        c.maxRatio = 1.0;
}

// ---------------------------------------------------------------------------------------------------------
// Properties and boundary conditions

template <> struct LineOf<kyMat> {
    using R = kyMat;
    // The order of the entries is the order on the file line, so moving or inserting one changes
    // how existing files read. Entries are bound by member pointer: reordering the members of the
    // struct leaves the line alone. default_design_strengths needs E, fc, fy and fys together, so
    // it belongs after the fields are read.
    static constexpr auto line =
        fields<R>(number("number", &R::number), text("label", &R::label, kLabelChars), number("E", &R::E),
                  number("Poisson", &R::Poisson), number("Density", &R::Density), number("Alpha", &R::Alpha),
                  number("fc", &R::fc), number("fy", &R::fy), number("fys", &R::fys), reserved(10),
                  after_read(default_design_strengths));
};

template <> struct LineOf<kySect> {
    using R = kySect;
    // Iz stands before Iy. All values from A to tw are doubles, so two swapped entries would still
    // compile and read, but would exchange the properties silently.
    static constexpr auto line = fields<R>(
        number("number", &R::number), text("label", &R::label, kLabelChars), number("A", &R::A), number("Ay", &R::Ay),
        number("Az", &R::Az), number("Iz", &R::Iz), number("Iy", &R::Iy), number("J", &R::J), number("Cw", &R::Cw),
        number("b", &R::b), number("d", &R::d), number("tf", &R::tf), number("tw", &R::tw), reserved(10));
};

template <> struct LineOf<kyThick> {
    using R = kyThick;
    // The number and label open this line just as they do for materials, sections and levels; the
    // single property follows.
    static constexpr auto line = fields<R>(number("number", &R::number), text("label", &R::label, kLabelChars),
                                           number("fThick", &R::fThick), reserved(10));
};

template <> struct LineOf<kyLevel> {
    using R = kyLevel;
    static constexpr auto line = fields<R>(number("number", &R::number), text("label", &R::label, kLabelChars),
                                           number("fElevation", &R::fElevation), reserved(10));
};

template <> struct LineOf<kySupt> {
    using R = kySupt;
    // The flags are one text, not six numbers, while the displacement array is a single entry for
    // all its components. status is left out of the line.
    static constexpr auto line = fields<R>(number("number", &R::number), flags("dofFlags", &R::dofFlags),
                                           number("displacement", &R::displacement), reserved(10));
};

template <> struct LineOf<kySpring> {
    using R = kySpring;
    // K is passed as a whole array member, so its extent in the struct, six, belongs to the file
    // form. Changing that extent would change the line. status and dofState are not part of it.
    static constexpr auto line =
        fields<R>(number("number", &R::number), flags("dofFlags", &R::dofFlags), number("K", &R::K), reserved(10));
};

template <> struct LineOf<kyCoupledSpring> {
    using R = kyCoupledSpring;
    // The entries look like those of kySpring, but K has 21 elements here, the upper triangle of a
    // 6x6 matrix: 6 + 5 + 4 + 3 + 2 + 1. The two kinds of line are therefore not interchangeable.
    static constexpr auto line =
        fields<R>(number("number", &R::number), flags("dofFlags", &R::dofFlags), number("K", &R::K), reserved(10));
};

template <> struct LineOf<kyRels> {
    using R = kyRels;
    // Both ends are described by their flags alone; end1_coef and end2_coef do not appear, so they
    // do not survive a save and load.
    static constexpr auto line = fields<R>(number("number", &R::number), flags("end1_Flag", &R::end1_Flag),
                                           flags("end2_Flag", &R::end2_Flag), reserved(10));
};

// ---------------------------------------------------------------------------------------------------------
// Geometry

template <> struct LineOf<kyNd> {
    using R = kyNd;
    // Five reserved zeros close this line, not the ten of the property records. The count is part
    // of each record's format and has to be kept per record.
    static constexpr auto line =
        fields<R>(number("number", &R::number), number("x", &R::x), number("y", &R::y), number("z", &R::z),
                  number("status", &R::status), number("nodeTag", &R::nodeTag), reserved(5));
};

template <> struct LineOf<kyBm> {
    using R = kyBm;
    // The older_form_ends_at_zero entry refers to cracking and therefore comes directly after it,
    // ahead of the fields from rcCriteria on. Moving it would change where an older line is taken
    // to end. A new beam field goes behind it, not before it.
    static constexpr auto line = fields<R>(
        number("number", &R::number), number("node1", &R::node1), number("node2", &R::node2), number("mat", &R::mat),
        number("sect", &R::sect), number("status", &R::status), number("angle", &R::angle),
        number("cracking", &R::cracking), older_form_ends_at_zero(&R::cracking, 1.0),
        number("rcCriteria", &R::rcCriteria), text("rcClass", &R::rcClass, kClassChars),
        number("rcExcluded", &R::rcExcluded), number("nonlinear", &R::nonlinear),
        number("steelCriteria", &R::steelCriteria), number("steelExcluded", &R::steelExcluded),
        number("inactive", &R::inactive), number("selfWeightExcluded", &R::selfWeightExcluded), reserved(12),
        after_read(default_steel_criteria));
};

template <> struct LineOf<kyShell3> {
    using R = kyShell3;
    // thickness comes before mat, while a beam line has mat before sect. There is no cracking
    // field here and so no older-form entry, unlike the four-node shell.
    static constexpr auto line =
        fields<R>(number("number", &R::number), number("node1", &R::node1), number("node2", &R::node2),
                  number("node3", &R::node3), number("thickness", &R::thickness), number("mat", &R::mat),
                  number("status", &R::status), number("angle", &R::angle), reserved(5));
};

template <> struct LineOf<kyShell4> {
    using R = kyShell4;
    // The older-form entry follows cracking as on the beam line. The fields after it are fewer,
    // though: no rcClass, no nonlinear and no steel entries, so the tails of the two lines cannot
    // be shared.
    static constexpr auto line =
        fields<R>(number("number", &R::number), number("node1", &R::node1), number("node2", &R::node2),
                  number("node3", &R::node3), number("node4", &R::node4), number("thickness", &R::thickness),
                  number("mat", &R::mat), number("status", &R::status), number("angle", &R::angle),
                  number("cracking", &R::cracking), older_form_ends_at_zero(&R::cracking, 1.0),
                  number("rcCriteria", &R::rcCriteria), number("rcExcluded", &R::rcExcluded),
                  number("inactive", &R::inactive), number("selfWeightExcluded", &R::selfWeightExcluded), reserved(10));
};

template <> struct LineOf<kyBrick> {
    using R = kyBrick;
    // Brick lines have always carried one more blank after the reserved zeros.
    static constexpr auto line =
        fields<R>(number("number", &R::number), number("node1", &R::node1), number("node2", &R::node2),
                  number("node3", &R::node3), number("node4", &R::node4), number("node5", &R::node5),
                  number("node6", &R::node6), number("node7", &R::node7), number("node8", &R::node8),
                  number("mat", &R::mat), number("status", &R::status), number("inactive", &R::inactive),
                  number("selfWeightExcluded", &R::selfWeightExcluded), reserved_then_blank(10));
};

template <> struct LineOf<kyAreaload> {
    using R = kyAreaload;
    // status is the second field here, ahead of the nodes, whereas on beam, shell and brick lines
    // it follows them. The same holds for diaphragms and constraints.
    static constexpr auto line =
        fields<R>(number("number", &R::number), number("status", &R::status), number("node1", &R::node1),
                  number("node2", &R::node2), number("node3", &R::node3), number("node4", &R::node4),
                  number("coordinate_type", &R::coordinate_type), number("direction", &R::direction),
                  number("distribution", &R::distribution), number("value", &R::value), reserved(10));
};

template <> struct LineOf<kyDiaphragm> {
    using R = kyDiaphragm;
    // This matches the area load line up to node4; type then takes the place of the load's
    // direction and value fields.
    static constexpr auto line =
        fields<R>(number("number", &R::number), number("status", &R::status), number("node1", &R::node1),
                  number("node2", &R::node2), number("node3", &R::node3), number("node4", &R::node4),
                  number("type", &R::type), reserved(10));
};

template <> struct LineOf<kyMultiDofConstraint> {
    using R = kyMultiDofConstraint;
    // The fields are grouped by kind, not by node: both nodes, then both dofs, then both factors.
    // The factor of node1 is thus two places behind its dof, with dof2 between them.
    static constexpr auto line =
        fields<R>(number("number", &R::number), number("status", &R::status), number("node1", &R::node1),
                  number("node2", &R::node2), number("dof1", &R::dof1), number("dof2", &R::dof2),
                  number("factor1", &R::factor1), number("factor2", &R::factor2), reserved(10));
};

// ---------------------------------------------------------------------------------------------------------
// Loading and views

template <> struct LineOf<kyLoadCase> {
    using R = kyLoadCase;
    // label and type are both single tokens on the line. A blank inside either would shift
    // inReport and everything after it when the line is read back.
    static constexpr auto line =
        fields<R>(number("number", &R::number), text("label", &R::label, kLabelChars),
                  text("type", &R::type, kLabelChars), number("inReport", &R::inReport), reserved(10));
};

// The model file writes each combination's line, then the count of its items and their lines.
template <> struct LineOf<kyLoadComb> {
    using R = kyLoadComb;
    // The line opens with the label and carries no number, so a combination is identified by its
    // text. Eleven reserved zeros close it, as they do for its items.
    static constexpr auto line =
        fields<R>(text("label", &R::label, kLabelChars), number("pDelta", &R::pDelta),
                  number("steelDesign", &R::steelDesign), number("concreteDesign", &R::concreteDesign),
                  number("inReport", &R::inReport), number("sustainedLoadFactor", &R::sustainedLoadFactor),
                  number("checkTotalLoadDeflection", &R::checkTotalLoadDeflection),
                  number("checkLiveLoadDeflection", &R::checkLiveLoadDeflection),
                  number("responseSpectrumFactor", &R::responseSpectrumFactor), reserved(11));
};

template <> struct LineOf<kyLoadCombItem> {
    using R = kyLoadCombItem;
    // The load case is referred to by label and not by number, so a case that is renamed needs the
    // same change in the items that use it.
    static constexpr auto line =
        fields<R>(text("caseLabel", &R::caseLabel, kLabelChars), number("factor", &R::factor), reserved(11));
};

template <> struct LineOf<kyNdLoad> {
    using R = kyNdLoad;
    // number comes first, then direction and value; there is no coordinate type, which the point,
    // line and surface loads do have.
    static constexpr auto line = fields<R>(number("number", &R::number), number("direction", &R::direction),
                                           number("value", &R::value), reserved(5));
};

template <> struct LineOf<kyPtLoad> {
    using R = kyPtLoad;
    // distance_type precedes distance, and coordinate_type precedes direction, so the entries that
    // qualify a value are read before it.
    static constexpr auto line =
        fields<R>(number("number", &R::number), number("coordinate_type", &R::coordinate_type),
                  number("distance_type", &R::distance_type), number("direction", &R::direction),
                  number("distance", &R::distance), number("value", &R::value), reserved(5));
};

template <> struct LineOf<kyLnLoad> {
    using R = kyLnLoad;
    // Both distances come before both values. A load from 0 to 5 with values 10 and 20 therefore
    // has 0 5 10 20 on its line, not 0 10 5 20.
    static constexpr auto line =
        fields<R>(number("number", &R::number), number("coordinate_type", &R::coordinate_type),
                  number("distance_type", &R::distance_type), number("direction", &R::direction),
                  number("distance1", &R::distance1), number("distance2", &R::distance2), number("value1", &R::value1),
                  number("value2", &R::value2), reserved(10));
};

template <> struct LineOf<kyThermalLoad> {
    using R = kyThermalLoad;
    static constexpr auto line =
        fields<R>(number("number", &R::number), number("temperature", &R::temperature), reserved(10));
};

template <> struct LineOf<kyShellLoad> {
    using R = kyShellLoad;
    // This is the point load line without distance_type and distance, and it closes with the same
    // five zeros.
    static constexpr auto line = fields<R>(number("number", &R::number), number("coordinate_type", &R::coordinate_type),
                                           number("direction", &R::direction), number("value", &R::value), reserved(5));
};

template <> struct LineOf<kyNamedView> {
    using R = kyNamedView;
    // A view has no number on its line; the label comes first and the placement values follow.
    static constexpr auto line = fields<R>(text("label", &R::label, kLabelChars), number("Tx", &R::Tx),
                                           number("Ty", &R::Ty), number("Rx", &R::Rx), number("Ry", &R::Ry),
                                           number("Rz", &R::Rz), number("Zoom", &R::Zoom), reserved(10));
};

// ---------------------------------------------------------------------------------------------------------
// Design criteria

template <> struct LineOf<kyBmRcCrit> {
    using R = kyBmRcCrit;
    // beamValues is the last field before the reserved zeros, behind the bar and cover settings.
    static constexpr auto line =
        fields<R>(number("number", &R::number), text("label", &R::label, kLabelChars), number("topCover", &R::topCover),
                  number("bottomCover", &R::bottomCover), number("stirrupLegs", &R::stirrupLegs),
                  number("stirrupBarIndex", &R::stirrupBarIndex), number("beamValues", &R::beamValues), reserved(10));
};

template <> struct LineOf<kyColRcCrit> {
    using R = kyColRcCrit;
    // Fourteen reserved zeros end this line, where the beam and plate criteria have ten.
    // colBarStartIndex is written before colBarEndIndex; swapping them would still compile and
    // would turn the range round.
    static constexpr auto line =
        fields<R>(number("number", &R::number), text("label", &R::label, kLabelChars), number("sway", &R::sway),
                  number("Lu", &R::Lu), number("K", &R::K), number("Cm", &R::Cm), number("cover", &R::cover),
                  number("stirruplegs", &R::stirruplegs), number("stirrupBarIndex", &R::stirrupBarIndex),
                  number("barLayout", &R::barLayout), number("colBarStartIndex", &R::colBarStartIndex),
                  number("colBarEndIndex", &R::colBarEndIndex), number("confinement", &R::confinement), reserved(14));
};

template <> struct LineOf<kyPlateRcCrit> {
    using R = kyPlateRcCrit;
    // The bottom covers come first and x precedes y within each face: x bottom, y bottom, x top, y
    // top. A wrong order would still read without an error.
    static constexpr auto line =
        fields<R>(number("number", &R::number), text("label", &R::label, kLabelChars),
                  number("cover_x_bottom", &R::cover_x_bottom), number("cover_y_bottom", &R::cover_y_bottom),
                  number("cover_x_top", &R::cover_x_top), number("cover_y_top", &R::cover_y_top), reserved(10));
};

template <> struct LineOf<kySteelCrit> {
    using R = kySteelCrit;
    // Two text fields follow the number, so an empty sectionPrefix would pull sway into its place
    // when read back. default_max_ratio works on maxRatio once it is read, so a zero from an older
    // line becomes a limit of 1.
    static constexpr auto line =
        fields<R>(number("number", &R::number), text("label", &R::label, kLabelChars),
                  text("sectionPrefix", &R::sectionPrefix, kLabelChars), number("sway", &R::sway), number("Lb", &R::Lb),
                  number("Cb", &R::Cb), number("Lu", &R::Lu), number("K", &R::K), number("Cm", &R::Cm),
                  number("maxRatio", &R::maxRatio), number("continuouslyBraced", &R::continuouslyBraced), reserved(14),
                  after_read(default_max_ratio));
};

} // namespace kyLine
