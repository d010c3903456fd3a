// The rebar database reader on any bytes, written to the fuzzer's private folder.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/kyFuzzSupport.h"
#include "rc/CkyRcManager.h"
#include "tools/kyException.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzHost();
    std::vector<kyBarDatabase> databases;
    int current = -1;
    try {
        if (CkyRcManager::bLoadBarDatabase(databases, current, FuzzFile(data, size, "RcSections.ini")) &&
            current >= 0 && static_cast<std::size_t>(current) < databases.size())
            CkyRcManager::FindBarIndex(&databases[static_cast<std::size_t>(current)], "#5");
    } catch (const kyException&) {
    }
    return 0;
}
