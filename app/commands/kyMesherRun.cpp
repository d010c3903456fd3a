/*
 * Runs the quad mesher library on a region file and brings its mesh into the document. RunMesher
 * leads: RunMesherJob loads the library, hands over limits, callback and path, and unloads it; the
 * output file is then read, and its nodes and shells are appended, stored as a named selection and
 * turned to match their surroundings. No mesh record enters the document until the output has been
 * read without error. The mesher's callback carries no context, so its lines find their receiver
 * through process-wide state: the innermost collector, else the message target.
 */
#include "app/commands/kyMesherRun.h"

#include <algorithm>
#include <dlfcn.h>
#include <vector>

#include "app/files/kyRegionFile.h"
#include "app/shell/CMainDoc.h"
#include "app/shell/kyRunLog.h"
#include "fem/model/kvsRecordLookup.h"
#include "tools/kvsHost.h"
#include "tools/kvsPlainFile.h"
#include "tools/kvsText.h"
#include "tools/kyException.h"
#include "tools/kyPoint.h"

namespace {

// The mesher keeps the path in a buffer of this many bytes, its terminator included.
constexpr std::size_t kMesherPathBytes = 512;
#ifndef OSTREL_QUADMESHER_FILE
// A build may define another name; both folders tried by QuadmesherLibraryPath use it.
#define OSTREL_QUADMESHER_FILE "libquadmesher.so"
#endif

// The static inside the function is built on first use, so the order in which source files are
// initialised does not matter.
std::filesystem::path& library_override()
{
    static std::filesystem::path path;
    return path;
}

// The innermost living collector, or null when there is none; the collector's constructor and
// destructor maintain it.
kyMesherLineCollector*& line_collector()
{
    static kyMesherLineCollector* collector = nullptr;
    return collector;
}

void Show(const std::string& text)
{
    GetHost().MessageBox(text, "Ostrel", kyMB_OK, kyMB_ICONWARNING, kyIDOK);
}

using SetMeshParametersFn = void (*)(bool, int, int, int, int);
using MessageCallbackFn = void (*)(const char*);
using SetMessageCallbackFn = void (*)(MessageCallbackFn);
using GenerateQuadsFn = int (*)(int, char**);

// The library for one job; unloaded when the job ends, whichever way.
class kyMesherLibrary {
public:
    // RTLD_NOW makes an unresolved symbol fail here, where it can be reported, and not in the
    // middle of a meshing run. RTLD_LOCAL keeps the library's symbols from serving libraries
    // loaded later.
    explicit kyMesherLibrary(const std::filesystem::path& path) : m_pHandle(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL))
    {
        if (!m_pHandle)
            if (const char* e = dlerror())
                m_strError = e;
    }
    ~kyMesherLibrary()
    {
        if (m_pHandle)
            dlclose(m_pHandle);
    }
    // A copy would own the same handle and close it a second time.
    kyMesherLibrary(const kyMesherLibrary&) = delete;
    kyMesherLibrary& operator=(const kyMesherLibrary&) = delete;

    bool Loaded() const { return m_pHandle != nullptr; }
    const std::string& Error() const { return m_strError; }
    // Call only after Loaded() returned true, since the handle goes to dlsym as it is. A name the
    // library does not export gives null, which the caller has to test.
    template <typename Fn> Fn Entry(const char* name) const { return reinterpret_cast<Fn>(dlsym(m_pHandle, name)); }

private:
    void* m_pHandle;
    std::string m_strError;
};

// The first of the model's shells with a corner on a node of the mesh (within the model's tolerance): the
// shell that the meshed region borders.
bool BorderedShell(const CMainDoc& doc, const kyMeshOutput& mesh, kyShell4& found)
{
    std::vector<kyPoint> points;
    for (const kyNd& n : mesh.nodes)
        points.emplace_back(n.x, n.y, n.z);
    // Sorted by x so that on_mesh can search a narrow band of points instead of the whole mesh for
    // each shell corner.
    std::sort(points.begin(), points.end(), [](const kyPoint& a, const kyPoint& b) { return a.x < b.x; });
    const double tol = doc.m_dTolerance;
    // A corner whose node is not in the model counts as off the mesh.
    auto on_mesh = [&](int number) {
        kyNd n;
        if (!FindRecordById(n, doc.m_Nodes, number, false))
            return false;
        // Starts at the first point that could lie within tolerance: for x = 2.0 and a tolerance
        // of 0.01 it scans x from 1.99 to 2.01. Points outside that band are too far away on x
        // alone.
        auto it = std::lower_bound(points.begin(), points.end(), n.x - tol,
                                   [](const kyPoint& p, double x) { return p.x < x; });
        for (; it != points.end() && it->x <= n.x + tol; ++it)
            if (calc_distance(*it, kyPoint(n.x, n.y, n.z)) <= tol)
                return true;
        return false;
    };
    for (const kyShell4& s : doc.m_Shell4s)
        for (const int corner : {s.node1, s.node2, s.node3, s.node4})
            if (on_mesh(corner)) {
                // Copied and not pointed to, because RunMesher appends to the shell vector
                // afterwards, which may move its elements.
                found = s;
                return true;
            }
    return false;
}

