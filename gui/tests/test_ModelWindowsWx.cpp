// Several windows on one model: closing one of them leaves the model and its changes alone; only the last
// one asks about the changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/docview.h>

#include "app/shell/kvsCommandIds.h"
#include "gui/tests/kyModelWindowTest.h"
#include "tools/kvsHost.h"

namespace {

struct ModelWindowsWx : kyModelWindowTest {
    std::vector<CMainView*> views(wxDocument* doc)
    {
        std::vector<CMainView*> out;
        for (wxView* v : doc->GetViewsVector())
            if (auto* view = dynamic_cast<CMainView*>(v))
                out.push_back(view);
        return out;
    }
};

TEST_F(ModelWindowsWx, ClosingASecondWindowKeepsTheChangesAndOnlyTheLastAsks)
{
    CMainView* first = OpenExample("portal-frame.kxm");
    ASSERT_NE(first, nullptr);
    wxDocument* doc = first->GetDocument();
    CMainDoc& model = first->Core()->Doc();
    // A change as an edit makes it: one more member, the model marked.
    kyBm added = model.m_Members.back();
    added.number = model.m_Members.back().number + 1;
    model.m_Members.push_back(added);
    model.SetModifiedFlag(true);
    const std::size_t members = model.m_Members.size();

    int answer = kyIDNO;
    kyWxHost::s_TestMessages = [&](const std::string& text, int) {
        messages.push_back(text);
        return answer;
    };
    first->SendCommand(kvsCmd::ID_windownew);
    settle();
    ASSERT_EQ(views(doc).size(), 2u);
    CMainView* second = views(doc)[0] == first ? views(doc)[1] : views(doc)[0];
    second->GetFrame()->Close();
    settle();
    EXPECT_TRUE(messages.empty()) << messages.front();
    ASSERT_EQ(app.DocManager()->GetDocumentsVector().size(), 1u);
    ASSERT_EQ(views(doc).size(), 1u);
    EXPECT_TRUE(model.IsModified());
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(model.m_Members.size(), members);

    // The last window asks; Cancel keeps it open with the changes.
    answer = kyIDCANCEL;
    first->GetFrame()->Close();
    settle();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Do you want to save changes to portal-frame.kxm?");
    ASSERT_EQ(views(doc).size(), 1u);
    EXPECT_TRUE(model.IsModified());
    EXPECT_EQ(model.m_Members.size(), members);
}

} // namespace
