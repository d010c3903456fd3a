/*
 * Turns a mesh model into the mesher's text input, reads such a text back into a mesh, and reads
 * the nodes and four-node elements the mesher puts out. Writing goes from collecting the curves
 * and points in use, through the limit checks, to the text, which replaces the region file only
 * when the checks pass. Reading rewinds the stream for each section and must take points, curves
 * and subregions in that order, because region items are checked against the curves already read.
 * Region files are read leniently, a malformed number becoming 0, while mesher output is read
 * strictly and refused at the first bad record. Both readers share the same line and word
 * splitting.
 */
#include "app/files/kyRegionFile.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <istream>
#include <optional>
#include <ostream>
#include <set>

#include "app/shell/kvsReplaceFile.h"
#include "fem/model/CkyStruct.h"
#include "tools/kvsHost.h"
#include "tools/kvsMemberChain.h"
#include "tools/kvsPlainFile.h"
#include "tools/kvsText.h"
#include "tools/kyException.h"

namespace {

// ReadLine stores at most this many characters of a line and reports a longer one as TooLong.
constexpr std::size_t kLineChars = 2559;
// The mesher keeps at most 253 bytes of the title line; the title is only a caption.
constexpr std::size_t kTitleBytes = 253;

// Six significant digits, used for steps, radii and REF values: 0.123456789 is written as
// 0.123457. Coordinates need more and go through Coordinate.
std::string Real(double v)
{
    return kyFormat("%g", v);
}

// Seventeen significant digits are enough for a double to read back as the same value; 0.1 is
// written as 0.10000000000000001.
std::string Coordinate(double v)
{
    return kyFormat("%.17g", v);
}

// Throws for a name the mesh does not hold, so a region that refers to a missing curve stops the
// export. WriteRegionFile catches the exception and shows its message.
const kyMeshCurve& CurveNamed(const kyMesh& mesh, const std::string& name)
{
    const auto it = mesh.curves.find(name);
    if (it == mesh.curves.end())
        throw kyException("invalid curve id");
    return it->second;
}

// The tree's curves as members between their two points, for the connectivity test.
bool TreeConnected(const kyMesh& mesh, const kyMeshTree& tree)
{
    std::vector<kyBm> members;
    for (const std::string& name : tree.curves) {
        const kyMeshCurve& c = CurveNamed(mesh, name);
        // Only type 1 curves, the two-point "QL" kind, can stand as members between two nodes. A
        // three-point "C" curve in a tree throws rather than counting as unconnected.
        if (c.type != 1 || c.points.size() < 2)
            throw kyException("invalid mesh curve type");
        kyBm m(static_cast<int>(members.size()) + 1);
        m.node1 = c.points[0];
        m.node2 = c.points[1];
        members.push_back(m);
    }
    return isConnected(members);
}

// Cuts the text to kTitleBytes and then drops bytes until it is valid UTF-8. If byte 253 is the
// first of a two-byte character, that one byte goes too and 252 remain.
std::string Title(const std::string& base)
{
    std::string title = base;
    if (title.size() > kTitleBytes) {
        title.resize(kTitleBytes);
        // Never end inside a multi-byte character.
        while (!title.empty() && !is_valid_utf8(title))
            title.pop_back();
    }
    // The title must stay on one line, or the remainder would be read as a line of its own ahead
    // of the POINTS heading.
    for (char& c : title)
        if (c == '\n' || c == '\r')
            c = ' ';
    return title;
}

// Lenient numbers: as far as the text is one, 0 when it is none (or no finite one).
double LenientReal(std::string_view s)
{
    // std::from_chars does not accept a leading plus sign, so it is taken off first.
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    double v = 0.0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // Trailing text is ignored, so "1.5abc" gives 1.5. "inf" and "nan" do parse, which is why the
    // finite test is needed to turn them into 0.
    return r.ec == std::errc() && std::isfinite(v) ? v : 0.0;
}

int LenientInt(std::string_view s)
{
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    int v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // "12abc" gives 12; an empty text, a word or a number too large for an int gives 0.
    return r.ec == std::errc() ? v : 0;
}

bool StartsNoCase(std::string_view s, std::string_view prefix)
{
    return s.size() >= prefix.size() && EqualNoCase(s.substr(0, prefix.size()), prefix);
}

std::string_view Trimmed(std::string_view s)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

// The items are views into the given line and hold only as long as its text is unchanged. Whatever
// is kept beyond the line must be copied.
std::vector<std::string_view> Items(std::string_view line)
{
    std::vector<std::string_view> items;
    std::size_t i = 0;
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
    while (i < line.size()) {
        while (i < line.size() && blank(line[i]))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && !blank(line[i]))
            ++i;
        if (i > start)
            items.push_back(line.substr(start, i - start));
    }
    return items;
}

