// The model view's option and toggle commands: render options and Quick Render, the diaphragm and mesh
// renders, the drawing grid, the unity check colours, clearing annotations, the plate envelope contour, the
// graphic scales and Redraw. Each rebuilds only the display lists its change reaches.
#pragma once

class CMainViewCore;
class kyDisplayCommandHost;
struct CViewSetting;

bool IsViewOptionCommand(int commandId);
// Runs the command on the view; false when the id is none of these.
bool RunViewOptionCommand(int commandId, CMainViewCore& view, kyDisplayCommandHost& host);
// The check mark of the command's menu item: -1 none, else 0 or 1.
int ViewOptionCheck(int commandId, const CMainViewCore& view);

// Quick Render's next state of the render switches; a model with four-node shells also steps through the
// rendered thickness.
void QuickRender(CViewSetting& v, bool hasShell4s);
