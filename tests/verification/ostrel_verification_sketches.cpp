// Draws the sketch of each verification problem: its model as the program's view shows it, with its
// supports and the loads of its first case, drawn off screen and saved as <ID>.png for the manual.
//   ostrel-verification-sketches PROBLEMS MODELS OUTDIR
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/shell/CMainDoc.h"
#include "app/shell/kvsColorDefaults.h"
#include "app/view/CMainViewCore.h"
#include "app/viewgl/kyGLDrawSink.h"
#include "shared/gl/kyglContour.h"
#include "shared/gl/kyglFont.h"
#include "tests/verification/kyVerification.h"
#include "testsupport/app/kySinkViewWindow.h"
#include "testsupport/gl/kyOffscreenGL.h"
#include "tools/imagegen/kyPngFile.h"
#include "tools/kvsHost.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 960, kHeight = 540;
constexpr int kMargin = 12; // pixels of white kept around the drawing

// An 8-bit RGB picture of the drawing in the upright BGRA image: its white border cut to a margin.
bool write_png(const fs::path& path, const kyImage& image)
{
    int left = image.width, right = -1, top = image.height, bottom = -1;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const unsigned char* p = image.Pixel(x, y);
            if (p[0] != 255 || p[1] != 255 || p[2] != 255) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        }
    if (right < 0)
        left = top = 0, right = image.width - 1, bottom = image.height - 1;
    left = std::max(0, left - kMargin), top = std::max(0, top - kMargin);
    right = std::min(image.width - 1, right + kMargin), bottom = std::min(image.height - 1, bottom + kMargin);
    const int width = right - left + 1, height = bottom - top + 1;
    std::string rgb;
    rgb.reserve(static_cast<std::size_t>(height) * width * 3);
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            const unsigned char* p = image.Pixel(x, y);
            rgb.push_back(static_cast<char>(p[2]));
            rgb.push_back(static_cast<char>(p[1]));
            rgb.push_back(static_cast<char>(p[0]));
        }
    return WritePngFile(path, width, height, 3, rgb);
}

bool flat_plate(const CMainDoc& doc)
{
    return !doc.m_Shell4s.empty() && doc.m_Bricks.empty() &&
           std::all_of(doc.m_Nodes.begin(), doc.m_Nodes.end(), [](const kyNd& n) { return n.z == 0.0; });
}

// Frames and trusses in the X-Y plane are seen from the front; plates, bricks and 3-D models from the
// isometric view, so that loads along Z show.
kyPresetView view_of(const CMainDoc& doc)
{
    bool flat = true;
    for (const kyNd& n : doc.m_Nodes)
        flat = flat && n.z == 0.0;
    return flat && doc.m_Shell4s.empty() && doc.m_Bricks.empty() ? kyPresetView::Front : kyPresetView::Isometric;
}

// Colours that read on paper: dark lines on white, the loads in red.
void print_colours(CMainDoc& doc)
{
    int white = 0, cue = 0;
    CColorDataDlg::GetGeneralDefaults(white, cue, doc.m_Colors.data());
    const std::pair<const char*, COLORREF> colours[] = {
        {"Background", 0xFFFFFF},
        {"Node", 0x000000},
        {"Member", 0x000000},
        {"Shell", 0x808080},
        {"Brick", 0x606060},
        {"Support", 0x8B0000},
        {"Spring", 0x8B0000},
        {"Release", 0x008000},
        {"Mass", 0x0070E0},
        {"Diaphragm", 0xE0C8C8},
        {"Multi DOF Constraint", 0x008000},
    };
    for (const auto& [name, colour] : colours)
        doc.m_Colors[static_cast<std::size_t>(CMainViewCore::ColorIndex(name))] = colour;
    doc.m_LoadCaseColors.assign(doc.m_LoadCases.size(), 0x0000D0);
}

// Each kind of load drawn so that its largest is a fixed part of the model's size: a fraction `part` of
// `size` for the largest `value`.
double scale_for(double value, double size, double part)
{
    return value > 0.0 && size > 0.0 ? value / (part * size) : 1.0;
}