// End means that not one character was left. A last line without its line end still counts as
// Text, and so does an empty line.
enum class kyLine { Text, TooLong, End };

// One line of at most kLineChars characters; the rest of a longer one is passed over, so reading goes on.
kyLine ReadLine(std::istream& is, std::string& line)
{
    line.clear();
    bool any = false, tooLong = false;
    for (int c = is.get(); c != std::char_traits<char>::eof(); c = is.get()) {
        any = true;
        if (c == '\n')
            break;
        // A longer line is still consumed up to its line end, so the next call starts on a fresh
        // line instead of in the middle of this one.
        if (line.size() < kLineChars)
            line.push_back(static_cast<char>(c));
        else
            tooLong = true;
    }
    if (!any)
        return kyLine::End;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return tooLong ? kyLine::TooLong : kyLine::Text;
}

// Any heading ends the current section, not only END, so POINTS ends where CURVES begins. The
// heading line is consumed, which does no harm because each section is found again from the start
// of the file.
bool IsSectionEnd(std::string_view line)
{
    const std::string_view t = Trimmed(line);
    return EqualNoCase(t, "END") || EqualNoCase(t, "POINTS") || EqualNoCase(t, "CURVES") ||
           EqualNoCase(t, "SUBREGIONS");
}

// Runs `item` on every item line of the section positioned by SeekRegionFileSection; `comment` sees the
// comment lines. False when a line is too long or `item` fails.
template <typename Item, typename Comment> bool ReadSection(std::istream& is, Item item, Comment comment)
{
    std::string line;
    for (;;) {
        const kyLine got = ReadLine(is, line);
        // The end of the file closes a section as END does, so a file without its END line is
        // still accepted.
        if (got == kyLine::End)
            return true;
        if (got == kyLine::TooLong)
            return false;
        const std::string_view t = Trimmed(line);
        if (t.empty())
            continue;
        // The asterisk must be the first character of the untrimmed line. With blanks before it,
        // the line goes to `item` as data.
        if (line.front() == '*') {
            comment(std::string_view(line));
            continue;
        }
        if (IsSectionEnd(t))
            return true;
        // The views handed to `item` point into `line`, which the next ReadLine overwrites.
        if (!item(Items(line)))
            return false;
    }
}

// The text of a "*** <kind>: <label>" comment, which names the next region, hole or tree.
std::string CommentLabel(std::string_view line, std::string_view kind)
{
    // "*** region: Deck" with the kind "region" gives "Deck". The prefix is matched with its exact
    // case and blanks, and a comment of another kind gives an empty text.
    const std::string prefix = "*** " + std::string(kind) + ": ";
    return line.substr(0, prefix.size()) == prefix ? std::string(Trimmed(line.substr(prefix.size()))) : std::string();
}

// A curve item of a region, hole or tree: its name when it names a curve of the right kind; an empty name for
// an item that names no curve (skipped); nothing when it names a missing one.
std::optional<std::string> CurveItem(const kyMesh& mesh, std::string_view item)
{
    std::string name;
    int type = 0;
    if (StartsNoCase(item, "QL")) {
        // The name is rebuilt from the number so that it matches the map's key however the item
        // was typed: "ql07" becomes "QL7".
        name = kyFormat("QL%d", LenientInt(item.substr(2)));
        type = 1;
    } else if (StartsNoCase(item, "C")) {
        name = kyFormat("C%d", LenientInt(item.substr(1)));
        type = 2;
    } else {
        return std::string();
    }
    const auto it = mesh.curves.find(name);
    // The type is compared as well, so a curve stored under the name but of the other kind counts
    // as missing.
    if (it == mesh.curves.end() || it->second.type != type)
        return std::nullopt;
    return name;
}

