#include "gui/CMainFrame.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>

#include <wx/artprov.h>
#include <wx/aui/auibar.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/clipbrd.h>
#include <wx/dcmemory.h>
#include <wx/display.h>
#include <wx/iconbndl.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statusbr.h>

#include "app/shell/kvsCommandRows.h"
#include "app/shell/kvsFrameCommands.h"
#include "app/shell/kvsStartup.h"
#include "app/view/CMainViewCore.h"
#include "dialogs/wx/CFormDialogs.h"
#include "gui/CMainApp.h"
#include "gui/CMainDocWx.h"
#include "gui/CMainDocWxFileCommands.h"
#include "gui/CMainDocWxProperties.h"
#include "gui/CMainDocWxSelection.h"
#include "gui/CMainDocWxSettings.h"
#include "gui/CMainDocWxSteel.h"
#include "gui/CMainView.h"
#include "gui/CMainViewAssign.h"
#include "gui/CMainViewDisplay.h"
#include "gui/CMainViewEditing.h"
#include "gui/CMainViewInput.h"
#include "gui/CMainViewOptions.h"
#include "gui/CMainViewPrint.h"
#include "gui/CSplashWnd.h"
#include "gui/CkvsResizableDlgBar.h"
#include "gui/kvsWxCommandIds.h"
#include "gui/kyCommandMenus.h"
#include "tools/kvsHost.h"
#include "tools/kvsText.h"

namespace {

const char* const kProgramTitle = "Ostrel";

struct kyPaneButton {
    int id;
    const char* label;
};

const kyPaneButton kInputButtons[] = {
    {32816, "Materials"},    {32817, "Sections"},   {32826, "Thicknesses"}, {32790, "Nodes"},
    {32818, "Members"},      {32820, "Shell4s"},    {32821, "Bricks"},      {32899, "Supports"},
    {32910, "Releases"},     {32794, "Load Cases"}, {32865, "Load Combs"},  {32824, "Nodal Loads"},
    {32900, "Point Loads"},  {32901, "Line Loads"}, {33236, "Area Loads"},  {32902, "Surface Loads"},
    {33064, "Self Weights"}, {33113, "Masses"},     {33270, "Diaphragms"},  {33288, "Drift Nodes"},
};
const kyPaneButton kOutputButtons[] = {
    {32937, "Nodal Disp"},          {32938, "Supt Reactions"},      {32945, "Member M&V"},
    {32944, "Segmental M&V"},       {32947, "Shell M&V"},           {32961, "Shell Top-Stresses"},
    {33104, "Shell Bot-Stresses"},  {33083, "Shell Resultants"},    {32948, "Brick Stresses"},
    {32957, "Brick Prin-Stresses"}, {33109, "Eigenvalues"},         {33110, "Eigenvectors"},
    {32959, "Shell Prin M&V"},      {33105, "Shell Prin Stresses"}, {33284, "Story Drift"},
};

struct kyPaneToggle {
    int id;
    const char* pane;
};
const kyPaneToggle kPaneToggles[] = {
    {ID_VIEW_STANDARD, "Standard"},  {ID_VIEW_VIEWBAR, "View"},         {ID_VIEW_EDITRUN, "Edit and Run"},
    {ID_VIEW_INPUTBAR, "Input Bar"}, {ID_VIEW_OUTPUTBAR, "Output Bar"}, {ID_VIEW_COMMANDBAR, "Command Window"},
};

const char* pane_of(int id)
{
    for (const kyPaneToggle& t : kPaneToggles)
        if (t.id == id)
            return t.pane;
    return nullptr;
}

wxWindow* make_button_pane(wxWindow* parent, const kyPaneButton* buttons, std::size_t count, wxWindow* target)
{
    auto* pane = new wxScrolledWindow(parent, wxID_ANY);
    auto* sizer = new wxFlexGridSizer(2, 2, 2);
    sizer->AddGrowableCol(0);
    sizer->AddGrowableCol(1);
    for (std::size_t i = 0; i < count; ++i) {
        wxString label(buttons[i].label);
        label.Replace("&", "&&"); // "Member M&V" means M and V, not a mnemonic
        auto* b = new wxButton(pane, WxIdOf(buttons[i].id), label);
        // Each button is the command of its id, as if chosen from a menu.
        b->Bind(wxEVT_BUTTON, [target](wxCommandEvent& e) {
            wxCommandEvent command(wxEVT_MENU, e.GetId());
            target->GetEventHandler()->ProcessEvent(command);
        });
        sizer->Add(b, 0, wxEXPAND);
    }
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(sizer, 0, wxEXPAND | wxALL, 4);
    pane->SetSizer(outer);
    pane->SetScrollRate(0, 10);
    pane->FitInside();
    return pane;
}

} // namespace

