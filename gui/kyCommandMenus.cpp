#include "gui/kyCommandMenus.h"

#include <filesystem>
#include <map>
#include <string>

#include <wx/artprov.h>
#include <wx/aui/auibar.h>
#include <wx/dcmemory.h>
#include <wx/docview.h>
#include <wx/menu.h>

#include "app/shell/kvsCommandRows.h"
#include "gui/kvsWxCommandIds.h"
#include "tools/kvsHost.h"

namespace {

constexpr std::string_view kLevel = " > ";

class kyMenuMaker {
public:
    explicit kyMenuMaker(wxMenuBar* bar) : m_pBar(bar) {}

    // The menu of a path, made with its parents where it is not yet.
    wxMenu* MenuOf(const std::string& path)
    {
        if (const auto it = m_Menus.find(path); it != m_Menus.end())
            return it->second;
        auto* menu = new wxMenu;
        const std::size_t cut = path.rfind(kLevel);
        if (cut == std::string::npos) {
            if (m_pBar)
                m_pBar->Append(menu, wxString::FromUTF8(path));
            else
                m_pTop = menu;
        } else {
            MenuOf(path.substr(0, cut))->AppendSubMenu(menu, wxString::FromUTF8(path.substr(cut + kLevel.size())));
        }
        m_Menus.emplace(path, menu);
        return menu;
    }

    void Add(const kyCommandRow& row, wxFileHistory* history)
    {
        wxMenu* menu = MenuOf(row.menu);
        switch (row.item) {
        case kyMenuItem::Separator:
            menu->AppendSeparator();
            return;
        case kyMenuItem::RecentFiles:
            if (history) {
                history->UseMenu(menu);
                history->AddFilesToMenu(menu);
            }
            return;
        default:
            break;
        }
        const kyCommandRow* declared = row.item == kyMenuItem::Again ? FindCommandDeclaration(row.id) : &row;
        const kyMenuItem kind = declared ? declared->item : kyMenuItem::Normal;
        menu->Append(WxIdOf(row.id), MenuLabel(row), wxString(),
                     kind == kyMenuItem::Check   ? wxITEM_CHECK
                     : kind == kyMenuItem::Radio ? wxITEM_RADIO
                                                 : wxITEM_NORMAL);
    }

    wxMenu* Top() const { return m_pTop; }

private:
    wxMenuBar* m_pBar;
    wxMenu* m_pTop = nullptr;
    std::map<std::string, wxMenu*> m_Menus;
};

} // namespace

wxString MenuLabel(const kyCommandRow& row)
{
    wxString label = wxString::FromUTF8(row.text ? row.text : "");
    if (row.key)
        label << '\t' << row.key;
    return label;
}

wxString ToolTipOf(const kyCommandRow& row)
{
    if (!row.text)
        return wxString::FromUTF8(row.tip ? row.tip : "");
    wxString tip = wxString::FromUTF8(PlainMenuText(row.text));
    // A menu's ellipsis says a dialog follows; a tooltip has no use for it.
    if (tip.EndsWith("..."))
        tip.RemoveLast(3);
    if (row.key)
        tip << " (" << row.key << ')';
    return tip;
}

wxMenuBar* BuildMenuBarFromRows(wxFileHistory* history)
{
    auto* bar = new wxMenuBar;
    kyMenuMaker maker(bar);
    for (const kyCommandRow& row : CommandRows())
        if (row.menu && !IsDropDownMenu(row.menu))
            maker.Add(row, history);
    return bar;
}

wxMenu* BuildMenuFromRows(std::string_view name)
{
    kyMenuMaker maker(nullptr);
    for (const kyCommandRow& row : CommandRows())
        if (row.menu && TopMenuOf(row.menu) == name)
            maker.Add(row, nullptr);
    return maker.Top() ? maker.Top() : new wxMenu;
}

wxBitmapBundle ToolbarPicture(const kyCommandRow& row)
{
    if (!row.picture)
        return wxBitmapBundle();
    const std::string name = row.picture;
    // The program's own pictures have names that no theme uses.
    if (name.rfind("ostrel-", 0) != 0) {
        wxBitmapBundle theme = wxArtProvider::GetBitmapBundle(name, wxART_TOOLBAR, wxSize(16, 16));
        if (theme.IsOk())
            return theme;
    }
    const std::filesystem::path file = FindDataFile("toolbar/" + name + ".svg");
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
        wxBitmapBundle own = wxBitmapBundle::FromSVGFile(wxString::FromUTF8(file.string()), wxSize(16, 16));
        if (own.IsOk())
            return own;
    }
    // A picture missing from the installation: a plain tile with the command's first letter.
    wxBitmap tile(16, 16);
    wxMemoryDC dc(tile);
    dc.SetBackground(*wxLIGHT_GREY_BRUSH);
    dc.Clear();
    dc.SetFont(wxFontInfo(8).Bold());
    const std::string text = PlainMenuText(row.text ? row.text : row.tip ? row.tip : "?");
    dc.DrawText(wxString::FromUTF8(text.substr(0, 1)), 4, 1);
    dc.SelectObject(wxNullBitmap);
    return wxBitmapBundle(tile);
}

wxAuiToolBar* BuildToolbarFromRows(wxWindow* parent, const kyToolbarLayout& layout)
{
    long style = wxAUI_TB_DEFAULT_STYLE | wxAUI_TB_GRIPPER;
    if (layout.vertical)
        style |= wxAUI_TB_VERTICAL;
    auto* bar = new wxAuiToolBar(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, style);
    for (const kyToolbarButton& button : layout.buttons) {
        if (button.id == kLoadCombinationPlaceholderId)
            continue;
        const kyCommandRow* row = button.id ? FindCommandDeclaration(button.id) : nullptr;
        if (!row) {
            bar->AddSeparator();
            continue;
        }
        const wxString tip = ToolTipOf(*row);
        const wxString label = row->text ? wxString::FromUTF8(PlainMenuText(row->text)) : tip;
        bar->AddTool(WxIdOf(row->id), label, ToolbarPicture(*row), tip,
                     row->item == kyMenuItem::Check ? wxITEM_CHECK : wxITEM_NORMAL);
        if (button.dropDown)
            bar->SetToolDropDown(WxIdOf(row->id), true);
    }
    bar->Realize();
    return bar;
}