// Takes the items from `first` up to but not including `end`. It stops at the first curve the mesh
// does not have; names already appended stay in `curves`, so the caller must drop the list on
// false.
bool CurveItems(const kyMesh& mesh, const std::vector<std::string_view>& items, std::size_t first, std::size_t end,
                std::vector<std::string>& curves)
{
    for (std::size_t i = first; i < end; ++i) {
        const std::optional<std::string> name = CurveItem(mesh, items[i]);
        if (!name)
            return false;
        if (!name->empty())
            curves.push_back(*name);
    }
    return true;
}

void ShowMessage(const std::string& text)
{
    GetHost().MessageBox(text, "Ostrel", kyMB_OK, kyMB_ICONWARNING, kyIDOK);
}

} // namespace

// Gathers the curves named by active regions, their holes and their trees, with the points to
// write. A name that the mesh lacks throws from CurveNamed before anything is collected.
kyRegionFileEntities CollectRegionFileEntities(const kyMesh& mesh)
{
    std::set<std::string> used;
    const auto use = [&](const std::vector<std::string>& names) {
        for (const std::string& n : names) {
            // Called only for its check; the curve it returns is not needed here.
            CurveNamed(mesh, n);
            used.insert(n);
        }
    };
    for (const auto& [number, region] : mesh.regions) {
        if (region.inactive)
            continue;
        use(region.curves);
        for (const auto& [h, hole] : region.holes)
            use(hole.curves);
        for (const auto& [t, tree] : region.trees)
            use(tree.curves);
    }
    kyRegionFileEntities e;
    for (const auto& [name, curve] : mesh.curves) {
        if (used.count(name))
            e.curves.emplace(name, curve);
        // A type 2 curve has three points and any other two. The smaller of that and the stored
        // count is used, so a short point list is not read past its end.
        const std::size_t n = std::min<std::size_t>(curve.points.size(), curve.type == 2 ? 3 : 2);
        for (std::size_t i = 0; i < n; ++i) {
            const std::string point = kyFormat("P%d", curve.points[i]);
            // A point number the mesh does not have is left out without an error here. A point
            // shared by several curves is entered once, under its name.
            if (const auto it = mesh.points.find(point); it != mesh.points.end())
                e.points.emplace(point, it->second);
        }
    }
    return e;
}

