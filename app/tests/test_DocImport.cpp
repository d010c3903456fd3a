// A SAP2000 file brought into the document: the model replaced as one edit, or left alone when the file fails.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/shell/CMainDoc.h"
#include "testsupport/app/kyFakeFrame.h"
#include "testsupport/kyModelFixtures.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsHost.h"

namespace {

struct CountingFrame : kyFakeFrame {
    int updates = 0, caseChanges = 0;
    void UpdateAllViews(int) override { ++updates; }
    void OnLoadCasesChanged() override { ++caseChanges; }
};

class DocImport : public ::testing::Test {
protected:
    kyRecordingHost host;
    kyScopedHost scoped{host};
    kyTestFolder folder;
    CountingFrame frame;
    std::unique_ptr<CMainDoc> doc;

    void SetUp() override
    {
        host.userData = folder.path() / "user";
        doc = std::make_unique<CMainDoc>();
        ASSERT_TRUE(doc->OnNewDocument());
        doc->SetFrame(&frame);
        // What the user has: a node that no import may lose.
        doc->m_Nodes = {node(77, 1, 2, 3)};
        doc->SetModifiedFlag(false);
        host.messages.clear();
    }
};

const char* const kTwoJoints = "TABLE:  \"LOAD PATTERN DEFINITIONS\"\n"
                               "   LoadPat=DEAD   DesignType=Dead\n"
                               "\n"
                               "TABLE:  \"JOINT COORDINATES\"\n"
                               "   Joint=1   GlobalX=0   GlobalY=0   GlobalZ=0\n"
                               "   Joint=2   GlobalX=120   GlobalY=0   GlobalZ=0\n"
                               "\n"
                               "TABLE:  \"CONNECTIVITY - FRAME\"\n"
                               "   Frame=1   JointI=1   JointJ=2   IsCurved=No\n";

TEST_F(DocImport, FileReplacesTheModelAsOneEdit)
{
    ASSERT_TRUE(doc->ImportSap2000File(folder.write("frame.s2k", kTwoJoints).string()));
    EXPECT_EQ(numbers(doc->m_Nodes), (std::vector<int>{1, 2}));
    ASSERT_EQ(doc->m_Members.size(), 1u);
    // The new model's default case comes first, the file's after it, each with its loads and colour.
    ASSERT_EQ(doc->m_LoadCases.size(), 2u);
    EXPECT_EQ(doc->m_LoadCases[1].label, "DEAD");
    EXPECT_EQ(doc->m_CaseLoads.size(), 2u);
    // The file's pattern is what the model solves.
    ASSERT_EQ(doc->m_LoadCombs.size(), 1u);
    EXPECT_EQ(doc->m_LoadCombs[0].label, "Comb_DEAD");
    EXPECT_EQ(doc->m_CombResults.size(), 1u);
    // SAP2000's Z is up: the model's vertical axis, its gravity and its drawing grid, in X and Z, follow.
    EXPECT_EQ(doc->m_bZVertical, 1);
    EXPECT_EQ(doc->m_nGravityAxis, 2);
    EXPECT_FALSE(doc->m_strGridSpan[0].empty());
    EXPECT_TRUE(doc->m_strGridSpan[1].empty());
    EXPECT_FALSE(doc->m_strGridSpan[2].empty());
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(frame.caseChanges, 1);
    EXPECT_GE(frame.updates, 1);
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(DocImport, DefaultRecordsAreInTheModelsUnits)
{
    // The file's numbers are taken in the model's units, so the default material that an unresolved name falls
    // back on must be in them too, not in the units a new model has.
    doc->m_Unit.SetConsistentMetric();
    ASSERT_TRUE(doc->ImportSap2000File(folder.write("frame.s2k", kTwoJoints).string()));
    double factors[kUnitCategoryCount];
    GetConversionFactors(factors, kyUnit(), doc->m_Unit);
    ASSERT_EQ(doc->m_Materials.size(), 1u);
    EXPECT_NEAR(doc->m_Materials[0].E, kyMat(1).E * factors[UC_MODULUS], 1e-9 * kyMat(1).E * factors[UC_MODULUS]);
    EXPECT_NE(factors[UC_MODULUS], 1.0);
}

TEST_F(DocImport, FailedFileLeavesTheDocumentAsItWas)
{
    const std::string damaged = std::string(kTwoJoints) + "   Frame=2   JointI=1   JointJ=5   IsCurved=No\n";
    EXPECT_FALSE(doc->ImportSap2000File(folder.write("frame.s2k", damaged).string()));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Line 10 of the .s2k file: joint 5 is not in the JOINT COORDINATES table");
    EXPECT_FALSE(doc->ImportSap2000File((folder.path() / "missing.s2k").string()));
    EXPECT_EQ(numbers(doc->m_Nodes), (std::vector<int>{77}));
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(frame.updates, 0);
}

} // namespace
