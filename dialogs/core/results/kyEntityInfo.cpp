// The information lines of one node, member, shell or brick: geometry, properties, what is attached to it
// and, once solved, its results under every load combination.
#include <cmath>

#include "dialogs/core/results/kyFrameResultTables.h"
#include "dialogs/core/results/kyResultFormat.h"
#include "fem/elements/CkyBmGroup.h"
#include "fem/elements/CkyShell4Group.h"
#include "fem/model/CkyStruct.h"
#include "fem/model/kvsRecordLookup.h"
#include "tools/kvsText.h"

namespace {

using namespace kyResultFormat;
using Lines = std::vector<std::string>;

// Entity angles are held in radians and printed in degrees through this factor: 0.5236 * kDegrees
// prints as 30.00.
const double kDegrees = 180.0 / 3.141592654;

// "  a = v1;  b = v2;  c = v3 (unit)" with the values in the number format of `category`.
std::string values(const kyUnit& u, int category, const std::vector<std::pair<const char*, double>>& named,
                   const std::string& unit, const char* lastSeparator = " ")
{
    // A semicolon follows each item but the last, which gets lastSeparator before the unit in
    // brackets. With the default, two items give "  a = 1;  b = 2 (unit)"; callers that want a
    // semicolon before the unit too pass "; ".
    std::string s;
    for (std::size_t i = 0; i < named.size(); ++i) {
        s += std::string("  ") + named[i].first + " = " + Number(u, category, named[i].second);
        s += i + 1 < named.size() ? ";" : lastSeparator;
    }
    return s + "(" + unit + ")";
}

// Reads v[0] to v[2], so a caller prints the second half of a six-value array by passing the array
// plus 3. The unit text is that of the number category; where the two differ, callers use values
// directly.
std::string values3(const kyUnit& u, int category, const char* a, const char* b, const char* c, const double* v)
{
    return values(u, category, {{a, v[0]}, {b, v[1]}, {c, v[2]}}, UnitLabel(u, category));
}

// Rotations always show three decimals and "rad", whatever units the model uses, which is why they
// do not go through values3.
std::string rotations(const double* v)
{
    return kyFormat("  Dox = %.3f;  Doy = %.3f;  Doz = %.3f (%s)", v[0], v[1], v[2], "rad");
}

template <typename T> bool has_record(const std::vector<T>& records, int number)
{
    T r;
    return FindRecordById(r, records, number, false);
}

// Binary search: the records must be in ascending order of number, or existing ones can be missed.
// The pointer refers into the vector itself, so it is good only while the vector is unchanged;
// null means that the entity has no such record, and callers use that to leave out a whole
// section.
template <typename T> const T* find_record(const std::vector<T>& records, int number)
{
    const auto it =
        std::lower_bound(records.begin(), records.end(), number, [](const T& r, int n) { return r.number < n; });
    // lower_bound stops at the first number not below the one wanted, which may be a later record.
    // With numbers 2, 5 and 9, a search for 6 lands on 9, and the equality test turns that into
    // null.
    return it != records.end() && it->number == number ? &*it : nullptr;
}

// The flag says that the entity is left out, so zero reads "Include" and any other value
// "Exclude".
const char* include_exclude(int flag)
{
    return flag ? "Exclude" : "Include";
}

// The stored flag is the negative one here as well: zero means active.
const char* activation(int inactive)
{
    return inactive ? "Inactive" : "Active";
}

// One "*load case [%s]" block per case that has loads on the entity; "  None" when no case has one.
template <typename Load, typename Write>
void case_loads(const CkyStruct& m, Lines& lines, int number, std::vector<Load> kyCaseLoad::*list, Write write)
{
    // Every load of every case is tested by entity number instead of searched for, because one
    // entity can carry several loads in the same case. The heading waits for the first match, so
    // cases that do not load the entity leave no line.
    bool any = false;
    for (std::size_t i = 0; i < m.m_CaseLoads.size(); ++i) {
        bool headed = false;
        for (const Load& l : m.m_CaseLoads[i].*list) {
            if (l.number != number)
                continue;
            if (!headed) {
                // Loads and case names are paired by index. A load list beyond the last named case
                // still prints, with an empty name between the brackets.
                lines.push_back(
                    kyFormat("*load case [%s]", i < m.m_LoadCases.size() ? m.m_LoadCases[i].label.c_str() : ""));
                headed = true;
            }
            write(l);
            any = true;
        }
    }
    if (!any)
        lines.push_back("  None");
}

// "*Load Combination [%s]" for every combination, with write(result) under it.
template <typename Write> void per_combination(const CkyStruct& m, Lines& lines, Write write)
{
    // Combinations and their results are paired by index. A combination that has no result yet
    // keeps its heading with nothing under it. The unsolved flag is not looked at here, so a
    // callback that depends on it has to test it itself.
    for (std::size_t i = 0; i < m.m_LoadCombs.size(); ++i) {
        lines.push_back(kyFormat("*Load Combination [%s]", m.m_LoadCombs[i].label.c_str()));
        if (i < m.m_CombResults.size())
            write(m.m_CombResults[i]);
    }
}

// The member pointer chooses which reaction list of each combination is searched, so supports,
// nodal springs and coupled springs share this code. The first three values are forces and the
// last three are moments; a combination without a record for the node shows only its heading.
void reaction_lines(const CkyStruct& m, Lines& lines, int number, std::vector<kyResult6Val> kyCombResult::*list)
{
    const kyUnit& u = m.m_Unit;
    per_combination(m, lines, [&](const kyCombResult& r) {
        if (const kyResult6Val* v = find_record(r.*list, number)) {
            lines.push_back(values3(u, UC_FORCE, "Rx", "Ry", "Rz", v->values));
            lines.push_back(values3(u, UC_MOMENT, "Rox", "Roy", "Roz", v->values + 3));
        }
    });
}

void axes_lines(Lines& lines, const kyPoint axes[3])
{
    const char* names[3] = {"x", "y", "z"};
    for (int k = 0; k < 3; ++k)
        lines.push_back(kyFormat("  Local %s vector (%.4f, %.4f, %.4f)", names[k], axes[k].x, axes[k].y, axes[k].z));
}

kyPoint at(const kyNd& nd)
{
    return kyPoint(nd.x, nd.y, nd.z);
}

// Point 0 is the element's centre and ignores the node argument; the other points are named after
// the node they lie at.
std::string point_name(int point, int node)
{
    return point == 0 ? std::string("@Center") : kyFormat("@Node-%d", node);
}

} // namespace

