// The Steel Design menu's input commands over scripted dialogs: what each writes back into the model, what it
// mends after the dialog, and that it clears only the steel results.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/commands/kySteelDesignDialogs.h"
#include "app/shell/CMainDoc.h"
#include "app/shell/kvsCommandIds.h"
#include "testsupport/app/kyFakeFrame.h"
#include "testsupport/kyModelFixtures.h"
#include "tools/kvsHost.h"

namespace {

using HintFrame = kyFakeFrame;

// Each dialog runs its script; one without a script is cancelled.
struct ScriptedSteelDialogs : kySteelDesignDialogs {
    // A script edits its argument in place, as the user would in the dialog, and returns the
    // button that closed it. Scripts survive Reset(), which makes a new document but keeps the
    // dialogs object.
    std::function<int(std::vector<kyMat>&)> materials;
    std::function<int(kySteelDesignOptions&)> options;
    std::function<int(kySteelCriteriaEdit&)> criteria;
    std::function<int(kySectionPoolEdit&)> pool;
    std::function<int(int&)> exclude;
    std::function<int(std::vector<kyBm>&)> members;
    // Reset() does not empty this list, so a test that counts messages over several rounds clears
    // it itself.
    std::vector<std::string> messages;

    int ShowSteelMaterials(const CMainDoc&, std::vector<kyMat>& m) override
    {
        return materials ? materials(m) : kyIDCANCEL;
    }
    int ShowDesignOptions(const CMainDoc&, kySteelDesignOptions& o) override
    {
        return options ? options(o) : kyIDCANCEL;
    }
    int ShowDesignCriteria(const CMainDoc&, kySteelCriteriaEdit& e) override
    {
        return criteria ? criteria(e) : kyIDCANCEL;
    }
    int ShowSectionPool(const CMainDoc&, kySectionPoolEdit& e) override { return pool ? pool(e) : kyIDCANCEL; }
    int ShowExcludeElements(const CMainDoc&, int& x) override { return exclude ? exclude(x) : kyIDCANCEL; }
    int ShowMemberInput(const CMainDoc&, std::vector<kyBm>& m) override { return members ? members(m) : kyIDCANCEL; }
    void Message(const std::string& text) override { messages.push_back(text); }
};

// The order of the members matters. m_Scoped refers to m_Host and so comes after it, and m_Doc
// comes last so that it is destroyed first, while the frame it points to and the host still exist.
class SteelCommands : public testing::Test {
protected:
    kyRecordingHost m_Host;
    kyScopedHost m_Scoped{m_Host};
    HintFrame m_Frame;
    std::shared_ptr<ScriptedSteelDialogs> m_Dialogs = std::make_shared<ScriptedSteelDialogs>();
    std::unique_ptr<CMainDoc> m_Doc;

    void SetUp() override { Reset(); }
    // A new model of five criteria, and one member on each, the second and fourth selected.
    void Reset()
    {
        m_Doc = std::make_unique<CMainDoc>();
        ASSERT_TRUE(m_Doc->OnNewDocument());
        m_Doc->SetFrame(&m_Frame);
        // The commands live in the document's own registry, so every new document needs them added
        // again.
        AddSteelDesignCommands(m_Doc->Commands(), m_Dialogs);
        // After this the list holds just the five criteria made below, whatever OnNewDocument put
        // there.
        m_Doc->m_SteelCrits.clear();
        for (int i = 1; i <= 5; ++i) {
            m_Doc->m_SteelCrits.emplace_back(i);
            m_Doc->m_Nodes.push_back(node(i, i));
        }
        // Member i runs from node i to node i + 1, so five members need this sixth node.
        m_Doc->m_Nodes.push_back(node(6, 6));
        for (int i = 1; i <= 5; ++i) {
            kyBm m = member(i, i, i + 1);
            // Members refer to criteria by number, counted from 1, whereas m_nCurrentSteelCrit
            // below is an index counted from 0.
            m.steelCriteria = i;
            // Bit 0 of status is the selection mark that selectedMembers() reads.
            m.status = (i == 2 || i == 4) ? 1 : 0;
            m_Doc->m_Members.push_back(m);
        }
        m_Doc->m_nCurrentSteelCrit = 4;
        // Hints sent while the model was being built are dropped, so a test sees only those of the
        // command it runs.
        m_Frame.hints.clear();
    }

