/*
 * Tests the input values of a model against one bound, in internal units, and returns a sentence
 * for each that fails. A kyMagnitudeFinder is built first from the model's units; it holds the
 * conversion factors and collects the findings. The main function then walks the tables in turn,
 * handing each load case to a helper, and moves the list out at the end. Each check is given the
 * factor that fits the dimension of its value, combined from simpler factors where needed. The
 * model is not changed.
 */
#include "fem/model/kvsMagnitudeCheck.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include "fem/model/CkyStruct.h"
#include "fem/model/kvsCheckTools.h"
#include "tools/kvsGeneralTools.h"
#include "tools/kvsText.h"
#include "tools/kyException.h"

namespace {

// Indexed by degree of freedom, translations first and rotations after, the order in which the
// six-value arrays are read.
const char* const kDofNames[6] = {"X", "Y", "Z", "OX", "OY", "OZ"};

class kyMagnitudeFinder {
public:
    explicit kyMagnitudeFinder(const CkyStruct& m)
    {
        // The bound holds in the units the solution works in: a value finite as entered may not be once
        // converted.
        kyUnit user = m.m_Unit;
        // Done on a copy of the units, so that every category is converted whatever the model has
        // selected.
        std::fill(std::begin(user.convert), std::end(user.convert), 1);
        try {
            GetConversionFactors(f, user, kyUnit());
        } catch (const kyException&) {
            // The run itself refuses such a unit system; the values are then judged as entered.
            std::fill(std::begin(f), std::end(f), 1.0);
        }
    }

    double operator[](kyUnitCategory k) const { return f[k]; }
    // Areas and second moments have no factor of their own here: a dimension factor of 0.1 gives
    // 0.01 for A and 0.0001 for Iz.
    double D2() const { return f[UC_DIMENSION] * f[UC_DIMENSION]; }
    double D4() const { return D2() * D2(); }

    // Large models have many records: their names are made only for a value that fails.
    static bool fits(double value, double factor) { return std::fabs(value * factor) <= kMaxAnalysedMagnitude; }
    // The two strings are built by the caller even when the value passes, so the loops over nodes,
    // nodal loads and surface loads call fits first.
    void check(double value, double factor, const std::string& record, const std::string& field)
    {
        // fits asks whether the magnitude is within the bound, and a comparison with NaN is false,
        // so NaN fails as infinity does. Testing for a value above the bound instead would let NaN
        // through. A product that overflows becomes infinite and fails too.
        if (!fits(value, factor))
            found.push_back(record + ": " + field + " " + kyFormat("%g", value) + " is too large to be analysed");
    }
    // first is the factor of the three translations, last that of the three rotations.
    void check6(const double (&v)[6], double first, double last, const std::string& record, const std::string& field)
    {
        for (int k = 0; k < 6; ++k)
            check(v[k], k < 3 ? first : last, record, field + " " + kDofNames[k]);
    }

