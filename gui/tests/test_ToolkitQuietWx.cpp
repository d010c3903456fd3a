// The toolkit has nothing to say of the program: no warning or critical of GTK or GLib, no message of wx's
// own log, from the start-up, a model window and every table and form that the menus open (and the forms
// those open in turn), before and after a static analysis.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/print.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include "app/shell/kvsCommandIds.h"
#include "gui/CMainApp.h"
#include "gui/CMainFrame.h"
#include "gui/kvsWxCommandIds.h"
#include "gui/tests/kyWindowManagerStandIn.h"
#include "gui/tests/kyWxProgramTest.h"

// GLib's log handlers: the machine has its library but not its headers.
extern "C" {
using kyGLogHandler = void (*)(const char* domain, int level, const char* message, void* data);
unsigned g_log_set_handler(const char* domain, int levels, kyGLogHandler handler, void* data);
void g_log_remove_handler(const char* domain, unsigned id);
}

namespace {

// What the toolkit says while it lives: GLib's warnings and criticals of the toolkit's domains, and every
// record of wx's log, its debug lines included.
class kyToolkitComplaints : public wxLog {
public:
    kyToolkitComplaints()
    {
        constexpr int kRecursion = 1 << 0, kFatal = 1 << 1, kCritical = 1 << 3, kWarning = 1 << 4;
        for (const char* domain : kDomains)
            m_Handlers.push_back(g_log_set_handler(domain, kCritical | kWarning | kFatal | kRecursion, &OnGLib, this));
        m_pPrevious = wxLog::SetActiveTarget(this);
    }
    ~kyToolkitComplaints() override
    {
        wxLog::SetActiveTarget(m_pPrevious);
        for (std::size_t i = 0; i < m_Handlers.size(); ++i)
            g_log_remove_handler(kDomains[i], m_Handlers[i]);
    }
    kyToolkitComplaints(const kyToolkitComplaints&) = delete;
    kyToolkitComplaints& operator=(const kyToolkitComplaints&) = delete;

    // What was said since the last call, one line each, with where it was said.
    std::string Take()
    {
        std::string text;
        for (const std::string& t : m_Texts)
            text += t + "\n";
        m_Texts.clear();
        return text;
    }
    void SetPlace(std::string place) { m_strPlace = std::move(place); }

protected:
    void DoLogRecord(wxLogLevel, const wxString& message, const wxLogRecordInfo&) override
    {
        m_Texts.push_back(m_strPlace + ": wx: " + message.utf8_string());
    }

private:
    static constexpr const char* kDomains[] = {"Gtk", "Gdk", "GdkPixbuf", "GLib", "GLib-GObject", "GLib-GIO", "Pango"};

    static void OnGLib(const char* domain, int, const char* message, void* self)
    {
        auto& me = *static_cast<kyToolkitComplaints*>(self);
        me.m_Texts.push_back(me.m_strPlace + ": " + domain + ": " + message);
    }

    std::vector<unsigned> m_Handlers;
    wxLog* m_pPrevious = nullptr;
    std::vector<std::string> m_Texts;
    std::string m_strPlace = "start-up with a model";
};

void menu_items(wxMenu& menu, std::vector<wxMenuItem*>& out)
{
    for (wxMenuItem* item : menu.GetMenuItems()) {
        if (item->GetSubMenu())
            menu_items(*item->GetSubMenu(), out);
        else if (!item->IsSeparator())
            out.push_back(item);
    }
}

wxDialog* topmost_modal()
{
    for (auto it = wxTopLevelWindows.rbegin(); it != wxTopLevelWindows.rend(); ++it)
        if (auto* dialog = dynamic_cast<wxDialog*>(*it); dialog && dialog->IsModal())
            return dialog;
    return nullptr;
}

// The buttons of a dialog that open a form of the program ("Generate.." too); those that choose, write or
// print a file open the desktop's own dialogs, and "Pick Point..." ends its dialog to pick in the view.
std::vector<wxButton*> form_buttons(wxWindow& window)
{
    std::vector<wxButton*> buttons;
    for (wxWindow* child : window.GetChildren()) {
        if (auto* b = dynamic_cast<wxButton*>(child)) {
            const wxString label = b->GetLabel();
            if (b->IsEnabled() && label.EndsWith("..") && label != "..." && !label.StartsWith("Save") &&
                !label.StartsWith("Print") && !label.StartsWith("Export") && !label.StartsWith("Import") &&
                !label.StartsWith("Open") && !label.StartsWith("Browse") && label != "Pick Point...")
                buttons.push_back(b);
        }
        const std::vector<wxButton*> inner = form_buttons(*child);
        buttons.insert(buttons.end(), inner.begin(), inner.end());
    }
    return buttons;
}

struct ToolkitQuietWx : kyWxProgramTest {
    kyWindowManagerStandIn manager;
    kyToolkitComplaints said;

