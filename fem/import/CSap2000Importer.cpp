/*
 * Reads a SAP2000 text file table by table and adds its joints, frames, areas, properties and
 * loads to a model. Process joins continued lines, ReadTable sends each parsed row to the reader
 * of its table, and EndTable sorts or links what the rows gave. The readers build a working copy
 * that m_Target points to, and the caller's model is replaced by it after the last line has been
 * read, so an exception on the way leaves that model as it was. References are checked as they are
 * met, so joints must precede the elements on them, and elements their loads.
 */
#include "fem/import/CSap2000Importer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <numbers>
#include <utility>

#include "fem/model/kvsRecordLookup.h"
#include "tools/kvsGeneralTools.h"
#include "tools/kvsHost.h"
#include "tools/kvsText.h"
#include "tools/kyException.h"

namespace {

// Longest line taken; SAP2000 writes far shorter ones, so a longer one is a damaged file.
constexpr std::size_t kMaxLineChars = 25499;

enum class kyLineRead { Line, End, TooLong };

// One line without its line end, never more than kMaxLineChars characters of it kept.
kyLineRead read_bounded_line(std::istream& in, std::string& line)
{
    line.clear();
    std::streambuf* buf = in.rdbuf();
    bool any = false;
    for (;;) {
        // Reading straight from the buffer does not touch the stream's state, so the end of the
        // file has to be flagged by hand below.
        const int c = buf->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            // A last line without a line end still counts as a line; the call after it reports
            // End.
            return any ? kyLineRead::Line : kyLineRead::End;
        }
        any = true;
        if (c == '\n')
            break;
        // One character beyond the limit is let in because it may be the '\r' of a Windows line
        // end. A line of exactly 25499 characters plus '\r' passes; without a '\r' the same 25500
        // characters are refused at the end.
        if (line.size() >= kMaxLineChars + 1)
            return kyLineRead::TooLong;
        line.push_back(static_cast<char>(c));
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line.size() > kMaxLineChars ? kyLineRead::TooLong : kyLineRead::Line;
}

// The newline is absent because lines are already split. Comparing characters directly also avoids
// the negative values that the standard isspace must not be given.
bool is_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

std::string trimmed(const std::string& s)
{
    std::size_t a = 0, b = s.size();
    while (a < b && is_blank(s[a]))
        ++a;
    while (b > a && is_blank(s[b - 1]))
        --b;
    return s.substr(a, b - a);
}

// The table named by a header line `TABLE:  "NAME"`, or "" when the line is no header.
std::string table_of(const std::string& line)
{
    const std::size_t at = line.find("TABLE:");
    if (at == std::string::npos)
        return "";
    // The 6 is the length of "TABLE:". The quotes go after trimming, so blanks around the quoted
    // name do no harm.
    std::string name = trimmed(line.substr(at + 6));
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
        name = name.substr(1, name.size() - 2);
    return name;
}

// Items Name=Value separated by blanks; a value in double quotes may hold blanks and loses its quotes. A piece
// that is not exactly one name and one value is passed over.
CSap2000Importer::kyRow parse_row(const std::string& text, int line)
{
    CSap2000Importer::kyRow row;
    row.line = line;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && is_blank(text[i]))
            ++i;
        if (i >= text.size())
            break;
        // Quotes switch the meaning of blanks and are not copied, so Section="Slab 20" becomes the
        // single piece Section=Slab 20.
        std::string piece;
        bool quoted = false;
        while (i < text.size() && (quoted || !is_blank(text[i]))) {
            if (text[i] == '"')
                quoted = !quoted;
            else
                piece.push_back(text[i]);
            ++i;
        }
        const std::size_t eq = piece.find('=');
        // An item such as Angle= with nothing after the sign is dropped here, so the readers see
        // it as absent rather than as empty text.
        if (eq == std::string::npos || eq == 0 || eq + 1 >= piece.size())
            continue;
        std::string name = piece.substr(0, eq), value = piece.substr(eq + 1);
        if (value.find('=') != std::string::npos)
            continue;
        row.items.emplace_back(std::move(name), std::move(value));
    }
    return row;
}

// row.line is the first line of a continued row. Since this never returns, KnownFrame and
// KnownArea can end with it in place of a return value.
[[noreturn]] void fail(const CSap2000Importer::kyRow& row, const std::string& what)
{
    throw kyException(kyFormat("Line %d of the .s2k file: %s", row.line, what.c_str()));
}

// The stable sort keeps records of equal number in file order, which matters for load lists, where
// one joint or frame may have several entries.
template <typename T> void sort_by_number(std::vector<T>& list)
{
    std::stable_sort(list.begin(), list.end(), [](const T& a, const T& b) { return a.number < b.number; });
}

// An empty list gives 1, so numbering starts there.
template <typename T> int next_number(const std::vector<T>& list)
{
    int highest = 0;
    for (const T& r : list)
        highest = std::max(highest, r.number);
    return highest + 1;
}

double radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

// Direction of a frame load: global or local, the force or moment direction, and whether the value turns round.
struct kyFrameDirection {
    int coordinateType; // 1 global, 0 local
    // Axis 0 to 2; Read_FRAME_LOADS_POINT adds 3 to turn it into a moment about the same axis.
    int force;
    bool negated;
};

// Axes count from 0 here, so the file's local 3 becomes 2. A positive Gravity load acts downwards,
// hence global Z with the sign turned. Local 2, and any text not matched above, ends at the last
// return as local axis 1.
kyFrameDirection frame_direction(const std::string& dir)
{
    if (EqualNoCase(dir, "Gravity"))
        return {1, 2, true};
    if (EqualNoCase(dir, "X"))
        return {1, 0, false};
    if (EqualNoCase(dir, "Y"))
        return {1, 1, false};
    if (EqualNoCase(dir, "Z"))
        return {1, 2, false};
    if (dir == "1")
        return {0, 0, false};
    if (dir == "3")
        return {0, 2, false};
    return {0, 1, false};
}

// The lists that the load tables fill.
bool holds_loads(const kyCaseLoad& c)
{
    return !c.ndLoads.empty() || !c.ptLoads.empty() || !c.lnLoads.empty() || !c.shell3Loads.empty() ||
           !c.shell4Loads.empty();
}

