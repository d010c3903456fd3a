/*
 * Checks a finished mesh for nodes that lie on top of one another and writes the mesh out as text.
 * Both checks only report the pairs they find through the job's message functions; they neither
 * merge nodes nor return a verdict. The sorted check hands the whole task to the pairwise one when
 * it cannot allocate its arrays. The writer fills a temporary file and renames it as its last
 * step, so the output name never points at a half-written mesh. Node numbers in the reports and in
 * the file are the position in the job's list plus one.
 */
#include "quadmesher/MeshOutput.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <numeric>
#include <sys/stat.h>
#include <unistd.h>

namespace kvsQuadMesher {

namespace {

// The square root of the double's machine epsilon is about 1.49e-8, which makes this factor about
// 1.49e-6.
const double COINCIDENCE_FACTOR = 100.0 * std::sqrt(2.220446049250313e-16);

double distanceFromOrigin(const kyQsNode& n)
{
    return std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
}

double distanceBetween(const kyQsNode& a, const kyQsNode& b)
{
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Takes node numbers counted from one, as they are printed, and steps back by one to index the
// list.
void reportPair(const QuadSurfaceJob& job, int a, int b, double distance)
{
    const kyQsNode& p = job.nodes[a - 1];
    const kyQsNode& q = job.nodes[b - 1];
    job.reportMessage("\nOutput data error:\n");
    job.reportMessage("A pair of possibly coinciding nodes identified:\n");
    job.reportf("*** node[%7i]=(%14.7e,%14.7e,%14.7e) belongs to %s\n    node[%7i]=(%14.7e,%14.7e,%14.7e) belongs to "
                "%s\n    coincide; dist=%14.7e\n",
                a, p.x, p.y, p.z, p.owner.c_str(), b, q.x, q.y, q.z, q.owner.c_str(), distance);
}

} // namespace

double coincidenceTolerance(double meanDistanceFromOrigin)
{
    // The floor of 1.0 keeps the tolerance from shrinking to zero near the origin. A mean distance
    // of 0.5 gives 1.49e-6, one of 2000 gives 2.98e-3.
    return COINCIDENCE_FACTOR * std::max(1.0, meanDistanceFromOrigin);
}

// Sorts the nodes by distance from the origin and compares each with its successors until the gap
// in distance reaches the tolerance. Nodes that all lie equally far from the origin never close
// that window, so such a mesh still costs a comparison of every pair.
void checkNodeCoincidence(const QuadSurfaceJob& job)
{
    const int count = static_cast<int>(job.nodes.size());
    std::vector<double> distance;
    std::vector<int> order;
    try {
        distance.resize(count + 10);
    } catch (const std::bad_alloc&) {
        job.reportMessage("dist_from_0[]: not enough memory\n");
        job.reportMessage("Going to old nodal coincidence check.\n");
        checkAllNodePairs(job);
        return;
    }
    try {
        order.resize(count);
    } catch (const std::bad_alloc&) {
        job.reportMessage("index_node[]: not enough memory\n");
        job.reportMessage("Going to old nodal coincidence check.\n");
        checkAllNodePairs(job);
        return;
    }
    for (int i = 0; i < count; ++i)
        distance[i] = distanceFromOrigin(job.nodes[i]);
    // Indices are sorted instead of the nodes, because a node's number is its place in the list.
    // The stable sort keeps equally distant nodes in number order.
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return distance[a] < distance[b]; });
    for (int k = 0; k < count; ++k) {
        const int i = order[k];
        if (k % 100 == 0)
            job.reportf("... checking stage %10i  (node %10i)...   (total=%10i)\n", k, i + 1, count);
        for (int m = k + 1; m < count; ++m) {
            const int j = order[m];
            // The window grows with the tolerance, which grows slower than the gap: once past, always past.
            const double tolerance = coincidenceTolerance(0.5 * (distance[i] + distance[j]));
            // The order makes this gap zero or more. With distances 1000 and 1000.002 the
            // tolerance is about 1.49e-3, the gap 2e-3, and the inner loop ends.
            if (distance[j] - distance[i] >= tolerance)
                break;
            const double d = distanceBetween(job.nodes[i], job.nodes[j]);
            // The sweep may meet the higher number first; the smaller one is put in front, as in
            // the pairwise check.
            if (d < tolerance)
                reportPair(job, std::min(i, j) + 1, std::max(i, j) + 1, d);
        }
    }
    job.reportMessage("... over.\n");
}

