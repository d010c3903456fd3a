// The program itself in batch mode, without a display and under a time-out, on the models in tests/models/:
// its exit codes, and text results read back and compared with closed-form answers.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "testsupport/app/kyBatchModels.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsHost.h"

namespace {

namespace bm = batch_models;
namespace fs = std::filesystem;
using Row = std::vector<double>;

std::string quoted(const std::string& s)
{
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// The program's exit status for the given arguments, each passed as one word; -1 when it did not exit. What it
// writes to stderr goes to the file given, else nowhere.
int runOstrel(const std::vector<std::string>& args, const std::string& stderrFile = "/dev/null")
{
    std::string command =
        "env -u DISPLAY -u WAYLAND_DISPLAY timeout 120 " + quoted((GetProgramFolder() / "ostrel").string());
    for (const std::string& a : args)
        command += " " + quoted(a);
    command += " 2>" + quoted(stderrFile);
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Numbers before the first "[" of a line, split at ",".
Row numbersOf(const std::string& line)
{
    Row r;
    std::istringstream is(line.substr(0, line.find('[')));
    is.imbue(std::locale::classic());
    std::string field;
    while (std::getline(is, field, ','))
        if (field.find_first_not_of(" \t") != std::string::npos)
            r.push_back(std::stod(field));
    return r;
}

struct Lines {
    std::vector<std::string> lines;
    std::size_t at = 0;
    const std::string& next()
    {
        if (at >= lines.size())
            throw std::runtime_error("the file ends early");
        return lines[at++];
    }
    // A count line whose text after the count is as given.
    int count(const std::string& text)
    {
        const std::string& l = next();
        const std::size_t comma = l.find(',');
        if (comma == std::string::npos || l.substr(comma) != text)
            throw std::runtime_error("line " + std::to_string(at) + " \"" + l + "\" is not \"" + text + "\"");
        return std::stoi(l.substr(0, comma));
    }
    std::vector<Row> rows(int n)
    {
        std::vector<Row> out;
        for (int k = 0; k < n; ++k)
            out.push_back(numbersOf(next()));
        return out;
    }
    void blank()
    {
        if (!next().empty())
            throw std::runtime_error("line " + std::to_string(at) + " is not empty");
    }
};

Lines readLines(const fs::path& p)
{
    Lines l;
    std::ifstream in(p);
    for (std::string s; std::getline(in, s);)
        l.lines.push_back(s);
    return l;
}

// Six-value rows by record number.
using ByNumber = std::map<int, Row>;
ByNumber byNumber(const std::vector<Row>& rows)
{
    ByNumber m;
    for (const Row& r : rows)
        m[static_cast<int>(r.at(0))] = Row(r.begin() + 1, r.end());
    return m;
}

struct CombText {
    ByNumber displacements, reactions;
    std::map<int, std::vector<Row>> shells, diagrams;
};

std::vector<CombText> readStatic(const fs::path& p)
{
    Lines l = readLines(p);
    const int combs = l.count(", [Number of load combinations]");
    l.blank();
    std::vector<CombText> out(static_cast<std::size_t>(combs));
    for (int i = 0; i < combs; ++i) {
        CombText& c = out[static_cast<std::size_t>(i)];
        const std::string under = " under load combination " + std::to_string(i) + "]";
        c.displacements = byNumber(l.rows(l.count(", [number of nodes for nodal displacements" + under)));
        c.reactions = byNumber(l.rows(l.count(", [number of nodes for support reactions" + under)));
        l.rows(l.count(", [number of multi-dof constraint forces" + under));
        l.rows(l.count(", [number of nodes for nodal spring reactions" + under));
        l.rows(l.count(", [number of nodes for nodal coupled spring reactions" + under));
        l.rows(l.count(", [number of members for member spring reactions" + under));
        l.rows(l.count(", [number of shells for shell spring reactions" + under));
        for (int n = l.count(", [number of shells for shell stress" + under); n > 0; --n) {
            const int id = static_cast<int>(numbersOf(l.next()).at(0));
            c.shells[id] = l.rows(24);
        }
        for (int n = l.count(", [number of bricks for brick stress" + under); n > 0; --n) {
            l.next();
            l.rows(9);
        }
        for (int n = l.count(",[number of members for member segmental forces, moments and local deflection" + under);
             n > 0; --n) {
            const Row head = numbersOf(l.next());
            c.diagrams[static_cast<int>(head.at(0))] = l.rows(static_cast<int>(head.at(1)));
        }
        l.blank();
    }
    if (l.at != l.lines.size())
        throw std::runtime_error("text after the last combination");
    return out;
}

struct Mode {
    double eigenvalue, error;
    ByNumber shape;
};

std::vector<Mode> readEigen(const fs::path& p)
{
    Lines l = readLines(p);
    const int modes = l.count(", [number of eigen values]");
    l.blank();
    std::vector<Mode> out;
    for (int i = 0; i < modes; ++i) {
        const Row head = numbersOf(l.next());
        Mode m{head.at(0), head.at(1), {}};
        std::ostringstream ev;
        ev.imbue(std::locale::classic());
        ev << std::scientific;
        ev.precision(6);
        ev << m.eigenvalue;
        m.shape = byNumber(l.rows(l.count(",[number of nodes in eigen vector for eigen value " + ev.str() + "]")));
        l.blank();
        out.push_back(std::move(m));
    }
    return out;
}

// Seven significant digits in the file; supports are held by a large but finite penalty stiffness, which
// yields by a few parts in a million.
void expectClose(double got, double want, const char* what)
{
    EXPECT_NEAR(got, want, 2e-5 * std::abs(want) + 1e-12) << what;
}

fs::path storedModel(const char* name)
{
    return fs::path(OSTREL_SOURCE_DIR) / "tests" / "models" / name;
}

struct BatchProgram : testing::Test {
    kyTestFolder folder;

    // A copy of a stored model, so that results and logs are written in the test's own folder.
    fs::path copy(const char* name)
    {
        const fs::path from = storedModel(name);
        if (!fs::exists(from))
            ADD_FAILURE() << "missing " << from;
        const fs::path to = folder.path() / name;
        fs::copy_file(from, to, fs::copy_options::overwrite_existing);
        return to;
    }
};

// With OSTREL_WRITE_TEST_MODELS set to a folder the models are written there first (how tests/models/ is
// made); either way each stored model must hold what its builder makes.
TEST(BatchModels, StoredModelsAreThoseOfTheBuilders)
{
    const struct {
        const char* file;
        bm::Doc (*build)();
    } models[] = {{"cantilever.kxm", bm::cantilever},
                  {"simple_beam.kxm", bm::simpleBeam},
                  {"plate.kxm", bm::plate},
                  {"modal_cantilever.kxm", bm::modalCantilever}};
    const char* out = std::getenv("OSTREL_WRITE_TEST_MODELS");
    kyTestFolder folder;
    for (const auto& m : models) {
        SCOPED_TRACE(m.file);
        bm::Doc d = m.build();
        if (out && *out) {
            ASSERT_TRUE(bm::writeModel(*d, fs::path(out) / m.file));
        }
        ASSERT_TRUE(bm::writeModel(*d, folder.path() / m.file));
        CMainDoc stored, built;
        ASSERT_TRUE(stored.OpenModelFile(storedModel(m.file).string()));
        ASSERT_TRUE(built.OpenModelFile((folder.path() / m.file).string()));
        EXPECT_EQ(stored.m_Nodes.size(), built.m_Nodes.size());
        EXPECT_EQ(stored.m_Supports.size(), built.m_Supports.size());
        EXPECT_EQ(stored.m_CaseLoads.at(0).ndLoads.size(), built.m_CaseLoads.at(0).ndLoads.size());
        EXPECT_EQ(stored.m_CaseLoads.at(0).lnLoads.size(), built.m_CaseLoads.at(0).lnLoads.size());
        EXPECT_EQ(stored.m_bShearDeformation, built.m_bShearDeformation);
    }
}

TEST_F(BatchProgram, ExitCodes)
{
    const fs::path model = copy("cantilever.kxm");
    // Without a model the program says how to name one, and nothing else.
    const std::string said = (folder.path() / "stderr.txt").string();
    EXPECT_EQ(runOstrel({"/[batch]"}, said), 255);
    EXPECT_EQ(kyTestFolder::read(said), "Usage: ostrel \"/[batch]\" [\"/[freq]\"] \"/[file]\" <model>.kxm\n");
    EXPECT_EQ(runOstrel({"/[batch]", "/[file]", (folder.path() / "none.kxm").string()}), 254);
    EXPECT_EQ(runOstrel({"/[batch]", "/[file]", "\"" + model.string() + "\""}), 254);
    EXPECT_EQ(runOstrel({"/[batch]", "/[file]", model.string(), "/[freq]"}), 254);
    // Without batch mode the interactive program starts, or without a display ends with 2; nothing is run.
    EXPECT_EQ(runOstrel({"/[file]", model.string()}), 2);
    EXPECT_FALSE(fs::exists(model.string() + ".txt"));

    // The results cannot be written: a folder stands where the file would go.
    fs::create_directory(model.string() + ".txt");
    EXPECT_EQ(runOstrel({"/[batch]", "/[file]", model.string()}), 253);
    fs::remove(model.string() + ".txt");

    // Nothing to write: no supports, no solution.
    bm::Doc loose = bm::cantilever();
    loose->m_Supports.clear();
    const fs::path loosePath = folder.path() / "loose.kxm";
    ASSERT_TRUE(bm::writeModel(*loose, loosePath));
    EXPECT_EQ(runOstrel({"/[batch]", "/[file]", loosePath.string()}), 253);
    EXPECT_FALSE(fs::exists(loosePath.string() + ".txt"));

    EXPECT_EQ(runOstrel({"/[batch]", "/[file]", model.string()}), 0);
    EXPECT_TRUE(fs::is_regular_file(model.string() + ".txt"));
}

TEST_F(BatchProgram, CantileverTipLoad)
{
    const fs::path model = copy("cantilever.kxm");
    ASSERT_EQ(runOstrel({"/[batch]", "/[file]", model.string()}), 0);
    const std::vector<CombText> r = readStatic(model.string() + ".txt");
    ASSERT_EQ(r.size(), 1u);
    const double P = bm::kCantileverP, L = bm::kCantileverL;
    // Bending and shear deformation both: P L^3 / 3EI + P L / (G As); the rotation is bending only.
    expectClose(r[0].displacements.at(2).at(bm::UY), bm::cantileverTipDeflection(), "tip deflection");
    expectClose(r[0].displacements.at(2).at(bm::RZ), P * L * L / (2 * bm::E * bm::I), "tip rotation");
    expectClose(r[0].reactions.at(1).at(bm::UY), -P, "support force");
    expectClose(r[0].reactions.at(1).at(bm::RZ), -P * L, "support moment");
    const std::vector<Row>& d = r[0].diagrams.at(1);
    ASSERT_GE(d.size(), 2u);
    // Position, Fx, Fy, Fz, Mx, My, Mz, Dy, Dz: the moment is P L at the support and nothing at the tip.
    expectClose(d.front().at(0), 0.0, "first station");
    expectClose(d.back().at(0), 1.0, "last station");
    expectClose(std::abs(d.front().at(6)), std::abs(P * L), "moment at the support");
    EXPECT_NEAR(d.back().at(6), 0.0, 1e-6 * std::abs(P * L));
    for (const Row& s : d)
        expectClose(std::abs(s.at(2)), std::abs(P), "shear");
}

TEST_F(BatchProgram, SimplySupportedBeamUniformLoad)
{
    // A path with blanks around it is trimmed.
    const fs::path model = copy("simple_beam.kxm");
    ASSERT_EQ(runOstrel({"/[batch]", "/[file]", "  " + model.string() + "  "}), 0);
    const std::vector<CombText> r = readStatic(model.string() + ".txt");
    ASSERT_EQ(r.size(), 1u);
    const double w = bm::kBeamW, L = bm::kBeamL;
    expectClose(r[0].displacements.at(2).at(bm::UY), 5 * w * std::pow(L, 4) / (384 * bm::E * bm::I), "midspan");
    expectClose(r[0].displacements.at(1).at(bm::RZ), w * L * L * L / (24 * bm::E * bm::I), "end rotation");
    expectClose(r[0].reactions.at(1).at(bm::UY), -w * L / 2, "left reaction");
    expectClose(r[0].reactions.at(3).at(bm::UY), -w * L / 2, "right reaction");
    // Member 1 ends at mid-span, where the moment is w L^2 / 8.
    expectClose(std::abs(r[0].diagrams.at(1).back().at(6)), std::abs(w * L * L / 8), "midspan moment");
}

TEST_F(BatchProgram, PlateInUniaxialTension)
{
    const fs::path model = copy("plate.kxm");
    ASSERT_EQ(runOstrel({"/[batch]", "/[file]", model.string()}), 0);
    const std::vector<CombText> r = readStatic(model.string() + ".txt");
    ASSERT_EQ(r.size(), 1u);
    const double P = bm::kPlateP, stretch = P / (bm::E * bm::kPlateT);
    for (int n : {2, 3})
        expectClose(r[0].displacements.at(n).at(bm::UX), stretch, "elongation");
    for (int n : {3, 4})
        expectClose(r[0].displacements.at(n).at(bm::UY), -bm::NU * stretch, "contraction");
    // The reactions balance the load.
    double rx = 0.0, ry = 0.0;
    for (const auto& [node, v] : r[0].reactions) {
        rx += v.at(bm::UX);
        ry += v.at(bm::UY);
    }
    expectClose(rx, -P, "sum of X reactions");
    EXPECT_NEAR(ry, 0.0, 1e-6 * P);
    // Membrane force per unit width P / a along X at the centre and every corner; none across.
    const std::vector<Row>& s = r[0].shells.at(1);
    for (int p = 0; p < 5; ++p) {
        expectClose(s.at(p).at(0), P / bm::kPlateA, "Fxx");
        EXPECT_NEAR(s.at(p).at(1), 0.0, 1e-6 * P / bm::kPlateA);
    }
}

TEST_F(BatchProgram, CantileverModes)
{
    const fs::path model = copy("modal_cantilever.kxm");
    ASSERT_EQ(runOstrel({"/[batch]", "/[freq]", "/[file]", model.string()}), 0);
    const std::vector<Mode> modes = readEigen(model.string() + ".txt");
    ASSERT_EQ(modes.size(), 3u);
    // Lumped masses on ten members against the continuous beam: within 1 % for the first mode, 2 % the second.
    const double tol[2] = {0.01, 0.02};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const double f = std::sqrt(modes[static_cast<std::size_t>(i)].eigenvalue) / (2 * 3.14159265358979323846);
        const double exact = bm::modalCantileverFrequency(i);
        EXPECT_NEAR(f, exact, tol[i] * exact);
        EXPECT_EQ(modes[static_cast<std::size_t>(i)].shape.size(), static_cast<std::size_t>(bm::kModalMembers + 1));
        // The fixed end does not move; the tip does.
        EXPECT_EQ(modes[static_cast<std::size_t>(i)].shape.at(1).at(bm::UY), 0.0);
        EXPECT_NE(modes[static_cast<std::size_t>(i)].shape.at(bm::kModalMembers + 1).at(bm::UY), 0.0);
    }
    EXPECT_LT(modes[0].eigenvalue, modes[1].eigenvalue);
    // The same model run statically writes the static results instead.
    ASSERT_EQ(runOstrel({"/[batch]", "/[file]", model.string()}), 0);
    EXPECT_EQ(readStatic(model.string() + ".txt").size(), 1u);
}

} // namespace

// Out of core the batch run gives the in-core results and leaves nothing in the cache folder; a cache folder
// that cannot be made ends it with the temporary-file message and no results.
TEST_F(BatchProgram, OutOfCoreRunAndAnUnwritableCacheFolder)
{
    bm::Doc d = bm::plate();
    d->m_nSolver = 2;
    d->m_bOutOfCore = 1;
    const fs::path model = folder.path() / "ooc.kxm";
    ASSERT_TRUE(bm::writeModel(*d, model));
    const char* before = std::getenv("XDG_CACHE_HOME");
    const std::string saved = before ? before : "";
    auto cacheAt = [](const fs::path& p) { setenv("XDG_CACHE_HOME", p.c_str(), 1); };

    const fs::path cache = folder.path() / "cache";
    cacheAt(cache);
    const int good = runOstrel({"/[batch]", "/[file]", model.string()});
    if (good == 0) {
        const std::vector<CombText> r = readStatic(model.string() + ".txt");
        ASSERT_EQ(r.size(), 1u);
        for (int n : {2, 3})
            expectClose(r[0].displacements.at(n).at(bm::UX), bm::kPlateP / (bm::E * bm::kPlateT), "elongation");
    }
    // Under a file no folder can be made, not even by root.
    const fs::path file = folder.path() / "not-a-folder";
    std::ofstream(file) << "x";
    cacheAt(file / "cache");
    fs::path logFile = model;
    logFile.replace_extension(".log");
    fs::remove(logFile);
    const int bad = runOstrel({"/[batch]", "/[file]", model.string()});
    if (before)
        setenv("XDG_CACHE_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_CACHE_HOME");

    ASSERT_EQ(good, 0);
    EXPECT_TRUE(fs::is_empty(cache / "ostrel"));
    EXPECT_EQ(bad, 253);
    EXPECT_FALSE(fs::exists(model.string() + ".txt"));
    EXPECT_FALSE(fs::exists(file / "cache"));
    std::ifstream log(logFile);
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("problems with opening OOC temporary files."), std::string::npos) << text;
}