    std::vector<int> criteriaOfMembers() const
    {
        std::vector<int> v;
        for (const kyBm& m : m_Doc->m_Members)
            v.push_back(m.steelCriteria);
        return v;
    }
    // Only bit 0 is tested, so other bits in status would not affect the answer.
    std::vector<int> selectedMembers() const
    {
        std::vector<int> v;
        for (const kyBm& m : m_Doc->m_Members)
            if (m.status & 1)
                v.push_back(m.number);
        return v;
    }
};

// References are mended before the assignment. In "removed and assigned", criteria 4 and 5 are
// gone, so members 4 and 5 first fall back to 1, giving {1, 2, 3, 1, 1}. Row 3 then goes to the
// selected members 2 and 4, giving {1, 3, 3, 3, 1}. An assignment also clears the selection, and
// the active row becomes the current index 2. An active row outside the remaining criteria, such
// as 5 of 3 or -1, makes the current index 0.
TEST_F(SteelCommands, MemberCriteriaMendsReferencesAssignsAndSetsTheCurrentCriteria)
{
    struct Case {
        const char* name;
        std::size_t kept;      // criteria left after Apply
        int active, assign;    // what the dialog hands back
        std::vector<int> crit; // criteria of members 1..5 afterwards
        std::vector<int> selected;
        int current;
        std::size_t messages;
    };
    const Case cases[] = {
        {"last two removed, active row among them", 3, 5, 0, {1, 2, 3, 1, 1}, {2, 4}, 0, 1},
        {"nothing removed, active 2 assigned", 5, 2, 1, {1, 2, 3, 2, 5}, {}, 1, 0},
        {"removed and assigned", 3, 3, 1, {1, 3, 3, 3, 1}, {}, 2, 1},
        // The table refused the assignment of a row past the records.
        {"assign of an invalid row", 5, -1, 1, {1, 2, 3, 4, 5}, {2, 4}, 0, 0},
        {"active row kept, no assignment", 5, 3, 0, {1, 2, 3, 4, 5}, {2, 4}, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        int opened = 0;
        m_Dialogs->messages.clear();
        m_Dialogs->criteria = [&](kySteelCriteriaEdit& e) {
            opened = e.m_nActiveCriteria;
            // kept is at most 5, so this only cuts records off the end, and criteria 1 to kept
            // keep their numbers.
            e.m_pCriteria->resize(c.kept);
            e.m_nActiveCriteria = c.active;
            e.m_bAssignToSelected = c.assign;
            return kyIDOK;
        };
        // One steel result has to be present for the full redraw expected below. With none, the
        // same command sends 0x440002, as EachCommandSendsTheSteelNoticeWithItsHint shows.
        m_Doc->m_SteelResults.emplace_back();
        EXPECT_TRUE(m_Doc->OnCmdMsg(kvsCmd::ID_smember));
        EXPECT_EQ(opened, 5); // the current criteria (index 4) is row 5
        EXPECT_EQ(criteriaOfMembers(), c.crit);
        EXPECT_EQ(selectedMembers(), c.selected);
        EXPECT_EQ(m_Doc->m_nCurrentSteelCrit, c.current);
        // One message covers all mended members: the first case mends members 4 and 5 and still
        // expects a single message.
        EXPECT_EQ(m_Dialogs->messages.size(), c.messages);
        // Steel results were shown: every layer redraws, and only they are gone.
        EXPECT_TRUE(m_Doc->m_SteelResults.empty());
        EXPECT_EQ(m_Frame.hints, std::vector<int>{-1});
        EXPECT_TRUE(m_Doc->IsModified());
    }
}

// No script is set, so each dialog returns kyIDCANCEL. The model is not reset between the
// commands, so a change made by one of them would also show in the rounds after it.
TEST_F(SteelCommands, CancelledDialogsChangeNothing)
{
    for (int id : {kvsCmd::ID_smaterial, kvsCmd::ID_smodel, kvsCmd::ID_smember, kvsCmd::ID_sectionpool,
                   kvsCmd::ID_sexclude, kvsCmd::ID_smemberdata}) {
        SCOPED_TRACE(id);
        m_Doc->m_SteelResults.assign(1, kySteelResult());
        const std::size_t undo = m_Doc->UndoCount();
        // A cancelled command still counts as handled, so true here does not mean that anything
        // was changed.
        EXPECT_TRUE(m_Doc->OnCmdMsg(id));
        EXPECT_EQ(m_Doc->m_SteelResults.size(), 1u);
        EXPECT_EQ(m_Doc->UndoCount(), undo);
        EXPECT_TRUE(m_Frame.hints.empty());
        EXPECT_EQ(criteriaOfMembers(), (std::vector<int>{1, 2, 3, 4, 5}));
        EXPECT_EQ(selectedMembers(), (std::vector<int>{2, 4}));
    }
}

TEST_F(SteelCommands, EachCommandSendsTheSteelNoticeWithItsHint)
{
    // The scripts return OK without editing anything. OK alone is therefore enough for a notice
    // and one undo step, whether or not a value changed.
    m_Dialogs->materials = [](std::vector<kyMat>&) { return kyIDOK; };
    m_Dialogs->options = [](kySteelDesignOptions&) { return kyIDOK; };
    m_Dialogs->pool = [](kySectionPoolEdit&) { return kyIDOK; };
    m_Dialogs->exclude = [](int&) { return kyIDOK; };
    m_Dialogs->members = [](std::vector<kyBm>&) { return kyIDOK; };
    m_Dialogs->criteria = [](kySteelCriteriaEdit&) { return kyIDOK; };
    const std::pair<int, int> cases[] = {{kvsCmd::ID_smaterial, 0x4434C2}, {kvsCmd::ID_smodel, 0x3F80000},
                                         {kvsCmd::ID_smember, 0x440002},   {kvsCmd::ID_sectionpool, 0x4434C2},
                                         {kvsCmd::ID_sexclude, 0x440002},  {kvsCmd::ID_smemberdata, 0x4434C2}};
    for (const auto& [id, hint] : cases) {
        SCOPED_TRACE(id);
        m_Frame.hints.clear();
        // The model gets combination results but no steel results, so each command sends its own
        // hint and not the -1 of a full redraw.
        m_Doc->m_CombResults.assign(1, kyCombResult());
        m_Doc->m_CombResults[0].displacements.emplace_back(1);
        const std::size_t undo = m_Doc->UndoCount();
        EXPECT_TRUE(m_Doc->OnCmdMsg(id));
        // Comparing the whole list also catches a second hint, which a search for the expected one
        // would let through.
        EXPECT_EQ(m_Frame.hints, std::vector<int>{hint});
        EXPECT_EQ(m_Doc->UndoCount(), undo + 1);
        // The analysis stays: steel input does not change it.
        EXPECT_FALSE(m_Doc->m_CombResults[0].displacements.empty());
    }
}

// Several options have one name in the dialog and another in the document: m_bMomentMagnification
// is m_bConsiderB1, m_bPoolOnly is m_bPoolSectionsOnly, and the two deflection denominators are
// the document's ratios. The total and live limits differ in both directions, 240 and 360 going
// in, 180 and 240 coming back, so swapping them would fail.
TEST_F(SteelCommands, ModelDesignCriteriaCopiesEveryOptionBothWays)
{
    m_Doc->m_nSteelCode = 0;
    m_Doc->m_bConsiderB1 = 1;
    m_Doc->m_nMaxCandidates = 10;
    m_Doc->m_dTotalDeflectionRatio = 240.0;
    m_Doc->m_dLiveDeflectionRatio = 360.0;
    m_Doc->m_bAdjustDeflectionRatios = 1;
    m_Dialogs->options = [](kySteelDesignOptions& o) {
        // These checks run inside OnCmdMsg, at the moment the dialog would open, so they see what
        // the command copied out of the document.
        EXPECT_EQ(o.m_nCode, 0);
        EXPECT_EQ(o.m_bMomentMagnification, 1);
        EXPECT_EQ(o.m_nMaxCandidates, 10);
        EXPECT_EQ(o.m_dTotalDeflectionDenominator, 240.0);
        EXPECT_EQ(o.m_dLiveDeflectionDenominator, 360.0);
        EXPECT_EQ(o.m_bAdjustDeflection, 1);
        o.m_bCmOne = 1, o.m_bColumnEndsOnly = 1, o.m_dConnectorDistance = 0.75, o.m_bMomentMagnification = 0;
        o.m_nMaxCandidates = 3, o.m_dTotalDeflectionDenominator = 180, o.m_dLiveDeflectionDenominator = 240;
        o.m_bDirectDesign = 1, o.m_bPoolOnly = 1, o.m_bAdjustDeflection = 0;
        return kyIDOK;
    };
    EXPECT_TRUE(m_Doc->OnCmdMsg(kvsCmd::ID_smodel));
    const CMainDoc& d = *m_Doc;
    EXPECT_EQ(d.m_bSteelCmOne, 1);
    EXPECT_EQ(d.m_bSteelColumnEndsOnly, 1);
    EXPECT_EQ(d.m_dConnectorDistance, 0.75);
    EXPECT_EQ(d.m_bConsiderB1, 0);
    EXPECT_EQ(d.m_nMaxCandidates, 3);
    EXPECT_EQ(d.m_dTotalDeflectionRatio, 180.0);
    EXPECT_EQ(d.m_dLiveDeflectionRatio, 240.0);
    EXPECT_EQ(d.m_bDirectDesign, 1);
    EXPECT_EQ(d.m_bPoolSectionsOnly, 1);
    EXPECT_EQ(d.m_bAdjustDeflectionRatios, 0);
}

// The typed text is split at line feeds with or without a carriage return, blanks and tabs around
// a name are dropped, and empty lines are ignored. The pool has its own order: "HSS4X4X1/4" is
// typed after "W8X10" and is shown before it. Every shown name, the last included, ends with
// "\r\n".
TEST_F(SteelCommands, SectionPoolTextBecomesDistinctNamesAndShowsInPoolOrder)
{
    struct Case {
        const char* name;
        std::string typed;
        std::string shownNextTime;
    };
    const Case cases[] = {
        {"one name differing only in case, an empty line", "W12X26\r\n\r\nw12x26\r\nW14X22", "W12X26\r\nW14X22\r\n"},
        {"line feeds only, blanks around names", "  W8X10 \n\n\nHSS4X4X1/4\t\n", "HSS4X4X1/4\r\nW8X10\r\n"},
        {"blank lines only", "\r\n  \r\n", ""},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The pool restarts from this one name in each round. Its absence from the text shown next
        // time proves that the typed list replaces the pool and is not added to it.
        m_Doc->m_SectionPool = {"W36X300"};
        std::string opened;
        m_Dialogs->pool = [&](kySectionPoolEdit& e) {
            opened = e.m_strPool;
            e.m_strPool = c.typed;
            e.m_bPoolOnly = 1;
            return kyIDOK;
        };
        EXPECT_TRUE(m_Doc->OnCmdMsg(kvsCmd::ID_sectionpool));
        EXPECT_EQ(opened, "W36X300\r\n");
        EXPECT_EQ(m_Doc->m_bPoolSectionsOnly, 1);
        EXPECT_EQ(SectionPoolText(*m_Doc), c.shownNextTime);
    }
}

// The message needs three things at once: the pool is asked for, it holds a name, and the criteria
// give no prefix. "Default" stands for no prefix, with case and surrounding blanks ignored.
TEST_F(SteelCommands, APoolForMembersWhoseCriteriaNameNoPrefixSaysWhyItGivesNoCandidates)
{
    struct Case {
        const char* name;
        const char* prefix; // of every criteria
        int poolOnly;
        const char* pool;
        bool told;
    };
    const Case cases[] = {
        {"no prefix anywhere", "Default", 1, "W18X50\r\nW21X44\r\nW16X57", true},
        {"a prefix in lower case and blanks", " default ", 1, "W18X50", true},
        {"a prefix", "W", 1, "W18X50", false},
        {"the pool not asked for", "Default", 0, "W18X50", false},
        {"an empty pool", "Default", 1, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        // All five criteria get the same prefix, so the outcome does not depend on which member's
        // criteria is looked at.
        for (kySteelCrit& k : m_Doc->m_SteelCrits)
            k.sectionPrefix = c.prefix;
        m_Dialogs->messages.clear();
        m_Dialogs->pool = [&](kySectionPoolEdit& e) {
            e.m_strPool = c.pool;
            e.m_bPoolOnly = c.poolOnly;
            return kyIDOK;
        };
        EXPECT_TRUE(m_Doc->OnCmdMsg(kvsCmd::ID_sectionpool));
        // This must be an assertion, because messages[0] is read below.
        ASSERT_EQ(m_Dialogs->messages.size(), c.told ? 1u : 0u);
        if (c.told) {
            // Only the name of the place to go to is looked for, so the rest of the wording may
            // change freely.
            EXPECT_NE(m_Dialogs->messages[0].find("Member Design Criteria"), std::string::npos);
        }
    }
}

TEST_F(SteelCommands, ExcludeElementsActsOnTheSelectedMembersOnly)
{
    for (int exclusion : {1, 0}) {
        SCOPED_TRACE(exclusion);
        Reset();
        for (kyBm& m : m_Doc->m_Members)
            m.steelExcluded = 1 - exclusion;
        // The value -1 would remain if the dialog were never opened.
        int offered = -1;
        m_Dialogs->exclude = [&](int& x) {
            offered = x;
            x = exclusion;
            return kyIDOK;
        };
        EXPECT_TRUE(m_Doc->OnCmdMsg(kvsCmd::ID_sexclude));
        EXPECT_EQ(offered, 1); // the dialog opens on "Exclude"
        std::vector<int> excluded;
        for (const kyBm& m : m_Doc->m_Members)
            excluded.push_back(m.steelExcluded);
        const int o = 1 - exclusion;
        EXPECT_EQ(excluded, (std::vector<int>{o, exclusion, o, exclusion, o}));
        EXPECT_TRUE(selectedMembers().empty());
    }
    // With no member selected the notice still goes.
    m_Dialogs->exclude = [](int&) { return kyIDOK; };
    // The last round left no member selected, and a Reset() here would select members 2 and 4
    // again.
    m_Frame.hints.clear();
    EXPECT_TRUE(m_Doc->OnCmdMsg(kvsCmd::ID_sexclude));
    EXPECT_EQ(m_Frame.hints, std::vector<int>{0x440002});
}

TEST_F(SteelCommands, OnlyExcludeElementsWaitsForAnUnlockedModel)
{
    m_Doc->m_bLocked = 1;
    for (int id : {kvsCmd::ID_smaterial, kvsCmd::ID_smodel, kvsCmd::ID_smember, kvsCmd::ID_sectionpool,
                   kvsCmd::ID_smemberdata, kvsCmd::ID_steel}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(m_Doc->GetCommandUI(id).handled);
        EXPECT_TRUE(m_Doc->GetCommandUI(id).enabled);
    }
    EXPECT_FALSE(m_Doc->GetCommandUI(kvsCmd::ID_sexclude).enabled);
    m_Dialogs->exclude = [](int&) { return kyIDOK; };
    // A disabled command is still reported as handled. That it did not run shows in the selection,
    // which an accepted Exclude Elements clears.
    EXPECT_TRUE(m_Doc->OnCmdMsg(kvsCmd::ID_sexclude));
    EXPECT_EQ(selectedMembers(), (std::vector<int>{2, 4}));
}

TEST_F(SteelCommands, TheSteelKeywordSaysItIsNotThere)
{
    EXPECT_TRUE(m_Doc->OnCmdMsg(kvsCmd::ID_steel));
    EXPECT_EQ(m_Dialogs->messages, std::vector<std::string>{"This feature has not been implemented"});
    // The command only shows its message: no view is told to redraw.
    EXPECT_TRUE(m_Frame.hints.empty());
}

} // namespace