// Returns the message for the first limit exceeded, or an empty text when the model can be
// written. It can also throw, from TreeConnected, so it has to be called inside the same try block
// as CollectRegionFileEntities.
std::string MeshModelLimitFailure(const CkyStruct& model)
{
    const kyMesh& mesh = model.m_Mesh;
    // A negative limit is raised to 0 before the cast; -1 turned into std::size_t would be the
    // largest value and let any number of regions through.
    if (mesh.regions.size() > static_cast<std::size_t>(std::max(model.m_nMaxSubregions, 0)))
        return kyFormat("The number of regions (%d) in the mesh model is greater than the maximum sub-regions allowed "
                        "(%d)",
                        static_cast<int>(mesh.regions.size()), model.m_nMaxSubregions);
    if (mesh.points.size() > kMeshMaxPoints)
        return kyFormat("Total number of control points in the mesh model must be less than %d",
                        static_cast<int>(kMeshMaxPoints));
    if (mesh.curves.size() > kMeshMaxCurves)
        return kyFormat("Total number of curves in the mesh model must be less than %d",
                        static_cast<int>(kMeshMaxCurves));
    // This limit holds for the whole mesh, so the counts are summed over the regions first. The
    // tree, hole and curve limits below hold for one region, hole or tree.
    std::size_t internal = 0;
    for (const auto& [number, region] : mesh.regions)
        internal += region.internalPoints.size();
    if (internal > kMeshMaxInternalPoints)
        return kyFormat("Total number of internal points cannnot exceed %d", static_cast<int>(kMeshMaxInternalPoints));
    for (const auto& [number, region] : mesh.regions) {
        const char* r = region.label.c_str();
        if (region.trees.size() > kMeshMaxTreesPerRegion)
            return kyFormat("Region %s contains too many trees (%d)", r, static_cast<int>(kMeshMaxTreesPerRegion));
        if (region.holes.size() > kMeshMaxHolesPerRegion)
            return kyFormat("Region %s contains too many holes (%d)", r, static_cast<int>(kMeshMaxHolesPerRegion));
        for (const auto& [h, hole] : region.holes)
            if (hole.curves.size() > kMeshMaxCurvesPerHole)
                return kyFormat("Hole %s in region %s contains more curves than allowed (%d)", hole.label.c_str(), r,
                                static_cast<int>(kMeshMaxCurvesPerHole));
        for (const auto& [t, tree] : region.trees)
            if (tree.curves.size() > static_cast<std::size_t>(std::max(model.m_nMaxCurvesPerTree, 0)))
                return kyFormat("Tree %s in region %s contains more curves than allowed (%d)", tree.label.c_str(), r,
                                model.m_nMaxCurvesPerTree);
    }
    // Connectivity is tested last, after the counts. Inactive regions are included, so a tree in
    // one of them can still stop the export.
    for (const auto& [number, region] : mesh.regions)
        for (const auto& [t, tree] : region.trees)
            if (!TreeConnected(mesh, tree))
                return kyFormat("Unconnected tree are encountered in region %s", region.label.c_str());
    return {};
}

// Writes the sections in the order POINTS, CURVES, SUBREGIONS, END. The "*** " comments carry the
// labels, which ReadRegionFileSubregions picks up again; the item lines carry only numbers.
void WriteRegionFileText(std::ostream& os, const std::string& title, const kyMesh& mesh,
                         const kyRegionFileEntities& entities)
{
    os << Title(title) << '\n' << "POINTS\n";
    for (const auto& [name, p] : entities.points)
        os << name << ' ' << Coordinate(p.x) << ' ' << Coordinate(p.y) << ' ' << Coordinate(p.z) << '\n';
    for (const auto& [number, region] : mesh.regions) {
        if (region.internalPoints.empty())
            continue;
        os << "*** internal points in region " << region.label << '\n';
        for (const kyMeshInternalPoint& p : region.internalPoints)
            os << "PINT" << p.number << ' ' << Coordinate(p.x) << ' ' << Coordinate(p.y) << ' ' << Coordinate(p.z)
               << " R" << number << " STEP " << Real(p.step) << " RAD " << Real(p.radius) << '\n';
    }
    os << "CURVES\n";
    for (const auto& [name, c] : entities.curves) {
        os << name;
        // The number of point items is fixed by the type, and a missing point is written as P0.
        // That keeps the step where ReadRegionFileCurves expects it: item 4 of "QL1 P1 P2 STEP
        // 0.5" and item 5 of "C1 P1 P2 P3 STEP 0.5", counting from 0.
        const std::size_t n = c.type == 2 ? 3 : 2;
        for (std::size_t i = 0; i < n; ++i)
            os << " P" << (i < c.points.size() ? c.points[i] : 0);
        os << " STEP " << Real(c.step) << '\n';
    }
    os << "SUBREGIONS\n";
    const auto curveList = [&os](const std::vector<std::string>& curves) {
        for (const std::string& c : curves)
            os << c << ' ';
    };
    for (const auto& [number, region] : mesh.regions) {
        if (region.inactive)
            continue;
        // The label comment must come directly before its item line, because the reader gives a
        // label to the next item only.
        os << "*** region: " << region.label << '\n' << 'R' << number << " PLANE ";
        curveList(region.curves);
        os << " REF " << Real(region.ref) << '\n';
        for (const auto& [h, hole] : region.holes) {
            os << "*** hole: " << hole.label << '\n' << 'H' << h << ' ';
            curveList(hole.curves);
            os << '\n';
        }
        for (const auto& [t, tree] : region.trees) {
            os << "*** tree: " << tree.label << '\n' << 'T' << t << ' ';
            curveList(tree.curves);
            os << '\n';
        }
    }
    os << "END\n";
}