// The conversion comes before the cut, so the limit applies to the converted text. Load patterns
// are both stored and looked up in this form, so a long name still meets its definition; materials
// and sections are keyed by the text as written.
std::string label_of(const std::string& text)
{
    return cut_text(file_text_to_utf8(text), kLabelChars);
}

} // namespace

CSap2000Importer::CSap2000Importer(const std::string& path, CkyStruct* model) : m_Path(path), m_Model(model) {}

// Item names must match exactly, including case, and the first match wins. The pointer refers into
// the row and must not outlive it.
const std::string* CSap2000Importer::GetSap2000LineItem(const kyRow& row, const char* name)
{
    for (const auto& [n, v] : row.items)
        if (n == name)
            return &v;
    return nullptr;
}

std::string CSap2000Importer::GetText(const kyRow& row, const char* name)
{
    const std::string* v = GetSap2000LineItem(row, name);
    return v ? *v : std::string();
}

// An absent item reads as 0, so a reader for which that would be wrong has to test for presence
// itself, as Read_JOINT_COORDINATES does.
double CSap2000Importer::GetSap2000LineItemDouble(const kyRow& row, const char* name)
{
    const std::string* v = GetSap2000LineItem(row, name);
    if (!v)
        return 0.0;
    double x = 0.0;
    const char* end = v->data() + v->size();
    // from_chars ignores the locale, so the decimal sign is always a point. It stops at the first
    // character that does not fit, which is why ptr is compared with the end: 12abc is refused. It
    // also accepts inf and nan, which isfinite turns away.
    const auto [ptr, ec] = std::from_chars(v->data(), end, x);
    if (ec != std::errc() || ptr != end || !std::isfinite(x))
        fail(row, kyFormat("%s=%s is not a number", name, v->c_str()));
    return x;
}

// Unlike the text and number readers, this one refuses an absent item, because it reads the
// identities of joints, frames and areas.
int CSap2000Importer::GetSap2000LineItemInt(const kyRow& row, const char* name)
{
    const std::string* v = GetSap2000LineItem(row, name);
    if (!v)
        fail(row, kyFormat("the item %s is missing", name));
    // Going through a double lets 12.0 or 1.2E1 stand for 12. The range is tested before the cast,
    // since casting a double that int cannot hold is undefined.
    const double x = GetSap2000LineItemDouble(row, name);
    if (x != std::floor(x) || std::fabs(x) > std::numeric_limits<int>::max())
        fail(row, kyFormat("%s=%s is not a whole number; only numbered joints, frames and areas are read", name,
                           v->c_str()));
    // Node and element numbers start at 1; 0 and below mean "none" to the rest of the program.
    if (x < 1)
        fail(row, kyFormat("%s=%s: joints, frames and areas are numbered from 1", name, v->c_str()));
    return static_cast<int>(x);
}

namespace {

// The record of that number, which a later line of the file replaces: the format gives a later line the last
// word.
template <typename Record> void drop(std::vector<Record>& records, int number)
{
    // The search runs from the back, so the latest record of that number is found first.
    const auto it =
        std::find_if(records.rbegin(), records.rend(), [number](const Record& r) { return r.number == number; });
    // base() of a reverse iterator points one place behind its element; stepping on once before
    // taking it gives the element itself.
    if (it != records.rend())
        records.erase(std::next(it).base());
}

} // namespace

// m_Joints is filled by the JOINT COORDINATES rows, so that table has to come before every table
// that names joints.
void CSap2000Importer::RequireJoint(int joint, const kyRow& row) const
{
    if (!m_Joints.count(joint))
        fail(row, kyFormat("joint %d is not in the JOINT COORDINATES table", joint));
}

// Separates three cases: a frame that was read, one deliberately skipped as curved, whose loads
// the caller drops quietly, and one never connected, which stops the import.
bool CSap2000Importer::KnownFrame(int frame, const kyRow& row) const
{
    if (m_Frames.count(frame))
        return true;
    if (m_SkippedFrames.count(frame))
        return false;
    fail(row, kyFormat("frame %d is not in the CONNECTIVITY - FRAME table", frame));
}

// The same three cases as KnownFrame; the skipped areas are those of more than four joints.
bool CSap2000Importer::KnownArea(int area, const kyRow& row) const
{
    if (m_Areas.count(area))
        return true;
    if (m_SkippedAreas.count(area))
        return false;
    fail(row, kyFormat("area %d is not in the CONNECTIVITY - AREA table", area));
}

// Collects the name for the closing report instead of stopping; the caller puts record 1, or the
// first load case, in its place.
void CSap2000Importer::Unresolved(const char* kind, const std::string& name)
{
    m_Unresolved.insert(kyFormat("%s \"%s\"", kind, name.c_str()));
}

