/*
 * Sets, clears or flips the selection bit in the status word of the model's records. SelectAll
 * passes its lists one by one to a template that skips frozen records, so a frozen record that is
 * selected stays selected even after a clear. A nonzero toggle takes precedence over select.
 */
#include "fem/model/CkyStruct.h"

namespace {

constexpr int kSelected = 1;
constexpr int kFrozen = 2;

// Only bit 0 ever changes; a frozen record keeps its whole status word.
template <typename T> void set_selection(std::vector<T>& records, int select, int toggle)
{
    for (T& r : records) {
        if (r.status & kFrozen)
            continue;
        // Flipping turns status 0 into 1 and 1 into 0; 2 and 3 carry the frozen bit and do not get
        // here.
        if (toggle)
            r.status ^= kSelected;
        else if (select)
            r.status |= kSelected;
        else
            r.status &= ~kSelected;
    }
}

} // namespace

// With select and toggle both set, the geometry is flipped and everything attached to it is left
// alone.
void CkyStruct::SelectAll(int select, int toggle)
{
    set_selection(m_Nodes, select, toggle);
    set_selection(m_Members, select, toggle);
    set_selection(m_Shell3s, select, toggle);
    set_selection(m_Shell4s, select, toggle);
    set_selection(m_Bricks, select, toggle);

    // Selecting everything means the geometry; what hangs on it is only ever cleared or reversed.
    if (select)
        return;

    set_selection(m_Supports, 0, toggle);
    set_selection(m_NodalSprings, 0, toggle);
    set_selection(m_CoupledSprings, 0, toggle);
    set_selection(m_Releases, 0, toggle);
    set_selection(m_LineSprings, 0, toggle);
    set_selection(m_Shell3Springs, 0, toggle);
    set_selection(m_Shell4Springs, 0, toggle);
    for (kyCaseLoad& c : m_CaseLoads) {
        set_selection(c.ndLoads, 0, toggle);
        set_selection(c.ptLoads, 0, toggle);
        set_selection(c.lnLoads, 0, toggle);
        set_selection(c.memberThermalLoads, 0, toggle);
        set_selection(c.shell3Loads, 0, toggle);
        set_selection(c.shell4Loads, 0, toggle);
        set_selection(c.areaLoads, 0, toggle);
        set_selection(c.shell4ThermalLoads, 0, toggle);
        set_selection(c.brickThermalLoads, 0, toggle);
    }
    set_selection(m_Diaphragms, 0, toggle);
    set_selection(m_MultiDofConstraints, 0, toggle);
    set_selection(m_Masses, 0, toggle);
}
