// The model view off screen (OSMesa, Mesa's software renderer): square plates of 400, 10,000 and 40,000 shells
// and a 15 x 15 x 20 frame, opened from their model files, each with and without its result layers (contours
// and the deflected shape on the plates, member diagrams and the deflected shape on the frame). "open" is the
// time from the file to the first finished frame; "camera" is one frame after a camera change, over 50
// changes. Each runs once with the sink batching its geometry into vertex arrays and its labels into one
// texture, and once drawing element by element and bitmap by bitmap as the drawing library does, side by side.
// "camera/moving" and "camera/resting" draw 50 camera changes of a plate as the view draws them while the
// camera moves and whole, and "selection" answers a pick, a window and a pick that turns one off, each with the
// view as it was before the selection became a layer of its own and as it is now. "selection-commands" runs
// Select All, Flip, Unselect All and a selection by number as the menu runs them, each with the hint that
// rebuilt every list before and with the one they send now.
#include <benchmark/benchmark.h>

#include <GL/osmesa.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/CMainDoc.h"
#include "app/shell/kvsCommandIds.h"
#include "app/view/CMainViewCore.h"
#include "app/view/kyPicking.h"
#include "app/viewgl/kyGLDrawSink.h"
#include "bench/kvsBenchFrames.h"
#include "dialogs/core/commands/kySelectionCommands.h"
#include "dialogs/core/forms/kySelectionForms.h"
#include "shared/gl/kyglFont.h"
#include "testsupport/app/kyFakeFrame.h"
#include "testsupport/app/kySinkViewWindow.h"
#include "tools/kvsHost.h"

namespace {

constexpr int kWidth = 1400, kHeight = 900;

// The bundled square plate with its mesh made n x n over the same 20 x 20 square, pinned on its edges and
// loaded over every shell by its live load case.
void make_plate(CMainDoc& doc, int n)
{
    const std::filesystem::path source = std::filesystem::path(OSTREL_SOURCE_DIR) / "examples" / "square-plate.kxm";
    if (!doc.OpenModelFile(source.string()))
        std::abort();
    doc.m_Nodes.clear();
    doc.m_Shell4s.clear();
    doc.m_Supports.clear();
    const double h = 20.0 / n;
    auto id = [n](int i, int j) { return 1 + i + (n + 1) * j; };
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            kyNd node(id(i, j));
            node.x = h * i;
            node.z = h * j;
            doc.m_Nodes.push_back(node);
            if (i == 0 || j == 0 || i == n || j == n) {
                kySupt s(id(i, j));
                s.dofFlags = "111000";
                doc.m_Supports.push_back(s);
            }
        }
    for (kyCaseLoad& c : doc.m_CaseLoads)
        c = kyCaseLoad();
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            kyShell4 s(1 + i + n * j);
            s.node1 = id(i, j);
            s.node2 = id(i, j + 1);
            s.node3 = id(i + 1, j + 1);
            s.node4 = id(i + 1, j);
            doc.m_Shell4s.push_back(s);
            kyShellLoad l(s.number);
            l.coordinate_type = 1;
            l.direction = 1;
            l.value = -100.0;
            doc.m_CaseLoads.back().shell4Loads.push_back(l);
        }
}

// The bundled three-storey frame's properties on a frame of 15 x 15 bays and 20 storeys.
void make_frame(CMainDoc& doc)
{
    const std::filesystem::path source =
        std::filesystem::path(OSTREL_SOURCE_DIR) / "examples" / "three-storey-frame.kxm";
    if (!doc.OpenModelFile(source.string()))
        std::abort();
    std::vector<kyBm> old = doc.m_Members;
    doc.m_Nodes.clear();
    doc.m_Members.clear();
    doc.m_Supports.clear();
    doc.m_Releases.clear();
    // Only members: the example's slabs, springs, masses and diaphragms name its own nodes.
    doc.m_Shell4s.clear();
    doc.m_Shell3s.clear();
    doc.m_Bricks.clear();
    doc.m_NodalSprings.clear();
    doc.m_CoupledSprings.clear();
    doc.m_LineSprings.clear();
    doc.m_Shell3Springs.clear();
    doc.m_Shell4Springs.clear();
    doc.m_Masses.clear();
    doc.m_Diaphragms.clear();
    doc.m_MultiDofConstraints.clear();
    for (kyCaseLoad& c : doc.m_CaseLoads)
        c = kyCaseLoad();
    // The example's 20 ft bays and 12 ft storeys, in its own unit of length.
    kvsBenchFrames::add_frame(doc, 15, 20, 20.0, 12.0);
    for (kySupt& s : doc.m_Supports)
        s.dofFlags = "111111";
    for (kyBm& b : doc.m_Members) {
        b.sect = old.front().sect;
        b.mat = old.front().mat;
        kyLnLoad l(b.number);
        l.coordinate_type = 1;
        l.direction = 1;
        l.value1 = l.value2 = -0.01;
        l.distance1 = 0.0;
        l.distance2 = 1.0;
        doc.m_CaseLoads.front().lnLoads.push_back(l);
    }
}

