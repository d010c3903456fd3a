// Sequence indices, equation numbers, skyline profile and the skyline arrays of a run.
#include <algorithm>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>

#include "fem/model/CkyStruct.h"
#include "fem/system/SkylineProfile.h"
#include "fem/system/kyGlobalSystem.h"
#include "fem/system/kySolutionData.h"
#include "tools/kvsText.h"
#include "tools/kyException.h"

namespace {

// Gives records 1, 2, 3 and so on in their present order, overwriting earlier values. For nodes
// this equals the 1-based column used in the equation table.
template <typename T> void number_in_order(std::vector<T>& records)
{
    int i = 0;
    for (T& r : records)
        r.newNumber = ++i;
}

const char* const kOutOfMemory =
    "Out of memory.\nTry to re-number nodes to minimize memory usage by reducing half-band width."
    "\nTo do that, go to menu Edit | Re-Number | Re-Number Nodes...";

} // namespace

void CkyStruct::AutoRenumberNodesAndElements()
{
    list_msg("Renumbering nodes and elements", "...");
    number_in_order(m_Nodes);
    number_in_order(m_Members);
    number_in_order(m_DiaphragmLinks);
    number_in_order(m_MultiDofConstraints);
    number_in_order(m_CoupledSprings);
    number_in_order(m_Shell3s);
    number_in_order(m_Shell4s);
    number_in_order(m_Bricks);
    list_msg0("Renumbering nodes and elements", "OK");
}

// Works in two passes over one table: first 1 marks a freedom to leave out, then marks become 0
// and the rest get running numbers. If nothing is suppressed and the first of two nodes is flagged
// "222000", its column becomes 0, 0, 0, 1, 2, 3, the second node gets 4 to 9, and m_nEquations is
// 9.
void CkyStruct::GetIds()
{
    const int nodes = static_cast<int>(m_Nodes.size());
    // A table of the right shape is reused, which is possible because the first pass overwrites
    // all its entries.
    if (m_ppEquationNumbers.rows() != 6 || m_ppEquationNumbers.columns() != nodes || m_ppEquationNumbers.low() != 1)
        m_ppEquationNumbers = kyIntTable(6, nodes, 1);
    kyIntTable& table = m_ppEquationNumbers;

    FindSuppressedDofs();
    for (int j = 1; j <= nodes; ++j)
        for (int k = 1; k <= 6; ++k)
            table[k][j] = m_bSuppressedDof[static_cast<std::size_t>(k - 1)] ? 1 : 0;
    for (const kySupt& s : m_Supports) {
        const int j = GetNodeIndex(m_Nodes, s.number);
        // Only '2' removes the equation. A freedom flagged '1' must keep its own, because its
        // reaction is later computed from the displacement solved there. Codes shorter than six
        // characters leave the remaining freedoms in.
        for (int k = 1; k <= 6 && k <= static_cast<int>(s.dofFlags.size()); ++k)
            if (s.dofFlags[static_cast<std::size_t>(k - 1)] == '2')
                table[k][j] = 1;
    }
    int n = 0;
    // Numbers run through the six freedoms of one node before the next node, so the order of the
    // nodes decides how far apart coupled equations lie, and with that the size of the skyline.
    for (int j = 1; j <= nodes; ++j)
        for (int k = 1; k <= 6; ++k)
            table[k][j] = table[k][j] == 1 ? 0 : ++n;
    m_nEquations = n;
}

// Looks up which node and freedom own an equation. The node is returned by its own number and dof
// counts from 1 to 6, not 0 to 5 as in the load and constraint records. Both outputs stay
// untouched when nothing matches, so the caller should preset them.
void CkyStruct::FindDof(int& node, int& dof, int nodes, int equation) const
{
    if (m_ppEquationNumbers.empty())
        return;
    nodes = std::min(nodes, std::min(m_ppEquationNumbers.columns(), static_cast<int>(m_Nodes.size())));
    // A node has at most six equations, so equation e cannot lie before node e / 6 and the search
    // may start there. Equation 20 starts at node 3, and the earliest node that can hold it is 4.
    // Small numbers start at 1, since 5 / 6 would give column 0, outside the table.
    for (int j = equation < 12 ? 1 : equation / 6; j <= nodes; ++j)
        for (int k = 1; k <= 6; ++k)
            if (m_ppEquationNumbers[k][j] == equation) {
                node = m_Nodes[static_cast<std::size_t>(j - 1)].number;
                dof = k;
                return;
            }
}