// The new shell4s (the selection) whose normal lies more than 45 degrees from the reference's are turned
// over: a local pressure then acts the same way on the region as on the plate beside it.
void MatchNormals(CMainDoc& doc, const kyShell4* bordered)
{
    // Without a bordered shell the last shell of the model is the reference. As this runs after
    // the append, that is the last one of the new mesh if it has any, so the region is at least
    // turned consistently.
    if (bordered)
        doc.MatchShellZAxes(*bordered, true, false);
    else if (!doc.m_Shell4s.empty())
        doc.MatchShellZAxes(doc.m_Shell4s.back(), true, false);
}

void StoreNamedSelection(CMainDoc& doc, const std::vector<int>& nodes, const std::vector<int>& shells)
{
    const std::string& name = doc.m_strMeshSelectionName;
    if (name.empty())
        return;
    // A selection with this name, in any letter case, is reused: its node and shell4 lists are
    // replaced and its other contents left alone. Only the first match is updated.
    for (kyNamedSelection& s : doc.m_NamedSelections)
        if (EqualNoCase(s.label, name)) {
            s.nodes = nodes;
            s.shell4s = shells;
            return;
        }
    kyNamedSelection s(name);
    s.nodes = nodes;
    s.shell4s = shells;
    doc.m_NamedSelections.push_back(s);
}

} // namespace

std::filesystem::path QuadmesherLibraryPath()
{
    if (!library_override().empty())
        return library_override();
    // The build tree keeps it beside the program; an install keeps it in the lib folder beside the program's
    // folder, wherever the install was put or moved to.
    const std::filesystem::path folder = GetProgramFolder();
    const std::filesystem::path beside = folder / OSTREL_QUADMESHER_FILE;
    if (FileKindOf(beside.string()) == kyFileKind::Regular)
        return beside;
    // Returned without a check that the file exists; if it does not, loading fails in RunMesherJob
    // and the message there shows this path.
    return (folder.parent_path() / "lib" / OSTREL_QUADMESHER_FILE).lexically_normal();
}

// An empty path cancels the override and brings back the search by folder.
void SetQuadmesherLibraryPath(const std::filesystem::path& path)
{
    library_override() = path;
}

// Collectors nest: each remembers the one before it and puts it back when destroyed, so they must
// end in the reverse order of their creation, as local objects do.
kyMesherLineCollector::kyMesherLineCollector() : m_pPrevious(line_collector())
{
    line_collector() = this;
}

kyMesherLineCollector::~kyMesherLineCollector()
{
    line_collector() = m_pPrevious;
}

extern "C" void MesherMessageCallback(const char* line)
{
    if (!line)
        return;
    const std::string_view text(line);
    // One of these fragments anywhere drops the whole text, not just the row it stands in.
    for (const char* noise : {".C", "Global index=", "(Ongoing)"})
        if (text.find(noise) != std::string_view::npos)
            return;
    // One row per line of the text; the mesher pads its reports with blank lines.
    const std::string utf8 = file_text_to_utf8(text);
    std::size_t start = 0;
    // The test includes start equal to the size, which gives one empty row after a final newline;
    // it is dropped below and the loop ends. A text of "a", CR, LF, LF, "b" yields the rows "a"
    // and "b".
    while (start <= utf8.size()) {
        std::size_t end = utf8.find('\n', start);
        if (end == std::string::npos)
            end = utf8.size();
        std::string row = utf8.substr(start, end - start);
        while (!row.empty() && (row.back() == '\r' || row.back() == ' '))
            row.pop_back();
        if (!row.empty()) {
            // A living collector takes the row away from the model's message list. With neither a
            // collector nor a target the row is lost.
            if (kyMesherLineCollector* collector = line_collector())
                collector->lines.push_back(row);
            else if (CkyStruct* target = MesherLineTarget())
                target->list_msg(row, "");
        }
        start = end + 1;
    }
}

kyMesherParameters MesherParametersOf(const CkyStruct& model, bool treeLoopGuard)
{
    kyMesherParameters p;
    p.treeLoopGuard = treeLoopGuard;
    p.maxSubregions = model.m_nMaxSubregions;
    p.maxCurvesPerTree = model.m_nMaxCurvesPerTree;
    p.maxPointsPerTree = model.m_nMaxPointsPerTree;
    p.maxNodes = model.m_nMaxMeshNodes;
    return p;
}