// Appends the node's blocks in display order: coordinates, supports and springs, loads and masses,
// then results. Each block opens with a line that starts with two asterisks, which Query relies on
// to space the blocks. The support and spring pointers found early on are tested again at the end
// to choose the reaction blocks.
void GetNodeInfo(const CkyStruct& m, Lines& lines, int number)
{
    const kyUnit& u = m.m_Unit;
    kyNd nd;
    FindRecordById(nd, m.m_Nodes, number, false);
    lines.push_back("**COORDINATES");
    const double xyz[3] = {nd.x, nd.y, nd.z};
    lines.push_back(values3(u, UC_LENGTH, "x", "y", "z", xyz));

    const kySupt* support = find_record(m.m_Supports, number);
    if (support) {
        lines.push_back("**SUPPORT");
        lines.push_back("  Flag: " + support->dofFlags);
        // The displacement array holds three translations followed by three rotations; the halves
        // go on separate lines because their units differ.
        lines.push_back(values3(u, UC_TRANSLATIONAL_DISPLACEMENT, "Dx", "Dy", "Dz", support->displacement));
        lines.push_back(rotations(support->displacement + 3));
    }
    const kySpring* spring = find_record(m.m_NodalSprings, number);
    if (spring) {
        lines.push_back("**NODAL SPRING");
        lines.push_back("  Flag: " + spring->dofFlags);
        lines.push_back(values3(u, UC_NODAL_TRANSLATIONAL_SPRING, "Kx", "Ky", "Kz", spring->K));
        lines.push_back(values3(u, UC_NODAL_ROTATIONAL_SPRING, "Kox", "Koy", "Koz", spring->K + 3));
    }
    const kyCoupledSpring* coupled = find_record(m.m_CoupledSprings, number);
    if (coupled) {
        // The stiffness matrix is symmetric, so 6 + 5 + 4 + 3 + 2 + 1 = 21 values describe it, at
        // indexes 0 to 20.
        const double* K = coupled->K; // the upper triangle row by row: X 0-5, Y 6-10, Z 11-14, OX 15-17, ...
        const std::string translational = UnitLabel(u, UC_NODAL_TRANSLATIONAL_SPRING);
        const std::string mixed = std::string(UnitLabel(u, UC_FORCE)) + "/" + UnitLabel(u, UC_ROTATIONAL_DISPLACEMENT);
        const std::string rotational = UnitLabel(u, UC_NODAL_ROTATIONAL_SPRING);
        lines.push_back("**NODAL COUPLED SPRING");
        lines.push_back(values(u, UC_NODAL_TRANSLATIONAL_SPRING, {{"Kx_Kx", K[0]}, {"Kx_Ky", K[1]}, {"Kx_Kz", K[2]}},
                               translational, "; "));
        // Row Y starts at its diagonal, K[6], so Ky_Kz is K[7]. Row Z starts at K[11], which is
        // Kz_Kz. The pairs below the diagonal are not listed, since they repeat these values.
        lines.push_back(values(u, UC_NODAL_TRANSLATIONAL_SPRING, {{"Ky_Ky", K[6]}, {"Ky_Kz", K[7]}, {"Kz_Kz", K[11]}},
                               translational));
        // The next three lines hold the terms that couple a translation with a rotation. They use
        // the force number format and a unit text put together above from the force and rotation
        // labels.
        lines.push_back(values(u, UC_FORCE, {{"Kx_Kox", K[3]}, {"Kx_Koy", K[4]}, {"Kx_Koz", K[5]}}, mixed));
        lines.push_back(values(u, UC_FORCE, {{"Ky_Kox", K[8]}, {"Ky_Koy", K[9]}, {"Ky_Koz", K[10]}}, mixed));
        lines.push_back(values(u, UC_FORCE, {{"Kz_Kox", K[12]}, {"Kz_Koy", K[13]}, {"Kz_Koz", K[14]}}, mixed));
        lines.push_back(
            values(u, UC_FORCE, {{"Kox_Kox", K[15]}, {"Kox_Koy", K[16]}, {"Kox_Koz", K[17]}}, rotational, "; "));
        lines.push_back(values(u, UC_FORCE, {{"Koy_Koy", K[18]}, {"Koy_Koz", K[19]}, {"Koz_Koz", K[20]}}, rotational));
    }

    lines.push_back("**NODAL LOADS");
    case_loads(m, lines, number, &kyCaseLoad::ndLoads, [&](const kyNdLoad& l) {
        // Directions 0 to 2 act along an axis and take the force format and unit; higher ones act
        // about an axis and take those of a moment.
        const int category = l.direction > 2 ? UC_MOMENT : UC_FORCE;
        lines.push_back(kyFormat("  Direction = %s;  Magnitude = ", DofName(l.direction)) +
                        Number(u, category, l.value) + " (" + UnitLabel(u, category) + ")");
    });

    lines.push_back("**ADDITIONAL NODAL MASS");
    // Masses belong to the model and not to a load case, so case_loads cannot list them; this loop
    // prints its own "None".
    bool anyMass = false;
    for (const kyNdLoad& mass : m.m_Masses) {
        if (mass.number != number)
            continue;
        anyMass = true;
        const bool rotational = mass.direction > 2;
        // A mass is a force divided by an acceleration, and a rotational mass has a further length
        // squared. With the labels kN and m, the units read kN-sec^2/m for directions 0 to 2 and
        // kN-sec^2-m above that.
        const std::string unit =
            kyFormat(rotational ? "%s-sec^2-%s" : "%s-sec^2/%s", UnitLabel(u, UC_FORCE), UnitLabel(u, UC_LENGTH));
        lines.push_back(kyFormat("  Direction = %s;  Magnitude = ", DofName(mass.direction)) +
                        Number(u, rotational ? UC_MOMENT : UC_FORCE, mass.value) + " (" + unit + ")");
    }
    if (!anyMass)
        lines.push_back("  None");

    // All that follows reads combination results, so a model without a static solution ends with
    // its input data.
    if (!m.HasStaticSolution())
        return;
    lines.push_back("**DISPLACEMENTS");
    per_combination(m, lines, [&](const kyCombResult& r) {
        if (const kyResult6Val* v = find_record(r.displacements, number)) {
            lines.push_back(values3(u, UC_TRANSLATIONAL_DISPLACEMENT, "Dx", "Dy", "Dz", v->values));
            lines.push_back(rotations(v->values + 3));
        }
    });
    // Testing the pointer again keeps the heading away from nodes that have no support, instead of
    // listing every combination with nothing under it.
    if (support) {
        lines.push_back("**SUPPORT REACTIONS");
        reaction_lines(m, lines, number, &kyCombResult::reactions);
    }
    if (spring) {
        lines.push_back("**NODAL SPRING REACTIONS");
        reaction_lines(m, lines, number, &kyCombResult::nodalSpringReactions);
    }
    if (coupled) {
        lines.push_back("**NODAL COUPLED SPRING REACTIONS");
        reaction_lines(m, lines, number, &kyCombResult::coupledSpringReactions);
    }
}

