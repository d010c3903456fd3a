// Geometry > Auto-Mesh Shell4s.
#pragma once

class wxMenu;

// The submenu appended to the Geometry menu: the mesh model's editing commands, then its files and runs.
void AppendAutoMeshMenu(wxMenu& geometry);
