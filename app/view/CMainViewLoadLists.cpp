/*
 * Records the display lists for nodal loads, masses, member loads, surface loads, area loads and
 * thermal loads. A builder opens the list of its slot, leaves early if its loads are hidden, then
 * walks the shown load cases, sets the case's colour and sends arrows, quads or texts to the sink.
 * Positions come from the displayed, deformed nodes, while member lengths and local axes come from
 * the undeformed ones. Surface loads have two lists that share one walk: BuildShellLoadList
 * records the full one and sets m_bMovingLoadsStale, and BuildMovingLists records the thinned one
 * when that flag is set. A failed record lookup leaves a builder as an exception.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <set>

#include "app/shell/CMainDoc.h"
#include "app/view/CMainViewCore.h"
#include "app/view/kyListScope.h"
#include "app/view/kyMemberDiagram.h"
#include "fem/elements/CkyBmGroup.h"
#include "fem/elements/CkyShell4Group.h"
#include "fem/model/kvsRecordLookup.h"
#include "tools/kvsConstants.h"

namespace {

using S = DisplayListSlot;

// The entries of m_bLoadTypeShown.
enum LoadType {
    NodalType = 0,
    PointType = 1,
    LineType = 2,
    SurfaceType = 3,
    MassType = 4,
    AreaType = 5,
    ThermalType = 6
};

// Past this many loads of a kind in one case, arrows are drawn without heads.
constexpr std::size_t kMaxLoadsWithHeads = 1000;

// Indexed by a load's direction code: 0 to 2 directly for forces, and 3 to 5 less 3 for moments,
// so code 4 is the moment about the second axis.
const kyPoint kGlobalAxes[3] = {kyPoint(1, 0, 0), kyPoint(0, 1, 0), kyPoint(0, 0, 1)};

// The order of these three tables is the meaning of the stored codes, so an entry may not be moved
// or inserted without changing what existing records are shown as.
const char* const kAreaDirections[12] = {"X", "Y", "Z", "OX", "OY", "OZ", "x", "y", "z", "ox", "oy", "oz"};
const char* const kAreaSystems[3] = {"Local", "Global", "Projected"};
const char* const kAreaDistributions[7] = {"Two way (rectangular sub-areas)",
                                           "Short sides (rectangular sub-areas)",
                                           "Long sides (rectangular sub-areas)",
                                           "AB and CD sides (rectangular sub-areas)",
                                           "BC and AD sides (rectangular sub-areas)",
                                           "Centroid-based",
                                           "Circumference-based"};

// A code outside its table is shown as the number, so that a damaged record is seen rather than named
// as something it is not.
template <std::size_t N> std::string name_of(const char* const (&names)[N], int code)
{
    // N is deduced from the table, so the bound follows its size: with the twelve directions, code
    // 11 gives "oz" and code 12 gives the text "12".
    return code >= 0 && code < static_cast<int>(N) ? std::string(names[code]) : kyFormat("%d", code);
}

// Tests one bit of the status and ignores the others: 2 and 3 are frozen, 1 and 4 are not. The
// builders leave out loads on frozen nodes and elements.
bool frozen(int status)
{
    return (status & 2) != 0;
}

kyPoint at(const kyNd& n)
{
    return kyPoint(n.x, n.y, n.z);
}

// A load scale is a load per unit of drawn length; 0, which the graphic scales accept, is taken as 1 as
// the model file reader takes it, rather than dividing by it.
double per_length(double scale)
{
    // The sign of the scale is dropped so that the load's own sign alone decides which way its
    // arrow points: a scale of -5 works as 5. An infinite or NaN scale also becomes 1.
    return scale == 0.0 || !std::isfinite(scale) ? 1.0 : std::fabs(scale);
}

// The category must be a valid index of unitIndex, as it is not tested here. The unit number found
// there is tested, and one outside UnitNames gives an empty label.
std::string unit_label(const kyUnit& u, int category)
{
    const int i = u.unitIndex[category];
    return i >= 0 && i < kUnitCount ? UnitNames[i] : "";
}

// Runs f; a lookup that fails names the load and its case as well.
template <class F> void naming_load(const char* kind, const kyLoadCase& c, F&& f)
{
    // Catches kyException alone; anything else passes through unchanged. The new message keeps the
    // old one in front, as in "... of a nodal load of load case DL", so the user can find the
    // record.
    try {
        f();
    } catch (const kyException& e) {
        throw kyException(kyFormat("%s of a %s of load case %s", e.message.c_str(), kind, c.label.c_str()));
    }
}

// Writes a load's value beside its arrow. The drawing call is passed as the argument for the
// point, so it runs before this operator does: arrows are drawn even when values are switched off.
// The sink is held by reference and must outlive the labeller.
struct kyLabeller {
    kyDrawSink& sink;
    bool values;
    bool units;

    void operator()(int placement, const kyPoint& p, double value, const std::string& unit) const
    {
        // Without values there is no text at all, even if units are switched on; units are an
        // addition to the number.
        if (!values)
            return;
        std::string text = kyFormat("%g", value);
        if (units)
            text += " " + unit;
        sink.Text(placement, p, text);
    }
};

} // namespace

// True only with both the hide flag set and a nonzero deflection scale. At scale 0 the flag has no
// effect on the loads.
bool CMainViewCore::LoadsHidden() const
{
    return m_ViewSetting.m_bHideDeformed && m_ViewSetting.m_dDeflectionScale != 0.0;
}

// Transparency is a percentage and the result's fourth component is opacity: 30 gives 0.7, 0 gives
// 1. The colour starts as white, which is what remains if the document writes nothing into it.
kyRGBA CMainViewCore::LoadCaseColor(int index, int transparency)
{
    double c[4] = {1.0, 1.0, 1.0, 1.0};
    m_Doc.GetLoadCaseColor(index, c);
    return {static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2]),
            static_cast<float>((100 - transparency) / 100.0)};
}

// Draws forces and moments of the shown load cases, then the masses. Both use the same direction
// codes, but masses have their own scales and a switch of their own, so hiding nodal loads must
// not end the method before the masses are reached.
void CMainViewCore::BuildNodalLoadList(kyDrawSink& sink)
{
    // The list is opened before the test that returns early, so that hiding the loads still
    // records the slot anew, with no arrows in it.
    kyListScope list(sink, S::NodalLoads);
    const CViewSetting& v = m_ViewSetting;
    if (LoadsHidden())
        return;
    const kyLabeller label{sink, v.m_bLoadValues != 0, v.m_bLoadUnits != 0};
    const kyUnit& u = m_Doc.m_Unit;
    const double k = PlotScaleFactor(v.m_nLoadScale);
    const double force = per_length(v.m_dPointForceScale), moment = per_length(v.m_dPointMomentScale);
    // A case needs both its loads and its record, which supplies the label for error messages, so
    // the shorter of the two vectors sets the limit.
    const std::size_t cases = std::min(m_Doc.m_CaseLoads.size(), m_Doc.m_LoadCases.size());
    for (std::size_t c = 0; c < cases && v.m_bLoadTypeShown[NodalType]; ++c) {
        // A case past the end of the visibility vector counts as hidden, so the vector may be
        // shorter than the list of cases.
        if (c >= v.m_vLoadCaseShown.size() || !v.m_vLoadCaseShown[c])
            continue;
        const std::vector<kyNdLoad>& loads = m_Doc.m_CaseLoads[c].ndLoads;
        sink.Color(LoadCaseColor(static_cast<int>(c), v.m_nLoadTransparency));
        // Decided once for the case from the stored count, before zero loads and frozen nodes are
        // left out: 1000 loads keep their heads, 1001 lose them.
        const bool heads = loads.size() <= kMaxLoadsWithHeads;
        for (const kyNdLoad& l : loads) {
            // Tested before the lookup, so a zero load or one with an unknown direction is passed
            // over without an error even if its node does not exist.
            if (l.value == 0.0 || l.direction < 0 || l.direction > 5)
                continue;
            kyNd n;
            // Looks in the deformed nodes, so the arrow stands where the node is displayed. A
            // missing node ends the whole build by exception, not just this load.
            naming_load("nodal load", m_Doc.m_LoadCases[c], [&] { GetRecordById(n, m_DeformedNodes, l.number); });
            if (frozen(n.status))
                continue;
            const int placement = l.value > 0.0 ? 10 : 18;
            // The signed value over the scale gives the signed length: a force of -20 at 10 per
            // unit of length is -2, times the plot factor k. The label keeps the unscaled value.
            if (l.direction < 3)
                label(placement, sink.Force(at(n), kGlobalAxes[l.direction], l.value / force * k, heads), l.value,
                      unit_label(u, UC_FORCE));
            else
                label(placement, sink.Moment(at(n), kGlobalAxes[l.direction - 3], l.value / moment * k), l.value,
                      unit_label(u, UC_MOMENT));
        }
    }
    if (!v.m_bLoadTypeShown[MassType])
        return;
    // Masses belong to no load case and are not drawn to the load scale.
    sink.Color(ColorOf(ColorIndex("Mass")));
    const double mass = per_length(v.m_dMassScale), inertia = per_length(v.m_dMassInertiaScale);
    const std::string f = unit_label(u, UC_FORCE), len = unit_label(u, UC_LENGTH);
    for (const kyNdLoad& m : m_Doc.m_Masses) {
        if (m.value == 0.0 || m.direction < 0 || m.direction > 5)
            continue;
        kyNd n;
        // A mass has no load case to name, so the error gives the node number instead.
        kyNamingRecord("mass", m.number, [&] { GetRecordById(n, m_DeformedNodes, m.number); });
        if (frozen(n.status))
            continue;
        const int placement = m.value > 0.0 ? 10 : 18;
        // The unit is built from the force and length units: with kip and ft, a translational mass
        // reads kip-sec^2/ft and a rotational one kip-sec^2-ft. Mass arrows never have heads.
        if (m.direction < 3)
            label(placement, sink.Force(at(n), kGlobalAxes[m.direction], m.value / mass, false), m.value,
                  f + "-sec^2/" + len);
        else
            label(placement, sink.Moment(at(n), kGlobalAxes[m.direction - 3], m.value / inertia), m.value,
                  f + "-sec^2-" + len);
    }
}

// Draws point and line loads on members. The helpers below turn a load record into a displayed
// position and a set of axes; the loops then choose force or moment by direction code.
void CMainViewCore::BuildMemberLoadList(kyDrawSink& sink)
{
    kyListScope list(sink, S::MemberLoads);
    const CViewSetting& v = m_ViewSetting;
    if (LoadsHidden() || (!v.m_bLoadTypeShown[PointType] && !v.m_bLoadTypeShown[LineType]))
        return;
    const kyLabeller label{sink, v.m_bLoadValues != 0, v.m_bLoadUnits != 0};
    const kyUnit& u = m_Doc.m_Unit;
    const double k = PlotScaleFactor(v.m_nLoadScale);
    const double pointForce = per_length(v.m_dPointForceScale), pointMoment = per_length(v.m_dPointMomentScale);
    const double lineForce = per_length(v.m_dLineForceScale), lineMoment = per_length(v.m_dLineMomentScale);

    // The member of a load as drawn: its displayed ends, its length and axes in the model.
    struct Member {
        bool frozen = false;
        kyPoint a, b;
        double length = 0.0;
        kyPoint local[3];
    };
    // Gathers the end nodes twice: the displayed ones place the load, the undeformed ones give the
    // length and axes the load was defined with, so an enlarged deflection does not alter them.
    // All lookups run even for a frozen member, so a missing node is still reported.
    auto member_of = [&](int number, const kyLoadCase& c, const char* kind) {
        Member m;
        naming_load(kind, c, [&] {
            kyBm b;
            GetRecordById(b, m_Doc.m_Members, number);
            m.frozen = frozen(b.status);
            kyNd shown[2], model[2];
            GatherElementNodes(shown, m_DeformedNodes, b);
            GatherElementNodes(model, m_Doc.m_Nodes, b);
            m.a = at(shown[0]);
            m.b = at(shown[1]);
            const kyPoint d = at(model[1]) - at(model[0]);
            m.length = std::sqrt(dot(d, d));
            CkyBmGroup::GetLocalAxis(m.local, at(model[0]), at(model[1]), b.angle);
        });
        return m;
    };
    // Where along the member: a fraction of the length, or a length when the distance kind is not 0.
    auto along = [](const Member& m, int kind, double distance) {
        // On a member of length 10, a distance of 2.5 gives 0.25, the same point as a stored
        // fraction of 0.25. The ratio uses the model length but is applied between the displayed
        // ends, so the load keeps its relative place on the deformed member. A member without
        // length puts a load given by length at its first end.
        const double r = kind == 0 ? distance : m.length > 0.0 ? distance / m.length : 0.0;
        return m.a + (m.b - m.a) * r;
    };
    // Projected loads act along the global axes as global ones do; only code 0 is the member's own.
    auto axes_of = [](const Member& m, int code) -> const kyPoint* { return code == 0 ? m.local : kGlobalAxes; };

    const std::size_t cases = std::min(m_Doc.m_CaseLoads.size(), m_Doc.m_LoadCases.size());
    for (std::size_t c = 0; c < cases; ++c) {
        if (c >= v.m_vLoadCaseShown.size() || !v.m_vLoadCaseShown[c])
            continue;
        const kyCaseLoad& loads = m_Doc.m_CaseLoads[c];
        const kyLoadCase& lc = m_Doc.m_LoadCases[c];
        sink.Color(LoadCaseColor(static_cast<int>(c), v.m_nLoadTransparency));
        // Both kinds share the decision: too many point loads or too many line loads takes the
        // heads off both.
        const bool heads = loads.ptLoads.size() <= kMaxLoadsWithHeads && loads.lnLoads.size() <= kMaxLoadsWithHeads;
        for (const kyPtLoad& l : loads.ptLoads) {
            // The switch does not change during the loop, so the first pass leaves it altogether
            // and no member is looked up for a hidden kind.
            if (!v.m_bLoadTypeShown[PointType])
                break;
            if (l.value == 0.0 || l.direction < 0 || l.direction > 5)
                continue;
            const Member m = member_of(l.number, lc, "point load");
            if (m.frozen)
                continue;
            const kyPoint p = along(m, l.distance_type, l.distance);
            // For local loads this points into m, so m has to stay alive until the arrow is drawn.
            const kyPoint* axes = axes_of(m, l.coordinate_type);
            const int placement = l.value > 0.0 ? 10 : 18;
            if (l.direction < 3)
                label(placement, sink.Force(p, axes[l.direction], l.value / pointForce * k, heads), l.value,
                      unit_label(u, UC_FORCE));
            else
                label(placement, sink.Moment(p, axes[l.direction - 3], l.value / pointMoment * k), l.value,
                      unit_label(u, UC_MOMENT));
        }
        for (const kyLnLoad& l : loads.lnLoads) {
            if (!v.m_bLoadTypeShown[LineType])
                break;
            // A line load is left out only if both ends are zero; with one zero end it still draws
            // as a triangle.
            if ((l.value1 == 0.0 && l.value2 == 0.0) || l.direction < 0 || l.direction > 5)
                continue;
            const Member m = member_of(l.number, lc, "line load");
            if (m.frozen)
                continue;
            const kyPoint p1 = along(m, l.distance_type, l.distance1);
            const kyPoint p2 = along(m, l.distance_type, l.distance2);
            const kyPoint* axes = axes_of(m, l.coordinate_type);
            // Filled with the two points returned by the sink, which the labels below are placed
            // at.
            std::array<kyPoint, 2> t;
            std::string unit;
            if (l.direction < 3) {
                t = sink.LineForce(p1, p2, axes[l.direction], l.value1 / lineForce * k, l.value2 / lineForce * k,
                                   v.m_nLineLoadIntervals, heads);
                unit = unit_label(u, UC_LINEAR_FORCE);
            } else {
                t = sink.LineMoment(p1, p2, axes[l.direction - 3], l.value1 / lineMoment * k, l.value2 / lineMoment * k,
                                    v.m_nLineLoadIntervals);
                unit = unit_label(u, UC_LINEAR_MOMENT);
            }
            // A uniform load gets one label midway between the two points. Otherwise the ends are
            // labelled separately, with placements chosen by their own signs, and a zero end gets
            // none: values 0 and 5 show just the 5 at the second end.
            if (l.value1 == l.value2) {
                label(l.value1 > 0.0 ? 10 : 18, (t[0] + t[1]) / 2.0, l.value1, unit);
            } else {
                if (l.value1 != 0.0)
                    label(l.value1 > 0.0 ? 12 : 20, t[0], l.value1, unit);
                if (l.value2 != 0.0)
                    label(l.value2 > 0.0 ? 9 : 17, t[1], l.value2, unit);
            }
        }
    }
}

// Each shown surface load with its shell's corners as displayed and its arrow axis and length, case by case.
template <typename CaseBegins, typename Load> void CMainViewCore::EachSurfaceLoad(CaseBegins&& caseBegins, Load&& load)
{
    const CViewSetting& v = m_ViewSetting;
    // Tested in the loop condition, so with surface loads hidden neither callback is ever called.
    const bool shown = v.m_bLoadTypeShown[SurfaceType] && !LoadsHidden();
    const double k = PlotScaleFactor(v.m_nLoadScale);
    const double scale = per_length(v.m_dAreaForceScale);
    const std::size_t cases = std::min(m_Doc.m_CaseLoads.size(), m_Doc.m_LoadCases.size());
    for (std::size_t c = 0; c < cases && shown; ++c) {
        if (c >= v.m_vLoadCaseShown.size() || !v.m_vLoadCaseShown[c])
            continue;
        const std::vector<kyShellLoad>& loads = m_Doc.m_CaseLoads[c].shell4Loads;
        // Called once for a shown case before any of its loads, even if it has none, so the caller
        // can set the colour and reset what it keeps per case.
        caseBegins(c, loads.size() <= kMaxLoadsWithHeads);
        for (const kyShellLoad& l : loads) {
            // Surface loads have no moments, so directions stop at 2 here.
            if (l.value == 0.0 || l.direction < 0 || l.direction > 2)
                continue;
            kyShell4 s;
            kyNd displayed[4], model[4];
            naming_load("surface load", m_Doc.m_LoadCases[c], [&] {
                GetRecordById(s, m_Doc.m_Shell4s, l.number);
                GatherElementNodes(displayed, m_DeformedNodes, s);
                GatherElementNodes(model, m_Doc.m_Nodes, s);
            });
            if (frozen(s.status))
                continue;
            kyPoint local[3];
            // Local axes come from the undeformed corners and the shell's angle, and are worked
            // out only for loads that use them.
            if (l.coordinate_type == 0)
                CkyShell4Group::GetLocalAxis(local, at(model[0]), at(model[1]), at(model[2]), at(model[3]), s.angle);
            const kyPoint* axes = l.coordinate_type == 0 ? local : kGlobalAxes;
            const kyPoint corners[4] = {at(displayed[0]), at(displayed[1]), at(displayed[2]), at(displayed[3])};
            // The corners and the axis refer to locals of this pass, so the callback must not keep
            // references to them.
            load(l, corners, axes[l.direction], l.value / scale * k);
        }
    }
}

void CMainViewCore::BuildShellLoadList(kyDrawSink& sink)
{
    const CViewSetting& v = m_ViewSetting;
    // The thinned arrows wait for the camera's first move; a damaged record empties both lists at once, so
    // that no old arrows show while the camera moves.
    m_bMovingLoadsStale = false;
    // The flag is false during the build and set only after success, so a failed build leaves
    // BuildMovingLists nothing to do and the same damaged record is not met again at each camera
    // move.
    try {
        kyListScope list(sink, S::SurfaceLoads);
        const kyLabeller label{sink, v.m_bLoadValues != 0, v.m_bLoadUnits != 0};
        const std::string unit = unit_label(m_Doc.m_Unit, UC_SURFACE_PRESSURE);
        // Set by the first callback at the start of a case and read by the second for its loads;
        // both capture it by reference.
        bool heads = false;
        EachSurfaceLoad(
            [&](std::size_t c, bool withHeads) {
                sink.Color(LoadCaseColor(static_cast<int>(c), v.m_nLoadTransparency));
                heads = withHeads;
            },
            [&](const kyShellLoad& l, const kyPoint(&corners)[4], const kyPoint& axis, double length) {
                // The value is written once per shell, at the mean of the four points returned for
                // the arrows' tails.
                const auto tails = sink.AreaForce(corners, axis, length, heads);
                label(34, (tails[0] + tails[1] + tails[2] + tails[3]) / 4.0, l.value, unit);
            });
    } catch (...) {
        // The scope of the full list has already ended here, since unwinding leaves the try block
        // first, so the two lists are not open together. The exception then goes on to the caller.
        EmptyList(sink, S::SurfaceLoadsMoving);
        throw;
    }
    m_bMovingLoadsStale = true;
}

void CMainViewCore::BuildMovingLists(kyDrawSink& sink)
{
    if (!m_bMovingLoadsStale)
        return;
    // Cleared before the work starts, so a build that throws is not tried again on the next frame.
    // BuildShellLoadList sets it again.
    m_bMovingLoadsStale = false;
    const CViewSetting& v = m_ViewSetting;
    // While the camera moves: one arrow in each cube of a hundredth of the model's largest extent (a few pixels
    // with the model fitted), without the loops through the tails and without values.
    kyListScope list(sink, S::SurfaceLoadsMoving);
    // The box around the displayed nodes; the first node sets both limits, so the zeros remain
    // only when there are no nodes.
    double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    for (std::size_t i = 0; i < m_DeformedNodes.size(); ++i) {
        const double p[3] = {m_DeformedNodes[i].x, m_DeformedNodes[i].y, m_DeformedNodes[i].z};
        for (int a = 0; a < 3; ++a) {
            lo[a] = i == 0 ? p[a] : std::min(lo[a], p[a]);
            hi[a] = i == 0 ? p[a] : std::max(hi[a], p[a]);
        }
    }
    // A model of 50 by 20 by 10 gets cubes of side 0.5. Without nodes, or with all of them at one
    // point, the extent is 0 and the side becomes 1 so that the division below stays defined.
    const double extent = std::max({hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]});
    const double cell = extent > 0.0 ? extent / 100.0 : 1.0;
    std::set<std::array<long long, 3>> taken;
    bool heads = false;
    EachSurfaceLoad(
        [&](std::size_t c, bool withHeads) {
            sink.Color(LoadCaseColor(static_cast<int>(c), v.m_nLoadTransparency));
            heads = withHeads;
            // Emptied for each case, so that an arrow of one case does not suppress those of
            // another in the same cube.
            taken.clear();
        },
        [&](const kyShellLoad&, const kyPoint(&corners)[4], const kyPoint& axis, double length) {
            for (const kyPoint& p : corners) {
                // Counted from the low corner of the box: with a side of 0.5, a point 12.3 above
                // lo falls in cube 24. Using floor keeps all the cubes the same size.
                const std::array<long long, 3> key = {static_cast<long long>(std::floor((p.x - lo[0]) / cell)),
                                                      static_cast<long long>(std::floor((p.y - lo[1]) / cell)),
                                                      static_cast<long long>(std::floor((p.z - lo[2]) / cell))};
                // The insertion succeeds for the first corner in a cube only. Corners shared by
                // neighbouring shells thus give one arrow, and the first load met in the case
                // decides its direction and length.
                if (taken.insert(key).second)
                    sink.Force(p, axis, length, heads);
            }
        });
}

// Works in two passes per case, all fills and then all texts, because the texts need another
// colour and no depth test. Unlike the arrow builders it keeps loads of value zero.
void CMainViewCore::BuildAreaLoadList(kyDrawSink& sink)
{
    kyListScope list(sink, S::AreaLoads);
    const CViewSetting& v = m_ViewSetting;
    if (!v.m_bLoadTypeShown[AreaType] || LoadsHidden())
        return;
    const std::string unit = unit_label(m_Doc.m_Unit, UC_SURFACE_PRESSURE);
    const std::size_t cases = std::min(m_Doc.m_CaseLoads.size(), m_Doc.m_LoadCases.size());
    for (std::size_t c = 0; c < cases; ++c) {
        if (c >= v.m_vLoadCaseShown.size() || !v.m_vLoadCaseShown[c])
            continue;
        // Points at the load in the document instead of copying it, which holds as long as
        // m_CaseLoads is not changed during the build.
        struct Drawn {
            const kyAreaload* load;
            kyPoint corners[4];
        };
        std::vector<Drawn> drawn;
        for (const kyAreaload& a : m_Doc.m_CaseLoads[c].areaLoads) {
            kyNd n[4];
            const int numbers[4] = {a.node1, a.node2, a.node3, a.node4};
            naming_load("area load", m_Doc.m_LoadCases[c], [&] {
                for (int i = 0; i < 4; ++i)
                    GetRecordById(n[i], m_DeformedNodes, numbers[i]);
            });
            // An area load spans four separate nodes, so it disappears only when all of them are
            // frozen; one visible corner is enough to draw it whole.
            if (frozen(n[0].status) && frozen(n[1].status) && frozen(n[2].status) && frozen(n[3].status))
                continue;
            drawn.push_back({&a, {at(n[0]), at(n[1]), at(n[2]), at(n[3])}});
        }
        if (drawn.empty())
            continue;
        // Area loads have their own transparency setting, apart from the one used for arrows.
        const kyRGBA fill = LoadCaseColor(static_cast<int>(c), v.m_nAreaLoadTransparency);
        sink.Color(fill);
        for (const Drawn& d : drawn)
            sink.Quad(d.corners, v.m_dAreaLoadSize);
        // The labels in the complement of the fill, over it.
        sink.Color(kyRGBA{1.0f - fill[0], 1.0f - fill[1], 1.0f - fill[2], fill[3]});
        // Keeps the quads from hiding their own texts. It is switched on again after the case,
        // before the next case's fills are drawn.
        sink.DepthTest(false);
        for (const Drawn& d : drawn) {
            if (!v.m_bLoadValues)
                break;
            const kyAreaload& a = *d.load;
            const kyPoint centroid = (d.corners[0] + d.corners[1] + d.corners[2] + d.corners[3]) / 4.0;
            // Direction code 2 with a value of -3 reads "FZ = -3"; an unknown code such as 14
            // reads "F14 = -3".
            std::string text = kyFormat("F%s = %g", name_of(kAreaDirections, a.direction).c_str(), a.value);
            if (v.m_bLoadUnits)
                text += " " + unit;
            sink.Text(34, centroid, text);
            sink.Text(66, centroid,
                      name_of(kAreaSystems, a.coordinate_type) + ", " + name_of(kAreaDistributions, a.distribution));
        }
        sink.DepthTest(true);
    }
}

// Marks members, shells and bricks that have a temperature load with a text at the centre of the
// displayed element. The three loops differ only in the record looked up and the number of corners
// averaged.
void CMainViewCore::BuildThermalLoadList(kyDrawSink& sink)
{
    kyListScope list(sink, S::ThermalLoads);
    const CViewSetting& v = m_ViewSetting;
    if (!v.m_bLoadTypeShown[ThermalType] || LoadsHidden())
        return;
    const std::string unit = unit_label(m_Doc.m_Unit, UC_TEMPERATURE);
    // The letter is written even with values and units off, as there is no arrow to show the load.
    // Values and units are added independently, unlike in kyLabeller.
    auto mark = [&](const kyPoint& p, double value) {
        std::string text = "T";
        if (v.m_bLoadValues)
            text += kyFormat(" %g", value);
        if (v.m_bLoadUnits)
            text += " " + unit;
        sink.Text(value > 0.0 ? 10 : 18, p, text);
    };
    const std::size_t cases = std::min(m_Doc.m_CaseLoads.size(), m_Doc.m_LoadCases.size());
    for (std::size_t c = 0; c < cases; ++c) {
        if (c >= v.m_vLoadCaseShown.size() || !v.m_vLoadCaseShown[c])
            continue;
        const kyCaseLoad& loads = m_Doc.m_CaseLoads[c];
        const kyLoadCase& lc = m_Doc.m_LoadCases[c];
        sink.Color(LoadCaseColor(static_cast<int>(c), v.m_nLoadTransparency));
        for (const kyThermalLoad& t : loads.memberThermalLoads) {
            if (t.temperature == 0.0)
                continue;
            kyBm b;
            kyNd n[2];
            naming_load("member thermal load", lc, [&] {
                GetRecordById(b, m_Doc.m_Members, t.number);
                GatherElementNodes(n, m_DeformedNodes, b);
            });
            // Tested after the lookups, so a frozen element with a missing node still raises the
            // error.
            if (!frozen(b.status))
                mark((at(n[0]) + at(n[1])) / 2.0, t.temperature);
        }
        for (const kyThermalLoad& t : loads.shell4ThermalLoads) {
            if (t.temperature == 0.0)
                continue;
            kyShell4 s;
            kyNd n[4];
            naming_load("shell thermal load", lc, [&] {
                GetRecordById(s, m_Doc.m_Shell4s, t.number);
                GatherElementNodes(n, m_DeformedNodes, s);
            });
            if (!frozen(s.status))
                mark((at(n[0]) + at(n[1]) + at(n[2]) + at(n[3])) / 4.0, t.temperature);
        }
        for (const kyThermalLoad& t : loads.brickThermalLoads) {
            if (t.temperature == 0.0)
                continue;
            kyBrick b;
            kyNd n[8];
            naming_load("brick thermal load", lc, [&] {
                GetRecordById(b, m_Doc.m_Bricks, t.number);
                GatherElementNodes(n, m_DeformedNodes, b);
            });
            if (frozen(b.status))
                continue;
            kyPoint sum;
            for (const kyNd& x : n)
                sum = sum + at(x);
            // The mean of the eight displayed corners, so the mark lies inside the brick; it can
            // be seen because Paint draws this list without the depth test.
            mark(sum / 8.0, t.temperature);
        }
    }
}