std::vector<int> CMainFrame::StatusFieldWidths(wxStatusBar& status)
{
    // The widths suit a small desktop font; a field whose longest text would be cut in this desktop's font
    // grows to hold it, the last one also leaving room for the size grip.
    std::vector<int> widths = {-1, 210, 190, 190, 70};
    const auto fit = [&](int field, const auto& texts) {
        int widest = 0;
        for (const char* text : texts)
            widest = std::max(widest, status.GetTextExtent(wxString::FromUTF8(text)).x);
        int margin = 2 * status.GetBorderX() + status.FromDIP(12);
        if (field == kStatusFields - 1)
            margin += std::max(status.GetSize().y, status.FromDIP(22));
        widths[field] = std::max(widths[field], widest + margin);
    };
    fit(1, ModelTypeNames);
    fit(4, std::array<const char*, 2>{"Solved", "Not Solved"});
    return widths;
}

namespace {

// A picture that does not load leaves its size out, without a message: the program runs as well without it.
wxIconBundle ProgramIcons()
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    const wxLogNull quiet;
    wxIconBundle icons;
    for (const std::filesystem::path& png : ProgramIconFiles(GetProgramFolder()))
        icons.AddIcon(wxString::FromUTF8(png.string()), wxBITMAP_TYPE_PNG);
    return icons;
}

} // namespace

