#include "CChildFrame.h"

CChildFrame::CChildFrame(wxDocument* doc, wxView* view, wxAuiMDIParentFrame* parent)
    : wxDocChildFrameAny<wxAuiMDIChildFrame, wxAuiMDIParentFrame>(doc, view, parent, wxID_ANY,
                                                                  doc->GetUserReadableName())
{
}

void CChildFrame::Activate()
{
    Refresh(true);
    wxDocChildFrameAny<wxAuiMDIChildFrame, wxAuiMDIParentFrame>::Activate();
}
