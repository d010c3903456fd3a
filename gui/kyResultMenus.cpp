#include "gui/kyResultMenus.h"

#include <wx/menu.h>

#include "app/shell/kvsCommandIds.h"
#include "gui/kvsWxCommandIds.h"

using namespace kvsCmd;

wxMenu* BuildAnalysisResultMenu()
{
    auto* menu = new wxMenu;
    auto add = [](wxMenu* m, int id, const char* text) { m->Append(WxIdOf(id), text); };
    add(menu, ID_nodaldisplacement, "&Nodal Displacements");
    add(menu, ID_storydrift, "Story &Drifts");
    add(menu, ID_supportreaction, "&Support Reactions");
    auto* springs = new wxMenu;
    add(springs, ID_nodalspringreaction, "&Nodal");
    add(springs, ID_cspringreaction, "&Coupled");
    add(springs, ID_linespringreaction, "&Line");
    add(springs, ID_surfacespringreaction, "&Surface");
    menu->AppendSubMenu(springs, "S&pring Reactions");
    add(menu, ID_constraintforce, "Multi-DOF &Constraint Forces && Moments");
    menu->AppendSeparator();
    add(menu, ID_memberendforcemoment, "Member &End Forces && Moments");
    add(menu, ID_msegmentalforcemoment, "Member Se&gmental Results");
    menu->AppendSeparator();
    add(menu, ID_shellforcemoment, "Shell4 &Forces && Moments");
    add(menu, ID_shellnodalresultant, "Shell4 Nodal &Resultants");
    add(menu, ID_sprincipalforcemoment, "Shell4 Principal Forces && &Moments");
    add(menu, ID_shelltopstress, "Shell4 Stresses [&Top]");
    add(menu, ID_shellbottomstress, "Shell4 Stresses [&Bottom]");
    add(menu, ID_shellprincipalstress, "Shell4 Principal Stresses");
    add(menu, ID_brickstress, "Bric&k Stresses");
    add(menu, ID_brickprincipalstress, "Brick Principal Stresses");
    menu->AppendSeparator();
    auto* envelope = new wxMenu;
    add(envelope, ID_nodaldisplacementenvelope, "&Nodal Displacements...");
    add(envelope, ID_supportreactionenvelope, "&Support Reactions...");
    add(envelope, ID_msegmentalforcemomentenvelope, "&Member Segmental Results...");
    menu->AppendSubMenu(envelope, "En&velope");
    menu->AppendSeparator();
    add(menu, ID_eigenvalue, "Eigen&values");
    add(menu, ID_eigenvector, "Eigenvect&ors");
    add(menu, ID_participationfactors, "Mode Participation F&actors");
    auto* modal = new wxMenu;
    add(modal, ID_modaldisplacementsx, "Modal Displacements S&X");
    add(modal, ID_modaldisplacementsy, "Modal Displacements S&Y");
    add(modal, ID_modaldisplacementsz, "Modal Displacements S&Z");
    menu->AppendSubMenu(modal, "Modal D&isplacements");
    auto* inertia = new wxMenu;
    add(inertia, ID_inertiaforcesx, "Inertia Forces S&X");
    add(inertia, ID_inertiaforcesy, "Inertia Forces S&Y");
    add(inertia, ID_inertiaforcesz, "Inertia Forces S&Z");
    menu->AppendSubMenu(inertia, "&Inertial Forces");
    auto* combinations = new wxMenu;
    add(combinations, ID_modalcombodisplacements, "&Nodal Displacements");
    add(combinations, ID_modalcombsupportreactions, "&Support Reactions");
    add(combinations, ID_modalcombnodalspringreactions, "Nodal S&pring Reactions");
    add(combinations, ID_modalcombcspringreactions, "&Coupled Spring Reactions");
    add(combinations, ID_modalcomblinespringreactions, "&Line Spring Reactions");
    add(combinations, ID_modalcombsurfacespringreactions, "S&urface Spring Reactions");
    add(combinations, ID_modalcombconstraintforce, "Multi-DOF Constraint Forces && &Moments");
    add(combinations, ID_modalcombmemberendforcesmoments, "Member &End Forces && Moments");
    add(combinations, ID_modalcombmembersegmentalresults, "Member Se&gmental Results");
    add(combinations, ID_modalcombshell4forcesmoments, "Shell4 &Forces && Moments");
    add(combinations, ID_modalcombbrickstresses, "&Brick Stresses");
    combinations->AppendSeparator();
    add(combinations, ID_modalcombbaseshear, "Base S&hears");
    menu->AppendSubMenu(combinations, "Modal Com&binations");
    return menu;
}

wxMenu* BuildDesignOutputMenu()
{
    auto* menu = new wxMenu;
    menu->Append(WxIdOf(ID_rcenvelope), "RC Analysis &Envelope");
    menu->Append(WxIdOf(ID_woodarmer), "&Wood-Armer Moments");
    menu->Append(WxIdOf(ID_rcbeamresult), "RC &Beam Results");
    menu->Append(WxIdOf(ID_rccolresult), "RC &Column Results");
    menu->Append(WxIdOf(ID_rcshearresult), "Member &Shear Results");
    menu->Append(WxIdOf(ID_rcplateresult), "RC &Plate Results");
    return menu;
}

void AppendStatisticsItem(wxMenu& file)
{
    file.Append(WxIdOf(ID_statistics), "S&tatistics");
}
