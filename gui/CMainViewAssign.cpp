/*
 * Runs the assign commands and the picks that follow them. A command shows its form over the
 * templates kept in CMainViewAssign and may leave the view in a pick-assign mode. In such a mode
 * OnInputMouse hands a left press to BeginAssignPick, which starts a band, and the band's end to
 * EndAssignPick, which picks what was hit and assigns the template entries to it. The two halves
 * share m_Projected and m_nTrackAssignMode.
 */
#include "gui/CMainViewAssign.h"

#include <wx/app.h>

#include "app/shell/CMainDoc.h"
#include "app/shell/kvsCommandIds.h"
#include "app/view/kyPicking.h"
#include "dialogs/wx/CkvsFormDialog.h"
#include "gui/CMainFrame.h"
#include "gui/CMainView.h"
#include "gui/kvsWxCommandIds.h"
#include "shared/kyTracker.h"
#include "tools/kvsHost.h"
#include "tools/kyException.h"

int CMainViewAssign::ShowAssignForm(int, kyFormModel& form)
{
    // Built for each opening over the entries the view keeps.
    CkvsFormDialog dlg(m_pParent, form);
    return dlg.DoModal();
}

// Made on first use and then kept, so entries in m_Templates carry over from one form to the next
// and to the picks.
CMainViewAssign& CMainView::Assign()
{
    if (!m_pAssign)
        m_pAssign = std::make_unique<CMainViewAssign>(GetFrame());
    return *m_pAssign;
}

bool CMainView::RunAssignCommand(wxEvent& event)
{
    const int mode = AssignModeOfCommand(CommandIdOf(event.GetId()));
    if (mode == 0 || !m_pCore)
        return false;
    CMainDoc& doc = m_pCore->Doc();
    if (event.GetEventType() == wxEVT_UPDATE_UI) {
        static_cast<wxUpdateUIEvent&>(event).Enable(!doc.IsLocked());
        return true;
    }
    if (event.GetEventType() != wxEVT_MENU)
        return false;
    auto* frame = wxTheApp ? dynamic_cast<CMainFrame*>(wxTheApp->GetTopWindow()) : nullptr;
    if (frame && !frame->FirstRouting(event, "CMainView.assign"))
        return true;
    if (doc.IsLocked())
        return true;
    try {
        // The leading :: reaches the free function, which this member of the same name would hide.
        // A true result switches the mouse to the command's mode; after false or an exception the
        // old mode stays.
        if (::RunAssignCommand(mode, Assign().m_Templates, doc, m_pCore->m_ViewSetting, Assign()))
            m_MouseMode = mode;
    } catch (const kyException& e) {
        GetHost().MessageBox(e.what(), "Ostrel", kyMB_OK, kyMB_ICONERROR, kyIDOK);
    }
    SetModeCursor();
    Repaint();
    return true;
}

bool CMainView::BeginAssignPick(int x, int y)
{
    if (!IsPickAssignMode(m_MouseMode))
        return false;
    CMainDoc& doc = m_pCore->Doc();
    // A model locked since the mode began takes no more entries.
    if (doc.IsLocked())
        return true;
    doc.SelectAll(0, 0);
    m_Projected = ProjectNodes(*m_pCore);
    const bool traditional = GetHost().GetProfileInt("Preferences", "UseTraditionalSelectionRectangle", 0);
    m_pTracker = std::make_unique<kyTracker>(kyTracker::Shape::Rectangle, traditional);
    wxWindow* holder = wxWindow::GetCapture();
    if (!m_pTracker->Begin(CPoint(x, y), holder && holder != Canvas())) {
        m_pTracker.reset();
        return true;
    }
    // Set once the band has begun, so a refused Begin leaves 0, which OnInputMouse reads as an
    // ordinary selection.
    m_nTrackAssignMode = m_MouseMode;
    if (!Canvas()->HasCapture())
        Canvas()->CaptureMouse();
    return true;
}

void CMainView::EndAssignPick(bool dragged, const kyTrackRect& r)
{
    // Taken and cleared before the picking can throw, so the next band is not mistaken for an
    // assign.
    const int mode = m_nTrackAssignMode;
    m_nTrackAssignMode = 0;
    CMainDoc& doc = m_pCore->Doc();
    kyAssignTemplates& t = Assign().m_Templates;
    const kyPickRect rect{r.left, r.top, r.right, r.bottom};
    const int hint = PickForAssign(doc, m_Projected, dragged, rect, PickAssignMask(mode, t.springs.m_nSpringKind));
    AddHistoryLine(SelectionCountsText(doc));
    if (hint != 0)
        ApplyPickAssign(mode, t, doc, m_pCore->m_ViewSetting);
}