const std::string& model_file(const std::string& name)
{
    static std::map<std::string, std::string> files;
    auto it = files.find(name);
    if (it != files.end())
        return it->second;
    CMainDoc doc;
    if (name == "frame")
        make_frame(doc);
    else
        make_plate(doc, std::stoi(name));
    const std::string path = (kvsBenchFrames::bench_folder() / (name + ".kxm")).string();
    std::ofstream os(path, std::ios::binary);
    os.imbue(std::locale::classic());
    doc.WriteModelFile(os);
    // With BENCH_MODELS naming a folder, a copy to open in the program.
    if (const char* folder = std::getenv("BENCH_MODELS")) {
        std::ofstream copy(std::filesystem::path(folder) / (name + ".kxm"), std::ios::binary);
        copy.imbue(std::locale::classic());
        doc.WriteModelFile(copy);
    }
    return files[name] = path;
}

// With BENCH_PROFILE set, the time of each list replayed, to stderr at the end.
struct ProfilingSink : kyGLDrawSink {
    // As the sink was before labels went on without ending the run of geometry they interrupt.
    bool labelsEndRuns = false;
    void Text(int flags, const kyPoint& p, const std::string& text) override
    {
        if (labelsEndRuns)
            kyGLDrawSink::CullBackFaces(false);
        kyGLDrawSink::Text(flags, p, text);
    }
    std::map<int, std::pair<int, double>> slots;
    bool on = std::getenv("BENCH_PROFILE") != nullptr;
    void CallList(DisplayListSlot slot) override
    {
        if (!on)
            return kyGLDrawSink::CallList(slot);
        glFinish();
        const auto t0 = std::chrono::steady_clock::now();
        kyGLDrawSink::CallList(slot);
        glFinish();
        auto& s = slots[static_cast<int>(slot)];
        ++s.first;
        s.second += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    // And the time of each list's compiling, from its beginning to its end.
    std::map<int, std::pair<int, double>> builds;
    std::chrono::steady_clock::time_point begun;
    int building = -1;
    void NewList(DisplayListSlot slot) override
    {
        kyGLDrawSink::NewList(slot);
        building = static_cast<int>(slot);
        begun = std::chrono::steady_clock::now();
    }
    void EndList() override
    {
        kyGLDrawSink::EndList();
        if (!on || building < 0)
            return;
        auto& s = builds[building];
        ++s.first;
        s.second += std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
        building = -1;
    }
    ~ProfilingSink() override
    {
        for (const auto& [slot, s] : slots)
            if (s.second / s.first > 1e-4)
                std::fprintf(stderr, "list %d: %.2f ms\n", slot, 1e3 * s.second / s.first);
        for (const auto& [slot, s] : builds)
            if (s.second / s.first > 1e-4)
                std::fprintf(stderr, "list %d compiled: %.2f ms\n", slot, 1e3 * s.second / s.first);
    }
};

struct Context {
    std::vector<unsigned char> pixels = std::vector<unsigned char>(4u * kWidth * kHeight);
    OSMesaContext ctx = nullptr;
    Context()
    {
        const int attribs[] = {OSMESA_FORMAT,
                               OSMESA_RGBA,
                               OSMESA_DEPTH_BITS,
                               24,
                               OSMESA_STENCIL_BITS,
                               8,
                               OSMESA_PROFILE,
                               OSMESA_COMPAT_PROFILE,
                               0};
        ctx = OSMesaCreateContextAttribs(attribs, nullptr);
        if (!ctx || !OSMesaMakeCurrent(ctx, pixels.data(), GL_UNSIGNED_BYTE, kWidth, kHeight))
            std::abort();
    }
    ~Context() { OSMesaDestroyContext(ctx); }
};

// The context, the sink drawing into it with the program's default label font, and a window over the sink.
struct Stage {
    Context context;
    ProfilingSink sink;
    kyFont2d* font = nullptr;
    kySinkViewWindow window;
    explicit Stage(bool batching = true)
    {
        sink.SetBatching(batching);
        if (!sink.Create())
            std::abort();
        font = Font2dCreate("Arial", 16, 0, 0);
        sink.SetFont(font);
        window.sink = &sink;
    }
    ~Stage()
    {
        sink.Destroy();
        Font2dDelete(font);
    }
};

// Sized and set up as a new window's view.
void place_view(CMainViewCore& view)
{
    view.SetClientSize(kWidth, kHeight);
    view.InitViewSetting(nullptr);
}

// 50 camera changes, panning and rotating in turn, each drawn to the end.
constexpr int kCameraSteps = 50;
void camera_steps(CMainViewCore& view, kyDrawSink& sink)
{
    for (int i = 0; i < kCameraSteps; ++i) {
        if (i % 2)
            view.OnRotate(1, 1);
        else
            view.OnPanStep(1, 0);
        view.Paint(sink);
        glFinish();
    }
}

// With BENCH_PICTURES naming a folder, the first frame of each case is written there as a PPM file.
void dump_picture(const Context& context, const std::string& name, bool results, bool batching)
{
    const char* folder = std::getenv("BENCH_PICTURES");
    if (!folder)
        return;
    const std::string path = std::string(folder) + "/" + name + (results ? "-results" : "-model") +
                             (batching ? "-arrays" : "-elementwise") + ".ppm";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return;
    std::fprintf(f, "P6 %d %d 255\n", kWidth, kHeight);
    for (int y = kHeight - 1; y >= 0; --y)
        for (int x = 0; x < kWidth; ++x)
            std::fwrite(&context.pixels[4u * (y * kWidth + x)], 1, 3, f);
    std::fclose(f);
}

// The result layers of the loads-and-results issue turned on over a solved model.
void show_results(CMainDoc& doc, CMainViewCore& view, bool frame)
{
    CViewSetting& v = view.m_ViewSetting;
    v.m_nComb = static_cast<int>(doc.m_LoadCombs.size()) - 1;
    v.m_dDeflectionScale = frame ? 50.0 : 20.0;
    if (frame) {
        v.m_nDiagramMode = 0;
        v.m_nDiagramItem = 5;
    } else {
        v.m_nContourMode = 1;
        v.m_nContourItem = 1;
        v.m_nContourColors = 16;
    }
}

void solve(CMainDoc& doc)
{
    doc.m_nSolver = 2;
    doc.RunStaticAnalysis(false);
    if (!doc.HasStaticSolution())
        std::abort();
}

void view_frames(benchmark::State& state, const std::string& name, bool results, bool batching)
{
    const std::string& path = model_file(name);
    Stage stage(batching);
    double open = 0.0, read = 0.0, lists = 0.0, camera = 0.0, cameraCpu = 0.0;
    int opens = 0, frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<CMainDoc>();
        if (results) {
            if (!doc->OpenModelFile(path))
                std::abort();
            solve(*doc);
        }
        state.ResumeTiming();
        // From the file (or, with results, from the solved model) to the first finished frame.
        auto t0 = std::chrono::steady_clock::now();
        if (!results && !doc->OnOpenDocument(path))
            std::abort();
        const auto tRead = std::chrono::steady_clock::now();
        CMainViewCore view(*doc, &stage.window);
        place_view(view);
        if (results)
            show_results(*doc, view, name == "frame");
        view.BuildDisplayLists(DisplayLayer::All);
        const auto tLists = std::chrono::steady_clock::now();
        view.Paint(stage.sink);
        glFinish();
        auto t1 = std::chrono::steady_clock::now();
        dump_picture(stage.context, name, results, batching);
        const std::clock_t c1 = std::clock();
        open += std::chrono::duration<double>(t1 - t0).count();
        read += std::chrono::duration<double>(tRead - t0).count();
        lists += std::chrono::duration<double>(tLists - tRead).count();
        ++opens;
        camera_steps(view, stage.sink);
        camera += std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count();
        // The processor time of every thread, the renderer's included: on a shared machine the fairer figure.
        cameraCpu += static_cast<double>(std::clock() - c1) / CLOCKS_PER_SEC;
        frames += kCameraSteps;
    }
    state.counters["open_s"] = open / opens;
    // Of which reading the file (nothing with results: the model is read before), and compiling the lists.
    state.counters["read_s"] = read / opens;
    state.counters["lists_s"] = lists / opens;
    state.counters["camera_ms"] = 1e3 * camera / frames;
    state.counters["camera_cpu_ms"] = 1e3 * cameraCpu / frames;
    state.counters["peak_MB"] = kvsBenchFrames::peak_mb();
}

