// A stand-in for the mesher plug-in, for the tests of the program's side of a mesh run. A job on
// "<stem>.SUR" copies "<stem>.fake.m3d", which the test wrote, to "<stem>.m3d" and succeeds; without that file
// it fails as the mesher does. It records the parameters and the path it was given in "<stem>.job".
#include <filesystem>
#include <fstream>
#include <string>

namespace {

void (*g_callback)(const char*) = nullptr;
bool g_guard = false;
int g_limits[4] = {};

[[maybe_unused]] void Say(const std::string& text)
{
    if (g_callback)
        g_callback(text.c_str());
}

} // namespace

extern "C" {

void SetMeshParameters(bool guard, int subregions, int curvesPerTree, int pointsPerTree, int nodes)
{
    g_guard = guard;
    g_limits[0] = subregions, g_limits[1] = curvesPerTree, g_limits[2] = pointsPerTree, g_limits[3] = nodes;
}

void SetMessageCallback(void (*callback)(const char*))
{
    g_callback = callback;
}

#ifndef KY_FAKE_WITHOUT_GENERATE
int GenerateQuads(int argc, char** argv)
{
    if (argc != 2 || !argv[1])
        return 1;
    const std::string path = argv[1];
    const std::string stem = path.substr(0, path.rfind('.'));
    std::ofstream(stem + ".job") << path << '\n'
                                 << g_guard << ' ' << g_limits[0] << ' ' << g_limits[1] << ' ' << g_limits[2] << ' '
                                 << g_limits[3] << '\n';
    Say("\nProblem name: " + path + "\n\n");
    Say("ADDTOGLO.C: element added");
    Say("Global index=17");
    Say("meshing (Ongoing)");
    std::error_code ec;
    if (!std::filesystem::copy_file(stem + ".fake.m3d", stem + ".m3d",
                                    std::filesystem::copy_options::overwrite_existing, ec)) {
        Say(" Unsuccessful return from Quad_Surface().\n");
        Say("Fatal error occurred");
        return 1;
    }
    Say(" Number of elements:                  4\n");
    return 0;
}
#endif
}
