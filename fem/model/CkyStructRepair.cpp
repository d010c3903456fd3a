// Model repair: brings the model back to a consistent state after edits and imports.
#include <algorithm>
#include <string>
#include <vector>

#include "fem/model/CkyStruct.h"
#include "tools/kvsText.h"

namespace {

// The records must be ascending by number. In an unsorted list the search can miss a record that
// exists, and RepaireData would then remove whatever refers to it.
template <typename T> bool has_number(const std::vector<T>& records, int number)
{
    const auto it =
        std::lower_bound(records.begin(), records.end(), number, [](const T& r, int n) { return r.number < n; });
    return it != records.end() && it->number == number;
}

std::string not_found(const char* kind, int number)
{
    return kyFormat("%s %ld not found", kind, static_cast<long>(number));
}

// The first of the nodes that is missing, as a reason; empty when all exist.
std::string missing_node(const std::vector<kyNd>& nodes, std::initializer_list<int> numbers)
{
    // The order of the arguments decides which node is named: for 4, 9, 12 with 9 and 12 missing,
    // the reason is "node 9 not found".
    for (int n : numbers)
        if (!has_number(nodes, n))
            return not_found("node", n);
    return {};
}

// Keeps, in their order, the records for which why() gives no reason; every other one is named in the log.
// The reasons are all found before anything moves, so a failure leaves the vector whole.
template <typename T, typename Log, typename Why>
void keep_records(Log log, std::vector<T>& records, const char* kind, const std::string& where, Why why)
{
    std::vector<char> keep(records.size(), 1);
    for (std::size_t i = 0; i < records.size(); ++i) {
        // why() runs while the list is still complete; an exception from it or from the log
        // therefore loses no record.
        const std::string reason = why(records[i]);
        if (reason.empty())
            continue;
        keep[i] = 0;
        log(kyFormat("Removed %s %ld%s: %s", kind, static_cast<long>(records[i].number), where.c_str(),
                     reason.c_str()));
    }
    std::size_t out = 0;
    for (std::size_t i = 0; i < records.size(); ++i)
        if (keep[i]) {
            // Closes the gaps from the front: with keep 1, 0, 1 record 2 moves to slot 1, out ends
            // at 2 and the tail from there is erased. A record already in its slot is skipped,
            // since moving an object onto itself may empty its members.
            if (out != i)
                records[out] = std::move(records[i]);
            ++out;
        }
    records.erase(records.begin() + static_cast<std::ptrdiff_t>(out), records.end());
}

// Calls fn(kind, list) for the nine load lists of one load case, in their order.
template <typename Fn> void for_each_load_list(kyCaseLoad& c, Fn fn)
{
    // The lists hold different record types, so fn must accept any of them, as a lambda with an
    // auto parameter does.
    fn("nodal load", c.ndLoads);
    fn("point load", c.ptLoads);
    fn("line load", c.lnLoads);
    fn("member thermal load", c.memberThermalLoads);
    fn("shell4 thermal load", c.shell4ThermalLoads);
    fn("brick thermal load", c.brickThermalLoads);
    fn("shell3 surface load", c.shell3Loads);
    fn("shell4 surface load", c.shell4Loads);
    fn("area load", c.areaLoads);
}

// A negative index means "none" and stays.
void reset_past_end(int& index, std::size_t size)
{
    // The sign is tested before the cast, because -1 would turn into a huge unsigned value and be
    // reset. With size 3, index 2 stays, 3 becomes 0 and -1 stays.
    if (index >= 0 && static_cast<std::size_t>(index) >= size)
        index = 0;
}

} // namespace

