/*
 * Turns a job's points, curves and subregions into a mesh of quadrilaterals with Gmsh.
 * Quad_Surface opens a session and drives one KitModel through build, mesh and collect, in that
 * order. The build step creates geometry and only records embeddings and refinements; the mesh
 * step synchronises, applies them and generates; the collect step copies nodes and elements into
 * the job. Curves are built once and coincident points merged, so neighbouring subregions share
 * Gmsh tags and their meshes match along common curves. An input error is reported to the job
 * first and then thrown as KitFailure, which Quad_Surface turns into a false result with empty
 * output.
 */
#include "quadmesher/GmshQuadSurface.h"

#include "quadmesher/MeshOutput.h"

#include <gmsh.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace kvsQuadMesher {

namespace {

// The zero defaults matter: planeOf starts its running sum from a plain Vec3.
struct Vec3 {
    double x = 0, y = 0, z = 0;
};
Vec3 operator+(Vec3 a, Vec3 b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Vec3 operator-(Vec3 a, Vec3 b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec3 operator*(double s, Vec3 a)
{
    return {s * a.x, s * a.y, s * a.z};
}
double dot(Vec3 a, Vec3 b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec3 cross(Vec3 a, Vec3 b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double norm(Vec3 a)
{
    return std::sqrt(dot(a, a));
}

// Thrown after the reason went to the sink.
struct KitFailure {};

// Arcs are cut into pieces of at most this angle: Gmsh takes circle arcs below pi only.
const double MAX_ARC_PIECE = 2.0 * M_PI / 3.0;
// Samples serve the polygon tests only; Gmsh gets the true arc. With pieces of at most 120 degrees
// a chord spans at most 7.5 degrees, so it strays from the arc by about 0.2 percent of the radius.
const int ARC_SAMPLES_PER_PIECE = 16;

// Every element is split into four (quads) or three (triangles) at the end so that all elements are quads;
// Gmsh therefore meshes at twice the asked size and the split brings it back.
const double SUBDIVISION = 2.0;

// One Gmsh session per job: its terminal off, its log sent to the job's sink, and the process locale that it
// changes put back.
class ProcessLocale {
public:
    // A null locale argument only queries. The answer is copied into a string because a later
    // setlocale call may overwrite the buffer it points to.
    ProcessLocale()
    {
        if (const char* locale = std::setlocale(LC_ALL, nullptr))
            m_locale = locale;
    }
    ~ProcessLocale()
    {
        if (!m_locale.empty())
            std::setlocale(LC_ALL, m_locale.c_str());
    }
    ProcessLocale(const ProcessLocale&) = delete;
    ProcessLocale& operator=(const ProcessLocale&) = delete;

private:
    std::string m_locale;
};

class GmshSession {
public:
    // Members are constructed before this body runs, so the locale is saved before Gmsh can change
    // it. The false argument keeps Gmsh from reading the user's configuration files, and the
    // logger starts before the model exists so that its messages are caught from the beginning.
    explicit GmshSession(const QuadSurfaceJob& job) : m_job(job)
    {
        gmsh::initialize(0, nullptr, false);
        gmsh::option::setNumber("General.Terminal", 0);
        gmsh::option::setNumber("General.Verbosity", 4);
        gmsh::option::setNumber("General.NumThreads", 1);
        gmsh::logger::start();
        gmsh::model::add("quadmesher");
    }
    // The rest of the log is fetched while the logger still runs. Exceptions are swallowed because
    // this destructor also runs while a KitFailure unwinds, where a second one would end the
    // process. The locale member is destroyed after this body, hence after finalize.
    ~GmshSession()
    {
        try {
            forwardLog();
            gmsh::logger::stop();
            gmsh::finalize();
        } catch (...) {
        }
    }
    GmshSession(const GmshSession&) = delete;
    GmshSession& operator=(const GmshSession&) = delete;

    // Gmsh returns the whole log at each call, so m_forwarded remembers how many lines were
    // already handled. After a call that saw 12 lines, one that sees 15 looks at the last three
    // only; this lets Quad_Surface and the destructor both call it without repeating lines.
    void forwardLog()
    {
        std::vector<std::string> log;
        gmsh::logger::get(log);
        for (std::size_t i = m_forwarded; i < log.size(); ++i)
            if (ForwardsGmshLine(log[i]))
                m_job.reportMessage(log[i] + "\n");
        m_forwarded = std::max(m_forwarded, log.size());
    }

private:
    // Put back also when initialising fails half way.
    ProcessLocale m_locale;
    const QuadSurfaceJob& m_job;
    std::size_t m_forwarded = 0;
};

// One curve of the job as Gmsh holds it, possibly in several pieces: a long arc or a polyline has
// one tag for each piece.
struct BuiltCurve {
    std::vector<int> tags; // Gmsh curves from start to end
    // Parallel to tags, each at least 1. These count the segments Gmsh makes, before the final
    // split halves them.
    std::vector<int> segments;
    int start = 0, end = 0; // Gmsh points
    // A polyline from start to end with both ends included; loop drops one end when it joins
    // curves.
    std::vector<Vec3> samples;
    double length = 0;
};

// A negative tag means the curve is run from its end to its start. The polygon closes implicitly:
// its first point is not repeated at the end.
struct Loop {
    std::vector<int> signedTags;
    std::vector<Vec3> polygon;
};

// A finer size around an internal point, inside its own subregion.
struct Refinement {
    int point = 0, surface = 0;
    // The size stays at fine up to radius and grows to coarse beyond it; coarse is never below
    // fine.
    double fine = 0, coarse = 0, radius = 0;
};

// The vectors u, v and normal form a right-handed orthonormal frame. They are set only when bValid
// is true.
struct Plane {
    Vec3 origin, u, v, normal;
    bool bValid = false;
};

// Holds everything that passes between the three steps. Each step relies on what the one before it
// left in the members, so they run once each and in the order build, mesh, collect.
class KitModel {
public:
    explicit KitModel(QuadSurfaceJob& job) : m_job(job) {}

    void build();
    void mesh();
    void collect();

private:
    [[noreturn]] void fail(const char* text)
    {
        m_job.reportMessage(text);
        throw KitFailure{};
    }
    // The placeholders are printf-like, so strings must be passed as c_str() and sizes cast to the
    // type that the format names.
    template <typename Arg, typename... Args> [[noreturn]] void fail(const char* format, Arg arg, Args... args)
    {
        m_job.reportMessage(formatText(format, arg, args...));
        throw KitFailure{};
    }

    const kyQsPoint& modelPoint(const std::string& curve, const std::string& name);
    int gmshPoint(Vec3 at, double size, const std::string& owner);
    const BuiltCurve& curve(int index);
    int curveIndex(const std::string& subregion, const std::string& name);
    double defaultStep(int index);
    Loop loop(const kyQsSubregion& sub, const std::vector<int>& curves, const char* what);
    bool inside(std::size_t sub, Vec3 p, bool bBoundaryCounts) const;
    void addTree(std::size_t sub, int surface, const kyQsCurveSet& tree);
    void addInternalPoint(const kyQsPoint& point);
    void addRefinement(const Refinement& r);
    // The points where curves of the mesh end are nodes already; an internal point there is not embedded again.
    void markEnds(int index)
    {
        // The curve must have been built already, because at() throws for an index that curve()
        // has not seen.
        m_pointsOnLines.insert(m_built.at(index).start);
        m_pointsOnLines.insert(m_built.at(index).end);
    }
    int gmshTotalSegments(int index, double step, int pieces);

    QuadSurfaceJob& m_job;
    std::map<std::string, int> m_pointByName;
    std::map<std::string, int> m_curveByName;
    // Keyed by x so that gmshPoint compares a new point with the few in a narrow band instead of
    // with all.
    std::multimap<double, std::pair<Vec3, int>> m_gmshPoints; // by x
    std::map<int, std::string> m_pointOwner;
    std::map<int, std::string> m_curveOwner;
    // Keyed by index into the job's curves. A map keeps its elements in place when others are
    // added, so a reference from curve() stays valid while further curves are built; loop relies
    // on this.
    std::map<int, BuiltCurve> m_built;
    // Zero means that no size was asked for; mesh skips such points.
    std::map<int, double> m_pointSize;
    // Points that will be mesh nodes anyway, as curve ends or as points already embedded. An
    // internal point found here is not embedded a second time.
    std::set<int> m_pointsOnLines;
    // This vector, the planes, the loops and the step vectors run parallel to the job's
    // subregions: index i means the same subregion in all of them.
    std::vector<int> m_surfaces;
    std::vector<Plane> m_planes;
    std::vector<std::vector<Loop>> m_loops; // outer loop first, then holes
    std::vector<double> m_coarseStep, m_fineStep;
    std::vector<int> m_fields;
    // Embedding and fields need the model synchronised, after every point and curve exists.
    std::vector<std::pair<int, std::vector<int>>> m_embeddedLines;
    std::vector<std::pair<int, int>> m_embeddedPoints;
    std::vector<Refinement> m_refinements;
    // A rough count, added up during build so that an excessive request fails before any meshing
    // starts.
    double m_estimatedNodes = 0;
};

// The name table is filled at the first lookup. The curve's name is needed only for the message
// when the point is missing.
const kyQsPoint& KitModel::modelPoint(const std::string& curveName, const std::string& name)
{
    if (m_pointByName.empty())
        for (std::size_t i = m_job.points.size(); i-- > 0;)
            m_pointByName[m_job.points[i].name] = static_cast<int>(i); // the first of a repeated name wins
    const auto found = m_pointByName.find(name);
    if (found == m_pointByName.end())
        fail(" Curve %s: point %s not found in POINTS section.\n", curveName.c_str(), name.c_str());
    return m_job.points[found->second];
}

// Points that coincide become one, so that curves meet where their points meet whatever their names.
int KitModel::gmshPoint(Vec3 at, double size, const std::string& owner)
{
    // Any pair tolerance with this point is below the window, since the other point lies within it.
    const double window = coincidenceTolerance(2.0 * norm(at) + 1.0);
    // Two points closer than the tolerance also differ in x by less than it, so scanning the band
    // in x misses no match.
    for (auto it = m_gmshPoints.lower_bound(at.x - window); it != m_gmshPoints.end() && it->first <= at.x + window;
         ++it) {
        const auto& [p, tag] = it->second;
        if (norm(p - at) < coincidenceTolerance(0.5 * (norm(p) + norm(at)))) {
            // A merged point keeps the smallest positive size asked of it, and the owner it had
            // first. A size of 0, as arc centres pass, leaves the stored size alone.
            if (size > 0 && (m_pointSize[tag] <= 0 || size < m_pointSize[tag]))
                m_pointSize[tag] = size;
            return tag;
        }
    }
    const int tag = gmsh::model::geo::addPoint(at.x, at.y, at.z);
    m_gmshPoints.emplace(at.x, std::make_pair(at, tag));
    m_pointOwner[tag] = owner;
    m_pointSize[tag] = size;
    return tag;
}

// Shared points are matched by name, not by position. If neighbours have steps 2 and 0.5 and a
// curve elsewhere has 0.1, the result is 0.5. It is 0 when no curve has a step, which the callers
// must handle.
double KitModel::defaultStep(int index)
{
    // A curve without a step takes the finest of the curves that share its points, else of all curves.
    const kyQsCurve& c = m_job.curves[index];
    double shared = 0, any = 0;
    for (const kyQsCurve& other : m_job.curves) {
        if (other.step <= 0)
            continue;
        any = any > 0 ? std::min(any, other.step) : other.step;
        for (const std::string& p : other.points)
            if (std::find(c.points.begin(), c.points.end(), p) != c.points.end())
                shared = shared > 0 ? std::min(shared, other.step) : other.step;
    }
    return shared > 0 ? shared : any;
}

// Gives the number of Gmsh segments for the whole curve. Length 9 with step 1 gives ceil(9 / 2) =
// 5 segments, and after the split 10 elements of 0.9. The 1e-9 keeps rounding noise in an exact
// quotient from adding a segment.
int KitModel::gmshTotalSegments(int index, double length, int pieces)
{
    const kyQsCurve& c = m_job.curves[index];
    double step = c.step > 0 ? c.step : defaultStep(index);
    if (step <= 0)
        step = length / 10.0;
    // The step is the largest element along the curve: never fewer segments than it asks.
    const double segments = std::ceil(length / (SUBDIVISION * step) - 1e-9);
    // Written as a negated comparison so that a NaN fails too. It must precede the cast below,
    // since converting a double too large for int is undefined.
    if (!(segments * SUBDIVISION <= static_cast<double>(std::max(m_job.limits.maxNodes, 0))))
        fail(" Curve %s: its step %g gives more nodes than MAX_NODEL_3D=%d.\n", c.name.c_str(), step,
             m_job.limits.maxNodes);
    return std::max(pieces, static_cast<int>(segments));
}

// Creates the curve in Gmsh at the first request and returns the stored one afterwards. Two
// subregions that name the same curve therefore get the same tags and the same division.
const BuiltCurve& KitModel::curve(int index)
{
    if (const auto found = m_built.find(index); found != m_built.end())
        return found->second;
    const kyQsCurve& c = m_job.curves[index];
    const char* n = c.name.c_str();
    BuiltCurve built;
    std::vector<Vec3> at;
    for (const std::string& p : c.points) {
        const kyQsPoint& point = modelPoint(c.name, p);
        at.push_back({point.x, point.y, point.z});
    }
    // May be 0 when no curve has a step; gmshPoint then records that no size was asked for.
    const double size = SUBDIVISION * (c.step > 0 ? c.step : defaultStep(index));
    std::vector<int> ends; // Gmsh points of the pieces' ends, start first
    std::vector<double> pieceLength;
    // The kind of a curve is read from its name: a leading C makes an arc, a leading QL straight
    // segments through its points, and other names a spline, or a line when there are just two
    // points.
    if (c.name[0] == 'C') {
        if (at.size() != 3)
            fail(" Curve %s: an arc is given by exactly three points.\n", n);
        // The circle through start, middle and end.
        const Vec3 a = at[1] - at[0], b = at[2] - at[0];
        // Perpendicular to the arc's plane, with a length of twice the triangle's area, so it
        // vanishes when the three points are in line.
        const Vec3 axb = cross(a, b);
        const double d = 2.0 * dot(axb, axb);
        // Since d is 2 |a|^2 |b|^2 sin^2 of the angle between a and b, the test depends on the
        // angle alone and not on the model's units. The equality also catches coinciding points,
        // where both sides are 0.
        if (d <= 1e-24 * std::pow(norm(a) * norm(b), 2))
            fail(" Curve %s: its three points lie on one line.\n", n);
        // The circumcentre of the triangle. For (0,0), (1,1), (2,0): a = (1,1), b = (2,0), axb =
        // -2 along z and d = 8; the bracket is (8,-8) + (0,8) = (8,0), which gives the centre
        // (1,0).
        const Vec3 centre = at[0] + (1.0 / d) * (dot(b, b) * cross(axb, a) + dot(a, a) * cross(b, axb));
        const double radius = norm(at[0] - centre);
        // With this direction the three points follow one another counterclockwise about the
        // normal. The angle of the end point, measured from the start, is therefore the sweep that
        // passes through the middle point, even when it exceeds pi.
        const Vec3 normal = (1.0 / norm(axb)) * axb;
        const Vec3 u = (1.0 / radius) * (at[0] - centre);
        const Vec3 v = cross(normal, u);
        auto angleOf = [&](Vec3 p) {
            const double t = std::atan2(dot(p - centre, v), dot(p - centre, u));
            // atan2 gives angles from -pi to pi; the shift brings them into 0 to 2 pi, so that a
            // sweep above pi is not taken for a negative one.
            return t < 0 ? t + 2.0 * M_PI : t;
        };
        const double sweep = angleOf(at[2]);
        // A half circle gives ceil(180 / 120) = 2 pieces of 90 degrees, a sweep of 300 degrees 3
        // pieces of 100.
        const int pieces = std::max(1, static_cast<int>(std::ceil(sweep / MAX_ARC_PIECE)));
        // The centre only defines the arc, so it carries no size. If another point already lies
        // there, that point is used.
        const int centreTag = gmshPoint(centre, 0, c.name);
        ends.push_back(gmshPoint(at[0], size, c.points[0]));
        for (int i = 1; i < pieces; ++i) {
            const double t = sweep * i / pieces;
            // Points where an arc is cut do not exist in the job, so they carry the curve's name
            // as owner.
            ends.push_back(gmshPoint(centre + radius * std::cos(t) * u + radius * std::sin(t) * v, size, c.name));
        }
        ends.push_back(gmshPoint(at[2], size, c.points[2]));
        for (int i = 0; i < pieces; ++i) {
            built.tags.push_back(
                gmsh::model::geo::addCircleArc(ends[i], centreTag, ends[i + 1], -1, normal.x, normal.y, normal.z));
            pieceLength.push_back(radius * sweep / pieces);
        }
        for (int k = 0; k <= pieces * ARC_SAMPLES_PER_PIECE; ++k) {
            const double t = sweep * k / (pieces * ARC_SAMPLES_PER_PIECE);
            built.samples.push_back(centre + radius * std::cos(t) * u + radius * std::sin(t) * v);
        }
    } else {
        if (at.size() < 2)
            fail(" Curve %s: a curve needs at least two points.\n", n);
        const bool bStraight = c.name.rfind("QL", 0) == 0 || at.size() == 2;
        // For a straight curve all points become ends, so ends[i] matches c.points[i] and at[i];
        // the loop below relies on that. For a spline only the first and last do.
        for (std::size_t i = 0; i < at.size(); ++i)
            if (bStraight || i == 0 || i + 1 == at.size())
                ends.push_back(gmshPoint(at[i], size, c.points[i]));
        if (bStraight) {
            for (std::size_t i = 0; i + 1 < ends.size(); ++i) {
                // Points merged by gmshPoint have the same tag, so this also finds two differently
                // named points at one place, between which no line can be drawn.
                if (ends[i] == ends[i + 1])
                    fail(" Curve %s: points %s and %s coincide.\n", n, c.points[i].c_str(), c.points[i + 1].c_str());
                built.tags.push_back(gmsh::model::geo::addLine(ends[i], ends[i + 1]));
                pieceLength.push_back(norm(at[i + 1] - at[i]));
            }
        } else {
            // A general curve passes through its points.
            std::vector<int> through{ends.front()};
            for (std::size_t i = 1; i + 1 < at.size(); ++i)
                through.push_back(gmshPoint(at[i], size, c.name));
            through.push_back(ends.back());
            built.tags.push_back(gmsh::model::geo::addSpline(through));
            double length = 0;
            for (std::size_t i = 0; i + 1 < at.size(); ++i)
                length += norm(at[i + 1] - at[i]);
            // The sum of the chords stands for the spline's length.
            pieceLength.push_back(length);
        }
        // For a spline these are its given points, so later tests of area and position see its
        // chords and not its curved course.
        built.samples = at;
    }
    for (double l : pieceLength)
        built.length += l;
    const int total = gmshTotalSegments(index, built.length, static_cast<int>(built.tags.size()));
    // The curve's segments shared out over its pieces by length, each piece at least one.
    double done = 0;
    int given = 0;
    for (std::size_t i = 0; i < built.tags.size(); ++i) {
        done += pieceLength[i];
        // Rounding the running total, not each share, keeps rounding errors from adding up.
        // Lengths 1 and 3 with 8 segments: the first piece goes up to lround(8 * 1 / 4) = 2, the
        // last up to 8, which gives 2 and 6.
        const int upTo = i + 1 == built.tags.size()
                             ? total
                             : std::max(given + 1, static_cast<int>(std::lround(total * done / built.length)));
        // Short pieces may use up the total before the last one is reached; it still gets one
        // segment, and the sum then exceeds the total.
        built.segments.push_back(std::max(1, upTo - given));
        given += built.segments.back();
        m_curveOwner[built.tags[i]] = c.name;
    }
    built.start = ends.front();
    built.end = ends.back();
    return m_built.emplace(index, std::move(built)).first->second;
}

// Fills its table at the first lookup, as modelPoint does. There is no return after the failure
// because fail never returns.
int KitModel::curveIndex(const std::string& subregion, const std::string& name)
{
    if (m_curveByName.empty())
        for (std::size_t i = m_job.curves.size(); i-- > 0;)
            m_curveByName[m_job.curves[i].name] = static_cast<int>(i); // the first of a repeated name wins
    if (const auto found = m_curveByName.find(name); found != m_curveByName.end())
        return found->second;
    fail(" Subregion %s: curve %s not found in CURVES section.\n", subregion.c_str(), name.c_str());
}

// The curves joined end to end into one closed loop, each turned as it must.
Loop KitModel::loop(const kyQsSubregion& sub, const std::vector<int>& curves, const char* what)
{
    const char* n = sub.name.c_str();
    if (curves.empty())
        fail(" Subregion %s: its %s has no curves.\n", n, what);
    Loop result;
    int first = 0, current = 0;
    for (std::size_t i = 0; i < curves.size(); ++i) {
        const BuiltCurve& c = curve(curves[i]);
        bool bForward = true;
        // The first curve has no predecessor, so its direction comes from the second: it runs
        // forward if its end touches either end of that curve, else backward. A curve that forms
        // the loop alone runs forward.
        if (i == 0) {
            if (curves.size() > 1) {
                const BuiltCurve& next = curve(curves[1]);
                bForward = c.end == next.start || c.end == next.end;
            }
            first = bForward ? c.start : c.end;
        } else if (c.start == current) {
            bForward = true;
        } else if (c.end == current) {
            bForward = false;
        } else {
            fail(" Subregion %s: curve %s of its %s does not join the curve before it.\n", n,
                 m_job.curves[curves[i]].name.c_str(), what);
        }
        current = bForward ? c.end : c.start;
        // Running backward reverses the order of the pieces as well as their signs: tags 5, 6, 7
        // become -7, -6, -5.
        for (std::size_t k = 0; k < c.tags.size(); ++k)
            result.signedTags.push_back(bForward ? c.tags[k] : -c.tags[c.tags.size() - 1 - k]);
        // The last sample in the direction of travel is dropped, since the next curve begins with
        // the same point; keeping it would put edges of zero length into the polygon.
        if (bForward)
            result.polygon.insert(result.polygon.end(), c.samples.begin(), c.samples.end() - 1);
        else
            result.polygon.insert(result.polygon.end(), c.samples.rbegin(), c.samples.rend() - 1);
    }
    // This also rejects a single curve whose start and end differ.
    if (current != first)
        fail(" Subregion %s: its %s is not closed.\n", n, what);
    return result;
}

// The polygon's plane by Newell's normal; a plane subregion must lie in it.
Plane planeOf(const std::vector<Vec3>& polygon)
{
    Plane plane;
    Vec3 normal;
    // The sum has twice the polygon's area as its length and points to the side from which the
    // polygon runs counterclockwise. The unit square (0,0), (1,0), (1,1), (0,1) gives (0,0,2).
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Vec3 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        normal = normal + Vec3{(a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y)};
    }
    const double length = norm(normal);
    if (polygon.size() < 3 || length == 0)
        return plane;
    plane.normal = (1.0 / length) * normal;
    plane.origin = polygon[0];
    // The axis must not be nearly parallel to the normal, or the cross product would be close to
    // zero. With the limit 0.9 its length is at least sqrt(1 - 0.81), about 0.44.
    const Vec3 axis = std::fabs(plane.normal.x) < 0.9 ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
    plane.u = cross(axis, plane.normal);
    plane.u = (1.0 / norm(plane.u)) * plane.u;
    plane.v = cross(plane.normal, plane.u);
    plane.bValid = true;
    return plane;
}

// Signed area in the plane's coordinates, and whether a point lies inside (even-odd rule).
double planeArea(const Plane& plane, const std::vector<Vec3>& polygon)
{
    // Positive for the loop from which the plane was made. A hole may run either way round, which
    // is why callers take the absolute value.
    double area = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Vec3 a = polygon[i] - plane.origin, b = polygon[(i + 1) % polygon.size()] - plane.origin;
        area += dot(a, plane.u) * dot(b, plane.v) - dot(b, plane.u) * dot(a, plane.v);
    }
    return 0.5 * area;
}

// The point is projected onto the plane, so its distance from the plane goes unnoticed here;
// inside() checks that first.
bool inPolygon(const Plane& plane, const std::vector<Vec3>& polygon, Vec3 p)
{
    const double px = dot(p - plane.origin, plane.u), py = dot(p - plane.origin, plane.v);
    bool bInside = false;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const double xi = dot(polygon[i] - plane.origin, plane.u), yi = dot(polygon[i] - plane.origin, plane.v);
        const double xj = dot(polygon[j] - plane.origin, plane.u), yj = dot(polygon[j] - plane.origin, plane.v);
        // Counts the edges crossed by a ray towards larger u. Comparing with > at both ends counts
        // a corner on the ray once and skips edges parallel to it, so the division never has a
        // zero divisor.
        if ((yi > py) != (yj > py) && px < (xj - xi) * (py - yi) / (yj - yi) + xi)
            bInside = !bInside;
    }
    return bInside;
}

double distanceToPolygon(const std::vector<Vec3>& polygon, Vec3 p)
{
    double best = std::numeric_limits<double>::max();
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Vec3 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        const double length2 = dot(b - a, b - a);
        // Clamping keeps the nearest point on the edge itself, not on its extension. An edge of
        // zero length is treated as its start point.
        const double t = length2 > 0 ? std::clamp(dot(p - a, b - a) / length2, 0.0, 1.0) : 0.0;
        best = std::min(best, norm(p - (a + t * (b - a))));
    }
    return best;
}

// Needs a valid plane and an outer loop. The flag decides the answer for a point on the outer
// boundary or on the edge of a hole.
bool KitModel::inside(std::size_t sub, Vec3 p, bool bBoundaryCounts) const
{
    const Plane& plane = m_planes[sub];
    const std::vector<Loop>& loops = m_loops[sub];
    const double scale = std::sqrt(std::fabs(planeArea(plane, loops[0].polygon)));
    // The tolerance follows the subregion's size but never drops below 1e-6: an area of 10000 has
    // scale 100 and tolerance 1e-4.
    const double tolerance = 1e-6 * std::max(1.0, scale);
    if (std::fabs(dot(p - plane.origin, plane.normal)) > tolerance)
        return false;
    // This comes before the crossing tests, whose answer for a point on an edge depends on
    // rounding.
    for (const Loop& l : loops)
        if (distanceToPolygon(l.polygon, p) < tolerance)
            return bBoundaryCounts;
    if (!inPolygon(plane, loops[0].polygon, p))
        return false;
    for (std::size_t h = 1; h < loops.size(); ++h)
        if (inPolygon(plane, loops[h].polygon, p))
            return false;
    return true;
}

// Checks a tree of lines inside a plane subregion and records its tags for embedding. It needs the
// subregion's plane and loops, so build calls it after those are stored.
void KitModel::addTree(std::size_t sub, int surface, const kyQsCurveSet& tree)
{
    const kyQsSubregion& s = m_job.subregions[sub];
    // The walk attaches, pass after pass, every curve that touches what it reached so far. A tree in pieces
    // never completes it: with the guard on that is the tree's error; without it the pieces are meshed as
    // they are, rather than walked for ever.
    std::vector<int> pending = tree.curves;
    std::set<int> reached;
    if (!pending.empty()) {
        reached.insert(curve(pending[0]).start);
        reached.insert(curve(pending[0]).end);
        pending.erase(pending.begin());
    }
    while (!pending.empty()) {
        bool bAttached = false;
        // The index advances only when nothing was erased, because erasing moves the next curve
        // into the same place. A curve attached here can let a later one attach in the same pass.
        for (std::size_t i = 0; i < pending.size();) {
            const BuiltCurve& c = curve(pending[i]);
            if (reached.count(c.start) || reached.count(c.end)) {
                reached.insert(c.start);
                reached.insert(c.end);
                pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
                bAttached = true;
            } else {
                ++i;
            }
        }
        if (bAttached)
            continue;
        // Unlike KitFailure this exception has no handler in Quad_Surface, so it is the caller who
        // must expect it.
        if (m_job.limits.bTreeLoopGuard)
            throw TreeException{tree.name};
        m_job.reportf(" Subregion %s: tree %s is not connected; its pieces are meshed as they are.\n", s.name.c_str(),
                      tree.name.c_str());
        break;
    }
    std::vector<int> tags;
    for (int index : tree.curves) {
        // The midpoint of each chord is tested strictly, its ends are not. A chord that runs along
        // the boundary has both ends on it and would pass without the midpoint test.
        const BuiltCurve& c = curve(index);
        // Its points may touch the boundary, its lines may not run along it or out of it.
        for (std::size_t k = 0; k + 1 < c.samples.size(); ++k)
            if (!inside(sub, c.samples[k], true) || !inside(sub, c.samples[k + 1], true) ||
                !inside(sub, 0.5 * (c.samples[k] + c.samples[k + 1]), false))
                fail(" Subregion %s: curve %s of tree %s does not lie inside the subregion.\n", s.name.c_str(),
                     m_job.curves[index].name.c_str(), tree.name.c_str());
        tags.insert(tags.end(), c.tags.begin(), c.tags.end());
        markEnds(index);
        m_fineStep[sub] =
            std::min(m_fineStep[sub], SUBDIVISION * c.length / std::max(1, static_cast<int>(c.segments.size())));
    }
    m_embeddedLines.emplace_back(surface, std::move(tags));
}

// Assigns the point to a subregion, embeds it unless it is a node already, and records a
// refinement if it has a step of its own.
void KitModel::addInternalPoint(const kyQsPoint& point)
{
    const Vec3 at{point.x, point.y, point.z};
    // The number of subregions serves as the mark for "not found" in both searches below.
    std::size_t sub = m_job.subregions.size();
    if (!point.subregion.empty()) {
        for (std::size_t i = 0; i < m_job.subregions.size(); ++i)
            if (m_job.subregions[i].name == point.subregion)
                sub = i;
        // The points of a region left out of the mesh are in the file all the same.
        if (sub == m_job.subregions.size()) {
            m_job.reportf(" Internal point %s: subregion %s is not meshed; the point is left out.\n",
                          point.name.c_str(), point.subregion.c_str());
            return;
        }
        if (m_job.subregions[sub].type != SUBREGION_PLANE)
            fail(" Internal point %s: internal points are meshed in PLANE subregions only.\n", point.name.c_str());
        if (!inside(sub, at, true))
            fail(" Internal point %s lies outside subregion %s.\n", point.name.c_str(), point.subregion.c_str());
    } else {
        // The search stops at the first plane subregion that holds the point, so a point on a
        // border shared by two goes to the one listed first.
        for (std::size_t i = 0; i < m_job.subregions.size() && sub == m_job.subregions.size(); ++i)
            if (m_job.subregions[i].type == SUBREGION_PLANE && inside(i, at, true))
                sub = i;
        if (sub == m_job.subregions.size())
            fail(" Internal point %s lies in no subregion.\n", point.name.c_str());
    }
    const bool bSized = point.bHasParameters && point.step > 0;
    const int tag = gmshPoint(at, bSized ? SUBDIVISION * point.step : 0, point.name);
    // The tag may belong to an existing point at the same place. If that is already a node,
    // embedding is skipped, but the refinement below still applies.
    if (!m_pointsOnLines.count(tag)) {
        m_embeddedPoints.emplace_back(m_surfaces[sub], tag);
        m_pointsOnLines.insert(tag);
        // The user's point, though an arc may have put its centre there first.
        m_pointOwner[tag] = point.name;
    }
    if (!bSized)
        return;
    const double fine = SUBDIVISION * point.step;
    const double radius = std::max(point.radius, 0.0);
    // The area of the refined disc, widened by one step, over the area of one element. Radius 2
    // and step 0.5 give pi * 6.25 / 0.25, about 79 nodes. The undoubled step is used because the
    // final nodes are counted.
    m_estimatedNodes += M_PI * (radius + point.step) * (radius + point.step) / (point.step * point.step);
    // The larger of the two sizes is taken so that the size never shrinks with distance from the
    // point.
    m_refinements.push_back({tag, m_surfaces[sub], fine, std::max(fine, m_coarseStep[sub]), radius});
}

// Chains three fields: the distance to the point, the size as a function of that distance, and a
// restriction to the point's own surface, without which elements across the border would be
// refined too.
void KitModel::addRefinement(const Refinement& r)
{
    const int distance = gmsh::model::mesh::field::add("Distance");
    gmsh::model::mesh::field::setNumbers(distance, "PointsList", {static_cast<double>(r.point)});
    const int threshold = gmsh::model::mesh::field::add("Threshold");
    gmsh::model::mesh::field::setNumber(threshold, "InField", distance);
    gmsh::model::mesh::field::setNumber(threshold, "SizeMin", r.fine);
    gmsh::model::mesh::field::setNumber(threshold, "SizeMax", r.coarse);
    gmsh::model::mesh::field::setNumber(threshold, "DistMin", r.radius);
    // The size grows linearly between DistMin and DistMax. Radius 1 and coarse 0.5 give the range
    // from 1 to 2.
    gmsh::model::mesh::field::setNumber(threshold, "DistMax", r.radius + 2.0 * r.coarse);
    const int restrict = gmsh::model::mesh::field::add("Restrict");
    gmsh::model::mesh::field::setNumber(restrict, "InField", threshold);
    gmsh::model::mesh::field::setNumbers(restrict, "SurfacesList", {static_cast<double>(r.surface)});
    m_fields.push_back(restrict);
}

// Handles all subregions first, then trees, then internal points, since each stage tests against
// what the earlier ones stored. Nothing is meshed here.
void KitModel::build()
{
    namespace geo = gmsh::model::geo;
    for (const kyQsSubregion& sub : m_job.subregions) {
        const char* n = sub.name.c_str();
        std::vector<int> boundary;
        // The edges are strung together in the order given, and loop does not reorder them, so
        // they must follow one another round the subregion.
        for (const auto& edge : sub.edges)
            for (const std::string& name : edge)
                boundary.push_back(curveIndex(sub.name, name));
        std::vector<Loop> loops{loop(sub, boundary, "boundary")};
        for (const kyQsCurveSet& hole : sub.holes)
            loops.push_back(loop(sub, hole.curves, ("hole " + hole.name).c_str()));
        double coarse = 0, fine = std::numeric_limits<double>::max();
        for (int index : boundary) {
            const BuiltCurve& c = curve(index);
            int segments = 0;
            for (int s : c.segments)
                segments += s;
            coarse = std::max(coarse, c.length / segments);
            fine = std::min(fine, c.length / segments);
        }
        // The plane comes from the outer loop alone; holes are then checked against it.
        Plane plane = planeOf(loops[0].polygon);
        int surface = 0;
        if (sub.type == SUBREGION_PLANE) {
            if (!plane.bValid)
                fail(" Subregion %s: its boundary encloses no area.\n", n);
            std::vector<int> wires;
            for (const Loop& l : loops) {
                const double scale = std::sqrt(std::fabs(planeArea(plane, loops[0].polygon)));
                for (Vec3 p : l.polygon)
                    if (std::fabs(dot(p - plane.origin, plane.normal)) > 1e-6 * std::max(1.0, scale))
                        fail(" Subregion %s: a PLANE subregion must lie in one plane.\n", n);
                wires.push_back(geo::addCurveLoop(l.signedTags));
            }
            // Gmsh takes the first curve loop as the outer boundary and the others as holes, which
            // matches the order in loops.
            surface = geo::addPlaneSurface(wires);
            double area = std::fabs(planeArea(plane, loops[0].polygon));
            for (std::size_t h = 1; h < loops.size(); ++h)
                area -= std::fabs(planeArea(plane, loops[h].polygon));
            m_estimatedNodes += area / (fine * fine);
        } else {
            // Gmsh fills a loop of three or four curves by transfinite interpolation, the nearest it has to
            // bilinear, cylindrical and revolved patches; a sphere's patch is filled on its sphere.
            if (!sub.holes.empty() || !sub.trees.empty())
                fail(" Subregion %s: holes and trees are meshed in PLANE subregions only.\n", n);
            // This counts Gmsh curves, not the job's. A patch with four edges, one of them an arc
            // cut in two, has five and is refused.
            if (loops[0].signedTags.size() < 3 || loops[0].signedTags.size() > 4)
                fail(" Subregion %s: a patch of this type must be bounded by three or four curves.\n", n);
            const int wire = geo::addCurveLoop(loops[0].signedTags);
            // The value -1 tells Gmsh that there is no sphere; only a sphere patch replaces it
            // with its centre point.
            int centre = -1;
            if (sub.type == SUBREGION_SPHERE)
                centre = gmshPoint({sub.parameters[0], sub.parameters[1], sub.parameters[2]}, 0, sub.name);
            surface = geo::addSurfaceFilling({wire}, -1, centre);
            m_estimatedNodes += 0.25 * std::pow(loops[0].polygon.size(), 2);
        }
        m_surfaces.push_back(surface);
        m_planes.push_back(plane);
        m_loops.push_back(std::move(loops));
        m_coarseStep.push_back(coarse * SUBDIVISION);
        m_fineStep.push_back(fine * SUBDIVISION);
        // Done before internal points are handled, so that one lying on a corner is recognised as
        // an existing node.
        for (int index : boundary)
            markEnds(index);
        for (const kyQsCurveSet& hole : sub.holes)
            for (int index : hole.curves)
                markEnds(index);
    }
    // Trees need the subregions' polygons, and internal points both.
    for (std::size_t i = 0; i < m_job.subregions.size(); ++i)
        for (const kyQsCurveSet& tree : m_job.subregions[i].trees)
            if (m_job.subregions[i].type == SUBREGION_PLANE)
                addTree(i, m_surfaces[i], tree);
    for (const kyQsPoint& point : m_job.points)
        if (point.bInternal)
            addInternalPoint(point);
    // The last check before meshing. A negative limit counts as 0.
    if (m_estimatedNodes > static_cast<double>(std::max(m_job.limits.maxNodes, 0)))
        fail(" The steps given ask for about %.0f nodes, more than MAX_NODEL_3D=%d.\n", m_estimatedNodes,
             m_job.limits.maxNodes);
}

// Synchronising must come first, because Gmsh's meshing calls see only geometry already
// transferred to the model. All constraints, sizes and options must then be set before generate.
void KitModel::mesh()
{
    gmsh::model::geo::synchronize();
    for (const auto& [surface, tags] : m_embeddedLines)
        gmsh::model::mesh::embed(1, tags, 2, surface);
    for (const auto& [surface, tag] : m_embeddedPoints)
        gmsh::model::mesh::embed(0, {tag}, 2, surface);
    for (const Refinement& r : m_refinements)
        addRefinement(r);
    // Gmsh wants the number of points, one more than the segments: 5 segments need 6 points.
    // Fixing the division on the curve gives the surfaces on both sides of it the same nodes.
    for (const auto& [index, c] : m_built)
        for (std::size_t i = 0; i < c.tags.size(); ++i)
            gmsh::model::mesh::setTransfiniteCurve(c.tags[i], c.segments[i] + 1);
    for (const auto& [tag, size] : m_pointSize)
        if (size > 0)
            gmsh::model::mesh::setSize({{0, tag}}, size);
    // Where several refinements overlap, the smallest size applies. Without any, no background
    // field is set and sizes come from the points and curves.
    if (!m_fields.empty()) {
        const int minimum = gmsh::model::mesh::field::add("Min");
        std::vector<double> fields(m_fields.begin(), m_fields.end());
        gmsh::model::mesh::field::setNumbers(minimum, "FieldsList", fields);
        gmsh::model::mesh::field::setAsBackgroundMesh(minimum);
    }
    for (std::size_t i = 0; i < m_surfaces.size(); ++i) {
        gmsh::model::mesh::setRecombine(2, m_surfaces[i]);
        // Gmsh has no refinement coefficient; the nearest it offers is how hard it smooths the elements of a
        // patch, so a larger REF buys more smoothing passes.
        const double ref = m_job.subregions[i].ref;
        // A ref of 0 gives one pass; 0.2 gives 1 + 0.2 / 0.05 = 5.
        gmsh::model::mesh::setSmoothing(2, m_surfaces[i], 1 + static_cast<int>(std::lround(ref / 0.05)));
    }
    gmsh::option::setNumber("Mesh.Algorithm", 6);
    // The simple recombination; the blossom one leaks inside Gmsh 4.8.
    gmsh::option::setNumber("Mesh.RecombinationAlgorithm", 0);
    // This performs the split into quadrilaterals that SUBDIVISION allows for; changing one
    // without the other gives elements of the wrong size.
    gmsh::option::setNumber("Mesh.SubdivisionAlgorithm", 1);
    gmsh::option::setNumber("Mesh.MeshSizeFromCurvature", 0);
    gmsh::option::setNumber("Mesh.MeshSizeExtendFromBoundary", 1);
    // First-order quadrilaterals have exactly four nodes, which collect relies on when it steps
    // through the node tags by four.
    gmsh::option::setNumber("Mesh.ElementOrder", 1);
    gmsh::model::mesh::generate(2);
}

// First gathers the nodes with their owners, then walks the elements surface by surface. A node
// enters the job only when an element uses it, so unused ones, such as a node at an arc's centre,
// stay out.
void KitModel::collect()
{
    // Keyed by dimension and tag together, because Gmsh numbers points, curves and surfaces
    // separately and the same tag can occur in each.
    std::map<std::pair<int, int>, std::string> ownerOf;
    for (const auto& [tag, name] : m_pointOwner)
        ownerOf[{0, tag}] = name;
    for (const auto& [tag, name] : m_curveOwner)
        ownerOf[{1, tag}] = name;
    for (std::size_t i = 0; i < m_surfaces.size(); ++i)
        ownerOf[{2, m_surfaces[i]}] = m_job.subregions[i].name;

    struct GmshNode {
        Vec3 at;
        // Points into ownerOf or to the static empty name. Neither changes after this, so the
        // pointer stays valid to the end of the method.
        const std::string* owner;
        // The node's number in the job, counted from 1; 0 means not yet added.
        int number = 0;
    };
    std::map<std::size_t, GmshNode> gmshNodes;
    gmsh::vectorpair entities;
    gmsh::model::getEntities(entities, -1);
    static const std::string none;
    for (const auto& [dim, tag] : entities) {
        if (dim > 2)
            continue;
        std::vector<std::size_t> tags;
        std::vector<double> coords, parametric;
        // The first false leaves out nodes on an entity's boundary. Each node is thus reported by
        // the entity it lies on, so a corner is owned by its point and not by a curve or surface
        // that meets there.
        gmsh::model::mesh::getNodes(tags, coords, parametric, dim, tag, false, false);
        const auto owner = ownerOf.find({dim, tag});
        for (std::size_t k = 0; k < tags.size(); ++k)
            gmshNodes[tags[k]] = {{coords[3 * k], coords[3 * k + 1], coords[3 * k + 2]},
                                  owner == ownerOf.end() ? &none : &owner->second};
    }
    const std::size_t limit = static_cast<std::size_t>(std::max(m_job.limits.maxNodes, 0));
    for (std::size_t i = 0; i < m_surfaces.size(); ++i) {
        std::vector<int> types;
        std::vector<std::vector<std::size_t>> elementTags, nodeTags;
        gmsh::model::mesh::getElements(types, elementTags, nodeTags, 2, m_surfaces[i]);
        for (std::size_t t = 0; t < types.size(); ++t) {
            // Type 3 is Gmsh's quadrilateral with four nodes. Anything else that holds elements is
            // an error, as the job's elements have four corners.
            if (types[t] != 3) {
                if (!elementTags[t].empty())
                    fail(" Subregion %s: the mesh kit left %d elements that are not quadrilaterals.\n",
                         m_job.subregions[i].name.c_str(), static_cast<int>(elementTags[t].size()));
                continue;
            }
            if (m_job.elements.size() + elementTags[t].size() > limit)
                fail(" More than MAX_NODEL_3D=%d elements were generated.\n", m_job.limits.maxNodes);
            for (std::size_t e = 0; e < elementTags[t].size(); ++e) {
                kyQsElement element;
                element.subregion = m_job.subregions[i].name;
                Vec3 corner[4];
                for (int k = 0; k < 4; ++k) {
                    const auto found = gmshNodes.find(nodeTags[t][4 * e + k]);
                    if (found == gmshNodes.end())
                        fail(" The mesh kit gave an element a node it does not know.\n");
                    GmshNode& node = found->second;
                    if (node.number == 0) {
                        if (m_job.nodes.size() >= limit)
                            fail(" More than MAX_NODEL_3D=%d nodes were generated.\n", m_job.limits.maxNodes);
                        m_job.nodes.push_back({*node.owner, node.at.x, node.at.y, node.at.z});
                        // Taken after the push, so the first node gets number 1.
                        node.number = static_cast<int>(m_job.nodes.size());
                    }
                    element.nodes[k] = node.number;
                    corner[k] = node.at;
                }
                // A folded or degenerate quad is what the kit could not repair.
                const Vec3 normal = cross(corner[2] - corner[0], corner[3] - corner[1]);
                // In a convex quad the turn at each corner points the same way as the product of
                // the diagonals. With corners (0,0), (1,0), (0.2,0.2), (0,1) that product is 0.4
                // but the turn at the third corner is -0.6, so the flag drops. The element is kept
                // all the same.
                for (int k = 0; k < 4; ++k)
                    if (dot(cross(corner[k] - corner[(k + 3) % 4], corner[(k + 1) % 4] - corner[k]), normal) <= 0)
                        m_job.bAllSingularRepaired = false;
                m_job.elements.push_back(std::move(element));
            }
        }
    }
}

} // namespace

