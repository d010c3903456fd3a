/*
 * Prints the model view in two stages: a command gathers a job and its data into the view's print
 * state, then a printout draws from its own copy of that state, page by page. The picture,
 * capture, report and interaction commands set the job and open a preview, while the direct print
 * command sends the job last set through the print dialog. Pages are drawn by shared page
 * functions on a canvas over the toolkit's device context. The state must be complete before the
 * preview opens, since later changes do not reach the copy.
 */
#include "gui/CMainViewPrint.h"

#include <algorithm>
#include <vector>

#include <wx/app.h>
#include <wx/brush.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/pen.h>
#include <wx/printdlg.h>

#include "app/shell/CMainDoc.h"
#include "app/shell/kvsCommandIds.h"
#include "dialogs/wx/CConcreteDialogs.h"
#include "dialogs/wx/CEnvelopeDlg.h"
#include "dialogs/wx/kyWxDialogPort.h"
#include "gui/CMainApp.h"
#include "gui/CMainFrame.h"
#include "gui/CMainView.h"
#include "gui/kvsWxCommandIds.h"
#include "shared/gl/kyglContour.h"
#include "tools/kvsHost.h"
#include "tools/kvsText.h"
#include "tools/kyException.h"

// The brush is filled only for this one shape and set back to transparent afterwards, so that
// shapes drawn later stay outlines. The lowest byte of the colour is red: 0x000000FF gives
// wxColour(255, 0, 0).
void kyWxPageCanvas::Ellipse(int left, int top, int right, int bottom)
{
    const std::uint32_t c = m_nPenColour; // 0x00BBGGRR
    m_DC.SetBrush(wxBrush(wxColour(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF)));
    m_Chart.Ellipse(left, top, right, bottom);
    m_DC.SetBrush(*wxTRANSPARENT_BRUSH);
}

void kyWxPageCanvas::Rectangle(int left, int top, int right, int bottom)
{
    m_DC.SetBrush(*wxTRANSPARENT_BRUSH);
    // The toolkit wants a width and height, not the far edges: left 10 and right 110 give a width
    // of 100.
    m_DC.DrawRectangle(left, top, right - left, bottom - top);
}

// Draws the image that m_pImage points to; with no valid image, or an empty target, the page is
// left as it is.
void kyWxPageCanvas::DrawImage(int left, int top, int width, int height)
{
    if (!m_pImage || !m_pImage->IsOk() || width <= 0 || height <= 0)
        return;
    // Scaled to the printer's pixels here: the device would otherwise print a screen-sized picture.
    const wxBitmap bitmap(m_pImage->Scale(width, height, wxIMAGE_QUALITY_HIGH));
    m_DC.DrawBitmap(bitmap, left, top);
}

wxImage ToWxImage(const kyImage& image)
{
    if (image.IsNull() || image.width <= 0 || image.height <= 0)
        return wxImage();
    // The pixels are not cleared first, as the loop below writes each of them.
    wxImage out(image.width, image.height, false);
    unsigned char* rgb = out.GetData();
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x, rgb += 3) {
            const unsigned char* p = image.Pixel(x, y);
            // The source has blue first and wxImage has red first: the bytes 10, 20, 30 are stored
            // as 30, 20, 10.
            rgb[0] = p[2], rgb[1] = p[1], rgb[2] = p[0];
        }
    return out;
}

// The document is held by reference, unlike the state, so it must outlive the printout.
CMainViewPrintout::CMainViewPrintout(CMainDoc& doc, const kyViewPrintState& state)
    : wxPrintout("Ostrel"), m_Doc(doc), m_State(state)
{
}

void CMainViewPrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo)
{
    // The same count as in HasPage, so that the range offered and the pages accepted agree.
    const int n = PrintPageCount(m_State.m_nPrintJob, m_Doc, m_Doc.m_ViewImages.size(), m_State.m_PrintPages);
    *minPage = *pageFrom = 1;
    *maxPage = *pageTo = n;
}

