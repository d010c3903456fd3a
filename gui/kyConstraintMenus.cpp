#include "gui/kyConstraintMenus.h"

#include <wx/menu.h>

#include "app/shell/kvsCommandIds.h"
#include "gui/kvsWxCommandIds.h"

using namespace kvsCmd;

void AppendConstraintItems(wxMenu& geometry)
{
    geometry.AppendSeparator();
    auto* constraints = new wxMenu;
    constraints->Append(WxIdOf(ID_inclinedroller), "&Inclined Rollers...");
    constraints->Append(WxIdOf(ID_equalconstraint), "&Equal Constraints...");
    constraints->Append(WxIdOf(ID_genericconstraint), "&Generic Constraints...");
    geometry.AppendSubMenu(constraints, "M&ulti-DOF Constraints");
    geometry.Append(WxIdOf(ID_threepointorientation), "&3-Point Member Orientation...");
}

void AppendLocalAxesItems(wxMenu& edit)
{
    edit.AppendSeparator();
    auto* shells = new wxMenu;
    shells->Append(WxIdOf(ID_matchx), "Match Local &x-Axes with Source...");
    shells->Append(WxIdOf(ID_matchz), "Match Local &z-Axes with Source...");
    shells->Append(WxIdOf(ID_alignz), "Align Local z-Axes with &Reference Point...");
    shells->Append(WxIdOf(ID_aligny), "Align Local &y-Axes with Reference Point...");
    edit.AppendSubMenu(shells, "Match/Align Local Axes &For Shells");
    edit.Append(WxIdOf(ID_threepointorientation), "&3-Point Member Orientation...");
}
