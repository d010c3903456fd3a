/*
 * Puts loads and masses on whatever is selected in the model, and copies the loads of one case
 * into another. The apply functions go through OnSelected, which calls a small maker for each
 * selected entity, clears its selection and finally sorts the load vector; those that take a load
 * case first get its loads from CaseOf, which also makes it current. Loads refer to their entity
 * by number, so the sort is what keeps them findable. CopyCaseLoads works on whole cases and
 * leaves selection and current case alone.
 */
#include "app/commands/kyLoadsOnSelection.h"

#include <algorithm>

#include "fem/model/CkyStruct.h"
#include "fem/model/kvsRecordLookup.h"
#include "tools/kvsText.h"

namespace {

template <typename R> void SortByNumber(std::vector<R>& records)
{
    std::stable_sort(records.begin(), records.end(), [](const R& a, const R& b) { return a.number < b.number; });
}

// Throws before touching the current case, so a bad index leaves the model as it was.
kyCaseLoad& CaseOf(CkyStruct& m, int loadCase)
{
    // The index must exist in both vectors, which run in parallel. It counts from 0 but is
    // reported from 1: index 4 in a model of four cases gives "load case 5".
    if (loadCase < 0 || loadCase >= static_cast<int>(m.m_CaseLoads.size()) ||
        loadCase >= static_cast<int>(m.m_LoadCases.size()))
        throw kyException(kyFormat("error finding load case %ld", static_cast<long>(loadCase + 1)));
    m.m_nCurrentLoadCase = loadCase;
    return m.m_CaseLoads[static_cast<std::size_t>(loadCase)];
}

// `make` appends the records of one selected entity.
template <typename E, typename R, typename Make>
void OnSelected(std::vector<E>& entities, std::vector<R>& loads, Make make)
{
    for (E& e : entities)
        if (e.status & 1) {
            // The selection is cleared only after the maker returns, so an entity whose maker
            // throws stays selected while those before it are already cleared.
            make(e, loads);
            e.status &= ~1;
        }
    // Reached only when no maker threw; a caller whose maker can throw has to sort for itself, as
    // ApplyFluidLoad does.
    SortByNumber(loads);
}

} // namespace

void ApplyNodalLoad(CkyStruct& m, int loadCase, int direction, double value)
{
    OnSelected(m.m_Nodes, CaseOf(m, loadCase).ndLoads, [&](const kyNd& n, std::vector<kyNdLoad>& loads) {
        kyNdLoad l(n.number);
        l.direction = direction;
        l.value = value;
        loads.push_back(l);
    });
}

// The masses belong to the model and not to a case, so the current case does not change.
void ApplyNodalMasses(CkyStruct& m, const std::array<int, 6>& directions, double mass, double inertia)
{
    OnSelected(m.m_Nodes, m.m_Masses, [&](const kyNd& n, std::vector<kyNdLoad>& masses) {
        for (int d = 0; d < 6; ++d)
            if (directions[static_cast<std::size_t>(d)]) {
                kyNdLoad l(n.number);
                l.direction = d;
                // Directions 0 to 2 take the mass, 3 to 5 the inertia. With flags 1,0,0,0,0,1,
                // mass 2 and inertia 3, a node gets direction 0 with 2 and direction 5 with 3.
                l.value = d < 3 ? mass : inertia;
                masses.push_back(l);
            }
    });
}

void ApplyPointLoads(CkyStruct& m, int loadCase, int direction, int system, double value,
                     const std::vector<double>& distances)
{
    OnSelected(m.m_Members, CaseOf(m, loadCase).ptLoads, [&](const kyBm& b, std::vector<kyPtLoad>& loads) {
        // With no distances a member gets no load, yet OnSelected still clears its selection.
        for (double at : distances) {
            kyPtLoad l(b.number);
            l.direction = direction;
            l.coordinate_type = system;
            l.value = value;
            l.distance = at;
            loads.push_back(l);
        }
    });
}

void ApplyLineLoad(CkyStruct& m, int loadCase, int direction, int system, double startValue, double endValue,
                   double startDistance, double endDistance)
{
    OnSelected(m.m_Members, CaseOf(m, loadCase).lnLoads, [&](const kyBm& b, std::vector<kyLnLoad>& loads) {
        kyLnLoad l(b.number);
        l.direction = direction;
        l.coordinate_type = system;
        l.value1 = startValue;
        l.value2 = endValue;
        l.distance1 = startDistance;
        l.distance2 = endDistance;
        loads.push_back(l);
    });
}