// Returns false only when the file cannot be opened. Faulty contents raise kyException through
// fail or directly, while unresolved names and skipped elements still end in true with a warning.
bool CSap2000Importer::Process()
{
    // Binary mode hands over line ends as written; read_bounded_line removes the '\r' itself.
    std::ifstream in(m_Path, std::ios::binary);
    if (!in) {
        GetHost().MessageBox(kyFormat("Error opening file %s.", m_Path.c_str()), "", kyMB_OK, kyMB_ICONERROR, kyIDOK);
        return false;
    }
    CkyStruct scratch{kyNoFileInput};
    // Starting from the model's own contents keeps its materials, sections and load cases, and the
    // next numbers below continue after them.
    scratch.copy_input(*m_Model);
    // Loads belong to a case by position, so the two lists need the same length.
    scratch.m_CaseLoads.resize(scratch.m_LoadCases.size());
    m_Target = &scratch;
    // Kept as rows are added: finding the highest number again at every row made large tables quadratic.
    m_nNextMaterial = next_number(scratch.m_Materials);
    m_nNextSection = next_number(scratch.m_Sections);
    m_nNextThickness = next_number(scratch.m_Thicknesses);
    m_nNextLoadCase = next_number(scratch.m_LoadCases);
    // Cases before this index came with the model; a load pattern of the same name takes one of
    // them over instead of adding another.
    m_nFirstImportedCase = scratch.m_LoadCases.size();

    std::string raw, table;
    int lineNumber = 0;
    for (;;) {
        const kyLineRead got = read_bounded_line(in, raw);
        if (got == kyLineRead::End)
            break;
        ++lineNumber;
        if (got == kyLineRead::TooLong)
            throw kyException(kyFormat("Line %d of the .s2k file is longer than %d characters", lineNumber,
                                       static_cast<int>(kMaxLineChars)));
        std::string text = trimmed(raw);
        // A row continued on further lines ends in " _".
        const int first = lineNumber;
        // The blank before the underscore is required, so a row that merely ends in a name such as
        // Section=B_ is not joined with the next.
        while (text.size() >= 2 && text.back() == '_' && is_blank(text[text.size() - 2])) {
            text.pop_back();
            if (read_bounded_line(in, raw) != kyLineRead::Line)
                throw kyException(kyFormat("Line %d of the .s2k file continues past the end of the file", first));
            ++lineNumber;
            // The limit covers the joined row as well, so a long chain of continuations cannot
            // grow without bound.
            if (text.size() + raw.size() > kMaxLineChars)
                throw kyException(kyFormat("Line %d of the .s2k file is longer than %d characters", first,
                                           static_cast<int>(kMaxLineChars)));
            text += " " + trimmed(raw);
        }
        // A new header closes the table before it even when no blank line stands between them.
        if (text.find("TABLE:") != std::string::npos) {
            if (!table.empty())
                EndTable(table);
            table = table_of(text);
            continue;
        }
        // A blank line closes the table, and any rows after it are ignored until the next header.
        if (text.empty()) {
            if (!table.empty())
                EndTable(table);
            table.clear();
            continue;
        }
        // first, not lineNumber, goes with the row, so a message names the line where a continued
        // row begins.
        if (!table.empty())
            ReadTable(table, parse_row(text, first));
    }
    // The file may stop right after the last row, and that table still has to be sorted and
    // linked.
    if (!table.empty())
        EndTable(table);

    // Local 2 of a SAP2000 frame is turned 90 degrees from local y here, whether or not the file gave angles.
    for (kyBm& m : scratch.m_Members) {
        // The angles were kept by frame number and are applied only now, so their table may stand
        // before or after the connectivity. No entry gives 90 degrees, or 1.5708; an angle of 30
        // gives 120 degrees, or 2.0944.
        const auto a = m_FrameAngles.find(m.number);
        m.angle = radians((a != m_FrameAngles.end() ? a->second : 0.0) + 90.0);
    }

    // SAP2000's global Z points up and its gravity acts down Z.
    scratch.m_nGravityAxis = 2;

    // A combination for each case that the file defines or that took loads of patterns it names only, as Unit
    // Cases makes them: the new model's own combination of its empty case would solve nothing.
    std::vector<char> combined(scratch.m_LoadCases.size(), 0);
    // m_ImportedCases holds positions in m_LoadCases, not case numbers.
    for (const std::size_t i : m_ImportedCases)
        combined[i] = 1;
    std::vector<kyLoadCase> cases;
    for (std::size_t i = 0; i < scratch.m_LoadCases.size(); ++i) {
        if (combined[i] || (i < scratch.m_CaseLoads.size() && holds_loads(scratch.m_CaseLoads[i])))
            cases.push_back(scratch.m_LoadCases[i]);
    }
    scratch.m_LoadCombs.clear();
    AddUnitCaseCombinations(scratch.m_LoadCombs, cases);

    m_Target = nullptr;
    // The first write to the caller's model; everything that can refuse the file's contents has
    // run by now.
    m_Model->copy_input(scratch);
    m_Model->m_bZVertical = 1;
    m_Model->OnAddMoreLoadCase();
    m_Model->OnAddMoreLoadCombination();

    std::string report;
    if (!m_Unresolved.empty()) {
        report = "The file names these records without defining them; the default record 1 is used instead:";
        for (const std::string& name : m_Unresolved)
            report += "\n" + name;
    }
    if (!m_SelfWeightNotTaken.empty()) {
        std::string text = kyFormat("Only load pattern %s carries the self weight; these patterns ask for it too and "
                                    "get none:",
                                    m_SelfWeightPattern.c_str());
        for (const std::string& name : m_SelfWeightNotTaken)
            text += "\n" + name;
        report += (report.empty() ? "" : "\n") + text;
    }
    if (m_Model->m_LoadCombs.empty())
        report += std::string(report.empty() ? "" : "\n") +
                  "The file defines no load patterns and no loads, so the model has no load combination.";
    // Every entry starts with a newline to separate it from the text before it. When the report is
    // still empty, substr(1) takes that newline off.
    auto list = [&](const std::set<int>& numbers, const char* what) {
        if (numbers.empty())
            return;
        std::string text = kyFormat("\n%s:", what);
        int shown = 0;
        for (const int n : numbers) {
            // The twenty-first number ends the list: of 23 skipped frames 20 are printed, followed
            // by "and 3 more".
            if (++shown > 20) {
                text += kyFormat(" and %d more", static_cast<int>(numbers.size()) - 20);
                break;
            }
            text += kyFormat(" %d", n);
        }
        report += (report.empty() ? text.substr(1) : text);
    };
    if (m_nReplacedLines > 0)
        report += std::string(report.empty() ? "" : "\n") +
                  kyFormat("%d lines gave a joint, restraint, spring, frame or area that an earlier line gave; the "
                           "later line was taken.",
                           m_nReplacedLines);
    list(m_SkippedFrames, "Curved frames not read");
    list(m_SkippedAreas, "Areas of more than four joints not read");
    if (!report.empty())
        GetHost().MessageBox(report, "", kyMB_OK, kyMB_ICONWARNING, kyIDOK);
    return true;
}

