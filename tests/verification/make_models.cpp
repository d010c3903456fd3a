// Writes the models of the verification problems into a folder (that is how tests/verification/*.kxm are
// made): `ostrel-verification-models DIR`. Pound-inch units unless a model says otherwise; no self weight, shear
// deformation off, one load case "L1" in one combination "C1".
#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "testsupport/app/kyBatchModels.h"
#include "testsupport/fem/kyModels.h"
#include "testsupport/kyModelFixtures.h"
#include "tools/kvsHost.h"

namespace {

namespace bm = batch_models;
using bm::Doc;
enum { UX, UY, UZ, RX, RY, RZ };
enum { k3DFrame = 0, k2DFrame = 1, k2DTruss = 3, kPlateBending = 4, kBrick = 6 };

kyShellLoad pressure(int shell, int dof, double q)
{
    kyShellLoad l(shell);
    l.coordinate_type = 1;
    l.direction = dof;
    l.value = q;
    return l;
}

// Simply supported span of 240 in in two members under 10 lb/in.
Doc simpleBeam()
{
    Doc d = bm::simpleBeam();
    d->m_strModelName = "Simply supported beam under a uniform load";
    d->m_nModelType = k2DFrame;
    return d;
}

// Cantilever of 120 in, 1000 lb at the tip, with shear deformation.
Doc cantilever()
{
    Doc d = bm::cantilever();
    d->m_nModelType = k2DFrame;
    return d;
}

// One member of 240 in fixed at both nodes, its moment released at the second end: a propped cantilever
// under 10 lb/in.
Doc proppedCantilever()
{
    Doc d = bm::bare("Propped cantilever by an end release");
    d->m_nModelType = k2DFrame;
    d->m_Nodes = {node(1, 0), node(2, 240)};
    d->m_Members = {member(1, 1, 2)};
    d->m_Supports = {support(1, "111111"), support(2, "111111")};
    d->m_Releases = {release(1, "000000", "000001")};
    d->m_CaseLoads[0].lnLoads = {uniform(1, -10.0)};
    return d;
}

// The 120 in cantilever without shear deformation, its last 24 in made a rigid offset by the command.
Doc offsetCantilever()
{
    Doc d = bm::cantilever();
    d->m_strModelName = "Cantilever with a rigid end offset";
    d->m_nModelType = k2DFrame;
    d->m_bShearDeformation = 0;
    d->m_Members[0].status |= 1; // selected
    d->SafeCreateRigidLinkSection();
    d->CreateBeamRigidOffset(0.0, 24.0, d->GetRigidLinkSection().number);
    for (kyBm& b : d->m_Members)
        b.status = 0;
    return d;
}

// Portal of 144 in columns (I 100) and a 240 in beam (I 200), pinned at the feet, 1000 lb sideways at the
// beam's level; areas large enough that axial shortening does not count.
Doc pinnedPortal()
{
    Doc d = bm::bare("Pinned-base portal under a lateral load");
    d->m_nModelType = k2DFrame;
    d->m_Sections = {FrameSection(1, 1e4, 8.0, 100.0, 200.0), FrameSection(2, 1e4, 8.0, 200.0, 200.0)};
    d->m_Nodes = {node(1, 0), node(2, 0, 144), node(3, 240, 144), node(4, 240)};
    d->m_Members = {member(1, 1, 2), member(2, 2, 3), member(3, 4, 3)};
    d->m_Members[1].sect = 2;
    d->m_Supports = {support(1, "111110"), support(4, "111110")};
    d->m_CaseLoads[0].ndLoads = {nodal(2, UX, 1000.0)};
    return d;
}

// Cantilever column of 240 in in ten members, 30000 lb of compression and 100 lb sideways at its head,
// solved with P-delta.
Doc pDeltaColumn()
{
    Doc d = bm::bare("Cantilever column with P-delta");
    d->m_nModelType = k2DFrame;
    for (int k = 0; k <= 10; ++k)
        d->m_Nodes.push_back(node(k + 1, 0, 24.0 * k));
    for (int k = 1; k <= 10; ++k)
        d->m_Members.push_back(member(k, k, k + 1));
    d->m_Supports = {support(1, "111111")};
    d->m_CaseLoads[0].ndLoads = {nodal(11, UY, -30000.0), nodal(11, UX, 100.0)};
    d->m_LoadCombs[0].pDelta = 1;
    return d;
}

// A beam of 240 in fixed at both ends under 1000 lb downwards a quarter of the span from its first end.
Doc fixedBeamPointLoad()
{
    Doc d = bm::bare("Fixed-end beam under a point load");
    d->m_nModelType = k2DFrame;
    d->m_Nodes = {node(1, 0), node(2, 240)};
    d->m_Members = {member(1, 1, 2)};
    d->m_Supports = {support(1, "111111"), support(2, "111111")};
    kyPtLoad p(1);
    p.direction = UY; // local y, the distance a fraction of the length
    p.distance = 0.25;
    p.value = -1000.0;
    d->m_CaseLoads[0].ptLoads = {p};
    return d;
}

// The same beam unloaded, its second support settling 0.5 in.
Doc fixedBeamSettlement()
{
    Doc d = bm::bare("Fixed-end beam with a settling support");
    d->m_nModelType = k2DFrame;
    d->m_Nodes = {node(1, 0), node(2, 240)};
    d->m_Members = {member(1, 1, 2)};
    d->m_Supports = {support(1, "111111"), support(2, "111111", UY, -0.5)};
    return d;
}

// Two bars of 120 in warmed by 50 degrees, alpha 6.5e-6: member 1 between two fixed supports, member 2 fixed
// at one end only.
Doc warmedBars()
{
    Doc d = bm::bare("Bars under a rise in temperature");
    d->m_nModelType = k2DFrame;
    d->m_Materials[0].Alpha = 6.5e-6;
    d->m_Nodes = {node(1, 0), node(2, 120), node(3, 0, 60), node(4, 120, 60)};
    d->m_Members = {member(1, 1, 2), member(2, 3, 4)};
    d->m_Supports = {support(1, "111111"), support(2, "111111"), support(3, "111111")};
    kyThermalLoad t1(1), t2(2);
    t1.temperature = t2.temperature = 50.0;
    d->m_CaseLoads[0].memberThermalLoads = {t1, t2};
    return d;
}

// A free beam of 2400 in in 200 members on a foundation of 100 lb/in per inch (line springs), 1000 lb down at
// its middle.
Doc beamOnFoundation()
{
    Doc d = bm::bare("Beam on an elastic foundation");
    d->m_nModelType = k2DFrame;
    constexpr int n = 200;
    for (int k = 0; k <= n; ++k)
        d->m_Nodes.push_back(node(k + 1, 12.0 * k));
    for (int k = 1; k <= n; ++k) {
        d->m_Members.push_back(member(k, k, k + 1));
        kySpring s(k);
        s.K[UY] = 100.0;
        d->m_LineSprings.push_back(s);
    }
    d->m_Supports = {support(n / 2 + 1, "100000")}; // only against sliding
    d->m_CaseLoads[0].ndLoads = {nodal(n / 2 + 1, UY, -1000.0)};
    return d;
}

// Two bars of 150 in from pins 240 in apart to an apex 90 in above them, 10000 lb down at the apex.
Doc twoBarTruss()
{
    Doc d = bm::bare("Two-bar truss");
    d->m_nModelType = k2DTruss;
    d->m_Nodes = {node(1, 0), node(2, 240), node(3, 120, 90)};
    d->m_Members = {member(1, 1, 3), member(2, 2, 3)};
    d->m_Supports = {support(1, "111111"), support(2, "111111")};
    d->m_CaseLoads[0].ndLoads = {nodal(3, UY, -10000.0)};
    return d;
}

// The 120 in cantilever with a spring of 5000 lb/in under its tip, 1000 lb down at the tip.
Doc springCantilever()
{
    Doc d = bm::cantilever();
    d->m_strModelName = "Cantilever on a spring";
    d->m_nModelType = k2DFrame;
    d->m_bShearDeformation = 0;
    kySpring s(2);
    s.K[UY] = 5000.0; // linear in both directions
    d->m_NodalSprings = {s};
    return d;
}

// Four columns of 144 in fixed at their feet at the corners of a 240 in square, their heads tied by a rigid
// floor diaphragm; 1000 lb along X at one corner.
Doc diaphragmFloor()
{
    Doc d = bm::bare("Rigid floor on four columns under an eccentric load");
    d->m_nModelType = k3DFrame;
    const double xs[4] = {0, 240, 240, 0}, zs[4] = {0, 0, 240, 240};
    for (int k = 0; k < 4; ++k) {
        d->m_Nodes.push_back(node(k + 1, xs[k], 0, zs[k]));
        d->m_Nodes.push_back(node(k + 5, xs[k], 144, zs[k]));
        d->m_Members.push_back(member(k + 1, k + 1, k + 5));
        d->m_Supports.push_back(support(k + 1, "111111"));
    }
    kyDiaphragm floor(1);
    floor.type = 1; // horizontal: the X-Z plane
    floor.node1 = 5;
    d->m_Diaphragms = {floor};
    d->m_CaseLoads[0].ndLoads = {nodal(5, UX, 1000.0)};
    return d;
}

// Two cantilevers of 120 in and 180 in side by side, their tips tied along Y by a constraint; 1000 lb down at
// the first tip.
Doc tiedCantilevers()
{
    Doc d = bm::bare("Two cantilevers tied by a constraint");
    d->m_nModelType = k2DFrame;
    d->m_Nodes = {node(1, 0, 0), node(2, 120, 0), node(3, 0, 60), node(4, 180, 60)};
    d->m_Members = {member(1, 1, 2), member(2, 3, 4)};
    d->m_Supports = {support(1, "111111"), support(3, "111111")};
    kyMultiDofConstraint tie(1);
    tie.node1 = 2;
    tie.node2 = 4;
    tie.dof1 = tie.dof2 = UY;
    d->m_MultiDofConstraints = {tie};
    d->m_CaseLoads[0].ndLoads = {nodal(2, UY, -1000.0)};
    return d;
}

// A weightless cantilever column of 144 in with a weight of 5000 lb at its head: one mode along X, and the
// flat spectrum of 0.5 g along X on it.
Doc massOnColumn(bool spectrum)
{
    Doc d = bm::bare(spectrum ? "Flat response spectrum on a mass on a column" : "Mass on a weightless column");
    d->m_nModelType = k2DFrame;
    d->m_Nodes = {node(1, 0, 0), node(2, 0, 144)};
    d->m_Members = {member(1, 1, 2)};
    d->m_Supports = {support(1, "111111")};
    d->m_CaseLoads[0].ndLoads = {nodal(2, UY, -5000.0)};
    d->m_nModes = 1;
    if (spectrum) {
        kyLoadComb quake("E");
        quake.items = {kyLoadCombItem("L1", 1.0)};
        quake.responseSpectrumFactor = 1.0;
        d->m_LoadCombs.push_back(quake);
        d->OnAddMoreLoadCombination();
        kySpectrum flat;
        flat.label = "Flat0.5g";
        flat.points = {{0.0, 0.5}, {10.0, 0.5}};
        d->m_Spectra[UX] = flat;
        d->m_dDirectionFactor = {1.0, 0.0, 0.0};
        d->m_nModalCombination = 1; // SRSS
    }
    return d;
}

// The modal cantilever of ten members with the weight of a uniform 2 lb/in lumped at its nodes.
Doc modalCantilever()
{
    Doc d = bm::modalCantilever();
    d->m_nModelType = k2DFrame;
    d->m_nIterationVectors = 8;
    return d;
}

// A square plate of side 100 in, n x n four-node shells, in the X-Y plane, under 1 psi; E 1e7 psi, nu 0.3.
// Pinned edges are held against Z and against the rotation across the edge, the slope along it (the support
// of the series solutions, which a thick plate needs), and free to turn about their own line; clamped ones in
// every freedom.
Doc squarePlate(const char* name, double t, bool clamped, int n)
{
    Doc d = bm::bare(name);
    d->m_nModelType = kPlateBending;
    d->m_Materials[0].E = 1e7;
    d->m_Thicknesses[0].fThick = t;
    const double a = 100.0;
    auto id = [n](int i, int k) { return k * (n + 1) + i + 1; };
    for (int k = 0; k <= n; ++k)
        for (int i = 0; i <= n; ++i) {
            d->m_Nodes.push_back(node(id(i, k), a * i / n, a * k / n));
            const bool alongY = i == 0 || i == n, alongX = k == 0 || k == n;
            if (alongX || alongY) {
                std::string flags = clamped ? "111111" : "001000";
                flags[3] = alongY || clamped ? '1' : '0';
                flags[4] = alongX || clamped ? '1' : '0';
                d->m_Supports.push_back(support(id(i, k), flags.c_str()));
            }
        }
    for (int k = 0; k < n; ++k)
        for (int i = 0; i < n; ++i) {
            const int s = k * n + i + 1;
            d->m_Shell4s.push_back(shell4(s, id(i, k), id(i + 1, k), id(i + 1, k + 1), id(i, k + 1)));
            d->m_CaseLoads[0].shell4Loads.push_back(pressure(s, UZ, -1.0));
        }
    return d;
}

// One brick of 10 x 10 x 20 in along X, its face x = 0 held along X (and enough else to stop it moving as a
// body), 20000 lb of tension spread over the face x = 20.
Doc brickBar()
{
    Doc d = bm::bare("One brick in uniaxial tension");
    d->m_nModelType = kBrick;
    const double ys[4] = {0, 10, 10, 0}, zs[4] = {0, 0, 10, 10};
    for (int j = 0; j < 4; ++j) {
        d->m_Nodes.push_back(node(j + 1, 0, ys[j], zs[j]));
        d->m_Nodes.push_back(node(j + 5, 20, ys[j], zs[j]));
    }
    std::sort(d->m_Nodes.begin(), d->m_Nodes.end(), [](const kyNd& a, const kyNd& b) { return a.number < b.number; });
    d->m_Bricks = {brick(1, {1, 2, 3, 4, 5, 6, 7, 8})};
    d->m_Supports = {support(1, "111000"), support(2, "101000"), support(3, "100000"), support(4, "110000")};
    for (int j = 5; j <= 8; ++j)
        d->m_CaseLoads[0].ndLoads.push_back(nodal(j, UX, 5000.0));
    return d;
}

// A992 steel in pound-inch units, Fy 50 ksi and Fu 65 ksi.
kyMat a992()
{
    kyMat m(1);
    m.label = "A992";
    m.E = 2.9e7;
    m.Poisson = 0.3;
    m.Density = 0.0;
    m.fy = 50000.0;
    m.fys = 65000.0;
    return m;
}

// A wide-flange shape of the AISC table, with the table's properties in inches.
kySect wideFlange(const char* label, double A, double d, double tw, double bf, double tf, double Ix, double Iy,
                  double J)
{
    kySect s = FrameSection(1, A, d * tw, Ix, J);
    s.label = label;
    s.Iy = Iy;
    s.Az = 5.0 / 6.0 * 2.0 * bf * tf;
    s.b = bf;
    s.d = d;
    s.tf = tf;
    s.tw = tw;
    return s;
}

// One steel member designed in its only combination, with braced criteria of effective length factor 1.
Doc steelMember(const char* name, kySect shape)
{
    Doc d = bm::bare(name);
    d->m_nModelType = k3DFrame;
    d->m_Materials = {a992()};
    d->m_Sections = {shape};
    d->m_LoadCombs[0].steelDesign = 1;
    kySteelCrit crit(1);
    crit.sway[0] = crit.sway[1] = 0;
    d->m_SteelCrits = {crit};
    d->m_Members = {member(1, 1, 2)};
    return d;
}

// Ten bricks of 10 in in a row along X, a 10 x 10 in section, bent by a couple of 100,000 lb-in at the face
// x = 100: 5000 lb along +X at its two upper nodes and along -X at its two lower ones. The face x = 0 is held
// along X with the least more that stops the rigid-body motions and leaves the section free to deform.
Doc brickBeam()
{
    Doc d = bm::bare("Bricks in pure bending");
    d->m_nModelType = kBrick;
    const double ys[4] = {0, 10, 10, 0}, zs[4] = {0, 0, 10, 10};
    for (int k = 0; k <= 10; ++k)
        for (int j = 0; j < 4; ++j)
            d->m_Nodes.push_back(node(4 * k + j + 1, 10.0 * k, ys[j], zs[j]));
    for (int k = 0; k < 10; ++k) {
        const int a = 4 * k;
        d->m_Bricks.push_back(brick(k + 1, {a + 1, a + 2, a + 3, a + 4, a + 5, a + 6, a + 7, a + 8}));
    }
    d->m_Supports = {support(1, "111000"), support(2, "100000"), support(3, "100000"), support(4, "110000")};
    for (int j = 0; j < 4; ++j)
        d->m_CaseLoads[0].ndLoads.push_back(nodal(41 + j, UX, ys[j] > 0 ? 5000.0 : -5000.0));
    return d;
}

// W18X50 beam of 35 ft on pins, continuously braced, under wu = 1.2 (0.45) + 1.6 (0.75) = 1.74 kip/ft.
Doc steelBeam()
{
    Doc d = steelMember("W-shape beam, continuously braced",
                        wideFlange("W18X50", 14.7, 18.0, 0.355, 7.50, 0.570, 800.0, 40.1, 1.24));
    d->m_SteelCrits[0].continuouslyBraced = 1;
    d->m_Nodes = {node(1, 0), node(2, 420)};
    d->m_Supports = {support(1, "111100"), support(2, "011100")};
    d->m_CaseLoads[0].lnLoads = {uniform(1, -1740.0 / 12.0)};
    return d;
}

// The same beam braced at its third points only, Cb from the moments of the segment.
Doc steelBeamThirdPoints()
{
    Doc d = steelBeam();
    d->m_strModelName = "W-shape beam braced at its third points";
    d->m_SteelCrits[0].continuouslyBraced = 0;
    d->m_SteelCrits[0].Lb = 140.0;
    d->m_SteelCrits[0].Cb = 0.0; // computed
    return d;
}

// W14X132 column of 30 ft, pinned at both ends, under Pu = 1.2 (140) + 1.6 (420) = 840 kips.
Doc steelColumn()
{
    Doc d = steelMember("W-shape column with pinned ends",
                        wideFlange("W14X132", 38.8, 14.7, 0.645, 14.7, 1.03, 1530.0, 548.0, 12.3));
    d->m_Nodes = {node(1, 0), node(2, 0, 360)};
    d->m_Supports = {support(1, "111010"), support(2, "101010")};
    d->m_CaseLoads[0].ndLoads = {nodal(2, UY, -840000.0)};
    return d;
}

// Normal-weight concrete of f'c 4000 psi, E = 57,000 sqrt(f'c), with grade 60 bars and stirrups.
kyMat concrete4000()
{
    kyMat c(1);
    c.label = "Concrete4000";
    c.E = 57000.0 * std::sqrt(4000.0);
    c.Poisson = 0.2;
    c.Density = 0.0;
    c.fc = 4000.0;
    c.fy = c.fys = 60000.0;
    return c;
}

// A 10 x 16 in concrete beam ("Rect10x16", 2.5 in to the bars: d = 13.5 in) of 240 in on pins under
// 205 lb/in, so that Mu = 123 kip-ft at mid-span; f'c 4000 psi, grade 60 bars.
Doc concreteBeam()
{
    Doc d = bm::bare("Rectangular concrete beam in flexure and shear");
    d->m_nModelType = k3DFrame;
    d->m_Materials = {concrete4000()};
    kySect s = FrameSection(1, 160.0, 160.0 * 5.0 / 6.0, 10.0 * 16.0 * 16.0 * 16.0 / 12.0, 1000.0);
    s.label = "Rect10x16";
    s.b = 10.0;
    s.d = 16.0;
    d->m_Sections = {s};
    d->m_BmRcCrits = {kyBmRcCrit(1)};
    d->m_Nodes = {node(1, 0), node(2, 240)};
    d->m_Members = {member(1, 1, 2)};
    d->m_Members[0].rcClass = "B";
    d->m_Supports = {support(1, "111100"), support(2, "011100")};
    d->m_CaseLoads[0].lnLoads = {uniform(1, -205.0)};
    d->m_LoadCombs[0].concreteDesign = 1;
    return d;
}

// An 8 in slab strip of 120 in by 12 in in ten square shells, bent by 10,000 lb-in per inch with its bottom in
// tension: moments about Y of 60,000 lb-in at the two nodes of each end, opposite at the two ends; held against
// Z at three corners only. The bars lie 1.5 in from the faces.
Doc concreteSlabStrip()
{
    Doc d = bm::bare("Concrete slab strip in one-way bending");
    d->m_nModelType = kPlateBending;
    d->m_Materials = {concrete4000()};
    d->m_Thicknesses[0].fThick = 8.0;
    kyPlateRcCrit crit(1);
    crit.cover_x_bottom = crit.cover_y_bottom = crit.cover_x_top = crit.cover_y_top = 1.5;
    d->m_PlateRcCrits = {crit};
    for (int i = 0; i <= 10; ++i) {
        d->m_Nodes.push_back(node(i + 1, 12.0 * i, 0));
        d->m_Nodes.push_back(node(i + 12, 12.0 * i, 12));
    }
    std::sort(d->m_Nodes.begin(), d->m_Nodes.end(), [](const kyNd& a, const kyNd& b) { return a.number < b.number; });
    for (int i = 0; i < 10; ++i)
        d->m_Shell4s.push_back(shell4(i + 1, i + 1, i + 2, i + 13, i + 12));
    d->m_Supports = {support(1, "001000"), support(11, "001000"), support(12, "001000")};
    d->m_CaseLoads[0].ndLoads = {nodal(1, RY, 60000.0), nodal(12, RY, 60000.0), nodal(11, RY, -60000.0),
                                 nodal(22, RY, -60000.0)};
    d->m_LoadCombs[0].concreteDesign = 1;
    return d;
}

} // namespace