// Works in one pass, so the order matters: results are dropped, empty tables filled, case lists
// matched to the load cases, then elements with missing properties removed before the springs,
// releases and loads that refer to them, and positions corrected last. A member without its
// material is thus gone by the time its line loads are tested, and they go in the same run.
void CkyStruct::RepaireData()
{
    // A closed log silences the messages but does not stop the removals.
    auto log = [this](const std::string& line) {
        if (m_Log.is_open())
            m_Log << line << std::endl;
    };

    // Results go first, as the removals below would leave them describing elements and loads that
    // no longer exist.
    ClearStaticResult();
    ClearSolverData();
    m_EigenResults.clear();
    m_SpectrumResults.clear();
    m_WorkResult.clear();

    // Each empty table gets one record, so that position 0, the fallback of reset_past_end,
    // exists.
    if (m_Materials.empty())
        m_Materials.emplace_back(1);
    if (m_Sections.empty())
        m_Sections.emplace_back(1);
    if (m_Thicknesses.empty())
        m_Thicknesses.emplace_back(1);
    if (m_BmRcCrits.empty())
        m_BmRcCrits.emplace_back(1);
    if (m_ColRcCrits.empty())
        m_ColRcCrits.emplace_back(1);
    if (m_PlateRcCrits.empty())
        m_PlateRcCrits.emplace_back(1);
    if (m_SteelCrits.empty())
        m_SteelCrits.emplace_back(1);
    if (m_LoadCases.empty())
        m_LoadCases.emplace_back(1);
    if (m_LoadCombs.empty()) {
        kyLoadComb comb("Default");
        comb.items.emplace_back("Default", 1.0);
        m_LoadCombs.push_back(std::move(comb));
    }
    // The rest of the system indexes the case loads and the results by case and combination position.
    if (m_CaseLoads.size() > m_LoadCases.size())
        for (std::size_t i = m_LoadCases.size(); i < m_CaseLoads.size(); ++i)
            for_each_load_list(m_CaseLoads[i], [&](const char* kind, auto& loads) {
                // These loads are about to be cut off by the resize, so they are named first. With
                // 3 load cases and 5 case loads, i runs over 3 and 4 and the log shows positions 4
                // and 5.
                for (const auto& l : loads)
                    log(kyFormat("Removed %s %ld: no load case at position %zu", kind, static_cast<long>(l.number),
                                 i + 1));
            });
    if (m_CaseLoads.size() != m_LoadCases.size())
        OnAddMoreLoadCase();
    // Settles the length whatever the call above did; the loop over the case loads below reads
    // m_LoadCases at the same index.
    m_CaseLoads.resize(m_LoadCases.size());
    // ClearStaticResult sized the results before a default combination could be added, so a model
    // without combinations arrives here with 0 results against 1 combination.
    if (m_CombResults.size() != m_LoadCombs.size())
        OnAddMoreLoadCombination();

    const std::string none;
    auto material = [this](int mat) {
        return has_number(m_Materials, mat) ? std::string() : not_found("material", mat);
    };
    // Elements come before their springs and loads; reversed, records of an element removed here
    // would stay behind.
    keep_records(log, m_Members, "member", none, [&](const kyBm& r) { return material(r.mat); });
    keep_records(log, m_Shell4s, "shell4", none, [&](const kyShell4& r) { return material(r.mat); });
    keep_records(log, m_Shell3s, "shell3", none, [&](const kyShell3& r) { return material(r.mat); });
    keep_records(log, m_Bricks, "brick", none, [&](const kyBrick& r) { return material(r.mat); });
    // A second pass over the members that are left: one lacking both material and section is
    // logged once, for its material.
    keep_records(log, m_Members, "member", none, [&](const kyBm& r) {
        return has_number(m_Sections, r.sect) ? std::string() : not_found("section", r.sect);
    });
    auto thickness = [this](int t) { return has_number(m_Thicknesses, t) ? std::string() : not_found("thickness", t); };
    keep_records(log, m_Shell4s, "shell4", none, [&](const kyShell4& r) { return thickness(r.thickness); });
    keep_records(log, m_Shell3s, "shell3", none, [&](const kyShell3& r) { return thickness(r.thickness); });

    // These lambdas look into the live lists, not a snapshot, so they see the elements already
    // removed above.
    auto node = [this](int n) { return missing_node(m_Nodes, {n}); };
    auto member = [this](int n) { return has_number(m_Members, n) ? std::string() : not_found("member", n); };
    auto shell3 = [this](int n) { return has_number(m_Shell3s, n) ? std::string() : not_found("shell3", n); };
    auto shell4 = [this](int n) { return has_number(m_Shell4s, n) ? std::string() : not_found("shell4", n); };
    auto brick = [this](int n) { return has_number(m_Bricks, n) ? std::string() : not_found("brick", n); };

    keep_records(log, m_Supports, "support", none, [&](const kySupt& r) {
        std::string reason = node(r.number);
        // A missing node takes precedence as the reason. A support on an existing node goes as
        // well when its flags restrain nothing.
        if (reason.empty() && EqualNoCase(r.dofFlags, "000000"))
            reason = "no degree of freedom restrained";
        return reason;
    });
    keep_records(log, m_NodalSprings, "nodal spring", none, [&](const kySpring& r) { return node(r.number); });
    keep_records(log, m_CoupledSprings, "coupled spring", none,
                 [&](const kyCoupledSpring& r) { return node(r.number); });
    keep_records(log, m_LineSprings, "line spring", none, [&](const kySpring& r) { return member(r.number); });
    keep_records(log, m_Shell3Springs, "shell3 spring", none, [&](const kySpring& r) { return shell3(r.number); });
    keep_records(log, m_Shell4Springs, "shell4 spring", none, [&](const kySpring& r) { return shell4(r.number); });
    keep_records(log, m_Releases, "release", none, [&](const kyRels& r) { return member(r.number); });

    for (std::size_t i = 0; i < m_CaseLoads.size(); ++i) {
        kyCaseLoad& c = m_CaseLoads[i];
        // Goes behind the record number in the log, since the same member may carry loads in
        // several cases.
        const std::string where = kyFormat(" in load case %s", m_LoadCases[i].label.c_str());
        // A load's number is that of the node or element it acts on, so line load 12 is dropped
        // when member 12 is missing.
        keep_records(log, c.ndLoads, "nodal load", where, [&](const kyNdLoad& r) { return node(r.number); });
        keep_records(log, c.ptLoads, "point load", where, [&](const kyPtLoad& r) { return member(r.number); });
        keep_records(log, c.lnLoads, "line load", where, [&](const kyLnLoad& r) { return member(r.number); });
        keep_records(log, c.memberThermalLoads, "member thermal load", where,
                     [&](const kyThermalLoad& r) { return member(r.number); });
        keep_records(log, c.shell3Loads, "shell3 surface load", where,
                     [&](const kyShellLoad& r) { return shell3(r.number); });
        keep_records(log, c.shell4Loads, "shell4 surface load", where,
                     [&](const kyShellLoad& r) { return shell4(r.number); });
        keep_records(log, c.shell4ThermalLoads, "shell4 thermal load", where,
                     [&](const kyThermalLoad& r) { return shell4(r.number); });
        keep_records(log, c.brickThermalLoads, "brick thermal load", where,
                     [&](const kyThermalLoad& r) { return brick(r.number); });
        // An area load has no element to test; a single missing corner node drops the load as a
        // whole.
        keep_records(log, c.areaLoads, "area load", where, [&](const kyAreaload& r) {
            return missing_node(m_Nodes, {r.node1, r.node2, r.node3, r.node4});
        });
    }

    keep_records(log, m_Diaphragms, "diaphragm", none, [&](const kyDiaphragm& r) {
        return missing_node(m_Nodes, {r.node1, r.node2, r.node3, r.node4});
    });
    keep_records(log, m_MultiDofConstraints, "multi-DOF constraint", none, [&](const kyMultiDofConstraint& r) {
        return missing_node(m_Nodes, {r.node1, r.node2});
    });
    keep_records(log, m_Masses, "mass", none, [&](const kyNdLoad& r) { return node(r.number); });

    // These are positions in the tables, not record numbers, and are corrected once the tables
    // have their final length. With 2 load cases left, a current case of 4 falls back to 0.
    reset_past_end(m_nCurrentLoadCase, m_LoadCases.size());
    reset_past_end(m_nCurrentMaterial, m_Materials.size());
    reset_past_end(m_nCurrentSection, m_Sections.size());
    reset_past_end(m_nCurrentThickness, m_Thicknesses.size());
    reset_past_end(m_nCurrentBmRcCrit, m_BmRcCrits.size());
    reset_past_end(m_nCurrentColRcCrit, m_ColRcCrits.size());
    reset_past_end(m_nCurrentPlateRcCrit, m_PlateRcCrits.size());
    reset_past_end(m_nFrequencyComb, m_LoadCombs.size());
    reset_past_end(m_nSustainedComb, m_LoadCombs.size());
    reset_past_end(m_nCurrentSteelCrit, m_SteelCrits.size());
    // The self-weight case indexes the load cases as well.
    reset_past_end(m_nSelfWeightCase, m_LoadCases.size());
}
