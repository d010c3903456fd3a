// The Loads menu's bulk commands on a document: the generators through scripted tables, and the copy and the
// conversions checked by what an analysis gives before and after them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "app/shell/CMainDoc.h"
#include "app/shell/kvsCommandIds.h"
#include "dialogs/core/commands/kyLoadGenerationCommands.h"
#include "dialogs/core/commands/kyViewEditCommands.h"
#include "dialogs/core/kyDialogPort.h"
#include "dialogs/core/kyFormModel.h"
#include "dialogs/core/loads/kyMovingLoadTable.h"
#include "dialogs/core/loads/kyPatternLoadTable.h"
#include "testsupport/app/kyBatchModels.h"
#include "testsupport/app/kyFakeFrame.h"
#include "testsupport/kyModelFixtures.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsHost.h"

namespace {

using namespace kvsCmd;
using namespace batch_models;

using RecordingFrame = kyFakeFrame;

// Tables run `script` over a scripted port; forms take `texts` and end as OK does.
struct ScriptedHost : kyTableCommandHost, kySelectionCommandHost {
    std::function<int(kyTableBinding&, kyScriptedDialogPort&)> script;
    kyFormTexts texts;
    std::vector<std::string> notices;
    int shown = 0;

    int ShowTable(kyTableBinding& table) override
    {
        ++shown;
        kyScriptedDialogPort port;
        port.AddGridControls();
        table.Open(port);
        return script ? script(table, port) : kyIDCANCEL;
    }
    int ShowForm(kyFormModel& form) override
    {
        kyFormTexts all = form.Texts();
        for (const auto& [id, text] : texts)
            all[id] = text;
        kyScriptedDialogPort port;
        return form.Apply(all, port) ? kyIDOK : kyIDCANCEL;
    }
    int ShowProperties(kySelectByPropertiesModel&) override { return kyIDCANCEL; }
    int ShowNamedSelections(kyNamedSelectionModel&) override { return kyIDCANCEL; }
    void Message(const std::string& text) override { notices.push_back(text); }
};

class LoadGenerationCommands : public testing::Test {
protected:
    kyTestFolder folder;
    kyRecordingHost host;
    kyScopedHost scoped{host};
    RecordingFrame frame;
    batch_models::Doc doc;
    ScriptedHost dialogs;

    void SetUp() override
    {
        host.userData = folder.path();
        doc = batch_models::bare("Load generation");
        doc->SetFrame(&frame);
        doc->m_strPath = (folder.path() / "model").string();
        kyLoadCase live(2);
        live.label = "L2";
        live.type = "LIVE";
        doc->m_LoadCases.push_back(live);
        doc->OnAddMoreLoadCase();
        kyLoadComb c2("C2"), both("Both");
        c2.items = {kyLoadCombItem("L2", 1.0)};
        both.items = {kyLoadCombItem("L1", 1.0), kyLoadCombItem("L2", 1.0)};
        doc->m_LoadCombs.push_back(c2);
        doc->m_LoadCombs.push_back(both);
        doc->OnAddMoreLoadCombination();
    }

    void Run(int id) { ASSERT_TRUE(RunLoadGenerationCommand(*doc, id, dialogs)); }

    // The six reaction components of every supported node in combination `comb`.
    std::vector<double> Reactions(int comb)
    {
        doc->RunStaticAnalysis(false);
        EXPECT_TRUE(doc->HasStaticSolution()) << (host.messages.empty() ? "" : host.messages.back().text);
        std::vector<double> v;
        if (!doc->HasStaticSolution())
            return v;
        for (const kyResult6Val& r : doc->m_CombResults.at(static_cast<std::size_t>(comb)).reactions)
            v.insert(v.end(), std::begin(r.values), std::end(r.values));
        return v;
    }
};

void ExpectSame(const std::vector<double>& a, const std::vector<double>& b, double scale)
{
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        EXPECT_NEAR(a[i], b[i], 1e-7 * scale) << "component " << i;
}

double Largest(const std::vector<double>& v)
{
    double m = 0.0;
    for (double x : v)
        m = std::max(m, std::fabs(x));
    return m;
}

// Fills the chain and presses OK as the user does.
std::function<int(kyTableBinding&, kyScriptedDialogPort&)> ChainAndOK(std::vector<std::string> ids,
                                                                      std::function<void(kyTableBinding&)> set = {})
{
    return [ids, set](kyTableBinding& t, kyScriptedDialogPort& port) {
        t.m_Grid.SetRowCount(static_cast<int>(ids.size()));
        for (std::size_t r = 0; r < ids.size(); ++r)
            t.m_Grid.SetText(static_cast<int>(r) + 1, 1, ids[r]);
        if (set)
            set(t);
        return t.OK(port) ? kyIDOK : kyIDCANCEL;
    };
}

} // namespace

