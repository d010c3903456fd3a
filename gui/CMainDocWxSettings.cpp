/*
 * Shows the settings commands' forms and models, and adds the command that clears the command
 * history. Unit conversion, frame generation, units and colours have dialog classes of their own,
 * run through ShowAs, which copies the values in and out; other forms go into the general dialog
 * built around the form itself.
 */
#include "gui/CMainDocWxSettings.h"

#include "app/shell/CMainDoc.h"
#include "app/shell/kvsCommandIds.h"
#include "dialogs/core/commands/kySettingsCommands.h"
#include "dialogs/wx/CGenerateDialogs.h"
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
        // The forms with their own dialog are tried first, since the general dialog below would
        // accept them too.
        if (auto* converter = dynamic_cast<kyUnitConversionForm*>(&form))
            return ShowAs<CUnitConversionDlg>(*converter);
        if (auto* grid = dynamic_cast<kyGenerateFrameForm*>(&form))
            return ShowAs<CGenerateFrameDlg>(*grid);
        CkvsFormDialog dialog(m_pParent, form);
        return dialog.DoModal();
    }

    // Units and colours arrive with their exact type, so they need no cast to pick the dialog.
    int ShowUnits(kyUnitsModel& model) override { return ShowAs<CUnitsDlg>(model); }
    int ShowColors(kyColorDataModel& model) override { return ShowAs<CColorSettingsDlg>(model); }

private:
    // The form in its own dialog class, and what the dialog ends with back in the form.
    template <typename Dialog, typename Form> int ShowAs(Form& form)
    {
        Dialog dialog(m_pParent);
        // Assigns just the form part of the dialog, leaving its window part alone.
        static_cast<Form&>(dialog) = form;
        const int answer = dialog.DoModal();
        // Runs after Cancel as well, so the caller has to go by the answer and not by whether the
        // form changed.
        form = static_cast<Form&>(dialog);
        return answer;
    }

    wxWindow* m_pParent;
};

} // namespace

void AddSettingsDialogs(kyCommandRegistry& commands, std::function<wxWindow*()> parent)
{
    AddSettingsCommands(commands, [parent] { return std::make_unique<kyWxSettingsHost>(parent()); });
    // The history list belongs to the frame's command pane: without one there is nothing to clear.
    commands.Add(ID_clearcommandhistory, {[parent](CMainDoc& doc) {
                                              // The frame is looked up at each run, and a null
                                              // parent passes through the cast as null. The
                                              // history is cleared through the pane's model, which
                                              // is given the document the command runs on.
                                              auto* frame = dynamic_cast<CMainFrame*>(parent());
                                              if (frame && frame->CommandBar())
                                                  frame->CommandBar()->Model().ClearHistory(doc);
                                          },
                                          {}});
}
