// Printed pages of the model view: the frame and title block every page carries, the image pages, the
// concrete column interaction pages, and the concrete design and member envelope report pages with their lists. Drawn
// on a page canvas in device pixels, so that a printer, a preview and a test all get the same page.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "rc/kyConcreteSection.h"
#include "shared/CKyChart.h"

class CkyStruct;

// A chart canvas that is also a whole page.
class kyPageCanvas : public kyChartCanvas {
public:
    virtual int PageWidth() = 0;
    virtual int PageHeight() = 0;
    virtual int PixelsPerInchY() = 0;
    // The outline of the rectangle with the selected pen.
    virtual void Rectangle(int left, int top, int right, int bottom) = 0;
    // The page's image stretched into the rectangle.
    virtual void DrawImage(int left, int top, int width, int height) = 0;
};

// Print kinds, set by the command that starts a job.
enum kyPrintJob { kPrintView = 0, kPrintCaptures = 1, kPrintInteraction = 2, kPrintRcReport = 3, kPrintEnvelope = 4 };

struct PageLayout {
    int W = 0, H = 0; // page, device pixels
    int m = 0;        // margin on every side
    int FW = 0, FH = 0;
    int LW = 0, RW = 0; // left and right parts of the title block
    int LH = 0;         // line height of the title font
    int HH = 0;         // header height
    bool Landscape() const { return H < W; }
};

// The fonts and pens of one page, made for its resolution.
struct kyPageStyle {
    enum { TitleFont, NormalFont, VerticalFont, TableFont };
    std::array<kyChartFont, 4> fonts;
    std::array<kyChartPen, 8> pens;
};

// What the title block says besides the fixed product line.
struct kyPageHeader {
    std::string company, model, engineers;
    std::string dateTime; // "%c" of the local time
};

kyPageHeader MakePageHeader(const CkyStruct& model);

// Points to device pixels as the platform's multiply-divide rounds them.
int PointsToPixels(int points, int pixelsPerInch);

PageLayout ComputePageLayout(int width, int height, int titleFontHeight, int titleLineHeight);

// Draws the frame and title block; `page` numbered from 0, none drawn when negative. Leaves the title font
// selected.
PageLayout DrawPageFrame(kyPageCanvas& dc, const kyPageHeader& header, int page, kyPageStyle& style);

// Where an image of w x h pixels goes on the page: 95 % of its limiting side, centred between the title block
// and the footer band.
kyChartRect ImagePageRect(const PageLayout& p, int w, int h);

// A page with the frame, the image and the note band; nothing when the image has no pixels.
void DrawImagePage(kyPageCanvas& dc, const kyPageHeader& header, int page, int imageWidth, int imageHeight);

// The concrete column interaction page of solved section `page`.
void PrintInteractionDiagramPage(kyPageCanvas& dc, const CkyStruct& model, const kyPageHeader& header, int page);

// Bar positions of a rectangular or round solved section, in its own units; empty for other shapes.
struct kyColumnDrawing {
    std::vector<kyRcPoint> outline;
    std::vector<kySingleBar> bars;
};
kyColumnDrawing GetColumnOutlineAndBars(const CkyStruct& model, const kyConcreteSection& section);

// The section data lines, index = line number (line 4 empty); portrait pages get the three last.
std::vector<std::string> ColumnSectionDataLines(const CkyStruct& model, const kyConcreteSection& section,
                                                bool portrait);

struct ReportPageEntry {
    int kind = 0; // 0 beam flexure, 1 column axial-flexure, 2 shear, 3 envelope
    int member = 0;
    bool operator==(const ReportPageEntry&) const = default;
};

using kyReportPages = std::map<int, ReportPageEntry>;

struct kyRcReportChoices {
    bool beams = true, columns = true, shear = true, selectedOnly = false;
};

// Pages of the active members in member order, a member's pages consecutive: flexure, column, shear.
kyReportPages BuildRcReportPages(const CkyStruct& model, const kyRcReportChoices& choices);
// One envelope page per active (and, when asked, selected) member.
kyReportPages BuildEnvelopePages(const CkyStruct& model, bool selectedOnly);

// The text lines of a member's concrete design page (kinds 0 to 2), in three columns. Throws kyException when
// the member, its design result or its force result is missing.
std::vector<std::string> MemberRcPageLines(const CkyStruct& model, const ReportPageEntry& entry);
// The concrete design page: the lines, then the moment and reinforcement charts of a beam, the Mux-Muy contour
// of a column, or the shear envelope and the required spacing. Throws as MemberRcPageLines, before drawing.
void PrintMemberRcPage(kyPageCanvas& dc, const CkyStruct& model, const kyPageHeader& header, int page,
                       const ReportPageEntry& entry);

// The envelope page of the entry's member: its data and the report's two components along it. Throws
// kyException when the member or its envelope record is missing.
void PrintMemberEnvelopePage(kyPageCanvas& dc, const CkyStruct& model, const kyPageHeader& header, int page,
                             const ReportPageEntry& entry);

// Pages a job of the kind prints: at least 1.
int PrintPageCount(int job, const CkyStruct& model, std::size_t capturedImages, const kyReportPages& pages);