// A cantilever of two members under nodal, line and point loads in L1: L1 copied into L2 with factor -1 over
// L2's own load makes L2 the exact negative of L1, so that the two together hold nothing up.
TEST_F(LoadGenerationCommands, CaseCopyWithFactorMinusOneNegatesTheSource)
{
    doc->m_Nodes = {node(1, 0), node(2, 60), node(3, 120)};
    doc->m_Members = {member(1, 1, 2), member(2, 2, 3)};
    doc->m_Supports = {support(1, "111111")};
    kyPtLoad p(2);
    p.direction = UY;
    p.distance = 0.5;
    p.value = -300.0;
    doc->m_CaseLoads[0].ndLoads = {nodal(3, UY, -1000.0), nodal(3, UX, 200.0)};
    doc->m_CaseLoads[0].lnLoads = {uniform(1, -2.0)};
    doc->m_CaseLoads[0].ptLoads = {p};
    doc->m_CaseLoads[1].ndLoads = {nodal(2, UX, 500.0)};
    const std::vector<double> l1 = Reactions(0);
    ASSERT_FALSE(l1.empty());

    dialogs.texts = {{3409, "0"}, {3214, "1"}, {3408, "-1"}, {3410, "1"}};
    ASSERT_TRUE(RunDocumentEditCommand(*doc, ID_casecopy, dialogs));
    const double scale = Largest(l1);
    ExpectSame(Reactions(2), std::vector<double>(l1.size(), 0.0), scale);
    std::vector<double> negated = l1;
    for (double& r : negated)
        r = -r;
    ExpectSame(Reactions(1), negated, scale);
}

// A 4 x 6 ft floor of four beams in the XZ plane, Y up, fixed at two corners, under an area load: converted for
// good, it holds the same reactions and no case keeps an area load.
TEST_F(LoadGenerationCommands, AreaLoadsBecomeLineLoadsWithTheSameReactions)
{
    const double a = 48.0, b = 72.0;
    doc->m_Nodes = {node(1, 0, 0, 0), node(2, a, 0, 0), node(3, a, 0, -b), node(4, 0, 0, -b)};
    doc->m_Members = {member(1, 1, 2), member(2, 2, 3), member(3, 3, 4), member(4, 4, 1)};
    doc->m_Supports = {support(1, "111111"), support(3, "111111")};
    kyAreaload load(1);
    load.node1 = 1;
    load.node2 = 2;
    load.node3 = 3;
    load.node4 = 4;
    load.coordinate_type = 1;
    load.direction = UY;
    load.value = -0.5;
    doc->m_CaseLoads[0].areaLoads = {load};
    load.value = -0.25;
    doc->m_CaseLoads[1].areaLoads = {load};
    const std::vector<double> before = Reactions(2);
    ASSERT_FALSE(before.empty());

    frame.hints.clear();
    host.answers = {kyIDNO};
    Run(ID_area2lineload);
    EXPECT_EQ(doc->m_CaseLoads[0].areaLoads.size(), 1u);
    EXPECT_TRUE(frame.hints.empty());

    host.answers = {kyIDYES};
    Run(ID_area2lineload);
    for (const kyCaseLoad& c : doc->m_CaseLoads) {
        EXPECT_TRUE(c.areaLoads.empty());
        EXPECT_FALSE(c.lnLoads.empty());
    }
    EXPECT_EQ(frame.hints.size(), 1u);
    EXPECT_FALSE(doc->HasStaticSolution()); // the results of the area loads are gone with them
    EXPECT_TRUE(doc->IsModified());
    ExpectSame(Reactions(2), before, Largest(before));
}