// Numbers the equations, records the equations of each element type, and sizes the skyline from
// them. The returned term count is what the stiffness arrays are sized by. Column heights must
// have been raised by all element types before the pointers are built, so a new type belongs ahead
// of BuildSkylinePointers.
int CkyStruct::ProcessElementConnectivity(kySolutionData& data)
{
    m_nEquations = 0;
    list_msg(kyFormat("%d nodes, %d members, %d shell4s, %d bricks", static_cast<int>(m_Nodes.size()),
                      static_cast<int>(m_Members.size()), static_cast<int>(m_Shell4s.size()),
                      static_cast<int>(m_Bricks.size())),
             "OK");
    list_msg(kyFormat("%d rigid links created for diaphragms", static_cast<int>(m_DiaphragmLinks.size())), "OK");

    m_ppEquationNumbers = kyIntTable(6, static_cast<int>(m_Nodes.size()), 1);
    GetIds();
    const int n = m_nEquations;
    if (n == 0)
        throw kyException("No degrees of freedom (DOFs) to analyze");

    std::vector<int>& heights = data.columnHeights;
    heights.assign(static_cast<std::size_t>(n) + 1, 0);
    if (m_Log.is_open())
        m_Log << "Total number of equations: " << n << std::endl;
    list_msg("Total number of equations", kyFormat("%d", n));

    // One entry more than the heights: with entries numbered from 1, the pointer at n + 1 closes
    // the last column.
    data.maxa.assign(static_cast<std::size_t>(n) + 2, 0);
    data.maxa64.assign(static_cast<std::size_t>(n) + 2, 0);
    list_msg("Process elements connectivity", "...");
    const kyIntTable& eqs = m_ppEquationNumbers;
    if (!m_Members.empty())
        FillMemberLocationVectors(data.memberLM, heights, eqs, m_Members, m_Nodes);
    if (!m_DiaphragmLinks.empty())
        FillLinkLocationVectors(data.linkLM, heights, eqs, m_DiaphragmLinks, m_Nodes);
    if (!m_MultiDofConstraints.empty()) {
        data.constraintLM = kyIntTable(static_cast<int>(m_MultiDofConstraints.size()), 2, 1);
        for (std::size_t c = 0; c < m_MultiDofConstraints.size(); ++c) {
            const kyMultiDofConstraint& r = m_MultiDofConstraints[c];
            // A freedom outside 0..5 would tie nothing and leave the constraint out without a word.
            if (r.dof1 < 0 || r.dof1 > 5 || r.dof2 < 0 || r.dof2 > 5)
                throw kyException(kyFormat("Invalid degree of freedom in multi-DOF constraint %d", r.number));
            // Looks up the two equations tied by the constraint; 0 stands for a freedom outside
            // the system. The penalty couples them, so the height rule below must make room for
            // that term even if no element joins the two nodes.
            int lv[2] = {eqs[r.dof1 + 1][GetNodeIndex(m_Nodes, r.node1)],
                         eqs[r.dof2 + 1][GetNodeIndex(m_Nodes, r.node2)]};
            auto row = data.constraintLM[static_cast<int>(c) + 1];
            row[1] = lv[0];
            row[2] = lv[1];
            ApplyHeightRule(heights, lv, 2);
        }
    }
    if (!m_CoupledSprings.empty())
        FillCoupledSpringLocationVectors(data.coupledSpringLM, heights, eqs, m_CoupledSprings, m_Nodes);
    if (!m_Shell4s.empty())
        FillShell4LocationVectors(data.shell4LM, heights, eqs, m_Shell4s, m_Nodes);
    if (!m_Bricks.empty())
        FillBrickLocationVectors(data.brickLM, heights, eqs, m_Bricks, m_Nodes);
    list_msg0("Process elements connectivity", "OK");

    int terms = 0;
    std::int64_t terms64 = 0;
    int halfBand = 0;
    BuildSkylinePointers(data.maxa, data.maxa64, heights, terms, terms64, halfBand, n);

    const bool sparse = SolverKind(*this) == kySolverKind::Sparse;
    // The sparse solver does without the skyline unless the caller asks for it, so a model too
    // large for it can still pass here under that setting.
    const bool skyline = !sparse || data.bSkylineRequired;
    // Checked whenever the skyline will be used (the frequency run under the sparse setting too): past the
    // limit the int pointers have wrapped and every address built from them is wrong.
    if (skyline && terms64 > kSkylineTermLimit)
        throw kyException(kyFormat("The number of terms in global stiffness matrix (%lld) is greater than its limit "
                                   "(%d). Please try to renumber the nodes to reduce stiffness band width or use the "
                                   "sparse solver.  Solution aborts!",
                                   static_cast<long long>(terms64), static_cast<int>(kSkylineTermLimit)));
    if (!sparse)
        list_msg("The number of terms in global stiffness matrix in compact form", kyFormat("%d", terms));
    if (skyline) {
        list_msg("Half-band width", kyFormat("%d", halfBand));
        if (terms < 0)
            throw kyException(kOutOfMemory);
    }
    return terms;
}

