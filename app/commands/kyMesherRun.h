// Mesh generation through the mesher plug-in: the library is loaded by its absolute path for each job and
// unloaded after it, its lines reach a solver window, and its output becomes nodes and shell4s of the model.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/shell/kyMesherTarget.h"

class CkyStruct;
class CMainDoc;

// The plug-in beside the program (the build tree), else <program folder>/../lib (an install), by its
// absolute path.
std::filesystem::path QuadmesherLibraryPath();
// Tests load another library in its place; an empty path restores the installed one.
void SetQuadmesherLibraryPath(const std::filesystem::path& path);

// Kit chatter (source file names, index and progress lines) is dropped.
extern "C" void MesherMessageCallback(const char* line);

// While one lives, the mesher's lines are kept in it instead of going to the target (a command that shows
// no solver window tells the reasons of a failed job itself).
class kyMesherLineCollector {
public:
    kyMesherLineCollector();
    ~kyMesherLineCollector();
    kyMesherLineCollector(const kyMesherLineCollector&) = delete;
    kyMesherLineCollector& operator=(const kyMesherLineCollector&) = delete;
    std::vector<std::string> lines;

private:
    kyMesherLineCollector* m_pPrevious;
};

struct kyMesherParameters {
    bool treeLoopGuard = false;
    int maxSubregions = 200;
    int maxCurvesPerTree = 150;
    int maxPointsPerTree = 150;
    int maxNodes = 1000000;
};
kyMesherParameters MesherParametersOf(const CkyStruct& model, bool treeLoopGuard);

enum class kyMesherOutcome {
    Meshed, // the output file is written
    Failed, // the job ran and failed; its reasons went through the callback
    NotRun, // the library or the path would not do; said through the host
};
// One job of the plug-in on a region file.
kyMesherOutcome RunMesherJob(const std::string& regionFile, const kyMesherParameters& parameters);

// The path without the extension of its file name: "a.b/model.SUR" gives "a.b/model".
std::string MeshStemOf(const std::string& path);

// One mesh generation on the region file: the solver window shows the mesher's lines, the output's nodes
// and shell4s are added after the model's last numbers (into the document's named selection when it has
// one), their normals matched to the last one, and the user is asked whether to merge. The caller notifies.
void RunMesher(CMainDoc& doc, const std::string& regionFile, bool treeLoopGuard);
