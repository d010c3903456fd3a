/*
 * Lets the section pool form open the AISC shape table as a modal child dialog and takes back the
 * picked names only when it ends with OK.
 */
#include "dialogs/wx/CSteelDesignDialogs.h"

#include "dialogs/wx/CPropertyTableDialogs.h"

CSteelSectionPoolDlg::CSteelSectionPoolDlg(wxWindow* parent)
    : kySteelSectionPoolForm(), CkvsFormDialog(parent, static_cast<kySteelSectionPoolForm&>(*this))
{
    m_runAiscViewer = [this](kyAiscShapeViewer& viewer) {
        CAiscDataDlgEx dialog(this);
        // Copies just the viewer part; the window part of the dialog stays its own.
        static_cast<kyAiscShapeViewer&>(dialog) = viewer;
        const int end = dialog.DoModal();
        if (end == kyIDOK)
            viewer.m_selectedNames = dialog.m_selectedNames;
        return end;
    };
}
