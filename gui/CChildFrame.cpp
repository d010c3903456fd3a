#include "gui/CChildFrame.h"

#include "gui/CMainView.h"

CChildFrame::CChildFrame(wxDocument* doc, wxView* view, wxAuiMDIParentFrame* parent)
{
    // Made here, not by the base's constructor: the realization that Create may handle at once reaches this
    // class's handler only once this class is constructed.
    Create(doc, view, parent, wxID_ANY, doc->GetUserReadableName());
    // The notebook gives a window with menus of its own (a report's) the frame's menu bar, but leaves them
    // there when a window without (a model's) comes forward: the frame's own come back here.
    Bind(wxEVT_ACTIVATE, [this](wxActivateEvent& e) {
        if (e.GetActive() && !GetMenuBar() && GetMDIParentFrame())
            GetMDIParentFrame()->SetChildMenuBar(nullptr);
        e.Skip();
    });
    // A window made while a report is in front came forward before the handler above was bound.
    if (wxAuiMDIParentFrame* frame = GetMDIParentFrame(); frame && frame->GetActiveChild() == this && !GetMenuBar())
        frame->SetChildMenuBar(nullptr);
}

void CChildFrame::Activate()
{
    if (auto* view = dynamic_cast<CMainView*>(GetView()))
        view->ShowOnTop();
    Refresh(true);
    wxDocChildFrameAny<wxAuiMDIChildFrame, wxAuiMDIParentFrame>::Activate();
}

#ifdef __WXGTK__
void CChildFrame::GTKHandleRealized()
{
    wxWindow::GTKHandleRealized();
}
#endif
