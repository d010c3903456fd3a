// Append File's edit: numbering after the open model, translation by the insertion point, label matching of
// named records and load cases, frozen parts left behind, and the input file's units.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/commands/kyAppendModel.h"
#include "app/shell/CMainDoc.h"
#include "fem/model/CkyStruct.h"
#include "testsupport/kyModelFixtures.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsHost.h"

namespace {

// Apart from the number, label and E, all properties keep their constructor values, so E alone
// decides whether two materials with matching labels differ.
kyMat material(int n, const char* label, double E)
{
    kyMat m(n);
    m.label = label;
    m.E = E;
    return m;
}

kyThick thickness(int n, const char* label, double t)
{
    kyThick r(n);
    r.label = label;
    r.fThick = t;
    return r;
}

kyLoadCase loadCase(int n, const char* label)
{
    kyLoadCase c(n);
    c.label = label;
    return c;
}

// The single item refers to its load case by label, with a factor of 1.0, so it does not depend on
// the case's number.
kyLoadComb combination(const char* label, const char* caseLabel)
{
    kyLoadComb c(label);
    c.items.emplace_back(caseLabel, 1.0);
    return c;
}

class AppendModelTest : public ::testing::Test {
protected:
    // Must be declared before the scoped host, which refers to it: members are built in this order
    // and destroyed in reverse.
    kyRecordingHost host;
    kyScopedHost scoped{host};
    CkyStruct target{kyNoFileInput};
    CkyStruct source{kyNoFileInput};

    // Both models start with equal records, so a test that does not set materials of its own gets
    // no message about differing properties. That matters because several tests compare the
    // complete list of messages.
    void SetUp() override
    {
        for (CkyStruct* m : {&target, &source}) {
            m->m_Materials = {material(1, "Default", 29000)};
            m->m_Sections = {kySect(1)};
            m->m_Thicknesses = {kyThick(1)};
        }
    }
    // Builds options that number each kind from one past the model's last number, or from 1 when
    // there is none. It reads the last entry, so the lists must be sorted by number. Merging is
    // off, so nodes at the same place stay separate.
    kyAppendOptions After(const CkyStruct& m) const
    {
        kyAppendOptions o;
        o.startNode = (m.m_Nodes.empty() ? 0 : m.m_Nodes.back().number) + 1;
        o.startMember = (m.m_Members.empty() ? 0 : m.m_Members.back().number) + 1;
        o.startShell = (m.m_Shell4s.empty() ? 0 : m.m_Shell4s.back().number) + 1;
        o.startBrick = (m.m_Bricks.empty() ? 0 : m.m_Bricks.back().number) + 1;
        o.mergeNodes = false;
        return o;
    }
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> texts;
        for (const auto& m : host.messages)
            texts.push_back(m.text);
        return texts;
    }
};

} // namespace