void ApplyThermalLoad(CkyStruct& m, int loadCase, double temperature, bool members, bool shells, bool bricks)
{
    // Looked up once, before the kinds are tested, so the case becomes current even if none is
    // asked for.
    kyCaseLoad& c = CaseOf(m, loadCase);
    const auto make = [temperature](const auto& e, std::vector<kyThermalLoad>& loads) {
        kyThermalLoad l(e.number);
        l.temperature = temperature;
        loads.push_back(l);
    };
    // A kind that is not asked for keeps its selection as well as its loads.
    if (members)
        OnSelected(m.m_Members, c.memberThermalLoads, make);
    if (shells)
        OnSelected(m.m_Shell4s, c.shell4ThermalLoads, make);
    if (bricks)
        OnSelected(m.m_Bricks, c.brickThermalLoads, make);
}

void ApplySurfaceLoad(CkyStruct& m, int loadCase, int system, int direction, double value)
{
    OnSelected(m.m_Shell4s, CaseOf(m, loadCase).shell4Loads, [&](const kyShell4& s, std::vector<kyShellLoad>& loads) {
        kyShellLoad l(s.number);
        l.coordinate_type = system;
        l.direction = direction;
        l.value = value;
        loads.push_back(l);
    });
}

// A straight line through (c1, v1) and (c2, v2), not clamped: with 0 at 0 and 10 at 5, c = 2 gives
// 4 and c = 6 gives 12. c1 and c2 must differ.
double FluidPressure(double c, double v1, double v2, double c1, double c2)
{
    return (v2 - v1) * (c - c1) / (c2 - c1) + v1;
}

void ApplyFluidLoad(CkyStruct& m, int loadCase, int axis, double v1, double v2, double c1, double c2)
{
    // Fetched outside the try block because the handler needs the vector, and a bad case index
    // leaves nothing to sort.
    std::vector<kyShellLoad>& loads = CaseOf(m, loadCase).shell4Loads;
    try {
        OnSelected(m.m_Shell4s, loads, [&](const kyShell4& s, std::vector<kyShellLoad>& out) {
            kyNd corners[4];
            GatherElementNodes(corners, m.m_Nodes, s);
            double c = 0.0;
            // The mean of the four corners: z values 0, 0, 2, 2 give 1. An axis other than 0 or 1
            // is taken as z.
            for (const kyNd& n : corners)
                c += (axis == 0 ? n.x : axis == 1 ? n.y : n.z) / 4.0;
            kyShellLoad l(s.number);
            l.coordinate_type = 0;
            l.direction = 2;
            l.value = FluidPressure(c, v1, v2, c1, c2);
            out.push_back(l);
        });
    } catch (...) {
        // The loads already appended stay, so they must be put in order before the exception goes
        // on.
        SortByNumber(loads);
        throw;
    }
}

void CopyCaseLoads(CkyStruct& m, int from, int to, double factor, bool deleteExisting)
{
    // Both indices are checked before anything is written, so a bad target cannot cost the source
    // its loads.
    const int cases = static_cast<int>(std::min(m.m_CaseLoads.size(), m.m_LoadCases.size()));
    for (int c : {from, to})
        if (c < 0 || c >= cases)
            throw kyException(kyFormat("error finding load case %ld", static_cast<long>(c + 1)));
    // A copy: the source may be the target's own vectors.
    const kyCaseLoad source = m.m_CaseLoads[static_cast<std::size_t>(from)];
    kyCaseLoad& target = m.m_CaseLoads[static_cast<std::size_t>(to)];
    // Must follow the copy of the source. With from equal to to and factor 2, a load of 5 becomes
    // 10 when existing loads are deleted, and 5 plus 10 when they are kept.
    if (deleteExisting)
        target = kyCaseLoad();
    const auto append = [](auto& into, const auto& loads, auto scale) {
        for (auto l : loads) {
            scale(l);
            into.push_back(l);
        }
        SortByNumber(into);
    };
    append(target.ndLoads, source.ndLoads, [factor](kyNdLoad& l) { l.value *= factor; });
    append(target.ptLoads, source.ptLoads, [factor](kyPtLoad& l) { l.value *= factor; });
    // Only the magnitudes are scaled; distances, directions and coordinate types are copied as
    // they are.
    append(target.lnLoads, source.lnLoads, [factor](kyLnLoad& l) { l.value1 *= factor, l.value2 *= factor; });
    const auto temperature = [factor](kyThermalLoad& l) { l.temperature *= factor; };
    append(target.memberThermalLoads, source.memberThermalLoads, temperature);
    append(target.shell4ThermalLoads, source.shell4ThermalLoads, temperature);
    append(target.brickThermalLoads, source.brickThermalLoads, temperature);
    const auto pressure = [factor](kyShellLoad& l) { l.value *= factor; };
    append(target.shell3Loads, source.shell3Loads, pressure);
    append(target.shell4Loads, source.shell4Loads, pressure);
    // Area loads keep the order they were entered in; they are not found by number.
    for (kyAreaload l : source.areaLoads) {
        l.value *= factor;
        target.areaLoads.push_back(l);
    }
}
