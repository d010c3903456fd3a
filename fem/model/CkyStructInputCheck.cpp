// The consistency check of the whole model before a solution. It reports every finding in the solver
// window and the log and goes on after an error, so that one run shows everything; a few warnings ask
// whether to go on. It also mends what a solution needs mended: settings out of range, reversed line loads,
// the rigid-link section and the diaphragm links.
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <exception>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "fem/model/CkyStruct.h"
#include "fem/model/FindCoincidentNodes.h"
#include "fem/model/kvsCheckTools.h"
#include "fem/model/kvsMagnitudeCheck.h"
#include "fem/model/kvsRecordLookup.h"
#include "fem/system/kyGlobalSystem.h"
#include "fem/system/kySolverThreads.h"
#include "tools/checkMultiDofConstraints.h"
#include "tools/kvsHost.h"
#include "tools/kvsParallel.h"
#include "tools/kvsText.h"
#include "tools/kyPoint.h"

namespace {

unsigned clamp_count(unsigned value, unsigned lo, unsigned hi)
{
    return std::clamp(value, lo, hi);
}

kyPoint position(const kyNd& n)
{
    return kyPoint(n.x, n.y, n.z);
}

double coordinate(const kyNd& n, int axis)
{
    return axis == 0 ? n.x : axis == 1 ? n.y : n.z;
}

// A character other than '0' among the first `count` makes the flags nonlinear. A shorter string
// is read as far as it goes, so an empty one is linear, and what follows `count` has no say: with
// a count of 3, "000100" is linear.
bool has_nonlinear_flag(const std::string& flags, std::size_t count)
{
    const std::size_t n = std::min(flags.size(), count);
    return std::any_of(flags.begin(), flags.begin() + static_cast<std::ptrdiff_t>(n), [](char c) { return c != '0'; });
}

bool has_nonlinear_flag(const std::vector<kySpring>& springs, std::size_t count)
{
    return std::any_of(springs.begin(), springs.end(),
                       [count](const kySpring& s) { return has_nonlinear_flag(s.dofFlags, count); });
}

// Records a thread takes at a time: the threads take the next as they come free, so one the system holds back
// delays only the records it holds.
constexpr std::size_t kRecordsAPart = 4096;

// As CountNodeReferences: every element adds 1 to the count of each node it names, the nodes found on the
// threads. The counts are whole numbers, so the order of the additions does not matter. Nodes numbered from 1
// without a gap stand at their number less one, looked at first: the node the search would find, the first of
// its number.
template <typename E, std::size_t N>
void count_references(std::vector<kyNd>& nodes, const std::vector<E>& elements, int threads, int E::*const (&ends)[N])
{
    ParallelChunks(elements.size(), kRecordsAPart, threads, [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i)
            for (int E::*end : ends) {
                const int number = elements[i].*end;
                auto it = nodes.end();
                // Number 7 is tried at index 6. For number 0 the subtraction wraps to a huge
                // unsigned value, but the test for number >= 1 comes first and sends it to the
                // search, as does a number beyond the size of the list.
                const auto at = static_cast<std::size_t>(number) - 1;
                // The node before must have a smaller number, otherwise this would not be the
                // first of its number and the result would differ from that of lower_bound. With
                // numbers 1, 2, 5 node 5 is not at index 4, so the search finds it. That search
                // needs the nodes in number order.
                if (number >= 1 && at < nodes.size() && nodes[at].number == number &&
                    (at == 0 || nodes[at - 1].number < number))
                    it = nodes.begin() + (number - 1);
                else
                    it = std::lower_bound(nodes.begin(), nodes.end(), number,
                                          [](const kyNd& r, int n) { return r.number < n; });
                // A number that no node carries is passed over here without a message. Two threads
                // can reach the same node at once, hence the atomic add; atomic_ref lets newNumber
                // stay a plain int in the record. Relaxed order is enough because no other data is
                // handed over through the count.
                if (it != nodes.end() && it->number == number)
                    std::atomic_ref<int>(it->newNumber).fetch_add(1, std::memory_order_relaxed);
            }
    });
}