TEST_F(AppendModelTest, NumbersFollowTheStartNumbersKeepingTheGapsAndNodesMoveByTheInsertionPoint)
{
    // The first appended number is the start number, and the others keep their distance from it.
    // Nodes 5, 7 and 20 become 101, 103 and 116; members 2 and 6 become 9 and 13. The support and
    // the release must follow the new numbers of their node and member.
    target.m_Nodes = {node(1, 0), node(100, 1)};
    target.m_Members = {member(8, 1, 100)};
    source.m_Nodes = {node(5, 0, 0, 0), node(7, 10, 0, 0), node(20, 10, 5, 0)};
    source.m_Members = {member(2, 5, 7), member(6, 7, 20)};
    source.m_Shell3s = {shell3(4, 5, 7, 20)};
    source.m_Supports = {support(5, "111111")};
    source.m_Releases = {release(6, "000001", "000000")};
    kyAppendOptions o = After(target);
    o.insertion = kyPoint(1, 2, 3);
    EXPECT_EQ(o.startNode, 101);
    AppendModel(target, source, o);

    EXPECT_EQ(numbers(target.m_Nodes), (std::vector<int>{1, 100, 101, 103, 116}));
    // Node 20 at (10, 5, 0) moved by (1, 2, 3) lands at (11, 7, 3).
    EXPECT_DOUBLE_EQ(target.m_Nodes[4].x, 11.0);
    EXPECT_DOUBLE_EQ(target.m_Nodes[4].y, 7.0);
    EXPECT_DOUBLE_EQ(target.m_Nodes[4].z, 3.0);
    ASSERT_EQ(numbers(target.m_Members), (std::vector<int>{8, 9, 13}));
    EXPECT_EQ(target.m_Members[2].node1, 103);
    EXPECT_EQ(target.m_Members[2].node2, 116);
    ASSERT_EQ(target.m_Shell3s.size(), 1u);
    EXPECT_EQ(target.m_Shell3s[0].number, 1) << "after the open model's last shell3, of which there is none";
    EXPECT_EQ(target.m_Shell3s[0].node3, 116);
    EXPECT_EQ(numbers(target.m_Supports), std::vector<int>{101});
    EXPECT_EQ(numbers(target.m_Releases), std::vector<int>{13});
    for (const kyNd& n : target.m_Nodes)
        EXPECT_EQ(n.status & 1, 0) << "nothing stays selected";

    // A start number at or below the model's last is refused before anything changes.
    const std::size_t nodes = target.m_Nodes.size();
    // After the first append the last node is 116, so 116 is the highest number that must still be
    // refused.
    o.startNode = 116;
    EXPECT_EQ(thrown_by([&] { AppendModel(target, source, o); }), "Start Node Id must be greater than or equal to 117");
    EXPECT_EQ(target.m_Nodes.size(), nodes);
}

TEST_F(AppendModelTest, NamedRecordsMatchByLabelIgnoringCaseAndTheDifferingOnesInUseAreListed)
{
    target.m_Materials = {material(1, "Steel", 29000), material(2, "Timber", 1600)};
    target.m_Thicknesses = {thickness(1, "Slab", 8)};
    // Seen from the open model, Concrete and Spare are new, STEEL matches Steel with another E,
    // and timber matches Timber with another E. Just STEEL is both different and used by an
    // element.
    source.m_Materials = {material(1, "Concrete", 3600), material(2, "STEEL", 30000), material(3, "timber", 1700),
                          material(4, "Spare", 10)};
    // The slab differs by 0.0000001, which must count as equal, so no message about thicknesses
    // may appear.
    source.m_Thicknesses = {thickness(1, "Wall", 12), thickness(2, "slab", 8.0000001)};
    source.m_Nodes = {node(1, 0), node(2, 10), node(3, 10, 10)};
    source.m_Members = {member(1, 1, 2), member(2, 2, 3)};
    source.m_Members[0].mat = 2; // STEEL: differs, used
    source.m_Members[1].mat = 1; // Concrete: new
    source.m_Shell3s = {shell3(1, 1, 2, 3)};
    source.m_Shell3s[0].mat = 2;
    source.m_Shell3s[0].thickness = 2; // slab: the same within the tolerance
    source.m_Shell4s = {shell4(1, 1, 2, 3, 1)};
    source.m_Shell4s[0].thickness = 1; // Wall: new
    source.m_Shell4s[0].mat = 2;
    AppendModel(target, source, After(target));

    ASSERT_EQ(target.m_Materials.size(), 4u);
    EXPECT_EQ(target.m_Materials[2].label, "Concrete");
    EXPECT_EQ(target.m_Materials[2].number, 3) << "the count of materials plus one";
    EXPECT_EQ(target.m_Materials[3].label, "Spare") << "added though no element uses it";
    EXPECT_EQ(target.m_Materials[1].E, 1600) << "a matched record is the open model's";
    // The file's material numbers are translated through the matched labels: 2 (STEEL) becomes 1
    // and 1 (Concrete) becomes 3. Keeping the file's numbers would give the first member Timber.
    EXPECT_EQ(target.m_Members[0].mat, 1);
    EXPECT_EQ(target.m_Members[1].mat, 3);
    EXPECT_EQ(target.m_Shell3s[0].mat, 1) << "shell3s are translated like the other elements";
    EXPECT_EQ(target.m_Shell3s[0].thickness, 1);
    EXPECT_EQ(target.m_Shell4s[0].thickness, 2);
    // Timber differs too, but no copied element uses it.
    EXPECT_EQ(Messages(),
              std::vector<std::string>{"The following materials in the input file have the same labels but "
                                       "different properties than those in the current model:\n   STEEL\n\n"});
}