// Follows the same plan as GetNodeInfo: stored data and loads first, then the results if the model
// is solved. The line spring found on the way also decides whether the last block appears.
void GetBeamInfo(const CkyStruct& m, Lines& lines, int number)
{
    const kyUnit& u = m.m_Unit;
    kyBm b;
    FindRecordById(b, m.m_Members, number, false);
    kyNd ends[2];
    GatherElementNodes(ends, m.m_Nodes, b);
    // The length is worked out from the two end nodes on each call, as the straight distance
    // between them.
    const double length = calc_distance(at(ends[0]), at(ends[1]));
    lines.push_back("**Length = " + Number(u, UC_LENGTH, length) + " (" + UnitLabel(u, UC_LENGTH) + ")");
    lines.push_back("**NODES");
    lines.push_back(kyFormat("  Start Node = %d;  End Node = %d", b.node1, b.node2));

    kyMat mat;
    FindRecordById(mat, m.m_Materials, b.mat, false);
    kySect sect;
    FindRecordById(sect, m.m_Sections, b.sect, false);
    lines.push_back("**PROPERTIES");
    lines.push_back("  Material: " + mat.label);
    lines.push_back("  Section: " + sect.label);
    lines.push_back(kyFormat("  Local Angle: %.2f (deg)", b.angle * kDegrees));
    kyPoint axes[3];
    // The axes are computed from the end points and the angle in radians; the degree value above
    // is for display only.
    CkyBmGroup::GetLocalAxis(axes, at(ends[0]), at(ends[1]), b.angle);
    axes_lines(lines, axes);
    lines.push_back(kyFormat("  Cracking Factor: %.3f", b.cracking));
    // Only 1 and 2 have a meaning of their own here; any other value reads "Linear".
    lines.push_back(std::string("  Nonlinearity: ") + (b.nonlinear == 1   ? "Tension only"
                                                       : b.nonlinear == 2 ? "Compression Only"
                                                                          : "Linear"));
    lines.push_back(std::string("  Self Weight: ") + include_exclude(b.selfWeightExcluded));
    lines.push_back(std::string("  Activation: ") + activation(b.inactive));
    // "B" in either case means a beam, and any other text, an empty one included, is treated as a
    // column. The choice also decides which criteria list rcCriteria is looked up in, so the same
    // number can lead to different criteria in the two branches.
    const bool beam = EqualNoCase(b.rcClass, "B");
    lines.push_back(std::string("  Member Type: ") + (beam ? "Beam" : "Column"));
    if (beam) {
        kyBmRcCrit crit;
        FindRecordById(crit, m.m_BmRcCrits, b.rcCriteria, true);
        lines.push_back("  RC Design Criteria: " + crit.label);
    } else {
        kyColRcCrit crit;
        FindRecordById(crit, m.m_ColRcCrits, b.rcCriteria, true);
        lines.push_back("  RC Design Criteria: " + crit.label);
    }
    lines.push_back(std::string("  Concrete Design Exclusion: ") + include_exclude(b.rcExcluded));
    kySteelCrit steel;
    FindRecordById(steel, m.m_SteelCrits, b.steelCriteria, true);
    lines.push_back("  Steel Design Criteria: " + steel.label);
    lines.push_back(std::string("  Steel Design Exclusion: ") + include_exclude(b.steelExcluded));

    const kySpring* spring = find_record(m.m_LineSprings, number);
    if (spring) {
        lines.push_back("**LINE SPRING");
        lines.push_back("  Flag: " + spring->dofFlags);
        lines.push_back(values3(u, UC_LINE_TRANSLATIONAL_SPRING, "Kx", "Ky", "Kz", spring->K));
    }
    // Zero is the local system and any other value reads as global.
    auto system = [](int coordinateType) { return coordinateType == 0 ? "local" : "global"; };
    lines.push_back("**POINT LOADS");
    case_loads(m, lines, number, &kyCaseLoad::ptLoads, [&](const kyPtLoad& l) {
        const int category = l.direction > 2 ? UC_MOMENT : UC_FORCE;
        lines.push_back(kyFormat("  Direction = %s;  System = %s", DofName(l.direction), system(l.coordinate_type)));
        // The mark for percent of length is handed over as a %s argument, because a percent sign
        // written straight into the format text would start a conversion.
        lines.push_back("  Magnitude = " + Number(u, category, l.value) + " (" + UnitLabel(u, category) +
                        kyFormat(");  Distance = %.3f (%s)", l.distance, "%L"));
    });
    lines.push_back("**LINE LOADS");
    case_loads(m, lines, number, &kyCaseLoad::lnLoads, [&](const kyLnLoad& l) {
        // Loads spread along the member are given per unit length, hence the linear categories in
        // place of the plain force and moment ones used for point loads.
        const int category = l.direction > 2 ? UC_LINEAR_MOMENT : UC_LINEAR_FORCE;
        lines.push_back(kyFormat("  Direction = %s;  System = %s", DofName(l.direction), system(l.coordinate_type)));
        lines.push_back("  Magnitude: Start = " + Number(u, category, l.value1) +
                        ";  End = " + Number(u, category, l.value2) + " (" + UnitLabel(u, category) + ")");
        lines.push_back(kyFormat("  Distances: Start = %.3f;  End = %.3f (%s)", l.distance1, l.distance2, "%L"));
    });
    lines.push_back("**Member Thermal Loads");
    case_loads(m, lines, number, &kyCaseLoad::memberThermalLoads, [&](const kyThermalLoad& l) {
        lines.push_back(kyFormat("  Magnitude = %.3f (%s)", l.temperature, UnitLabel(u, UC_TEMPERATURE)));
    });

    if (!m.HasStaticSolution())
        return;
    lines.push_back("**INTERNAL FORCES AND MOMENTS");
    per_combination(m, lines, [&](const kyCombResult& r) {
        // An unsolved combination keeps the heading that per_combination has already written and
        // gets no values.
        if (r.unsolved)
            return;
        kyBmVMD d;
        FindRecordById(d, r.memberDiagrams, number, true);
        // The calls to front and back below need at least one station, so a member without diagram
        // data has to leave here.
        if (d.stations.empty())
            return;
        // Puts the place name into the two leading blanks that values writes, so "  Fx = ..."
        // becomes "  @Start: Fx = ...". The moments go on a second line, indented further to sit
        // under the forces.
        auto forces = [&](const char* at, const kyVMD& p) {
            lines.push_back(values(u, UC_FORCE, {{"Fx", p.Fx}, {"Fy", p.Fy}, {"Fz", p.Fz}}, UnitLabel(u, UC_FORCE))
                                .replace(0, 2, std::string("  ") + at + " "));
            lines.push_back("      " +
                            values(u, UC_MOMENT, {{"Mx", p.Mx}, {"My", p.My}, {"Mz", p.Mz}}, UnitLabel(u, UC_MOMENT)));
        };
        // The first and last stations stand for the member's ends, so the stations must be stored
        // in order from start to end.
        forces("@Start:", d.stations.front());
        forces("@End:", d.stations.back());
        const kyVMD* maxMz = &d.stations.front();
        const kyVMD* maxDy = &d.stations.front();
        for (const kyVMD& p : d.stations) {
            // The moment is compared with its sign and the deflection by size. Moments of -50 and
            // 20 give 20, while deflections of -0.8 and 0.5 give -0.8, printed with its sign. The
            // strict comparison keeps the earliest station when values are equal.
            if (p.Mz > maxMz->Mz)
                maxMz = &p;
            if (std::fabs(p.Dy) > std::fabs(maxDy->Dy))
                maxDy = &p;
        }
        lines.push_back("  Max Mz = " + Number(u, UC_MOMENT, maxMz->Mz) + " (" + UnitLabel(u, UC_MOMENT) +
                        kyFormat(") @ Distance = %.3f (%s)", maxMz->position, "%L"));
        lines.push_back("  Absolute Max Dy = " + Number(u, UC_TRANSLATIONAL_DISPLACEMENT, maxDy->Dy) + " (" +
                        UnitLabel(u, UC_TRANSLATIONAL_DISPLACEMENT) +
                        kyFormat(") @ Distance = %.3f (%s)", maxDy->position, "%L"));
    });
    if (spring) {
        lines.push_back("**LINE SPRING REACTIONS");
        // A line spring reaction is a force per unit length with three components, so only the
        // first three of the record's six values are printed.
        per_combination(m, lines, [&](const kyCombResult& r) {
            if (const kyResult6Val* v = find_record(r.lineSpringReactions, number))
                lines.push_back(values3(u, UC_LINEAR_FORCE, "Rx", "Ry", "Rz", v->values));
        });
    }
}

