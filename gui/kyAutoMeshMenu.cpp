#include "gui/kyAutoMeshMenu.h"

#include <wx/menu.h>

#include "app/shell/kvsCommandIds.h"
#include "gui/kvsWxCommandIds.h"

using namespace kvsCmd;

void AppendAutoMeshMenu(wxMenu& geometry)
{
    auto* mesh = new wxMenu;
    mesh->Append(WxIdOf(ID_meshaddregion), "Add &Region...");
    mesh->Append(WxIdOf(ID_meshaddhole), "Add &Hole...");
    mesh->Append(WxIdOf(ID_meshaddinternalpoints), "Add &Internal Points...");
    mesh->Append(WxIdOf(ID_meshaddtree), "Add &Tree...");
    mesh->AppendSeparator();
    mesh->Append(WxIdOf(ID_mesheditregion), "&Edit Region...");
    mesh->Append(WxIdOf(ID_meshedithole), "Edit H&ole...");
    mesh->Append(WxIdOf(ID_mesheditinternalpoints), "Edit Internal &Points...");
    mesh->Append(WxIdOf(ID_meshedittree), "Edit Tr&ee...");
    mesh->AppendSeparator();
    mesh->Append(WxIdOf(ID_meshdeleteregion), "&Delete Region...");
    mesh->Append(WxIdOf(ID_meshdeletehole), "Delete Ho&les...");
    mesh->Append(WxIdOf(ID_meshdeleteinternalpoints), "Delete I&nternal Points...");
    mesh->Append(WxIdOf(ID_meshdeletetree), "Delete Tree&s...");
    mesh->AppendSeparator();
    mesh->Append(WxIdOf(ID_meshactivate), "&Activate Regions...");
    mesh->Append(WxIdOf(ID_meshclear), "&Clear Mesh Model");
    // Mesh files and runs
    mesh->AppendSeparator();
    mesh->Append(WxIdOf(ID_meshsavefile), "Sa&ve Mesh Model To File...");
    mesh->Append(WxIdOf(ID_meshloadfile), "Load &Mesh Model From File...");
    mesh->AppendSeparator();
    mesh->Append(WxIdOf(ID_meshgenerate), "&Generate Mesh...");
    mesh->Append(WxIdOf(ID_meshgeneratefromfile), "Generate Mesh &From File...");
    geometry.AppendSubMenu(mesh, "A&uto-Mesh Shell4s");
}
