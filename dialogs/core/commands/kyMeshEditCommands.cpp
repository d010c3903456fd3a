/*
 * Changes the mesh of the model: splitting members, submeshing shells, exploding members at nodes,
 * merging, removing orphaned nodes and reversing node order. Each registered id makes a host and
 * reaches its function through RunMeshEdit. The functions ask for settings or consent where
 * needed, then pass EditOnCopy a callback that works on the model it is given and returns whether
 * there is a change to keep. Submeshing is worked out here, including the copying of springs and
 * loads to the new shells; the other edits are left to the model's own methods.
 */
#include "dialogs/core/commands/kyMeshEditCommands.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/shell/CMainDoc.h"
#include "app/shell/kvsCommandIds.h"
#include "dialogs/core/commands/kyEditOnCopy.h"
#include "dialogs/core/forms/kyMeshEditForms.h"
#include "fem/model/kvsGenerators.h"
#include "fem/model/kvsRecordLookup.h"
#include "tools/kvsHost.h"
#include "tools/kvsListText.h"

using namespace kvsCmd;

namespace {

constexpr int kMemberHint = 0x4434C3;
constexpr int kShellHint = 0x4250D;
constexpr int kNodeHint = 0x4EA21;

// Scans for the highest number, so the records need not be sorted; an empty list gives 1.
template <typename T> int NextNumber(const std::vector<T>& records)
{
    int last = 0;
    for (const T& r : records)
        last = std::max(last, r.number);
    return last + 1;
}

// The sort is stable, so several records of one element keep their order among themselves.
template <typename T> void SortByNumber(std::vector<T>& records)
{
    std::stable_sort(records.begin(), records.end(), [](const T& a, const T& b) { return a.number < b.number; });
}

// The records of one element in a list sorted by number.
template <typename T> auto RecordsOf(const std::vector<T>& records, int number)
{
    // equal_range compares both ways round, record with number and number with record; the type
    // test picks the matching form. An element without records gives an empty range.
    return std::equal_range(records.begin(), records.end(), number, [](const auto& a, const auto& b) {
        if constexpr (std::is_same_v<std::decay_t<decltype(a)>, int>)
            return a < b.number;
        else
            return a.number < b;
    });
}

// Copies of the element's records from `from`, one set for each new shell, appended to `to`.
template <typename T>
void CopyForShells(std::vector<T>& to, const std::vector<T>& from, int number, const std::vector<kyShell4>& shells,
                   std::size_t first)
{
    // The list `from` must already be sorted by number. It must also be a different vector from
    // `to`, because push_back could invalidate the range being read.
    const auto [begin, end] = RecordsOf(from, number);
    for (std::size_t k = first; k < shells.size(); ++k)
        for (auto it = begin; it != end; ++it) {
            // Everything but the number is carried over unchanged: an element with 2 records and 5
            // new shells adds 10 records.
            T copy = *it;
            copy.number = shells[k].number;
            to.push_back(copy);
        }
}

void Split(CMainDoc& doc, kySelectionCommandHost& host)
{
    kyExplodeBmForm form;
    form.m_pUnit = &doc.m_Unit;
    if (host.ShowForm(form) != kyIDOK)
        return;
    EditOnCopy(
        doc, host,
        [&form](CkyStruct& model) {
            std::vector<double> lengths;
            // Method 1 passes the parsed distances with a segment count of 0; any other method
            // passes an empty list with the count from the form.
            if (form.m_nMethod == 1) {
                ParseList(lengths, form.m_strDistanceList);
                model.ExplodeBeam(lengths, 0);
            } else {
                model.ExplodeBeam(lengths, static_cast<int>(form.m_nSegments));
            }
            if (form.m_bMerge)
                model.Merge(1);
            model.SelectAll(0, 0);
            return true;
        },
        kMemberHint);
}

void SubMesh(CMainDoc& doc, kySelectionCommandHost& host)
{
    kySubmeshShell4Form form;
    if (host.ShowForm(form) != kyIDOK)
        return;
    EditOnCopy(
        doc, host,
        [&form](CkyStruct& model) {
            // Zero new nodes means that no shell was selected or that the division was 1 by 1, so
            // the edit reports no change.
            if (SubMeshSelectedShell4s(model, static_cast<int>(form.m_nSegments12),
                                       static_cast<int>(form.m_nSegments23)) == 0)
                return false;
            // Each shell gets its own nodes along its edges, so neighbours divided alike have
            // coincident nodes on a shared edge until a merge joins them.
            if (form.m_bMerge)
                model.Merge(1);
            return true;
        },
        kShellHint);
}

void Explode(CMainDoc& doc, kySelectionCommandHost& host)
{
    EditOnCopy(
        doc, host,
        [](CkyStruct& model) {
            model.ExplodeBeamAtNodes();
            return true;
        },
        kMemberHint);
}

void RemoveOrphans(CMainDoc& doc, kySelectionCommandHost& host)
{
    EditOnCopy(
        doc, host,
        [&host](CkyStruct& model) {
            // The removal happens while the message's argument is evaluated, so this line does the
            // edit as well as reporting it.
            host.Message(kyFormat("%d orphaned nodes are removed.", model.RemoveOrphanedNodes()));
            return true;
        },
        kNodeHint);
}

void ReverseNodes(CMainDoc& doc, kySelectionCommandHost& host)
{
    // Asked before the edit starts, so any answer but Yes leaves the model untouched. No is passed
    // as the default.
    if (GetHost().MessageBox("Element dependents such as loads are not reversed or changed by this command.\nDo you "
                             "want to continue?",
                             "Ostrel", kyMB_YESNO, kyMB_ICONQUESTION, kyIDNO) != kyIDYES)
        return;
    EditOnCopy(
        doc, host,
        [](CkyStruct& model) {
            model.ReverseNodeOrder();
            return true;
        },
        -1);
}

// Drives the registration; an id added here also needs a case in RunMeshEdit, where an unlisted id
// does nothing.
constexpr int kMeshEditIds[] = {ID_split, ID_submesh, ID_explode, ID_merge, ID_removeorphan, ID_reversenode};

void RunMeshEdit(CMainDoc& doc, int id, kySelectionCommandHost& host)
{
    switch (id) {
    case ID_split:
        Split(doc, host);
        break;
    case ID_submesh:
        SubMesh(doc, host);
        break;
    case ID_explode:
        Explode(doc, host);
        break;
    case ID_merge:
        MergeAllNodesAndElements(doc, host);
        break;
    case ID_removeorphan:
        RemoveOrphans(doc, host);
        break;
    case ID_reversenode:
        ReverseNodes(doc, host);
        break;
    default:
        break;
    }
}

} // namespace

