/*
 * Connects the concrete tool commands to their wx dialogs through one host class. The Make methods
 * build a dialog and return it as the view, table or form it derives from; the Show methods take
 * that base, cast it back to its dialog class and run it modally. The caller owns the object in
 * between, so it can fill it before showing and read it afterwards.
 */
#include "gui/CMainDocWxConcreteTools.h"

#include <wx/app.h>

#include "dialogs/core/commands/kyConcreteToolCommands.h"
#include "dialogs/wx/CRcToolDialogs.h"
#include "gui/CMainFrame.h"

namespace {

// The dialog classes are the views and forms themselves.
class kyWxConcreteToolHost : public kyConcreteToolHost {
public:
    explicit kyWxConcreteToolHost(wxWindow* parent) : m_pParent(parent) {}

    std::unique_ptr<kyRcColumnResultView> MakeInteraction() override
    {
        return std::make_unique<CRcColumnResultDataDlg>(m_pParent);
    }
    std::unique_ptr<kyRcSectionsView> MakeSections() override { return std::make_unique<CRcSectionsDlg>(m_pParent); }
    std::unique_ptr<kyRebarDatabaseTable> MakeRebarDatabase() override
    {
        return std::make_unique<CRebarDatabaseDlg>(m_pParent);
    }
    // The three calculators take the caller's input by reference in the constructor, besides the
    // parent window.
    std::unique_ptr<kyComputeKForm> MakeComputeK(kyComputeKInput& input) override
    {
        return std::make_unique<CComputeKDlg>(m_pParent, input);
    }
    std::unique_ptr<kyComputeRectAsForm> MakeComputeRectAs(kyComputeRectAsInput& input) override
    {
        return std::make_unique<CComputeRectAsDlg>(m_pParent, input);
    }
    std::unique_ptr<kyComputeTeeAsForm> MakeComputeTeeAs(kyComputeTeeAsInput& input) override
    {
        return std::make_unique<CComputeTeeAsDlg>(m_pParent, input);
    }

    int ShowTable(kyTableBinding& table) override
    {
        auto* dialog = dynamic_cast<CkvsGridDialog*>(&table);
        return dialog ? dialog->DoModal() : kyIDCANCEL;
    }
    int ShowForm(kyFormModel& form) override
    {
        auto* dialog = dynamic_cast<CkvsFormDialog*>(&form);
        return dialog ? dialog->DoModal() : kyIDCANCEL;
    }
    int ShowSections(kyRcSectionsView& sections) override
    {
        // Sections are cast to the very class MakeSections creates, not to a shared grid or form
        // base; another kyRcSectionsView would give kyIDCANCEL unseen.
        auto* dialog = dynamic_cast<CRcSectionsDlg*>(&sections);
        return dialog ? dialog->DoModal() : kyIDCANCEL;
    }

private:
    wxWindow* m_pParent;
};

} // namespace

void AddConcreteToolDialogs(kyCommandRegistry& commands, std::function<wxWindow*()> parent)
{
    // Captures the parent function by value, so the factory stays usable after this call returns.
    AddConcreteToolCommands(commands, [parent] { return std::make_unique<kyWxConcreteToolHost>(parent()); });
}
