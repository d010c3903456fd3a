/*
 * Shows the forms of the property commands, choosing the dialog by the form's run-time type. Eight
 * form types have a dialog class of their own, which receives a copy of the form and hands its
 * values back; the rest go into the general form dialog.
 */
#include "gui/CMainDocWxProperties.h"

#include "app/shell/kvsCommandIds.h"
#include "dialogs/core/commands/kyPropertyCommands.h"
#include "dialogs/wx/CElementOptionDialogs.h"
#include "dialogs/wx/CEntryDialogs.h"
#include "gui/kvsWxCommandIds.h"

namespace {

using namespace kvsCmd;

// The form shown in its own dialog, whose handlers carry the form's rules (presets, torsion at one end).
template <typename Dialog, typename Form> bool ShowAs(kyFormModel& form, wxWindow* parent, int& answer)
{
    // A form of another type gives false with the answer untouched, so the caller can try the next
    // pair.
    auto* f = dynamic_cast<Form*>(&form);
    if (!f)
        return false;
    Dialog dialog(parent);
    static_cast<Form&>(dialog) = *f;
    // The values are copied back whatever the answer, Cancel included, so the caller must check it
    // before using them.
    answer = dialog.DoModal();
    *f = static_cast<Form&>(dialog);
    return true;
}

class kyWxPropertyHost : public kySelectionCommandHost {
public:
    explicit kyWxPropertyHost(wxWindow* parent) : m_pParent(parent) {}

    int ShowForm(kyFormModel& form) override
    {
        int answer = kyIDCANCEL;
        // The chain stops at the first match, so one dialog opens: for a kyLocalAngleForm six
        // casts fail and the seventh pair shows CLocalAngleDlg. A form type derived from another
        // in the list would have to stand before it.
        if (ShowAs<CSuptDlg, kySupportForm>(form, m_pParent, answer) ||
            ShowAs<CSpringDlg, kySpringForm>(form, m_pParent, answer) ||
            ShowAs<CCoupledSpringDlg, kyCoupledSpringForm>(form, m_pParent, answer) ||
            ShowAs<CMomentReleasesDlg, kyMomentReleasesForm>(form, m_pParent, answer) ||
            ShowAs<CElementActivationDlg, kyElementActivationForm>(form, m_pParent, answer) ||
            ShowAs<CElementSelfWeightDlg, kyElementSelfWeightForm>(form, m_pParent, answer) ||
            ShowAs<CLocalAngleDlg, kyLocalAngleForm>(form, m_pParent, answer) ||
            ShowAs<CTensionCompressionOnlyDlg, kyTensionCompressionOnlyForm>(form, m_pParent, answer))
            return answer;
        CkvsFormDialog dialog(m_pParent, form);
        return dialog.DoModal();
    }
    // This host shows neither of these two models and answers as if cancelled.
    int ShowProperties(kySelectByPropertiesModel&) override { return kyIDCANCEL; }
    int ShowNamedSelections(kyNamedSelectionModel&) override { return kyIDCANCEL; }

private:
    wxWindow* m_pParent;
};

} // namespace

void AddPropertyDialogs(kyCommandRegistry& commands, std::function<wxWindow*()> parent)
{
    AddPropertyCommands(commands, [parent] { return std::make_unique<kyWxPropertyHost>(parent()); });
}