// Returns the model's size, its largest extent along an axis.
double fit_load_scales(const CMainDoc& doc, CViewSetting& v)
{
    kyPoint lo(1e300, 1e300, 1e300), hi(-1e300, -1e300, -1e300);
    for (const kyNd& n : doc.m_Nodes) {
        lo = kyPoint(std::min(lo.x, n.x), std::min(lo.y, n.y), std::min(lo.z, n.z));
        hi = kyPoint(std::max(hi.x, n.x), std::max(hi.y, n.y), std::max(hi.z, n.z));
    }
    const double size = doc.m_Nodes.empty() ? 1.0 : std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z});
    double force = 0.0, moment = 0.0, line = 0.0, lineMoment = 0.0, area = 0.0, mass = 0.0, inertia = 0.0;
    if (!doc.m_CaseLoads.empty()) {
        const kyCaseLoad& c = doc.m_CaseLoads.front();
        for (const kyNdLoad& l : c.ndLoads)
            (l.direction < 3 ? force : moment) = std::max(l.direction < 3 ? force : moment, std::fabs(l.value));
        for (const kyPtLoad& l : c.ptLoads)
            (l.direction < 3 ? force : moment) = std::max(l.direction < 3 ? force : moment, std::fabs(l.value));
        for (const kyLnLoad& l : c.lnLoads)
            (l.direction < 3 ? line : lineMoment) =
                std::max({l.direction < 3 ? line : lineMoment, std::fabs(l.value1), std::fabs(l.value2)});
        for (const kyShellLoad& l : c.shell4Loads)
            area = std::max(area, std::fabs(l.value));
    }
    for (const kyNdLoad& m : doc.m_Masses)
        (m.direction < 3 ? mass : inertia) = std::max(m.direction < 3 ? mass : inertia, std::fabs(m.value));
    v.m_nLoadScale = 50;
    v.m_dPointForceScale = scale_for(force, size, 0.2);
    v.m_dPointMomentScale = scale_for(moment, size, 0.06);
    v.m_dLineForceScale = scale_for(line, size, 0.08);
    v.m_dLineMomentScale = scale_for(lineMoment, size, 0.06);
    v.m_dAreaForceScale = scale_for(area, size, 0.08);
    v.m_dMassScale = scale_for(mass, size, 0.15);
    v.m_dMassInertiaScale = scale_for(inertia, size, 0.06);
    return size > 0.0 ? size : 1.0;
}

bool sketch(const kyVerificationProblem& p, const fs::path& models, const fs::path& out)
{
    CMainDoc doc;
    doc.m_bBatchMode = 1;
    if (!doc.OpenModelFile((models / p.model).string())) {
        std::cerr << "ostrel-verification-sketches: cannot open " << (models / p.model).string() << "\n";
        return false;
    }
    print_colours(doc);
    kyOffscreenGL context(kWidth + 2, kHeight + 2);
    kyGLDrawSink sink;
    if (!context.IsCurrent() || !sink.Create()) {
        std::cerr << "ostrel-verification-sketches: no off-screen OpenGL context\n";
        return false;
    }
    // The labels in the one face the build can count on (fonts-dejavu-core), at the program's default size.
    kyFont2d* font = Font2dCreate("DejaVu Sans", 16, 0, 0);
    sink.SetFont(font);
    kySinkViewWindow window;
    window.sink = &sink;
    CMainViewCore view(doc, &window);
    view.SetClientSize(kWidth + 2, kHeight + 2);
    view.InitViewSetting(nullptr);
    CViewSetting& v = view.m_ViewSetting;
    // The texts say the axes; the triad in its corner would keep the picture from being cut to the model.
    v.m_bDrawingGrid = false;
    v.m_bGlobalAxes = false;
    v.m_bContourLegend = false;
    v.m_vLoadCaseShown.assign(doc.m_LoadCases.size(), 0);
    if (!v.m_vLoadCaseShown.empty())
        v.m_vLoadCaseShown[0] = 1;
    v.m_dMemberWidth = 3.0;
    const double size = fit_load_scales(doc, v);
    v.m_dSupportSize = 0.04 * size;
    const kyPresetView preset = view_of(doc);
    view.OnPresetView(preset);
    if (preset == kyPresetView::Isometric && flat_plate(doc)) {
        // A plate in the X-Y plane seen at a slant, so that its loads along Z show.
        v.m_dRotX = -60.0;
        v.m_dRotY = 30.0;
        v.m_dRotZ = 0.0;
    }
    // Labels only where they can be read: node numbers on small models, the values of a few loads.
    if (doc.m_Nodes.size() > 30)
        v.m_nAnnotate.fill(0);
    if (!doc.m_CaseLoads.empty()) {
        const kyCaseLoad& c = doc.m_CaseLoads.front();
        if (c.ndLoads.size() + c.ptLoads.size() + c.lnLoads.size() + c.shell4Loads.size() > 24)
            v.m_bLoadValues = 0;
    }
    view.ZoomExtent();
    // Room for the loads, which the fit leaves out.
    v.m_dZoom *= 0.8;
    view.BuildDisplayLists(DisplayLayer::All);
    view.Paint(sink);
    int width = 0, height = 0;
    const auto pixels = ReadRGBAFromScreen(width, height, true, doc.m_Colors[0]);
    sink.SetFont(nullptr);
    Font2dDelete(font);
    kyImage image;
    if (!pixels || !CreateImageFromARGB(image, width, height, pixels.get()) ||
        !write_png(out / (p.id + ".png"), image)) {
        std::cerr << "ostrel-verification-sketches: cannot write " << (out / (p.id + ".png")).string() << "\n";
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "usage: ostrel-verification-sketches PROBLEMS MODELS OUTDIR\n";
        return 2;
    }
    kyHeadlessHost host;
    kyScopedHost scope(host);
    std::ifstream list(argv[1]);
    std::vector<kyVerificationProblem> problems;
    std::string error;
    if (!list.is_open() || !ReadVerificationProblems(list, problems, error)) {
        std::cerr << "ostrel-verification-sketches: " << (error.empty() ? std::string("cannot open ") + argv[1] : error)
                  << "\n";
        return 2;
    }
    std::error_code ec;
    fs::create_directories(argv[3], ec);
    for (const kyVerificationProblem& p : problems)
        if (!sketch(p, argv[2], argv[3]))
            return 1;
    return 0;
}