CMainFrame::CMainFrame(wxDocManager* manager)
    : wxDocParentFrameAny<wxAuiMDIParentFrame>(manager, nullptr, wxID_ANY, kProgramTitle, wxDefaultPosition,
                                               wxSize(1024, 720)),
      m_AutoSaveTimer(this, kAutoSaveTimer)
{
    // The desktop's work area: maximising alone needs a window manager, and a test display has none.
    SetSize(wxDisplay(static_cast<unsigned>(0)).GetClientArea());
    SetIcons(ProgramIcons());
    m_Panes.SetManagedWindow(this);
    BuildMenuBar();
    BuildToolBars();

    CreateStatusBar(kStatusFields);
    // The first field stretches and has no border.
    const int styles[kStatusFields] = {wxSB_FLAT, wxSB_NORMAL, wxSB_NORMAL, wxSB_NORMAL, wxSB_NORMAL};
    const std::vector<int> widths = StatusFieldWidths(*GetStatusBar());
    GetStatusBar()->SetStatusWidths(kStatusFields, widths.data());
    GetStatusBar()->SetStatusStyles(kStatusFields, styles);
    GetStatusBar()->SetMinHeight(22);
    SetStatusText("Ready", 0);

    BuildPanes();
    RestoreToolbarPlaces();
    // Where the user left the toolbars, for the next start.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& e) {
        SaveToolbarPlaces();
        e.Skip();
    });

    kyHost& host = GetHost();
    StartAutoSave(host.GetProfileInt("Preferences", "AutoSave", 0));
    if (host.GetProfileInt("Preferences", "CommandBarVisible", 1) == 0)
        m_Panes.GetPane("Command Window").Hide();
    m_Panes.Update();

    Bind(wxEVT_TIMER, &CMainFrame::OnTimer, this, kAutoSaveTimer);
    for (const kyPaneToggle& t : kPaneToggles) {
        Bind(wxEVT_MENU, &CMainFrame::OnPaneToggle, this, WxIdOf(t.id));
        Bind(wxEVT_UPDATE_UI, &CMainFrame::OnPaneToggleUpdate, this, WxIdOf(t.id));
    }
    Bind(wxEVT_MENU, &CMainFrame::OnPaneToggle, this, WxIdOf(ID_VIEW_STATUS_BAR));
    Bind(wxEVT_UPDATE_UI, &CMainFrame::OnPaneToggleUpdate, this, WxIdOf(ID_VIEW_STATUS_BAR));
    Bind(wxEVT_MENU, &CMainFrame::OnTileVertical, this, WxIdOf(ID_WINDOW_TILE_VERT));
    // A tab dragged off to a pane of its own splits the notebook as Tile Vertical does.
    GetClientWindow()->Bind(wxEVT_AUINOTEBOOK_DRAG_DONE, [this](wxAuiNotebookEvent& e) {
        e.Skip();
        CallAfter([this] { ShowVisibleModelWindows(); });
    });
    Bind(wxEVT_MENU, &CMainFrame::OnCloseAll, this, WxIdOf(ID_WINDOW_CLOSE_ALL));
    Bind(wxEVT_MENU, &CMainFrame::OnSaveAll, this, WxIdOf(ID_FILE_SAVE_ALL));
    Bind(wxEVT_MENU, &CMainFrame::OnPreferences, this, WxIdOf(ID_PREFERENCES));
    Bind(wxEVT_MENU, &CMainFrame::OnAbout, this, wxID_ABOUT);
    for (int id : {kvsCmd::ID_manual, kvsCmd::ID_verification, kvsCmd::ID_commandlist})
        Bind(wxEVT_MENU, &CMainFrame::OnHelpFile, this, WxIdOf(id));
    for (int id : {int(ID_HELP_SUPPORT), int(ID_HELP_UPDATE)})
        Bind(wxEVT_MENU, &CMainFrame::OnWebPage, this, WxIdOf(id));
    // Help, the history and the load-combination box work with or without a model.
    for (int id : {kvsCmd::ID_manual, kvsCmd::ID_verification, kvsCmd::ID_commandlist, int(ID_HELP_SUPPORT),
                   int(ID_HELP_UPDATE), kvsCmd::ID_commandhistory, int(ID_LOAD_COMBINATION_BOX)})
        Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdateAlwaysEnabled, this, WxIdOf(id));
    Bind(wxEVT_MENU, &CMainFrame::OnCopyCommandHistory, this, WxIdOf(kvsCmd::ID_commandhistory));
    Bind(wxEVT_MENU, &CMainFrame::OnToggleAcceleration, this, WxIdOf(kvsCmd::ID_acceleration));
    Bind(wxEVT_UPDATE_UI, &CMainFrame::OnToggleAccelerationUpdate, this, WxIdOf(kvsCmd::ID_acceleration));
    Bind(wxEVT_CHOICE, &CMainFrame::OnLoadCombinationChosen, this, WxIdOf(ID_LOAD_COMBINATION_BOX));
    for (int id : {kvsCmd::ID_brun, kvsCmd::ID_breport, kvsCmd::ID_bfrequency, kvsCmd::ID_brcrun, kvsCmd::ID_bsrun}) {
        const bool design = id == kvsCmd::ID_brcrun || id == kvsCmd::ID_bsrun;
        Bind(wxEVT_MENU,
             id == kvsCmd::ID_breport ? &CMainFrame::OnBatchReport
             : design                 ? &CMainFrame::OnBatchDesign
                                      : &CMainFrame::OnBatchAnalysis,
             this, WxIdOf(id));
        Bind(
            wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& e) { e.Enable(!OpenModelDocuments().empty()); }, WxIdOf(id));
    }
    // Bound last, asked last: a program command that nothing above handles is not there yet.
    Bind(wxEVT_UPDATE_UI, &CMainFrame::OnUpdateUnhandled, this, WxIdOf(32768), WxIdOf(32767 + kCommandIdShift));
}

void CMainFrame::ShowSplash()
{
    if (!g_pSplashWnd)
        new CSplashWnd(this);
}

CMainFrame::~CMainFrame()
{
    m_AutoSaveTimer.Stop();
    m_Panes.UnInit();
}

