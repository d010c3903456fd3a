// The model view's display commands on the menus: result diagrams, contours, mode shapes, load diagrams,
// annotations and the concrete member envelope.
#pragma once

#include <wx/menu.h>

#include "dialogs/core/commands/kyDisplayCommands.h"

class CMainView;

// The view's display commands show their forms over the view's frame and repaint the view.
class CMainViewDisplayHost : public kyDisplayCommandHost {
public:
    explicit CMainViewDisplayHost(CMainView& view) : m_View(view) {}
    int ShowForm(kyFormModel& form) override;
    void Repaint() override;

private:
    CMainView& m_View;
};
