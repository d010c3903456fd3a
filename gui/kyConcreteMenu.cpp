#include "gui/kyConcreteMenu.h"

#include <wx/menu.h>

#include "app/shell/kvsCommandIds.h"
#include "gui/kvsWxCommandIds.h"
#include "gui/kyResultMenus.h"

using namespace kvsCmd;

wxMenu* BuildConcreteDesignMenu()
{
    auto add = [](wxMenu* m, int id, const char* text) { m->Append(WxIdOf(id), text); };
    auto* menu = new wxMenu;
    add(menu, ID_rcmaterial, "RC &Materials...");
    auto* criteria = new wxMenu;
    add(criteria, ID_rcmodel, "&Model Design Criteria...");
    add(criteria, ID_rcbeam, "&Beam Design Criteria...");
    add(criteria, ID_rccolumn, "&Column Design Criteria...");
    add(criteria, ID_rcplate, "&Plate Design Criteria...");
    criteria->AppendSeparator();
    add(criteria, ID_rcexclude, "&Exclude Elements...");
    add(criteria, ID_crackingfactor, "Cracking &Factors...");
    menu->AppendSubMenu(criteria, "Design &Criteria");
    auto* input = new wxMenu;
    add(input, ID_rcmemberdata, "RC &Member Input...");
    add(input, ID_rcplatedata, "RC &Plate Input...");
    menu->AppendSubMenu(input, "Design &Input");
    menu->AppendSeparator();
    add(menu, ID_rcrun, "&Perform Design");
    menu->AppendSeparator();
    wxMenu* output = BuildDesignOutputMenu();
    auto* interaction = new wxMenu;
    add(interaction, ID_rcsection, "&Sections...");
    add(interaction, ID_pmx_plus, "P-Mx (&+)...");
    add(interaction, ID_pmx_minus, "P-Mx (&-)...");
    add(interaction, ID_pmy_plus, "P-My (+)...");
    add(interaction, ID_pmy_minus, "P-My (-)...");
    add(interaction, ID_pmxmy, "P-Mx-&My...");
    add(interaction, ID_interactiondiagram, "&Print Diagrams...");
    output->AppendSubMenu(interaction, "&Flexural/Axial Interaction");
    add(output, ID_rcreport, "RC R&eport...");
    menu->AppendSubMenu(output, "Design &Output");
    auto* tools = new wxMenu;
    add(tools, ID_rebardatabase, "&Rebar Database...");
    add(tools, ID_kfactor, "&K Calculator...");
    add(tools, ID_rcrectas, "Quick &R-Beam Flexural Design...");
    add(tools, ID_rcteeas, "Quick &T-Beam Flexural Design...");
    menu->AppendSubMenu(tools, "RC &Tools");
    return menu;
}
