// The spectrum library reader on any bytes, written to the fuzzer's private folder.
#include <cstddef>
#include <cstdint>

#include "fem/solvers/CResponseSpectrumManager.h"
#include "fuzz/kyFuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzHost();
    CResponseSpectrumManager library = CResponseSpectrumManager::Instance();
    if (library.LoadFile(FuzzFile(data, size, "spectra.dat")) == 1)
        for (int i = 0; i < static_cast<int>(library.GetSpectra().size()); ++i)
            library.GetValue(i, 0.5);
    return 0;
}