void CSap2000Importer::ReadTable(const std::string& table, const kyRow& row)
{
    using Reader = void (CSap2000Importer::*)(const kyRow&);
    // Built once, on the first call. To read another table, add its exact title here with a member
    // function that takes a row; anything that needs the whole table belongs in EndTable.
    static const std::map<std::string, Reader> readers = {
        {"PROGRAM CONTROL", &CSap2000Importer::Read_PROGRAM_CONTROL},
        {"MATERIAL PROPERTIES 02 - BASIC MECHANICAL PROPERTIES",
         &CSap2000Importer::Read_MATERIAL_PROPERTIES_02_BASIC_MECHANICAL_PROPERTIES},
        {"FRAME SECTION PROPERTIES 01 - GENERAL", &CSap2000Importer::Read_FRAME_SECTION_PROPERTIES_01_GENERAL},
        {"AREA SECTION PROPERTIES", &CSap2000Importer::Read_AREA_SECTION_PROPERTIES},
        {"JOINT PATTERN ASSIGNMENTS", &CSap2000Importer::Read_JOINT_PATTERN_ASSIGNMENTS},
        {"LOAD PATTERN DEFINITIONS", &CSap2000Importer::Read_LOAD_PATTERN_DEFINITIONS},
        {"JOINT COORDINATES", &CSap2000Importer::Read_JOINT_COORDINATES},
        {"JOINT RESTRAINT ASSIGNMENTS", &CSap2000Importer::Read_JOINT_RESTRAINT_ASSIGNMENTS},
        {"JOINT SPRING ASSIGNMENTS 1 - UNCOUPLED", &CSap2000Importer::Read_JOINT_SPRING_ASSIGNMENTS_1_UNCOUPLED},
        {"CONNECTIVITY - FRAME", &CSap2000Importer::Read_CONNECTIVITY_FRAME},
        {"FRAME SECTION ASSIGNMENTS", &CSap2000Importer::Read_FRAME_SECTION_ASSIGNMENTS},
        {"FRAME LOCAL AXES ASSIGNMENTS 1 - TYPICAL", &CSap2000Importer::Read_FRAME_LOCAL_AXES_ASSIGNMENTS_1_TYPICAL},
        {"CONNECTIVITY - AREA", &CSap2000Importer::Read_CONNECTIVITY_AREA},
        {"AREA SECTION ASSIGNMENTS", &CSap2000Importer::Read_AREA_SECTION_ASSIGNMENTS},
        {"JOINT LOADS - FORCE", &CSap2000Importer::Read_JOINT_LOADS_FORCE},
        {"FRAME LOADS - POINT", &CSap2000Importer::Read_FRAME_LOADS_POINT},
        {"FRAME LOADS - DISTRIBUTED", &CSap2000Importer::Read_FRAME_LOADS_DISTRIBUTED},
        {"AREA LOADS - UNIFORM", &CSap2000Importer::Read_AREA_LOADS_UNIFORM},
        {"AREA LOADS - SURFACE PRESSURE", &CSap2000Importer::Read_AREA_LOADS_SURFACE_PRESSURE},
    };
    // Titles must match in full, case included. Rows of a table without a reader are passed over
    // without a message.
    const auto it = readers.find(table);
    if (it != readers.end())
        (this->*(it->second))(row);
}

// What a table's rows decide together: sorting, the position of each load case, the assignments.
void CSap2000Importer::EndTable(const std::string& table)
{
    CkyStruct& m = *m_Target;
    if (table == "LOAD PATTERN DEFINITIONS") {
        // Rebuilt from the complete list, so load rows can also name the cases the model already
        // had. Load tables that come before this one find the index empty and fall to the first
        // case.
        m_LoadCaseIndex.clear();
        for (std::size_t i = 0; i < m.m_LoadCases.size(); ++i)
            m_LoadCaseIndex[m.m_LoadCases[i].label] = static_cast<int>(i);
    } else if (table == "JOINT COORDINATES") {
        sort_by_number(m.m_Nodes);
    } else if (table == "JOINT RESTRAINT ASSIGNMENTS") {
        sort_by_number(m.m_Supports);
    } else if (table == "JOINT SPRING ASSIGNMENTS 1 - UNCOUPLED") {
        sort_by_number(m.m_NodalSprings);
    } else if (table == "CONNECTIVITY - FRAME") {
        sort_by_number(m.m_Members);
    } else if (table == "CONNECTIVITY - AREA") {
        sort_by_number(m.m_Shell3s);
        sort_by_number(m.m_Shell4s);
    } else if (table == "FRAME SECTION ASSIGNMENTS") {
        // Uses the members, sections and materials read so far, so their tables have to stand
        // before this one.
        for (kyBm& b : m.m_Members) {
            const auto a = m_FrameSections.find(b.number);
            // A frame without an assignment keeps the section and material that its constructor
            // gave it.
            if (a == m_FrameSections.end())
                continue;
            const auto& [sectionName, materialName] = a->second;
            const auto s = m_SectionsByName.find(sectionName);
            if (s == m_SectionsByName.end()) {
                Unresolved("frame section", sectionName);
                b.sect = 1;
                // Without the section there is no material name to fall back on, so the material
                // is left alone too.
                continue;
            }
            b.sect = s->second.number;
            // "Default" or no name means the section's own material. The entry exists here,
            // because the section reader fills both maps together.
            const std::string& material = EqualNoCase(materialName, "Default") || materialName.empty()
                                              ? m_SectionMaterialNames[sectionName]
                                              : materialName;
            const auto mat = m_MaterialsByName.find(material);
            if (mat == m_MaterialsByName.end()) {
                Unresolved("material", material);
                b.mat = 1;
            } else {
                b.mat = mat->second.number;
            }
        }
    } else if (table == "AREA SECTION ASSIGNMENTS") {
        // Written as a generic lambda because triangles and quadrilaterals are different types
        // with the same thickness and mat fields.
        auto assign = [&](auto& shell) {
            const auto a = m_AreaSections.find(shell.number);
            if (a == m_AreaSections.end()) {
                shell.thickness = 1;
                return;
            }
            const auto& [sectionName, materialName] = a->second;
            const auto s = m_AreaSectionsByName.find(sectionName);
            const bool defaultMaterial = EqualNoCase(materialName, "Default") || materialName.empty();
            if (s == m_AreaSectionsByName.end()) {
                Unresolved("area section", sectionName);
                shell.thickness = 1;
                // With the section unknown, a default material cannot be traced and the shell
                // keeps what it has. A material named outright in the assignment is still looked
                // up below.
                if (defaultMaterial)
                    return;
            } else {
                shell.thickness = s->second.number;
            }
            const std::string& material = defaultMaterial ? m_AreaSectionMaterialNames[sectionName] : materialName;
            const auto mat = m_MaterialsByName.find(material);
            if (mat == m_MaterialsByName.end()) {
                Unresolved("material", material);
                shell.mat = 1;
            } else {
                shell.mat = mat->second.number;
            }
        };
        for (kyShell3& s : m.m_Shell3s)
            assign(s);
        for (kyShell4& s : m.m_Shell4s)
            assign(s);
    } else if (table == "JOINT LOADS - FORCE") {
        // Every case is sorted, as the rows of one table may spread over several cases.
        for (kyCaseLoad& c : m.m_CaseLoads)
            sort_by_number(c.ndLoads);
    } else if (table == "FRAME LOADS - POINT") {
        for (kyCaseLoad& c : m.m_CaseLoads)
            sort_by_number(c.ptLoads);
    } else if (table == "FRAME LOADS - DISTRIBUTED") {
        for (kyCaseLoad& c : m.m_CaseLoads)
            sort_by_number(c.lnLoads);
    } else if (table == "AREA LOADS - UNIFORM" || table == "AREA LOADS - SURFACE PRESSURE") {
        for (kyCaseLoad& c : m.m_CaseLoads) {
            sort_by_number(c.shell3Loads);
            sort_by_number(c.shell4Loads);
        }
    }
}

