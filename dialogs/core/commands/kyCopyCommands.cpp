/*
 * Runs the commands that make new geometry from the selection: copies, arrays, mirror images,
 * extrusions and revolutions. Each shows its form and, on OK, hands EditOnCopy a callback that
 * does the whole edit on a copy of the model. Inside it the order is fixed: note the last element
 * numbers, create the new entities, clear the selection, then merge, so that the merge can tell
 * old elements from new. A callback that returns false reports that there was nothing to do.
 */
#include "dialogs/core/commands/kyCopyCommands.h"

#include <vector>

#include "app/commands/kyCopyRecords.h"
#include "app/shell/CMainDoc.h"
#include "app/shell/kvsCommandIds.h"
#include "dialogs/core/commands/kyEditOnCopy.h"
#include "dialogs/core/forms/kyCopyForms.h"
#include "dialogs/core/forms/kyEditForms.h"
#include "tools/kvsListText.h"

using namespace kvsCmd;

namespace {

constexpr int kNodesToMembersHint = 0x44FEE3;
constexpr int kToShellsHint = 0x44FFEF;
constexpr int kToBricksHint = 0x4EF3D;

// Takes the number of the last record, which is the highest only as long as the records are kept
// in number order. An empty list gives 0, so no element counts as older.
template <typename R> int LastOf(const std::vector<R>& records)
{
    return records.empty() ? 0 : records.back().number;
}

// The elements the model had before the edit, which a merge keeps over the new ones.
kyMergeOlder ElementsBefore(const CkyStruct& model)
{
    // Must be called before the edit; afterwards the last numbers would belong to the new
    // elements, and they would pass for old ones.
    return {LastOf(model.m_Members), LastOf(model.m_Shell4s), LastOf(model.m_Bricks)};
}

void ClearAndMerge(CkyStruct& model, bool merge, int report, const kyMergeOlder& older)
{
    // The selection is cleared even when no merge was asked for.
    model.SelectAll(0, 0);
    if (merge)
        model.Merge(report, older);
}

// The copy commands: their dialog, then the edit with its merge on a copy of the model.
template <typename Form, typename Edit> void CopyCommand(CMainDoc& doc, kySelectionCommandHost& host, Edit edit)
{
    Form form;
    form.m_pUnit = &doc.m_Unit;
    if (host.ShowForm(form) != kyIDOK)
        return;
    // The callback refers to the local form, so it has to run before this function returns.
    EditOnCopy(
        doc, host,
        [&](CkyStruct& model) {
            edit(model, form);
            return true;
        },
        -1);
}

void Duplicate(CMainDoc& doc, kySelectionCommandHost& host)
{
    CopyCommand<kyCopyForm>(doc, host, [](CkyStruct& model, const kyCopyForm& f) {
        // With last numbers of 12 members, 5 shells and 0 bricks, this holds 12, 5 and 0, whatever
        // the copy then appends.
        const kyMergeOlder older = ElementsBefore(model);
        CopySelectedEntities(model, kyPoint(f.m_dX, f.m_dY, f.m_dZ), f.m_bCopyLoads != 0);
        ClearAndMerge(model, f.m_bMerge != 0, 1, older);
    });
}

void Array(CMainDoc& doc, kySelectionCommandHost& host)
{
    CopyCommand<kyArrayForm>(doc, host, [](CkyStruct& model, const kyArrayForm& f) {
        const kyMergeOlder older = ElementsBefore(model);
        ArraySelectedEntities(model, f.m_nSteps, kyPoint(f.m_dX, f.m_dY, f.m_dZ), f.m_bCopyLoads != 0);
        // After the last step only, and quietly when there was nothing to merge.
        ClearAndMerge(model, f.m_bMerge != 0, 0, older);
    });
}

void Mirror(CMainDoc& doc, kySelectionCommandHost& host)
{
    CopyCommand<kyMirrorForm>(doc, host, [](CkyStruct& model, const kyMirrorForm& f) {
        const kyMergeOlder older = ElementsBefore(model);
        MirrorSelectedEntities(model, f.m_nMirrorPlane, f.m_dPlaneCoordinate, f.m_bCopyLoads != 0);
        ClearAndMerge(model, f.m_bMerge != 0, 1, older);
    });
}

// Nothing selected to sweep changes nothing and says nothing.
void Extrude(CMainDoc& doc, kySelectionCommandHost& host, int mode)
{
    kyExtrudeForm form;
    form.m_nMode = mode;
    form.m_pUnit = &doc.m_Unit;
    if (host.ShowForm(form) != kyIDOK)
        return;
    EditOnCopy(
        doc, host,
        [&](CkyStruct& model) {
            std::vector<double> distances;
            ParseList(distances, form.m_strDistanceList);
            // 0 is the X direction and 1 is Y; any other value falls to Z.
            const kyPoint direction = form.m_nDirection == 0   ? kyPoint(1, 0, 0)
                                      : form.m_nDirection == 1 ? kyPoint(0, 1, 0)
                                                               : kyPoint(0, 0, 1);
            const kyMergeOlder older = ElementsBefore(model);
            // In mode 0, the extrusion of nodes, the delete option is ignored and false is passed
            // whatever the form says. The other modes follow the form.
            if (!ExtrudeSelected(model, mode, distances, direction, mode != 0 && form.m_bDeleteSelected != 0))
                return false;
            // Skipped when nothing was extruded, since the callback has already returned false.
            ClearAndMerge(model, form.m_bMerge != 0, 1, older);
            return true;
        },
        mode == 0   ? kNodesToMembersHint
        : mode == 1 ? kToShellsHint
                    : kToBricksHint);
}

void Revolve(CMainDoc& doc, kySelectionCommandHost& host, int mode)
{
    // Modes are counted differently from Extrude: there 0 is nodes and 1 is members, while here 0
    // is members and 1 is shells. The hints at the end follow this numbering.
    kyRevolveForm form;
    form.m_nMode = mode;
    if (host.ShowForm(form) != kyIDOK)
        return;
    EditOnCopy(
        doc, host,
        [&](CkyStruct& model) {
            const kyMergeOlder older = ElementsBefore(model);
            // Unlike Extrude, the delete option applies in both modes here.
            if (!RevolveSelected(model, mode, form.m_dStartAngle, form.m_dEndAngle, static_cast<int>(form.m_nSegments),
                                 form.m_bDeleteSelected != 0))
                return false;
            // A full turn lands its last ring on the swept nodes: the merge closes it.
            ClearAndMerge(model, true, 1, older);
            return true;
        },
        mode == 0 ? kToShellsHint : kToBricksHint);
}

void RunCopy(CMainDoc& doc, int id, kySelectionCommandHost& host)
{
    switch (id) {
    case ID_duplicate:
        Duplicate(doc, host);
        break;
    case ID_array:
        Array(doc, host);
        break;
    case ID_mirror:
        Mirror(doc, host);
        break;
    case ID_extrudenode:
        Extrude(doc, host, 0);
        break;
    case ID_extrudemember:
        Extrude(doc, host, 1);
        break;
    case ID_extrudeshell:
        Extrude(doc, host, 2);
        break;
    case ID_revolvemember:
        Revolve(doc, host, 0);
        break;
    case ID_revolveshell:
        Revolve(doc, host, 1);
        break;
    default:
        break;
    }
}

// Used for registration alone; an id added here also needs a case in RunCopy, or its command does
// nothing.
constexpr int kCopyIds[] = {ID_duplicate,     ID_array,        ID_mirror,        ID_extrudenode,
                            ID_extrudemember, ID_extrudeshell, ID_revolvemember, ID_revolveshell};

} // namespace

void AddCopyCommands(kyCommandRegistry& commands, std::function<std::unique_ptr<kySelectionCommandHost>()> host)
{
    // The id is captured by value because one callback type serves all the copy commands and
    // RunCopy tells them apart by it.
    for (int id : kCopyIds)
        commands.Add(id, {[id, host](CMainDoc& doc) {
                              const std::unique_ptr<kySelectionCommandHost> h = host();
                              RunCopy(doc, id, *h);
                          },
                          {}});
}
