// The bundled example models: built here, solved through the document with the loads checked against the
// reactions, and the files in examples/ read back and solved. With OSTREL_WRITE_EXAMPLES set to a folder,
// the models are also written there (that is how the files in examples/ are made).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/CMainDoc.h"
#include "app/shell/kvsColorDefaults.h"
#include "testsupport/fem/kyModels.h"
#include "testsupport/kyModelFixtures.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsHost.h"

namespace {

enum { UX, UY, UZ, RX, RY, RZ };
using Doc = std::unique_ptr<CMainDoc>;

kyShellLoad pressure(int shell, double value)
{
    kyShellLoad l(shell);
    l.coordinate_type = 1;
    l.direction = UY;
    l.value = value;
    return l;
}

// Strengths in kip/in^2, the model's stress unit. The record keeps one pair of steel strengths: Fy and Fu of
// a steel, fy and fys (stirrups) of the bars in a concrete.
kyMat material(int n, const char* label, double E, double nu, double density, double alpha, double fc, double fy,
               double fys)
{
    kyMat m(n);
    m.label = label;
    m.E = E;
    m.Poisson = nu;
    m.Density = density;
    m.Alpha = alpha;
    m.fc = fc;
    m.fy = fy;
    m.fys = fys;
    return m;
}

// A992, Fy 50 and Fu 65; its fc, never used, is that of a new material in these units.
kyMat steel(int n)
{
    return material(n, "A992", 29000.0, 0.3, 490.0, 6.5e-6, 3.0, 50.0, 65.0);
}

// Normal-weight concrete of f'c 4 ksi, E = 57 sqrt(4000) = 3605 ksi, with grade 60 bars and stirrups.
kyMat concrete(int n)
{
    return material(n, "Concrete4ksi", 3605.0, 0.2, 150.0, 5.5e-6, 4.0, 60.0, 60.0);
}

// Wide-flange properties in inches: area, shear areas, strong and weak moments of inertia, torsion constant.
kySect shape(int n, const char* label, double A, double d, double tw, double bf, double tf, double Ix, double Iy,
             double J)
{
    kySect s(n);
    s.label = label;
    s.A = A;
    s.Ay = d * tw;
    s.Az = 5.0 / 6.0 * 2.0 * bf * tf;
    s.Iz = Ix;
    s.Iy = Iy;
    s.J = J;
    s.b = bf;
    s.d = d;
    s.tf = tf;
    s.tw = tw;
    return s;
}

kyLoadCase loadCase(int n, const char* label, const char* type)
{
    kyLoadCase c(n);
    c.label = label;
    c.type = type;
    return c;
}

kyLoadComb combination(const char* label, std::vector<kyLoadCombItem> items, bool pDelta = false)
{
    kyLoadComb c(label);
    c.items = std::move(items);
    c.pDelta = pDelta;
    return c;
}

// A new document in kip, ft (sections in inches, pressures in lb/ft^2), Y up, the dead case carrying the
// self weight.
Doc newDocument(const char* name, int modelType)
{
    Doc d = std::make_unique<CMainDoc>();
    d->m_Unit.SetEnglish();
    d->m_strModelName = name;
    d->m_strCompany = "Ostrel examples";
    d->m_nModelType = modelType;
    d->m_nGravityAxis = UY;
    d->m_nSelfWeightCase = 0;
    d->m_dSelfWeightFactor = -1.0;
    // The colours of a new model, so that the files open with a readable background and grid rows.
    CColorDataDlg::GetGeneralDefaults(d->m_nPrintBackground, d->m_bUseMaterialColorCue, d->m_Colors.data());
    ClearLinksAndElements(*d);
    // Every element refers to criteria 1 and thickness 1.
    d->m_Thicknesses = {kyThick(1)};
    d->m_BmRcCrits = {kyBmRcCrit(1)};
    d->m_ColRcCrits = {kyColRcCrit(1)};
    d->m_PlateRcCrits = {kyPlateRcCrit(1)};
    d->m_SteelCrits = {kySteelCrit(1)};
    return d;
}

void setCases(CMainDoc& d, std::vector<kyLoadCase> cases, std::vector<kyLoadComb> combs)
{
    d.m_LoadCases = std::move(cases);
    d.m_CaseLoads.clear();
    d.OnAddMoreLoadCase();
    d.m_LoadCombs = std::move(combs);
    d.m_CombResults.clear();
    d.OnAddMoreLoadCombination();
}

// The strength combinations (all but the service D+L) are designed in steel and in concrete where the model
// has members of that kind.
void designWith(CMainDoc& d, bool steel, bool concrete)
{
    for (kyLoadComb& c : d.m_LoadCombs) {
        const bool strength = c.label != "D+L";
        c.steelDesign = steel && strength;
        c.concreteDesign = concrete && strength;
    }
}

// What a model's combinations put on it along one axis, worked out by hand from the input: each case's
// total, then the combinations' factors.
struct Totals {
    std::vector<double> perCase; // kip along the axis
    double of(const CMainDoc& d, int comb) const
    {
        double sum = 0.0;
        for (const kyLoadCombItem& it : d.m_LoadCombs[comb].items)
            for (std::size_t c = 0; c < d.m_LoadCases.size(); ++c)
                if (d.m_LoadCases[c].label == it.caseLabel)
                    sum += it.factor * perCase[c];
        return sum;
    }
};

struct Example {
    std::string file;
    Doc doc;
    Totals vertical, lateral; // along Y and X
};

// Three storeys of 12 ft on a 2 x 2 grid of 20 ft bays: W14x90 columns fixed at the base, W21x44 girders
// along X and W18x35 beams along Z, and a 6 in concrete slab meshed in 5 ft four-node shells on every floor.
Example threeStoreyFrame()
{
    Doc d = newDocument("Three-storey steel frame with concrete slabs", 0);
    constexpr int kMesh = 8; // shells per floor side
    constexpr double kBay = 20.0, kStorey = 12.0, kCell = 2.0 * kBay / kMesh, kSlab = 6.0;
    d->m_Materials = {steel(1), concrete(2)};
    d->m_Sections = {shape(1, "W14X90", 26.5, 14.0, 0.44, 14.5, 0.71, 999.0, 362.0, 4.06),
                     shape(2, "W21X44", 13.0, 20.7, 0.35, 6.5, 0.45, 843.0, 20.7, 0.77),
                     shape(3, "W18X35", 10.3, 17.7, 0.30, 6.0, 0.425, 510.0, 15.3, 0.506)};
    kyThick slab(1);
    slab.label = "Slab6in";
    slab.fThick = kSlab;
    d->m_Thicknesses = {slab};

    auto base = [](int ci, int ck) { return 1 + ci + 3 * ck; };
    auto at = [](int floor, int i, int k) { return floor * 100 + k * (kMesh + 1) + i + 1; };
    d->m_Nodes.clear();
    for (int ck = 0; ck < 3; ++ck)
        for (int ci = 0; ci < 3; ++ci)
            d->m_Nodes.push_back(node(base(ci, ck), ci * kBay, 0.0, ck * kBay));
    d->m_Supports.clear();
    for (const kyNd& n : d->m_Nodes)
        d->m_Supports.push_back(support(n.number, "111111"));
    for (int f = 1; f <= 3; ++f)
        for (int k = 0; k <= kMesh; ++k)
            for (int i = 0; i <= kMesh; ++i)
                d->m_Nodes.push_back(node(at(f, i, k), i * kCell, f * kStorey, k * kCell));

    d->m_Members.clear();
    auto add = [&](int from, int to, int sect, const char* rcClass) {
        kyBm b = member(static_cast<int>(d->m_Members.size()) + 1, from, to);
        b.sect = sect;
        b.rcClass = rcClass;
        d->m_Members.push_back(b);
    };
    const int step = kMesh / 2;
    for (int f = 1; f <= 3; ++f)
        for (int ck = 0; ck < 3; ++ck)
            for (int ci = 0; ci < 3; ++ci)
                add(f == 1 ? base(ci, ck) : at(f - 1, ci * step, ck * step), at(f, ci * step, ck * step), 1, "C");
    for (int f = 1; f <= 3; ++f) {
        for (int k = 0; k <= kMesh; k += step)
            for (int i = 0; i < kMesh; ++i)
                add(at(f, i, k), at(f, i + 1, k), 2, "B");
        for (int i = 0; i <= kMesh; i += step)
            for (int k = 0; k < kMesh; ++k)
                add(at(f, i, k), at(f, i, k + 1), 3, "B");
    }

    d->m_Shell4s.clear();
    for (int f = 1; f <= 3; ++f)
        for (int k = 0; k < kMesh; ++k)
            for (int i = 0; i < kMesh; ++i) {
                // Corners turning from Z to X: the normal points up.
                kyShell4 s = shell4(static_cast<int>(d->m_Shell4s.size()) + 1, at(f, i, k), at(f, i, k + 1),
                                    at(f, i + 1, k + 1), at(f, i + 1, k));
                s.mat = 2;
                s.thickness = 1;
                d->m_Shell4s.push_back(s);
            }

    setCases(
        *d,
        {loadCase(1, "D", "Dead"), loadCase(2, "L", "Live"), loadCase(3, "Lr", "RoofLive"), loadCase(4, "W", "Wind")},
        {combination("1.4D", {{"D", 1.4}}), combination("1.2D+1.6L+0.5Lr", {{"D", 1.2}, {"L", 1.6}, {"Lr", 0.5}}),
         combination("1.2D+1.6Lr+1.0L", {{"D", 1.2}, {"Lr", 1.6}, {"L", 1.0}}),
         combination("1.2D+1.0W+1.0L+0.5Lr", {{"D", 1.2}, {"W", 1.0}, {"L", 1.0}, {"Lr", 0.5}}),
         combination("0.9D+1.0W", {{"D", 0.9}, {"W", 1.0}}),
         combination("1.2D+1.0W+1.0L+0.5Lr_PDelta", {{"D", 1.2}, {"W", 1.0}, {"L", 1.0}, {"Lr", 0.5}}, true),
         combination("D+L", {{"D", 1.0}, {"L", 1.0}})});
    designWith(*d, true, true);
    d->m_LoadCombs.back().checkTotalLoadDeflection = 1;
    // Modes from the mass of the dead load. The sixth and seventh eigenvalues lie within 1 % of each other.
    d->m_nFrequencyComb = 0;
    d->m_nModes = 6;
    d->m_nIterationVectors = 24;

    // Superimposed dead 15 psf everywhere; live 50 psf on the floors, roof live 20 psf.
    const int perFloor = kMesh * kMesh;
    for (const kyShell4& s : d->m_Shell4s) {
        const bool roof = s.number > 2 * perFloor;
        d->m_CaseLoads[0].shell4Loads.push_back(pressure(s.number, -15.0));
        d->m_CaseLoads[roof ? 2 : 1].shell4Loads.push_back(pressure(s.number, roof ? -20.0 : -50.0));
    }
    // Wind of 20 psf on the 40 ft face at x = 0, shared by the three column lines of each floor.
    const double floorWind = 20.0 * kStorey * 2.0 * kBay / 1000.0;
    for (int f = 1; f <= 3; ++f)
        for (int ck = 0; ck < 3; ++ck)
            d->m_CaseLoads[3].ndLoads.push_back(nodal(at(f, 0, ck * step), UX, (f == 3 ? 0.5 : 1.0) * floorWind / 3.0));

    const double floorArea = 4.0 * kBay * kBay;
    double steel = 0.0;
    for (const kyBm& b : d->m_Members) {
        const double length = b.sect == 1 ? kStorey : kCell;
        steel += 490.0 * d->m_Sections[b.sect - 1].A / 144.0 * length;
    }
    const double concrete = 3.0 * 150.0 * kSlab / 12.0 * floorArea;
    Example e{"three-storey-frame.kxm", std::move(d), {}, {}};
    e.vertical.perCase = {-(steel + concrete + 3.0 * 15.0 * floorArea) / 1000.0, -2.0 * 50.0 * floorArea / 1000.0,
                          -20.0 * floorArea / 1000.0, 0.0};
    e.lateral.perCase = {0.0, 0.0, 0.0, 2.5 * floorWind};
    return e;
}

// A single-bay portal in the X-Y plane: W12x50 columns of 15 ft, fixed at the base, a W16x40 beam of 30 ft.
Example portalFrame()
{
    Doc d = newDocument("Portal frame", 1);
    const double H = 15.0, S = 30.0;
    d->m_Materials = {steel(1)};
    d->m_Sections = {shape(1, "W12X50", 14.6, 12.2, 0.37, 8.08, 0.64, 391.0, 56.3, 1.71),
                     shape(2, "W16X40", 11.8, 16.0, 0.305, 7.0, 0.505, 518.0, 28.9, 0.794)};
    d->m_Nodes = {node(1, 0.0), node(2, 0.0, H), node(3, S, H), node(4, S)};
    d->m_Members = {member(1, 1, 2), member(2, 2, 3), member(3, 4, 3)};
    d->m_Members[1].sect = 2;
    d->m_Members[1].rcClass = "B";
    d->m_Supports = {support(1, "111111"), support(4, "111111")};
    setCases(*d, {loadCase(1, "D", "Dead"), loadCase(2, "L", "Live"), loadCase(3, "W", "Wind")},
             {combination("1.4D", {{"D", 1.4}}), combination("1.2D+1.6L", {{"D", 1.2}, {"L", 1.6}}),
              combination("1.2D+1.0L+1.0W", {{"D", 1.2}, {"L", 1.0}, {"W", 1.0}}, true),
              combination("0.9D+1.0W", {{"D", 0.9}, {"W", 1.0}}, true)});
    // A sway frame, as its steel criteria say: the combinations with wind are solved with P-delta.
    designWith(*d, true, false);
    auto uniform = [](double w) {
        kyLnLoad l(2);
        l.coordinate_type = 1;
        l.direction = UY;
        l.distance1 = 0.0;
        l.distance2 = 1.0;
        l.value1 = l.value2 = w;
        return l;
    };
    d->m_CaseLoads[0].lnLoads = {uniform(-0.6)};
    d->m_CaseLoads[1].lnLoads = {uniform(-1.0)};
    d->m_CaseLoads[2].ndLoads = {nodal(2, UX, 4.5)};

    double steel = 0.0;
    for (const kyBm& b : d->m_Members)
        steel += 490.0 * d->m_Sections[b.sect - 1].A / 144.0 * (b.sect == 1 ? H : S);
    Example e{"portal-frame.kxm", std::move(d), {}, {}};
    e.vertical.perCase = {-steel / 1000.0 - 0.6 * S, -1.0 * S, 0.0};
    e.lateral.perCase = {0.0, 0.0, 4.5};
    return e;
}

// An 8 in concrete slab of 20 ft by 20 ft in 2.5 ft four-node shells, pinned along its four edges.
Example squarePlate()
{
    Doc d = newDocument("Simply supported square slab", 0);
    constexpr int n = 8;
    const double a = 20.0, t = 8.0, cell = a / n;
    d->m_Materials = {concrete(1)};
    kyThick slab(1);
    slab.label = "Slab8in";
    slab.fThick = t;
    d->m_Thicknesses = {slab};
    auto id = [](int i, int k) { return k * (n + 1) + i + 1; };
    d->m_Nodes.clear();
    d->m_Supports.clear();
    for (int k = 0; k <= n; ++k)
        for (int i = 0; i <= n; ++i) {
            d->m_Nodes.push_back(node(id(i, k), i * cell, 0.0, k * cell));
            if (i == 0 || k == 0 || i == n || k == n)
                d->m_Supports.push_back(support(id(i, k), "111000"));
        }
    d->m_Members.clear();
    d->m_Shell4s.clear();
    for (int k = 0; k < n; ++k)
        for (int i = 0; i < n; ++i)
            d->m_Shell4s.push_back(shell4(static_cast<int>(d->m_Shell4s.size()) + 1, id(i, k), id(i, k + 1),
                                          id(i + 1, k + 1), id(i + 1, k)));
    setCases(*d, {loadCase(1, "D", "Dead"), loadCase(2, "L", "Live")},
             {combination("1.4D", {{"D", 1.4}}), combination("1.2D+1.6L", {{"D", 1.2}, {"L", 1.6}})});
    designWith(*d, false, true);
    for (const kyShell4& s : d->m_Shell4s)
        d->m_CaseLoads[1].shell4Loads.push_back(pressure(s.number, -100.0));
    Example e{"square-plate.kxm", std::move(d), {}, {}};
    e.vertical.perCase = {-150.0 * t / 12.0 * a * a / 1000.0, -100.0 * a * a / 1000.0};
    e.lateral.perCase = {0.0, 0.0};
    return e;
}

// A 2 ft square concrete pier of 8 ft in four bricks, fixed at its foot, pushed sideways at its head.
Example brickPier()
{
    Doc d = newDocument("Concrete pier of bricks", 6);
    constexpr int n = 4;
    const double b = 2.0, h = 8.0, P = 10.0;
    d->m_Materials = {concrete(1)};
    // Each level's corners turn about +Y, so that the second face follows the first by the right hand.
    const double xs[4] = {0.0, 0.0, b, b}, zs[4] = {0.0, b, b, 0.0};
    auto id = [](int level, int j) { return 4 * level + j + 1; };
    d->m_Nodes.clear();
    d->m_Supports.clear();
    for (int level = 0; level <= n; ++level)
        for (int j = 0; j < 4; ++j) {
            d->m_Nodes.push_back(node(id(level, j), xs[j], level * h / n, zs[j]));
            if (level == 0)
                d->m_Supports.push_back(support(id(level, j), "111000"));
        }
    d->m_Members.clear();
    d->m_Bricks.clear();
    for (int k = 0; k < n; ++k)
        d->m_Bricks.push_back(brick(
            k + 1, {id(k, 0), id(k, 1), id(k, 2), id(k, 3), id(k + 1, 0), id(k + 1, 1), id(k + 1, 2), id(k + 1, 3)}));
    setCases(*d, {loadCase(1, "D", "Dead"), loadCase(2, "H", "Other")},
             {combination("1.4D", {{"D", 1.4}}), combination("1.2D+1.0H", {{"D", 1.2}, {"H", 1.0}})});
    for (int j = 0; j < 4; ++j)
        d->m_CaseLoads[1].ndLoads.push_back(nodal(id(n, j), UX, P / 4.0));
    // The square pier's bending modes come in equal pairs; six modes with 12 vectors end on whole pairs.
    d->m_nModes = 6;
    d->m_nIterationVectors = 12;
    Example e{"brick-pier.kxm", std::move(d), {}, {}};
    e.vertical.perCase = {-150.0 * b * b * h / 1000.0, 0.0};
    e.lateral.perCase = {0.0, P};
    return e;
}

using Builder = std::function<Example()>;
const Builder kExamples[] = {threeStoreyFrame, portalFrame, squarePlate, brickPier};

class Examples : public testing::Test {
protected:
    kyTestFolder m_Folder;
    kyRecordingHost m_Host;
    kyScopedHost m_Scoped{m_Host};