void CSap2000Importer::Read_PROGRAM_CONTROL(const kyRow& row)
{
    const std::string version = GetText(row, "Version");
    m_nVersion = 0;
    // Reading stops after the leading number, so the rest of a longer version text is ignored. If
    // the text is absent or starts with no number, the 0 set above stays and the warning appears.
    std::from_chars(version.data(), version.data() + version.size(), m_nVersion);
    if (m_nVersion < 15)
        GetHost().MessageBox("Your .s2k file version number is older than 15.  Data may not be imported correctly", "",
                             kyMB_OK, kyMB_ICONWARNING, kyIDOK);
}

// The record goes into the list and, under its full name as written, into the map that EndTable
// searches. If a name is given twice, the list holds both and the map points to the later one.
// Properties missing from the row are 0.
void CSap2000Importer::Read_MATERIAL_PROPERTIES_02_BASIC_MECHANICAL_PROPERTIES(const kyRow& row)
{
    CkyStruct& m = *m_Target;
    kyMat mat(m_nNextMaterial++);
    mat.label = label_of(GetText(row, "Material"));
    mat.E = GetSap2000LineItemDouble(row, "E1");
    mat.Poisson = GetSap2000LineItemDouble(row, "U12");
    mat.Density = GetSap2000LineItemDouble(row, "UnitWeight");
    mat.Alpha = GetSap2000LineItemDouble(row, "A1");
    m.m_Materials.push_back(mat);
    m_MaterialsByName[GetText(row, "Material")] = mat;
}

void CSap2000Importer::Read_FRAME_SECTION_PROPERTIES_01_GENERAL(const kyRow& row)
{
    CkyStruct& m = *m_Target;
    const std::string shape = GetText(row, "Shape");
    const double t3 = GetSap2000LineItemDouble(row, "t3"), t2 = GetSap2000LineItemDouble(row, "t2");
    // The -1 is a placeholder; the real number is drawn once the shape is known to be supported.
    kySect s(-1);
    if (EqualNoCase(shape, "Rectangular")) {
        // t3 is the depth and t2 the width, so bending over the depth goes to Iz. With t3 = 0.5
        // and t2 = 0.3, A is 0.15, the shear areas are 0.125, Iz is 0.003125 and Iy is 0.001125.
        s.A = t3 * t2;
        s.Ay = s.Az = s.A / 1.2;
        s.Iz = t3 * t3 * t3 * t2 / 12.0;
        s.Iy = t2 * t2 * t2 * t3 / 12.0;
        s.J = calc_rect_J(t2, t3);
        s.b = t2;
        s.d = t3;
    } else if (EqualNoCase(shape, "Circle")) {
        // t3 is the diameter. For a circle the torsion constant equals the polar moment, twice the
        // bending one: t3 = 0.4 gives Iz = 0.001257 and J = 0.002513.
        s.A = std::numbers::pi * t3 * t3 / 4.0;
        s.Ay = s.Az = 0.9 * s.A;
        s.Iz = s.Iy = std::numbers::pi * std::pow(t3, 4) / 64.0;
        s.J = 2.0 * s.Iz;
        s.b = s.d = t3;
    } else {
        // Returning before a number is drawn leaves no gap in the numbering. Frames assigned to
        // such a section are reported as unresolved and get section 1.
        return;
    }
    const std::string name = GetText(row, "SectionName");
    s.number = m_nNextSection++;
    s.label = label_of(name);
    m.m_Sections.push_back(s);
    m_SectionsByName[name] = s;
    m_SectionMaterialNames[name] = GetText(row, "Material");
}

// A shell holds its thickness and its material separately, so the section's material name is kept
// aside until EndTable assigns both.
void CSap2000Importer::Read_AREA_SECTION_PROPERTIES(const kyRow& row)
{
    CkyStruct& m = *m_Target;
    const std::string name = GetText(row, "Section");
    kyThick t(m_nNextThickness++);
    t.label = label_of(name);
    t.fThick = GetSap2000LineItemDouble(row, "Thickness");
    m.m_Thicknesses.push_back(t);
    m_AreaSectionsByName[name] = t;
    m_AreaSectionMaterialNames[name] = GetText(row, "Material");
}

// Keys look like 7***SOIL for joint 7 and pattern SOIL, and a later row for the same pair
// overwrites the value. Read_AREA_LOADS_SURFACE_PRESSURE builds the same key, so the two must
// change together.
void CSap2000Importer::Read_JOINT_PATTERN_ASSIGNMENTS(const kyRow& row)
{
    // By the joint's number, so that the corners of an area find it however the file wrote it.
    m_JointPatternValues[std::to_string(GetSap2000LineItemInt(row, "Joint")) + "***" + GetText(row, "Pattern")] =
        GetSap2000LineItemDouble(row, "Value");
}