    // Findings in the order of the checks, which is the order the caller receives.
    std::vector<std::string> found;

private:
    double f[kUnitCategoryCount];
};

// A force or moment by its direction: 0 to 2 translate, above rotate.
double by_direction(int direction, double translational, double rotational)
{
    return direction > 2 ? rotational : translational;
}

// Turns a zero-based index into a count from 1: index 0 on node 12 reads "nodal load 1 on node
// 12". The position is that in the whole list of the load case, not among the loads of that node.
std::string nth(const char* what, std::size_t index, const char* on, int number)
{
    return kyFormat("%s %d on %s %d", what, static_cast<int>(index + 1), on, number);
}

void check_case_loads(kyMagnitudeFinder& k, const kyCaseLoad& c, const std::string& caseName)
{
    const std::string in = "Load case " + caseName + ": ";
    for (std::size_t i = 0; i < c.ndLoads.size(); ++i) {
        const kyNdLoad& l = c.ndLoads[i];
        const double f = by_direction(l.direction, k[UC_FORCE], k[UC_MOMENT]);
        if (!k.fits(l.value, f))
            k.check(l.value, f, in + nth("nodal load", i, "node", l.number), "value");
    }
    for (std::size_t i = 0; i < c.ptLoads.size(); ++i) {
        const kyPtLoad& l = c.ptLoads[i];
        const std::string record = in + nth("point load", i, "member", l.number);
        k.check(l.value, by_direction(l.direction, k[UC_FORCE], k[UC_MOMENT]), record, "value");
        // A distance is a length when distance_type is not 0; otherwise it has no unit and is
        // tested as entered.
        k.check(l.distance, l.distance_type != 0 ? k[UC_LENGTH] : 1.0, record, "distance");
    }
    for (std::size_t i = 0; i < c.lnLoads.size(); ++i) {
        const kyLnLoad& l = c.lnLoads[i];
        const std::string record = in + nth("line load", i, "member", l.number);
        const double f = by_direction(l.direction, k[UC_LINEAR_FORCE], k[UC_LINEAR_MOMENT]);
        const double d = l.distance_type != 0 ? k[UC_LENGTH] : 1.0;
        k.check(l.value1, f, record, "value1");
        k.check(l.value2, f, record, "value2");
        k.check(l.distance1, d, record, "distance1");
        k.check(l.distance2, d, record, "distance2");
    }
    // Pointers to the three lists let one loop serve them all without copying any loads.
    const struct {
        const std::vector<kyThermalLoad>* loads;
        const char* on;
    } thermal[] = {
        {&c.memberThermalLoads, "member"}, {&c.shell4ThermalLoads, "shell"}, {&c.brickThermalLoads, "brick"}};
    for (const auto& t : thermal)
        for (std::size_t i = 0; i < t.loads->size(); ++i)
            k.check((*t.loads)[i].temperature, k[UC_TEMPERATURE],
                    in + nth("thermal load", i, t.on, (*t.loads)[i].number), "temperature");
    for (const auto* loads : {&c.shell3Loads, &c.shell4Loads})
        for (std::size_t i = 0; i < loads->size(); ++i)
            if (!k.fits((*loads)[i].value, k[UC_SURFACE_PRESSURE]))
                k.check((*loads)[i].value, k[UC_SURFACE_PRESSURE],
                        in + nth("surface load", i, "shell", (*loads)[i].number), "value");
    // An area load is named by its own number, not by its place in the list.
    for (const kyAreaload& l : c.areaLoads)
        k.check(l.value, k[UC_SURFACE_PRESSURE], in + kyFormat("area load %d", l.number), "value");
}

} // namespace

