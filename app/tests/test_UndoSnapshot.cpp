// An undo step brings back the whole input: a model with every table and every setting filled is written,
// changed and cleared, and written again after the undo; the two files must be the same bytes.
#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "app/shell/CMainDoc.h"
#include "testsupport/kyModelFixtures.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsHost.h"

namespace {

// A value that is not the one before, for the plain settings; tables and the other structures are filled
// by hand. Round 2 gives other values than round 1.
template <typename T> bool vary(T& v, int round)
{
    // bool has to be tested first because it also counts as arithmetic: adding 3 to it and casting
    // back would give true whatever it held.
    if constexpr (std::is_same_v<T, bool>) {
        v = !v;
        return true;
    } else if constexpr (std::is_arithmetic_v<T>) {
        // Integers move by 3 in round 1 and by 5 in round 2, other numbers by 0.25 and 0.5.
        // Starting from 0 on both occasions, the two rounds give 3 and 5.
        v = static_cast<T>(v + (std::is_integral_v<T> ? 2 * round + 1 : 0.25 * round));
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        v = round == 1 ? "Filled in" : "Changed";
        return true;
    } else if constexpr (requires { std::tuple_size<T>::value; }) {
        bool all = true;
        // The call stands before "&& all" so that the remaining elements are still changed after
        // one of them returned false.
        for (auto& element : v)
            all = vary(element, round) && all;
        return all;
    } else {
        // The value is left as it was; such fields, the tables among them, are the work of
        // fill_tables.
        return false;
    }
}

// Every plain setting of the input list.
void vary_settings(CMainDoc& d, int round)
{
    // The result of vary is dropped on purpose, since a field it cannot change is no error here;
    // the as_new check in the test finds those that nobody filled.
    CkyStruct::ForEachInputField([&](const char*, auto member, auto) { vary(d.*member, round); });
}

// Empty when the two files are the same bytes, else the first line where they part.
std::string first_difference(const std::string& a, const std::string& b)
{
    if (a == b)
        return "";
    std::istringstream sa(a), sb(b);
    std::string la, lb;
    for (int line = 1;; ++line) {
        // Both lines are read before either result is tested, which keeps the two streams in step.
        // Files that differ just in their final newline end together and give "<end>" on both
        // sides, still a non-empty answer.
        const bool ha = static_cast<bool>(std::getline(sa, la)), hb = static_cast<bool>(std::getline(sb, lb));
        if (!ha || !hb || la != lb)
            return "line " + std::to_string(line) + ": \"" + (ha ? la : "<end>") + "\" against \"" +
                   (hb ? lb : "<end>") + "\"";
    }
}

// Odd numbers get tag 1 and even ones 0, so both values occur in the written file.
kyNd tagged_node(int n, double x, double y, double z)
{
    kyNd r(n);
    r.x = x;
    r.y = y;
    r.z = z;
    r.nodeTag = n % 2;
    return r;
}

// Every table and structure of the input, each with records that are not the defaults.
void fill_tables(CMainDoc& d)
{
    // The whole unit system is set first, so that the two single changes after it are made on top
    // of it and stay.
    d.m_Unit.SetMetric();
    d.m_Unit.precision[2] = 4;
    d.m_Unit.convert[7] = 0;
    d.m_GridOrigin = kyPoint(5, -2, 1);
    d.m_strGridSpan = {"3@10", "2@12", "4@2.5"};
    d.m_GridPoints = {tagged_node(1, 10, 0, 0), tagged_node(2, 20, 0, 0)};

    kyMat concrete(1), steel(2);
    concrete.label = "Concrete";
    concrete.E = 3600;
    concrete.fc = 4;
    steel.label = "Steel";
    steel.Density = 0.49;
    d.m_Materials = {concrete, steel};
    kySect w(1), col(2);
    w.label = "W10X33";
    w.A = 9.71;
    w.Iz = 171;
    col.label = "C12X12";
    col.b = col.d = 12;
    d.m_Sections = {w, col};
    kyThick slab(1), wall(2);
    slab.fThick = 8;
    wall.label = "Wall";
    d.m_Thicknesses = {slab, wall};
    kyLevel roof(1);
    roof.label = "Roof";
    roof.fElevation = 120;
    d.m_Levels = {roof};
    // Integer division turns i into the corners of a cube of side 10: i = 4 gives 10, 10, 0 and i
    // = 7 gives 0, 10, 10. push_back adds to what is there, so the table must be empty on entry.
    for (int i = 1; i <= 8; ++i)
        d.m_Nodes.push_back(tagged_node(i, (i - 1) % 2 * 10.0, (i - 1) / 2 % 2 * 10.0, (i - 1) / 4 * 10.0));
    kySupt fixed(1), settled(2);
    settled.dofFlags = "111000";
    settled.displacement[1] = -0.25;
    d.m_Supports = {fixed, settled};
    kyBm beam(1), column(2);
    beam.node1 = 1;
    beam.node2 = 2;
    beam.angle = 0.5;
    beam.rcClass = "B";
    column.node1 = 1;
    column.node2 = 5;
    column.sect = 2;
    column.nonlinear = 2;
    d.m_Members = {beam, column};
    kyShell4 quad(1);
    // The corners run 1, 2, 4, 3 because nodes 3 and 4 lie at 0, 10 and 10, 10; plain counting
    // order would cross the quad over itself. The area load below uses the same order.
    quad.node1 = 1;
    quad.node2 = 2;
    quad.node3 = 4;
    quad.node4 = 3;
    quad.cracking = 0.35;
    d.m_Shell4s = {quad};
    kyShell3 tri(1);
    tri.node1 = 5;
    tri.node2 = 6;
    tri.node3 = 7;
    tri.thickness = 2;
    d.m_Shell3s = {tri};
    kyBrick block(1);
    // The eight nodes are separate fields, so pointers to them let a loop number them. They point
    // into the local block, which is copied into the table after the loop.
    int* corners[] = {&block.node1, &block.node2, &block.node3, &block.node4,
                      &block.node5, &block.node6, &block.node7, &block.node8};
    for (int i = 0; i < 8; ++i)
        *corners[i] = i + 1;
    d.m_Bricks = {block};
    FillOneSpringOfEachKind(d);
    kyRels pinned(1);
    pinned.end2_Flag = "000011";
    d.m_Releases = {pinned};
    d.m_MasterSlaves = {kyMasterSlave{"110000", {5, 6, 7}}};

    kyLoadCase dead(1), live(2);
    dead.label = "Dead";
    live.label = "Live";
    live.type = "LIVE";
    d.m_LoadCases = {dead, live};
    kyLoadComb strength("1.2D+1.6L"), service("D+L");
    // The items name their load cases by label, so these strings have to match the labels given to
    // dead and live above.
    strength.items = {{"Dead", 1.2}, {"Live", 1.6}};
    strength.pDelta = 1;
    strength.concreteDesign = 1;
    service.items = {{"Dead", 1.0}, {"Live", 1.0}};
    service.checkLiveLoadDeflection = 1;
    d.m_LoadCombs = {strength, service};
    // One record of each load type goes into this case; the second case holds a single nodal load,
    // so the two cases must be kept apart in the file.
    kyCaseLoad loads;
    kyNdLoad nd(8);
    nd.direction = 2;
    nd.value = -3;
    kyPtLoad pt(1);
    pt.value = -5;
    pt.distance = 0.25;
    kyLnLoad ln(1);
    ln.direction = 1;
    ln.value1 = ln.value2 = -0.1;
    ln.distance2 = 1;
    kyShellLoad s3(1), s4(1);
    s3.value = -0.01;
    s4.coordinate_type = 1;
    s4.direction = 2;
    s4.value = -0.02;
    kyAreaload area(1);
    area.node1 = 1;
    area.node2 = 2;
    area.node3 = 4;
    area.node4 = 3;
    area.value = -0.05;
    kyThermalLoad mt(1), st(1), bt(1);
    mt.temperature = 30;
    st.temperature = -15;
    bt.temperature = 60;
    loads.ndLoads = {nd};
    loads.ptLoads = {pt};
    loads.lnLoads = {ln};
    loads.memberThermalLoads = {mt};
    loads.shell4ThermalLoads = {st};
    loads.brickThermalLoads = {bt};
    loads.shell3Loads = {s3};
    loads.shell4Loads = {s4};
    loads.areaLoads = {area};
    kyCaseLoad liveLoads;
    liveLoads.ndLoads = {kyNdLoad(6)};
    liveLoads.ndLoads[0].value = 2;
    d.m_CaseLoads = {loads, liveLoads};
    // Two masses on the same node 5, with different directions and values: a restore that kept one
    // record per node would lose one of them.
    kyNdLoad mass1(5), mass2(5);
    mass1.value = 0.2;
    mass2.direction = 3;
    mass2.value = 9;
    d.m_Masses = {mass1, mass2};
    kyDiaphragm floor(1);
    floor.node1 = 5;
    floor.type = 2;
    d.m_Diaphragms = {floor};
    kyMultiDofConstraint tie(1);
    tie.node1 = 3;
    tie.node2 = 4;
    tie.dof2 = 2;
    tie.factor2 = -1;
    d.m_MultiDofConstraints = {tie};
    kyNamedSelection core("Core");
    // The numbers refer to elements filled above, so the selection names nothing that the model
    // lacks.
    core.nodes = {1, 2};
    core.members = {1};
    core.shell3s = {1};
    core.shell4s = {1};
    core.bricks = {1};
    d.m_NamedSelections = {core};
    kyNamedView plan;
    plan.label = "Plan";
    plan.Rx = 90;
    plan.Zoom = 2.5;
    d.m_NamedViews = {plan};

    // Of the two records in each criteria table, one changes a design value and the other mainly
    // its label, so neither is a plain default.
    kyBmRcCrit beams(1), girders(2);
    beams.topCover = 1.5;
    girders.label = "Girders";
    d.m_BmRcCrits = {beams, girders};
    kyColRcCrit tied(1), spiral(2);
    tied.Lu[0] = 144;
    spiral.label = "Spiral";
    spiral.confinement = 1;
    d.m_ColRcCrits = {tied, spiral};
    kyPlateRcCrit deck(1), mat(2);
    deck.cover_y_top = 0.75;
    mat.label = "Mat";
    d.m_PlateRcCrits = {deck, mat};
    kySteelCrit frames(1), braces(2);
    frames.sectionPrefix = "W14,W12";
    frames.Cb = 1.14;
    braces.label = "Braces";
    braces.Lb = 60;
    d.m_SteelCrits = {frames, braces};
    d.m_SectionPool = {"W14X22", "HSS4X4X1/4"};

    // Slots 0 and 2 are filled and slot 1 is left empty, so a restore that closed the gap would
    // show up as a difference.
    d.m_Spectra[0].label = "Site_A";
    d.m_Spectra[0].points = {{0.0, 0.4}, {0.5, 1.0}, {2.0, 0.25}};
    d.m_Spectra[2].label = "Site_B";
    d.m_Spectra[2].points = {{0.0, 0.2}, {1.0, 0.5}};

    FillTwoPointMesh(d.m_Mesh);
}

// Whether a field holds what a new model holds: tables and structures by their size or label.
template <typename T> bool as_new(const T& a, const T& b)
{
    // A string has a size too and is compared by length alone, so a filled text as long as the
    // default one would be reported as not filled.
    if constexpr (requires { a.size(); })
        return a.size() == b.size();
    else if constexpr (std::is_same_v<T, kyUnit>)
        return a.unitIndex[UC_LENGTH] == b.unitIndex[UC_LENGTH];
    else if constexpr (std::is_same_v<T, kyMesh>)
        return a.points.size() == b.points.size();
    else
        return a == b;
}

template <typename T, std::size_t N> bool as_new(const std::array<T, N>& a, const std::array<T, N>& b)
{
    // Being more specialised, this overload is chosen for arrays, whose size() is the same in any
    // model and would prove nothing. One slot that differs is enough to count as filled; spectra
    // are compared by their number of points.
    for (std::size_t i = 0; i < N; ++i)
        if constexpr (std::is_same_v<T, kySpectrum>) {
            if (a[i].points.size() != b[i].points.size())
                return false;
        } else if (a[i] != b[i]) {
            return false;
        }
    return true;
}

class UndoSnapshot : public ::testing::Test {
protected:
    kyRecordingHost m_Host;
    kyScopedHost m_Scoped{m_Host};
    kyTestFolder m_Folder;