// Allocates the matrix, a second one of equal size when kind is 1, and a copy of the diagonal. It
// needs the term count from ProcessElementConnectivity and the m_nEquations set there.
void CkyStruct::AllocateStiffnessMemory(kySolutionData& data, int kind, int terms)
{
    list_msg("Allocating memory for global stiffness matrix", "...");
    const kySolverKind solver = SolverKind(*this);
    // All solver kinds but Skyline64 use the 16-byte arrays, the sparse setting included.
    const bool wide = solver != kySolverKind::Skyline64;
    const std::int64_t copies = kind == 1 ? 2 : 1;
    // Computed in 64 bits, as the product can pass the int range. One million terms with kind 1 in
    // 128 bits make 32,000,000 bytes, passed on as 31250 units of 1024. The diagonal copy is not
    // counted.
    const std::int64_t bytes = static_cast<std::int64_t>(terms) * copies * (wide ? 16 : 8);
    memcheck(m_Log, bytes / 1024);

    const std::size_t size = static_cast<std::size_t>(std::max(terms, 0)) + 1;
    const std::size_t diagonal = static_cast<std::size_t>(m_nEquations) + 2;
    try {
        // A negative count is raised as length_error so that it ends in the same message as a size
        // the vector itself refuses.
        if (terms < 0)
            throw std::length_error("negative skyline size");
        if (wide) {
            data.stiffness128 = alloc_double128_vector(terms);
            if (kind == 1)
                data.eigenStiffness128 = alloc_double128_vector(terms);
            data.diagonalCopy128 = alloc_double128_vector(m_nEquations + 1);
        } else {
            data.stiffness.assign(size, 0.0);
            if (kind == 1)
                data.eigenStiffness.assign(size, 0.0);
            data.diagonalCopy.assign(diagonal, 0.0);
        }
    } catch (const std::bad_alloc&) {
        list_msg("Unable to allocate memory for global stiffness matrix", "NOT OK");
        throw kyException(std::string(kOutOfMemory) +
                          "\nOr you may try to use the sparse solver with out-of-core option.");
    } catch (const std::length_error&) {
        list_msg("Unable to allocate memory for global stiffness matrix", "NOT OK");
        throw kyException(std::string(kOutOfMemory) +
                          "\nOr you may try to use the sparse solver with out-of-core option.");
    }

    list_msg("Allocating memory for global stiffness matrix", "OK");
    list_msg("", "");
    const std::string stars(101, '*');
    list_msg(stars, "");
    // Stays null for a sparse run with kind 0, which then prints just the first row of stars.
    const char* banner = nullptr;
    if (solver == kySolverKind::Skyline64)
        banner = kind != 0 ? "RUNNING  64-BIT FLOATING POINT EIGEN SOLVER *******************************"
                           : "RUNNING  64-BIT FLOATING POINT SKYLINE SOLVER *******************************";
    else if (solver == kySolverKind::Skyline128)
        banner = kind != 0 ? "RUNNING 128-BIT FLOATING POINT EIGEN SOLVER ******************************** "
                           : "RUNNING 128-BIT FLOATING POINT SKYLINE SOLVER ******************************** ";
    else if (solver == kySolverKind::Sparse && kind != 0)
        // The frequency run under the sparse setting factorises these 128-bit arrays.
        banner = "RUNNING 128-BIT FLOATING POINT EIGEN SOLVER ******************************** ";
    if (banner) {
        list_msg(banner, "");
        list_msg(stars, "");
    }
}
