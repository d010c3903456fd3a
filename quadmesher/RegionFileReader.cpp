/*
 * Turns the text of one region file into the job's title, points, curves and subregions. Words are
 * pulled from the file one at a time, with a single word of read-ahead. read() takes the two
 * opening lines and then hands control to the reader of each section, which stops at the next
 * section keyword and leaves it in m_keyword for read() to act on. Holes and trees are resolved to
 * curve indices while they are read, so their curves must stand earlier in the file. An error goes
 * to the job's sink and then unwinds as ReadFailure, which readInputFile turns into 0.
 */
#include "quadmesher/RegionFileReader.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <set>

namespace kvsQuadMesher {

namespace {

// The longest word nextWord accepts: 79 characters pass, 80 end the read.
constexpr std::size_t MAX_WORD_LENGTH = 79;
// A title or second line as one read of 255 bytes would hold it, its line end included.
constexpr std::size_t MAX_LINE_LENGTH = 254;

// Thrown after the reason went to the sink.
struct ReadFailure {};

// The blanks are spelled out, so the locale has no say and a negative char is harmless. EOF does
// not count as a blank, which is why the loops in nextWord test for it separately.
bool isSpace(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Searching backwards from position 0 can match only at the start, so the rest of the string is
// not scanned.
bool startsWith(const std::string& s, const char* prefix)
{
    return s.rfind(prefix, 0) == 0;
}

// Serves one pass over one file. The stream is borrowed: readInputFile opens and closes it.
class RegionFileReader {
public:
    RegionFileReader(QuadSurfaceJob& job, std::FILE* file) : m_job(job), m_file(file) {}

    void read();

private:
    // For errors whose text has already gone to the sink, such as the illegal lines counted up by
    // readCurves.
    [[noreturn]] void fail() { throw ReadFailure{}; }
    [[noreturn]] void fail(const char* text)
    {
        m_job.reportMessage(text);
        throw ReadFailure{};
    }
    // The arguments pass straight into a printf-style call, so strings must be given as c_str()
    // and sizes cast to int to match %d. A text without arguments takes the overload above and is
    // not treated as a format.
    template <typename Arg, typename... Args> [[noreturn]] void fail(const char* format, Arg arg, Args... args)
    {
        m_job.reportMessage(formatText(format, arg, args...));
        throw ReadFailure{};
    }

    std::string readLine(std::size_t limit);
    std::string restOfLine() { return readLine(MAX_LINE_LENGTH); }
    bool nextWord(std::string& word);
    bool nextItem(std::string& word);
    double toNumber(const std::string& word);
    double number();
    double plainNumber();

    void readPoints();
    void readCurves();
    void readPatches();
    void readSubregion(const std::string& name);
    void readCurveList(kyQsSubregion& subregion, kyQsCurveSet& set, bool bTree);
    int findCurve(const std::string& name) const;

    QuadSurfaceJob& m_job;
    std::FILE* m_file;
    // A word read ahead that the next read returns first.
    std::string m_pending;
    // There is only one slot, so a word may be put back only after the previous one has been taken
    // again.
    bool m_bPending = false;
    // The keyword a block reader stopped at.
    std::string m_keyword;
    // Holes and trees name curves read before them; the first of a repeated name wins.
    std::map<std::string, int> m_curveByName;
};

// Reads the stream directly and does not look at m_pending, so no word may be waiting when it is
// called. The line end is kept in the result. A line longer than the limit is left part read, and
// the next read goes on from there.
std::string RegionFileReader::readLine(std::size_t limit)
{
    std::string line;
    int c;
    // The length is tested before getc, so that reaching the limit does not swallow a character.
    while (line.size() < limit && (c = std::getc(m_file)) != EOF) {
        line.push_back(static_cast<char>(c));
        if (c == '\n')
            break;
    }
    return line;
}

// Returns false only when the file ends before a word starts; a last word without a line end still
// counts. A word returned with true has at least one character, which the callers' tests of
// word[0] rely on.
bool RegionFileReader::nextWord(std::string& word)
{
    if (m_bPending) {
        m_bPending = false;
        word = std::move(m_pending);
        return true;
    }
    word.clear();
    int c;
    do {
        c = std::getc(m_file);
    } while (c != EOF && isSpace(c));
    if (c == EOF)
        return false;
    // An overlong word is read to its end but only its first 79 characters are kept, enough to
    // quote in the message.
    bool bTooLong = false;
    while (c != EOF && !isSpace(c)) {
        if (word.size() < MAX_WORD_LENGTH)
            word.push_back(static_cast<char>(c));
        else
            bTooLong = true;
        c = std::getc(m_file);
    }
    // The blank or line end that ended the word stays in the file, as the rest of a line starts with it.
    if (c != EOF)
        std::ungetc(c, m_file);
    if (bTooLong)
        fail(" Word %s...: longer than %d characters.\n", word.c_str(), static_cast<int>(MAX_WORD_LENGTH));
    return true;
}

// Gives the next word that is not part of a comment. A comment starts at any word beginning with
// '*', also after data on the same line, whereas a '*' inside a word, as in 2*3, starts none.
bool RegionFileReader::nextItem(std::string& word)
{
    while (nextWord(word)) {
        // nextWord has left the line end in the file, so for a lone '*' the skip stops at that
        // same line end and the following line survives.
        if (word[0] != '*')
            return true;
        readLine(SIZE_MAX); // a comment runs to the end of its line, however long
    }
    return false;
}

// Converts the leading part of a word that is a number: "1.5abc" gives 1.5 and "abc" gives 0.
// Values a double cannot hold, such as 1e999, end the read.
double RegionFileReader::toNumber(const std::string& word)
{
    const char* first = word.data();
    const char* last = word.data() + word.size();
    // from_chars does not accept a leading plus sign, so "+2.5" would otherwise read as 0.
    if (first != last && *first == '+')
        ++first;
    double value = 0;
    const auto [end, ec] = std::from_chars(first, last, value);
    if (ec == std::errc::result_out_of_range)
        fail(" Number %s is out of range.\n", word.c_str());
    if (ec != std::errc())
        return 0;
    (void)end; // as far as the word is a number
    // from_chars also accepts words such as "inf" and "nan", which must not reach the coordinates
    // or steps.
    if (!std::isfinite(value))
        fail(" Number %s is not a finite number.\n", word.c_str());
    return value;
}

// Skips words until one starts with a digit, a sign or a dot, so labels may stand before a value:
// "X= 1.5" gives 1.5. At the end of the file it gives 0 without an error.
double RegionFileReader::number()
{
    std::string word;
    while (nextItem(word)) {
        const char c = word[0];
        if ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.')
            return toNumber(word);
    }
    return 0;
}

// Unlike number(), takes the very next word whatever it is, so the value must directly follow its
// keyword; a word that is no number counts as 0.
double RegionFileReader::plainNumber()
{
    std::string word;
    return nextItem(word) ? toNumber(word) : 0;
}

// Gives the 0-based position in m_job.curves, or -1 for a name not read so far.
int RegionFileReader::findCurve(const std::string& name) const
{
    const auto found = m_curveByName.find(name);
    return found == m_curveByName.end() ? -1 : found->second;
}

// Takes the title, then the second line, which is either a step line or already the first section
// keyword. After that the sections may come in any order and may repeat, each adding to what is
// there, but END is accepted only once all three kinds have been seen.
void RegionFileReader::read()
{
    m_job.title = readLine(MAX_LINE_LENGTH);
    const std::string second = readLine(MAX_LINE_LENGTH);
    if (!second.empty() && (second[0] == 'S' || second[0] == 's')) {
        // Finds the second word of the line: for "STEP LINEAR" the first loop stops at index 4,
        // the second at 5, and c is 'L'. The choice is checked but not stored.
        std::size_t i = 0;
        while (i < second.size() && !isSpace(second[i]))
            ++i;
        while (i < second.size() && isSpace(second[i]))
            ++i;
        const char c = i < second.size() ? second[i] : '\0';
        if (c != 'C' && c != 'c' && c != 'L' && c != 'l')
            fail("STEP: must be CONSTANT or LINEAR\n");
        if (!nextItem(m_keyword))
            m_keyword.clear();
    } else {
        // The carriage return is among the stop characters so that a file with CRLF line ends
        // yields "POINTS" and not "POINTS" with a trailing '\r'.
        m_keyword = second.substr(0, second.find_first_of(" \t\r\n"));
    }
    bool bPoints = false, bCurves = false, bSubregions = false;
    for (;;) {
        if (m_keyword == "POINTS") {
            readPoints();
            bPoints = true;
        } else if (m_keyword == "CURVES") {
            readCurves();
            bCurves = true;
        } else if (m_keyword == "SUBREGIONS") {
            readPatches();
            bSubregions = true;
        } else if (m_keyword == "END" && bPoints && bCurves && bSubregions) {
            return;
        } else {
            fail("END keyword prematurely encountered.\n");
        }
    }
}

// Reads a name and three coordinates per point. Only a "PINT" name needs a look at the following
// word, since its subregion and parameters are optional and nothing marks the end of a point.
void RegionFileReader::readPoints()
{
    std::string word;
    for (;;) {
        if (!nextItem(word))
            fail(" Unexpected end of file.\n");
        if (word == "END" || word == "CURVES" || word == "SUBREGIONS") {
            m_keyword = word;
            return;
        }
        if (word[0] != 'P')
            fail("Illegal input line in POINTS block:\n%s%s", word.c_str(), restOfLine().c_str());
        if (word.size() > MAX_NAME_LENGTH)
            fail(" Point %s: name too long.\n", word.c_str());
        if (m_job.points.size() >= static_cast<std::size_t>(MAX_CONTROL_POINTS))
            fail(" Increase MAX_CONTROL_POINTS in QUADSURF.H file.\n");
        kyQsPoint point;
        point.name = word;
        // Counts from 1, unlike the 0-based curve positions kept in m_curveByName.
        point.index = static_cast<int>(m_job.points.size()) + 1;
        point.x = number();
        point.y = number();
        point.z = number();
        if (!startsWith(point.name, "PINT")) {
            m_job.points.push_back(std::move(point));
            continue;
        }
        point.bInternal = true;
        std::string next;
        const bool bNext = nextItem(next);
        // The word already belongs to the next point, so it is put back. At the end of the file
        // nothing is put back; the point is stored and the next round reports the missing end.
        if (!bNext || next[0] == 'P') {
            m_pending = std::move(next);
            m_bPending = bNext;
        } else if (next[0] == 'C') {
            // The word is taken as a section keyword. The point has to be stored here because this
            // return bypasses the push_back at the end of the loop.
            m_job.points.push_back(std::move(point));
            m_keyword = next;
            return;
        } else if (next[0] == 'R') {
            if (next.size() > MAX_NAME_LENGTH)
                fail(" Point %s: subregion name %s too long.\n", point.name.c_str(), next.c_str());
            point.subregion = next;
            std::string keyword;
            if (nextItem(keyword)) {
                // STEP and RAD come as a pair or not at all. "PINT1 1 2 3 R1 STEP 0.5 RAD 2" sets
                // step 0.5, radius 2 and bHasParameters; with "PINT1 1 2 3 R1" alone, the
                // following word is put back and the flag stays false.
                if (keyword != "STEP") {
                    m_pending = std::move(keyword);
                    m_bPending = true;
                } else {
                    point.step = number();
                    if (!nextItem(keyword) || keyword != "RAD")
                        fail("Error in POINTS section: a PINT-point  \n    must have RAD keyword after STEP value.\n");
                    point.radius = number();
                    point.bHasParameters = true;
                }
            }
        } else {
            fail("Error in POINTS section: a PINT-point  \n    with non-zero parameters must have subregion\n    name "
                 "after Z-coordinate.\n");
        }
        m_job.points.push_back(std::move(point));
    }
}

// Reads a name, a run of point names, then STEP and its value for each curve. The maps and lists
// filled here are what readCurveList later resolves names against.
void RegionFileReader::readCurves()
{
    bool bIllegal = false;
    std::string word;
    for (;;) {
        if (!nextItem(word))
            fail(" Unexpected end of file.\n");
        if (word == "END" || word == "POINTS" || word == "SUBREGIONS") {
            m_keyword = word;
            if (bIllegal)
                fail();
            return;
        }
        if (word[0] != 'C' && word[0] != 'Q') {
            // Reported here and failed at the end, so that one read shows every such line.
            m_job.reportMessage(
                formatText("Illegal input line in CURVES block:\n%s%s", word.c_str(), restOfLine().c_str()));
            bIllegal = true;
            continue;
        }
        if (word.size() > MAX_NAME_LENGTH)
            fail(" Curve %s: name too long.\n", word.c_str());
        if (m_job.curves.size() >= static_cast<std::size_t>(MAX_CURVES))
            fail(" Increase MAX_CURVES in QUADSURF.H  file.\n");
        kyQsCurve curve;
        curve.name = word;
        curve.index = static_cast<int>(m_job.curves.size()) + 1;
        std::string item;
        // The first word that does not start with P ends the list and stays in item, where it is
        // checked to be STEP below.
        for (;;) {
            if (!nextItem(item))
                fail(" Unexpected end of file.\n");
            if (item[0] != 'P')
                break;
            if (item.size() > MAX_NAME_LENGTH)
                fail(" Curve %s point %s: name too long.\n", curve.name.c_str(), item.c_str());
            if (curve.points.size() >= static_cast<std::size_t>(MAX_POINTS_PER_CURVE))
                fail("Increase MAX_POINTS_PER_CURVE in QUADSURF.H\n");
            // Point names are stored as read and not looked up, so the POINTS section may come
            // later.
            curve.points.push_back(item);
        }
        if (bIllegal)
            fail();
        if (curve.points.empty())
            fail(" Curve %s: no points defined.\n", curve.name.c_str());
        if (item != "STEP")
            fail(" Incorrect point name '%s' ,\n or STEP keyword missing for curve %s\n", item.c_str(),
                 curve.name.c_str());
        curve.step = number();
        // Zero is accepted, also when it stems from a missing number at the end of the file.
        if (curve.step < 0)
            fail(" Curve %s: negative value of the step size   =%g\n", curve.name.c_str(), curve.step);
        // Must come before the push_back: the current size is then the position the curve is about
        // to take, 0 for the first curve.
        m_curveByName.emplace(curve.name, static_cast<int>(m_job.curves.size()));
        m_job.curves.push_back(std::move(curve));
    }
}

// Each word starting with R opens a subregion. readSubregion puts back the word that ended it, so
// the loop sees that word as its next item.
void RegionFileReader::readPatches()
{
    m_job.reportMessage(" Reading input data: SUBREGIONS section ...\n");
    std::string word;
    for (;;) {
        if (!nextItem(word))
            fail(" Unexpected end of file in readPatches().\n");
        if (word == "END" || word == "POINTS" || word == "CURVES") {
            m_keyword = word;
            m_job.reportMessage(" ... complete.\n\n");
            return;
        }
        if (word[0] != 'R')
            fail("Illegal input line in SUBREGIONS block:\n%s%s", word.c_str(), restOfLine().c_str());
        readSubregion(word);
    }
}

// Reads in fixed order the type with its parameters, the edges, REF, and then holes and trees in
// any mix. The subregion is built locally and joins the job only when complete, so a failure
// leaves no half-read one behind.
void RegionFileReader::readSubregion(const std::string& name)
{
    if (name.size() > MAX_NAME_LENGTH)
        fail(" Subregion %s: name too long.\n", name.c_str());
    // Without the floor at 0, a negative limit would turn into a huge unsigned number; with it, a
    // limit of -1 refuses the first subregion.
    if (m_job.subregions.size() >= static_cast<std::size_t>(std::max(m_job.limits.maxSubregions, 0)))
        fail(" Increase MAX_SUBREGIONS in QUADSURF.H file.\n");
    kyQsSubregion sub;
    sub.name = name;
    const char* n = name.c_str();
    std::string type;
    if (!nextItem(type))
        fail(" Unexpected end of file in readPatches().\n");
    bool bTakesEdge = true;
    bool bFirstEdgeRead = false;
    // The message is itself a format that takes the subregion name. It is built by formatText,
    // where "%%s" comes out as the "%s" filled in here.
    auto keyword = [&](const char* expected, const char* message) {
        std::string word;
        if (!nextItem(word) || word != expected)
            fail(message, n);
    };
    // Types are told apart by their first letters, so the "CY" and "CO" tests have to come before
    // the one for a plain C.
    if (type[0] == 'B') {
        sub.type = SUBREGION_BILINEAR;
    } else if (startsWith(type, "CY")) {
        sub.type = SUBREGION_CYLINDER;
        bTakesEdge = false;
        static const char* const names[3] = {"ANGLEX", "ANGLEY", "ANGLEZ"};
        for (int i = 0; i < 3; ++i) {
            keyword(names[i], formatText(" Subregion %%s of CYLINDER type:\n  %s parameter not encountered  or "
                                         "misplaced.\n",
                                         names[i])
                                  .c_str());
            const double angle = plainNumber();
            if (angle < -360.0 || angle > 360.0)
                fail(" Subregion %s: %s=%g :\n angle value must be >-360. and <+360.\n", n, names[i], angle);
            const double c = std::cos(angle * M_PI / 180.0);
            // cos(90°) computes to about 6e-17, so tiny values are snapped to an exact 0.
            sub.parameters[i] = std::fabs(c) < 1e-12 ? 0.0 : c;
        }
    } else if (startsWith(type, "CO")) {
        fail(" Subregion %s: data type %s not supported.\n", n, type.c_str());
    } else if (type[0] == 'C') {
        fail(" Input data error for subregion %s:\n  non-existing type %s\n", n, type.c_str());
    } else if (type[0] == 'P') {
        sub.type = SUBREGION_PLANE;
        bTakesEdge = false;
    } else if (type[0] == 'R') {
        // The fourth character decides: "REV2" gives the second kind, "REVOLUTION" the first.
        sub.type = type.size() > 3 && type[3] == '2' ? SUBREGION_REVOLUTION2 : SUBREGION_REVOLUTION;
    } else if (startsWith(type, "SP")) {
        sub.type = SUBREGION_SPHERE;
        static const char* const names[3] = {"XC", "YC", "ZC"};
        for (int i = 0; i < 3; ++i) {
            keyword(
                names[i],
                formatText(" Subregion %%s of SPHERE type:\n  %s parameter not encountered  or misplaced.\n", names[i])
                    .c_str());
            sub.parameters[i] = plainNumber();
        }
    } else if (type[0] == 'E') {
        // The type was left out and this word is already the first edge keyword, so the type stays
        // SUBREGION_NONE and no further edge keyword is expected.
        bFirstEdgeRead = true;
    } else {
        fail(" Input data error for subregion %s:\n  non-existing type %s\n", n, type.c_str());
    }
    std::string word;
    if (bTakesEdge && !bFirstEdgeRead) {
        if (!nextItem(word))
            fail(" Unexpected end of file in readPatches().\n");
        if (word[0] != 'E')
            m_job.reportMessage(formatText(" EDGE keyword missing for patch %s\n", n));
    }
    // The first list is opened here and each later edge keyword opens another: "EDGE C1 C2 EDGE
    // C3" gives {C1, C2} and {C3}. A plane or cylinder has no such keyword and puts its curves
    // into this one list.
    sub.edges.emplace_back();
    bool bLongName = false;
    int curveNames = 0;
    for (;;) {
        if (!nextItem(word))
            fail(" Unexpected end of file in readPatches().\n");
        if (word[0] == 'E') {
            sub.edges.emplace_back();
            continue;
        }
        if (word[0] != 'Q' && word[0] != 'C')
            break;
        if (word.size() > MAX_NAME_LENGTH) {
            m_job.reportMessage(formatText(" Subregion %s curve %s: name too long.\n", n, word.c_str()));
            bLongName = true;
            if (!nextItem(word))
                fail(" Unexpected end of file in readPatches().\n");
            break;
        }
        if (++curveNames > MAX_EDGE_CURVES_PER_SUBREGION)
            fail("Increase MAX_CURVES_PER_EDGE(=%i)\n  in QUADSURF.H\n", MAX_CURVES_PER_EDGE);
        sub.edges.back().push_back(word);
    }
    if (word != "REF")
        fail(" REF keyword missing for patch %s\n", n);
    sub.ref = number();
    if (!(sub.ref >= 0.0 && sub.ref <= MAX_REF))
        fail(" Subregion %s : Illegal value of the refinement coefficient: %g\n (must be within range "
             "[0.,%5.3lf]).\n",
             n, sub.ref, MAX_REF);
    // The long name was reported when it was read; waiting until here lets a bad REF value be
    // reported in the same run.
    if (bLongName)
        fail();
    // The list opened above counts even when empty, so a plane or cylinder without edge keywords
    // has exactly 1. The others, an omitted type included, need 2 to 4.
    const int edges = static_cast<int>(sub.edges.size());
    if (sub.type == SUBREGION_PLANE || sub.type == SUBREGION_CYLINDER) {
        if (edges != 1)
            fail(" Subregion %s: must not contain EDGE keyword.\n", n);
    } else if (edges < 2 || edges > MAX_EDGES_PER_SUBREGION) {
        fail(" Patch %s: invalid number of edges: %i\n", n, edges);
    }
    for (;;) {
        if (!nextItem(word))
            fail(" Unexpected end of file in readPatches().\n");
        if (word[0] == 'H') {
            if (word.size() > MAX_NAME_LENGTH)
                fail(" Subregion %s, hole %s: name too long.\n", n, word.c_str());
            if (sub.holes.size() >= static_cast<std::size_t>(MAX_HOLES_PER_SUBREGION))
                fail(" Subregion %s: more than %d holes.\n", n, MAX_HOLES_PER_SUBREGION);
            // The reference to back() stays valid during the call, because readCurveList adds to
            // the set's curves and not to sub.holes.
            sub.holes.push_back({word, {}});
            readCurveList(sub, sub.holes.back(), false);
        } else if (word[0] == 'T') {
            if (word.size() > MAX_NAME_LENGTH)
                fail(" Subregion %s, tree %s: name too long.\n", n, word.c_str());
            if (sub.trees.size() >= static_cast<std::size_t>(MAX_TREES_PER_SUBREGION))
                fail("Increase MAX_TREES_PER_SUBREGION(currently=%i)\n", MAX_TREES_PER_SUBREGION);
            sub.trees.push_back({word, {}});
            readCurveList(sub, sub.trees.back(), true);
        } else if (word[0] == 'R' || word == "END" || word == "POINTS" || word == "CURVES") {
            // This word belongs to readPatches, which takes it as the next subregion or the end of
            // the section.
            m_pending = word;
            m_bPending = true;
            break;
        } else {
            fail("Illegal input line in SUBREGIONS block:\n%s%s", word.c_str(), restOfLine().c_str());
        }
    }
    m_job.subregions.push_back(std::move(sub));
}

// Fills one hole or tree with curve indices until a word starts with neither Q nor C, and puts
// that word back for readSubregion. A curve named twice is stored twice and counts twice towards
// the limit.
void RegionFileReader::readCurveList(kyQsSubregion& subregion, kyQsCurveSet& set, bool bTree)
{
    const char* n = subregion.name.c_str();
    const std::size_t maxCurves = bTree ? static_cast<std::size_t>(std::max(m_job.limits.maxCurvesPerTree, 0))
                                        : static_cast<std::size_t>(MAX_CURVES_PER_HOLE);
    std::string word;
    for (;;) {
        if (!nextItem(word))
            fail(" Unexpected end of file in readPatches().\n");
        if (word[0] != 'Q' && word[0] != 'C')
            break;
        if (word.size() > MAX_NAME_LENGTH)
            fail(" Subregion %s  curve %s: name too long.\n", n, word.c_str());
        const int curve = findCurve(word);
        if (curve < 0)
            fail(bTree ? "Input data error:\n  curve %s not found in CURVES section.\n"
                       : " Input data error:\n  curve %s not found in CURVES section.\n",
                 word.c_str());
        if (set.curves.size() >= maxCurves)
            fail(" Subregion %s, %s %s: more than %d curves.\n", n, bTree ? "tree" : "hole", set.name.c_str(),
                 static_cast<int>(maxCurves));
        set.curves.push_back(curve);
    }
    m_pending = word;
    m_bPending = true;
    if (bTree) {
        // A set counts a point shared by several curves once: curves P1 P2 P3 and P3 P4 make 4
        // points, not 5. Holes have no such limit.
        std::set<std::string> points;
        for (int c : set.curves)
            points.insert(m_job.curves[c].points.begin(), m_job.curves[c].points.end());
        if (points.size() > static_cast<std::size_t>(std::max(m_job.limits.maxPointsPerTree, 0)))
            fail(" Subregion %s, tree %s: more than %d points.\n", n, set.name.c_str(), m_job.limits.maxPointsPerTree);
    }
}

} // namespace

// Only ReadFailure is caught; another exception, such as one for lack of memory, passes on to the
// caller. After a failure the job keeps whatever was read before it.
int readInputFile(QuadSurfaceJob& job)
{
    // The file is closed on every way out, a thrown failure included. Binary mode leaves line ends
    // untouched, and isSpace treats '\r' as a blank.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(job.inputPath.c_str(), "rb"), &std::fclose);
    if (!file) {
        job.reportMessage(formatText("Cannot open input data file %s\n", job.inputPath.c_str()));
        return 0;
    }
    try {
        RegionFileReader(job, file.get()).read();
    } catch (const ReadFailure&) {
        return 0;
    }
    return 1;
}

} // namespace kvsQuadMesher
