#include "gui/CMainViewDisplay.h"

#include <wx/app.h>

#include "app/shell/CMainDoc.h"
#include "app/shell/kvsCommandIds.h"
#include "dialogs/core/commands/kyDisplayCommands.h"
#include "dialogs/wx/CkvsFormDialog.h"
#include "gui/CMainFrame.h"
#include "gui/CMainView.h"
#include "gui/kvsWxCommandIds.h"

int CMainViewDisplayHost::ShowForm(kyFormModel& form)
{
    CkvsFormDialog dlg(m_View.GetFrame(), form);
    return dlg.DoModal();
}

void CMainViewDisplayHost::Repaint()
{
    if (m_View.IsActiveView())
        m_View.FillLoadCombinationBox();
    m_View.Repaint();
}

void AppendResultDisplayItems(wxMenu& view)
{
    using namespace kvsCmd;
    view.AppendSeparator();
    view.Append(WxIdOf(ID_annotate), "&Annotate...");
    view.Append(WxIdOf(ID_loaddiagram), "Load Dia&gram...");
    auto* diagrams = new wxMenu;
    diagrams->Append(WxIdOf(ID_momentshear), "&Shear && Moment Diagram...");
    diagrams->Append(WxIdOf(ID_deflection), "&Deflection Diagram...");
    diagrams->Append(WxIdOf(ID_contour), "&Contour Diagram...");
    diagrams->Append(WxIdOf(ID_modeshape), "&Mode Shape...");
    diagrams->AppendSeparator();
    diagrams->Append(WxIdOf(ID_qcontour), "Fast C&ontours", "Show or hide contours");
    diagrams->Append(WxIdOf(ID_qm_and_v), "Fast &V && M Diagrams", "Show or hide member shear or moment diagram");
    diagrams->AppendSeparator();
    diagrams->AppendCheckItem(WxIdOf(ID_unity), "&Unity Check\tF11");
    diagrams->AppendCheckItem(WxIdOf(ID_animate), "&Response Animation\tF12");
    view.AppendSubMenu(diagrams, "Result D&iagrams");
    auto* options = new wxMenu;
    options->AppendCheckItem(WxIdOf(ID_showgrid), "&Drawing Grid\tF7");
    options->AppendCheckItem(WxIdOf(ID_showaxis), "Global &Axes\tF5");
    options->AppendCheckItem(WxIdOf(ID_showlegend), "Contour &Legend");
    view.AppendSubMenu(options, "O&ptions");
}

void AppendRcDiagramItems(wxMenu& concrete)
{
    auto* diagrams = new wxMenu;
    diagrams->Append(WxIdOf(kvsCmd::ID_rcenvelopediagram), "RC &Member Envelope Diagram...");
    diagrams->Append(WxIdOf(kvsCmd::ID_rcenvelopecontour), "RC &Plate Envelope Contour...");
    concrete.AppendSubMenu(diagrams, "&Diagrams");
}

bool CMainView::RunDisplayCommand(wxEvent& event)
{
    const int id = CommandIdOf(event.GetId());
    if (!IsDisplayCommand(id) || !m_pCore)
        return false;
    if (event.GetEventType() == wxEVT_UPDATE_UI) {
        auto& ui = static_cast<wxUpdateUIEvent&>(event);
        ui.Enable(true);
        if (const int check = DisplayCommandCheck(id, *m_pCore); check >= 0 && ui.IsCheckable())
            ui.Check(check != 0);
        return true;
    }
    if (event.GetEventType() != wxEVT_MENU)
        return false;
    auto* frame = wxTheApp ? dynamic_cast<CMainFrame*>(wxTheApp->GetTopWindow()) : nullptr;
    if (frame && !frame->FirstRouting(event, "CMainView.display"))
        return true;
    CMainViewDisplayHost host(*this);
    ::RunDisplayCommand(id, *m_pCore, host);
    return true;
}