TEST_F(AppendModelTest, LoadCasesMatchByLabelAndAnAddedCaseTakesAFreeNumber)
{
    target.m_LoadCases = {loadCase(1, "DEAD"), loadCase(2, "WIND")};
    // The loads run parallel to the load cases by position, not by case number: entry 0 holds the
    // loads of DEAD.
    target.m_CaseLoads.resize(2);
    target.m_CaseLoads[0].ndLoads = {nodal(1, 1, -5)};
    target.m_Nodes = {node(1, 0)};
    target.m_LoadCombs = {combination("ULS", "DEAD")};
    // Live comes first in the file although its number is 2, so its loads are in entry 0. Pairing
    // loads with cases by number would mix up the two.
    source.m_LoadCases = {loadCase(2, "Live"), loadCase(1, "dead")};
    source.m_CaseLoads.resize(2);
    source.m_Nodes = {node(1, 0), node(2, 10)};
    source.m_Members = {member(1, 1, 2)};
    source.m_CaseLoads[0].lnLoads = {uniform(1, -2)};
    source.m_CaseLoads[1].ndLoads = {nodal(2, 1, -7)};
    source.m_Masses = {nodal(2, 0, 3)};
    source.m_LoadCombs = {combination("uls", "dead"), combination("Service", "Live")};

    kyAppendOptions off = After(target);
    // Without loads, masses and combinations stay behind as well. This run must also stay silent,
    // because the message list compared at the end covers both appends.
    off.copyLoads = false;
    {
        CkyStruct copy(kyNoFileInput);
        // The append runs on a copy, so the open model is still unchanged for the second append
        // with loads.
        copy.copy_input(target);
        AppendModel(copy, source, off);
        EXPECT_EQ(copy.m_LoadCases.size(), 2u);
        EXPECT_TRUE(copy.m_CaseLoads[0].lnLoads.empty());
        EXPECT_EQ(copy.m_CaseLoads[0].ndLoads.size(), 1u);
        EXPECT_TRUE(copy.m_Masses.empty());
        EXPECT_EQ(copy.m_LoadCombs.size(), 1u);
    }

    AppendModel(target, source, After(target));
    ASSERT_EQ(target.m_LoadCases.size(), 3u);
    EXPECT_EQ(target.m_LoadCases[2].label, "Live");
    EXPECT_EQ(target.m_LoadCases[2].number, 3) << "its own number 2 is WIND's";
    ASSERT_EQ(target.m_CaseLoads.size(), 3u);
    ASSERT_EQ(target.m_CaseLoads[2].lnLoads.size(), 1u);
    EXPECT_EQ(target.m_CaseLoads[2].lnLoads[0].number, 1);
    ASSERT_EQ(target.m_CaseLoads[0].ndLoads.size(), 2u) << "dead's loads join DEAD's";
    // Nodes start at 2 here, so the file's node 2 becomes 3, and both its load and its mass must
    // name node 3.
    EXPECT_EQ(target.m_CaseLoads[0].ndLoads[1].number, 3);
    EXPECT_DOUBLE_EQ(target.m_CaseLoads[0].ndLoads[1].value, -7);
    EXPECT_EQ(numbers(target.m_Masses), std::vector<int>{3});
    ASSERT_EQ(target.m_LoadCombs.size(), 2u);
    EXPECT_EQ(target.m_LoadCombs[1].label, "Service");
    // The existing ULS is kept, and the clash is reported with the label as the file spells it.
    EXPECT_EQ(Messages(), std::vector<std::string>{"The following load combinations already exists in the current "
                                                   "model:\n   uls\n"});
}