// Each row becomes one load case, either new or in the place of a case the model already had.
// EndTable indexes the labels once the table is complete, as the loads find their case through
// them.
void CSap2000Importer::Read_LOAD_PATTERN_DEFINITIONS(const kyRow& row)
{
    CkyStruct& m = *m_Target;
    static const std::pair<const char*, const char*> types[] = {
        {"Dead", "Dead-D"}, {"Live", "Live-L"}, {"Roof Live", "RoofLive-Lr"},
        {"Snow", "Snow-S"}, {"Wind", "Wind-W"}, {"Quake", "Earthquake-E"},
    };
    kyLoadCase lc(-1);
    lc.label = label_of(GetText(row, "LoadPat"));
    if (lc.label.empty())
        fail(row, "the item LoadPat is missing");
    // Combinations find their cases by label, ignoring case: a second case of the same label would never be
    // solved, and its loads would be lost without a word.
    if (!m_CaseLabels.insert(lc.label).second)
        fail(row, kyFormat("load pattern %s is defined twice", lc.label.c_str()));
    // Stays in force for a DesignType that is absent or not in the list above.
    lc.type = "Dead-D";
    const std::string design = GetText(row, "DesignType");
    for (const auto& [sap, type] : types)
        if (EqualNoCase(design, sap))
            lc.type = type;
    // For the same reason a pattern named as one of the new model's own cases becomes that case.
    std::size_t position = m.m_LoadCases.size();
    // Runs only over the cases the model brought along; clashes among the file's own patterns were
    // refused above.
    for (std::size_t i = 0; i < m_nFirstImportedCase; ++i)
        if (EqualNoCase(m.m_LoadCases[i].label, lc.label))
            position = i;
    if (position < m.m_LoadCases.size()) {
        // Keeping the old number and place means that whatever refers to that case still finds it.
        lc.number = m.m_LoadCases[position].number;
        m.m_LoadCases[position] = lc;
    } else {
        lc.number = m_nNextLoadCase++;
        m.m_LoadCases.push_back(lc);
        m.OnAddMoreLoadCase();
    }
    // For an added case this is the list's size before the push, which is the index of the new
    // element.
    m_ImportedCases.push_back(position);

    // SAP2000 weighs the model down global Z, times this factor, in the patterns that ask for it. The model
    // holds one self-weight case: the first such pattern gets it, the others are named in the report.
    const double selfWeight = GetSap2000LineItemDouble(row, "SelfWtMult");
    // An absent item reads as 0 too, so such a pattern does not ask for self weight.
    if (selfWeight == 0.0)
        return;
    if (m_SelfWeightPattern.empty()) {
        m_SelfWeightPattern = lc.label;
        m.m_nSelfWeightCase = static_cast<int>(position);
        // The gravity axis is global Z, pointing up, so a multiplier of 1 is stored as -1 to act
        // downwards.
        m.m_dSelfWeightFactor = -selfWeight;
    } else {
        m_SelfWeightNotTaken.push_back(lc.label);
    }
}

void CSap2000Importer::Read_JOINT_COORDINATES(const kyRow& row)
{
    const int joint = GetSap2000LineItemInt(row, "Joint");
    // The number reader would turn a missing coordinate into 0 and quietly move the joint, so
    // presence is tested first.
    for (const char* item : {"GlobalX", "GlobalY", "GlobalZ"})
        if (!GetSap2000LineItem(row, item))
            fail(row, kyFormat("the item %s is missing", item));
    // insert reports false when the joint was given before; the old record then goes before the
    // new one is added, leaving one node per number.
    if (!m_Joints.insert(joint).second) {
        drop(m_Target->m_Nodes, joint);
        ++m_nReplacedLines;
    }
    kyNd n(joint);
    n.x = GetSap2000LineItemDouble(row, "GlobalX");
    n.y = GetSap2000LineItemDouble(row, "GlobalY");
    n.z = GetSap2000LineItemDouble(row, "GlobalZ");
    m_Target->m_Nodes.push_back(n);
}

// Six characters hold the restraints, in the order of the items below. Yes for U1, U2 and U3 alone
// gives 111000; an absent item or any other text means free.
void CSap2000Importer::Read_JOINT_RESTRAINT_ASSIGNMENTS(const kyRow& row)
{
    const int joint = GetSap2000LineItemInt(row, "Joint");
    RequireJoint(joint, row);
    if (!m_Restrained.insert(joint).second) {
        drop(m_Target->m_Supports, joint);
        ++m_nReplacedLines;
    }
    kySupt s(joint);
    const char* items[] = {"U1", "U2", "U3", "R1", "R2", "R3"};
    for (int k = 0; k < 6; ++k)
        s.dofFlags[static_cast<std::size_t>(k)] = EqualNoCase(GetText(row, items[k]), "Yes") ? '1' : '0';
    m_Target->m_Supports.push_back(s);
}

// The stiffnesses go into K in the order U1 to R3, with 0 for a direction the row does not give.
// Rows for one joint replace each other and are not added up.
void CSap2000Importer::Read_JOINT_SPRING_ASSIGNMENTS_1_UNCOUPLED(const kyRow& row)
{
    const int joint = GetSap2000LineItemInt(row, "Joint");
    RequireJoint(joint, row);
    if (!m_Sprung.insert(joint).second) {
        drop(m_Target->m_NodalSprings, joint);
        ++m_nReplacedLines;
    }
    kySpring s(joint);
    const char* items[] = {"U1", "U2", "U3", "R1", "R2", "R3"};
    for (int k = 0; k < 6; ++k)
        s.K[k] = GetSap2000LineItemDouble(row, items[k]);
    m_Target->m_NodalSprings.push_back(s);
}

// A frame ends up in exactly one of m_Frames and m_SkippedFrames, and the load readers rely on
// that through KnownFrame.
void CSap2000Importer::Read_CONNECTIVITY_FRAME(const kyRow& row)
{
    const int frame = GetSap2000LineItemInt(row, "Frame");
    const int i = GetSap2000LineItemInt(row, "JointI"), j = GetSap2000LineItemInt(row, "JointJ");
    RequireJoint(i, row);
    RequireJoint(j, row);
    if (i == j)
        fail(row, kyFormat("frame %d joins joint %d to itself", frame, i));
    // Adding the two counts makes both erasures run, so a repeated frame may change from curved to
    // straight or back. If the earlier one was skipped, drop finds nothing and does nothing.
    if (m_Frames.erase(frame) + m_SkippedFrames.erase(frame) > 0) {
        drop(m_Target->m_Members, frame);
        ++m_nReplacedLines;
    }
    const std::string* curved = GetSap2000LineItem(row, "IsCurved");
    // A missing item means a straight frame; any value other than No means a curved one.
    if (curved && !EqualNoCase(*curved, "No")) {
        m_SkippedFrames.insert(frame);
        return;
    }
    m_Frames.insert(frame);
    kyBm b(frame);
    b.node1 = i;
    b.node2 = j;
    m_Target->m_Members.push_back(b);
}

