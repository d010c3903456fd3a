#include "CChildFrame.h"

#include "CMainView.h"

CChildFrame::CChildFrame(wxDocument* doc, wxView* view, wxAuiMDIParentFrame* parent)
    : wxDocChildFrameAny<wxAuiMDIChildFrame, wxAuiMDIParentFrame>(doc, view, parent, wxID_ANY,
                                                                  doc->GetUserReadableName())
{
}

void CChildFrame::Activate()
{
    if (auto* view = dynamic_cast<CMainView*>(GetView()))
        view->ShowOnTop();
    Refresh(true);
    wxDocChildFrameAny<wxAuiMDIChildFrame, wxAuiMDIParentFrame>::Activate();
}
