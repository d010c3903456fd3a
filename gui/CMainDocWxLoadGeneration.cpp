/*
 * Gives the load generation commands a host that builds the pattern load or moving load dialog by
 * id and shows it modally. The dialog travels as a kyTableBinding and is cast back for showing.
 */
#include "gui/CMainDocWxLoadGeneration.h"

#include "app/shell/kvsCommandIds.h"
#include "dialogs/core/commands/kyLoadGenerationCommands.h"
#include "dialogs/wx/CLoadGeneratorDialogs.h"
#include "gui/kvsWxCommandIds.h"

using namespace kvsCmd;

namespace {

// The dialog classes are the bindings themselves.
class kyWxGeneratorHost : public kyTableCommandHost {
public:
    explicit kyWxGeneratorHost(wxWindow* parent) : m_pParent(parent) {}

    std::unique_ptr<kyTableBinding> MakeTable(int id) override
    {
        if (id == ID_patternload)
            return std::make_unique<CPatternLoadDataDlg>(m_pParent);
        if (id == ID_movingload)
            return std::make_unique<CMovingLoadDlg>(m_pParent);
        // Any other id has no table here, and the caller gets null.
        return nullptr;
    }
    int ShowTable(kyTableBinding& table) override
    {
        // A binding that isn't a grid dialog is reported as cancelled without anything being
        // shown.
        auto* dialog = dynamic_cast<CkvsGridDialog*>(&table);
        return dialog ? dialog->DoModal() : kyIDCANCEL;
    }

private:
    wxWindow* m_pParent;
};

} // namespace

void AddLoadGenerationDialogs(kyCommandRegistry& commands, std::function<wxWindow*()> parent)
{
    AddLoadGenerationCommands(commands, [parent] { return std::make_unique<kyWxGeneratorHost>(parent()); });
}
