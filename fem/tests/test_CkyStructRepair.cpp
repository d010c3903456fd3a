/*
 * Damages a small, sound model in one way at a time, runs RepaireData on it and compares both what
 * is left and what was logged. A table holds the cases, and one test loop takes each through the
 * same steps: build, spoil, repair, read the log, check. The loop also requires that old results
 * are gone and that case loads and combination results match their load cases and combinations in
 * number. A second test starts from an empty model and looks at the default records it gains.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "fem/model/CkyStruct.h"
#include "testsupport/kyModelFixtures.h"
#include "testsupport/kyTestFolder.h"

namespace {

// The using-declaration makes RepaireData callable from the tests.
class kyRepairModel : public CkyStruct {
public:
    kyRepairModel() : CkyStruct(kyNoFileInput) {}
    using CkyStruct::RepaireData;
};

// Four nodes, two members 1-2 and 2-3, one shell on all four, one brick, one load case "Dead".
void small_model(CkyStruct& m)
{
    // Elements are not given a material, section or thickness here, so what their constructors set
    // has to match the single records numbered 1. Otherwise the repair would remove elements that
    // a case did not touch.
    for (int n = 1; n <= 4; ++n)
        m.m_Nodes.emplace_back(n);
    m.m_Materials.emplace_back(1);
    m.m_Sections.emplace_back(1);
    m.m_Thicknesses.emplace_back(1);
    for (int b = 1; b <= 2; ++b) {
        kyBm& member = m.m_Members.emplace_back(b);
        member.node1 = b;
        member.node2 = b + 1;
    }
    kyShell4& shell = m.m_Shell4s.emplace_back(1);
    shell.node1 = 1, shell.node2 = 2, shell.node3 = 3, shell.node4 = 4;
    m.m_Bricks.emplace_back(1);
    m.m_LoadCases.emplace_back(1).label = "Dead";
    m.m_LoadCombs.emplace_back("Comb1");
    // Case loads belong to load cases by position, so one load case needs one entry.
    m.m_CaseLoads.resize(1);
}

// spoil runs before the repair and check after it. log lists the complete expected output in
// order, so an empty list means the repair must say nothing.
struct RepairCase {
    const char* name;
    std::function<void(CkyStruct&)> spoil;
    std::function<void(const CkyStruct&)> check;
    std::vector<std::string> log;
};

// The order of the log lines matters: elements are dropped first, and then whatever referred to
// them. A single bad material number can therefore cause a chain of removals, each with a line of
// its own.
const RepairCase kCases[] = {
    {"a member whose material is gone takes its loads, spring and release along",
     [](CkyStruct& m) {
         // No material 5 exists, so member 2 goes. The records numbered 2 below are sound until
         // then and dangle only through that removal.
         m.m_Members[1].mat = 5;
         m.m_LineSprings = {kySpring(1), kySpring(2)};
         m.m_Releases = {kyRels(2)};
         kyCaseLoad& c = m.m_CaseLoads[0];
         c.ptLoads = {kyPtLoad(1), kyPtLoad(2)};
         c.lnLoads = {kyLnLoad(2)};
         c.memberThermalLoads = {kyThermalLoad(2)};
     },
     [](const CkyStruct& m) {
         EXPECT_EQ(numbers(m.m_Members), std::vector<int>{1});
         EXPECT_EQ(numbers(m.m_LineSprings), std::vector<int>{1});
         EXPECT_TRUE(m.m_Releases.empty());
         EXPECT_EQ(numbers(m.m_CaseLoads[0].ptLoads), std::vector<int>{1});
         EXPECT_TRUE(m.m_CaseLoads[0].lnLoads.empty());
         EXPECT_TRUE(m.m_CaseLoads[0].memberThermalLoads.empty());
     },
     {"Removed member 2: material 5 not found", "Removed line spring 2: member 2 not found",
      "Removed release 2: member 2 not found", "Removed point load 2 in load case Dead: member 2 not found",
      "Removed line load 2 in load case Dead: member 2 not found",
      "Removed member thermal load 2 in load case Dead: member 2 not found"}},
    {"elements that name a missing section or thickness",
     [](CkyStruct& m) {
         m.m_Members[0].sect = 3;
         m.m_Shell4s[0].thickness = 2;
         m.m_Shell4Springs = {kySpring(1)};
         m.m_CaseLoads[0].shell4Loads = {kyShellLoad(1)};
         m.m_CaseLoads[0].shell4ThermalLoads = {kyThermalLoad(1)};
     },
     [](const CkyStruct& m) {
         // Member 2 keeps its number; the gap left by member 1 is not closed.
         EXPECT_EQ(numbers(m.m_Members), std::vector<int>{2});
         EXPECT_TRUE(m.m_Shell4s.empty());
         EXPECT_TRUE(m.m_Shell4Springs.empty());
     },
     {"Removed member 1: section 3 not found", "Removed shell4 1: thickness 2 not found",
      "Removed shell4 spring 1: shell4 1 not found",
      "Removed shell4 surface load 1 in load case Dead: shell4 1 not found",
      "Removed shell4 thermal load 1 in load case Dead: shell4 1 not found"}},
    {"supports: a missing node or nothing restrained",
     [](CkyStruct& m) {
         // Three outcomes: support 1 restrains nothing and goes, support 2 has a single restrained
         // direction and stays, support 9 names a node that does not exist.
         m.m_Supports = {kySupt(1), kySupt(2), kySupt(9)};
         m.m_Supports[0].dofFlags = "000000";
         m.m_Supports[1].dofFlags = "000001";
     },
     [](const CkyStruct& m) { EXPECT_EQ(numbers(m.m_Supports), std::vector<int>{2}); },
     {"Removed support 1: no degree of freedom restrained", "Removed support 9: node 9 not found"}},
    {"records on deleted nodes",
     [](CkyStruct& m) {
         // Member 2 and the shell still refer to node 3 after this, which matters for the element
         // count checked below.
         m.m_Nodes.erase(m.m_Nodes.begin() + 2); // node 3
         m.m_NodalSprings = {kySpring(3)};
         m.m_CoupledSprings = {kyCoupledSpring(4)};
         m.m_CaseLoads[0].ndLoads = {kyNdLoad(3), kyNdLoad(4)};
         // One missing corner of four is enough to drop the record. It is the third corner here
         // and the fourth in the diaphragm. The log gives the record's own number, 7, and then the
         // node's.
         kyAreaload a(7);
         a.node1 = 1, a.node2 = 2, a.node3 = 3, a.node4 = 4;
         m.m_CaseLoads[0].areaLoads = {a};
         kyDiaphragm d(1);
         d.node1 = 1, d.node2 = 2, d.node3 = 4, d.node4 = 3;
         m.m_Diaphragms = {d};
         kyMultiDofConstraint c(1);
         c.node1 = 4, c.node2 = 3;
         m.m_MultiDofConstraints = {c};
         m.m_Masses = {kyNdLoad(1), kyNdLoad(3)};
     },
     [](const CkyStruct& m) {
         EXPECT_TRUE(m.m_NodalSprings.empty());
         // Node 4 still exists, so the spring on it stays, as does the nodal load on node 4.
         EXPECT_EQ(numbers(m.m_CoupledSprings), std::vector<int>{4});
         EXPECT_EQ(numbers(m.m_CaseLoads[0].ndLoads), std::vector<int>{4});
         EXPECT_TRUE(m.m_CaseLoads[0].areaLoads.empty());
         EXPECT_TRUE(m.m_Diaphragms.empty());
         EXPECT_TRUE(m.m_MultiDofConstraints.empty());
         EXPECT_EQ(numbers(m.m_Masses), std::vector<int>{1});
         EXPECT_EQ(m.m_Members.size(), 2u); // elements with missing nodes are not repaired here
     },
     {"Removed nodal spring 3: node 3 not found", "Removed nodal load 3 in load case Dead: node 3 not found",
      "Removed area load 7 in load case Dead: node 3 not found", "Removed diaphragm 1: node 3 not found",
      "Removed multi-DOF constraint 1: node 3 not found", "Removed mass 3: node 3 not found"}},
    {"out-of-range indexes go back to the first record; none stays none",
     [](CkyStruct& m) {
         m.m_LoadCases.emplace_back(2);
         m.m_LoadCases.emplace_back(3);
         m.m_CaseLoads.resize(3);
         m.m_nCurrentLoadCase = 5;
         // Indexes count from 0: with three load cases 2 is the last valid one and 3 the first
         // that is not. Likewise 1 is already too large for the single material and the single
         // combination.
         m.m_nSelfWeightCase = 3;
         m.m_nCurrentMaterial = 1;
         m.m_nCurrentSection = 0;
         m.m_nFrequencyComb = 1;
         // -1 stands for none and must not be turned into 0, which would select the first
         // combination.
         m.m_nSustainedComb = -1;
         m.m_nCurrentSteelCrit = 4;
     },
     [](const CkyStruct& m) {
         EXPECT_EQ(m.m_nCurrentLoadCase, 0);
         EXPECT_EQ(m.m_nSelfWeightCase, 0);
         EXPECT_EQ(m.m_nCurrentMaterial, 0);
         EXPECT_EQ(m.m_nFrequencyComb, 0);
         EXPECT_EQ(m.m_nSustainedComb, -1);
         EXPECT_EQ(m.m_nCurrentSteelCrit, 0);
     },
     {}},
    {"missing case loads are added, one per load case",
     [](CkyStruct& m) {
         m.m_LoadCases.emplace_back(2);
         m.m_LoadCases.emplace_back(3);
         // Valid, because three load cases exist although there is one case load entry so far. The
         // index must survive the repair.
         m.m_nCurrentLoadCase = 2;
     },
     [](const CkyStruct& m) {
         EXPECT_EQ(m.m_CaseLoads.size(), 3u);
         EXPECT_EQ(m.m_nCurrentLoadCase, 2);
     },
     {}},
    {"case loads past the last load case are dropped with their loads named",
     [](CkyStruct& m) {
         // The second entry has no load case. Its index is 1 but the log says position 2, counting
         // from one, and no case label can be given.
         m.m_CaseLoads.resize(2);
         m.m_CaseLoads[1].ndLoads = {kyNdLoad(4)};
         m.m_CaseLoads[1].ptLoads = {kyPtLoad(1)};
     },
     [](const CkyStruct& m) { EXPECT_EQ(m.m_CaseLoads.size(), 1u); },
     {"Removed nodal load 4: no load case at position 2", "Removed point load 1: no load case at position 2"}},
};

TEST(CkyStructRepair, RemovesDanglingRecordsAndLogsEach)
{
    for (const RepairCase& c : kCases) {
        SCOPED_TRACE(c.name);
        kyTestFolder folder;
        kyRepairModel m;
        small_model(m);
        c.spoil(m);
        // Stale results are planted so that their removal can be seen. A repaired model may have
        // lost nodes or members that the old results describe.
        m.m_CombResults.resize(1);
        m.m_CombResults[0].displacements.emplace_back(1);
        m.m_EigenResults.emplace_back();
        const auto log = folder.path() / "model.log";
        m.m_Log.open(log);
        m.RepaireData();
        // Closing writes out what is still buffered; the file is read straight after.
        m.m_Log.close();
        c.check(m);
        EXPECT_EQ(lines_of(kyTestFolder::read(log)), c.log);
        EXPECT_FALSE(m.HasStaticSolution());
        EXPECT_TRUE(m.m_EigenResults.empty());
        // These lists are matched by position, so their lengths must agree whichever way the case
        // spoiled them.
        EXPECT_EQ(m.m_CaseLoads.size(), m.m_LoadCases.size());
        EXPECT_EQ(m.m_CombResults.size(), m.m_LoadCombs.size());
    }
}

TEST(CkyStructRepair, AnEmptyModelGainsOneOfEachDefault)
{
    kyRepairModel m;
    m.RepaireData();
    EXPECT_EQ(numbers(m.m_Materials), std::vector<int>{1});
    EXPECT_EQ(numbers(m.m_Sections), std::vector<int>{1});
    EXPECT_EQ(numbers(m.m_Thicknesses), std::vector<int>{1});
    EXPECT_EQ(numbers(m.m_BmRcCrits), std::vector<int>{1});
    EXPECT_EQ(numbers(m.m_ColRcCrits), std::vector<int>{1});
    EXPECT_EQ(numbers(m.m_PlateRcCrits), std::vector<int>{1});
    EXPECT_EQ(numbers(m.m_SteelCrits), std::vector<int>{1});
    ASSERT_EQ(m.m_LoadCases.size(), 1u);
    EXPECT_EQ(m.m_LoadCases[0].label, "Default");
    ASSERT_EQ(m.m_LoadCombs.size(), 1u);
    EXPECT_EQ(m.m_LoadCombs[0].label, "Default");
    ASSERT_EQ(m.m_LoadCombs[0].items.size(), 1u);
    // The combination refers to its load case by label, so this text has to equal the label of the
    // default case above.
    EXPECT_EQ(m.m_LoadCombs[0].items[0].caseLabel, "Default");
    EXPECT_EQ(m.m_LoadCombs[0].items[0].factor, 1.0);
    EXPECT_EQ(m.m_CaseLoads.size(), 1u);
    EXPECT_EQ(m.m_CombResults.size(), 1u);

    // Repairing twice must not add a second set of defaults.
    m.RepaireData(); // a sound model is left as it is
    EXPECT_EQ(m.m_Materials.size(), 1u);
    EXPECT_EQ(m.m_LoadCombs.size(), 1u);
}

} // namespace