// The names are only stored here. EndTable resolves them once the table is complete, and a later
// row for the same frame replaces the earlier one.
void CSap2000Importer::Read_FRAME_SECTION_ASSIGNMENTS(const kyRow& row)
{
    m_FrameSections[GetSap2000LineItemInt(row, "Frame")] = {GetText(row, "AnalSect"), GetText(row, "MatProp")};
}

// Angles stay in degrees until Process converts them. Rows without AdvanceAxes=No are not taken,
// so those frames get the plain 90 degrees.
void CSap2000Importer::Read_FRAME_LOCAL_AXES_ASSIGNMENTS_1_TYPICAL(const kyRow& row)
{
    if (EqualNoCase(GetText(row, "AdvanceAxes"), "No"))
        m_FrameAngles[GetSap2000LineItemInt(row, "Frame")] = GetSap2000LineItemDouble(row, "Angle");
}

void CSap2000Importer::Read_CONNECTIVITY_AREA(const kyRow& row)
{
    const int area = GetSap2000LineItemInt(row, "Area");
    if (m_Areas.erase(area) + m_SkippedAreas.erase(area) > 0) {
        // The earlier version may have had another number of corners, so both lists are searched.
        drop(m_Target->m_Shell3s, area);
        drop(m_Target->m_Shell4s, area);
        ++m_nReplacedLines;
    }
    // Joint4 decides only when the row has no NumJoints.
    int joints = GetSap2000LineItem(row, "Joint4") ? 4 : 3;
    if (const std::string* count = GetSap2000LineItem(row, "NumJoints")) {
        const double x = GetSap2000LineItemDouble(row, "NumJoints");
        // Larger areas are noted and left before their corners are looked at. Counts such as 2 or
        // 4.5 fail this test and are refused just below.
        if (x > 4 && x == std::floor(x)) {
            m_SkippedAreas.insert(area);
            return;
        }
        if (x != 3 && x != 4)
            fail(row, kyFormat("area %d has %s joints", area, count->c_str()));
        joints = static_cast<int>(x);
    }
    int n[4] = {};
    const char* items[] = {"Joint1", "Joint2", "Joint3", "Joint4"};
    for (int k = 0; k < joints; ++k) {
        n[k] = GetSap2000LineItemInt(row, items[k]);
        RequireJoint(n[k], row);
        // A corner given twice makes an element of no area, whose stiffness cannot be formed.
        for (int e = 0; e < k; ++e)
            if (n[e] == n[k])
                fail(row, kyFormat("area %d names joint %d twice", area, n[k]));
    }
    // Registered only after every corner has passed, so a known area always has an element.
    m_Areas.insert(area);
    if (joints == 3) {
        kyShell3 s(area);
        s.node1 = n[0];
        s.node2 = n[1];
        s.node3 = n[2];
        m_Target->m_Shell3s.push_back(s);
        return;
    }
    kyShell4 s(area);
    s.node1 = n[0];
    s.node2 = n[1];
    s.node3 = n[2];
    s.node4 = n[3];
    m_Target->m_Shell4s.push_back(s);
}

void CSap2000Importer::Read_AREA_SECTION_ASSIGNMENTS(const kyRow& row)
{
    m_AreaSections[GetSap2000LineItemInt(row, "Area")] = {GetText(row, "Section"), GetText(row, "MatProp")};
}

// The position also indexes m_CaseLoads. An unknown pattern is reported and its loads go to the
// first case, which CaseLoadOf makes sure exists.
int CSap2000Importer::LoadCasePosition(const kyRow& row)
{
    const std::string pattern = GetText(row, "LoadPat");
    const auto it = m_LoadCaseIndex.find(label_of(pattern));
    if (it != m_LoadCaseIndex.end())
        return it->second;
    Unresolved("load pattern", pattern);
    return 0;
}

// The returned reference points into a vector that a later call may enlarge, so use it at once and
// do not keep it across calls.
kyCaseLoad& CSap2000Importer::CaseLoadOf(const kyRow& row)
{
    CkyStruct& m = *m_Target;
    const int position = LoadCasePosition(row);
    if (m.m_CaseLoads.size() < m.m_LoadCases.size())
        m.m_CaseLoads.resize(m.m_LoadCases.size());
    // With no load case at all, the fallback position 0 would lie outside the list.
    if (m.m_CaseLoads.empty())
        fail(row, "the model has no load case for the loads");
    return m.m_CaseLoads[static_cast<std::size_t>(position)];
}

// Each component that is not zero becomes a record of its own: F3=-10 with M1=2 gives directions 2
// and 3. Repeated rows for a joint add records and replace nothing.
void CSap2000Importer::Read_JOINT_LOADS_FORCE(const kyRow& row)
{
    const int joint = GetSap2000LineItemInt(row, "Joint");
    RequireJoint(joint, row);
    kyCaseLoad& c = CaseLoadOf(row);
    const char* items[] = {"F1", "F2", "F3", "M1", "M2", "M3"};
    for (int k = 0; k < 6; ++k) {
        const double v = GetSap2000LineItemDouble(row, items[k]);
        if (v == 0.0)
            continue;
        kyNdLoad l(joint);
        l.direction = k;
        l.value = v;
        c.ndLoads.push_back(l);
    }
}

// On a frame of length 6, a distance of 1.5 becomes 0.25. A frame of zero length returns false and
// leaves relative untouched, and the callers then drop the load. Needs the frame and both its
// joints to have been read.
bool CSap2000Importer::ConvertAbsDistance2RelDistance(double& relative, int member, double absolute,
                                                      const kyRow& row) const
{
    kyBm b;
    if (!FindRecordById(b, m_Target->m_Members, member, false))
        fail(row, kyFormat("frame %d is not in the CONNECTIVITY - FRAME table", member));
    kyNd ends[2];
    GatherElementNodes(ends, m_Target->m_Nodes, b);
    const double L = calc_distance(kyPoint(ends[0].x, ends[0].y, ends[0].z), kyPoint(ends[1].x, ends[1].y, ends[1].z));
    if (L == 0.0)
        return false;
    relative = absolute / L;
    return true;
}

