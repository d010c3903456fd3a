// One meshing job of the plug-in: its limits, the region file read into arrays, the generated mesh and the
// message sink. Nothing here outlives the GenerateQuads call that made it.
#pragma once

#include "quadmesher/quadmesher.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kvsQuadMesher {

// The region file's fixed limits.
constexpr int MAX_CONTROL_POINTS = 13000;
constexpr int MAX_POINTS_PER_CURVE = 1000;
constexpr int MAX_CURVES_PER_EDGE = 500;
constexpr int MAX_CURVES = 5000;
constexpr int MAX_NEW_POINTS = 30000;
constexpr int MAX_EDGES_PER_SUBREGION = 4;
constexpr int MAX_TREES_PER_SUBREGION = 70;
constexpr int MAX_HOLES_PER_SUBREGION = 30;
constexpr int MAX_CURVES_PER_HOLE = 200;
// Curve names of all edges of one subregion together.
constexpr int MAX_EDGE_CURVES_PER_SUBREGION = 2000;
constexpr int MAX_NAME_LENGTH = 8;
constexpr double MAX_REF = 0.35;

struct kyMeshLimits {
    bool bTreeLoopGuard = false;
    int maxSubregions = 200;
    int maxCurvesPerTree = 150;
    int maxPointsPerTree = 150;
    int maxNodes = 1000000;
};

enum kySubregionType {
    SUBREGION_NONE = 0,
    SUBREGION_BILINEAR = 2,
    SUBREGION_PLANE = 4,
    SUBREGION_CYLINDER = 5,
    SUBREGION_REVOLUTION = 6,
    SUBREGION_REVOLUTION2 = 7,
    SUBREGION_SPHERE = 8,
};

struct kyQsPoint {
    std::string name;
    double x = 0, y = 0, z = 0;
    int index = 0;
    // An internal point ("PINT" name) may carry the subregion it refines, with its step and radius.
    bool bInternal = false;
    std::string subregion;
    double step = 0, radius = 0;
    bool bHasParameters = false;
};

struct kyQsCurve {
    std::string name;
    int index = 0;
    std::vector<std::string> points;
    double step = 0;
};

// Holes and trees hold the indices (0-based) of curves read before them.
struct kyQsCurveSet {
    std::string name;
    std::vector<int> curves;
};

struct kyQsSubregion {
    std::string name;
    int type = SUBREGION_NONE;
    // Cosines of a cylinder's ANGLEX, ANGLEY, ANGLEZ, or a sphere's centre.
    double parameters[3] = {0, 0, 0};
    std::vector<std::vector<std::string>> edges;
    double ref = 0;
    std::vector<kyQsCurveSet> holes;
    std::vector<kyQsCurveSet> trees;
};

// A generated node: the name of the point, curve or subregion it lies on, and where.
struct kyQsNode {
    std::string owner;
    double x = 0, y = 0, z = 0;
};

struct kyQsElement {
    int nodes[4] = {0, 0, 0, 0}; // 1-based node numbers
    std::string subregion;
};

// Raised when walking one internal-line tree does not end.
struct TreeException {
    std::string tree;
};

class QuadSurfaceJob {
public:
    QuadSurfaceJob(const kyMeshLimits& limits, QuadMesherMessageCallback callback);

    // The sink: the callback when there is one, else the log file and standard output.
    void reportMessage(const std::string& text) const;
    void reportf(const char* format, ...) const __attribute__((format(printf, 2, 3)));

    kyMeshLimits limits;
    QuadMesherMessageCallback callback = nullptr;
    std::string inputPath;
    std::string logPath;

    std::string title;
    std::vector<kyQsPoint> points;
    std::vector<kyQsCurve> curves;
    std::vector<kyQsSubregion> subregions;

    std::vector<kyQsNode> nodes;
    std::vector<kyQsElement> elements;
    // Cleared by the mesh kit when some element stays folded or degenerate.
    bool bAllSingularRepaired = true;
};

// printf into a string, whatever the length.
std::string formatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Ends a job: the entry point catches it.
[[noreturn]] void abortMeshing(int code);

// The job of one GenerateQuads call; returns on success, ends with abortMeshing on failure.
void runQuadSurface(QuadSurfaceJob& job, int argc, char** argv);

// Whether a name is that of a region file: its last "." followed by S, U, R in either case.
bool isRegionFileName(const std::string& path);

// The memory figures of the job's reports, in MB; 64-bit so that no limit a user can set overflows them.
std::int64_t nodeMemoryMegabytes(int maxNodes);
std::int64_t patchMemoryMegabytes(int maxSubregions, int maxCurvesPerTree, int maxPointsPerTree);

} // namespace kvsQuadMesher