void CMainFrame::BuildMenuBar()
{
    wxDocManager* manager = GetDocumentManager();
    wxMenuBar* bar = BuildMenuBarFromRows(manager ? manager->GetFileHistory() : nullptr);
    bar->SetLabel(WxIdOf(kvsCmd::ID_acceleration), wxString::FromUTF8(AccelerationMenuText(GetHost())));
    // The notebook's own Window menu gives way to the program's.
    SetWindowMenu(nullptr);
    SetMenuBar(bar);
}

void CMainFrame::BuildToolBars()
{
    int position = 0;
    for (const kyToolbarLayout& layout : ToolbarLayouts()) {
        wxAuiToolBar* bar = BuildToolbarFromRows(this, layout);
        bar->SetName(layout.name);
        for (const kyToolbarButton& button : layout.buttons) {
            if (button.id == kLoadCombinationPlaceholderId) {
                // The load combinations of the model in front: a list to choose from, no typing.
                m_pLoadCombs = new wxChoice(bar, WxIdOf(ID_LOAD_COMBINATION_BOX), wxDefaultPosition, wxSize(200, -1));
                m_pLoadCombs->SetToolTip("Load Combination");
                bar->AddControl(m_pLoadCombs, "Load Combination");
                bar->Realize();
            }
            if (button.dropDown) {
                const auto drop = [this, bar, menu = std::string(button.dropDown)](wxCommandEvent& e) {
                    ShowDropDownMenu(*bar, e.GetId(), menu);
                };
                bar->Bind(wxEVT_AUITOOLBAR_TOOL_DROPDOWN, drop, WxIdOf(button.id));
                bar->Bind(wxEVT_TOOL, drop, WxIdOf(button.id));
            }
        }
        wxAuiPaneInfo pane = wxAuiPaneInfo().Name(layout.name).Caption(layout.name).ToolbarPane();
        if (layout.vertical)
            pane.Left().GripperTop();
        else
            pane.Top().Row(position); // each bar on a row of its own: side by side they need a wide desktop
        ++position;
        m_Panes.AddPane(bar, pane);
    }
}

void CMainFrame::ShowDropDownMenu(wxAuiToolBar& bar, int wxId, const std::string& menu)
{
    std::unique_ptr<wxMenu> popup(BuildMenuFromRows(menu));
    // The items' check marks are the view's settings of this moment.
    popup->UpdateUI(GetEventHandler());
    const wxRect rect = bar.GetToolRect(wxId);
    bar.PopupMenu(popup.get(), rect.GetBottomLeft());
}

void CMainFrame::RestoreToolbarPlaces()
{
    kyHost& host = GetHost();
    for (const kyToolbarLayout& layout : ToolbarLayouts()) {
        const std::string saved = host.GetProfileString("Toolbars", layout.name, "");
        wxAuiPaneInfo& pane = m_Panes.GetPane(layout.name);
        if (saved.empty() || !pane.IsOk())
            continue;
        wxAuiPaneInfo restored = pane;
        m_Panes.LoadPaneInfo(wxString::FromUTF8(saved), restored);
        // Only the place and the shown state: a bar of another version keeps its own name and size.
        if (restored.name != pane.name)
            continue;
        restored.window = pane.window;
        restored.BestSize(pane.window->GetBestSize()).MinSize(-1, -1).FloatingSize(wxDefaultSize);
        pane = restored;
    }
}

void CMainFrame::SaveToolbarPlaces()
{
    kyHost& host = GetHost();
    for (const kyToolbarLayout& layout : ToolbarLayouts())
        if (wxAuiPaneInfo& pane = m_Panes.GetPane(layout.name); pane.IsOk())
            host.WriteProfileString("Toolbars", layout.name, m_Panes.SavePaneInfo(pane).utf8_string());
}