// Same plan as the member's lines, with the surface spring pointer deciding the last block.
// Results are given at five points instead of along stations.
void GetShell4Info(const CkyStruct& m, Lines& lines, int number)
{
    const kyUnit& u = m.m_Unit;
    kyShell4 s;
    FindRecordById(s, m.m_Shell4s, number, false);
    lines.push_back("**NODES");
    lines.push_back(
        kyFormat("  Node-1 = %d;  Node-2 = %d;  Node-3 = %d;  Node-4 = %d", s.node1, s.node2, s.node3, s.node4));
    kyMat mat;
    FindRecordById(mat, m.m_Materials, s.mat, false);
    kyThick thick;
    FindRecordById(thick, m.m_Thicknesses, s.thickness, false);
    lines.push_back("**PROPERTIES");
    lines.push_back("  Material: " + mat.label);
    // %g drops trailing zeros, so a thickness of 7.5 prints as 7.5 and one of 8 as 8; the number
    // format of the unit category is not applied, only its label.
    lines.push_back(kyFormat("  Thickness: %g (%s)", thick.fThick, UnitLabel(u, UC_DIMENSION)));
    lines.push_back(kyFormat("  Local Angle: %.2f (deg)", s.angle * kDegrees));
    kyNd corners[4];
    GatherElementNodes(corners, m.m_Nodes, s);
    kyPoint axes[3];
    // A shell's axes depend on all four corner points as well as on the angle in radians.
    CkyShell4Group::GetLocalAxis(axes, at(corners[0]), at(corners[1]), at(corners[2]), at(corners[3]), s.angle);
    axes_lines(lines, axes);
    lines.push_back(kyFormat("  Cracking Factor: %.3f", s.cracking));
    lines.push_back(std::string("  Self Weight: ") + include_exclude(s.selfWeightExcluded));
    lines.push_back(std::string("  Activation: ") + activation(s.inactive));
    kyPlateRcCrit crit;
    FindRecordById(crit, m.m_PlateRcCrits, s.rcCriteria, true);
    lines.push_back("  RC Design Criteria: " + crit.label);
    lines.push_back(std::string("  Concrete Design Exclusion: ") + include_exclude(s.rcExcluded));

    const kySpring* spring = find_record(m.m_Shell4Springs, number);
    if (spring) {
        lines.push_back("**SURFACE SPRING");
        lines.push_back("  Flag: " + spring->dofFlags);
        lines.push_back(values3(u, UC_SURFACE_TRANSLATIONAL_SPRING, "Kx", "Ky", "Kz", spring->K));
    }
    lines.push_back("**SURFACE LOADS");
    case_loads(m, lines, number, &kyCaseLoad::shell4Loads, [&](const kyShellLoad& l) {
        lines.push_back(kyFormat("  Direction = %s;  System = %s", DofName(l.direction),
                                 l.coordinate_type == 0 ? "local" : "global"));
        lines.push_back("  Magnitude = " + Number(u, UC_SURFACE_PRESSURE, l.value) + " (" +
                        UnitLabel(u, UC_SURFACE_PRESSURE) + ")");
    });
    lines.push_back("**Shell4 Thermal Loads");
    case_loads(m, lines, number, &kyCaseLoad::shell4ThermalLoads, [&](const kyThermalLoad& l) {
        lines.push_back(kyFormat("  Magnitude = %.3f (%s)", l.temperature, UnitLabel(u, UC_TEMPERATURE)));
    });

    if (!m.HasStaticSolution())
        return;
    lines.push_back("**INTERNAL FORCES AND MOMENTS");
    // The nodes are put in an array so that result point p, counted from 1, can be named from
    // nodes[p - 1].
    const int nodes[4] = {s.node1, s.node2, s.node3, s.node4};
    per_combination(m, lines, [&](const kyCombResult& r) {
        if (r.unsolved)
            return;
        kyShellStress st;
        FindRecordById(st, r.shell4Stresses, number, true);
        // Point 0 is the centre and points 1 to 4 are the corners. For nodes 11, 12, 13 and 14, p
        // = 3 reads nodes[2] and is headed "@Node-13".
        for (int p = 0; p < 5; ++p) {
            lines.push_back(point_name(p, p == 0 ? 0 : nodes[p - 1]));
            lines.push_back(values3(u, UC_LINEAR_FORCE, "Fxx", "Fyy", "Fxy", st.membrane[p]));
            // In each plate row, entries 0 to 2 are the moments and entries 3 and 4 the transverse
            // shears, which are forces per length and so take another category.
            lines.push_back(values3(u, UC_LINEAR_MOMENT, "Mxx", "Myy", "Mxy", st.plate[p]));
            lines.push_back(values(u, UC_LINEAR_FORCE, {{"Vxx", st.plate[p][3]}, {"Vyy", st.plate[p][4]}},
                                   UnitLabel(u, UC_LINEAR_FORCE)));
        }
    });
    if (spring) {
        lines.push_back("**SURFACE SPRING REACTIONS");
        per_combination(m, lines, [&](const kyCombResult& r) {
            if (const kyResult6Val* v = find_record(r.shell4SpringReactions, number))
                lines.push_back(values3(u, UC_SURFACE_PRESSURE, "Rx", "Ry", "Rz", v->values));
        });
    }
}

