/*
 * Registers the model file and the mesh run commands with one kind of host, which shows their
 * forms and asks for their files. Forms appear in the general form dialog, and file requests go
 * through the dialog port.
 */
#include "gui/CMainDocWxFileCommands.h"

#include <memory>

#include "app/shell/kvsCommandIds.h"
#include "dialogs/core/commands/kyMeshRunCommands.h"
#include "dialogs/core/commands/kyModelFileCommands.h"
#include "dialogs/wx/CkvsFormDialog.h"
#include "dialogs/wx/kyWxDialogPort.h"
#include "gui/kvsWxCommandIds.h"

namespace {

class kyWxFileCommandHost : public kyFileCommandHost {
public:
    explicit kyWxFileCommandHost(wxWindow* parent) : m_pParent(parent) {}

    int ShowForm(kyFormModel& form) override
    {
        // The dialog is built around the caller's form, so no values are copied in or out here.
        CkvsFormDialog dialog(m_pParent, form);
        return dialog.DoModal();
    }

    // The dialog port's chooser: the folder of the model in front, and the tests' answers.
    std::optional<std::string> ChooseFile(const kyFileRequest& request) override
    {
        // A port is made for the single request and keeps nothing for the next one.
        kyWxDialogPort port(m_pParent);
        return port.ChooseFile(request);
    }

private:
    wxWindow* m_pParent;
};

} // namespace

void AddModelFileDialogs(kyCommandRegistry& commands, std::function<wxWindow*()> parent)
{
    AddModelFileCommands(commands, [parent] { return std::make_unique<kyWxFileCommandHost>(parent()); });
    AddMeshRunCommands(commands, [parent] { return std::make_unique<kyWxFileCommandHost>(parent()); });
}