void CMainFrame::BuildPanes()
{
    m_Panes.AddPane(GetClientWindow(), wxAuiPaneInfo().Name("Models").CenterPane().PaneBorder(false));
    wxWindow* input = make_button_pane(this, kInputButtons, std::size(kInputButtons), this);
    wxWindow* output = make_button_pane(this, kOutputButtons, std::size(kOutputButtons), this);
    // Both button panes as wide as the wider one needs, with room for a scroll bar: no label is cut.
    const int width = std::max(input->GetSizer()->GetMinSize().x, output->GetSizer()->GetMinSize().x) +
                      wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this) + 4;
    m_Panes.AddPane(input, wxAuiPaneInfo()
                               .Name("Input Bar")
                               .Caption("Input Bar")
                               .Right()
                               .Layer(1)
                               .Position(0)
                               .BestSize(width, input->GetSizer()->GetMinSize().y)
                               .MinSize(width, 120)
                               .CloseButton(true));
    m_Panes.AddPane(output, wxAuiPaneInfo()
                                .Name("Output Bar")
                                .Caption("Output Bar")
                                .Right()
                                .Layer(1)
                                .Position(1)
                                .BestSize(width, output->GetSizer()->GetMinSize().y)
                                .MinSize(width, 120)
                                .CloseButton(true)
                                .Hide());
    m_pCommandBar = new CkvsResizableDlgBar(this, this);
    m_Panes.AddPane(m_pCommandBar, wxAuiPaneInfo()
                                       .Name("Command Window")
                                       .Caption("Command Window")
                                       .Bottom()
                                       .BestSize(600, 150)
                                       .MinSize(200, 90)
                                       .CloseButton(true));
}

bool CMainFrame::IsCommandBarVisible()
{
    const wxAuiPaneInfo& pane = m_Panes.GetPane("Command Window");
    return m_pCommandBar && pane.IsOk() && pane.IsShown();
}

void CMainFrame::TogglePane(const char* name)
{
    wxAuiPaneInfo& pane = m_Panes.GetPane(name);
    if (!pane.IsOk())
        return;
    pane.Show(!pane.IsShown());
    m_Panes.Update();
    SaveToolbarPlaces();
    if (std::string(name) == "Command Window")
        GetHost().WriteProfileInt("Preferences", "CommandBarVisible", pane.IsShown() ? 1 : 0);
}

void CMainFrame::OnPaneToggle(wxCommandEvent& event)
{
    if (event.GetId() == WxIdOf(ID_VIEW_STATUS_BAR)) {
        GetStatusBar()->Show(!GetStatusBar()->IsShown());
        SendSizeEvent();
        return;
    }
    if (const char* name = pane_of(CommandIdOf(event.GetId())))
        TogglePane(name);
}

void CMainFrame::OnPaneToggleUpdate(wxUpdateUIEvent& event)
{
    if (event.GetId() == WxIdOf(ID_VIEW_STATUS_BAR)) {
        event.Check(GetStatusBar() && GetStatusBar()->IsShown());
        return;
    }
    if (const char* name = pane_of(CommandIdOf(event.GetId())))
        event.Check(m_Panes.GetPane(name).IsShown());
}

void CMainFrame::OnUpdateUnhandled(wxUpdateUIEvent& event)
{
    const int id = CommandIdOf(event.GetId());
    for (int own :
         {int(ID_VIEW_STATUS_BAR), int(ID_WINDOW_TILE_VERT), int(ID_WINDOW_CLOSE_ALL), int(ID_FILE_SAVE_ALL),
          int(ID_PREFERENCES), kvsCmd::ID_manual, kvsCmd::ID_verification, kvsCmd::ID_commandlist, int(ID_HELP_SUPPORT),
          int(ID_HELP_UPDATE), kvsCmd::ID_commandhistory, kvsCmd::ID_acceleration, int(ID_LOAD_COMBINATION_BOX),
          kvsCmd::ID_brun, kvsCmd::ID_breport, kvsCmd::ID_bfrequency, kvsCmd::ID_brcrun, kvsCmd::ID_bsrun})
        if (id == own || pane_of(id)) {
            event.Skip();
            return;
        }
    event.Enable(false);
}

void CMainFrame::StartAutoSave(int minutes)
{
    const int period = AutoSavePeriodMs(minutes);
    if (period > 0)
        m_AutoSaveTimer.Start(period);
    else
        m_AutoSaveTimer.Stop();
}

void CMainFrame::WriteBackups()
{
    if (wxDocManager* manager = GetDocumentManager())
        for (wxDocument* doc : manager->GetDocumentsVector())
            if (auto* model = dynamic_cast<CMainDocWx*>(doc))
                model->Model().WriteBackupCopy();
}

