/*
 * Carries one meshing job from its arguments to the output file: it checks the region file's name,
 * starts the log, reads the input, has the surface meshed, checks the nodes and writes the result.
 * The job object holds the paths, limits and mesh that the steps share. Messages go either to the
 * callback or to the log and standard output, and the log gets them only once its path is set.
 * Failure leaves runQuadSurface as an exception, so its caller has to catch.
 */
#include "quadmesher/QuadSurfaceJob.h"

#include "quadmesher/GmshQuadSurface.h"
#include "quadmesher/MeshOutput.h"
#include "quadmesher/RegionFileReader.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <new>

namespace kvsQuadMesher {

namespace {

// Paths of 512 bytes or more do not fit the caller's buffer; they are refused rather than cut.
constexpr std::size_t MAX_PATH_BYTES = 511;

const char* const ASTERISKS =
    "*******************************************************************************************\n";

// Formats in two passes, the first only measuring the length. That pass uses up its argument list,
// which is why it works on a copy and leaves the caller's list for the second.
std::string vformatText(const char* format, std::va_list args)
{
    std::va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // A negative length means a formatting error and zero an empty result; both give an empty
    // string.
    if (length <= 0)
        return {};
    // The extra character holds the terminating null that vsnprintf writes, and the resize drops
    // it again: "abc" takes a buffer of 4 and ends with size 3.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// The path with its last three characters replaced, as the log and output files are named.
std::string withLastThree(const std::string& path, const char* three)
{
    // The path must have at least three characters, or the unsigned subtraction wraps round. The
    // callers pass names that isRegionFileName has accepted: "plate.SUR" becomes "plate.LOG" or
    // "plate.m3d".
    return path.substr(0, path.size() - 3) + three;
}

} // namespace

std::string formatText(const char* format, ...)
{
    std::va_list args;
    va_start(args, format);
    std::string text = vformatText(format, args);
    va_end(args);
    return text;
}

QuadSurfaceJob::QuadSurfaceJob(const kyMeshLimits& jobLimits, QuadMesherMessageCallback jobCallback)
    : limits(jobLimits), callback(jobCallback)
{
}

// With a callback set, the text goes there unchanged, with no line end added, and neither the log
// nor standard output receives it. Otherwise the log is opened and closed for each message, so a
// message is handed to the file before the call returns.
void QuadSurfaceJob::reportMessage(const std::string& text) const
{
    if (callback) {
        callback(text.c_str());
        return;
    }
    // A line without its own line end would run into the next one in the log.
    const char* end = !text.empty() && text.back() == '\n' ? "" : "\n";
    if (!logPath.empty()) {
        if (std::FILE* log = std::fopen(logPath.c_str(), "a")) {
            std::fprintf(log, "%s%s", text.c_str(), end);
            std::fclose(log);
        }
    }
    std::printf("%s%s", text.c_str(), end);
    std::fflush(stdout);
}

void QuadSurfaceJob::reportf(const char* format, ...) const
{
    std::va_list args;
    va_start(args, format);
    const std::string text = vformatText(format, args);
    va_end(args);
    reportMessage(text);
}

// The argument is ignored and the exception is always the int 1. It does not derive from
// std::exception, so only a handler for int or for everything stops it.
void abortMeshing(int)
{
    throw 1;
}

// Accepts a path whose last dot is followed by exactly three characters spelling SUR, each in
// either case. "a.b.Sur" has size 7 and its last dot at 3, and the difference of 4 passes;
// "plate.surf" gives 5 and fails.
bool isRegionFileName(const std::string& path)
{
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || path.size() - dot != 4)
        return false;
    auto is = [](char c, char upper) { return c == upper || c == upper - 'A' + 'a'; };
    return is(path[dot + 1], 'S') && is(path[dot + 2], 'U') && is(path[dot + 3], 'R');
}

std::int64_t nodeMemoryMegabytes(int maxNodes)
{
    // Widening to 64 bits before the multiplication keeps a large limit from overflowing. The
    // division drops the fraction: 10000 nodes make 1,922,112 bytes, reported as 1 MB.
    return (std::int64_t{maxNodes} + 11) * 192 / (1 << 20);
}

// With 10 subregions, 100 curves and 1000 points per tree, one subregion takes 3,365,655 bytes;
// twelve of them make 40,387,860, reported as 38 MB.
std::int64_t patchMemoryMegabytes(int maxSubregions, int maxCurvesPerTree, int maxPointsPerTree)
{
    const std::int64_t perSubregion =
        25915 * std::int64_t{maxCurvesPerTree} + 568 * std::int64_t{maxPointsPerTree} + 27619 + 178536;
    return perSubregion * (std::int64_t{maxSubregions} + 2) / (1 << 20);
}

// Returns normally only after the output file has been written; every other way out is an
// exception. The argument checks print straight to standard output, so a callback does not see
// their messages.
void runQuadSurface(QuadSurfaceJob& job, int argc, char** argv)
{
    const auto start = std::chrono::steady_clock::now();
    std::printf("\n");
    std::printf(" ****************************************************\n");
    std::printf(" *                                                  *\n");
    std::printf(" *   Ostrel quadrilateral surface mesher            *\n");
    std::printf(" *   plane regions, holes, trees, internal points   *\n");
    std::printf(" *   mesh kit: Gmsh                                 *\n");
    std::printf(" *                                                  *\n");
    std::printf(" ****************************************************\n");
    std::printf("\n");

    if (argc != 2 || !argv || !argv[1]) {
        std::printf(" Usage: GenerateQuads <region file>.SUR\n");
        abortMeshing(1);
    }
    const std::string name = argv[1];
    // A name without any dot ends the job with no message of its own; the next test would refuse
    // it too, but would say so.
    if (name.find('.') == std::string::npos)
        abortMeshing(1);
    if (!isRegionFileName(name)) {
        std::printf(" File: %s is not a valid input data file.\n", name.c_str());
        abortMeshing(1);
    }
    if (name.size() > MAX_PATH_BYTES) {
        std::printf(" File: %s is not a valid input data file (longer than %d bytes).\n", name.c_str(),
                    static_cast<int>(MAX_PATH_BYTES));
        abortMeshing(1);
    }
    // Probing before the log is opened means that a mistyped name leaves no log file behind.
    if (std::FILE* probe = std::fopen(name.c_str(), "rb")) {
        std::fclose(probe);
    } else {
        std::printf(" No such file: %s\n", name.c_str());
        abortMeshing(1);
    }
    job.inputPath = name;
    // From here on reportMessage appends to this path. Opening it once with "w" first clears what
    // an earlier run on the same input left there.
    job.logPath = withLastThree(name, "LOG");
    // A log that cannot be made (a read-only folder) leaves the job running; the sink only loses that copy.
    if (std::FILE* log = std::fopen(job.logPath.c_str(), "w")) {
        std::fputs("QUAD-SURFACE:  log file. \n", log);
        std::fclose(log);
    }

    job.reportf("\nProblem name: %s\n\n", job.inputPath.c_str());
    job.reportMessage("\n Maximum array sizes:\n\n");
    job.reportf(" MAX_CONTROL_POINTS      = %7i\n", MAX_CONTROL_POINTS);
    job.reportf(" MAX_POINTS_PER_CURVE    = %7i\n", MAX_POINTS_PER_CURVE);
    job.reportf(" MAX_CURVES_PER_EDGE     = %7i\n", MAX_CURVES_PER_EDGE);
    job.reportf(" MAX_CURVES              = %7i\n", MAX_CURVES);
    job.reportf(" MAX_SUBREGIONS          = %7i\n", job.limits.maxSubregions);
    job.reportf(" MAX_NEW_POINTS          = %7i\n", MAX_NEW_POINTS);
    job.reportf(" MAX_EDGES_PER_SUBREGION = %7i\n\n", MAX_EDGES_PER_SUBREGION);
    if (job.limits.maxNodes < 10000)
        job.reportf("Warning : MAX_NODEL_3D=%i - can be too low !\n", job.limits.maxNodes);
    job.reportMessage(ASTERISKS);
    // The figures say what the limits would take; the arrays themselves grow with the mesh, so a limit set
    // high costs nothing until a mesh needs it.
    job.reportf("* Memory required for mesh nodes and elements %lld MB",
                static_cast<long long>(nodeMemoryMegabytes(job.limits.maxNodes)));
    job.reportf("* Memory required for patches %lld MB",
                static_cast<long long>(patchMemoryMegabytes(job.limits.maxSubregions, job.limits.maxCurvesPerTree,
                                                            job.limits.maxPointsPerTree)));
    job.reportMessage(ASTERISKS);

    // Set only after the output file is in place. The failures handled below leave it false and
    // run on to the timing line.
    bool bSuccess = false;
    try {
        if (!readInputFile(job)) {
            job.reportMessage("Reading input data unsuccessful.\n");
        } else {
            bool bMeshed = false;
            // The order of outcomes matters here. A tree error is named and then counts as an
            // unsuccessful mesh, while a failed allocation is passed on to the outer handler for
            // its own message; without that clause the last handler would swallow it. Whatever
            // else is thrown just leaves bMeshed false.
            try {
                bMeshed = Quad_Surface(job);
            } catch (const TreeException& e) {
                job.reportf("Error processing tree %s. Make sure the tree are connected.", e.tree.c_str());
            } catch (const std::bad_alloc&) {
                throw;
            } catch (...) {
            }
            if (!bMeshed) {
                job.reportMessage(" Unsuccessful return from Quad_Surface().\n");
            } else {
                job.reportMessage("\n");
                job.reportMessage(" *****************************************************\n");
                job.reportMessage(" *       Meshing successfully completed.             *\n");
                job.reportMessage(" *****************************************************\n");
                job.reportMessage("\n");
                job.reportMessage("\ncoincidence checking algorithm...\n");
                // Coinciding nodes are only reported; the file is written all the same.
                checkNodeCoincidence(job);
                if (writeMeshOutput(job, withLastThree(job.inputPath, "m3d"))) {
                    job.reportf(" Number of nodes (QUAD4):    %10i\n", static_cast<int>(job.nodes.size()));
                    job.reportf(" Number of elements:         %10i\n", static_cast<int>(job.elements.size()));
                    // Unrepaired elements bring a warning, but the job still counts as successful.
                    if (!job.bAllSingularRepaired) {
                        job.reportMessage("\n\nNB ! It is recommended to examine step sizes\n");
                        job.reportMessage("  along segments and/or curves closely placed to each other.\n");
                        job.reportMessage("Step sizes are too large; not all singular elements could be repaired.\n\n");
                        job.reportMessage("And/or consider increasing REF values to 0.25 or more.\n");
                    }
                    bSuccess = true;
                }
            }
        }
    } catch (const std::bad_alloc&) {
        job.reportMessage("bad allocation or out of memory");
    }

    // The time is cut to whole milliseconds before it becomes seconds, so 1234 ms prints as 1.23.
    const double seconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count() /
        1000.0;
    job.reportf("\n Total processing time: %8.2lf seconds.\n", seconds);
    // Comes after the timing line, so that a failed job reports its duration too, and outside the
    // try block above.
    if (!bSuccess)
        abortMeshing(1);
}

} // namespace kvsQuadMesher
