// The model view's assign dialogs and pick-assign modes: the Assign menu, the design menus' assign items,
// the dialogs the view keeps for its life, and the picks of the modes.
#pragma once

#include <wx/menu.h>

#include "dialogs/core/commands/kyPickAssignCommands.h"

class CMainViewAssign : public kyPickAssignHost {
public:
    explicit CMainViewAssign(wxWindow* parent) : m_pParent(parent) {}
    int ShowAssignForm(int mode, kyFormModel& form) override;
    kyAssignTemplates m_Templates;

private:
    wxWindow* m_pParent;
};