void CMainFrame::OnTimer(wxTimerEvent& event)
{
    if (event.GetId() == kAutoSaveTimer)
        WriteBackups();
}

void CMainFrame::OnTileVertical(wxCommandEvent&)
{
    Tile(wxVERTICAL);
    ShowVisibleModelWindows();
}

void CMainFrame::ShowVisibleModelWindows()
{
    wxDocManager* manager = GetDocumentManager();
    if (!manager)
        return;
    // The notebook lays its panes out later: the pages' places are final only then.
    GetClientWindow()->Layout();
    wxView* front = manager->GetCurrentView();
    CMainView* shown = nullptr;
    for (wxDocument* doc : manager->GetDocumentsVector())
        for (wxView* v : doc->GetViewsVector())
            if (auto* view = dynamic_cast<CMainView*>(v); view && view->GetFrame() && view->GetFrame()->IsShown()) {
                if (v == front)
                    shown = view;
                else
                    view->ShowOnTop();
            }
    if (shown)
        shown->ShowOnTop();
}

void CMainFrame::OnCloseAll(wxCommandEvent&)
{
    if (wxDocManager* manager = GetDocumentManager())
        manager->CloseDocuments(false);
}

void CMainFrame::OnSaveAll(wxCommandEvent&)
{
    if (wxDocManager* manager = GetDocumentManager())
        for (wxDocument* doc : manager->GetDocumentsVector())
            if (dynamic_cast<CMainDocWx*>(doc))
                doc->Save();
}

void CMainFrame::OnPreferences(wxCommandEvent&)
{
    kyHost& host = GetHost();
    const kyPreferences before = ReadPreferences(host);
    CPreferencesDlg dlg(this);
    dlg.Load(before);
    if (dlg.DoModal() != kyIDOK)
        return;
    kyPreferences after = before;
    dlg.Store(after);
    WritePreferences(host, after);
    // The file dialogs of unnamed models start in the new data folder.
    CMainApp& app = wxGetApp();
    app.m_strDataFolder = StartupDataFolder(host);
    CMainDoc::SetCurrentDataFolder(app.m_strDataFolder);
    std::error_code ec;
    if (!after.dataFolder.empty())
        std::filesystem::current_path(after.dataFolder, ec);
    if (ec)
        host.MessageBox(
            kyFormat("The data folder %s could not be opened: %s", after.dataFolder.c_str(), ec.message().c_str()),
            "Ostrel", kyMB_OK, kyMB_ICONWARNING, kyIDOK);
    StartAutoSave(after.autoSave);
}

void CMainFrame::OnAbout(wxCommandEvent&)
{
    CAboutDlg dlg(this);
    dlg.m_strProduct = "Ostrel";
    const wxSize screen = wxGetDisplaySize();
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* x11 = std::getenv("DISPLAY");
    const std::string where = wayland ? std::string("Wayland ") + wayland : std::string("X11 ") + (x11 ? x11 : "");
    dlg.m_strDisplay = kyFormat("Display: %s, %d x %d pixels, GTK 3, wxWidgets %d.%d.%d", where.c_str(), screen.x,
                                screen.y, wxMAJOR_VERSION, wxMINOR_VERSION, wxRELEASE_NUMBER);
    dlg.DoModal();
}

void CMainFrame::OnHelpFile(wxCommandEvent& event)
{
    OpenHelpFile(GetHost(), CommandIdOf(event.GetId()));
}

void CMainFrame::OnWebPage(wxCommandEvent& event)
{
    RefuseWebPage(GetHost(), CommandIdOf(event.GetId()) == ID_HELP_SUPPORT ? "Technical Support" : "Check For Update");
}

void CMainFrame::OnCopyCommandHistory(wxCommandEvent&)
{
    if (!m_pCommandBar)
        return;
    const std::string text = CommandHistoryText(m_pCommandBar->Model().GetHistoryList());
    if (text.empty())
        return;
    // A clipboard that cannot be opened leaves the history where it is.
    wxClipboardLocker lock;
    if (!lock)
        return;
    wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(text)));
}