// The duplicate nodes FindCoincidentNodes finds among the nodes in the order of their distance from the origin.
// Nodes in rising numbers (as the reader leaves them) are put in that order in a copy, the order found on the
// threads; any others are sorted in place and back by number, as they always were.
std::size_t count_coincident_nodes(std::vector<kyNd>& nodes, double tolerance, int threads)
{
    // Squares sort as the distances themselves do, without the root. Two nodes within the
    // tolerance of each other differ by no more than that in their distance from the origin, so
    // duplicates come close together in this order.
    const auto square = [](const kyNd& a) { return a.x * a.x + a.y * a.y + a.z * a.z; };
    const std::size_t n = nodes.size();
    std::vector<std::pair<double, std::size_t>> order(n);
    ParallelChunks(n, kRecordsAPart, threads, [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i)
            order[i] = {square(nodes[i]), i};
    });
    // Looks for a neighbouring pair that does not rise, so equal numbers also rule the list out. A
    // strictly rising list is already in the order that the other path restores at its end, which
    // is why it can be left alone and a copy used instead.
    const bool rising = std::adjacent_find(nodes.begin(), nodes.end(), [](const kyNd& a, const kyNd& b) {
                            return a.number >= b.number;
                        }) == nodes.end();
    const bool ordered = std::none_of(order.begin(), order.end(), [](const auto& o) { return std::isnan(o.first); });
    if (!rising || !ordered) {
        // This path rearranges the caller's list, so it must end with the sort back: searches by
        // number later in the check, such as the lower_bound in count_references, depend on that
        // order.
        std::stable_sort(nodes.begin(), nodes.end(),
                         [&](const kyNd& a, const kyNd& b) { return square(a) < square(b); });
        const std::size_t replaced = CountCoincidentNodes(nodes, tolerance, threads);
        std::sort(nodes.begin(), nodes.end());
        return replaced;
    }

    // The stable order by distance is the order by distance and place, which no two nodes share: each part is
    // sorted on its thread and the parts are merged pairwise.
    const std::size_t parts = std::clamp<std::size_t>(n / 4096, 1, static_cast<std::size_t>(std::max(threads, 1)));
    // Where there is more than one part, a part holds at least 4096 nodes: 10000 nodes on 8
    // threads give 10000 / 4096 = 2 parts, cut at 0, 5000 and 10000. The extra entry lets part k
    // run from cut[k] to cut[k + 1] with no special case for the last.
    std::vector<std::size_t> cut(parts + 1);
    for (std::size_t k = 0; k <= parts; ++k)
        cut[k] = n * k / parts;
    RunTogether(static_cast<int>(parts), [&](int k) {
        std::sort(order.begin() + static_cast<std::ptrdiff_t>(cut[k]),
                  order.begin() + static_cast<std::ptrdiff_t>(cut[k + 1]));
    });
    // A round merges neighbouring runs of `width` parts, then the width doubles. Five parts take
    // (5 + 1) / 2 = 3 merges at width 1, then 2 at width 2 and 1 at width 4. The merges of one
    // round cover separate ranges and can run together, but a round needs the sorted runs of the
    // one before it.
    for (std::size_t width = 1; width < parts; width *= 2) {
        const std::size_t merges = (parts + 2 * width - 1) / (2 * width);
        RunTogether(static_cast<int>(merges), [&](int m) {
            const std::size_t first = static_cast<std::size_t>(m) * 2 * width;
            // The limits keep an incomplete last group inside the list. With 5 parts and width 2,
            // merge 1 has first 4 and both middle and last 5: its right half is empty and the
            // merge changes nothing.
            const std::size_t middle = std::min(first + width, parts), last = std::min(first + 2 * width, parts);
            std::inplace_merge(order.begin() + static_cast<std::ptrdiff_t>(cut[first]),
                               order.begin() + static_cast<std::ptrdiff_t>(cut[middle]),
                               order.begin() + static_cast<std::ptrdiff_t>(cut[last]));
        });
    }
    std::vector<kyNd> byDistance(n);
    ParallelChunks(n, kRecordsAPart, threads, [&](std::size_t from, std::size_t to) {
        // Threads write separate elements of the copy and only read the caller's nodes, so no
        // locking is needed.
        for (std::size_t i = from; i < to; ++i)
            byDistance[i] = nodes[order[i].second];
    });
    return CountCoincidentNodes(byDistance, tolerance, threads);
}

} // namespace