std::vector<std::string> FindUnanalysableNumbers(const CkyStruct& m)
{
    kyMagnitudeFinder k(m);
    const double L = k[UC_LENGTH], F = k[UC_FORCE], R = k[UC_ROTATIONAL_DISPLACEMENT];
    const double nodalK = k[UC_NODAL_TRANSLATIONAL_SPRING], nodalKr = k[UC_NODAL_ROTATIONAL_SPRING];

    for (const kyNd& n : m.m_Nodes) {
        // Most nodes pass here without a name being made. If one coordinate fails, the three
        // checks below still report just that one.
        if (k.fits(n.x, L) && k.fits(n.y, L) && k.fits(n.z, L))
            continue;
        const std::string record = "Node " + std::to_string(n.number);
        k.check(n.x, L, record, "X");
        k.check(n.y, L, record, "Y");
        k.check(n.z, L, record, "Z");
    }
    for (const kyMat& mat : m.m_Materials) {
        const std::string record = "Material " + labelled(mat.number, mat.label, "");
        k.check(mat.E, k[UC_MODULUS], record, "E");
        k.check(mat.Density, k[UC_WEIGHT_DENSITY], record, "Density");
        // Alpha is per degree, so it converts by the inverse of the temperature factor: a factor
        // of 2 for temperatures means 0.5 here.
        k.check(mat.Alpha, 1.0 / k[UC_TEMPERATURE], record, "Alpha");
    }
    for (const kySect& s : m.m_Sections) {
        // The rigid link takes its properties from the other sections.
        if (EqualNoCase(s.label, "RIGID_LINK"))
            continue;
        const std::string record = "Section " + labelled(s.number, s.label, "");
        const std::pair<const char*, double> fields[] = {{"A", s.A},   {"Ay", s.Ay}, {"Az", s.Az},
                                                         {"Iz", s.Iz}, {"Iy", s.Iy}, {"J", s.J}};
        // The order of the fields matters: the first three are areas, the rest are to the fourth
        // power of a dimension.
        for (std::size_t i = 0; i < std::size(fields); ++i)
            k.check(fields[i].second, i < 3 ? k.D2() : k.D4(), record, fields[i].first);
    }
    for (const kyThick& t : m.m_Thicknesses)
        k.check(t.fThick, k[UC_DIMENSION], "Thickness " + labelled(t.number, t.label, ""), "thickness");
    for (const kySupt& s : m.m_Supports)
        k.check6(s.displacement, k[UC_TRANSLATIONAL_DISPLACEMENT], R, "Support " + std::to_string(s.number),
                 "imposed displacement");
    for (const kySpring& s : m.m_NodalSprings)
        k.check6(s.K, nodalK, nodalKr, "Nodal spring " + std::to_string(s.number), "stiffness");
    for (const kyCoupledSpring& s : m.m_CoupledSprings) {
        // Position in the upper triangle stored row by row, 21 terms in all. Row 1 starts at 6 and
        // row 2 at 11, so Z-OZ is term 14.
        int t = 0;
        // As col is at least row, col < 3 means that both are translations. A translation row with
        // a rotation column, such as X-OY, is a force per rotation, hence F / R; the remaining
        // terms are rotational.
        for (int row = 0; row < 6; ++row)
            for (int col = row; col < 6; ++col, ++t)
                k.check(s.K[t],
                        col < 3   ? nodalK
                        : row < 3 ? F / R
                                  : nodalKr,
                        "Coupled spring " + std::to_string(s.number),
                        kyFormat("stiffness %s-%s", kDofNames[row], kDofNames[col]));
    }
    // A rotational spring along a line is a nodal one per unit length, so its factor is divided by
    // L; for the shells below it is divided by L * L.
    for (const kySpring& s : m.m_LineSprings)
        k.check6(s.K, k[UC_LINE_TRANSLATIONAL_SPRING], nodalKr / L, "Line spring on member " + std::to_string(s.number),
                 "stiffness");
    for (const auto* springs : {&m.m_Shell3Springs, &m.m_Shell4Springs})
        for (const kySpring& s : *springs)
            k.check6(s.K, k[UC_SURFACE_TRANSLATIONAL_SPRING], nodalKr / (L * L),
                     "Shell spring on shell " + std::to_string(s.number), "stiffness");

    // Cases and their loads are matched by position, so the loop stops at the shorter list and
    // both indexes stay valid.
    const std::size_t cases = std::min(m.m_LoadCases.size(), m.m_CaseLoads.size());
    for (std::size_t c = 0; c < cases; ++c)
        check_case_loads(k, m.m_CaseLoads[c], labelled(m.m_LoadCases[c].number, m.m_LoadCases[c].label, ""));
    // A mass is a force divided by an acceleration. With time unchanged, that leaves F / L for a
    // translational mass and F * L for a rotational one.
    for (std::size_t i = 0; i < m.m_Masses.size(); ++i) {
        const kyNdLoad& mass = m.m_Masses[i];
        k.check(mass.value, by_direction(mass.direction, F / L, F * L), nth("Mass", i, "node", mass.number), "value");
    }

    // Combinations are identified by their place in the list, counted from 1, along with their
    // label. Their factors have no unit.
    for (std::size_t i = 0; i < m.m_LoadCombs.size(); ++i) {
        const kyLoadComb& c = m.m_LoadCombs[i];
        const std::string record = "Load combination " + labelled(static_cast<int>(i + 1), c.label, "");
        for (const kyLoadCombItem& item : c.items)
            k.check(item.factor, 1.0, record, "factor of " + item.caseLabel);
        k.check(c.responseSpectrumFactor, 1.0, record, "response spectrum factor");
    }
    k.check(m.m_dSelfWeightFactor, 1.0, "Self weight", "factor");
    for (int d = 0; d < 3; ++d)
        k.check(m.m_dDirectionFactor[static_cast<std::size_t>(d)], 1.0, "Response spectrum",
                std::string("direction factor ") + kDofNames[d]);
    // The factor is judged only when there are diaphragms in the model.
    if (!m.m_Diaphragms.empty())
        k.check(m.m_dDiaphragmFactor, 1.0, "Diaphragms", "stiffness factor");
    // found is a member, not a local variable, so without the move the list would be copied. k is
    // not used afterwards.
    return std::move(k.found);
}
