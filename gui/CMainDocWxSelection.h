// The selection, named-selection and freeze commands of a wx document, with the program's dialogs; and the
// View menu's items for them.
#pragma once

#include <functional>

class CMainViewCore;
class kyCommandRegistry;
class wxWindow;

void AddSelectionDialogs(kyCommandRegistry& commands, std::function<wxWindow*()> parent);
// View > Named Views: views added, renamed or removed stay so, Cancel or not; true when one was recalled
// into the view's camera (the document is then modified).
bool RunNamedViews(CMainViewCore& view, wxWindow* parent);