// A cantilever leaning in the XY plane under loads along its local axes: in global axes it holds the same
// reactions. With an area load in the model the conversion is refused first.
TEST_F(LoadGenerationCommands, LocalLoadsBecomeGlobalWithTheSameReactions)
{
    doc->m_Nodes = {node(1, 0, 0), node(2, 30, 40)};
    doc->m_Members = {member(1, 1, 2)};
    doc->m_Supports = {support(1, "111111")};
    kyPtLoad p(1);
    p.direction = UY;
    p.distance = 0.5;
    p.value = -300.0;
    kyLnLoad w = uniform(1, -2.0);
    w.direction = UX;
    doc->m_CaseLoads[0].ptLoads = {p};
    doc->m_CaseLoads[0].lnLoads = {uniform(1, -2.0), w};
    const std::vector<double> before = Reactions(0);
    ASSERT_FALSE(before.empty());

    kyAreaload area(1);
    area.node1 = area.node2 = area.node3 = area.node4 = 1;
    doc->m_CaseLoads[1].areaLoads = {area};
    frame.hints.clear();
    host.answers = {kyIDYES};
    Run(ID_local2globalload);
    EXPECT_EQ(dialogs.notices,
              (std::vector<std::string>{"The model contains area loads.  You must first convert the area loads to line "
                                        "loads before converting local loads to global loads."}));
    EXPECT_EQ(doc->m_CaseLoads[0].ptLoads[0].coordinate_type, 0);
    doc->m_CaseLoads[1].areaLoads.clear();

    host.answers = {kyIDYES};
    Run(ID_local2globalload);
    for (const kyPtLoad& l : doc->m_CaseLoads[0].ptLoads)
        EXPECT_EQ(l.coordinate_type, 1);
    for (const kyLnLoad& l : doc->m_CaseLoads[0].lnLoads)
        EXPECT_EQ(l.coordinate_type, 1);
    EXPECT_EQ(frame.hints.size(), 1u);
    EXPECT_FALSE(doc->HasStaticSolution());
    ExpectSame(Reactions(0), before, Largest(before));
}

// A member that cannot be converted stops the conversion with its message, every case as it was.
TEST_F(LoadGenerationCommands, AFailedConversionLeavesEveryCase)
{
    doc->m_Nodes = {node(1, 0), node(2, 10), node(3, 10)};
    doc->m_Members = {member(1, 1, 2), member(2, 2, 3)};
    kyPtLoad p(1);
    p.direction = UY;
    p.value = -1.0;
    doc->m_CaseLoads[0].ptLoads = {p};
    p.number = 2;
    doc->m_CaseLoads[1].ptLoads = {p};
    host.answers = {kyIDYES};
    Run(ID_local2globalload);
    ASSERT_EQ(dialogs.notices.size(), 1u);
    EXPECT_EQ(dialogs.notices[0], "Invalid member 2: zero length, its local loads have no direction");
    EXPECT_EQ(doc->m_CaseLoads[0].ptLoads.size(), 1u);
    EXPECT_EQ(doc->m_CaseLoads[0].ptLoads[0].coordinate_type, 0);
    EXPECT_TRUE(frame.hints.empty());
}

TEST_F(LoadGenerationCommands, PatternLoadsAddCasesThatTheDocumentFollows)
{
    doc->m_Nodes = {node(1, 0), node(2, 10), node(3, 20)};
    doc->m_Members = {member(1, 1, 2), member(2, 2, 3)};
    doc->m_CaseLoads[1].lnLoads = {uniform(1, -2.0), uniform(2, -2.0)};
    dialogs.script = ChainAndOK({"1", "2"});
    Run(ID_patternload);
    ASSERT_EQ(doc->m_LoadCases.size(), 5u);
    EXPECT_EQ(doc->m_LoadCases[4].label, "Pattern_L2_S1");
    EXPECT_EQ(doc->m_CaseLoads.size(), 5u);
    EXPECT_EQ(doc->m_LoadCaseColors.size(), 5u);
    ASSERT_EQ(doc->m_LoadCombs.size(), 3u + 3u + 3u); // C2 and Both use L2
    EXPECT_EQ(doc->m_LoadCombs[3].label, "Pattern2_C2_Odd");
    EXPECT_EQ(doc->m_LoadCombs[6].label, "Pattern3_Both_Odd");
    EXPECT_EQ(frame.hints, (std::vector<int>{0x7E0}));

    // Cancel changes nothing; a locked model opens nothing.
    dialogs.script = nullptr;
    Run(ID_patternload);
    EXPECT_EQ(doc->m_LoadCases.size(), 5u);
    doc->m_bLocked = 1;
    dialogs.shown = 0;
    Run(ID_movingload);
    EXPECT_EQ(dialogs.shown, 0);
}

TEST_F(LoadGenerationCommands, AMovingLoadOnAMissingNodeIsSaidAndTheModelRepaired)
{
    doc->m_Nodes = {node(1, 0), node(2, 10)};
    doc->m_Members = {member(1, 1, 2), member(2, 2, 9)};
    kyPtLoad p(1);
    p.distance = 0.5;
    p.value = -1.0;
    doc->m_CaseLoads[1].ptLoads = {p};
    dialogs.script = ChainAndOK({"1", "2"}, [](kyTableBinding& t) {
        auto& moving = dynamic_cast<kyMovingLoadTable&>(t);
        moving.m_nLoadCase = 1;
        moving.m_dStep = 4.0;
    });
    Run(ID_movingload);
    EXPECT_EQ(dialogs.notices, (std::vector<std::string>{"error finding node 9"}));
    EXPECT_EQ(doc->m_LoadCases.size(), 2u);
    EXPECT_EQ(frame.hints.back(), -1);
}