// The shortest of the four listings: a brick has no local axes, springs or design criteria here,
// and its only loads are thermal.
void GetBrickInfo(const CkyStruct& m, Lines& lines, int number)
{
    const kyUnit& u = m.m_Unit;
    kyBrick b;
    FindRecordById(b, m.m_Bricks, number, false);
    const int nodes[8] = {b.node1, b.node2, b.node3, b.node4, b.node5, b.node6, b.node7, b.node8};
    lines.push_back("**NODES");
    lines.push_back(
        kyFormat("  Node-1 = %d;  Node-2 = %d;  Node-3 = %d;  Node-4 = %d", nodes[0], nodes[1], nodes[2], nodes[3]));
    lines.push_back(
        kyFormat("  Node-5 = %d;  Node-6 = %d;  Node-7 = %d;  Node-8 = %d", nodes[4], nodes[5], nodes[6], nodes[7]));
    kyMat mat;
    FindRecordById(mat, m.m_Materials, b.mat, false);
    lines.push_back("**PROPERTIES");
    lines.push_back("  Material: " + mat.label);
    lines.push_back(std::string("  Self Weight: ") + include_exclude(b.selfWeightExcluded));
    lines.push_back(std::string("  Activation: ") + activation(b.inactive));
    lines.push_back("**Brick Thermal Loads");
    case_loads(m, lines, number, &kyCaseLoad::brickThermalLoads, [&](const kyThermalLoad& l) {
        lines.push_back(kyFormat("  Magnitude = %.3f (%s)", l.temperature, UnitLabel(u, UC_TEMPERATURE)));
    });
    if (!m.HasStaticSolution())
        return;
    lines.push_back("**BRICK STRESSES");
    per_combination(m, lines, [&](const kyCombResult& r) {
        if (r.unsolved)
            return;
        kyBrickStress st;
        FindRecordById(st, r.brickStresses, number, true);
        // Nine points: the centre, then the eight nodes in the order of the array above. Each
        // point has six stresses, the three normal ones first and then the shears in the order xy,
        // yz, xz.
        for (int p = 0; p < 9; ++p) {
            lines.push_back(point_name(p, p == 0 ? 0 : nodes[p - 1]));
            lines.push_back(values3(u, UC_STRESS, "Sx", "Sy", "Sz", st.stress[p]));
            lines.push_back(values3(u, UC_STRESS, "Sxy", "Syz", "Sxz", st.stress[p] + 3));
        }
    });
}