// Holds back progress lines and the bare count of nodes and elements. The count must match word
// for word with nothing after it: "Info: 161 nodes 186 elements" is dropped, while the same line
// with one more word is passed on.
bool ForwardsGmshLine(const std::string& line)
{
    if (line.rfind("Progress:", 0) == 0)
        return false;
    // "Info: 161 nodes 186 elements"
    std::istringstream words(line);
    std::string info, nodesWord, elementsWord, rest;
    long nodes = 0, elements = 0;
    const bool count = static_cast<bool>(words >> info >> nodes >> nodesWord >> elements >> elementsWord) &&
                       !(words >> rest) && info == "Info:" && nodesWord == "nodes" && elementsWord == "elements";
    return !count;
}

// The entry point. It resets the job's output, so a job can be run again. True means that there
// are elements; whether all of them are well shaped is told by bAllSingularRepaired alone.
bool Quad_Surface(QuadSurfaceJob& job)
{
    job.nodes.clear();
    job.elements.clear();
    job.bAllSingularRepaired = true;
    try {
        // Created before the model and outside the inner try, so Gmsh outlives the model and is
        // still running when the handler below fetches its log.
        GmshSession session(job);
        KitModel model(job);
        try {
            model.build();
            model.mesh();
            session.forwardLog();
            model.collect();
        } catch (const std::string& error) {
            // Gmsh raises its errors as text; its log already holds them.
            session.forwardLog();
            job.reportf(" Mesh kit: %s\n", error.c_str());
            return false;
        }
    } catch (const KitFailure&) {
        // The collect step fills the job as it goes, so a failure half way, such as too many
        // nodes, leaves a partial mesh that must be removed.
        job.nodes.clear();
        job.elements.clear();
        return false;
    } catch (const std::string& error) {
        // Reached when Gmsh fails while the session is being opened; errors from the three steps
        // are handled by the inner block.
        job.reportf(" Mesh kit: %s\n", error.c_str());
        return false;
    }
    if (job.elements.empty()) {
        job.reportMessage(" The mesh kit generated no element.\n");
        return false;
    }
    return true;
}

} // namespace kvsQuadMesher
