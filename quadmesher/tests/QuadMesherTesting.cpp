/*
 * Lets tests drive the mesher through its C entry points, as a loaded library and not as linked
 * code. Each test gets an empty directory, writes a region file into it, runs the plug-in and
 * reads the resulting mesh back as text. The lines sent to the callback gather in one list for the
 * whole process, which SetUp empties before each test.
 */
#include "quadmesher/tests/QuadMesherTesting.h"

#include <dlfcn.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace quadmesherTesting {

// Picks out node, element and END lines and ignores the rest. Nodes and elements are each expected
// to be numbered 1, 2, 3 and so on without gaps.
MeshFile readMeshFile(const std::filesystem::path& path)
{
    MeshFile mesh;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string a, colon;
        if (line.rfind("Node : ", 0) == 0) {
            int number = 0;
            MeshNode node;
            words >> a >> colon >> number >> node.x >> node.y >> node.z >> node.owner;
            EXPECT_EQ(number, static_cast<int>(mesh.nodes.size()) + 1) << line;
            mesh.nodes.push_back(node);
        } else if (line.rfind("Element : ", 0) == 0) {
            int number = 0;
            MeshElement element;
            words >> a >> colon >> number >> element.nodes[0] >> element.nodes[1] >> element.nodes[2] >>
                element.nodes[3] >> element.subregion;
            EXPECT_EQ(number, static_cast<int>(mesh.elements.size()) + 1) << line;
            mesh.elements.push_back(element);
        } else if (line == "END") {
            mesh.bComplete = true;
        }
    }
    return mesh;
}

// Loaded on first use and shared by later tests, so settings made inside the plug-in outlast a
// test; run() therefore sets them anew each time.
Plugin& Plugin::instance()
{
    static Plugin plugin;
    return plugin;
}

Plugin::Plugin()
{
    // The handle is not closed, which keeps the function pointers valid until the process ends.
    void* handle = ::dlopen(QUADMESHER_PLUGIN, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        ADD_FAILURE() << "dlopen " << QUADMESHER_PLUGIN << ": " << ::dlerror();
        return;
    }
    setMeshParameters = reinterpret_cast<SetMeshParametersProc>(::dlsym(handle, "SetMeshParameters"));
    setMessageCallback = reinterpret_cast<SetMessageCallbackProc>(::dlsym(handle, "SetMessageCallback"));
    generateQuads = reinterpret_cast<GenerateQuadsProc>(::dlsym(handle, "GenerateQuads"));
}

std::vector<std::string>& messages()
{
    static std::vector<std::string> lines;
    return lines;
}

// Stores a copy, as the text lives only for the call.
void recordMessage(const char* line)
{
    messages().push_back(line);
}

void QuadMesherTest::SetUp()
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps test runs in parallel apart; remove_all clears leftovers of an earlier
    // process with the same id.
    m_dir = std::filesystem::temp_directory_path() /
            ("quadmesher-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
    std::filesystem::remove_all(m_dir);
    std::filesystem::create_directories(m_dir);
    messages().clear();
    // A fatal failure here keeps the test body from calling through a null pointer.
    ASSERT_NE(Plugin::instance().generateQuads, nullptr);
    ASSERT_NE(Plugin::instance().setMeshParameters, nullptr);
    ASSERT_NE(Plugin::instance().setMessageCallback, nullptr);
}

void QuadMesherTest::TearDown()
{
    std::filesystem::remove_all(m_dir);
}

std::filesystem::path QuadMesherTest::write(const std::string& name, const std::string& text) const
{
    const std::filesystem::path path = m_dir / name;
    // The temporary stream closes at the end of the statement, so the text is written out before
    // the plug-in opens the file.
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

int QuadMesherTest::run(const std::filesystem::path& file, bool bGuard, int maxNodes)
{
    Plugin& plugin = Plugin::instance();
    plugin.setMeshParameters(bGuard, 200, 150, 150, maxNodes);
    plugin.setMessageCallback(&recordMessage);
    // A local copy, because argv needs writable characters that live until the call returns.
    std::string path = file.string();
    char* argv[] = {nullptr, path.data(), nullptr};
    return plugin.generateQuads(2, argv);
}

bool QuadMesherTest::received(const std::string& line) const
{
    for (const std::string& m : messages())
        if (m == line)
            return true;
    return false;
}

// The two lines must be direct neighbours. Writing the bound as i + 1 keeps an empty list from
// wrapping below zero.
bool QuadMesherTest::receivedInOrder(const std::string& first, const std::string& then) const
{
    const auto& m = messages();
    for (std::size_t i = 0; i + 1 < m.size(); ++i)
        if (m[i] == first && m[i + 1] == then)
            return true;
    return false;
}

} // namespace quadmesherTesting

// Gmsh 4.8 keeps a few small tables of its own for the life of the process, which LeakSanitizer takes for
// leaks; ours are still checked.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libgmsh.so\n";
}