// Returns 1 when the solution may go on, and 0 when a finding forbids it or the user declines a
// question. After its start at 1, result is only ever set to 0, so a later check cannot undo an
// earlier refusal. Exceptions are not caught here: an invalid diaphragm, for one, leaves through
// CreateDiaphragmLinks and no value is returned.
int CkyStruct::CheckInputData(int analysisKind, bool skipLengthRatios)
{
    int result = 1;
    // A run without a user takes every question as answered yes.
    const auto ask = [this](const std::string& question, int icon) {
        // Warnings put as questions therefore do not stop a run without a user, while findings
        // that set result directly still do.
        if (!m_bInteractive)
            return true;
        return GetHost().MessageBox(question, "", kyMB_YESNO, icon, kyIDYES) == kyIDYES;
    };
    const auto log = [this](const std::string& text) { log_line(m_Log, text); };

    // Settings into range.
    m_nMaxIterations = clamp_count(m_nMaxIterations, 1, 1000);
    m_dAxialTolerance = clamp(m_dAxialTolerance, 0.001, 100.0);
    // Brought into range before the checks run, because the switch on the model type reads it: a
    // stored 9 becomes 7 and is then judged by the rule for type 7.
    m_nModelType = std::clamp(m_nModelType, 0, 7);
    m_nMemberSegments = clamp_count(m_nMemberSegments, 1, 127);
    m_nCurrentLoadCase = clamp_index(m_nCurrentLoadCase, m_LoadCases.size());
    m_nFrequencyComb = clamp_index(m_nFrequencyComb, m_LoadCombs.size());
    m_nCurrentMaterial = clamp_index(m_nCurrentMaterial, m_Materials.size());
    m_nCurrentSection = clamp_index(m_nCurrentSection, m_Sections.size());
    m_nCurrentThickness = clamp_index(m_nCurrentThickness, m_Thicknesses.size());

    const int threads = ProfileSolverThreads();
    // The checks in the order the log lists them; a named one starts its part of the log with its heading.
    const std::pair<const char*, std::function<void()>> checks[] = {
        {"CHECKING MODEL CONSISTENCY",
         [&] {
             // Model type against the kinds of elements.
             {
                 const bool bShells = !m_Shell4s.empty() || !m_Shell3s.empty();
                 const bool bBricks = !m_Bricks.empty();
                 bool bInconsistent = false;
                 // Types 1 to 3 accept members alone, types 4, 5 and 7 accept members and shells,
                 // and type 6 accepts bricks alone. Type 0 falls to the default and accepts
                 // everything. Only elements that are present count against a type, so a model
                 // without elements passes.
                 switch (m_nModelType) {
                 case 1:
                 case 2:
                 case 3:
                     bInconsistent = bBricks || bShells;
                     break;
                 case 4:
                 case 5:
                 case 7:
                     bInconsistent = bBricks;
                     break;
                 case 6:
                     bInconsistent = !m_Members.empty() || bShells;
                     break;
                 default:
                     break;
                 }
                 if (bInconsistent) {
                     const std::string text =
                         "Model type setting is inconsistent with the types of elements in the model";
                     list_msg(text, "WARNING");
                     log("");
                     log(text);
                     // Asked after the text has gone to the window and the log, so the finding is
                     // on record whatever the answer.
                     if (!ask(text + ".\nDo you want to continue solution process?", kyMB_ICONNONE))
                         result = 0;
                 }
             }

             if (m_nMemberSegments < 20 && !m_Members.empty()) {
                 const std::string text = "Member output segments less than 20 may produce inaccurate results";
                 list_msg(text, "WARNING");
                 log("");
                 log(text);
             }

             if (m_LoadCases.empty()) {
                 list_msg("No load cases found", "NOT OK");
                 log("No load cases found");
                 result = 0;
             }

             // The value is an index, not a load case number: with 2 load cases 0 and 1 pass.
             // Without load cases no index is valid, so this finding then follows the one above.
             if (m_nSelfWeightCase < 0 || static_cast<std::size_t>(m_nSelfWeightCase) >= m_LoadCases.size()) {
                 list_msg("Self weight load case is invalid", "NOT OK");
                 log("Self weight load case not valid");
                 result = 0;
             }

             // The vertical axis has index 2 when z is vertical and 1 otherwise. A mismatch is
             // listed in the window but leaves result as it is.
             if ((m_bZVertical && m_nGravityAxis != 2) || (!m_bZVertical && m_nGravityAxis != 1))
                 list_msg("Gravity direction is not parallel to vertical axis", "WARNING");
         }},
        {"CHECKING BOUNDARY CONDITIONS",
         [&] {
             // Boundary conditions; 3-node shell springs do not hold the model.
             if (m_Supports.empty() && m_NodalSprings.empty() && m_LineSprings.empty() && m_Shell4Springs.empty() &&
                 m_CoupledSprings.empty()) {
                 log("No boundary conditions defined");
                 // Multi-DOF constraints lift the refusal when there are no supports or springs.
                 // The log line above is written either way, so the log can note missing boundary
                 // conditions in a model that passes.
                 if (m_MultiDofConstraints.empty()) {
                     list_msg("No boundary conditions defined", "NOT OK");
                     result = 0;
                 }
             }

             // Analysis kind 1 is the frequency analysis. The displacements stay in the model and
             // are only reported; a support gets one line however many of its components are
             // nonzero.
             if (analysisKind == 1) {
                 bool bForced = false;
                 for (const kySupt& s : m_Supports)
                     if (std::any_of(std::begin(s.displacement), std::end(s.displacement),
                                     [](double d) { return d != 0.0; })) {
                         log("Support " + std::to_string(s.number) +
                             ": forced displacements ignored in frequency analysis");
                         bForced = true;
                     }
                 if (bForced)
                     list_msg("Forced displacements are ignored in frequency analysis", "WARNING");
             }

             // An empty text means that no problem was found.
             if (const std::string problem = checkMultiDofConstraints(m_MultiDofConstraints); !problem.empty()) {
                 list_msg("Invalid Multi-DOF constraint found", "NOT OK");
                 // The row alone would not say which constraint is wrong.
                 log(problem);
                 result = 0;
             }
         }},
        {"CHECKING MATERIAL PROPERTIES",
         [&] {
             {
                 bool bInvalid = false;
                 // The tests are negated requirements rather than plain "out of range" tests, so
                 // that a NaN, which fails every ordered comparison, is reported too. Poisson's
                 // ratio must stay below 0.5 because the bulk modulus E / (3 (1 - 2 nu)) has no
                 // finite value there. A density of zero is accepted, which allows a weightless
                 // material.
                 for (const kyMat& m : m_Materials)
                     if (!(m.E > 0.0) || !(m.Poisson >= 0.0 && m.Poisson < 0.5) || !(m.Density >= 0.0) ||
                         !(m.Alpha > 0.0)) {
                         log(labelled(m.number, m.label, ": invalid properties"));
                         bInvalid = true;
                     }
                 if (bInvalid) {
                     list_msg("Invalid material properties found", "NOT OK");
                     result = 0;
                 }
             }
         }},
        {"CHECKING SECTIONS",
         [&] {
             {
                 bool bInvalid = false;
                 kySect* pRigidLink = nullptr;
                 for (kySect& s : m_Sections) {
                     // The label is compared without regard to case. The rigid link section skips
                     // the property test because its values are replaced below, so whatever it
                     // holds at this point does not matter. The first one found is the one
                     // refreshed.
                     if (EqualNoCase(s.label, "RIGID_LINK")) {
                         if (!pRigidLink)
                             pRigidLink = &s;
                         continue;
                     }
                     // Ay and Az may be zero, whereas A, Iz, Iy and J must be positive. As with
                     // the materials, the negated form also catches a NaN.
                     if (!(s.A > 0.0) || !(s.Ay >= 0.0) || !(s.Az >= 0.0) || !(s.Iz > 0.0) || !(s.Iy > 0.0) ||
                         !(s.J > 0.0)) {
                         log(labelled(s.number, s.label, ": invalid properties"));
                         bInvalid = true;
                     }
                 }
                 if (bInvalid) {
                     list_msg("Invalid section properties found", "NOT OK");
                     result = 0;
                 }
                 if (pRigidLink) {
                     // The link follows the other sections, so later edits of them carry over.
                     const kySect derived = GetRigidLinkSection();
                     // Copied field by field rather than as a whole record, so that the section
                     // keeps its own number and label.
                     pRigidLink->A = derived.A;
                     pRigidLink->Ay = derived.Ay;
                     pRigidLink->Az = derived.Az;
                     pRigidLink->Iz = derived.Iz;
                     pRigidLink->Iy = derived.Iy;
                     pRigidLink->J = derived.J;
                     pRigidLink->Cw = derived.Cw;
                     pRigidLink->b = derived.b;
                     pRigidLink->d = derived.d;
                     pRigidLink->tf = derived.tf;
                     pRigidLink->tw = derived.tw;
                 }
             }
         }},
        {"CHECKING THICKNESSES",
         [&] {
             {
                 bool bInvalid = false;
                 for (const kyThick& t : m_Thicknesses)
                     if (!(t.fThick > 0.0)) {
                         log(labelled(t.number, t.label, ": invalid properties"));
                         bInvalid = true;
                     }
                 if (bInvalid) {
                     list_msg("Invalid thickness properties found", "NOT OK");
                     result = 0;
                 }
             }
         }},
        {"CHECKING DUPLICATE NODES",
         [&] {
             if (m_Nodes.size() >= 2) {
                 // Needs at least two nodes to have a pair. Whichever way the count is made,
                 // m_Nodes is in number order afterwards, and the next check searches it by
                 // number.
                 const std::size_t replaced = count_coincident_nodes(m_Nodes, m_dTolerance, threads);
                 if (replaced != 0) {
                     const std::string text =
                         "Duplicate nodes are found in the model.\nIt is recommended that you run Edit | "
                         "Merge Nodes & Elements before proceeding.\nDo you want to continue?";
                     const bool bGoOn = ask(text, kyMB_ICONNONE);
                     list_msg(text, "...");
                     log(std::to_string(replaced) + " duplicate nodes are found in the model.");
                     // Duplicates do not fail the model by themselves; result drops to 0 only when
                     // the user declines to go on.
                     if (!bGoOn) {
                         list_msg("duplicate nodes found", "NOT OK");
                         result = 0;
                     }
                 }
             }
         }},
        {"CHECKING ORPHANED NODES",
         [&] {
             {
                 // newNumber serves as the reference counter of this check. It has to be cleared
                 // first, or a value left from other work would make an unconnected node look
                 // used. What it held before is lost, and the counts stay in it afterwards.
                 for (kyNd& n : m_Nodes)
                     n.newNumber = 0;
                 count_references(m_Nodes, m_Members, threads, {&kyBm::node1, &kyBm::node2});
                 count_references(m_Nodes, m_Shell3s, threads, {&kyShell3::node1, &kyShell3::node2, &kyShell3::node3});
                 count_references(m_Nodes, m_Shell4s, threads,
                                  {&kyShell4::node1, &kyShell4::node2, &kyShell4::node3, &kyShell4::node4});
                 count_references(m_Nodes, m_Bricks, threads,
                                  {&kyBrick::node1, &kyBrick::node2, &kyBrick::node3, &kyBrick::node4, &kyBrick::node5,
                                   &kyBrick::node6, &kyBrick::node7, &kyBrick::node8});
                 // Nodes named by a Multi-DOF constraint pass as connected although no element may
                 // use them. A set makes the lookup per node quick and takes care of nodes that
                 // appear in several constraints.
                 std::set<int> constrained;
                 for (const kyMultiDofConstraint& c : m_MultiDofConstraints) {
                     constrained.insert(c.node1);
                     constrained.insert(c.node2);
                 }
                 bool bOrphans = false;
                 for (kyNd& n : m_Nodes) {
                     if (n.newNumber != 0 || constrained.count(n.number))
                         continue;
                     kySupt support;
                     // An unconnected node gets no stiffness from elements, which leaves its free
                     // displacements undetermined. One that is supported with "111111" has none
                     // left free and is accepted; a partly supported one, such as "111000", is
                     // still reported.
                     if (FindRecordById(support, m_Supports, n.number, false) &&
                         EqualNoCase(support.dofFlags, "111111"))
                         continue;
                     // Sets the lowest status bit and leaves the others as they are, so the node
                     // stays marked in the model after the check. Nothing in this check clears the
                     // bit.
                     n.status |= 1;
                     log("Node " + std::to_string(n.number) + " is an orphaned (unconnected) node");
                     bOrphans = true;
                 }
                 if (bOrphans) {
                     list_msg("orphaned nodes found", "NOT OK");
                     result = 0;
                 }
             }
         }},
        {"CHECKING MEMBERS",
         [&] {
             {
                 bool bInvalid = false;
                 // The factor must lie above 0 and at most at 1: 0 is rejected, 0.35 and 1 pass,
                 // and a NaN is rejected through the negation.
                 for (const kyBm& m : m_Members)
                     if (!(m.cracking > 0.0 && m.cracking <= 1.0)) {
                         log("Member " + std::to_string(m.number) + " invalid cracking factor");
                         bInvalid = true;
                     }
                 if (bInvalid) {
                     list_msg("Invalid member cracking factors found", "NOT OK");
                     result = 0;
                 }
                 bInvalid = false;
                 std::vector<int> selfMembers;
                 for (const kyBm& m : m_Members)
                     if (m.node1 == m.node2) {
                         log("Member " + std::to_string(m.number) + " same start and end nodes");
                         selfMembers.push_back(m.number);
                     }
                 if (!selfMembers.empty()) {
                     list_msg("Same start and end nodes are found on member(s)", "NOT OK");
                     // The window names them too, the first few at least, so that no one has to search the log.
                     std::string numbers;
                     // With 12 such members the window shows ten numbers followed by ", ...",
                     // while the log has a line for each of the 12.
                     for (std::size_t i = 0; i < selfMembers.size() && i < 10; ++i)
                         numbers += (i ? ", " : "") + std::to_string(selfMembers[i]);
                     if (selfMembers.size() > 10)
                         numbers += ", ...";
                     list_msg("Member(s) from a node to itself: " + numbers, "NOT OK");
                     result = 0;
                 }
             }
         }},
        {"CHECK MERGEABLE NODES ON MEMBERS",
         [&] {
             // Nodes lying on a member without being one of its ends. Along the axis where the fewest nodes share the
             // lowest coordinate, only the nodes within the member's extent need a distance test.
             if (!m_Nodes.empty() && !m_Members.empty()) {
                 // Sorted as a copy because m_Nodes must stay in number order for searches by
                 // number.
                 std::vector<kyNd> sorted = m_Nodes;
                 int axis = 0;
                 std::size_t fewest = 0;
                 // The number of nodes at the lowest coordinate is a cheap gauge of how well an
                 // axis spreads the nodes. Take a plane frame of 50 nodes at z = 0, with 10 on its
                 // left edge and 5 at its base: the counts are 10 for x, 5 for y and 50 for z, so
                 // y is chosen. On a tie the earlier axis stays. The sort in the loop is what puts
                 // the lowest coordinate at the front.
                 for (int a = 0; a < 3; ++a) {
                     std::sort(sorted.begin(), sorted.end(),
                               [a](const kyNd& p, const kyNd& q) { return coordinate(p, a) < coordinate(q, a); });
                     const double first = coordinate(sorted.front(), a);
                     const auto count =
                         static_cast<std::size_t>(std::count_if(sorted.begin(), sorted.end(), [&](const kyNd& n) {
                             return std::abs(coordinate(n, a) - first) <= m_dTolerance;
                         }));
                     if (a == 0 || count < fewest) {
                         fewest = count;
                         axis = a;
                     }
                 }
                 // The loop leaves the list in the order of its last axis, z, so it is sorted once
                 // more by the chosen one; the lower_bound below depends on that order.
                 std::sort(sorted.begin(), sorted.end(),
                           [axis](const kyNd& p, const kyNd& q) { return coordinate(p, axis) < coordinate(q, axis); });

                 bool bMergeable = false;
                 for (const kyBm& m : m_Members) {
                     if (m.inactive)
                         continue;
                     kyNd ends[2];
                     GatherElementNodes(ends, m_Nodes, m);
                     const double c1 = coordinate(ends[0], axis), c2 = coordinate(ends[1], axis);
                     // The window is widened by the tolerance at both ends, so that a node just
                     // past an end still gets its distance test. A member from 0 to 5 with a
                     // tolerance of 0.01 looks at coordinates from -0.01 to 5.01. The min and max
                     // make the direction of the member irrelevant.
                     const double lo = std::min(c1, c2) - m_dTolerance, hi = std::max(c1, c2) + m_dTolerance;
                     auto it = std::lower_bound(sorted.begin(), sorted.end(), lo,
                                                [axis](const kyNd& n, double v) { return coordinate(n, axis) < v; });
                     for (; it != sorted.end() && coordinate(*it, axis) <= hi; ++it) {
                         if (it->number == m.node1 || it->number == m.node2)
                             continue;
                         double d = 0.0;
                         // Lying in the window says nothing about the other two axes, so the true
                         // distance decides. The comparison is strict: a node exactly at the
                         // tolerance is not reported.
                         if (calc_distance3(d, position(*it), position(ends[0]), position(ends[1])) &&
                             d < m_dTolerance) {
                             log("Member " + std::to_string(m.number) + ": potential mergeable node " +
                                 std::to_string(it->number));
                             bMergeable = true;
                         }
                     }
                 }
                 if (bMergeable) {
                     list_msg("Mergeable nodes found on members", "WARNING");
                     if (!ask("Mergeable nodes are found on members.\nDo you want to continue solution process?",
                              kyMB_ICONNONE))
                         result = 0;
                 }
             }

             // Member length variation. A member from a node to itself has been reported as such above; its length
             // of zero would only make every other member look excessively long.
             const bool bMeasured =
                 std::any_of(m_Members.begin(), m_Members.end(), [](const kyBm& m) { return m.node1 != m.node2; });
             if (bMeasured) {
                 double shortest = 0.0, longest = 0.0;
                 int shortMember = 0, longMember = 0;
                 bool bFirst = true;
                 for (const kyBm& m : m_Members) {
                     if (m.node1 == m.node2)
                         continue;
                     kyNd ends[2];
                     GatherElementNodes(ends, m_Nodes, m);
                     const double length = calc_distance(position(ends[0]), position(ends[1]));
                     // The first measured member sets both extremes; without bFirst the shortest
                     // length would stay at its initial 0. The comparisons are strict, so among
                     // equal lengths the member that comes first in the list is named.
                     if (bFirst || length < shortest) {
                         shortest = length;
                         shortMember = m.number;
                     }
                     if (bFirst || length > longest) {
                         longest = length;
                         longMember = m.number;
                     }
                     bFirst = false;
                 }
                 const double ratio = longest / shortest;
                 list_msg(kyFormat("(Maximum member length) / (Minimum member length) = %g", ratio), "...");
                 // skipLengthRatios suppresses the question but not the ratio itself, which has
                 // been listed already. A longest member of 60 and a shortest of 0.5 give 120,
                 // which is over the limit of 100 and leads to the question.
                 if (ratio > 100.0 && !skipLengthRatios) {
                     const std::string text =
                         kyFormat("Excessive member length variation exists in the model.\nMinimum "
                                  "length member no. %d. Maximum length member no. %d",
                                  shortMember, longMember);
                     const bool bGoOn = ask(text + "\nDo you want to continue solution process?", kyMB_ICONNONE);
                     list_msg(text, "...");
                     if (!bGoOn) {
                         list_msg("Excessive member length variation exists in the model.", "NOT OK");
                         result = 0;
                     }
                 }
             }

             // Shell edge variation.
             if (!m_Shell4s.empty()) {
                 double shortest = 0.0, longest = 0.0;
                 int shortShell = 0, longShell = 0;
                 bool bFirst = true;
                 // The edges are measured on the threads; the shortest and longest are then taken in order.
                 const std::size_t shells = m_Shell4s.size();
                 std::vector<std::array<double, 4>> edges(shells);
                 // One slot per shell, so that threads can store a failure without sharing
                 // anything.
                 std::vector<std::exception_ptr> failures(shells);
                 ParallelChunks(shells, kRecordsAPart, threads, [&](std::size_t from, std::size_t to) {
                     for (std::size_t i = from; i < to; ++i)
                         try {
                             kyNd corners[4];
                             GatherElementNodes(corners, m_Nodes, m_Shell4s[i]);
                             // The remainder closes the outline: the edges run 0-1, 1-2, 2-3 and
                             // 3-0. Diagonals are not measured.
                             for (std::size_t k = 0; k < 4; ++k)
                                 edges[i][k] = calc_distance(position(corners[k]), position(corners[(k + 1) % 4]));
                         } catch (...) {
                             failures[i] = std::current_exception();
                         }
                 });
                 // Failures are rethrown here on the calling thread in the order of the shells.
                 // The one reported is therefore that of the first failing shell in the list, not
                 // of whichever thread failed first, and no ratio is formed from edges that were
                 // not measured.
                 for (const std::exception_ptr& f : failures)
                     if (f)
                         std::rethrow_exception(f);
                 // A sequential pass over the stored edges keeps the named shells independent of
                 // the number of threads: among equal lengths the first in list order wins.
                 for (std::size_t i = 0; i < shells; ++i) {
                     const kyShell4& s = m_Shell4s[i];
                     for (const double length : edges[i]) {
                         if (bFirst || length < shortest) {
                             shortest = length;
                             shortShell = s.number;
                         }
                         if (bFirst || length > longest) {
                             longest = length;
                             longShell = s.number;
                         }
                         bFirst = false;
                     }
                 }
                 const double ratio = longest / shortest;
                 list_msg(kyFormat("(Maximum shell length) / (Minimum shell length) = %g", ratio), "...");
                 // The limit is 20 here against 100 for members: edges from 0.4 to 10 give a ratio
                 // of 25 and lead to the question.
                 if (ratio > 20.0 && !skipLengthRatios) {
                     const std::string text = kyFormat("Excessive shell length variation exists in the model.\nMinimum "
                                                       "length shell no. %d, Maximum length shell no. %d.",
                                                       shortShell, longShell);
                     const bool bGoOn = ask(text + "\nDo you want to continue solution process?", kyMB_ICONNONE);
                     list_msg(text, "...");
                     if (!bGoOn) {
                         list_msg("Excessive shell length variation exists in the model.", "NOT OK");
                         result = 0;
                     }
                 }
             }
         }},
        {"CHECKING SHELLS",
         [&] {
             {
                 bool bSameNodes = false;
                 for (const kyShell4& s : m_Shell4s) {
                     // The six comparisons cover every pair of the four corners, opposite ones
                     // included. A repeated node gives a warning and leaves result alone.
                     const bool same = s.node1 == s.node2 || s.node1 == s.node3 || s.node1 == s.node4 ||
                                       s.node2 == s.node3 || s.node2 == s.node4 || s.node3 == s.node4;
                     if (same) {
                         log("Shell " + std::to_string(s.number) + " same nodes");
                         bSameNodes = true;
                     }
                 }
                 if (bSameNodes)
                     list_msg("Same nodes are found on shell(s)", "WARNING");
             }
         }},
        {"CHECKING LOADS",
         [&] {
             {
                 bool bZeroLength = false;
                 for (kyCaseLoad& caseLoad : m_CaseLoads)
                     for (kyLnLoad& load : caseLoad.lnLoads) {
                         // The load values move with their distances, so the load itself does not
                         // change: 10 at distance 4 and 20 at distance 1 become 20 at 1 and 10 at
                         // 4. This writes into the model's load cases, and nothing is logged for
                         // it. A load whose two distances are equal has no length and is logged
                         // with the number of its member.
                         if (load.distance1 > load.distance2) {
                             std::swap(load.distance1, load.distance2);
                             std::swap(load.value1, load.value2);
                         } else if (load.distance1 == load.distance2) {
                             log("Member " + std::to_string(load.number) + ": zero line load length");
                             bZeroLength = true;
                         }
                     }
                 if (bZeroLength)
                     list_msg("Invalid line load(s) encountered.", "WARNING");
             }
         }},
        {"CHECKING MAGNITUDES",
         [&] {
             // A number beyond what double precision can carry through the solution would come out as results that
             // are not numbers at all.
             if (const std::vector<std::string> found = FindUnanalysableNumbers(*this); !found.empty()) {
                 // The findings arrive as finished lines for the log; the window gets one line for
                 // them together.
                 for (const std::string& line : found)
                     log(line);
                 list_msg("Values too large to be analysed found", "NOT OK");
                 result = 0;
             }
         }},
        {nullptr,
         [&] {
             // Coupled springs are always linear.
             m_bNonlinearElements =
                 has_nonlinear_flag(m_NodalSprings, 6) || has_nonlinear_flag(m_LineSprings, 3) ||
                 has_nonlinear_flag(m_Shell3Springs, 3) || has_nonlinear_flag(m_Shell4Springs, 3) ||
                 std::any_of(m_Members.begin(), m_Members.end(), [](const kyBm& m) { return m.nonlinear != 0; });
             // Set before the combinations are counted, because one nonlinear spring or member
             // decides how all of them are treated.
             if (m_bNonlinearElements)
                 log("nonlinear elements are detected in the model.");

             if (m_LoadCombs.empty()) {
                 list_msg("No load combinations found", "NOT OK");
                 log("No valid combination defined.");
                 result = 0;
             }

             // With a nonlinear element no combination counts as linear. Otherwise those without
             // P-Delta do: of 5 combinations with 2 using P-Delta, 3 are linear.
             m_nLinearCombs = m_bNonlinearElements
                                  ? 0
                                  : static_cast<int>(std::count_if(m_LoadCombs.begin(), m_LoadCombs.end(),
                                                                   [](const kyLoadComb& c) { return c.pDelta == 0; }));
             // The counts differ as soon as one combination needs iterations, and one iteration
             // cannot show convergence. With no combinations both counts are 0 and the question is
             // left out.
             if (m_nLinearCombs != static_cast<int>(m_LoadCombs.size()) && m_nMaxIterations < 2) {
                 const bool bGoOn =
                     ask("The maximum nonlinear iterations is less than 2.\nThe solution may not converge.\nDo "
                         "you want to continue?",
                         kyMB_ICONNONE);
                 list_msg("Maximum nonlinear iterations is less than 2.", "...");
                 log("The model contains nonlinear load combinations or elements. However, the maximum nonlinear "
                     "iterations is "
                     "less than 2. The solution may not be converged.");
                 if (!bGoOn) {
                     list_msg("Too few the maximum nonlinear iterations", "NOT OK");
                     result = 0;
                 }
             }

             // Concerns the stiffness of the links, so it matters only when there are diaphragms
             // and they are treated as rigid. A factor of exactly 1000 passes, and a lower one
             // draws a warning without stopping the run.
             if (!m_Diaphragms.empty() && m_bRigidDiaphragms && m_dDiaphragmFactor < 1000.0) {
                 log("Diaphragm stiffness factor is not large enough.");
                 list_msg("Diaphragm stiffness factor is not large enough.", "WARNING");
             }

             // Must come before the test below, which looks at the new links. The call clears the
             // old list first, so repeating the check does not pile up links, and with rigid
             // diaphragms switched off the list ends up empty. Coincident nodes in a diaphragm
             // make it throw.
             CreateDiaphragmLinks();

             // Very stiff links next to ordinary elements spread the stiffness values over a wide
             // range, which costs digits in the solution; the question is therefore left out for
             // the 128-bit solver. A diaphragm with fewer than two nodes yields no link and does
             // not bring it up by itself.
             if (!m_DiaphragmLinks.empty() && m_bRigidDiaphragms && SolverKind(*this) != kySolverKind::Skyline128) {
                 const bool bGoOn =
                     ask("The model contains rigid diaphragms. The 128-bit floating point solver is recommended "
                         "(from Run | Analysis Options).\nDo you want to continue the solution?",
                         kyMB_ICONQUESTION);
                 list_msg(
                     "It is recommended that 128-bit floating point solver for the model containing rigid diaphragms",
                     "WARNING");
                 if (!bGoOn)
                     result = 0;
             }
         }},
    };
    // The checks run one after another in table order, since some prepare data for later ones: the
    // duplicate check, for example, leaves the nodes in number order for the orphan check. A
    // result of 0 does not end the loop, so the remaining checks still report.
    for (std::size_t i = 0; i < std::size(checks); ++i) {
        // The entry without a heading adds its lines to the part of the log before it. The blank
        // line goes in front of each later heading, so the log does not start with one.
        if (checks[i].first) {
            if (i > 0)
                log("");
            log(checks[i].first);
        }
        checks[i].second();
    }

    return result;
}
