// The result side file readers on any bytes, for a small model: the first byte picks the file kind and
// the model file version, the rest is the file, written to the fuzzer's private folder.
#include <cstddef>
#include <cstdint>

#include "app/shell/CMainDoc.h"
#include "fuzz/kyFuzzSupport.h"

namespace {

// Two nodes, one member, one support and the default case and combination: every list the files hold
// has a size to be checked against.
void SmallModel(CMainDoc& doc)
{
    kyNd n1(1), n2(2);
    n2.x = 120;
    doc.m_Nodes = {n1, n2};
    kyBm m(1);
    m.node1 = 1;
    m.node2 = 2;
    doc.m_Members = {m};
    kySupt s(1);
    s.dofFlags = "111111";
    doc.m_Supports = {s};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    FuzzHost();
    static const double kVersions[] = {1800.0, 1529.0, 1304.0, 1207.0, 1116.0, 949.0, 374.0, 325.0};
    const double version = kVersions[(data[0] >> 2) % 8];
    CMainDoc doc;
    doc.m_bInteractive = false;
    SmallModel(doc);
    switch (data[0] & 3) {
    case 0:
        doc.ReadStaticResultFile(FuzzFile(data + 1, size - 1, "fuzz.rst"), version);
        break;
    case 1:
        doc.ReadFrequencyResultFile(FuzzFile(data + 1, size - 1, "fuzz.dyn"), version);
        break;
    case 2:
        doc.ReadConcreteResultFile(FuzzFile(data + 1, size - 1, "fuzz.rcd"), version);
        break;
    default:
        doc.ReadSteelResultFile(FuzzFile(data + 1, size - 1, "fuzz.rsd"), version);
        break;
    }
    return 0;
}