void CMainFrame::OnToggleAcceleration(wxCommandEvent&)
{
    ToggleAcceleration(GetHost());
}

void CMainFrame::OnToggleAccelerationUpdate(wxUpdateUIEvent& event)
{
    event.Enable(true);
    event.SetText(wxString::FromUTF8(AccelerationMenuText(GetHost())));
}

void CMainFrame::FillLoadCombinationCombo(const std::vector<kyLoadComb>& combs, int select)
{
    if (!m_pLoadCombs)
        return;
    m_pLoadCombs->Clear();
    for (const std::string& item : LoadCombinationItems(combs))
        m_pLoadCombs->Append(wxString::FromUTF8(item));
    if (select >= 0 && static_cast<unsigned>(select) < m_pLoadCombs->GetCount())
        m_pLoadCombs->SetSelection(select);
}

void CMainFrame::OnLoadCombinationChosen(wxCommandEvent& event)
{
    wxDocManager* manager = GetDocumentManager();
    auto* view = manager ? dynamic_cast<CMainView*>(manager->GetCurrentView()) : nullptr;
    auto* doc = view ? dynamic_cast<CMainDocWx*>(view->GetDocument()) : nullptr;
    // The view in front shows the combination chosen; the model keeps it as its own choice too.
    if (doc && ChooseLoadCombination(doc->Model(), event.GetSelection()) && view->Core()) {
        view->Core()->m_ViewSetting.m_nComb = event.GetSelection();
        view->OnUpdate(nullptr, nullptr);
    }
}

void CMainFrame::OnBatchAnalysis(wxCommandEvent& event)
{
    RunBatchAnalysis(OpenModelDocuments(), CommandIdOf(event.GetId()) == kvsCmd::ID_bfrequency);
}

void CMainFrame::OnBatchDesign(wxCommandEvent& event)
{
    RunBatchDesign(OpenModelDocuments(), CommandIdOf(event.GetId()) == kvsCmd::ID_brcrun);
}

void CMainFrame::OnBatchReport(wxCommandEvent&)
{
    RunBatchReport(OpenModelDocuments());
}

bool CMainFrame::IsRunActive() const
{
    if (wxDocManager* manager = const_cast<CMainFrame*>(this)->GetDocumentManager())
        for (wxDocument* doc : manager->GetDocumentsVector())
            if (auto* model = dynamic_cast<CMainDocWx*>(doc); model && model->Model().IsRunning())
                return true;
    return false;
}

void CMainFrame::OnRunChanged()
{
    UpdateWindowUI(wxUPDATE_UI_RECURSE);
    // A toolbar asks about its buttons only when idle, which a run never is.
    wxAuiPaneInfoArray& panes = m_Panes.GetAllPanes();
    for (std::size_t p = 0; p < panes.GetCount(); ++p)
        if (auto* bar = dynamic_cast<wxAuiToolBar*>(panes.Item(p).window)) {
            for (std::size_t i = 0; i < bar->GetToolCount(); ++i) {
                wxAuiToolBarItem* tool = bar->FindToolByIndex(static_cast<int>(i));
                if (!tool || tool->GetKind() == wxITEM_SEPARATOR || tool->GetWindow())
                    continue;
                wxUpdateUIEvent update(tool->GetId());
                update.SetEventObject(bar);
                if (bar->GetEventHandler()->ProcessEvent(update) && update.GetSetEnabled())
                    bar->EnableTool(tool->GetId(), update.GetEnabled());
            }
            bar->Refresh(false);
        }
}

void CMainFrame::EchoCommand(const char* owner, wxEvent& event)
{
    if (event.GetEventType() != wxEVT_MENU || !m_pCommandBar || !FirstRouting(event, owner))
        return;
    ::EchoCommand(m_pCommandBar->Model(), *this, owner, CommandIdOf(event.GetId()));
}

bool CMainFrame::FirstRouting(const wxEvent& event, const std::string& owner)
{
    for (const auto& [e, o] : m_Routed)
        if (e == &event && o == owner)
            return false;
    m_Routed.emplace_back(&event, owner);
    return true;
}

