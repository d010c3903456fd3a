// The child frame of model and report windows: a page of the main frame's notebook, which can be split so
// that two windows stand side by side.
#pragma once

#include <wx/aui/aui.h>
#include <wx/docview.h>

class CChildFrame : public wxDocChildFrameAny<wxAuiMDIChildFrame, wxAuiMDIParentFrame> {
public:
    CChildFrame(wxDocument* doc, wxView* view, wxAuiMDIParentFrame* parent);
    // Brought forward: repainted whole.
    void Activate() override;
#ifdef __WXGTK__
    // The page is a plain widget, not a GTK window: a top-level window's handling of its realization would
    // cast it to one, and GTK complains of every model window.
    void GTKHandleRealized() override;
#endif
};