// Removes the mesher's log and output files that belong to this base name, so that an earlier
// run's results do not remain beside a new region file.
void DeleteMeshSideFiles(const std::string& base)
{
    for (const char* extension : {kMesherLogExtension, kMesherOutputExtension}) {
        const std::string path = base + extension;
        // A folder or device of that name is not the mesher's.
        if (FileKindOf(path) != kyFileKind::Regular)
            continue;
        // With the error code overload a file that cannot be removed raises no exception; the
        // result is deliberately not looked at and the export goes on.
        std::error_code ec;
        std::filesystem::remove(path, ec);
    }
}

// Returns true only when the region file was replaced. Each way of failing shows its own message
// first, so the caller need not report it again.
bool WriteRegionFile(const CkyStruct& model, const std::string& base)
{
    if (model.m_Mesh.regions.empty()) {
        ShowMessage("There is no mesh region defined.");
        return false;
    }
    kyRegionFileEntities entities;
    try {
        entities = CollectRegionFileEntities(model.m_Mesh);
        if (const std::string failure = MeshModelLimitFailure(model); !failure.empty()) {
            ShowMessage(failure);
            return false;
        }
    } catch (const kyException& e) {
        ShowMessage(e.message + "\nNo mesh file was written.");
        return false;
    }
    // Done only after the model has passed its checks, so a refused model leaves the earlier
    // mesher files in place.
    DeleteMeshSideFiles(base);
    const std::string path = base + kRegionFileExtension;
    // The base path doubles as the title line. The callback reports a stream that went bad while
    // writing as Failed, which then shows up as a result other than Replaced.
    const kyReplaceResult written = ReplaceFile(path, false, [&](std::ostream& os) {
        WriteRegionFileText(os, base, model.m_Mesh, entities);
        return os ? kyReplaceBody::Keep : kyReplaceBody::Failed;
    });
    if (written != kyReplaceResult::Replaced) {
        ShowMessage(kyFormat("Error open file %s", path.c_str()) +
                    (written == kyReplaceResult::NotRegular ? kNotRegularFileNote : ""));
        return false;
    }
    return true;
}

// `segments` must be positive, as the step is divided by it.
void WriteCircleRegionFile(std::ostream& os, const std::string& title, double radius, int segments)
{
    constexpr double kPi = 3.141592654;
    os << Title(title) << '\n' << "POINTS\n";
    for (int i = 1; i <= 6; ++i) {
        const double a = (i - 1) * kPi / 6.0;
        os << 'P' << i << ' ' << Coordinate(radius * std::cos(a)) << ' ' << Coordinate(radius * std::sin(a)) << ' ' << 0
           << '\n';
    }
    os << "PINT0 0 0 0\n";
    // The step is the circumference divided by the number of segments: a radius of 2 with 8
    // segments gives 1.5708.
    const std::string step = Real(radius * 6.283185308 / segments);
    // The curves are chained end to end, P1 to P5, P5 to P3 and P3 back to P1, so that together
    // they close the boundary of the one region.
    os << "CURVES\n"
       << "C1 P1 P6 P5 STEP " << step << '\n'
       << "C2 P5 P4 P3 STEP " << step << '\n'
       << "C3 P3 P2 P1 STEP " << step << '\n'
       << "SUBREGIONS\n"
       << "R1 PLANE C1 C2 C3 REF 0\n"
       << "END\n";
}

// Leaves the stream just after the heading line, where ReadSection starts. When the heading is not
// found, the stream is left at its end.
bool SeekRegionFileSection(std::istream& is, std::string_view name)
{
    // An earlier section may have run to the end of the file. Its failure state must be cleared
    // first, or seekg would do nothing.
    is.clear();
    is.seekg(0);
    std::string line;
    for (kyLine got = ReadLine(is, line); got != kyLine::End; got = ReadLine(is, line))
        if (got == kyLine::Text && !line.empty() && line.front() != '*' && EqualNoCase(Trimmed(line), name))
            return true;
    return false;
}

