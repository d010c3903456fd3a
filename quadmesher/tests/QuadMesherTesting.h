// The plug-in as the program sees it: loaded with dlopen, driven through its three entry points, its messages
// recorded and its output file read back.
#pragma once

#include "quadmesher/quadmesher.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace quadmesherTesting {

struct MeshNode {
    double x = 0, y = 0, z = 0;
    std::string owner;
};
struct MeshElement {
    int nodes[4] = {0, 0, 0, 0};
    std::string subregion;
};
struct MeshFile {
    std::vector<MeshNode> nodes;       // index = number - 1
    std::vector<MeshElement> elements; // index = number - 1
    bool bComplete = false;
};

// Reads a .m3d file by its own rules: "Node : n x y z owner", "Element : n a b c d name".
MeshFile readMeshFile(const std::filesystem::path& path);

class Plugin {
public:
    static Plugin& instance();
    SetMeshParametersProc setMeshParameters = nullptr;
    SetMessageCallbackProc setMessageCallback = nullptr;
    GenerateQuadsProc generateQuads = nullptr;

private:
    Plugin();
};

// Lines the plug-in sent to the recording callback.
std::vector<std::string>& messages();
void recordMessage(const char* line);

// A temporary folder per test, removed at its end.
class QuadMesherTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    std::filesystem::path write(const std::string& name, const std::string& text) const;
    // Runs one job with the default limits (or those given) and the recording callback.
    int run(const std::filesystem::path& file, bool bGuard = false, int maxNodes = 1000000);
    bool received(const std::string& line) const;
    // Whether `first` was received and `then` came right after it.
    bool receivedInOrder(const std::string& first, const std::string& then) const;

    std::filesystem::path m_dir;
};

} // namespace quadmesherTesting