TEST_F(AppendModelTest, FrozenNodesStayBehindWithTheElementsAndRecordsOnThem)
{
    source.m_Nodes = {node(1, 0), node(2, 10), node(3, 20), node(4, 30)};
    // Bit 2 of the status marks a frozen part and bit 1 a selected one. Member 3 is frozen itself,
    // while member 2 is left out just because it ends on this node.
    source.m_Nodes[2].status = 2 | 1; // frozen, and marked selected in the file
    source.m_Members = {member(1, 1, 2), member(2, 2, 3), member(3, 3, 4)};
    source.m_Members[2].status = 2;
    source.m_Supports = {support(1, "111111"), support(3, "111111")};
    source.m_LoadCases = {loadCase(1, "DEAD")};
    source.m_CaseLoads.resize(1);
    source.m_CaseLoads[0].ndLoads = {nodal(3, 1, -1)};
    source.m_CaseLoads[0].lnLoads = {uniform(1, -1), uniform(2, -1)};
    source.m_Masses = {nodal(3, 0, 1)};
    AppendModel(target, source, After(target));

    // Numbering starts at 1 in the empty model, and the gap left by the frozen node 3 remains.
    EXPECT_EQ(numbers(target.m_Nodes), (std::vector<int>{1, 2, 4}));
    ASSERT_EQ(numbers(target.m_Members), std::vector<int>{1}) << "member 2 would name a node that was not copied";
    EXPECT_EQ(numbers(target.m_Supports), std::vector<int>{1});
    ASSERT_EQ(target.m_CaseLoads.size(), 1u);
    EXPECT_TRUE(target.m_CaseLoads[0].ndLoads.empty());
    EXPECT_EQ(numbers(target.m_CaseLoads[0].lnLoads), std::vector<int>{1});
    EXPECT_TRUE(target.m_Masses.empty());
    // The count is 1, for member 2. Member 3 is not counted, since it is frozen in its own right.
    EXPECT_EQ(Messages(),
              std::vector<std::string>{
                  "1 elements of the input file were not appended: they are on frozen nodes, which are not."});

    // A node the file lacks is an input error, found before anything changes.
    CkyStruct other(kyNoFileInput);
    other.m_Nodes = {node(1, 0)};
    other.m_Members = {member(3, 1, 99)};
    const std::size_t before = target.m_Nodes.size();
    // Node references are resolved before the open model is touched, so a faulty file cannot leave
    // it half appended.
    EXPECT_EQ(thrown_by([&] { AppendModel(target, other, After(target)); }), "member 3: error finding node 99");
    EXPECT_EQ(target.m_Nodes.size(), before);
}

TEST_F(AppendModelTest, TheFileIsReadInItsOwnUnitsAndConvertedWhateverTheModelsFlags)
{
    kyTestFolder folder;
    CMainDoc metric;
    ASSERT_TRUE(metric.OnNewDocument());
    // The unit system is set before the coordinates, which are therefore metres when the file is
    // written.
    metric.m_Unit.SetMetric();
    metric.m_Nodes = {node(1, 0), node(2, 1.0, 0, 2.0)};
    metric.m_Members = {member(1, 1, 2)};
    const std::string path = (folder.path() / "metric.kxm").string();
    {
        // The inner scope closes the stream, so the whole file is written out before it is read
        // again.
        std::ofstream os(path, std::ios::binary);
        ASSERT_EQ(metric.WriteModelFile(os), 1);
    }
    kyUnit english;
    english.SetEnglish();
    // All conversion flags are cleared to show that the reader converts even when the open model's
    // flags say not to.
    std::fill(std::begin(english.convert), std::end(english.convert), 0);
    const std::unique_ptr<CMainDoc> read = ReadAppendSource(path, english);
    ASSERT_TRUE(read);
    // One metre is 1 / 0.3048 = 3.28084 ft, so x = 1 and z = 2 become 3.28084 and 6.56168. The
    // returned document must also carry the new length unit, or its numbers would be taken for
    // metres.
    EXPECT_NEAR(read->m_Nodes[1].x, 1.0 / 0.3048, 1e-9);
    EXPECT_NEAR(read->m_Nodes[1].z, 2.0 / 0.3048, 1e-9);
    EXPECT_EQ(read->m_Unit.unitIndex[UC_LENGTH], 1);

    // A file that cannot be opened gives a null result, and the reason reaches the user through
    // the host's message.
    EXPECT_FALSE(ReadAppendSource((folder.path() / "none.kxm").string(), english));
    ASSERT_FALSE(host.messages.empty());
    EXPECT_EQ(host.messages.back().text, "Error opening file " + (folder.path() / "none.kxm").string());
}
