// The mesher's region-file reader on any bytes, written to the fuzzer's private folder. Only the reading: the
// mesh kit is not part of what an outside file can reach before the reader has accepted it.
#include <cstddef>
#include <cstdint>

#include "fuzz/kyFuzzSupport.h"
#include "quadmesher/RegionFileReader.h"

namespace {
void discard(const char*) {}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzHost();
    kvsQuadMesher::kyMeshLimits limits;
    limits.maxSubregions = 20;
    limits.maxCurvesPerTree = 15;
    limits.maxPointsPerTree = 15;
    kvsQuadMesher::QuadSurfaceJob job(limits, &discard);
    job.inputPath = FuzzFile(data, size, "fuzz.SUR");
    kvsQuadMesher::readInputFile(job);
    return 0;
}
