// The model window's view: an OpenGL canvas in the child frame that shows the model through the view
// logic of CMainViewCore, turns mouse and keys into camera motions and runs the View menu's camera
// commands. Several views of one document keep their own cameras.
#pragma once

#include <memory>

#include <wx/docview.h>

#include "app/shell/kvsCommandEcho.h"
#include "app/view/CMainViewCore.h"
#include "app/viewgl/kyGLDrawSink.h"
#include "shared/gl/kyglContext.h"

class kyglWxDevice;
class CMainViewAssign;
class CMainViewAnimation;
class CMainViewCanvas;
class CMainViewInputWindow;
class kyTracker;
struct kyTrackRect;
class kyViewInput;
struct kyViewPrintState;
struct kyFont2d;
struct kyFont3d;

class CMainView : public wxView, public kyEchoView, public kyViewWindow {
public:
    CMainView();
    ~CMainView() override;

    // kyEchoView.
    int GetMouseMode() const override { return m_MouseMode; }
    void SendCommand(int id) override;
    void PostCommand(int id) override;
    int m_MouseMode = 5;

    bool OnCreate(wxDocument* doc, long flags) override;
    void OnDraw(wxDC*) override {}
    // The hint is the mask of the lists to rebuild; none rebuilds them all.
    void OnUpdate(wxView* sender, wxObject* hint) override;
    void OnChangeFilename() override;
    bool OnClose(bool deleteWindow) override;
    // The command pane and the toolbar follow the model in front.
    void OnActivateView(bool activate, wxView* activeView, wxView* deactiveView) override;
    // Once the model is read or made: the camera from the document (or from the first view of it) and
    // every list built.
    void OnInitialUpdate();
    bool IsInitialised() const { return m_bInitialised; }
    // Brought to the front of its place in the notebook.
    void ShowOnTop(bool repaint = true);

    CMainViewCore* Core() { return m_pCore.get(); }
    // The OpenGL canvas, null once it is gone.
    wxWindow* Canvas();

    // kyViewWindow.
    bool HasWindow() const override;
    void Repaint() override;
    kyDrawSink* BeginDrawing() override;
    void EndDrawing() override;
    bool IsActiveView() const override;
    void FillLoadCombinationBox() override;
    void AddHistoryLine(const std::string& line) override;
    void SetMessageText(const std::string& text) override;

    // From the canvas.
    void OnPaint();
    void OnSize(int width, int height);
    void OnMouse(wxMouseEvent& event);
    void OnKey(wxKeyEvent& event);
    void OnCanvasGone();
    // The camera has not moved for a while: the whole picture again.
    void OnCameraRested();
    // Posts the command of the document's last keyword to the main frame; nothing when it names none.
    void OnRepeatLastCommand();

    // Drawing, query, picking, the rubber band and the context menu (CMainViewInput.cpp): true when the
    // event or command was theirs.
    bool OnInputMouse(wxMouseEvent& event);
    bool OnInputKey(wxKeyEvent& event);
    bool RunInputCommand(wxEvent& event);
    // Loads, masses and fluid on the selection, Delete and the orphaned nodes (CMainViewEditing.cpp).
    bool RunEditCommand(wxEvent& event);
    void DrawInputOverlay();
    kyViewInput* Input();
    // The point-pick mode, with its cursor and "Please pick a point".
    void StartPointPick();
    // The Assign commands and the pick-assign modes (CMainViewAssign.cpp): true when theirs.
    bool RunAssignCommand(wxEvent& event);
    bool BeginAssignPick(int x, int y);
    void EndAssignPick(bool dragged, const kyTrackRect& rect);
    CMainViewAssign& Assign();
    // The result and load display commands (CMainViewDisplay.cpp): true when theirs.
    bool RunDisplayCommand(wxEvent& event);
    // Render, grid and scale options, capture, the animation and the OpenGL box (CMainViewOptions.cpp).
    bool RunOptionCommand(wxEvent& event);
    // The index of the capture file written, or -1.
    int CaptureImage();
    void ToggleAnimation();
    bool IsAnimating() const;
    // Empty when no context can be made current.
    std::string OpenGLInformation();
    // Print, Print Current View, Print Captured Images and Print Diagrams (CMainViewPrint.cpp): true when
    // theirs.
    bool RunPrintCommand(wxEvent& event);

protected:
    bool TryBefore(wxEvent& event) override;

private:
    bool MakeCurrent();
    void ReleaseGL();
    void ShowStatus();
    void SetModeCursor();
    // A command whose row carries its handler and check mark, and the toolbar's view and drop-down buttons;
    // false for any other id.
    bool RunRowCommand(wxEvent& event);
    // A camera command of the View menu; false for any other id.
    bool RunViewCommand(int id);
    bool IsViewCommand(int id) const;
    // A drag, a held arrow key or a wheel turn moves the camera: quick frames until it rests.
    void CameraMoving();
    // The line ended in the command pane and the commands that set the prompts of typed nodes
    // (CMainViewTyped.cpp); false for any other command.
    bool RunTypedInput(wxEvent& event);
    // Enter or Space in the view: the pane's line when the pane is shown, else the last command again.
    void OnLineKey();

    std::unique_ptr<CMainViewCore> m_pCore;
    CMainViewCanvas* m_pCanvas = nullptr;
    std::unique_ptr<kyglWxDevice> m_pDevice;
    kyglRC m_rc = nullptr;
    kyGLDrawSink m_Sink;
    kyFont2d* m_pFont2d = nullptr;
    kyFont3d* m_pFont3d = nullptr;
    bool m_bInitialised = false;
    bool m_bListsStale = true; // a build came while there was no context yet
    bool m_bPainting = false;
    wxPoint m_DragStart;
    bool m_bDragging = false;
    std::unique_ptr<CMainViewInputWindow> m_pInputWindow;
    std::unique_ptr<kyViewInput> m_pInput;
    std::unique_ptr<kyTracker> m_pTracker;
    std::vector<kyNd> m_Projected; // the nodes where the gesture began
    bool m_bTrackControl = false;
    int m_nTrackAssignMode = 0; // the pick-assign mode whose band is being dragged
    std::unique_ptr<CMainViewAssign> m_pAssign;
    std::unique_ptr<CMainViewAnimation> m_pAnimation;
    std::unique_ptr<kyViewPrintState> m_pPrint;
    void OpenPrintPreview();

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(CMainView);
};