void CMainFrame::EchoCommand(const std::string& owner, int commandId, int code)
{
    if (m_pCommandBar)
        ::EchoCommand(m_pCommandBar->Model(), *this, owner, commandId, code);
}

void CMainFrame::OnIdleCommandPane()
{
    if (!m_pCommandBar)
        return;
    if (!m_pCommandBar->Model().EnsureDocument(OpenModelDocuments()) && m_pCommandBar->IsShownOnScreen() &&
        FindFocus() != m_pCommandBar->Edit()) {
        m_pCommandBar->Edit()->SetFocus();
        // The toolkit selects a line's whole text as it takes the keys: the first key typed would replace the
        // prompt.
        m_pCommandBar->Edit()->SetInsertionPointEnd();
    }
}

void CMainFrame::FollowActiveWindow()
{
    wxString title = kProgramTitle;
    if (wxAuiMDIChildFrame* child = GetActiveChild(); child && !child->GetTitle().empty())
        title = child->GetTitle() + " - " + kProgramTitle;
    if (GetTitle() != title)
        SetTitle(title);
    if (!OpenModelDocuments().empty())
        return;
    if (wxStatusBar* status = GetStatusBar())
        for (int field = 1; field < kStatusFields; ++field)
            if (!status->GetStatusText(field).empty())
                status->SetStatusText(wxString(), field);
    if (m_pLoadCombs && !m_pLoadCombs->IsEmpty())
        m_pLoadCombs->Clear();
}

std::vector<CMainDoc*> CMainFrame::OpenModelDocuments()
{
    std::vector<CMainDoc*> docs;
    if (wxDocManager* manager = GetDocumentManager())
        for (wxDocument* doc : manager->GetDocumentsVector())
            if (auto* model = dynamic_cast<CMainDocWx*>(doc))
                docs.push_back(&model->Model());
    return docs;
}

std::vector<kyEchoView*> CMainFrame::ModelViewsOf(CMainDoc& doc)
{
    std::vector<kyEchoView*> views;
    if (wxDocManager* manager = GetDocumentManager())
        for (wxDocument* d : manager->GetDocumentsVector())
            if (auto* model = dynamic_cast<CMainDocWx*>(d); model && &model->Model() == &doc)
                for (wxView* v : model->GetViewsVector())
                    if (auto* view = dynamic_cast<CMainView*>(v))
                        views.push_back(view);
    return views;
}

bool CMainFrame::ProcessEvent(wxEvent& event)
{
    using Base = wxDocParentFrameAny<wxAuiMDIParentFrame>;
    const wxEventType type = event.GetEventType();
    // Only commands are greyed: a window's own update (the frame's, a bar's, a pane's) is left alone, since
    // nothing would enable a window again that a run had disabled.
    if (type == wxEVT_UPDATE_UI && IsCommandWxId(event.GetId())) {
        auto& update = static_cast<wxUpdateUIEvent&>(event);
        // While a run holds a model, nothing may reach a document. Checked before the notebook hands the
        // update to the window in front.
        if (IsRunActive()) {
            update.Enable(false);
            return true;
        }
        // The window in front hands the update back here on its way up; the first arrival decides.
        if (m_pUpdating == &event)
            return Base::ProcessEvent(event);
        struct kyUpdating {
            const wxEvent*& p;
            const wxEvent* outer;
            ~kyUpdating() { p = outer; }
        };
        const kyUpdating updating{m_pUpdating, m_pUpdating};
        m_pUpdating = &event;
        Base::ProcessEvent(event);
        // A command that nothing greys is enabled, as it was before a run greyed it, unless its row asks for a
        // model and none is open.
        if (!update.GetSetEnabled()) {
            const kyCommandRow* row = FindCommandDeclaration(CommandIdOf(event.GetId()));
            update.Enable(!row || row->enable == kyEnable::Always || !OpenModelDocuments().empty());
        }
        return true;
    }
    if (type == wxEVT_MENU && IsRunActive())
        return true;
    return Base::ProcessEvent(event);
}

bool CMainFrame::TryBefore(wxEvent& event)
{
    EchoCommand("CMainFrame", event);
    return wxDocParentFrameAny<wxAuiMDIParentFrame>::TryBefore(event);
}