void CSap2000Importer::Read_FRAME_LOADS_POINT(const kyRow& row)
{
    const int frame = GetSap2000LineItemInt(row, "Frame");
    if (!KnownFrame(frame, row))
        return;
    const bool moment = EqualNoCase(GetText(row, "Type"), "Moment");
    // Taken as the answer unless DistType says AbsDist, in which case the conversion below
    // overwrites it.
    double distance = GetSap2000LineItemDouble(row, "RelDist");
    if (EqualNoCase(GetText(row, "DistType"), "AbsDist") &&
        !ConvertAbsDistance2RelDistance(distance, frame, GetSap2000LineItemDouble(row, "AbsDist"), row))
        return;
    const kyFrameDirection dir = frame_direction(GetText(row, "Dir"));
    kyPtLoad p(frame);
    p.coordinate_type = dir.coordinateType;
    // Directions 0 to 2 are forces and 3 to 5 moments about the same axes, so a moment about
    // global Z is 2 + 3 = 5.
    p.direction = dir.force + (moment ? 3 : 0);
    const double value = GetSap2000LineItemDouble(row, moment ? "Moment" : "Force");
    // A Gravity force of 10 is stored as -10 along global Z.
    p.value = dir.negated ? -value : value;
    p.distance = distance;
    CaseLoadOf(row).ptLoads.push_back(p);
}

void CSap2000Importer::Read_FRAME_LOADS_DISTRIBUTED(const kyRow& row)
{
    const int frame = GetSap2000LineItemInt(row, "Frame");
    // KnownFrame is asked first, so a row for an unconnected frame stops the import even when it
    // holds a moment, which is not taken.
    if (!KnownFrame(frame, row) || EqualNoCase(GetText(row, "Type"), "Moment"))
        return;
    double a = GetSap2000LineItemDouble(row, "RelDistA"), b = GetSap2000LineItemDouble(row, "RelDistB");
    // Both ends have to convert. On a frame of length 8, distances 2 and 6 become 0.25 and 0.75.
    if (EqualNoCase(GetText(row, "DistType"), "AbsDist") &&
        (!ConvertAbsDistance2RelDistance(a, frame, GetSap2000LineItemDouble(row, "AbsDistA"), row) ||
         !ConvertAbsDistance2RelDistance(b, frame, GetSap2000LineItemDouble(row, "AbsDistB"), row)))
        return;
    const kyFrameDirection dir = frame_direction(GetText(row, "Dir"));
    // One sign serves both ends, so a load that varies along the frame keeps its shape.
    const double sign = dir.negated ? -1.0 : 1.0;
    kyLnLoad l(frame);
    l.coordinate_type = dir.coordinateType;
    l.direction = dir.force;
    l.distance1 = a;
    l.distance2 = b;
    l.value1 = sign * GetSap2000LineItemDouble(row, "FOverLA");
    l.value2 = sign * GetSap2000LineItemDouble(row, "FOverLB");
    CaseLoadOf(row).lnLoads.push_back(l);
}

void CSap2000Importer::Read_AREA_LOADS_UNIFORM(const kyRow& row)
{
    const int area = GetSap2000LineItemInt(row, "Area");
    if (!KnownArea(area, row))
        return;
    const std::string dir = GetText(row, "Dir");
    kyShellLoad l(area);
    l.value = GetSap2000LineItemDouble(row, "UnifLoad");
    // Local axis 0 remains in force if Dir matches none of the names below.
    l.coordinate_type = 0;
    l.direction = 0;
    // Each name leads to the coordinate type, 1 for global and 0 for local, and then the axis.
    // Matching is exact here, while frame_direction ignores case for its words.
    static const std::pair<const char*, std::pair<int, int>> dirs[] = {
        {"X", {1, 0}}, {"Y", {1, 1}}, {"Z", {1, 2}}, {"1", {0, 0}}, {"2", {0, 1}}, {"3", {0, 2}},
    };
    for (const auto& [name, cd] : dirs) {
        if (dir == name) {
            l.coordinate_type = cd.first;
            l.direction = cd.second;
        }
    }
    // Gravity acts down the file's vertical axis, as the frame loads take it.
    if (dir == "Gravity") {
        l.coordinate_type = 1;
        l.direction = 2;
        l.value = -l.value;
    }
    // s4 serves only to test whether the area has four corners. KnownArea has confirmed that the
    // area was read, so one not found there is a triangle.
    kyShell4 s4;
    kyCaseLoad& c = CaseLoadOf(row);
    (FindRecordById(s4, m_Target->m_Shell4s, area, false) ? c.shell4Loads : c.shell3Loads).push_back(l);
}

// The pressure acts along the shell's local normal, scaled by a joint pattern. The pattern values
// are looked up at once, so their table has to come before this one.
void CSap2000Importer::Read_AREA_LOADS_SURFACE_PRESSURE(const kyRow& row)
{
    const int area = GetSap2000LineItemInt(row, "Area");
    if (!KnownArea(area, row))
        return;
    std::vector<int> corners;
    kyShell4 s4;
    kyShell3 s3;
    const bool four = FindRecordById(s4, m_Target->m_Shell4s, area, false);
    if (four)
        corners = {s4.node1, s4.node2, s4.node3, s4.node4};
    else if (FindRecordById(s3, m_Target->m_Shell3s, area, false))
        corners = {s3.node1, s3.node2, s3.node3};
    else
        return;
    // The pattern's mean over the corners scales the pressure.
    const std::string pattern = GetText(row, "JtPattern");
    // A corner without a value counts as 0 but still divides the sum. Corner values 0, 0, 6, 6
    // give 3, so a pressure of 2 becomes a uniform load of 6.
    double w = 0.0;
    for (const int n : corners) {
        const auto it = m_JointPatternValues.find(std::to_string(n) + "***" + pattern);
        if (it != m_JointPatternValues.end())
            w += it->second / static_cast<double>(corners.size());
    }
    kyShellLoad l(area);
    l.coordinate_type = 0;
    l.direction = 2;
    l.value = GetSap2000LineItemDouble(row, "Pressure") * w;
    // Pressure on the top face pushes against the local normal, so the 6 of that case would become
    // -6.
    if (EqualNoCase(GetText(row, "Face"), "Top"))
        l.value = -l.value;
    kyCaseLoad& c = CaseLoadOf(row);
    (four ? c.shell4Loads : c.shell3Loads).push_back(l);
}
