/*
 * Writes a model's members and shells as DXF text and reads such text back into entities that can
 * be added to a model. A drawing is a run of line pairs, a group code and its value, and all
 * reading goes through ReadDxfPair, which also keeps the line number used in error messages.
 * ReadDxfEntities looks for ENTITIES sections and leaves each to kyEntityReader, which scales and
 * shifts the points as it collects them. AddDxfEntities then gives every point a node of its own.
 * The length unit is read separately by ReadDxfLengthUnit, and DxfLengthScale turns it into the
 * factor for the entities.
 */
#include "app/files/kyDxfFile.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <ostream>
#include <streambuf>
#include <string_view>

#include "fem/model/CkyStruct.h"
#include "fem/model/kvsRecordLookup.h"
#include "tools/kvsText.h"
#include "tools/kyException.h"
#include "tools/kyRecordLine.h"

namespace {

void Pair(std::ostream& os, const char* code, const std::string& value)
{
    os << code << "\r\n" << value << "\r\n";
}

void Pair(std::ostream& os, const char* code, double value)
{
    // The shortest text that reads back to the same number: six digits would put a short member far from the
    // origin on one node.
    char text[32];
    // to_chars ignores the locale and writes no terminating zero, so the text's length comes from
    // end. The longest shortest form of a double takes 24 characters, which fits the buffer.
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    os << code << "\r\n" << std::string_view(text, error == std::errc() ? end - text : 0) << "\r\n";
}

// The drawing's $INSUNITS code of each of the model's length units (in, ft, mm, cm, m).
constexpr int kInsUnits[5] = {1, 2, 4, 5, 6};

// The first digit of a code is the axis and the second the corner, so corner 2 goes out under 12,
// 22 and 32. CoordinateCode takes the codes apart the same way.
void Corner(std::ostream& os, int corner, const kyNd& n)
{
    static const char* const codes[4][3] = {
        {"10", "20", "30"}, {"11", "21", "31"}, {"12", "22", "32"}, {"13", "23", "33"}};
    Pair(os, codes[corner][0], n.x);
    Pair(os, codes[corner][1], n.y);
    Pair(os, codes[corner][2], n.z);
}

bool Frozen(int status)
{
    // Only the bit of value 2 counts: status 3 is frozen, status 1 is not.
    return (status & 2) != 0;
}

template <typename E, std::size_t N> void Gather(kyNd (&out)[N], const CkyStruct& model, const E& element)
{
    try {
        GatherElementNodes(out, model.m_Nodes, element);
    } catch (const kyException& e) {
        // The lookup's message is thrown again with the element's kind and number in front, so the
        // user can find the element that names the node.
        throw kyException(kyFormat("%s %d: %s", E::name(), element.number, e.message.c_str()));
    }
}

std::string Trimmed(const std::string& s)
{
    const auto first = s.find_first_not_of(" \t\r\n\f\v");
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n\f\v") - first + 1);
}

// One line of at most kDxfMaxLine characters; false at the end of the stream with nothing read.
bool ReadBoundedLine(std::string& line, std::istream& is, int lineNumber)
{
    line.clear();
    std::streambuf* buffer = is.rdbuf();
    if (!buffer || !is.good())
        return false;
    for (;;) {
        const int c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            // Reading straight from the buffer leaves the stream's state untouched, so the end has
            // to be recorded here; ReadDxfEntities relies on it through is.good(). A last line
            // without a line feed still counts as read.
            is.setstate(std::ios::eofbit);
            return !line.empty();
        }
        if (c == '\n')
            break;
        // Checked before each character is stored, so a file without line feeds cannot fill the
        // memory. A line of 25499 characters plus CR passes here; 25500 characters without a CR
        // pass too, but fail the check after the loop.
        if (line.size() >= kDxfMaxLine + 1) // one more for a CR before the line feed
            throw kyException(
                kyFormat("Line %d of the DXF file is longer than %d characters.", lineNumber, int(kDxfMaxLine)));
        line.push_back(static_cast<char>(c));
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    if (line.size() > kDxfMaxLine)
        throw kyException(
            kyFormat("Line %d of the DXF file is longer than %d characters.", lineNumber, int(kDxfMaxLine)));
    return true;
}

// A coordinate must read whole: a misread one would put a node somewhere the drawing never had it.
double Coordinate(const std::string& text, int lineNumber)
{
    const char* first = text.data();
    const char* last = first + text.size();
    // from_chars does not accept a leading plus sign, so it is skipped here.
    if (first != last && *first == '+')
        ++first;
    double value = 0.0;
    const auto [end, error] = std::from_chars(first, last, value);
    // Comparing end with last rejects text such as "12abc", of which from_chars would take the 12.
    // The isfinite test rejects "inf" and "nan", which from_chars reads as numbers.
    if (error != std::errc() || end != last || first == last || !std::isfinite(value))
        throw kyException(kyFormat("Line %d of the DXF file: \"%s\" is not a coordinate.", lineNumber, text.c_str()));
    return value;
}

bool IsName(const std::array<std::string, 2>& pair, const char* name)
{
    return pair[0] == "0" && EqualNoCase(pair[1], name);
}

// The corner (0 to 3) and axis (0 to 2) a group code sets, or false.
bool CoordinateCode(const std::string& code, int& corner, int& axis)
{
    // "21" gives axis 1 and corner 1, the y of the second point. Codes such as "8", "39", "62" and
    // "210" fail on their length or on one of their digits.
    if (code.size() != 2 || code[0] < '1' || code[0] > '3' || code[1] < '0' || code[1] > '3')
        return false;
    axis = code[0] - '1';
    corner = code[1] - '0';
    return true;
}

// Collects the entities of one section after another, so a drawing with several ENTITIES sections
// yields one list in file order.
struct kyEntityReader {
    std::vector<kyDxfEntity> entities;
    double scale;
    kyPoint insertion;