    void settle()
    {
        for (int i = 0; i < 5; ++i) {
            manager.Answer();
            wxTheApp->Yield(true);
            wxMilliSleep(20);
        }
    }

    // Runs the menu command; every dialog it opens is looked at, its forms opened and closed in turn, and
    // closed with Cancel. The titles of the dialogs seen.
    std::string run(wxMenuItem& item)
    {
        const std::string name = item.GetItemLabelText().utf8_string();
        said.SetPlace(name);
        std::string seen;
        std::function<void(wxDialog*, int)> visit = [&](wxDialog* opener, int depth) {
            settle();
            wxDialog* dialog = topmost_modal();
            if (!dialog || dialog == opener)
                return; // the button opened no dialog of its own
            seen += std::string(depth, '>') + dialog->GetTitle().utf8_string() + "; ";
            if (depth < 3)
                for (wxButton* b : form_buttons(*dialog)) {
                    said.SetPlace(name + " > " + b->GetLabel().utf8_string());
                    dialog->CallAfter([&visit, dialog, depth] { visit(dialog, depth + 1); });
                    wxCommandEvent click(wxEVT_BUTTON, b->GetId());
                    click.SetEventObject(b);
                    b->ProcessWindowEvent(click);
                    settle();
                }
            dialog->EndModal(wxID_CANCEL);
        };
        app.Frame()->CallAfter([&visit] { visit(nullptr, 0); });
        wxCommandEvent e(wxEVT_MENU, item.GetId());
        app.Frame()->ProcessWindowEvent(e);
        settle();
        return seen;
    }
    std::vector<wxMenuItem*> menu(const char* title = nullptr)
    {
        std::vector<wxMenuItem*> items;
        wxMenuBar& bar = *app.Frame()->GetMenuBar();
        for (std::size_t i = 0; i < bar.GetMenuCount(); ++i)
            if (!title || bar.GetMenuLabelText(i) == title)
                menu_items(*bar.GetMenu(i), items);
        return items;
    }
};

} // namespace

TEST_F(ToolkitQuietWx, StartUpAModelWindowAndEveryTableAndFormRaiseNoComplaint)
{
    // The program started on an example model, with its splash window. The window manager shows the frame
    // once it has told its decorations, so that the model window is made in a frame not on the screen yet.
    const std::filesystem::path model = folder.path() / "three-storey-frame.kxm";
    std::filesystem::copy_file(kyExampleModel("three-storey-frame.kxm"), model);
    ASSERT_TRUE(app.StartUp({model.string()}, true));
    settle();
    EXPECT_EQ(said.Take(), "");

    // The menus' dialogs, but those of the desktop that choose a file or a printer; a print preview is closed.
    std::string everything;
    for (wxMenuItem* item : menu()) {
        const int id = item->GetId();
        if (!item->GetItemLabelText().EndsWith("...") || id == wxID_OPEN || id == wxID_SAVEAS ||
            id == WxIdOf(kvsCmd::ID_imports2k) || id == WxIdOf(kvsCmd::ID_importdxf) ||
            id == WxIdOf(kvsCmd::ID_exportdxf) || id == WxIdOf(kvsCmd::ID_meshsavefile) ||
            id == WxIdOf(kvsCmd::ID_meshloadfile) || id == WxIdOf(kvsCmd::ID_meshgeneratefromfile) ||
            id == wxID_PRINT || id == wxID_PRINT_SETUP)
            continue;
        const std::string seen = run(*item);
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* preview = dynamic_cast<wxPreviewFrame*>(w))
                preview->Close(true);
        EXPECT_EQ(said.Take(), "") << seen;
        everything += seen;
    }

    // The result tables, on the results of a static analysis.
    said.SetPlace("static analysis");
    wxCommandEvent analysis(wxEVT_MENU, WxIdOf(kvsCmd::ID_run));
    app.Frame()->ProcessWindowEvent(analysis);
    settle();
    EXPECT_EQ(said.Take(), "");
    for (wxMenuItem* item : menu("Analysis Result")) {
        const std::string seen = run(*item);
        EXPECT_EQ(said.Take(), "") << seen;
        everything += seen;
    }
    // The dialogs were there to be heard: tables, forms, the forms they open, the results.
    for (const char* title : {"Node Data;", "Preferences;", ">Standard Material;", ">Standard Load Combinations;",
                              ">Response Spectrum Data;", "Nodal Displacements - [1.4D];"})
        EXPECT_NE(everything.find(title), std::string::npos) << title << " in " << everything;
}