// The editing commands the builders use report what they made, as they would to the user: a notice, not news.
class kyQuietNoticesHost : public kyHeadlessHost {
public:
    int MessageBox(const std::string& text, const std::string& caption, int buttons, int icon,
                   int nonInteractive) override
    {
        if (icon == kyMB_ICONINFORMATION)
            return nonInteractive;
        return kyHeadlessHost::MessageBox(text, caption, buttons, icon, nonInteractive);
    }
};

int main(int argc, char** argv)
{
    kyQuietNoticesHost host;
    kyScopedHost scope(host);
    if (argc != 2) {
        std::cerr << "usage: ostrel-verification-models DIR\n";
        return 2;
    }
    const std::vector<std::pair<const char*, std::function<Doc()>>> models = {
        {"simple-beam.kxm", simpleBeam},
        {"cantilever-shear.kxm", cantilever},
        {"propped-cantilever-release.kxm", proppedCantilever},
        {"cantilever-rigid-offset.kxm", offsetCantilever},
        {"pinned-portal.kxm", pinnedPortal},
        {"p-delta-column.kxm", pDeltaColumn},
        {"two-bar-truss.kxm", twoBarTruss},
        {"fixed-beam-point-load.kxm", fixedBeamPointLoad},
        {"fixed-beam-settlement.kxm", fixedBeamSettlement},
        {"warmed-bars.kxm", warmedBars},
        {"beam-on-foundation.kxm", beamOnFoundation},
        {"brick-bending.kxm", brickBeam},
        {"steel-beam-third-points.kxm", steelBeamThirdPoints},
        {"spring-cantilever.kxm", springCantilever},
        {"diaphragm-floor.kxm", diaphragmFloor},
        {"tied-cantilevers.kxm", tiedCantilevers},
        {"mass-on-column.kxm", [] { return massOnColumn(false); }},
        {"modal-cantilever.kxm", modalCantilever},
        {"flat-spectrum.kxm", [] { return massOnColumn(true); }},
        {"thin-plate-pinned.kxm", [] { return squarePlate("Thin square plate, pinned edges", 1.0, false, 12); }},
        {"thin-plate-clamped.kxm", [] { return squarePlate("Thin square plate, clamped edges", 1.0, true, 12); }},
        {"thin-plate-clamped-24.kxm",
         [] { return squarePlate("Thin square plate, clamped edges, 24 x 24 shells", 1.0, true, 24); }},
        {"thick-plate-pinned.kxm", [] { return squarePlate("Thick square plate, pinned edges", 10.0, false, 12); }},
        {"brick-tension.kxm", brickBar},
        {"steel-beam-braced.kxm", steelBeam},
        {"steel-column-pinned.kxm", steelColumn},
        {"concrete-beam.kxm", concreteBeam},
        {"concrete-slab-strip.kxm", concreteSlabStrip},
    };
    const std::filesystem::path dir = argv[1];
    for (const auto& [file, build] : models) {
        Doc d = build();
        if (!bm::writeModel(*d, dir / file)) {
            std::cerr << "ostrel-verification-models: cannot write " << (dir / file).string() << "\n";
            return 1;
        }
    }
    return 0;
}
