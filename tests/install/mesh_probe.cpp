// Meshes a 2 x 1 rectangle with the mesher the document library finds for the program it runs in, and says
// which library that was. Copied into an installed bin/ folder, it meshes as the installed program would.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/commands/kyMesherRun.h"
#include "app/files/kyRegionFile.h"
#include "tools/kvsHost.h"
#include "tools/kyException.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("Usage: ostrel-mesh-probe <work folder>\n", stderr);
        return 2;
    }
    kyHeadlessHost host;
    kyScopedHost scope(host);
    const std::filesystem::path base = std::filesystem::path(argv[1]) / "rectangle";
    {
        std::ofstream region(base.string() + kRegionFileExtension);
        region << "rectangle\nPOINTS\nP1 0 0 0\nP2 2 0 0\nP3 2 1 0\nP4 0 1 0\nCURVES\n"
                  "QL1 P1 P2 STEP 0.25\nQL2 P2 P3 STEP 0.25\nQL3 P3 P4 STEP 0.25\nQL4 P4 P1 STEP 0.25\n"
                  "SUBREGIONS\nR1 PLANE QL1 QL2 QL3 QL4 REF 0\nEND\n";
    }
    std::printf("mesher: %s\n", QuadmesherLibraryPath().c_str());
    if (RunMesherJob(base.string() + kRegionFileExtension, kyMesherParameters{}) != kyMesherOutcome::Meshed) {
        std::fputs("the mesher did not mesh the rectangle\n", stderr);
        return 1;
    }
    try {
        const kyMeshOutput mesh = ReadMeshOutputFile(base.string() + kMesherOutputExtension, 0, 0);
        // The quadrilaterals tile the rectangle: their areas add up to 2.
        double area = 0.0;
        auto at = [&mesh](int number) -> const kyNd& {
            for (const kyNd& n : mesh.nodes)
                if (n.number == number)
                    return n;
            throw kyException("no node " + std::to_string(number));
        };
        for (const kyShell4& s : mesh.shells) {
            const kyNd &a = at(s.node1), &b = at(s.node2), &c = at(s.node3), &d = at(s.node4);
            area += 0.5 * std::fabs((c.x - a.x) * (d.y - b.y) - (c.y - a.y) * (d.x - b.x));
        }
        std::printf("%zu nodes, %zu shells, area %.9g\n", mesh.nodes.size(), mesh.shells.size(), area);
        return mesh.shells.size() >= 8 && std::fabs(area - 2.0) < 1e-9 ? 0 : 1;
    } catch (const kyException& e) {
        std::fprintf(stderr, "%s\n", e.message.c_str());
        return 1;
    }
}