    // The pair read last is the first of the section; on return it is the section's end (or the stream's).
    void Section(std::array<std::string, 2>& pair, std::istream& is, int& lineNumber)
    {
        if (IsName(pair, "ENDSEC"))
            return;
        bool inEntity = false, wanted = false;
        kyDxfEntity raw;
        bool fourthGiven = false;
        // An entity has no end mark of its own, so it is stored when the next code 0 pair, the
        // section's end or the stream's end shows that it is complete.
        auto finish = [&] {
            if (!wanted)
                return;
            // A face written with three corners is a triangle: its fourth corner is its third.
            if (raw.kind == 2 && !fourthGiven)
                raw.points[3] = raw.points[2];
            // Scaling comes before the shift, so the insertion point is in model units: with scale
            // 12 and insertion x 100, a drawn x of 2 becomes 124.
            for (kyPoint& p : raw.points)
                p = scale * p + insertion;
            entities.push_back(raw);
        };
        do {
            if (pair[0] == "0") {
                finish();
                inEntity = true;
                // For any other entity type this turns false, and its pairs, coordinates included,
                // are skipped up to the next code 0.
                wanted = EqualNoCase(pair[1], "LINE") || EqualNoCase(pair[1], "3DFACE");
                // Every entity starts from the drawing's defaults, not from the corners of the one before it.
                raw = kyDxfEntity();
                raw.kind = EqualNoCase(pair[1], "LINE") ? 0 : 2;
                fourthGiven = false;
            } else if (inEntity && wanted) {
                int corner = 0, axis = 0;
                // A LINE has only corners 0 and 1, so codes for corners 2 and 3 are ignored in it.
                if (CoordinateCode(pair[0], corner, axis) && (raw.kind == 2 || corner < 2)) {
                    const double v = Coordinate(pair[1], lineNumber);
                    kyPoint& p = raw.points[static_cast<std::size_t>(corner)];
                    (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = v;
                    fourthGiven = fourthGiven || corner == 3;
                }
            }
            if (!ReadDxfPair(pair, is, lineNumber)) {
                finish();
                return;
            }
        } while (!IsName(pair, "ENDSEC"));
        finish();
    }
};

} // namespace

void WriteDxfFile(std::ostream& os, const CkyStruct& model)
{
    kyClassicNumbers classic(os);
    // The unit goes with the numbers, so that a reader does not take feet for inches.
    const int unit = model.m_Unit.unitIndex[UC_LENGTH];
    // A unit index outside the table writes no HEADER at all, and ReadDxfLengthUnit then answers
    // -1 for the file. Feet, index 1, give $INSUNITS 2 and $MEASUREMENT 0; the three metric units
    // give $MEASUREMENT 1.
    if (unit >= 0 && unit < 5) {
        Pair(os, "0", "SECTION");
        Pair(os, "2", "HEADER");
        Pair(os, "9", "$INSUNITS");
        Pair(os, "70", std::to_string(kInsUnits[unit]));
        Pair(os, "9", "$MEASUREMENT");
        Pair(os, "70", unit < 2 ? "0" : "1");
        Pair(os, "0", "ENDSEC");
    }
    Pair(os, "0", "SECTION");
    Pair(os, "2", "ENTITIES");
    for (const kyBm& m : model.m_Members) {
        if (Frozen(m.status))
            continue;
        kyNd ends[2];
        // Nodes are looked up before the entity's first pair is written, so a missing node never
        // leaves half an entity; what was written for earlier elements stays in the stream.
        Gather(ends, model, m);
        Pair(os, "0", "LINE");
        Pair(os, "8", kDxfBeamLayer);
        Corner(os, 0, ends[0]);
        Corner(os, 1, ends[1]);
    }
    for (const kyShell4& s : model.m_Shell4s) {
        if (Frozen(s.status))
            continue;
        kyNd corners[4];
        Gather(corners, model, s);
        Pair(os, "0", "3DFACE");
        Pair(os, "8", kDxfShellLayer);
        for (int i = 0; i < 4; ++i)
            Corner(os, i, corners[i]);
    }
    Pair(os, "0", "ENDSEC");
    Pair(os, "0", "EOF");
}

bool ReadDxfPair(std::array<std::string, 2>& pair, std::istream& is, int& lineNumber)
{
    for (std::string& text : pair) {
        // The number passed is that of the line about to be read, since lineNumber only moves on
        // after a successful read. When the stream ends between code and value, the result is
        // false and the pair is not usable.
        if (!ReadBoundedLine(text, is, lineNumber + 1))
            return false;
        ++lineNumber;
        text = Trimmed(text);
    }
    return true;
}

std::vector<kyDxfEntity> ReadDxfEntities(std::istream& is, double scale, kyPoint insertion)
{
    kyEntityReader reader{{}, scale, insertion};
    std::array<std::string, 2> pair;
    int lineNumber = 0;
    if (!ReadDxfPair(pair, is, lineNumber))
        return {};
    while (!IsName(pair, "EOF")) {
        if (IsName(pair, "SECTION")) {
            if (!ReadDxfPair(pair, is, lineNumber))
                break;
            if (pair[0] == "2" && EqualNoCase(pair[1], "ENTITIES")) {
                if (!ReadDxfPair(pair, is, lineNumber))
                    break;
                reader.Section(pair, is, lineNumber);
                // Section also returns at the end of the stream, where pair still holds old
                // content; the stream's state tells the two cases apart.
                if (!is.good())
                    break;
            }
            // Goes on without reading, because pair already holds something not yet looked at: the
            // section's name, or the ENDSEC that Section stopped on. The read at the loop's end
            // then steps past it.
            continue;
        }
        if (!ReadDxfPair(pair, is, lineNumber))
            break;
    }
    return reader.entities;
}

// Leaves the stream where the search stopped. ReadDxfEntities counts lines from zero and needs a
// stream in a good state, so using one stream for both takes a rewind and a cleared state in
// between.
int ReadDxfLengthUnit(std::istream& is)
{
    std::array<std::string, 2> pair;
    int lineNumber = 0;
    bool inHeader = false;
    try {
        while (ReadDxfPair(pair, is, lineNumber)) {
            if (IsName(pair, "EOF") || (inHeader && IsName(pair, "ENDSEC")))
                return -1;
            if (IsName(pair, "SECTION")) {
                if (!ReadDxfPair(pair, is, lineNumber))
                    return -1;
                inHeader = pair[0] == "2" && EqualNoCase(pair[1], "HEADER");
                continue;
            }
            if (!inHeader || pair[0] != "9" || !EqualNoCase(pair[1], "$INSUNITS"))
                continue;
            // A header variable's name stands under code 9 and its value in the pair after it,
            // here under code 70.
            if (!ReadDxfPair(pair, is, lineNumber) || pair[0] != "70")
                return -1;
            int code = 0;
            const auto [end, error] = std::from_chars(pair[1].data(), pair[1].data() + pair[1].size(), code);
            if (error != std::errc() || end != pair[1].data() + pair[1].size())
                return -1;
            // Reverses the table the writer uses: code 4 gives unit 2, millimetres, while a code
            // not in the table, such as 0, gives -1.
            for (int unit = 0; unit < 5; ++unit)
                if (kInsUnits[unit] == code)
                    return unit;
            return -1;
        }
    } catch (const kyException&) {
        // The entities' reading names the line.
    }
    return -1;
}

double DxfLengthScale(int drawingUnit, int modelUnit)
{
    // Inches in one of each unit, so the quotient converts directly: feet to metres is 12 /
    // 39.37007874015748, about 0.3048.
    static const double inches[5] = {1.0, 12.0, 0.03937007874015748, 0.39370078740157477, 39.37007874015748};
    for (int unit : {drawingUnit, modelUnit})
        if (unit < 0 || unit > 4)
            throw kyException(kyFormat("Length unit %d is none of in, ft, mm, cm and m.", unit));
    return inches[drawingUnit] / inches[modelUnit];
}

bool IsCollapsedDxfFace(const kyDxfEntity& face, double tolerance)
{
    for (std::size_t i = 0; i < 4; ++i)
        for (std::size_t j = i + 1; j < 4; ++j)
            if (calc_distance(face.points[i], face.points[j]) < tolerance)
                return true;
    return false;
}

void AddDxfEntities(CkyStruct& model, const std::vector<kyDxfEntity>& entities)
{
    // The last record's number is taken as the highest, so each list must be in ascending order
    // for the new numbers to be unused.
    int node = model.m_Nodes.empty() ? 0 : model.m_Nodes.back().number;
    int member = model.m_Members.empty() ? 0 : model.m_Members.back().number;
    int shell = model.m_Shell4s.empty() ? 0 : model.m_Shell4s.back().number;
    // Counts up before use: after a last node 7, a line gets nodes 8 and 9. Points are not
    // compared, so a triangle's repeated corner gets two nodes at one place.
    auto addNode = [&](const kyPoint& p) {
        kyNd n(++node);
        n.x = p.x, n.y = p.y, n.z = p.z;
        model.m_Nodes.push_back(n);
        return n.number;
    };
    for (const kyDxfEntity& e : entities) {
        if (e.kind == 0) {
            kyBm m(++member);
            m.node1 = addNode(e.points[0]);
            m.node2 = addNode(e.points[1]);
            model.m_Members.push_back(m);
        } else {
            kyShell4 s(++shell);
            s.node1 = addNode(e.points[0]);
            s.node2 = addNode(e.points[1]);
            s.node3 = addNode(e.points[2]);
            s.node4 = addNode(e.points[3]);
            model.m_Shell4s.push_back(s);
        }
    }
}
