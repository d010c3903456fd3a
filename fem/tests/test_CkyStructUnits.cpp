/*
 * Checks that a model's values are rescaled correctly when its unit system changes. A table of
 * rows drives the main tests: a row says where a value sits in the model, what it starts at and
 * what factor it must gain. Before a test reads or writes through the table, one helper builds the
 * records the rows point at and writes the start values, because the rows index straight into
 * those lists. The tests then convert, walk the table again and compare. Load vectors, grid span
 * text, suppressed freedoms and saved input follow other rules, so they get small models of their
 * own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "fem/model/CkyStruct.h"
#include "tools/kyException.h"

namespace {

using kvsDouble128NS::double128;

// The using-declarations make the four base methods callable from the tests whatever access they
// have in the base. The class adds no state or behaviour, so what is tested is the base code
// itself.
class kyUnitsModel : public CkyStruct {
public:
    kyUnitsModel() : CkyStruct(kyNoFileInput) {}
    using CkyStruct::ConvertUnits;
    using CkyStruct::FindSuppressedDofs;
    using CkyStruct::RestoreInputData;
    using CkyStruct::SaveInputData;
};

// Feet and kips, with Celsius degrees and rotations in degrees so that every kind of factor is exercised.
kyUnit FeetKips()
{
    kyUnit u;
    // One unit index for each category, in the order of the category constants. A list longer than
    // kUnitCategoryCount does not compile, but a shorter one does and leaves index 0 in the last
    // categories, so a new category needs its entry added here by hand.
    const int units[kUnitCategoryCount] = {1, 1, 16, 40, 24, 56, 72, 1, 102, 104, 72, 88, 6, 72, 40, 108, 72, 88};
    std::copy(std::begin(units), std::end(units), u.unitIndex);
    return u;
}

// What one unit of the feet-kips system is in inches and pounds, from the definitions of the units.
constexpr double kFt = 12.0, kKip = 1000.0;
// Radians in one degree, about 0.0174533. Rotations are expected to gain this factor, so the
// target system holds them in radians. It is const rather than constexpr because std::acos is not
// a constant expression in standard C++.
const double kDeg = std::acos(-1.0) / 180.0;
// Moments gain 1000 x 12 = 12000 and forces per length 1000 / 12 = 83.33. A moment per length is
// kip-ft per ft, where the feet cancel, so its factor is 1000, the same as for a plain force.
constexpr double kForce = kKip, kMoment = kKip * kFt, kLinForce = kKip / kFt, kLinMoment = kKip;
// One kip per square foot is 1000 / 144 = 6.944 psi, and one kip per cubic foot is 1000 / 1728 =
// 0.5787 pounds per cubic inch.
constexpr double kPressure = kKip / (kFt * kFt), kPerVolume = kKip / (kFt * kFt * kFt);

// Builds the records that the rows of Fields() index into. A row for a new kind of record needs
// that record added here first, otherwise its accessor reads past the end of an empty list. Where
// one field can hold different quantities, two records are made so that both meanings are tested.
void add_records(CkyStruct& m)
{
    m.m_GridPoints.emplace_back(1);
    m.m_Materials.emplace_back(1);
    m.m_Sections.emplace_back(1);
    m.m_Thicknesses.emplace_back(1);
    m.m_Levels.emplace_back(1);
    m.m_Supports.emplace_back(1);
    m.m_BmRcCrits.emplace_back(1);
    m.m_ColRcCrits.emplace_back(1);
    m.m_PlateRcCrits.emplace_back(1);
    m.m_SteelCrits.emplace_back(1);
    m.m_Nodes.emplace_back(1);
    m.m_Members.emplace_back(1);
    m.m_NodalSprings.emplace_back(1);
    m.m_CoupledSprings.emplace_back(1);
    m.m_LineSprings.emplace_back(1);
    m.m_Shell3Springs.emplace_back(1);
    m.m_Shell4Springs.emplace_back(1);
    m.m_LoadCases.emplace_back(1);
    m.m_CaseLoads.resize(1);
    kyCaseLoad& c = m.m_CaseLoads[0];
    c.ndLoads.resize(2);
    // The direction decides whether the value is a force or a moment. Nodal loads count directions
    // from 1, so 1 is a force and 4 a moment. The point and line loads below count from 0, so
    // there 3 is already a moment.
    c.ndLoads[0].direction = 1;
    c.ndLoads[1].direction = 4;
    c.ptLoads.resize(2);
    c.ptLoads[0].direction = 2;
    // Type 0 is a relative distance, a fraction of the length that must keep its value in any
    // units. Type 1 is an absolute distance and is scaled as a length. The line loads below cover
    // the same two types.
    c.ptLoads[0].distance_type = 0;
    c.ptLoads[1].direction = 3;
    c.ptLoads[1].distance_type = 1;
    c.lnLoads.resize(2);
    c.lnLoads[0].direction = 0;
    c.lnLoads[0].distance_type = 1;
    c.lnLoads[1].direction = 3;
    c.lnLoads[1].distance_type = 0;
    c.memberThermalLoads.resize(1);
    c.shell4ThermalLoads.resize(1);
    c.brickThermalLoads.resize(1);
    c.shell3Loads.resize(1);
    c.shell4Loads.resize(1);
    c.areaLoads.resize(1);
    // Masses count directions from 1 as nodal loads do: direction 1 is a translational mass,
    // expected to scale as force over length, and direction 4 a mass moment of inertia, expected
    // to scale as force times length.
    m.m_Masses.resize(2);
    m.m_Masses[0].direction = 1;
    m.m_Masses[1].direction = 4;
    m.m_LoadMasses.resize(1);
    m.m_Mesh.points["P1"] = kyMeshPoint(1);
    m.m_Mesh.curves["Q1"] = kyMeshCurve(1);
    m.m_Mesh.regions[1].internalPoints.emplace_back(1);

    // The same body fills a stored combination result and the working result, as both must be
    // converted. The pointer to the new combination stays valid because the loop adds nothing more
    // to m_CombResults.
    for (kyCombResult* r : {&m.m_CombResults.emplace_back(), &m.m_WorkResult}) {
        r->displacements.emplace_back(1);
        r->reactions.emplace_back(1);
        r->nodalSpringReactions.emplace_back(1);
        r->coupledSpringReactions.emplace_back(1);
        // One constraint record ties two freedoms of different kinds. With dof1 = 1, value1 is a
        // force, and with dof2 = 4, value2 is a moment, so the two values of the same record need
        // different factors.
        kyMultiDofConstraintForce f(1);
        f.dof1 = 1;
        f.dof2 = 4;
        r->constraintForces.push_back(f);
        r->lineSpringReactions.emplace_back(1);
        r->shell3SpringReactions.emplace_back(1);
        r->shell4SpringReactions.emplace_back(1);
        r->shell3Stresses.emplace_back(1);
        r->shell4Stresses.emplace_back(1);
        r->brickStresses.emplace_back(1);
        r->fixedEndForces.emplace_back(1);
        r->memberEndForces.emplace_back(1);
        r->memberDiagrams.emplace_back(1).stations.resize(1);
    }
    kyResponseSpectrumResult& s = m.m_SpectrumResults.emplace_back();
    // The indexes 1 and 2 used here are the ones the table rows read back, so they must change
    // together with those rows.
    s.modalDisplacements[1].emplace_back(1);
    s.inertialForces[2].emplace_back(1);
    m.m_RcEnvelopes.emplace_back(1).stations.resize(1);
    m.m_EnvelopeDiagrams.emplace_back(1).stations.resize(1);
    m.m_BmRcResults.emplace_back(1).stations.resize(1);
    m.m_ColRcResults.emplace_back(1);
    // Two stations: the first holds an ordinary spacing that scales as a length, the second the -1
    // that marks a section too small and must come through unchanged.
    m.m_RcShearResults.emplace_back(1).stations.resize(2);
    kyConcreteSection& cs = m.m_ColumnSections.emplace_back(1);
    cs.outline.resize(1);
    P_M_Int& curve = m.m_PMSections.emplace_back().surfaces[kPM_Coarse].emplace_back();
    curve.points.resize(1);
    m.m_WoodArmerMoments.emplace_back(1);
    m.m_PlateRcResults.emplace_back(1);
    m.m_SteelResults.emplace_back(1).sections.resize(1);
}

// One unit-bearing value: where it is, what it starts at (a value of its own when not given) and what
// going from feet and kips to inches and pounds multiplies it by.
struct Field {
    const char* name;
    // Returns a reference, so the same accessor writes the start value and later reads the
    // converted one. Call it after add_records(), since it indexes elements without checking that
    // they exist.
    std::function<double&(CkyStruct&)> at;
    // A factor of 1.0 is a test in its own right: it marks ratios, relative positions and marker
    // values that the conversion must leave alone.
    double factor;
    // Set for values with a special meaning, such as -1 for a section too small or plus and minus
    // DBL_MAX for an envelope that has no values yet. Rows without it take their value from
    // start_of().
    std::optional<double> start = std::nullopt;
};

// The explicit double& return type is needed: a deduced one would return a copy, which does not
// convert to a std::function returning double&. An expression with a comma outside parentheses
// would be split into two macro arguments, and square brackets do not prevent that.
#define AT(expr) [](CkyStruct& m) -> double& { return m.expr; }

// The table is built once, on the first call, and shared by the tests. The position of a row feeds
// start_of(), so inserting one shifts the start values of the rows after it. That is harmless as
// long as filling and checking walk the same table.
const std::vector<Field>& Fields()
{
    // Coupled spring terms are the upper triangle of a symmetric 6 x 6 matrix, stored row by row:
    // the rows begin at 0, 6, 11, 15, 18 and 20, so Ky_Kz is 7 and Kz_Kox is 12. Temperature
    // differences gain 1.8 and thermal coefficients 1 / 1.8, which keeps the thermal strain the
    // same. The DBL_MAX rows need factor 1 because scaling by 1000 or 12000 would overflow to
    // infinity.
    static const std::vector<Field> fields = {
        {"grid origin", AT(m_GridOrigin.x), kFt},
        {"grid point", AT(m_GridPoints[0].y), kFt},
        {"distance tolerance", AT(m_dTolerance), kFt},
        {"E from ksf to psi", AT(m_Materials[0].E), kKip / 144.0},
        {"weight density", AT(m_Materials[0].Density), kPerVolume},
        {"thermal coefficient per C to per F", AT(m_Materials[0].Alpha), 1.0 / 1.8},
        {"yield strength", AT(m_Materials[0].fy), kPressure},
        {"Poisson ratio", AT(m_Materials[0].Poisson), 1.0},
        {"section area", AT(m_Sections[0].A), 144.0},
        {"section shear area", AT(m_Sections[0].Az), 144.0},
        {"section inertia", AT(m_Sections[0].Iz), 20736.0},
        {"section torsion constant", AT(m_Sections[0].J), 20736.0},
        {"section warping constant", AT(m_Sections[0].Cw), std::pow(12.0, 6)},
        {"section depth", AT(m_Sections[0].d), kFt},
        {"thickness", AT(m_Thicknesses[0].fThick), kFt},
        {"level elevation", AT(m_Levels[0].fElevation), kFt},
        {"support settlement", AT(m_Supports[0].displacement[2]), kFt},
        {"support rotation", AT(m_Supports[0].displacement[4]), kDeg},
        {"beam criteria cover", AT(m_BmRcCrits[0].bottomCover), kFt},
        {"column criteria Lu", AT(m_ColRcCrits[0].Lu[1]), kFt},
        {"column criteria K", AT(m_ColRcCrits[0].K[0]), 1.0},
        {"plate criteria cover", AT(m_PlateRcCrits[0].cover_y_top), kFt},
        {"connector distance", AT(m_dConnectorDistance), kFt},
        {"steel criteria Lb", AT(m_SteelCrits[0].Lb), kFt},
        {"steel criteria Lu", AT(m_SteelCrits[0].Lu[2]), kFt},
        {"steel criteria Cb", AT(m_SteelCrits[0].Cb), 1.0},
        {"node x", AT(m_Nodes[0].x), kFt},
        {"node z", AT(m_Nodes[0].z), kFt},
        {"member axial force", AT(m_Members[0].axialForce), kForce},
        {"member angle", AT(m_Members[0].angle), 1.0},
        {"nodal spring Kx", AT(m_NodalSprings[0].K[0]), kLinForce},
        {"nodal spring Kox", AT(m_NodalSprings[0].K[3]), kMoment},
        {"coupled spring Ky_Kz", AT(m_CoupledSprings[0].K[7]), kLinForce},
        {"coupled spring Kz_Kox", AT(m_CoupledSprings[0].K[12]), kForce / kDeg},
        {"coupled spring Kox_Kox", AT(m_CoupledSprings[0].K[15]), kMoment},
        {"coupled spring Koz_Koz", AT(m_CoupledSprings[0].K[20]), kMoment},
        {"line spring Kx", AT(m_LineSprings[0].K[0]), kPressure},
        {"line spring Kox per length", AT(m_LineSprings[0].K[3]), kMoment / kFt},
        {"shell3 spring Kz", AT(m_Shell3Springs[0].K[2]), kPerVolume},
        {"shell4 spring Koz per area", AT(m_Shell4Springs[0].K[5]), kMoment / (kFt * kFt)},
        {"nodal force", AT(m_CaseLoads[0].ndLoads[0].value), kForce},
        {"nodal moment", AT(m_CaseLoads[0].ndLoads[1].value), kMoment},
        {"point force", AT(m_CaseLoads[0].ptLoads[0].value), kForce},
        {"relative point load distance", AT(m_CaseLoads[0].ptLoads[0].distance), 1.0},
        {"point moment", AT(m_CaseLoads[0].ptLoads[1].value), kMoment},
        {"absolute point load distance", AT(m_CaseLoads[0].ptLoads[1].distance), kFt},
        {"line force", AT(m_CaseLoads[0].lnLoads[0].value2), kLinForce},
        {"absolute line load start", AT(m_CaseLoads[0].lnLoads[0].distance1), kFt},
        {"absolute line load end", AT(m_CaseLoads[0].lnLoads[0].distance2), kFt},
        {"line moment", AT(m_CaseLoads[0].lnLoads[1].value1), kLinMoment},
        {"relative line load end", AT(m_CaseLoads[0].lnLoads[1].distance2), 1.0},
        {"member temperature", AT(m_CaseLoads[0].memberThermalLoads[0].temperature), 1.8},
        {"shell4 temperature", AT(m_CaseLoads[0].shell4ThermalLoads[0].temperature), 1.8},
        {"brick temperature", AT(m_CaseLoads[0].brickThermalLoads[0].temperature), 1.8},
        {"shell3 pressure", AT(m_CaseLoads[0].shell3Loads[0].value), kPressure},
        {"shell4 pressure", AT(m_CaseLoads[0].shell4Loads[0].value), kPressure},
        {"area load", AT(m_CaseLoads[0].areaLoads[0].value), kPressure},
        {"translational mass", AT(m_Masses[0].value), kForce / kFt},
        {"mass moment of inertia", AT(m_Masses[1].value), kForce * kFt},
        {"mass from loads", AT(m_LoadMasses[0].value), kForce / kFt},
        {"mesh point", AT(m_Mesh.points["P1"].y), kFt},
        {"mesh curve step", AT(m_Mesh.curves["Q1"].step), kFt},
        {"mesh internal point radius", AT(m_Mesh.regions[1].internalPoints[0].radius), kFt},

        {"displacement", AT(m_CombResults[0].displacements[0].values[0]), kFt},
        {"rotation", AT(m_CombResults[0].displacements[0].values[3]), kDeg},
        {"reaction force", AT(m_CombResults[0].reactions[0].values[1]), kForce},
        {"reaction moment", AT(m_CombResults[0].reactions[0].values[5]), kMoment},
        {"nodal spring reaction", AT(m_CombResults[0].nodalSpringReactions[0].values[4]), kMoment},
        {"coupled spring reaction", AT(m_CombResults[0].coupledSpringReactions[0].values[2]), kForce},
        {"constraint force", AT(m_CombResults[0].constraintForces[0].value1), kForce},
        {"constraint moment", AT(m_CombResults[0].constraintForces[0].value2), kMoment},
        {"line spring reaction", AT(m_CombResults[0].lineSpringReactions[0].values[0]), kLinForce},
        {"line spring moment reaction", AT(m_CombResults[0].lineSpringReactions[0].values[3]), kLinMoment},
        {"shell4 spring reaction", AT(m_CombResults[0].shell4SpringReactions[0].values[1]), kPressure},
        {"shell3 spring moment reaction", AT(m_CombResults[0].shell3SpringReactions[0].values[5]),
         kMoment / (kFt * kFt)},
        {"shell membrane force", AT(m_CombResults[0].shell4Stresses[0].membrane[2][1]), kLinForce},
        {"shell plate moment", AT(m_CombResults[0].shell4Stresses[0].plate[1][2]), kLinMoment},
        {"shell plate shear", AT(m_CombResults[0].shell4Stresses[0].plate[1][4]), kLinForce},
        {"shell stress", AT(m_CombResults[0].shell4Stresses[0].stress[1][4][5]), kPressure},
        {"shell membrane nodal force", AT(m_CombResults[0].shell4Stresses[0].membraneNodal[3][1]), kForce},
        {"shell plate nodal force", AT(m_CombResults[0].shell4Stresses[0].plateNodal[2][0]), kForce},
        {"shell plate nodal moment", AT(m_CombResults[0].shell4Stresses[0].plateNodal[2][2]), kMoment},
        {"shell3 membrane force", AT(m_CombResults[0].shell3Stresses[0].membrane[0][0]), kLinForce},
        {"brick stress", AT(m_CombResults[0].brickStresses[0].stress[8][5]), kPressure},
        {"fixed-end force", AT(m_CombResults[0].fixedEndForces[0].fixedEndForces[1][2]), kForce},
        {"fixed-end moment", AT(m_CombResults[0].fixedEndForces[0].fixedEndForces[1][3]), kMoment},
        {"member end force", AT(m_CombResults[0].memberEndForces[0].startForces.Fx), kForce},
        {"member end moment", AT(m_CombResults[0].memberEndForces[0].endForces.Mz), kMoment},
        {"diagram shear", AT(m_CombResults[0].memberDiagrams[0].stations[0].Fz), kForce},
        {"diagram moment", AT(m_CombResults[0].memberDiagrams[0].stations[0].My), kMoment},
        {"diagram deflection", AT(m_CombResults[0].memberDiagrams[0].stations[0].Dy), kFt},
        {"diagram position", AT(m_CombResults[0].memberDiagrams[0].stations[0].position), 1.0},
        {"work result displacement", AT(m_WorkResult.displacements[0].values[2]), kFt},
        {"work result diagram moment", AT(m_WorkResult.memberDiagrams[0].stations[0].Mz), kMoment},
        {"modal displacement", AT(m_SpectrumResults[0].modalDisplacements[1][0].values[1]), kFt},
        {"modal rotation", AT(m_SpectrumResults[0].modalDisplacements[1][0].values[4]), kDeg},
        {"inertial force", AT(m_SpectrumResults[0].inertialForces[2][0].values[0]), kForce},
        {"modal participation", AT(m_SpectrumResults[0].participation[0]), 1.0},
        {"base shear", AT(m_SpectrumBaseShear.values[1]), kForce},
        {"base moment", AT(m_SpectrumBaseShear.values[3]), kMoment},
        {"design envelope force", AT(m_RcEnvelopes[0].stations[0].max[0]), kForce},
        {"design envelope moment", AT(m_RcEnvelopes[0].stations[0].min[5]), kMoment},
        {"envelope diagram force", AT(m_EnvelopeDiagrams[0].stations[0].max[1]), kForce},
        {"envelope diagram moment", AT(m_EnvelopeDiagrams[0].stations[0].min[4]), kMoment},
        {"envelope diagram position", AT(m_EnvelopeDiagrams[0].stations[0].position), 1.0},
        {"empty envelope maximum", AT(m_EnvelopeDiagrams[0].stations[0].max[3]), 1.0, -DBL_MAX},
        {"empty envelope minimum", AT(m_EnvelopeDiagrams[0].stations[0].min[0]), 1.0, DBL_MAX},
        {"beam support face", AT(m_BmRcResults[0].supportFaceEnd), kFt},
        {"beam design moment", AT(m_BmRcResults[0].stations[0].topMoment), kMoment},
        {"beam steel area", AT(m_BmRcResults[0].stations[0].topAs), 144.0},
        {"beam section too small", AT(m_BmRcResults[0].stations[0].bottomAs), 1.0, -1.0},
        {"column axial force", AT(m_ColRcResults[0].P), kForce},
        {"column moment", AT(m_ColRcResults[0].My), kMoment},
        {"stirrup spacing", AT(m_RcShearResults[0].stations[0].spacing), kFt},
        {"shear capacity", AT(m_RcShearResults[0].stations[0].phiVc), kForce},
        {"stirrup section too small", AT(m_RcShearResults[0].stations[1].spacing), 1.0, -1.0},
        {"column section width", AT(m_ColumnSections[0].width), kFt},
        {"column section outline", AT(m_ColumnSections[0].outline[0].y), kFt},
        {"column section gross area", AT(m_ColumnSections[0].grossArea), 144.0},
        {"column section inertia", AT(m_ColumnSections[0].inertia[2]), 20736.0},
        {"column section strength", AT(m_ColumnSections[0].fc), kPressure},
        {"interaction depth", AT(m_PMSections[0].surfaces[kPM_Coarse][0].points[0].c), kFt},
        {"interaction axial force", AT(m_PMSections[0].surfaces[kPM_Coarse][0].points[0].P), kForce},
        {"interaction moment", AT(m_PMSections[0].surfaces[kPM_Coarse][0].points[0].Mx), kMoment},
        {"interaction key point", AT(m_PMSections[0].surfaces[kPM_Coarse][0].keyPoints[kPM_Balanced].My), kMoment},
        {"interaction phi", AT(m_PMSections[0].surfaces[kPM_Coarse][0].points[0].phi), 1.0},
        {"Wood-Armer moment", AT(m_WoodArmerMoments[0].moment[4][3]), kLinMoment},
        {"plate steel per width", AT(m_PlateRcResults[0].As[0][1]), 144.0 / kFt},
        {"plate section too small", AT(m_PlateRcResults[0].As[2][2]), 1.0, -1.0},
        {"plate extra thickness", AT(m_PlateRcResults[0].extraThickness), kFt},
        {"steel member length", AT(m_SteelResults[0].length), kFt},
        {"steel yield strength", AT(m_SteelResults[0].Fy), kPressure},
        {"steel axial demand", AT(m_SteelResults[0].sections[0].phiPn), kForce},
        {"steel moment demand", AT(m_SteelResults[0].sections[0].Muy), kMoment},
        {"steel deflection", AT(m_SteelResults[0].sections[0].liveDeflectionLimit), kFt},
    };
    return fields;
}

// Gives row 0 the value 1.25, row 1 1.75, row 3 2.75 and so on, unless the row sets its own start.
// The generated values differ from each other, so a factor applied to the wrong place shows up.
// They are never zero, which would hide a missing factor, and they are exact in binary, so a test
// may compare them with EXPECT_EQ.
double start_of(const Field& f, std::size_t i)
{
    return f.start ? *f.start : 1.25 + 0.5 * static_cast<double>(i);
}

// Expects a fresh model: add_records() appends to most lists while the rows address the first
// elements. The records must come first, because the accessors write straight into them.
void fill(CkyStruct& m)
{
    add_records(m);
    const auto& fields = Fields();
    for (std::size_t i = 0; i < fields.size(); ++i)
        fields[i].at(m) = start_of(fields[i], i);
}

TEST(CkyStructConvertUnits, EveryValueGetsTheFactorOfItsKind)
{
    kyUnitsModel m;
    fill(m);
    // A default kyUnit is the inch and pound system the factors in the table lead to.
    m.ConvertUnits(FeetKips(), kyUnit());
    const auto& fields = Fields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        SCOPED_TRACE(fields[i].name);
        // For the grid origin in row 0 this is 1.25 x 12 = 15. The tolerance below is relative to
        // the expected value, as the results range from fractions up to DBL_MAX. No expected value
        // is zero, so the tolerance never shrinks to nothing.
        const double expected = start_of(fields[i], i) * fields[i].factor;
        EXPECT_NEAR(fields[i].at(m), expected, 1e-9 * std::fabs(expected));
    }
}

// Catches a value that is converted in one direction and skipped or treated differently in the
// other. A factor that is wrong but undone by its own inverse passes here, which is why the test
// above checks the factors themselves.
TEST(CkyStructConvertUnits, ThereAndBackRestoresEveryValue)
{
    kyUnitsModel m;
    fill(m);
    m.m_Unit = FeetKips();
    m.ConvertUnits(FeetKips(), kyUnit());
    m.ConvertUnits(kyUnit(), FeetKips());
    const auto& fields = Fields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        SCOPED_TRACE(fields[i].name);
        const double start = start_of(fields[i], i);
        // Tighter than the one-way check: the expected value is the start itself, so just the
        // rounding of the two conversions may remain.
        EXPECT_NEAR(fields[i].at(m), start, 1e-12 * std::fabs(start));
    }
}

// Terms of a load vector are expected to scale as displacements: a length factor for translations
// and an angle factor for rotations. The equation table tells which freedom a term belongs to, and
// several freedoms may share one equation.
TEST(CkyStructConvertUnits, LoadVectorTermsFollowTheirFreedomOnce)
{
    kyUnitsModel m;
    // Equations count from 1, so the vectors below have 8 entries for 7 equations and entry 0
    // belongs to no freedom.
    m.m_nEquations = 7;
    m.m_ppEquationNumbers = kyIntTable(6, 2, 1);
    for (int dof = 1; dof <= 6; ++dof)
        m.m_ppEquationNumbers[dof][1] = dof;
    // Equation 1 now appears under both nodes. Scaling once for each table entry would give 12 x
    // 12 = 144 instead of 12.
    m.m_ppEquationNumbers[1][2] = 1; // tied to node 1 in X
    // Gives node 2 a rotation with an equation of its own, so a term that is reached through the
    // second node alone is tested too.
    m.m_ppEquationNumbers[4][2] = 7;
    // Starting from ones makes each converted term equal to its factor, which can be compared
    // directly with the list below.
    m.m_LoadVectors.assign(2, std::vector<double128>(8, double128(1.0)));
    m.m_LoadVectors[1].clear(); // a combination not solved yet

    m.ConvertUnits(FeetKips(), kyUnit());

    const std::vector<double128>& v = m.m_LoadVectors[0];
    // Entry 0 must stay 1.0. Equations 1 to 3 are translations, 4 to 6 rotations of node 1, and 7
    // is the rotation of node 2.
    const double expected[8] = {1.0, kFt, kFt, kFt, kDeg, kDeg, kDeg, kDeg};
    for (int eq = 0; eq < 8; ++eq) {
        SCOPED_TRACE(eq);
        EXPECT_NEAR(static_cast<double>(v[eq]), expected[eq], 1e-9 * expected[eq]);
    }
    EXPECT_TRUE(m.m_LoadVectors[1].empty());
}

// Spans are text, a list of entries such as 10@2, meaning a count and a spacing. The spacings are
// to be converted while the counts, the commas and the order stay as typed.
TEST(CkyStructConvertUnits, GridSpansAreRewrittenInTheSameListForm)
{
    struct Case {
        const char* name;
        std::string span;
        int fromLength, toLength; // unit indexes
        std::string expected;
    };
    // In the first case the count 10 stays, 2 ft becomes 24.000 and 5 ft becomes 60.000. Converted
    // spacings are written with three decimals unless that would lose digits, as in the fourth
    // case, where 0.4 / 1000 needs four.
    const Case cases[] = {
        {"counted and single entries", "10@2,5", 1, 0, "10@24.000,60.000"},
        {"metres to centimetres", "10@2,5", 4, 3, "10@200.000,500.000"},
        {"empty stays empty", "", 1, 0, ""},
        // Three decimals would turn 0.4 mm into "0.000" m.
        {"small spacing keeps its digits", "3@0.4", 2, 4, "3@0.0004"},
        {"a trailing comma adds no spacing", "2@1,", 1, 0, "2@12.000,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kyUnitsModel m;
        // Two directions get the same text and the third stays empty, so the test shows that more
        // than the first string is converted and that an empty one next to filled ones is left
        // empty.
        m.m_strGridSpan = {c.span, c.span, ""};
        kyUnit from, to;
        // The two systems differ in the length category alone, so the result depends on nothing
        // but the pair of length units in the case.
        from.unitIndex[UC_LENGTH] = c.fromLength;
        to.unitIndex[UC_LENGTH] = c.toLength;
        m.ConvertUnits(from, to);
        EXPECT_EQ(m.m_strGridSpan[0], c.expected);
        EXPECT_EQ(m.m_strGridSpan[1], c.expected);
        EXPECT_EQ(m.m_strGridSpan[2], "");
    }
    kyUnitsModel m;
    m.m_strGridSpan[0] = "10@2,5";
    kyUnit from, to;
    from.unitIndex[UC_LENGTH] = 1; // ft
    to.unitIndex[UC_LENGTH] = 0;   // in
    m.ConvertUnits(to, from);      // inches to feet: 2/12 has no three-decimal form
    m.ConvertUnits(from, to);
    // Rounding the step in feet to three decimals would store 2 / 12 as 0.167, which comes back as
    // 2.004, and 5 / 12 as 0.417, which comes back as 5.004. Getting 2.000 and 5.000 proves that
    // the text in between kept more digits.
    EXPECT_EQ(m.m_strGridSpan[0], "10@2.000,5.000");
}

// A failed conversion must leave the model as it was, so the units have to be checked before the
// first value is written. Checking them as each value is reached would leave part of the model in
// the new units when the exception comes.
TEST(CkyStructConvertUnits, ABadUnitIndexThrowsAndChangesNothing)
{
    kyUnitsModel m;
    fill(m);
    // The table has no row for span text, so it is set here and compared on its own at the end.
    m.m_strGridSpan[0] = "2@3";
    kyUnit bad = FeetKips();
    bad.unitIndex[UC_MOMENT] = 3; // a length where a moment belongs
    // The wrong index is tried as the source system and then as the target, since both must be
    // checked.
    EXPECT_THROW(m.ConvertUnits(bad, kyUnit()), kyException);
    EXPECT_THROW(m.ConvertUnits(kyUnit(), bad), kyException);
    const auto& fields = Fields();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        SCOPED_TRACE(fields[i].name);
        // Compared exactly, without a tolerance: the values must not have been touched, not even
        // multiplied and divided back.
        EXPECT_EQ(fields[i].at(m), start_of(fields[i], i));
    }
    EXPECT_EQ(m.m_strGridSpan[0], "2@3");
}

// In each array 1 means the freedom is suppressed. Type 1, for example, keeps UX, UY and RZ, while
// type 4 keeps the other three. Types 2 and 6 give the same result, as do 3 and 5.
TEST(CkyStructSuppressedDofs, FollowTheModelType)
{
    struct Case {
        int modelType;
        std::array<int, 6> suppressed; // UX UY UZ RX RY RZ
    };
    // Type 0 suppresses nothing, and neither do 9 and -1, which shows that a type without a rule
    // of its own falls back to all six freedoms.
    const Case cases[] = {
        {0, {0, 0, 0, 0, 0, 0}}, {1, {0, 0, 1, 1, 1, 0}},  {2, {0, 0, 0, 1, 1, 1}}, {3, {0, 0, 1, 1, 1, 1}},
        {4, {1, 1, 0, 0, 0, 1}}, {5, {0, 0, 1, 1, 1, 1}},  {6, {0, 0, 0, 1, 1, 1}}, {7, {1, 0, 1, 0, 1, 0}},
        {9, {0, 0, 0, 0, 0, 0}}, {-1, {0, 0, 0, 0, 0, 0}},
    };
    kyUnitsModel m;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modelType);
        m.m_bSuppressedDof.fill(1); // what an earlier type left must go
        m.m_nModelType = c.modelType;
        m.FindSuppressedDofs();
        EXPECT_EQ(m.m_bSuppressedDof, c.suppressed);
    }
}

TEST(CkyStructSavedInput, RestoreBringsBackTheSavedCopy)
{
    kyUnitsModel m;
    m.m_Nodes.emplace_back(1).x = 3.0;
    // The caller owns the saved model, and restoring takes it by reference, so it must live until
    // the last restore.
    const std::unique_ptr<CkyStruct> saved = m.SaveInputData();
    m.m_Nodes[0].x = 4.0;
    // Both a value and the number of nodes are changed, so the restore has to replace the list
    // rather than write values back into the nodes that are there.
    m.m_Nodes.emplace_back(2);
    m.RestoreInputData(*saved);
    // An ASSERT, because the next line reads element 0 and must not run on an empty list.
    ASSERT_EQ(m.m_Nodes.size(), 1u);
    EXPECT_EQ(m.m_Nodes[0].x, 3.0);
    // A restore that moved or swapped the data out of the saved model would pass the checks above
    // and fail after this second round.
    m.m_Nodes[0].x = 5.0;
    m.RestoreInputData(*saved); // the copy stays as it was saved
    EXPECT_EQ(m.m_Nodes[0].x, 3.0);
}

} // namespace