bool ReadRegionFilePoints(std::istream& is, kyMesh& mesh,
                          std::map<int, std::vector<kyMeshInternalPoint>>& internalPoints)
{
    // The result is not needed: without the heading the stream stands at its end, and ReadSection
    // then returns true with no items. The curve and subregion readers rely on the same.
    SeekRegionFileSection(is, "POINTS");
    return ReadSection(
        is,
        [&](const std::vector<std::string_view>& items) {
            if (items.size() < 4)
                return false;
            // PINT must be tested before P, since it begins with P too and would otherwise be
            // stored as an ordinary point.
            if (StartsNoCase(items[0], "PINT")) {
                if (items.size() < 9)
                    return false;
                kyMeshInternalPoint p(LenientInt(items[0].substr(4)));
                p.label = kyFormat("PINT%d", p.number);
                p.x = LenientReal(items[1]);
                p.y = LenientReal(items[2]);
                p.z = LenientReal(items[3]);
                // The item is "R" followed by the region's number, so "R2" gives 2. The words STEP
                // and RAD at items 5 and 7 are not checked; only their values at 6 and 8 are read.
                p.region = LenientInt(items[4].substr(std::min<std::size_t>(1, items[4].size())));
                p.step = LenientReal(items[6]);
                p.radius = LenientReal(items[8]);
                // Kept apart by region number because the regions are not read yet; ReadRegionFile
                // hands the points over at the end.
                internalPoints[p.region].push_back(p);
            } else if (StartsNoCase(items[0], "P")) {
                kyMeshPoint p(LenientInt(items[0].substr(1)));
                p.label = kyFormat("P%d", p.number);
                p.x = LenientReal(items[1]);
                p.y = LenientReal(items[2]);
                p.z = LenientReal(items[3]);
                mesh.points[p.label] = p;
            }
            return true;
        },
        [](std::string_view) {});
}

bool ReadRegionFileCurves(std::istream& is, kyMesh& mesh)
{
    SeekRegionFileSection(is, "CURVES");
    return ReadSection(
        is,
        [&](const std::vector<std::string_view>& items) {
            // Five items are the least a two-point curve needs: name, two points, STEP and its
            // value. A three-point curve needs six and is refused with fewer.
            if (items.size() < 5)
                return false;
            kyMeshCurve c;
            std::size_t stepItem = 4;
            if (StartsNoCase(items[0], "QL")) {
                c.number = LenientInt(items[0].substr(2));
                c.label = kyFormat("QL%d", c.number);
                c.type = 1;
                c.points = {LenientInt(items[1].substr(1)), LenientInt(items[2].substr(1))};
            } else if (StartsNoCase(items[0], "C") && items.size() >= 6) {
                c.number = LenientInt(items[0].substr(1));
                c.label = kyFormat("C%d", c.number);
                c.type = 2;
                c.points = {LenientInt(items[1].substr(1)), LenientInt(items[2].substr(1)),
                            LenientInt(items[3].substr(1))};
                stepItem = 5;
            } else {
                return false;
            }
            c.step = LenientReal(items[stepItem]);
            // A curve given twice, or already in the mesh under this name, is replaced by the
            // later one.
            mesh.curves[c.label] = c;
            return true;
        },
        [](std::string_view) {});
}