// Pages count from 1. The count is taken afresh at each call, because the list of captured images
// is read from the live document.
bool CMainViewPrintout::HasPage(int page)
{
    return page >= 1 &&
           page <= PrintPageCount(m_State.m_nPrintJob, m_Doc, m_Doc.m_ViewImages.size(), m_State.m_PrintPages);
}

// Returns false, which stops the job, only when there is no device context. A page whose data is
// missing stays blank and the job goes on.
bool CMainViewPrintout::OnPrintPage(int page)
{
    wxDC* dc = GetDC();
    if (!dc)
        return false;
    // One logical unit = one printer pixel, in the preview too.
    MapScreenSizeToDevice();
    int w = 0, h = 0, ppiX = 0, ppiY = 0;
    GetPageSizePixels(&w, &h);
    GetPPIPrinter(&ppiX, &ppiY);
    // A printer that reports no vertical resolution is taken as 72 pixels per inch, so the canvas
    // does not report zero.
    kyWxPageCanvas canvas(*dc, w, h, ppiY > 0 ? ppiY : 72);
    const kyPageHeader header = MakePageHeader(m_Doc);
    // The toolkit's page 1 is index 0, which serves both as position in the captured images and as
    // key in the report pages.
    const int index = page - 1;
    switch (m_State.m_nPrintJob) {
    case kPrintView: {
        const wxImage image = ToWxImage(m_State.m_PrintImage);
        // The canvas only borrows the image, so the image has to live until DrawImagePage returns.
        canvas.m_pImage = &image;
        DrawImagePage(canvas, header, index, image.IsOk() ? image.GetWidth() : 0, image.IsOk() ? image.GetHeight() : 0);
        break;
    }
    case kPrintCaptures: {
        if (index >= static_cast<int>(m_Doc.m_ViewImages.size()))
            break;
        // The suffix is joined straight to the document's path, with no separator between them.
        const std::string file = m_Doc.m_strPath + m_Doc.m_ViewImages[static_cast<std::size_t>(index)].suffix;
        wxImage image;
        {
            wxLogNull quiet; // a missing image gives a blank page, not the toolkit's box
            if (!wxFileExists(wxString::FromUTF8(file)) || !image.LoadFile(wxString::FromUTF8(file)))
                break;
        }
        canvas.m_pImage = &image;
        DrawImagePage(canvas, header, index, image.GetWidth(), image.GetHeight());
        break;
    }
    case kPrintInteraction:
        PrintInteractionDiagramPage(canvas, m_Doc, header, index);
        break;
    case kPrintRcReport:
    case kPrintEnvelope:
        // Looked up with find, so a page without an entry is left blank and no empty entry is
        // added to the map.
        if (const auto it = m_State.m_PrintPages.find(index); it != m_State.m_PrintPages.end()) {
            try {
                if (m_State.m_nPrintJob == kPrintRcReport)
                    PrintMemberRcPage(canvas, m_Doc, header, index, it->second);
                else
                    PrintMemberEnvelopePage(canvas, m_Doc, header, index, it->second);
            } catch (const kyException& e) {
                // The error is told here and goes no further: the page keeps what was drawn so
                // far, and the pages after it are still printed.
                GetHost().MessageBox(e.what(), "Ostrel", kyMB_OK, kyMB_ICONWARNING, kyIDOK);
            }
        }
        break;
    default:
        break;
    }
    return true;
}

namespace {

bool IsPrintCommand(int id)
{
    using namespace kvsCmd;
    return id == 57607 || id == ID_printview || id == ID_printcapture || id == ID_interactiondiagram ||
           id == ID_envelopereport || id == ID_rcreport;
}

void Tell(const std::string& text)
{
    GetHost().MessageBox(text, "Ostrel", kyMB_OK, kyMB_ICONWARNING, kyIDOK);
}

} // namespace