    // A file of examples/ as the program reads it, with its run log in the test folder.
    Doc bundled(const std::string& file)
    {
        std::ifstream in(std::filesystem::path(OSTREL_SOURCE_DIR) / "examples" / file, std::ios::binary);
        EXPECT_TRUE(in) << "missing " << file;
        Doc d = std::make_unique<CMainDoc>();
        EXPECT_NO_THROW(d->ReadModelFile(in));
        d->m_strPath = (m_Folder.path() / "model").string();
        d->ClearResult();
        return d;
    }
    // Every message box (refusals and failures show one) and every warning of the solver window since the
    // last call.
    std::vector<std::string> complaints(bool warnings = true)
    {
        std::vector<std::string> v;
        for (const auto& m : m_Host.messages)
            v.push_back(m.text);
        for (const auto& r : m_Host.rows)
            if (warnings && r.status == "WARNING")
                v.push_back(r.message);
        m_Host.messages.clear();
        m_Host.rows.clear();
        return v;
    }
};

TEST_F(Examples, EverySolvedCombinationIsInEquilibriumWithTheLoadsWorkedOutByHand)
{
    const char* out = std::getenv("OSTREL_WRITE_EXAMPLES");
    for (const Builder& build : kExamples) {
        Example e = build();
        SCOPED_TRACE(e.file);
        CMainDoc& d = *e.doc;
        if (out && *out) {
            std::ofstream os(std::filesystem::path(out) / e.file, std::ios::binary);
            ASSERT_EQ(d.WriteModelFile(os), 1);
        }
        d.m_strPath = (m_Folder.path() / "model").string();
        d.RunStaticAnalysis(false);
        for (const auto& m : m_Host.messages)
            ADD_FAILURE() << m.text;
        m_Host.messages.clear();
        ASSERT_TRUE(d.HasStaticSolution());
        for (int c = 0; c < static_cast<int>(d.m_LoadCombs.size()); ++c) {
            SCOPED_TRACE(d.m_LoadCombs[c].label);
            double ry = 0.0, rx = 0.0;
            for (const kyResult6Val& r : d.m_CombResults[c].reactions) {
                rx += r.values[UX];
                ry += r.values[UY];
            }
            const double fy = e.vertical.of(d, c), fx = e.lateral.of(d, c);
            const double scale = 1e-4 * (std::fabs(fy) + std::fabs(fx));
            EXPECT_NEAR(ry, -fy, scale);
            EXPECT_NEAR(rx, -fx, scale);
        }
    }
}

// The files in examples/ read back and solve as the program's batch run would.
TEST_F(Examples, BundledFilesReadAndSolve)
{
    for (const Builder& build : kExamples) {
        const std::string file = build().file;
        SCOPED_TRACE(file);
        Doc d = bundled(file);
        std::array<COLORREF, kColorCount> colors{};
        int white = 0, cue = 0;
        CColorDataDlg::GetGeneralDefaults(white, cue, colors.data());
        EXPECT_EQ(d->m_Colors, colors);
        d->RunStaticAnalysis(false);
        EXPECT_EQ(complaints(), std::vector<std::string>{});
        EXPECT_TRUE(d->HasStaticSolution());
        EXPECT_EQ(d->m_CombResults.size(), d->m_LoadCombs.size());
    }
}

TEST_F(Examples, FrequencyRunOfEveryBundledFileFindsItsModesWithoutWarnings)
{
    for (const Builder& build : kExamples) {
        const std::string file = build().file;
        SCOPED_TRACE(file);
        Doc d = bundled(file);
        d->RunFrequencyAnalysis({});
        EXPECT_EQ(complaints(), std::vector<std::string>{});
        EXPECT_EQ(d->m_EigenResults.size(), static_cast<std::size_t>(d->m_nModes));
    }
}

// The frame's sixth and seventh eigenvalues lie within 1 % of each other, and how far the vectors beyond the six
// asked for have come depends on their count: whatever it is, the six found are the lowest six, and no mode is
// reported missing.
TEST_F(Examples, TheSturmCheckOfTheFrameWarnsOfNoMissingModeWhateverTheVectorCount)
{
    std::vector<double> reference;
    for (const int vectors : {24, 8, 12, 16, 22}) {
        SCOPED_TRACE(vectors);
        Doc d = bundled("three-storey-frame.kxm");
        d->m_nIterationVectors = vectors;
        d->RunFrequencyAnalysis({});
        EXPECT_EQ(complaints(), std::vector<std::string>{});
        ASSERT_EQ(d->m_EigenResults.size(), 6u);
        for (std::size_t i = 0; i < 6; ++i) {
            if (reference.size() < 6)
                reference.push_back(d->m_EigenResults[i].eigenvalue);
            EXPECT_NEAR(d->m_EigenResults[i].eigenvalue, reference[i], 1e-6 * reference[i]) << "mode " << i + 1;
        }
    }
}

// The capacities of AISC 360-10 worked out by hand from the shapes' tabulated properties, E = 29000 ksi and
// Fy = 50 ksi, K = 1 and the member's length for every unbraced length, Cb = 1.
TEST_F(Examples, SteelCapacitiesOfTheBundledFramesAreThoseWorkedOutByHand)
{
    struct Case {
        const char* name;
        const char* file;
        int member;
        double kySteelSectionResult::*capacity;
        double expected; // kip, kip-ft
    };
    const Case cases[] = {
        // W12X50, A 14.6, ry 1.96, L 180 in: KL/r = 91.84, Fe = pi^2 E / (KL/r)^2 = 33.94 ksi (torsional
        // E4 gives 79.9); Fy/Fe = 1.473 <= 2.25, Fcr = 0.658^1.473 Fy = 26.99 ksi (E3-2);
        // phiPn = 0.9 x 26.99 x 14.6 = 354.6 kip. Flange 6.31 and web 26.8 are not slender (13.5, 35.9).
        {"portal column", "portal-frame.kxm", 1, &kySteelSectionResult::phiPn, 354.6},
        // W16X40, Sx 64.7, ry 1.57, rts 1.86, ho 15.5, J 0.794, Lb 360 in: Lp = 1.76 ry sqrt(E/Fy) = 66.5 in,
        // Jc/(Sx ho) = 7.917e-4, Lr = 1.95 rts E/(0.7 Fy) sqrt(7.917e-4 + sqrt(7.917e-4^2 + 6.76 (0.7 Fy/E)^2))
        // = 190.7 in < Lb; Lb/rts = 193.5, Fcr = pi^2 E / 193.5^2 sqrt(1 + 0.078 x 7.917e-4 x 193.5^2)
        // = 13.91 ksi (F2-4); Mn = Fcr Sx = 899.8 kip-in < Mp = 3650; phiMn = 0.9 x 899.8 / 12 = 67.49 kip-ft.
        {"portal beam", "portal-frame.kxm", 2, &kySteelSectionResult::phiMnx, 67.49},
        // W14X90, A 26.5, ry 3.70, L 144 in: KL/r = 38.92, Fe = 189.0 ksi (E4: 195.7), Fy/Fe = 0.2646,
        // Fcr = 0.658^0.2646 x 50 = 44.76 ksi; phiPn = 0.9 x 44.76 x 26.5 = 1067.5 kip.
        {"three-storey column", "three-storey-frame.kxm", 1, &kySteelSectionResult::phiPn, 1067.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Doc d = bundled(c.file);
        d->RunStaticAnalysis(false);
        d->RunSteelDesign();
        EXPECT_EQ(complaints(), std::vector<std::string>{});
        const auto r = std::find_if(d->m_SteelResults.begin(), d->m_SteelResults.end(),
                                    [&](const kySteelResult& x) { return x.number == c.member; });
        ASSERT_NE(r, d->m_SteelResults.end());
        ASSERT_FALSE(r->sections.empty());
        EXPECT_NEAR(r->sections.front().*c.capacity, c.expected, 5e-4 * c.expected);
    }
}

// The square slab, pinned along its edges: a = 20 ft, t = 8 in, nu = 0.2, wu = 1.2 x 100 + 1.6 x 100 = 280
// lb/ft^2. The Navier series gives the centre moment (1 + nu) 0.03685 wu a^2 = 4.953 kip-ft/ft each way;
// d = 8 - 2.5 (the criteria's cover) = 5.5 in, and 0.9 As 60 (5.5 - As 60 / (2 x 0.85 x 4 x 12)) = 59.43 kip-in
// gives As = 0.2058 in^2/ft at the bottom, above the minimum 0.0018 x 12 x 8 = 0.1728.
TEST_F(Examples, SlabSteelOfTheSquarePlateIsThatWorkedOutByHand)
{
    Doc d = bundled("square-plate.kxm");
    d->RunStaticAnalysis(false);
    d->RunConcreteDesign();
    EXPECT_EQ(complaints(false), std::vector<std::string>{});
    // The plate's centre is the third corner of shell 28.
    const auto r = std::find_if(d->m_PlateRcResults.begin(), d->m_PlateRcResults.end(),
                                [](const kyPlateRcResult& x) { return x.number == 28; });
    ASSERT_NE(r, d->m_PlateRcResults.end());
    for (int layer : {0, 1})
        EXPECT_NEAR(r->As[3][layer], 0.2058, 0.02 * 0.2058) << "layer " << layer;
}

// Every steel member and every slab shell of the bundled files is designed with numbers, none refused.
TEST_F(Examples, DesignRunsOfTheBundledFilesDesignEveryMemberAndSlab)
{
    for (const Builder& build : kExamples) {
        const std::string file = build().file;
        SCOPED_TRACE(file);
        Doc d = bundled(file);
        d->RunStaticAnalysis(false);
        complaints();
        const bool steel = !d->m_Members.empty(), concrete = !d->m_Shell4s.empty();
        const auto flagged = [&](int kyLoadComb::*flag) {
            return std::any_of(d->m_LoadCombs.begin(), d->m_LoadCombs.end(),
                               [&](const kyLoadComb& c) { return c.*flag != 0; });
        };
        EXPECT_EQ(flagged(&kyLoadComb::steelDesign), steel);
        EXPECT_EQ(flagged(&kyLoadComb::concreteDesign), concrete);
        if (steel) {
            d->RunSteelDesign();
            EXPECT_EQ(complaints(), std::vector<std::string>{});
            ASSERT_EQ(d->m_SteelResults.size(), d->m_Members.size());
            for (const kySteelResult& r : d->m_SteelResults) {
                ASSERT_FALSE(r.sections.empty()) << "member " << r.number;
                const double ratio = r.sections.front().criticalRatio;
                EXPECT_TRUE(std::isfinite(ratio) && ratio > 0.0) << "member " << r.number << ": " << ratio;
            }
        }
        if (concrete) {
            // The square slab has no columns, yet the sway of the column criteria asks for P-delta.
            d->RunConcreteDesign();
            EXPECT_EQ(complaints(false), std::vector<std::string>{});
            ASSERT_EQ(d->m_PlateRcResults.size(), d->m_Shell4s.size());
            for (const kyPlateRcResult& r : d->m_PlateRcResults)
                for (int point = 0; point < 5; ++point)
                    for (int layer = 0; layer < 4; ++layer) {
                        EXPECT_EQ(r.status[point][layer] & 5, 0) << "shell " << r.number;
                        EXPECT_TRUE(std::isfinite(r.As[point][layer]) && r.As[point][layer] >= 0.0)
                            << "shell " << r.number;
                    }
        }
    }
}

} // namespace