// The view as it was before the selection became a layer of its own: the selection compiled into the lists of
// the model, labels ending the runs of geometry, and the thinned loads built with the first frame.
void as_before(ProfilingSink& sink, CMainViewCore& view)
{
    sink.labelsEndRuns = true;
    view.SetSelectionLayer(false);
}

void first_lists(ProfilingSink& sink, CMainViewCore& view, bool before)
{
    view.BuildDisplayLists(DisplayLayer::All);
    if (before)
        view.BuildMovingLists(sink);
}

// The camera moving (a drag, a held arrow key, a wheel turn) over the model of the name: 50 camera changes
// drawn as the view draws them while the camera moves, beside 50 drawn whole as at rest, on one context; the
// view as before and as now.
void moving_frames(benchmark::State& state, const std::string& name, bool moving, bool before)
{
    const std::string& path = model_file(name);
    Stage stage;
    double camera = 0.0, cameraCpu = 0.0, first = 0.0;
    int frames = 0, opens = 0;
    for (auto _ : state) {
        auto doc = std::make_unique<CMainDoc>();
        const auto t0 = std::chrono::steady_clock::now();
        if (!doc->OnOpenDocument(path))
            std::abort();
        CMainViewCore view(*doc, &stage.window);
        if (before)
            as_before(stage.sink, view);
        place_view(view);
        first_lists(stage.sink, view, before);
        view.Paint(stage.sink);
        glFinish();
        const auto t1 = std::chrono::steady_clock::now();
        first += std::chrono::duration<double>(t1 - t0).count();
        ++opens;
        if (std::getenv("BENCH_PICTURES")) {
            view.SetCameraMoving(moving);
            view.Paint(stage.sink);
            glFinish();
            dump_picture(stage.context, name + (moving ? "-moving" : "-resting"), false, true);
        }
        const std::clock_t c1 = std::clock();
        const auto t2 = std::chrono::steady_clock::now();
        view.SetCameraMoving(moving);
        camera_steps(view, stage.sink);
        camera += std::chrono::duration<double>(std::chrono::steady_clock::now() - t2).count();
        cameraCpu += static_cast<double>(std::clock() - c1) / CLOCKS_PER_SEC;
        frames += kCameraSteps;
    }
    state.counters["first_s"] = first / opens;
    state.counters["camera_ms"] = 1e3 * camera / frames;
    state.counters["camera_cpu_ms"] = 1e3 * cameraCpu / frames;
}

