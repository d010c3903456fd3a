/*
 * Carries the model's mesh regions to and from .SUR files, runs the mesher on such files and tells
 * the document what kind of change followed. A command asks through the host first and leaves the
 * model alone when the user cancels. Meshing goes through the disk: a region file is written under
 * the model's own path and the mesher is started on it. For the circular plate the output file is
 * read back here, corrected while it still lies about the origin, then turned, moved and appended.
 * That append needs new numbers above the model's, since nothing renumbers the records afterwards.
 */
#include "dialogs/core/commands/kyMeshRunCommands.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "app/commands/kyMesherRun.h"
#include "app/files/kyRegionFile.h"
#include "app/shell/CMainDoc.h"
#include "app/shell/kvsCommandIds.h"
#include "app/shell/kvsReplaceFile.h"
#include "dialogs/core/commands/kyAutoMeshCommands.h"
#include "dialogs/core/forms/kyAutoMeshForms.h"
#include "dialogs/core/forms/kyGenerateForms.h"
#include "fem/model/kvsRecordLookup.h"
#include "tools/kvsHost.h"
#include "tools/kvsPlainFile.h"
#include "tools/kvsText.h"
#include "tools/kyException.h"
#include "tools/kyPoint.h"

using namespace kvsCmd;

namespace {

// Degrees to radians: 90 becomes about 1.5707964.
constexpr double kDegree = 0.017453293;
// How many of a failed job's last lines a command without a solver window shows.
constexpr std::size_t kReasonLines = 4;

kyFileRequest SurRequest(const char* title, bool save)
{
    kyFileRequest request;
    request.title = title;
    request.defaultExtension = "SUR";
    request.initialName = "*.SUR";
    request.filters = {{"SUR Files (*.SUR)", "*.SUR"}};
    request.save = save;
    return request;
}

// The text after the file name's last ".", empty when it has none.
std::string ExtensionOf(const std::string& path)
{
    const std::string base = CMainDoc::BasePathOf(path);
    // For "slab.sur" the base is "slab", so the text is taken from position 5, past the dot, and
    // is "sur". Without the size test, substr would be asked to start beyond the end of a path
    // that has no extension, and would throw.
    return base.size() < path.size() ? path.substr(base.size() + 1) : std::string();
}

void SaveMeshModel(CMainDoc& doc, kyFileCommandHost& host)
{
    const std::optional<std::string> chosen = host.ChooseFile(SurRequest("Save Mesh Model to File", true));
    if (!chosen)
        return;
    // A name chosen as "slab.sur" is written as "slab.SUR" on a file system that tells the two apart; the
    // mesher reads either.
    WriteRegionFile(doc, CMainDoc::BasePathOf(*chosen));
}

void LoadMeshModel(CMainDoc& doc, kyFileCommandHost& host)
{
    // Asked before the chooser, and only when there are regions to lose; an empty mesh is loaded
    // over without a question.
    if (!doc.m_Mesh.regions.empty() &&
        !GetHost().AskYesNo("The current mesh would be overridden by the content of the mesh file.\nDo you want to "
                            "continue?",
                            false))
        return;
    const std::optional<std::string> chosen = host.ChooseFile(SurRequest("Load Mesh Model from File", false));
    if (!chosen)
        return;
    std::ifstream in;
    // A path that is not a regular file leaves the stream closed, so the one is_open test below
    // answers for a folder as well as for a file that cannot be opened.
    if (IsRegularFile(*chosen))
        in.open(*chosen, std::ios::binary);
    if (!in.is_open()) {
        host.Message("Error loading file");
        return;
    }
    // An empty text means success. Any other text is shown as it stands, and the document is not
    // notified.
    if (const std::string failure = ReadRegionFile(in, doc.m_Mesh); !failure.empty()) {
        host.Message(failure);
        return;
    }
    doc.NotifyModelEdited(-1);
}

void GenerateMesh(CMainDoc& doc, kyFileCommandHost& host)
{
    kyMeshGenerationForm form;
    form.m_nMaxSubRegions = doc.m_nMaxSubregions;
    form.m_nMaxCurvesPerTree = doc.m_nMaxCurvesPerTree;
    form.m_nMaxPointsPerTree = doc.m_nMaxPointsPerTree;
    form.m_nMaxMeshNodes = doc.m_nMaxMeshNodes;
    form.m_strNamedSelection = doc.m_strMeshSelectionName;
    const int answer = host.ShowForm(form);
    // Two answers go on: kyIDOK keeps the settings and stops there, 4 keeps them and then meshes.
    // Any other answer drops what was typed.
    if (answer != kyIDOK && answer != 4)
        return;
    doc.m_nMaxSubregions = form.m_nMaxSubRegions;
    doc.m_nMaxCurvesPerTree = form.m_nMaxCurvesPerTree;
    doc.m_nMaxPointsPerTree = form.m_nMaxPointsPerTree;
    doc.m_nMaxMeshNodes = form.m_nMaxMeshNodes;
    doc.m_strMeshSelectionName = form.m_strNamedSelection;
    // The settings are saved with the model, but they change no result.
    if (answer == kyIDOK || !WriteRegionFile(doc, doc.m_strPath)) {
        // Reached by kyIDOK, where the short circuit keeps the region file from being written at
        // all, and by a write that failed. In both cases the mesher does not run, so existing
        // results can stay.
        doc.NotifyEditKeepingResults(-1);
        return;
    }
    RunMesher(doc, doc.m_strPath + kRegionFileExtension, false);
    doc.NotifyModelEdited(-1);
}

void GenerateMeshFromFile(CMainDoc& doc, kyFileCommandHost& host)
{
    const std::optional<std::string> chosen = host.ChooseFile(SurRequest("Open Mesh File", false));
    if (!chosen)
        return;
    // Letter case does not matter, so "slab.sur" and "slab.SUR" both pass; a name without an
    // extension compares as empty text and is refused.
    if (!EqualNoCase(ExtensionOf(*chosen), "SUR")) {
        host.Message("File extension must be SUR");
        return;
    }
    RunMesher(doc, *chosen, true);
    doc.NotifyModelEdited(-1);
}

std::string FailureReasons(const std::vector<std::string>& lines)
{
    std::string text = "The circle could not be meshed:";
    // Ten lines start at index 6 and show the last four; two lines start at 0 and show both. The
    // min keeps the unsigned subtraction from wrapping when there are fewer than kReasonLines.
    for (std::size_t i = lines.size() - std::min(lines.size(), kReasonLines); i < lines.size(); ++i)
        text += "\n" + lines[i];
    return text;
}

// The z component of the shell's normal, by the cross product of its diagonals.
double NormalZ(const std::vector<kyNd>& nodes, const kyShell4& s)
{
    // The binary search needs the nodes in ascending number order, and its result is used
    // untested, so each corner of the shell must be in the list.
    const auto at = [&nodes](int number) -> const kyNd& {
        return *std::lower_bound(nodes.begin(), nodes.end(), number, [](const kyNd& n, int k) { return n.number < k; });
    };
    const kyNd &a = at(s.node1), &b = at(s.node2), &c = at(s.node3), &d = at(s.node4);
    // Corners (0,0), (1,0), (1,1), (0,1) give 1*1 - 1*(-1) = 2; the same square listed clockwise
    // gives -2. The caller uses just the sign.
    return (c.x - a.x) * (d.y - b.y) - (c.y - a.y) * (d.x - b.x);
}

// NotWritten means the region file was not put in place, and the command ends without notifying
// the document. NothingAdded means the job was reached but gave no usable nodes; the document is
// notified all the same. Meshed promises at least one node.
enum class kyCircleMesh { NotWritten, NothingAdded, Meshed };

// The disc's nodes and shells as the mesher made them, about the origin. Every failure is said.
kyCircleMesh MeshCircle(CMainDoc& doc, kyFileCommandHost& host, const kyGenerateShellCircularForm& form,
                        kyMeshOutput& mesh)
{
    const std::string base = doc.m_strPath;
    const std::string path = base + kRegionFileExtension;
    DeleteMeshSideFiles(base);
    const kyReplaceResult written = ReplaceFile(path, false, [&](std::ostream& os) {
        WriteCircleRegionFile(os, base, form.m_dRadius, static_cast<int>(form.m_nSegments));
        return os ? kyReplaceBody::Keep : kyReplaceBody::Failed;
    });
    if (written != kyReplaceResult::Replaced) {
        host.Message(kyFormat("Error open file %s", path.c_str()));
        return kyCircleMesh::NotWritten;
    }
    // The collector is not passed to the job, so it has to exist before the job starts; its lines
    // are read only if the job failed.
    kyMesherLineCollector reasons;
    const kyMesherOutcome outcome = RunMesherJob(path, MesherParametersOf(doc, false));
    if (outcome == kyMesherOutcome::NotRun)
        return kyCircleMesh::NothingAdded;
    if (outcome == kyMesherOutcome::Failed) {
        host.Message(FailureReasons(reasons.lines));
        return kyCircleMesh::NothingAdded;
    }
    try {
        // CircularShells appends these records as they come, so their numbers have to continue
        // from the last node and shell numbers given here.
        mesh = ReadMeshOutputFile(base + kMesherOutputExtension, LastRecordNumber(doc.m_Nodes),
                                  LastRecordNumber(doc.m_Shell4s));
    } catch (const kyException& e) {
        host.Message(e.message + "\nNothing was added to the model.");
        return kyCircleMesh::NothingAdded;
    }
    return mesh.nodes.empty() ? kyCircleMesh::NothingAdded : kyCircleMesh::Meshed;
}

void CircularShells(CMainDoc& doc, kyFileCommandHost& host)
{
    kyGenerateShellCircularForm form;
    form.m_pUnit = &doc.m_Unit;
    if (host.ShowForm(form) != kyIDOK)
        return;
    kyMeshOutput mesh;
    switch (MeshCircle(doc, host, form, mesh)) {
    case kyCircleMesh::NotWritten:
        return;
    case kyCircleMesh::NothingAdded:
        doc.NotifyModelEdited(-1);
        return;
    case kyCircleMesh::Meshed:
        break;
    }
    const double r = form.m_dRadius;
    // Rim nodes are looked for while the disc is still centred on the origin, where the distance
    // from the origin is the distance from the centre. With a radius of 5 a node counts as on the
    // rim when it is off by less than 0.000005.
    std::vector<kySupt> supports;
    if (form.m_nSupports != 0)
        for (const kyNd& n : mesh.nodes)
            if (std::fabs(std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z) - r) < r * 1e-6) {
                kySupt s(n.number);
                s.dofFlags = form.m_nSupports == 1 ? "111001" : "111111";
                supports.push_back(s);
            }
    // Every shell's local z along the disc's axis, whatever way round the mesher went.
    for (kyShell4& s : mesh.shells) {
        // This has to come before the rotation, because NormalZ looks at x and y alone. Swapping 1
        // with 2 and 3 with 4 turns the order a, b, c, d into b, a, d, c, which runs the other way
        // round and changes the sign.
        if (NormalZ(mesh.nodes, s) < 0.0) {
            std::swap(s.node1, s.node2);
            std::swap(s.node3, s.node4);
        }
        s.status &= ~1;
    }
    for (kyNd& n : mesh.nodes) {
        kyPoint p(n.x, n.y, n.z);
        // Turn first, then move: the rotation is about the origin, so a disc already moved to (10,
        // 0, 0) would have its centre swung away from there by a turn about z.
        rotate(&p, 1, form.m_dAngle * kDegree, form.m_nAxis);
        n.x = p.x + form.m_dX;
        n.y = p.y + form.m_dY;
        n.z = p.z + form.m_dZ;
    }
    doc.SelectAll(0, 0);
    // Inserting at the end keeps the lists in number order as long as the new numbers lie above
    // the old; the supports were made in node order and follow the same rule.
    doc.m_Nodes.insert(doc.m_Nodes.end(), mesh.nodes.begin(), mesh.nodes.end());
    doc.m_Shell4s.insert(doc.m_Shell4s.end(), mesh.shells.begin(), mesh.shells.end());
    doc.m_Supports.insert(doc.m_Supports.end(), supports.begin(), supports.end());
    doc.NotifyModelEdited(-1);
}

} // namespace

void AddMeshRunCommands(kyCommandRegistry& commands, std::function<std::unique_ptr<kyFileCommandHost>()> host)
{
    const auto add = [&](int id, void (*run)(CMainDoc&, kyFileCommandHost&),
                         std::function<kyCommandUI(const CMainDoc&)> ui) {
        // The stored function holds its own copies of run and host, since the parameters of add
        // are gone when the command is used. Each run makes a new host, which is destroyed when
        // the command returns.
        commands.Add(id, {[run, host](CMainDoc& doc) {
                              const std::unique_ptr<kyFileCommandHost> h = host();
                              run(doc, *h);
                          },
                          std::move(ui)});
    };
    add(ID_meshsavefile, SaveMeshModel, OnUpdateMeshRegionCommands);
    add(ID_meshgenerate, GenerateMesh, {});
    add(ID_meshloadfile, LoadMeshModel, {});
    add(ID_meshgeneratefromfile, GenerateMeshFromFile, {});
    // Locked with the other generators.
    add(ID_gencirshell, CircularShells, {});
}
