// The program in batch mode on the sparse solver: the bundled examples and a generated model of 10^5
// equations (10^4 in the sanitizer builds) give the text results of the 64-bit skyline, number by number.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/shell/CMainDoc.h"
#include "testsupport/app/kyBatchModels.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsHost.h"

namespace {

namespace bm = batch_models;
namespace fs = std::filesystem;

int runBatch(const fs::path& model)
{
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY timeout 600 '" +
                                (GetProgramFolder() / "ostrel").string() + "' '/[batch]' '/[file]' '" + model.string() +
                                "' 2>/dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> linesOf(const fs::path& p)
{
    std::ifstream in(p);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    return lines;
}

// The fields of a line, split at commas and blanks; number fields are read as numbers.
struct Field {
    std::string text;
    bool number = false;
    double value = 0.0;
};
std::vector<Field> fieldsOf(const std::string& line)
{
    std::vector<Field> out;
    std::string token;
    auto flush = [&] {
        if (token.empty())
            return;
        Field f{token};
        std::istringstream is(token);
        is.imbue(std::locale::classic());
        f.number = static_cast<bool>(is >> f.value) && is.peek() == std::char_traits<char>::eof();
        out.push_back(f);
        token.clear();
    };
    for (char c : line) {
        if (c == ',' || c == ' ' || c == '\r')
            flush();
        else
            token += c;
    }
    flush();
    return out;
}

// Two numbers agree when they differ by at most rel of either, or of the largest number of their block (rows
// of the same shape in a row: rounding noise around zero), or by one unit of the seventh digit printed.
bool agree(double a, double b, double blockScale, double rel)
{
    const double d = std::fabs(a - b);
    const double larger = std::max(std::fabs(a), std::fabs(b));
    const double lastDigit = larger > 0.0 ? std::pow(10.0, std::floor(std::log10(larger)) - 6.0) : 0.0;
    return d <= rel * larger || d <= rel * blockScale || d <= 1.01 * lastDigit;
}

const char* const kStations = "number of segmental points]";

// The lines of a text result in pieces: a member diagram (its head line and its stations) is one piece, each
// other line another.
struct Piece {
    std::size_t first, count; // lines
    bool diagram;
};
std::vector<Piece> piecesOf(const std::vector<std::string>& lines)
{
    std::vector<Piece> out;
    for (std::size_t i = 0; i < lines.size();) {
        if (lines[i].find(kStations) != std::string::npos) {
            const std::vector<Field> head = fieldsOf(lines[i]);
            const std::size_t stations =
                head.size() > 1 && head[1].number ? static_cast<std::size_t>(head[1].value) : 0;
            const std::size_t count = std::min(stations + 1, lines.size() - i);
            out.push_back({i, count, true});
            i += count;
        } else {
            out.push_back({i, 1, false});
            ++i;
        }
    }
    return out;
}

// The number of disagreeing fields of two text results, the first few reported. Lines are compared in blocks
// of lines of the same shape; a member diagram's stations are matched by position, since a station that
// rounding alone placed (a shear zero of a member without shear) has no partner.
int textDisagreements(const fs::path& a, const fs::path& b, double rel)
{
    const std::vector<std::string> la = linesOf(a), lb = linesOf(b);
    const std::vector<Piece> pa = piecesOf(la), pb = piecesOf(lb);
    std::vector<std::vector<Field>> fa(la.size()), fb(lb.size());
    for (std::size_t i = 0; i < la.size(); ++i)
        fa[i] = fieldsOf(la[i]);
    for (std::size_t j = 0; j < lb.size(); ++j)
        fb[j] = fieldsOf(lb[j]);
    EXPECT_EQ(pa.size(), pb.size());
    if (pa.size() != pb.size())
        return 1;
    int bad = 0;
    // Pairs of lines compared together, with the largest number among them as the scale of noise.
    auto compare = [&](const std::vector<std::pair<std::size_t, std::size_t>>& pairs) {
        double scale = 0.0;
        for (const auto& [i, j] : pairs)
            for (const auto* side : {&fa[i], &fb[j]})
                for (const Field& f : *side)
                    if (f.number)
                        scale = std::max(scale, std::fabs(f.value));
        for (std::size_t p = 0; p < pairs.size(); ++p) {
            const std::vector<Field>&x = fa[pairs[p].first], &y = fb[pairs[p].second];
            if (x.size() != y.size()) {
                if (++bad <= 5)
                    ADD_FAILURE() << "line " << pairs[p].first + 1 << ": " << la[pairs[p].first] << " against "
                                  << lb[pairs[p].second];
                continue;
            }
            for (std::size_t k = 0; k < x.size(); ++k) {
                const bool same =
                    x[k].number && y[k].number ? agree(x[k].value, y[k].value, scale, rel) : x[k].text == y[k].text;
                if (!same && ++bad <= 5)
                    ADD_FAILURE() << "line " << pairs[p].first + 1 << " field " << k + 1 << ": " << x[k].text
                                  << " against " << y[k].text;
            }
        }
    };
    std::vector<std::pair<std::size_t, std::size_t>> block;
    std::size_t shape = 0;
    for (std::size_t p = 0; p < pa.size(); ++p) {
        if (pa[p].diagram != pb[p].diagram) {
            ADD_FAILURE() << "line " << pa[p].first + 1 << ": " << la[pa[p].first] << " against " << lb[pb[p].first];
            return bad + 1;
        }
        if (!pa[p].diagram) {
            const std::size_t fields = fa[pa[p].first].size();
            if (fields != shape && !block.empty()) {
                compare(block);
                block.clear();
            }
            shape = fields;
            block.push_back({pa[p].first, pb[p].first});
            continue;
        }
        compare(block);
        block.clear();
        // The member number, then the stations at the same positions.
        std::vector<std::pair<std::size_t, std::size_t>> stations;
        if (fa[pa[p].first].at(0).text != fb[pb[p].first].at(0).text)
            ++bad;
        // Stations are in order of position: a merge walk.
        std::size_t i = pa[p].first + 1, j = pb[p].first + 1;
        const std::size_t endA = pa[p].first + pa[p].count, endB = pb[p].first + pb[p].count;
        while (i < endA && j < endB) {
            const double x = fa[i].at(0).value, y = fb[j].at(0).value;
            if (x == y)
                stations.push_back({i++, j++});
            else if (x < y)
                ++i;
            else
                ++j;
        }
        // A spurious station stands beside a true one; the true ones all meet.
        EXPECT_GE(stations.size() + 2, std::min(pa[p].count, pb[p].count) - 1) << "line " << pa[p].first + 1;
        compare(stations);
    }
    compare(block);
    return bad;
}

// A model file copied with the solver setting changed: the thirteenth number of the line after
// "[Miscellaneous]".
void copyWithSolver(const fs::path& from, const fs::path& to, int solver)
{
    std::vector<std::string> lines = linesOf(from);
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
        if (lines[i].rfind("[Miscellaneous]", 0) == 0) {
            std::istringstream is(lines[i + 1]);
            std::vector<std::string> words;
            for (std::string w; is >> w;)
                words.push_back(w);
            ASSERT_GT(words.size(), 12u);
            words[12] = std::to_string(solver);
            std::string line;
            for (const std::string& w : words)
                line += (line.empty() ? "" : " ") + w;
            lines[i + 1] = line + "\r";
        }
    std::ofstream out(to, std::ios::binary);
    for (const std::string& l : lines)
        out << l << "\n";
}

// Solves the model with settings 0 and 2 in folders of their own; the two text results.
std::pair<fs::path, fs::path> solveBoth(const fs::path& model, const fs::path& folder)
{
    fs::create_directories(folder / "skyline");
    fs::create_directories(folder / "sparse");
    const fs::path a = folder / "skyline" / model.filename(), b = folder / "sparse" / model.filename();
    copyWithSolver(model, a, 0);
    copyWithSolver(model, b, 2);
    EXPECT_EQ(runBatch(a), 0);
    EXPECT_EQ(runBatch(b), 0);
    return {a.string() + ".txt", b.string() + ".txt"};
}

TEST(BatchSparse, BundledModelsGiveTheSkylineResults)
{
    kyTestFolder folder;
    for (const char* dir : {"examples", "tests/models"})
        for (const auto& entry : fs::directory_iterator(fs::path(OSTREL_SOURCE_DIR) / dir)) {
            if (entry.path().extension() != ".kxm")
                continue;
            SCOPED_TRACE(entry.path().string());
            const auto [a, b] = solveBoth(entry.path(), folder.path() / entry.path().stem());
            EXPECT_EQ(textDisagreements(a, b, 1e-8), 0);
        }
}

// A frame one bay deep and one storey high, fixed at every column base, pushed sideways and loaded down at
// every top node: 12 equations a bay, 100008 at 8334 bays. The sanitizer builds, where it would take most of
// the run, solve it 834 bays long (10008 equations).
TEST(BatchSparse, GeneratedLongFrameGivesTheSkylineResults)
{
#ifdef OSTREL_REDUCED_LARGE_TESTS
    const int bays = 834;
#else
    const int bays = 8334;
#endif
    bm::Doc d = bm::bare("Long frame");
    auto id = [](int i, int j, int k) { return 1 + j + 2 * k + 4 * i; }; // bay line i, side j, level k
    for (int i = 0; i < bays; ++i)
        for (int k = 0; k <= 1; ++k)
            for (int j = 0; j <= 1; ++j)
                d->m_Nodes.push_back(node(id(i, j, k), 240.0 * i, 144.0 * k, 240.0 * j));
    int number = 0;
    for (int i = 0; i < bays; ++i) {
        for (int j = 0; j <= 1; ++j) {
            d->m_Members.push_back(member(++number, id(i, j, 0), id(i, j, 1)));
            if (i > 0)
                d->m_Members.push_back(member(++number, id(i - 1, j, 1), id(i, j, 1)));
            d->m_Supports.push_back(support(id(i, j, 0), "111111"));
        }
        d->m_Members.push_back(member(++number, id(i, 0, 1), id(i, 1, 1)));
        d->m_CaseLoads[0].ndLoads.insert(d->m_CaseLoads[0].ndLoads.end(),
                                         {nodal(id(i, 0, 1), bm::UZ, 100.0), nodal(id(i, 1, 1), bm::UY, -500.0)});
    }
    kyTestFolder folder;
    const fs::path model = folder.path() / "long.kxm";
    ASSERT_TRUE(bm::writeModel(*d, model));
    const auto [a, b] = solveBoth(model, folder.path());
    EXPECT_EQ(textDisagreements(a, b, 1e-8), 0);
}

} // namespace
