#include "gui/CMainDocWxSettings.h"

#include <wx/menu.h>

#include "app/shell/CMainDoc.h"
#include "app/shell/kvsCommandIds.h"
#include "dialogs/core/commands/kySettingsCommands.h"
#include "dialogs/wx/CSettingsDialogs.h"
#include "gui/CMainFrame.h"
#include "gui/CkvsResizableDlgBar.h"
#include "gui/kvsWxCommandIds.h"

namespace {

using namespace kvsCmd;

class kyWxSettingsHost : public kySettingsCommandHost {
public:
    explicit kyWxSettingsHost(wxWindow* parent) : m_pParent(parent) {}

    int ShowForm(kyFormModel& form) override
    {
        if (auto* converter = dynamic_cast<kyUnitConversionForm*>(&form)) {
            CUnitConversionDlg dialog(m_pParent);
            static_cast<kyUnitConversionForm&>(dialog) = *converter;
            return dialog.DoModal();
        }
        CkvsFormDialog dialog(m_pParent, form);
        return dialog.DoModal();
    }

    int ShowUnits(kyUnitsModel& model) override
    {
        CUnitsDlg dialog(m_pParent);
        static_cast<kyUnitsModel&>(dialog) = model;
        const int answer = dialog.DoModal();
        model = dialog;
        return answer;
    }

    int ShowColors(kyColorDataModel& model) override
    {
        CColorSettingsDlg dialog(m_pParent);
        static_cast<kyColorDataModel&>(dialog) = model;
        const int answer = dialog.DoModal();
        model = dialog;
        return answer;
    }

private:
    wxWindow* m_pParent;
};

} // namespace

void AddSettingsDialogs(kyCommandRegistry& commands, std::function<wxWindow*()> parent)
{
    AddSettingsCommands(commands, [parent] { return std::make_unique<kyWxSettingsHost>(parent()); });
    // The history list belongs to the frame's command pane: without one there is nothing to clear.
    commands.Add(ID_clearcommandhistory, {[parent](CMainDoc& doc) {
                                              auto* frame = dynamic_cast<CMainFrame*>(parent());
                                              if (frame && frame->CommandBar())
                                                  frame->CommandBar()->Model().ClearHistory(doc);
                                          },
                                          {}});
}

void AppendSettingsItems(wxMenu& settings)
{
    settings.Append(WxIdOf(ID_unit), "&Units && Precisions...");
    settings.Append(WxIdOf(ID_color), "&Colors...");
    auto* tools = new wxMenu;
    tools->Append(WxIdOf(ID_unitconversion), "&Unit Conversion...");
    tools->Append(WxIdOf(ID_calculator), "&Calculator");
    tools->Append(WxIdOf(ID_texteditor), "&Text Editor");
    tools->Append(WxIdOf(ID_clearcommandhistory), "Clear Command &History");
    settings.AppendSubMenu(tools, "&Tools");
}
