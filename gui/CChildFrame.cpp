#include "gui/CChildFrame.h"

#include "gui/CMainView.h"

CChildFrame::CChildFrame(wxDocument* doc, wxView* view, wxAuiMDIParentFrame* parent)
{
    // Made here, not by the base's constructor: the realization that Create may handle at once reaches this
    // class's handler only once this class is constructed.
    Create(doc, view, parent, wxID_ANY, doc->GetUserReadableName());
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
