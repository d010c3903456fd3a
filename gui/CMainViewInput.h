// The model view's side of drawing, query and picking: what the view logic asks of its window, and the
// menus of the drawing and selection commands.
#pragma once

#include <wx/menu.h>

#include "app/view/kyViewInput.h"

class CMainView;

class CMainViewInputWindow : public kyViewInputWindow {
public:
    explicit CMainViewInputWindow(CMainView& view) : m_View(view) {}
    CkvsCommandPane* Pane() override;
    void AddHistoryLine(const std::string& line) override;
    void SetMessageText(const std::string& text) override;
    void SetCoordinateText(const std::string& text) override;
    void PostCommand(int id) override;
    void ShowQuery(int code, int entity) override;
    void Repaint() override;
    bool AskAreaLoad(kyAreaload& load, int& loadCase) override;
    bool AskDiaphragm(bool& picked, int& plane) override;

private:
    CMainView& m_View;
};

// The view's right-button menu in the select modes.
wxMenu* BuildViewContextMenu();
