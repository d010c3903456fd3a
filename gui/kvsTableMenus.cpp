#include "gui/kvsTableMenus.h"

#include <wx/menu.h>

#include "app/shell/kvsCommandIds.h"
#include "gui/CMainDocWxProperties.h"
#include "gui/CMainDocWxSelection.h"
#include "gui/CMainDocWxSettings.h"
#include "gui/CMainViewEditing.h"
#include "gui/CMainViewInput.h"
#include "gui/kvsWxCommandIds.h"
#include "gui/kyAutoMeshMenu.h"
#include "gui/kyConstraintMenus.h"

using namespace kvsCmd;

wxMenu* BuildGeometryMenu()
{
    auto* geometry = new wxMenu;
    geometry->Append(WxIdOf(ID_material), "&Materials...");
    geometry->Append(WxIdOf(ID_section), "&Sections...");
    geometry->Append(WxIdOf(ID_thickness), "&Thicknesses...");
    geometry->AppendSeparator();
    geometry->Append(WxIdOf(ID_levels), "&Levels...");
    AppendGeometryPropertyItems(*geometry);
    AppendConstraintItems(*geometry);
    AppendDrawingItems(*geometry);
    AppendDrawingGridItem(*geometry);
    AppendGenerateMenu(*geometry);
    AppendAutoMeshMenu(*geometry);
    return geometry;
}

wxMenu* BuildLoadsMenu()
{
    auto* loads = new wxMenu;
    loads->Append(WxIdOf(ID_loadcase), "Load &Cases...");
    loads->Append(WxIdOf(ID_loadcomb), "Load C&ombinations...");
    loads->AppendSeparator();
    loads->Append(WxIdOf(ID_areaload), "&Area Loads...");
    AppendLoadsPropertyItems(*loads);
    AppendLoadItems(*loads);
    return loads;
}

void AppendInputDataTables(wxMenu* input)
{
    input->Append(WxIdOf(ID_nodedata), "&Nodes...");
    input->Append(WxIdOf(ID_memberdata), "&Members...");
    input->Append(WxIdOf(ID_shelldata), "&Shell4s...");
    input->Append(WxIdOf(ID_brickdata), "&Bricks...");
    input->AppendSeparator();
    input->Append(WxIdOf(ID_material), "M&aterials...");
    input->Append(WxIdOf(ID_section), "S&ections...");
    input->Append(WxIdOf(ID_thickness), "&Thicknesses...");
    input->AppendSeparator();
    input->Append(WxIdOf(ID_supportdata), "Su&pports...");
    auto* springs = new wxMenu;
    springs->Append(WxIdOf(ID_nodalspringdata), "&Nodal Springs...");
    springs->Append(WxIdOf(ID_cspringdata), "&Coupled Springs...");
    springs->Append(WxIdOf(ID_linespringdata), "&Line Springs...");
    springs->Append(WxIdOf(ID_surfacespringdata), "&Surface Springs...");
    input->AppendSubMenu(springs, "Sp&rings");
    input->Append(WxIdOf(ID_releasedata), "Member &Releases...");
    input->Append(WxIdOf(ID_diaphragmdata), "D&iaphragms...");
    input->Append(WxIdOf(ID_multidofdata), "M&ulti-DOF Constraints...");
    input->AppendSeparator();
    input->Append(WxIdOf(ID_loadcase), "Load &Cases...");
    input->Append(WxIdOf(ID_loadcomb), "Load C&ombinations...");
    input->Append(WxIdOf(ID_nodalloaddata), "No&dal Loads...");
    input->Append(WxIdOf(ID_pointloaddata), "P&oint Loads...");
    input->Append(WxIdOf(ID_lineloaddata), "&Line Loads...");
    input->Append(WxIdOf(ID_arealoaddata), "Area Loa&ds...");
    input->Append(WxIdOf(ID_surfaceloaddata), "Surface Loads...");
    input->Append(WxIdOf(ID_selfweight), "Self &Weights...");
    auto* thermal = new wxMenu;
    thermal->Append(WxIdOf(ID_mthermaldata), "&Member Thermal Loads...");
    thermal->Append(WxIdOf(ID_sthermaldata), "&Shell4 Thermal Loads...");
    thermal->Append(WxIdOf(ID_bthermaldata), "&Brick Thermal Loads...");
    input->AppendSubMenu(thermal, "T&hermal Loads");
    input->Append(WxIdOf(ID_calcmassdata), "Calculated Masses (Read-Only)...");
    input->Append(WxIdOf(ID_massdata), "Additional Masses...");
    input->Append(WxIdOf(ID_driftnodesdata), "Story Drift Nodes...");
    input->AppendSeparator();
    input->Append(WxIdOf(ID_commentdata), "Comments...");
}