// Turns an entity's lines into a one-column table. The code selects both the listing and the
// title; a code outside 29 to 32 returns the table as constructed, before Start is reached.
kyResultTable Query(const CkyStruct& m, int code, int entity)
{
    kyResultTable t;
    Lines lines;
    const char* header = nullptr;
    switch (code) {
    case 29:
        GetNodeInfo(m, lines, entity);
        header = "Node %d Information";
        break;
    case 30:
        GetBeamInfo(m, lines, entity);
        header = "Member %d Information";
        break;
    case 31:
        GetShell4Info(m, lines, entity);
        header = "Shell %d Information";
        break;
    case 32:
        GetBrickInfo(m, lines, entity);
        header = "Brick %d Information";
        break;
    default:
        return t;
    }
    // Only a double asterisk marks a block. The "*load case" and "*Load Combination" lines have a
    // single one and so get no blank row above them.
    auto heading = [](const std::string& line) { return line.size() >= 2 && line[0] == '*' && line[1] == '*'; };
    Start(t, {kyFormat(header, entity)}, 95);
    // One row per line, one blank row before each heading except the first line, and one more row
    // left at the end. Four lines with headings at indexes 0 and 2 give 4 + 1 + 1 = 6 rows, of
    // which rows 1 to 5 are stepped through below.
    t.rows = static_cast<int>(lines.size()) + 1;
    for (std::size_t i = 1; i < lines.size(); ++i)
        t.rows += heading(lines[i]) ? 1 : 0;
    int row = 1;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // This skip must follow the same condition as the count above, or lines would land beyond
        // the rows set for the table.
        if (i > 0 && heading(lines[i]))
            ++row;
        t.Set(row++, 1, lines[i]);
    }
    return t;
}