bool ReadRegionFileSubregions(std::istream& is, kyMesh& mesh)
{
    SeekRegionFileSection(is, "SUBREGIONS");
    // The region that following H and T items belong to. It points into mesh.regions and stays in
    // use while further regions are added, so it depends on a container that does not move its
    // elements.
    kyMeshRegion* current = nullptr;
    // The "*** region: " comment before an item line names it, so that a written model reads back whole.
    std::string regionLabel, holeLabel, treeLabel;
    return ReadSection(
        is,
        [&](const std::vector<std::string_view>& items) {
            const std::string_view first = items[0];
            if (StartsNoCase(first, "R")) {
                // Six items mean at least two curves: "R1 PLANE C1 C2 REF 0" passes, and with one
                // curve fewer the line is refused.
                if (items.size() < 6 || !EqualNoCase(items[1], "PLANE"))
                    return false;
                kyMeshRegion region(LenientInt(first.substr(1)));
                region.label = regionLabel.empty() ? kyFormat("R%d", region.number) : regionLabel;
                // Items 0 and 1 are the number and PLANE, and the last two are REF and its value;
                // what lies between are the curves.
                if (!CurveItems(mesh, items, 2, items.size() - 2, region.curves))
                    return false;
                region.ref = LenientReal(items.back());
                // Assigning the whole region discards the holes, trees and internal points of an
                // earlier one with the same number. Internal points therefore have to be added
                // after this section.
                current = &(mesh.regions[region.number] = region);
            } else if (StartsNoCase(first, "H") || StartsNoCase(first, "T")) {
                const bool hole = StartsNoCase(first, "H");
                // A hole needs at least two curves and a tree one. Either is refused when no
                // region item came before it.
                if (items.size() < (hole ? 3u : 2u) || !current)
                    return false;
                const int number = LenientInt(first.substr(1));
                std::vector<std::string> curves;
                if (!CurveItems(mesh, items, 1, items.size(), curves))
                    return false;
                const std::string& label = hole ? holeLabel : treeLabel;
                if (hole) {
                    kyMeshHole h(number);
                    h.label = label.empty() ? kyFormat("H%d", number) : label;
                    h.curves = std::move(curves);
                    current->holes[number] = h;
                } else {
                    kyMeshTree t(number);
                    t.label = label.empty() ? kyFormat("T%d", number) : label;
                    t.curves = std::move(curves);
                    current->trees[number] = t;
                }
            }
            // A label serves one item line only; otherwise an uncommented item would inherit the
            // label of the one before.
            regionLabel.clear(), holeLabel.clear(), treeLabel.clear();
            return true;
        },
        [&](std::string_view line) {
            // Each comment line sets the three labels anew, two or all of them to empty, so only
            // the last comment before an item counts.
            regionLabel = CommentLabel(line, "region");
            holeLabel = CommentLabel(line, "hole");
            treeLabel = CommentLabel(line, "tree");
        });
}

// Returns an empty text on success, else the message for the section that failed. What the file
// gives is added to the mesh, replacing entries with the same number or name.
std::string ReadRegionFile(std::istream& is, kyMesh& mesh)
{
    // Works on a copy that is moved back only at the end, so a failure in any section leaves the
    // caller's mesh as it was.
    kyMesh read = mesh;
    std::map<int, std::vector<kyMeshInternalPoint>> internalPoints;
    if (!ReadRegionFilePoints(is, read, internalPoints))
        return "Error reading POINTS section in the file";
    if (!ReadRegionFileCurves(is, read))
        return "Error reading CURVES section in the file";
    if (!ReadRegionFileSubregions(is, read))
        return "Error reading Regions section in the file";
    for (auto& [number, points] : internalPoints) {
        // Internal points may name a region that no item line gave. Such a region is created here
        // with a default label instead of losing the points.
        auto [it, added] = read.regions.try_emplace(number, kyMeshRegion(number));
        if (added)
            it->second.label = kyFormat("R%d", number);
        it->second.internalPoints = std::move(points);
    }
    mesh = std::move(read);
    return {};
}

