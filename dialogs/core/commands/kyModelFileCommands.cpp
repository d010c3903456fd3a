/*
 * Brings other models and DXF drawings into the open model and writes the model out as a drawing.
 * The incoming paths ask for their settings, read their source in full and then hand a function to
 * EditOnCopy, which supplies the model to change. A drawing is also tried out on a scratch model
 * first, to find the entities that would repeat elements already there. Both the scratch
 * comparison and the count of collapsed faces depend on imported elements being numbered upward
 * from the last number, in the order of the entity list.
 */
#include "dialogs/core/commands/kyModelFileCommands.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <locale>
#include <map>
#include <memory>
#include <set>

#include "app/commands/kyAppendModel.h"
#include "app/files/kyDxfFile.h"
#include "app/shell/CMainDoc.h"
#include "app/shell/kvsCommandIds.h"
#include "app/shell/kvsReplaceFile.h"
#include "dialogs/core/commands/kyEditOnCopy.h"
#include "dialogs/core/forms/kyFileForms.h"
#include "tools/kvsPlainFile.h"
#include "tools/kvsText.h"
#include "tools/kyException.h"

using namespace kvsCmd;

namespace {

// Takes the last record's number as the highest, so the list must be in ascending number order. An
// empty list gives 0, which makes the first free number 1.
template <typename R> int LastNumber(const std::vector<R>& records)
{
    return records.empty() ? 0 : records.back().number;
}

// The drawing's entities less those that, once their nodes are merged, repeat a member (either end order) or a
// shell4 (the same corners) the model has: the merge would keep the import's copy, with the first section and
// thickness, in place of the engineer's own. Counts the dropped lines and faces.
std::vector<kyDxfEntity> WithoutExistingElements(const CkyStruct& model, const std::vector<kyDxfEntity>& entities,
                                                 int& droppedMembers, int& droppedShells)
{
    // The scratch gets only what the comparison needs: nodes, members, shell4s and the tolerance,
    // so that nodes fall together here by the same distance as in the model itself.
    CkyStruct scratch;
    scratch.m_dTolerance = model.m_dTolerance;
    scratch.m_Nodes = model.m_Nodes;
    scratch.m_Members = model.m_Members;
    scratch.m_Shell4s = model.m_Shell4s;
    const int lastMember = LastNumber(model.m_Members), lastShell = LastNumber(model.m_Shell4s);
    AddDxfEntities(scratch, entities);
    // Only the nodes are merged here. Repeated elements have to survive side by side, because
    // their corner numbers are compared next.
    scratch.MergeNodes();
    std::set<std::array<int, 2>> members;
    std::set<std::array<int, 4>> shells;
    std::map<int, std::array<int, 2>> importedMembers;
    std::map<int, std::array<int, 4>> importedShells;
    for (const kyBm& m : scratch.m_Members) {
        // The smaller node goes first, so a member from 3 to 7 and a line from 7 to 3 both get the
        // key {3, 7}. A number up to lastMember belongs to the model, a higher one to the drawing.
        const std::array<int, 2> key = {std::min(m.node1, m.node2), std::max(m.node1, m.node2)};
        if (m.number <= lastMember)
            members.insert(key);
        else
            importedMembers[m.number] = key;
    }
    for (const kyShell4& s : scratch.m_Shell4s) {
        std::array<int, 4> key = {s.node1, s.node2, s.node3, s.node4};
        // Sorting makes the key independent of the starting corner and direction: 4, 1, 2, 3 and
        // 3, 2, 1, 4 both become 1, 2, 3, 4.
        std::sort(key.begin(), key.end());
        if (s.number <= lastShell)
            shells.insert(key);
        else
            importedShells[s.number] = key;
    }
    droppedMembers = droppedShells = 0;
    std::vector<kyDxfEntity> kept;
    // The two counters replay the numbering of AddDxfEntities. With a last member 12, the first
    // line is looked up as 13 and the next as 14, while faces count on from the last shell
    // separately.
    int member = lastMember, shell = lastShell;
    for (const kyDxfEntity& e : entities) {
        const bool existing =
            e.kind == 0 ? members.count(importedMembers[++member]) != 0 : shells.count(importedShells[++shell]) != 0;
        // Comparison is against the model's elements alone; two equal lines within the drawing are
        // both kept when the model has neither.
        if (!existing)
            kept.push_back(e);
        else if (e.kind == 0)
            ++droppedMembers;
        else
            ++droppedShells;
    }
    return kept;
}

kyFileRequest DxfRequest(const char* title, bool save)
{
    kyFileRequest request;
    request.title = title;
    request.defaultExtension = "dxf";
    request.initialName = "*.dxf";
    request.filters = {{"DXF Files (*.dxf)", "*.dxf"}, {"All Files (*.*)", "*"}};
    request.save = save;
    return request;
}

std::string OpenFailed(const std::string& path)
{
    // The extra note is added when the path names something other than a regular file, so the user
    // learns why it would not open.
    return kyFormat("Error opening file %s.", path.c_str()) +
           (FileKindOf(path) == kyFileKind::Other ? kNotRegularFileNote : "");
}

void Append(CMainDoc& doc, kyFileCommandHost& host)
{
    kyAppendFileForm form;
    form.m_pUnit = &doc.m_Unit;
    // The first free number is both the proposal and the lower limit: a model whose last node is
    // 120 offers 121. The same holds for members, shells and bricks.
    form.m_nStartNodeId = form.m_nMinNodeId = LastNumber(doc.m_Nodes) + 1;
    form.m_nStartMemberId = form.m_nMinMemberId = LastNumber(doc.m_Members) + 1;
    form.m_nStartShellId = form.m_nMinShellId = LastNumber(doc.m_Shell4s) + 1;
    form.m_nStartBrickId = form.m_nMinBrickId = LastNumber(doc.m_Bricks) + 1;
    form.m_bCopyLoads = 1;
    form.m_bMerge = 1;
    if (host.ShowForm(form) != kyIDOK)
        return;
    // Read whole and converted before the model is touched: a bad record or unit leaves it as it was.
    const std::unique_ptr<CMainDoc> source = ReadAppendSource(form.m_strFileName, doc.m_Unit);
    // No source means there is nothing to append, and the command ends before any copy is made.
    if (!source)
        return;
    kyAppendOptions options;
    options.insertion = kyPoint(form.m_dX, form.m_dY, form.m_dZ);
    options.startNode = form.m_nStartNodeId;
    options.startMember = form.m_nStartMemberId;
    options.startShell = form.m_nStartShellId;
    options.startBrick = form.m_nStartBrickId;
    options.copyLoads = form.m_bCopyLoads != 0;
    options.mergeNodes = form.m_bMerge != 0;
    EditOnCopy(
        doc, host,
        [&](CkyStruct& model) {
            AppendModel(model, *source, options);
            return true;
        },
        -1,
        [&doc] {
            // New cases get their colours and the views their flags.
            doc.OnAddMoreLoadCase();
            doc.OnAddMoreLoadCombination();
        });
}

void ImportDxf(CMainDoc& doc, kyFileCommandHost& host)
{
    const std::optional<std::string> path = host.ChooseFile(DxfRequest("Import from DXF", false));
    if (!path)
        return;
    std::ifstream in;
    if (IsRegularFile(*path))
        in.open(*path, std::ios::binary);
    if (!in.is_open()) {
        host.Message(OpenFailed(*path));
        return;
    }
    // The drawing's own unit when it names one, else the model's: a drawing of this model comes back in its unit.
    const int fileUnit = ReadDxfLengthUnit(in);
    // The unit search may have run to the end of the file. The failed state has to be cleared
    // before seekg, which would otherwise do nothing, and the entities are then read from the
    // start of the same stream.
    in.clear();
    in.seekg(0);
    kyImportDXFForm form;
    form.m_pUnit = &doc.m_Unit;
    // A negative unit means the drawing names none. The form shows the choice, and what the user
    // leaves there decides the scale.
    form.m_nLengthUnit = fileUnit >= 0 ? fileUnit : doc.m_Unit.unitIndex[UC_LENGTH];
    if (host.ShowForm(form) != kyIDOK)
        return;
    std::vector<kyDxfEntity> entities;
    try {
        const double scale = DxfLengthScale(form.m_nLengthUnit, doc.m_Unit.unitIndex[UC_LENGTH]);
        entities = ReadDxfEntities(in, scale, kyPoint(form.m_dX, form.m_dY, form.m_dZ));
    } catch (...) {
        host.Message(EditFailureText(std::current_exception()) + "\nNothing was imported.");
        return;
    }
    if (entities.empty()) {
        host.Message("The dxf contains nothing that can be imported.");
        return;
    }
    EditOnCopy(
        doc, host,
        [&](CkyStruct& model) {
            int droppedMembers = 0, droppedShells = 0;
            // The list is filtered before the shells are numbered below; counting dropped faces as
            // well would shift the numbers that follow.
            entities = WithoutExistingElements(model, entities, droppedMembers, droppedShells);
            // The shells of faces with fewer than four distinct corners, which the merge removes.
            std::set<int> collapsed;
            // Taken before the entities are added, so it is still the model's own last shell: with
            // 40, the first face kept is 41.
            int shell = LastNumber(model.m_Shell4s);
            for (const kyDxfEntity& e : entities) {
                if (e.kind != 2)
                    continue;
                ++shell;
                if (IsCollapsedDxfFace(e, model.m_dTolerance))
                    collapsed.insert(shell);
            }
            AddDxfEntities(model, entities);
            model.Merge(1);
            // Whatever is still present after the merge is struck off, so the message counts just
            // the shells the merge really took away.
            for (const kyShell4& s : model.m_Shell4s)
                collapsed.erase(s.number);
            if (droppedMembers != 0 || droppedShells != 0)
                host.Message(kyFormat("%d LINE and %d 3DFACE entities were not imported: they repeat members and "
                                      "shell4s the model has, which keep their own properties.",
                                      droppedMembers, droppedShells));
            if (!collapsed.empty())
                host.Message(kyFormat("%d 3DFACE entities with fewer than four distinct corners (triangles) were not "
                                      "imported: the model takes only four-node shells from a drawing, and the merge "
                                      "removed theirs.",
                                      static_cast<int>(collapsed.size())));
            return true;
        },
        -1);
}

void ExportDxf(CMainDoc& doc, kyFileCommandHost& host)
{
    const std::optional<std::string> chosen = host.ChooseFile(DxfRequest("Export to DXF", true));
    if (!chosen)
        return;
    std::string path = *chosen;
    // "plan" becomes "plan.dxf", while "plan.v2" keeps its name because ".v2" already counts as an
    // extension.
    if (std::filesystem::path(path).extension().empty())
        path += ".dxf";
    std::string failure;
    // Starting from WriteFailed means that an exception whose text turns out empty still ends in a
    // message instead of passing for success.
    kyReplaceResult result = kyReplaceResult::WriteFailed;
    try {
        result = ReplaceFile(path, false, [&doc](std::ostream& os) {
            WriteDxfFile(os, doc);
            return os ? kyReplaceBody::Keep : kyReplaceBody::Failed;
        });
    } catch (...) {
        failure = EditFailureText(std::current_exception());
    }
    if (!failure.empty())
        host.Message(failure + "\nNothing was written.");
    else if (result == kyReplaceResult::OpenFailed || result == kyReplaceResult::NotRegular)
        host.Message(OpenFailed(path));
    else if (result == kyReplaceResult::WriteFailed)
        host.Message(kyFormat("Error writing file %s.", path.c_str()));
}

} // namespace

void AddModelFileCommands(kyCommandRegistry& commands, std::function<std::unique_ptr<kyFileCommandHost>()> host)
{
    const std::pair<int, void (*)(CMainDoc&, kyFileCommandHost&)> entries[] = {
        {ID_append, &Append}, {ID_importdxf, &ImportDxf}, {ID_exportdxf, &ExportDxf}};
    for (const auto& entry : entries) {
        // Copied out of the table, which is local and gone by the time the command runs; the
        // stored function must not refer to it.
        const auto run = entry.second;
        commands.Add(entry.first, {[run, host](CMainDoc& doc) {
                                       const std::unique_ptr<kyFileCommandHost> h = host();
                                       run(doc, *h);
                                   },
                                   {}});
    }
}
