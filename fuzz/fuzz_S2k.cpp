// The .s2k importer on any bytes, written to the fuzzer's private folder, into a new model's contents. A file
// it takes must give a model whose elements join distinct joints that exist and whose combinations find
// their cases; anything else is a fault, and stops the run.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>

#include "fem/import/CSap2000Importer.h"
#include "fem/model/CkyStruct.h"
#include "fuzz/kyFuzzSupport.h"
#include "tools/kvsGeneralTools.h"
#include "tools/kyException.h"

namespace {

void require(bool holds)
{
    if (!holds)
        std::abort();
}

template <typename Element, std::size_t N>
void require_corners(const std::set<int>& joints, const Element& e, const int (&corners)[N])
{
    for (std::size_t i = 0; i < N; ++i) {
        require(joints.count(corners[i]) == 1);
        for (std::size_t j = 0; j < i; ++j)
            require(corners[i] != corners[j]);
    }
    require(e.number >= 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzHost();
    CkyStruct m{kyNoFileInput};
    m.m_bInteractive = false;
    m.m_Materials = {kyMat(1)};
    m.m_Sections = {kySect(1)};
    m.m_Thicknesses = {kyThick(1)};
    m.m_LoadCases = {kyLoadCase(1)};
    m.OnAddMoreLoadCase();
    try {
        CSap2000Importer importer(FuzzFile(data, size, "fuzz.s2k"), &m);
        if (!importer.Process())
            return 0;
    } catch (const kyException&) {
        return 0;
    }

    std::set<int> joints;
    for (const kyNd& n : m.m_Nodes)
        require(n.number >= 1 && joints.insert(n.number).second);
    for (const kyBm& b : m.m_Members)
        require_corners(joints, b, {b.node1, b.node2});
    for (const kyShell3& s : m.m_Shell3s)
        require_corners(joints, s, {s.node1, s.node2, s.node3});
    for (const kyShell4& s : m.m_Shell4s)
        require_corners(joints, s, {s.node1, s.node2, s.node3, s.node4});
    require(m.m_CaseLoads.size() == m.m_LoadCases.size());
    require(m.m_CombResults.size() == m.m_LoadCombs.size());
    // Cases are found by label: each must find itself, or its loads would never be solved.
    for (std::size_t i = 0; i < m.m_LoadCases.size(); ++i)
        require(FindCaseIndex(m.m_LoadCases, m.m_LoadCases[i].label) == static_cast<int>(i));
    for (const kyLoadComb& c : m.m_LoadCombs)
        for (const kyLoadCombItem& item : c.items)
            require(FindCaseIndex(m.m_LoadCases, item.caseLabel) >= 0);
    return 0;
}