namespace {

// Unlike LenientInt, the whole text must be the number: "12.0" and "12abc" are refused, and so is
// a leading plus sign.
bool WholeInt(std::string_view s, int& v)
{
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool WholeReal(std::string_view s, double& v)
{
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(v);
}

// Moves a number from the mesher's numbering, which starts at 1, into the model's. The comparison
// is made before the addition, so the sum cannot overflow; `offset` is expected not to be
// negative.
bool Offset(int number, int offset, int& out)
{
    if (number < 1 || number > INT_MAX - offset)
        return false;
    out = number + offset;
    return true;
}

} // namespace

// Reads the records in whatever order they come, shifts their numbers by the offsets and returns
// both lists sorted by number. Throws on the first damaged, repeated or dangling record, so a
// partial mesh is never returned.
kyMeshOutput ReadMeshOutput(std::istream& is, int nodeOffset, int shellOffset)
{
    kyMeshOutput out;
    // Holds the node numbers as the file gives them, before the offset, both to find repeated
    // nodes and to check the element corners.
    std::set<int> nodes;
    std::string line;
    int lineNumber = 0;
    const auto bad = [&lineNumber] {
        return kyException(kyFormat("Error reading mesh output file, line = %d", lineNumber));
    };
    for (kyLine got = ReadLine(is, line); got != kyLine::End; got = ReadLine(is, line)) {
        ++lineNumber;
        // The mesher writes "Node : " and "Element : " first; the title line before them is the model's path.
        const std::vector<std::string_view> items = Items(line);
        // Lines that are not records are skipped, even overlong ones. A line that is too long is
        // an error only when it begins as a record, as its values may have been cut.
        if (items.size() < 2 || items[1] != ":" || (items[0] != "Node" && items[0] != "Element"))
            continue;
        const bool node = items[0] == "Node";
        // A node record is "Node : 5 x y z", six items; an element record has a number and four
        // corners, seven items.
        if (got == kyLine::TooLong || items.size() < (node ? 6u : 7u))
            throw bad();
        int number = 0;
        if (!WholeInt(items[2], number))
            throw bad();
        if (node) {
            kyNd n;
            // With an offset of 100, node 5 is stored as 105, while the set receives 5. The
            // insertion fails for a number already seen, which makes a repeated node an error at
            // its own line.
            if (!Offset(number, nodeOffset, n.number) || !nodes.insert(number).second || !WholeReal(items[3], n.x) ||
                !WholeReal(items[4], n.y) || !WholeReal(items[5], n.z))
                throw bad();
            n.newNumber = n.number;
            out.nodes.push_back(n);
        } else {
            kyShell4 s;
            if (!Offset(number, shellOffset, s.number))
                throw bad();
            s.newNumber = s.number;
            int* corners[4] = {&s.node1, &s.node2, &s.node3, &s.node4};
            for (int k = 0; k < 4; ++k) {
                int corner = 0;
                // Corners are node numbers and so take the node offset; only the element's own
                // number takes the shell offset.
                if (!WholeInt(items[3 + k], corner) || !Offset(corner, nodeOffset, *corners[k]))
                    throw bad();
            }
            s.status |= 1;
            out.shells.push_back(s);
        }
    }
    // Elements may come before their nodes in a file; their corners are checked once all are read.
    for (const kyShell4& s : out.shells)
        for (int corner : {s.node1, s.node2, s.node3, s.node4})
            if (!nodes.count(corner - nodeOffset))
                throw kyException(kyFormat("Error reading mesh output file: element %d uses node %d, which the "
                                           "file does not give",
                                           s.number - shellOffset, corner - nodeOffset));
    const auto byNumber = [](const auto& a, const auto& b) { return a.number < b.number; };
    std::stable_sort(out.nodes.begin(), out.nodes.end(), byNumber);
    std::stable_sort(out.shells.begin(), out.shells.end(), byNumber);
    // Once sorted, equal numbers stand side by side, so comparing neighbours finds any repeated
    // element.
    if (std::adjacent_find(out.shells.begin(), out.shells.end(), [](const kyShell4& a, const kyShell4& b) {
            return a.number == b.number;
        }) != out.shells.end())
        throw kyException("Error reading mesh output file: an element number is given twice");
    return out;
}

// A path that is not a regular file is not opened, and gives the same error as one that cannot be
// opened. Binary mode is fine for either line end, since ReadLine strips the CR itself.
kyMeshOutput ReadMeshOutputFile(const std::string& path, int nodeOffset, int shellOffset)
{
    std::ifstream in;
    if (IsRegularFile(path))
        in.open(path, std::ios::binary);
    if (!in.is_open())
        throw kyException(kyFormat("Error opening file %s", path.c_str()));
    return ReadMeshOutput(in, nodeOffset, shellOffset);
}