// The document's frame handing each command's hint to the view, or, as before, a rebuild of every list.
struct HintFrame : kyFakeFrame {
    CMainViewCore* view = nullptr;
    bool before = false;
    double lists = 0.0; // the time of the lists built, in seconds
    void UpdateAllViews(int hint) override
    {
        const auto t0 = std::chrono::steady_clock::now();
        view->BuildDisplayLists(before ? DisplayLayer::All : hint);
        lists += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
};

// A selection change on the model of the name, drawn as the window answers it: a pick of one shell, a window
// over a block of 50 x 50 shells, and a pick that turns one of them off; the view as before (the lists of the
// picked kind and those that follow the selection built again, and the picture drawn whole) and as now (the
// highlight drawn again over the picture kept). "click" and "background" are a click of the mouse as the window
// answers it, from the press (the nodes projected) to the frame drawn and the selection counted for the command
// window: on a shell's centre, and on the empty background, which changes nothing and draws nothing.
void selection_change(benchmark::State& state, const std::string& name, bool before)
{
    const std::string& path = model_file(name);
    Stage stage;
    ProfilingSink& sink = stage.sink;
    struct Figure {
        double wall = 0.0, cpu = 0.0, lists = 0.0;
        int n = 0;
    } figures[5];
    for (auto _ : state) {
        auto doc = std::make_unique<CMainDoc>();
        if (!doc->OnOpenDocument(path))
            std::abort();
        CMainViewCore view(*doc, &stage.window);
        if (before)
            as_before(sink, view);
        HintFrame frame;
        frame.view = &view;
        doc->SetFrame(&frame);
        place_view(view);
        first_lists(sink, view, before);
        view.Paint(sink);
        glFinish();
        const int n = static_cast<int>(std::lround(std::sqrt(static_cast<double>(doc->m_Shell4s.size()))));
        // The mouse pressed and let go at a point of the window, as the window handles it.
        auto click = [&](Figure& f, int x, int y) {
            const std::clock_t c0 = std::clock();
            const auto t0 = std::chrono::steady_clock::now();
            const std::vector<kyNd> projected = ProjectNodes(view);
            if (SelectGesture(*doc, projected, false, {x, y, x, y}, false) != 0) {
                view.Paint(sink);
                glFinish();
            }
            benchmark::DoNotOptimize(SelectionCountsText(*doc));
            f.wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            f.cpu += static_cast<double>(std::clock() - c0) / CLOCKS_PER_SEC;
            ++f.n;
        };
        auto change = [&](Figure& f, auto&& flip) {
            const std::clock_t c0 = std::clock();
            const auto t0 = std::chrono::steady_clock::now();
            flip();
            view.BuildDisplayLists(DisplayLayer::Selection | DisplayLayer::Shells);
            const auto t1 = std::chrono::steady_clock::now();
            view.Paint(sink);
            glFinish();
            const auto t2 = std::chrono::steady_clock::now();
            f.wall += std::chrono::duration<double>(t2 - t0).count();
            f.lists += std::chrono::duration<double>(t1 - t0).count();
            f.cpu += static_cast<double>(std::clock() - c0) / CLOCKS_PER_SEC;
            ++f.n;
        };
        for (int i = 0; i < 10; ++i) {
            auto& shells = doc->m_Shell4s;
            change(figures[0], [&] { shells[static_cast<std::size_t>(i * 997) % shells.size()].status ^= 1; });
            const int i0 = (i * 13) % (n - 50), j0 = (i * 7) % (n - 50);
            change(figures[1], [&] {
                for (int j = j0; j < j0 + 50; ++j)
                    for (int k = i0; k < i0 + 50; ++k)
                        shells[static_cast<std::size_t>(j * n + k)].status |= 1;
            });
            change(figures[2], [&] { shells[static_cast<std::size_t>((j0 + 25) * n + i0 + 25)].status ^= 1; });
            for (kyShell4& s : shells)
                s.status &= ~1;
            view.BuildDisplayLists(DisplayLayer::Selection | DisplayLayer::Shells);
            view.Paint(sink);
            glFinish();
            // A shell's centre, turned on and off again, and a corner of the window where nothing is.
            const kyShell4& shell = shells[static_cast<std::size_t>(i * 997 + 123) % shells.size()];
            kyPoint centre(0, 0, 0);
            for (int node : {shell.node1, shell.node2, shell.node3, shell.node4}) {
                const kyNd& c = doc->m_Nodes[static_cast<std::size_t>(node - 1)];
                centre = kyPoint(centre.x + c.x / 4, centre.y + c.y / 4, centre.z + c.z / 4);
            }
            const kyWinPoint w = view.Project(centre);
            for (int twice = 0; twice < 2; ++twice)
                click(figures[3], static_cast<int>(std::lround(w.x)), static_cast<int>(std::lround(w.y)));
            click(figures[4], 3, 3);
        }
        doc->SetFrame(nullptr);
    }
    const char* names[5] = {"pick", "window", "unpick", "click", "background"};
    for (int k = 0; k < 5; ++k) {
        const Figure& f = figures[k];
        state.counters[std::string(names[k]) + "_ms"] = 1e3 * f.wall / f.n;
        state.counters[std::string(names[k]) + "_cpu_ms"] = 1e3 * f.cpu / f.n;
        state.counters[std::string(names[k]) + "_lists_ms"] = 1e3 * f.lists / f.n;
    }
}

// The select-by-number dialog answered with shells From to To.
struct ShellsByNumber : kySelectionCommandHost {
    unsigned from = 1, to = 1;
    int ShowForm(kyFormModel& f) override
    {
        auto& ids = dynamic_cast<kySelectByIDsForm&>(f);
        ids.m_nFrom = from;
        ids.m_nTo = to;
        ids.m_nDelta = 1;
        return kyIDOK;
    }
    int ShowProperties(kySelectByPropertiesModel&) override { return kyIDCANCEL; }
    int ShowNamedSelections(kyNamedSelectionModel&) override { return kyIDCANCEL; }
};

// Shells selected by number (a row of the plate's shells), Flip, Unselect All and Select All on the model of
// the name, each from the command to the frame drawn: before with every list built again, now with the hint
// the command sends.
void selection_commands(benchmark::State& state, const std::string& name, bool before)
{
    const std::string& path = model_file(name);
    Stage stage;
    ProfilingSink& sink = stage.sink;
    constexpr int kCommands = 4;
    struct Figure {
        double wall = 0.0, cpu = 0.0, lists = 0.0;
        int n = 0;
    } figures[kCommands];
    for (auto _ : state) {
        auto doc = std::make_unique<CMainDoc>();
        if (!doc->OnOpenDocument(path))
            std::abort();
        CMainViewCore view(*doc, &stage.window);
        HintFrame frame;
        frame.view = &view;
        frame.before = before;
        doc->SetFrame(&frame);
        place_view(view);
        first_lists(sink, view, false);
        view.Paint(sink);
        glFinish();
        const auto n = static_cast<unsigned>(std::lround(std::sqrt(static_cast<double>(doc->m_Shell4s.size()))));
        for (int i = 0; i < 5; ++i) {
            ShellsByNumber dialog;
            dialog.from = 1 + n * (10 + i);
            dialog.to = dialog.from + n - 1;
            // A row of shells, all but that row, none, every one.
            const std::function<void()> commands[kCommands] = {
                [&] { RunSelectionCommand(*doc, kvsCmd::ID_selectshell, dialog); },
                [&] { doc->OnCmdMsg(kvsCmd::ID_selectflip); },
                [&] { doc->OnCmdMsg(kvsCmd::ID_unselectall); },
                [&] { doc->OnCmdMsg(kvsCmd::ID_selectall); },
            };
            for (int k = 0; k < kCommands; ++k) {
                const std::clock_t c0 = std::clock();
                const auto t0 = std::chrono::steady_clock::now();
                frame.lists = 0.0;
                commands[k]();
                figures[k].lists += frame.lists;
                view.Paint(sink);
                glFinish();
                figures[k].wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
                figures[k].cpu += static_cast<double>(std::clock() - c0) / CLOCKS_PER_SEC;
                ++figures[k].n;
            }
            doc->OnCmdMsg(kvsCmd::ID_unselectall);
            view.Paint(sink);
            glFinish();
        }
        doc->SetFrame(nullptr);
    }
    const char* names[kCommands] = {"by_number", "flip", "unselect_all", "select_all"};
    for (int k = 0; k < kCommands; ++k) {
        const Figure& f = figures[k];
        state.counters[std::string(names[k]) + "_ms"] = 1e3 * f.wall / f.n;
        state.counters[std::string(names[k]) + "_cpu_ms"] = 1e3 * f.cpu / f.n;
        state.counters[std::string(names[k]) + "_lists_ms"] = 1e3 * f.lists / f.n;
    }
}

// Each case runs once, timed by the wall clock, in seconds.
template <typename Run> void register_once(const std::string& label, Run run)
{
    benchmark::RegisterBenchmark(label.c_str(), run)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
}

void register_all()
{
    for (bool before : {true, false})
        register_once(before ? "plate40000/selection/before" : "plate40000/selection/now",
                      [=](benchmark::State& s) { selection_change(s, "200", before); });
    for (bool before : {true, false})
        register_once(before ? "plate40000/selection-commands/before" : "plate40000/selection-commands/now",
                      [=](benchmark::State& s) { selection_commands(s, "200", before); });
    for (const char* name : {"100", "200"})
        for (bool moving : {false, true})
            for (bool before : {true, false})
                register_once("plate" + std::to_string(std::stoi(name) * std::stoi(name)) +
                                  (moving ? "/camera/moving" : "/camera/resting") + (before ? "/before" : "/now"),
                              [=](benchmark::State& s) { moving_frames(s, name, moving, before); });
    for (const char* name : {"20", "100", "200", "frame"})
        for (bool results : {false, true})
            for (bool batching : {false, true})
                register_once(
                    std::string(name == std::string("frame") ? "frame15x15x20" : "plate") +
                        (name == std::string("frame") ? "" : std::to_string(std::stoi(name) * std::stoi(name))) +
                        (results ? "/results" : "/model") + (batching ? "/arrays" : "/elementwise"),
                    [=](benchmark::State& s) { view_frames(s, name, results, batching); });
}

} // namespace

int main(int argc, char** argv)
{
    register_all();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
