/*
 * Gives the concrete design input commands their wx dialogs. AddConcreteDialogs passes on a
 * factory of hosts, and a host turns a command id into a dialog object held by its toolkit-free
 * base. ShowTable and ShowForm accept such a base, find the dialog behind it by a cast and run it.
 * The object that holds the values is thus also the window, and nothing is copied between the two
 * here.
 */
#include "gui/CMainDocWxConcrete.h"

#include <memory>

#include "app/shell/kvsCommandIds.h"
#include "dialogs/core/commands/kyConcreteCommands.h"
#include "dialogs/wx/CConcreteDialogs.h"
#include "dialogs/wx/CPropertyTableDialogs.h"

namespace {

using namespace kvsCmd;

// The dialog classes are the tables and forms themselves.
class kyWxConcreteHost : public kyConcreteCommandHost {
public:
    explicit kyWxConcreteHost(wxWindow* parent) : m_pParent(parent) {}

    // Null means that the id has no table; form ids such as ID_rcmodel also end there, as MakeForm
    // answers for them.
    std::unique_ptr<kyTableBinding> MakeTable(int id) override
    {
        switch (id) {
        case ID_rcmaterial:
            return std::make_unique<CMaterialRcDlg>(m_pParent);
        case ID_rcbeam:
            return std::make_unique<CBeamDesignCriteriaDlg>(m_pParent);
        case ID_rccolumn:
            return std::make_unique<CColumnDesignCriteriaDlg>(m_pParent);
        case ID_rcplate:
            return std::make_unique<CPlateDesignCriteriaDlg>(m_pParent);
        case ID_rcmemberdata:
            return std::make_unique<CRcBeamColumnDataDlg>(m_pParent);
        case ID_rcplatedata:
            return std::make_unique<CRcPlateDataDlg>(m_pParent);
        default:
            return nullptr;
        }
    }

    std::unique_ptr<kyFormModel> MakeForm(int id) override
    {
        switch (id) {
        case ID_rcmodel:
            return std::make_unique<CConcreteDesignOptionsDlg>(m_pParent);
        case ID_rcexclude:
            return std::make_unique<CElementExcludeDlg>(m_pParent);
        case ID_crackingfactor:
            return std::make_unique<CElementCrackingFactorDlg>(m_pParent);
        default:
            return nullptr;
        }
    }

    int ShowTable(kyTableBinding& table) override
    {
        // The static type doesn't tell that the table is a window, hence the checked cast; a table
        // without a CkvsGridDialog behind it is not shown and counts as cancelled.
        auto* dialog = dynamic_cast<CkvsGridDialog*>(&table);
        return dialog ? dialog->DoModal() : kyIDCANCEL;
    }

    int ShowForm(kyFormModel& form) override
    {
        auto* dialog = dynamic_cast<CkvsFormDialog*>(&form);
        return dialog ? dialog->DoModal() : kyIDCANCEL;
    }

private:
    wxWindow* m_pParent;
};

} // namespace

void AddConcreteDialogs(kyCommandRegistry& commands, std::function<wxWindow*()> parent)
{
    // The parent is asked for when a host is made, not at registration, so the main frame need not
    // exist yet when the commands are added.
    AddConcreteCommands(commands, [parent] { return std::make_unique<kyWxConcreteHost>(parent()); });
}