    // Writes the model into memory, so that two states can be compared as strings. A return value
    // other than 1 fails the test, but the text written so far is still returned.
    static std::string Write(CMainDoc& d)
    {
        std::ostringstream os;
        EXPECT_EQ(d.WriteModelFile(os), 1);
        return os.str();
    }
};

TEST_F(UndoSnapshot, RestoresAFullModelByteForByte)
{
    // The model to compare against, cleared in the same way as d before its filling.
    CMainDoc fresh;
    fresh.DeleteContents();
    CMainDoc d;
    d.m_strPath = (m_Folder.path() / "model").string();
    d.DeleteContents();
    // Read before vary_settings, so the comparison at the end would also catch one of these three
    // being put into the input list and changed with the rest.
    const int undoLevels = d.m_nUndoLevels, locked = d.m_bLocked, zVertical = d.m_bZVertical;

    // The plain settings through the field list, so a setting added to it is filled here too.
    vary_settings(d, 1);
    fill_tables(d);
    // Guards the test itself: a table added to the input list but not to fill_tables is named
    // here, instead of passing unseen because it is empty before and after the undo.
    CkyStruct::ForEachInputField([&](const char* name, auto member, auto) {
        EXPECT_FALSE(as_new(d.*member, fresh.*member)) << name << " is not filled";
    });
    // The reference text is taken just before the checkpoint, from the same state that the undo
    // has to bring back.
    const std::string filled = Write(d);
    d.CheckPoint();

    d.DeleteContents();
    // The second state starts from a cleared model and uses other steps, so the settings and
    // tables left over from the first cannot make the undo look right.
    vary_settings(d, 2);
    d.m_Unit.SetEnglish();
    d.m_strGridSpan = {};
    d.m_Spectra = {};
    d.m_Nodes = {tagged_node(9, 1, 2, 3)};
    const std::string changed = Write(d);
    // Stops the test if both states write the same file, since the comparison after the undo would
    // then pass even if Undo did nothing.
    ASSERT_NE(changed, filled);
    // The second checkpoint records the changed state, which gives Undo a step to go back from and
    // Redo one to return to.
    d.CheckPoint();

    d.Undo();
    EXPECT_EQ(first_difference(Write(d), filled), "") << "the undone model writes another file";
    // Redo has to follow the undo directly and is compared with the second text, so the step must
    // restore in both directions.
    d.Redo();
    EXPECT_EQ(first_difference(Write(d), changed), "") << "the redone model writes another file";
    // Undo never touches the user's own settings.
    EXPECT_EQ(d.m_nUndoLevels, undoLevels);
    EXPECT_EQ(d.m_bLocked, locked);
    EXPECT_EQ(d.m_bZVertical, zVertical);
}

} // namespace
