// Numbers too large to analyse, through the program in batch mode: never results, always a failed run that
// says which record holds the number. A stiff but sound model still runs.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "testsupport/app/kyBatchModels.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsHost.h"

namespace {

namespace bm = batch_models;
namespace fs = std::filesystem;

std::string quoted(const std::string& s)
{
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

struct Outcome {
    int exit = -1;
    std::string err;
};

// The program's exit status and what it wrote to stderr; exit -1 when it did not exit.
Outcome runBatch(const fs::path& model, bool frequency, const fs::path& errFile)
{
    std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY timeout 120 " +
                          quoted((GetProgramFolder() / "ostrel").string()) + " '/[batch]'";
    if (frequency)
        command += " '/[freq]'";
    command += " '/[file]' " + quoted(model.string()) + " 2>" + quoted(errFile.string());
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, kyTestFolder::read(errFile)};
}

// Density in self weight: the weight of the members enters the gravity loads (and the masses).
bm::Doc weighed(bm::Doc d, double density)
{
    d->m_Materials[0].Density = density;
    d->m_dSelfWeightFactor = -1.0;
    return d;
}

const char* const kInvalid = "Ostrel: Invalid input, please check log file for details.\n";

TEST(BatchNumbers, HugeNumbersAreAFailedRunNamingTheRecord)
{
    struct Case {
        const char* name;
        std::function<bm::Doc()> build;
        bool frequency;
        int exit;
        std::string err;     // how stderr starts
        std::string logLine; // in the model's log
    };
    const std::vector<Case> cases = {
        {"1e308 in a line load",
         [] {
             bm::Doc d = bm::simpleBeam();
             d->m_CaseLoads[0].lnLoads[1].value2 = 1e308;
             return d;
         },
         false, 253, kInvalid, "Load case 1 [L1]: line load 2 on member 2: value2 1e+308 is too large to be analysed"},
        {"1e308 in a density, static", [] { return weighed(bm::simpleBeam(), 1e308); }, false, 253, kInvalid,
         "Material 1 [Default]: Density 1e+308 is too large to be analysed"},
        {"1e308 in a density, modes", [] { return weighed(bm::modalCantilever(), 1e308); }, true, 253, kInvalid,
         "Material 1 [Default]: Density 1e+308 is too large to be analysed"},
        // 1e307 kip/ft is finite as entered and infinite in pounds per inch.
        {"a line load that overflows in internal units",
         [] {
             bm::Doc d = bm::simpleBeam();
             d->m_Unit.SetEnglish();
             d->m_CaseLoads[0].lnLoads[0].value1 = -1e307;
             return d;
         },
         false, 253, kInvalid, "Load case 1 [L1]: line load 1 on member 1: value1 -1e+307 is too large to be analysed"},
        // Each number within the bound, their product not: the tip of so soft a cantilever would move 1e310
        // inches. The first combination is solved, but a run with a combination given up on has failed.
        {"a combination whose solution overflows",
         [] {
             bm::Doc d = bm::cantilever();
             d->m_Materials[0].E = 1e-203;
             d->m_bShearDeformation = 0;
             kyLoadComb c("C2");
             c.items = {kyLoadCombItem("L1", 1e100)};
             d->m_LoadCombs.push_back(c);
             d->OnAddMoreLoadCombination();
             return d;
         },
         false, 253,
         "Ostrel: Error in solving load combination 2\nThe solution holds numbers too large to be analysed "
         "(infinite or not a number).\n",
         "LOAD COMBINATION 2: C2 was not solved;  NOT OK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kyTestFolder folder;
        const fs::path model = folder.path() / "model.kxm";
        bm::Doc d = c.build();
        ASSERT_TRUE(bm::writeModel(*d, model));
        const Outcome out = runBatch(model, c.frequency, folder.path() / "err.txt");
        EXPECT_EQ(out.exit, c.exit);
        EXPECT_EQ(out.err.rfind(c.err, 0), 0u) << out.err;
        EXPECT_FALSE(fs::exists(model.string() + ".txt"));
        const std::string log = kyTestFolder::read(folder.path() / "model.log");
        EXPECT_NE(log.find("\n" + c.logLine + "\n"), std::string::npos) << log;
        EXPECT_EQ(log.find("nan"), std::string::npos) << log;
    }
}

// A 1e12 kip/in spring at the tip of the cantilever, tolerance 1e-9: results, all of them numbers.
TEST(BatchNumbers, StiffButSoundModelIsSolved)
{
    kyTestFolder folder;
    const fs::path model = folder.path() / "stiff.kxm";
    bm::Doc d = bm::cantilever();
    kySpring spring(2);
    spring.K[bm::UY] = 1e15;
    d->m_NodalSprings = {spring};
    d->m_dTolerance = 1e-9;
    ASSERT_TRUE(bm::writeModel(*d, model));
    const Outcome out = runBatch(model, false, folder.path() / "err.txt");
    EXPECT_EQ(out.exit, 0);
    EXPECT_EQ(out.err, "");
    const std::string text = kyTestFolder::read(model.string() + ".txt");
    EXPECT_EQ(text.rfind("1, [Number of load combinations]\n\n", 0), 0u);
    EXPECT_EQ(text.find("nan"), std::string::npos);
    EXPECT_EQ(text.find("inf"), std::string::npos);
}

} // namespace