// Needs no arrays of its own, but the work grows with the square of the count: 30000 nodes make
// 449,985,000 pairs. Above the limit a pair is skipped as soon as either owner's name begins with
// R, so an interior node is not compared with a boundary node either.
void checkAllNodePairs(const QuadSurfaceJob& job)
{
    const int count = static_cast<int>(job.nodes.size());
    job.reportMessage("Performing full coincidence boundary check...\n");
    job.reportMessage(" (if total number of nodes <=30000, checking ALL nodes)\n");
    for (int a = 0; a < count; ++a) {
        if ((a + 1) % 100 == 0)
            job.reportf("... checking node %10i...   (total=%10i)\n", a + 1, count);
        const kyQsNode& p = job.nodes[a];
        for (int i = a + 1; i < count; ++i) {
            const kyQsNode& q = job.nodes[i];
            // Past 30000 nodes the interior nodes of subregions, which the kit places itself, are left out.
            if (count > MAX_NEW_POINTS && (p.owner.rfind('R', 0) == 0 || q.owner.rfind('R', 0) == 0))
                continue;
            const double d = distanceBetween(p, q);
            if (d < coincidenceTolerance(0.5 * (distanceFromOrigin(p) + distanceFromOrigin(q))))
                reportPair(job, a + 1, i + 1, d);
        }
    }
    job.reportMessage(" ... complete.\n");
}

bool writeMeshOutput(const QuadSurfaceJob& job, const std::string& path)
{
    // mkstemp overwrites the six X's in place, so the string must be writable; afterwards it holds
    // the real name that rename and unlink need.
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        job.reportf(" Cannot create the mesh output file %s: %s\n", path.c_str(), std::strerror(errno));
        return false;
    }
    // mkstemp makes the file private; the output is as readable as any file the user writes.
    ::fchmod(fd, 0644);
    // Once this succeeds the stream owns the descriptor and fclose closes both; until then the
    // descriptor has to be closed by hand.
    std::FILE* out = ::fdopen(fd, "w");
    if (!out) {
        ::close(fd);
        ::unlink(temporary.c_str());
        job.reportf(" Cannot create the mesh output file %s\n", path.c_str());
        return false;
    }
    // Nothing is put between the title and NODES, so a title that is not empty has to bring its
    // own line end.
    std::fprintf(out, "%sNODES\n", job.title.c_str());
    for (std::size_t i = 0; i < job.nodes.size(); ++i) {
        const kyQsNode& n = job.nodes[i];
        // Adding zero turns the kit's -0 into 0.
        std::fprintf(out, "Node : %6i %+22.15g  %+22.15g  %+22.15g    %s\n", static_cast<int>(i + 1), n.x + 0.0,
                     n.y + 0.0, n.z + 0.0, n.owner.c_str());
    }
    std::fputs("END_OF_NODES\nELEMENTS\n", out);
    for (std::size_t i = 0; i < job.elements.size(); ++i) {
        const kyQsElement& e = job.elements[i];
        std::fprintf(out, "Element : %6i   %6i %6i %6i %6i  %s\n", static_cast<int>(i + 1), e.nodes[0], e.nodes[1],
                     e.nodes[2], e.nodes[3], e.subregion.c_str());
    }
    std::fputs("END_OF_ELEMENTS\nEND\n", out);
    // The error flag stays set after a failed write, so one test covers all the output above. It
    // must be read before fclose ends the stream.
    const bool bWritten = !std::ferror(out);
    // fclose comes first in the condition so that it runs in every case, and it can fail itself
    // when the last buffered text does not fit on the disk. The rename happens only if everything
    // before it succeeded.
    if (std::fclose(out) != 0 || !bWritten || std::rename(temporary.c_str(), path.c_str()) != 0) {
        // Saved at once, because unlink may change errno before the message is built.
        const int error = errno;
        ::unlink(temporary.c_str());
        job.reportf(" Cannot write the mesh output file %s: %s\n", path.c_str(), std::strerror(error));
        return false;
    }
    return true;
}

} // namespace kvsQuadMesher