// Divides each selected shell into m by n pieces and returns the number of nodes added. Node and
// shell numbers are handed out from running counters, and each new shell receives copies of the
// springs, loads and thermal loads of the shell it came from.
int SubMeshSelectedShell4s(CkyStruct& model, int m, int n)
{
    // A 1 by 1 division would leave each shell as it is, and counts below 1 have no meaning; both
    // return before the model is touched.
    if (m < 1 || n < 1 || (m == 1 && n == 1))
        return 0;
    int nextNode = NextNumber(model.m_Nodes);
    int nextShell = NextNumber(model.m_Shell4s);
    // CopyForShells finds records by binary search, so these lists must be in order before the
    // loop over the shells.
    SortByNumber(model.m_Shell4Springs);
    for (kyCaseLoad& c : model.m_CaseLoads) {
        SortByNumber(c.shell4Loads);
        SortByNumber(c.shell4ThermalLoads);
    }

    // Everything new is gathered apart and appended at the end, above every existing number.
    std::vector<kyNd> nodes;
    std::vector<kyShell4> shells;
    std::vector<kySpring> springs;
    // One entry for each load case, matched by index with the model's cases when the records are
    // appended.
    std::vector<kyCaseLoad> loads(model.m_CaseLoads.size());
    // Keeping new shells out of this vector leaves the loop's reference valid and stops the loop
    // from reaching the pieces it has just made.
    for (kyShell4& shell : model.m_Shell4s) {
        if (!(shell.status & 1))
            continue;
        kyNd corners[4];
        GatherElementNodes(corners, model.m_Nodes, shell);
        // Marks where this shell's pieces begin, so its records are not copied to the pieces of
        // shells handled earlier.
        const std::size_t first = shells.size();
        submesh_shell4(nodes, shells, corners, shell, m, n, nextNode, nextShell);
        CopyForShells(springs, model.m_Shell4Springs, shell.number, shells, first);
        for (std::size_t c = 0; c < loads.size(); ++c) {
            CopyForShells(loads[c].shell4Loads, model.m_CaseLoads[c].shell4Loads, shell.number, shells, first);
            CopyForShells(loads[c].shell4ThermalLoads, model.m_CaseLoads[c].shell4ThermalLoads, shell.number, shells,
                          first);
        }
        // The four corners exist already and the original shell keeps its number. For m = 3 and n
        // = 2 that is 4 * 3 - 4 = 8 new nodes and 3 * 2 - 1 = 5 new shells.
        nextNode += (m + 1) * (n + 1) - 4;
        nextShell += m * n - 1;
    }
    // The counters started above the highest existing numbers, so appending cannot repeat a
    // number.
    model.m_Nodes.insert(model.m_Nodes.end(), nodes.begin(), nodes.end());
    model.m_Shell4s.insert(model.m_Shell4s.end(), shells.begin(), shells.end());
    model.m_Shell4Springs.insert(model.m_Shell4Springs.end(), springs.begin(), springs.end());
    for (std::size_t c = 0; c < loads.size(); ++c) {
        auto& to = model.m_CaseLoads[c];
        to.shell4Loads.insert(to.shell4Loads.end(), loads[c].shell4Loads.begin(), loads[c].shell4Loads.end());
        to.shell4ThermalLoads.insert(to.shell4ThermalLoads.end(), loads[c].shell4ThermalLoads.begin(),
                                     loads[c].shell4ThermalLoads.end());
    }
    // Any division past the check at the top adds at least 2 nodes per shell (2 by 1 gives 3 * 2 -
    // 4 = 2), so zero reliably means nothing was divided.
    return static_cast<int>(nodes.size());
}

void MergeAllNodesAndElements(CMainDoc& doc, kySelectionCommandHost& host)
{
    EditOnCopy(
        doc, host,
        [](CkyStruct& model) {
            model.Merge(1);
            return true;
        },
        -1);
}

void AddMeshEditCommands(kyCommandRegistry& commands, std::function<std::unique_ptr<kySelectionCommandHost>()> host)
{
    for (int id : kMeshEditIds)
        commands.Add(id, {[id, host](CMainDoc& doc) {
                              const std::unique_ptr<kySelectionCommandHost> h = host();
                              RunMeshEdit(doc, id, *h);
                          },
                          {}});
}