// NotRun means generation never started and the user has been told why; Failed means the mesher
// ran and returned a nonzero code, for which no message is shown here.
kyMesherOutcome RunMesherJob(const std::string& regionFile, const kyMesherParameters& parameters)
{
    // The mesher takes the path as it stands, UTF-8; a path cut to fit would name another file.
    if (regionFile.size() >= kMesherPathBytes) {
        Show(kyFormat("The path of the mesh file is %d bytes long; the mesher takes at most %d:\n%s",
                      static_cast<int>(regionFile.size()), static_cast<int>(kMesherPathBytes - 1), regionFile.c_str()));
        return kyMesherOutcome::NotRun;
    }
    const std::filesystem::path libraryPath = QuadmesherLibraryPath();
    // Lives until the function returns, so the entry points fetched from it are valid only within
    // this call.
    const kyMesherLibrary library(libraryPath);
    if (!library.Loaded()) {
        Show(kyFormat("Error loading %s (%s)", libraryPath.c_str(), library.Error().c_str()));
        return kyMesherOutcome::NotRun;
    }
    const auto setParameters = library.Entry<SetMeshParametersFn>("SetMeshParameters");
    const auto generate = library.Entry<GenerateQuadsFn>("GenerateQuads");
    const auto setCallback = library.Entry<SetMessageCallbackFn>("SetMessageCallback");
    // All three are checked before the first call, so an unrelated library is turned away without
    // any of its functions having run.
    if (!setParameters || !generate || !setCallback) {
        Show(kyFormat("%s is not the mesher: it lacks SetMeshParameters, GenerateQuads or SetMessageCallback.",
                      libraryPath.c_str()));
        return kyMesherOutcome::NotRun;
    }
    setParameters(parameters.treeLoopGuard, parameters.maxSubregions, parameters.maxCurvesPerTree,
                  parameters.maxPointsPerTree, parameters.maxNodes);
    // copy() adds no terminator. The buffer starts zeroed and the length check above leaves at
    // most 511 bytes, so at least one zero follows the path.
    char path[kMesherPathBytes] = {};
    regionFile.copy(path, regionFile.size());
    // Laid out like the arguments of main: slot 0, the program name, is null and the path is in
    // slot 1. The array is local because the mesher takes writable strings.
    char* argv[2] = {nullptr, path};
    setCallback(&MesherMessageCallback);
    const int result = generate(2, argv);
    // The library is unloaded after this: it must not keep a pointer into the program.
    setCallback(nullptr);
    return result == 0 ? kyMesherOutcome::Meshed : kyMesherOutcome::Failed;
}

// RunMesher adds the output extension to this stem, so the mesher's output is expected beside the
// region file under the same base name.
std::string MeshStemOf(const std::string& path)
{
    return CMainDoc::BasePathOf(path);
}

void RunMesher(CMainDoc& doc, const std::string& regionFile, bool treeLoopGuard)
{
    // Set before the job starts, so that lines reported during meshing reach this document.
    SetMesherMessageTarget(&doc);
    attach_solver_window(doc);
    const std::string stem = MeshStemOf(regionFile);
    // The highest numbers in use before the mesh arrives; the reader gets them as offsets so that
    // new records do not collide with existing ones.
    const int nodeOffset = LastRecordNumber(doc.m_Nodes);
    const int shellOffset = LastRecordNumber(doc.m_Shell4s);
    if (RunMesherJob(regionFile, MesherParametersOf(doc, treeLoopGuard)) != kyMesherOutcome::Meshed) {
        GetHost().StatusMessage("");
        return;
    }
    kyMeshOutput mesh;
    try {
        // Read into a separate object, so a bad or absent output file leaves the model's nodes and
        // shells as they were.
        mesh = ReadMeshOutputFile(stem + kMesherOutputExtension, nodeOffset, shellOffset);
    } catch (const kyException& e) {
        Show(e.message + "\nNothing was added to the model.");
        GetHost().StatusMessage("");
        return;
    }
    // Runs before the mesh is appended, so it affects only the records already in the model; the
    // new shells must stay selected for MatchNormals.
    doc.SelectAll(0, 0);
    std::vector<int> nodes, shells;
    for (const kyNd& n : mesh.nodes)
        nodes.push_back(n.number);
    for (const kyShell4& s : mesh.shells)
        shells.push_back(s.number);
    kyShell4 border;
    // Has to come before the append: afterwards the new shells would be searched too, and they lie
    // on the mesh themselves.
    const bool borders = BorderedShell(doc, mesh, border);
    doc.m_Nodes.insert(doc.m_Nodes.end(), mesh.nodes.begin(), mesh.nodes.end());
    doc.m_Shell4s.insert(doc.m_Shell4s.end(), mesh.shells.begin(), mesh.shells.end());
    StoreNamedSelection(doc, nodes, shells);
    // Follows the append, because the shells to be turned must already be in the document. Null
    // stands for no bordered shell.
    MatchNormals(doc, borders ? &border : nullptr);
    if (GetHost().AskYesNo("It is highly recommended to merge nodes and elements after mesh generation\nDo you want to "
                           "merge nodes and elements now?",
                           true)) {
        doc.Merge(0);
        doc.SelectAll(1, 0);
        doc.ExplodeBeamAtNodes();
    }
    doc.SelectAll(0, 0);
    GetHost().StatusMessage("");
}