// Opens a preview of the current job. The toolkit needs two printouts, one to draw the preview and
// one to print from it, and the preview owns both.
void CMainView::OpenPrintPreview()
{
    CMainDoc& doc = m_pCore->Doc();
    auto* preview = new wxPrintPreview(new CMainViewPrintout(doc, *m_pPrint), new CMainViewPrintout(doc, *m_pPrint),
                                       &m_pPrint->m_PrintData);
    if (!preview->IsOk()) {
        // Deleting the preview deletes its two printouts as well; past this point the preview
        // frame takes over that duty.
        delete preview;
        Tell("There is no printer to preview the pages on.");
        return;
    }
    auto* frame = new wxPreviewFrame(preview, GetFrame(), "Print Preview", wxDefaultPosition, wxSize(900, 700));
    // Builds the canvas and the control bar, so it has to come before the frame is shown.
    frame->Initialize();
    frame->Show();
}

// Returns true when the event is dealt with, even if the command ended in a message or a cancelled
// dialog, and false to let routing go on.
bool CMainView::RunPrintCommand(wxEvent& event)
{
    using namespace kvsCmd;
    const int id = CommandIdOf(event.GetId());
    if (!IsPrintCommand(id))
        return false;
    if (event.GetEventType() == wxEVT_UPDATE_UI) {
        static_cast<wxUpdateUIEvent&>(event).Enable(true);
        return true;
    }
    if (event.GetEventType() != wxEVT_MENU)
        return false;
    CMainFrame* frame = wxTheApp ? dynamic_cast<CMainFrame*>(wxTheApp->GetTopWindow()) : nullptr;
    if (frame && !frame->FirstRouting(event, "CMainView.print"))
        return true;
    // Made at the first print command and kept, so the printer settings and the last job carry
    // over to the next one.
    if (!m_pPrint)
        m_pPrint = std::make_unique<kyViewPrintState>();
    CMainDoc& doc = m_pCore->Doc();
    switch (id) {
    case 57607: {
        // Through the print dialog: told to print at once the toolkit may wait for ever for a printer.
        CMainViewPrintout printout(doc, *m_pPrint);
        // "Print to File" writes beside the model, not into the program's folder.
        SetPrintToFileFolder(m_pPrint->m_PrintData, wxGetApp().FileDialogFolder(&doc));
        wxPrintDialogData data(m_pPrint->m_PrintData);
        wxPrinter printer(&data);
        wxLogNull quiet;
        // The settings are kept only after a successful print; a cancelled dialog leaves the
        // former ones in place. The printout may live on the stack because wxPrinter, unlike the
        // preview, does not own it.
        if (printer.Print(GetFrame(), &printout, true))
            m_pPrint->m_PrintData = printer.GetPrintDialogData().GetPrintData();
        break;
    }
    case ID_printview: {
        Repaint();
        if (!MakeCurrent())
            break;
        int width = 0, height = 0;
        // Reads from the current OpenGL context, hence the MakeCurrent before it.
        const auto pixels = ReadRGBAFromScreen(width, height, doc.m_nPrintBackground != 0, doc.m_Colors[0]);
        if (!pixels)
            break;
        kyImage image;
        // Built in a local image first, so a failure leaves the picture of the former job
        // untouched.
        if (!CreateImageFromARGB(image, width, height, pixels.get())) {
            Tell("Error creating image from RGBA buffer");
            break;
        }
        // Picture and job are both set before the preview opens, because its printouts copy the
        // state at that moment.
        m_pPrint->m_PrintImage = std::move(image);
        m_pPrint->m_nPrintJob = kPrintView;
        OpenPrintPreview();
        break;
    }
    case ID_printcapture:
        if (doc.m_ViewImages.empty()) {
            Tell("No images are captured for printing");
            break;
        }
        m_pPrint->m_nPrintJob = kPrintCaptures;
        OpenPrintPreview();
        break;
    case ID_envelopereport: {
        if (doc.m_Members.empty()) {
            Tell("No beam or column for envelope report");
            break;
        }
        if (!doc.HasStaticSolution()) {
            Tell("No static analysis results");
            break;
        }
        CEnvelopeReportDlg dlg(GetFrame());
        // The dialog works on a copy of the settings, which goes back to the document only on OK.
        // The load combinations are lent by pointer for as long as the dialog lives.
        dlg.m_EnvelopeReport = doc.m_EnvelopeReport;
        dlg.m_pLoadCombs = &doc.m_LoadCombs;
        if (dlg.DoModal() != kyIDOK)
            break;
        doc.m_EnvelopeReport = dlg.m_EnvelopeReport;
        std::vector<bool> flags;
        // One flag per load combination, in the document's order, matched by name without regard
        // to case. With combinations D, D+L, W and the chosen name "d+l" the flags are false,
        // true, false; a chosen name that matches no combination sets none.
        for (const kyLoadComb& c : doc.m_LoadCombs)
            flags.push_back(std::any_of(doc.m_EnvelopeReport.combinations.begin(),
                                        doc.m_EnvelopeReport.combinations.end(),
                                        [&](const std::string& name) { return EqualNoCase(name, c.label); }));
        doc.CalcBeamEnvelopVMD(doc.m_EnvelopeDiagrams, flags);
        m_pPrint->m_PrintPages = BuildEnvelopePages(doc, doc.m_EnvelopeReport.selectedOnly != 0);
        if (m_pPrint->m_PrintPages.empty()) {
            Tell(doc.m_EnvelopeReport.selectedOnly ? "No beams or/and columns selected for envelope report"
                                                   : "No beam or column for envelope report");
            break;
        }
        m_pPrint->m_nPrintJob = kPrintEnvelope;
        OpenPrintPreview();
        break;
    }
    case ID_rcreport: {
        if (doc.m_BmRcResults.empty() && doc.m_ColRcResults.empty()) {
            Tell("No concrete design results for beams and columns");
            break;
        }
        // A reference into the document, so the choices accepted below are what the dialog starts
        // with next time.
        kyReport& kept = doc.m_Report;
        CRcReportDlg dlg(GetFrame());
        dlg.m_bBeamFlexure = kept.bRcBeamFlexure;
        dlg.m_bColumnAxialFlexure = kept.bRcColumnAxialFlexure;
        dlg.m_bShear = kept.bRcShear;
        dlg.m_bSelectedOnly = kept.bRcSelectedOnly;
        if (dlg.DoModal() != kyIDOK)
            break;
        kept.bRcBeamFlexure = dlg.m_bBeamFlexure;
        kept.bRcColumnAxialFlexure = dlg.m_bColumnAxialFlexure;
        kept.bRcShear = dlg.m_bShear;
        kept.bRcSelectedOnly = dlg.m_bSelectedOnly;
        const kyRcReportChoices choices{kept.bRcBeamFlexure != 0, kept.bRcColumnAxialFlexure != 0, kept.bRcShear != 0,
                                        kept.bRcSelectedOnly != 0};
        m_pPrint->m_PrintPages = BuildRcReportPages(doc, choices);
        if (m_pPrint->m_PrintPages.empty()) {
            Tell(choices.selectedOnly ? "No concrete beams and columns selected for report"
                                      : "No concrete beams and columns for report");
            break;
        }
        m_pPrint->m_nPrintJob = kPrintRcReport;
        OpenPrintPreview();
        break;
    }
    case ID_interactiondiagram:
        if (doc.m_ColumnSections.empty()) {
            Tell("No concrete column sections have been solved");
            break;
        }
        // This job needs no page entries: its pages are drawn from the document and the page index
        // alone.
        m_pPrint->m_nPrintJob = kPrintInteraction;
        OpenPrintPreview();
        break;
    default:
        break;
    }
    return true;
}
