/*
 * Supplies the read-only table of column interaction results and the data behind the list of
 * designed column sections. The table view reads one precomputed set of curves of the chosen
 * section and shows either a single curve or the whole surface. Describe, RecordCount and the
 * loading methods depend on the same section index and result type, so their columns and row
 * counts must change together. The list view formats a section's fields and deletes sections,
 * keeping the interaction results at matching indexes.
 */
#include "dialogs/core/results/kyRcColumnResults.h"

#include <cmath>

#include "dialogs/core/kyDialogPort.h"
#include "dialogs/core/results/kyResultFormat.h"
#include "fem/model/CkyStruct.h"
#include "tools/kvsText.h"
#include "tools/kyException.h"

namespace {

constexpr int IDC_SECTION = 3213;
constexpr int IDC_SECTION_LABEL = 3214;
constexpr kyColor kRed = 0x0000FF;

using kyResultFormat::Number;
using kyResultFormat::WithUnit;

} // namespace

// The curves are spaced evenly around the full circle, so quarters of the count give the four axis
// directions: with 24 curves the indexes are 0, 6, 12 and 18. The count should divide by four for
// exact right angles. Multiplying by 3 before dividing matters: 10 curves give 7, not 6. The
// result is a valid index only when there is at least one curve.
int PmCurveIndex(int resultType, int curveCount)
{
    switch (resultType) {
    case kPMxMinus:
        return curveCount / 2;
    case kPMyPlus:
        return curveCount / 4;
    case kPMyMinus:
        return 3 * curveCount / 4;
    default:
        return 0;
    }
}

// An empty caption also marks an unsupported result type: Describe and RecordCount test it to show
// nothing, so a new type needs a caption here.
std::string kyRcColumnResultView::TypeCaption() const
{
    switch (m_nResultType) {
    case kPMxPlus:
        return "P-Mx(+), Compression on Top";
    case kPMxMinus:
        return "P-Mx(-), Compression on Bottom";
    case kPMyPlus:
        return "P-My(+), Compression on Left";
    case kPMyMinus:
        return "P-My(-), Compression on Right";
    case kPMxMy:
        return "P-Mx-My";
    default:
        return std::string();
    }
}

// Gives the chosen section's results, or null when there is no model, the index is out of range or
// no curves were computed. The other methods rely on this check and then use the first curve
// without testing again.
const P_M_Sect* kyRcColumnResultView::Shown() const
{
    if (!m_pStruct || m_nSection < 0 || static_cast<std::size_t>(m_nSection) >= m_pStruct->m_PMSections.size())
        return nullptr;
    const P_M_Sect& sect = m_pStruct->m_PMSections[static_cast<std::size_t>(m_nSection)];
    return sect.surfaces[kPM_CoarseWithKey].empty() ? nullptr : &sect;
}

kyTableDesc kyRcColumnResultView::Describe() const
{
    kyTableDesc d;
    d.caption = "Concrete Column Results";
    d.canAddRows = false;
    d.ownLocking = true;
    d.entityWord = "Point";
    d.rowsByPosition = true;
    kyTableSelector s;
    s.controlId = IDC_SECTION;
    s.labelId = IDC_SECTION_LABEL;
    s.label = "Sectoin:";
    // The choices come from the designed sections, not from their results, so a section without
    // curves can still be chosen and gives an empty table.
    if (m_pStruct)
        for (std::size_t i = 0; i < m_pStruct->m_ColumnSections.size(); ++i)
            s.items.push_back(kyFormat("%d: %s", static_cast<int>(i + 1), m_pStruct->m_ColumnSections[i].name.c_str()));
    s.selected = m_nSection;
    // Describe is const but choosing changes the section, hence the cast. The callback holds this
    // view's address, so the view must outlive the description.
    s.choose = [this](kyDialogPort& port, int index) {
        return const_cast<kyRcColumnResultView*>(this)->ChooseSection(port, index);
    };
    // Must be read before s is moved into the description below, which gives up its items.
    if (m_nSection >= 0 && static_cast<std::size_t>(m_nSection) < s.items.size())
        d.printTitle = s.items[static_cast<std::size_t>(m_nSection)];
    d.selector = std::move(s);

    // The view's own unit set comes first, then the model's, then the default, because a
    // description can be asked for with no model attached.
    const kyUnit& u = m_pUnit ? *m_pUnit : (m_pStruct ? m_pStruct->m_Unit : kyUnit());
    const P_M_Sect* shown = Shown();
    // The same test as in RecordCount: a single blank column goes with zero rows.
    if (!shown || TypeCaption().empty()) {
        d.columns = {TextColumn("", 10)};
    } else if (m_nResultType == kPMxMy) {
        d.columns = {
            TextColumn(WithUnit("phi * Pn", u, UC_FORCE), 18),
            TextColumn(WithUnit("phi * Mnx", u, UC_MOMENT), 12),
            TextColumn(WithUnit("phi * Mny", u, UC_MOMENT), 12),
            TextColumn(WithUnit("Neutral Axis Depth", u, UC_DIMENSION), 12),
            TextColumn("Maximum Steel Tensile Strain", 12),
            TextColumn("Neutral Axis Angle [deg]", 12),
        };
    } else {
        const bool aboutY = m_nResultType == kPMyPlus || m_nResultType == kPMyMinus;
        d.columns = {
            TextColumn(WithUnit("Neutral Axis Depth", u, UC_DIMENSION), 18),
            TextColumn(WithUnit("phi * Pn", u, UC_FORCE), 12),
            TextColumn(WithUnit(aboutY ? "phi * Mny" : "phi * Mnx", u, UC_MOMENT), 12),
            TextColumn(WithUnit("Eccentricity", u, UC_DIMENSION), 12),
            TextColumn("Maximum Steel Tensile Strain", 12),
            TextColumn("Phi", 12),
        };
    }
    return d;
}

int kyRcColumnResultView::RecordCount() const
{
    const P_M_Sect* shown = Shown();
    if (!shown || TypeCaption().empty())
        return 0;
    const auto& curves = shown->surfaces[kPM_CoarseWithKey];
    if (m_nResultType == kPMxMy) {
        const std::size_t c = curves.front().points.size();
        // One block per point level, with a row for each curve and a blank row. With 24 curves of
        // 11 points this is 25 * 10 = 250 rows. The zero test comes first because c - 1 on an
        // unsigned zero would wrap to a huge number.
        return c == 0 ? 0 : static_cast<int>((curves.size() + 1) * (c - 1));
    }
    return static_cast<int>(
        curves[static_cast<std::size_t>(PmCurveIndex(m_nResultType, static_cast<int>(curves.size())))].points.size());
}

// Fills a grid whose row count is already set; the rows must match RecordCount for the same
// section and type.
void kyRcColumnResultView::LoadRows()
{
    m_Grid.SetLockAll(true);
    // Clears the message of an earlier load, or ChooseSection would report it again for a section
    // that loads well.
    m_strError.clear();
    const P_M_Sect* shown = Shown();
    if (!shown || m_Grid.Rows() == 0)
        return;
    try {
        if (m_nResultType == kPMxMy)
            LoadSurface(*shown);
        else
            LoadCurve(*shown);
    } catch (const kyException& e) {
        // Drops the rows written before the failure, so no partial table is shown. The message is
        // kept for Opened or ChooseSection, which have a port to display it.
        m_Grid.SetRowCount(0);
        m_strError = e.message;
    }
}

// Writes one curve from its last point to its first and marks the notable points in the first
// column.
void kyRcColumnResultView::LoadCurve(const P_M_Sect& sect)
{
    const kyUnit& u = m_pUnit ? *m_pUnit : m_pStruct->m_Unit;
    const auto& curves = sect.surfaces[kPM_CoarseWithKey];
    const P_M_Int& curve =
        curves[static_cast<std::size_t>(PmCurveIndex(m_nResultType, static_cast<int>(curves.size())))];
    const bool aboutY = m_nResultType == kPMyPlus || m_nResultType == kPMyMinus;
    const double balanced = curve.keyPoints[kPM_Balanced].P;
    const double tensionControlled = curve.keyPoints[kPM_TensionControl].P;
    const bool labelsTensionControl = m_pStruct->m_nAciEdition >= 1 && m_pStruct->m_nAciEdition <= 5;
    // The eccentricity is M / P in inches, then in the model's Dimension unit.
    double k[kUnitCategoryCount];
    // Works on a copy, so u keeps its own convert entries for the formatting below.
    kyUnit from = u;
    std::fill(std::begin(from.convert), std::end(from.convert), 1);
    GetConversionFactors(k, from, kyUnit());
    const std::size_t count = curve.points.size();
    for (std::size_t i = 0; i < count; ++i) {
        const int row = static_cast<int>(i) + 1;
        const std::size_t index = count - 1 - i; // pure compression first
        const P_M& p = curve.points[index];
        const double M = aboutY ? p.My : p.Mx;
        std::string depth = Number(u, UC_DIMENSION, p.c);
        std::string label;
        // The first match wins, so an end point that is also balanced gets the balanced label. The
        // match allows a relative difference of 1e-4: for a balanced force of 500, anything within
        // 0.05.
        if (p.P == 0.0)
            label = "[Pure Bending] " + depth;
        else if (std::abs(p.P - balanced) <= 1e-4 * std::abs(balanced))
            label = "[Balanced] " + depth;
        else if (labelsTensionControl && std::abs(p.P - tensionControlled) <= 1e-4 * std::abs(tensionControlled))
            label = "[Tension-Controlled] " + depth;
        else if (index == 0)
            label = "[Pure Tension]";
        else if (index == count - 1)
            label = "[Pure Compression]";
        // The two end labels replace the neutral axis depth; the other labels stand before it.
        m_Grid.SetText(row, 1, label.empty() ? depth : label);
        if (!label.empty())
            m_Grid.SetColors(row, 1, kNoColor, kRed);
        m_Grid.SetText(row, 2, Number(u, UC_FORCE, p.P));
        m_Grid.SetText(row, 3, Number(u, UC_MOMENT, M));
        // Zero axial force has no finite eccentricity and would divide by zero. Otherwise the
        // factors make the units agree: 100 kip-ft with 200 kip gives 100 * 12 / 200 = 6 in.
        m_Grid.SetText(row, 4,
                       p.P == 0.0 ? std::string("Infinity")
                                  : Number(u, UC_DIMENSION, M * k[UC_MOMENT] / (p.P * k[UC_FORCE]) / k[UC_DIMENSION]));
        m_Grid.SetText(row, 5, kyFormat("%.5f", p.et));
        m_Grid.SetText(row, 6, kyFormat("%.3f", p.phi));
    }
}

// Groups the rows by point level, so a block holds the same point of every curve around the
// section.
void kyRcColumnResultView::LoadSurface(const P_M_Sect& sect)
{
    const kyUnit& u = m_pUnit ? *m_pUnit : m_pStruct->m_Unit;
    const auto& curves = sect.surfaces[kPM_CoarseWithKey];
    const std::size_t n = curves.size();
    const std::size_t c = curves.front().points.size();
    int row = 1;
    // The test comes before the decrement, which lets an unsigned index count down to 0. With 11
    // points it runs from 9 to 0, leaving out the last point, as the row count does.
    for (std::size_t i = c - 1; i-- > 0;) {
        // The row advances in the loop header, so a skipped curve still uses its row and later
        // curves keep their places.
        for (std::size_t k = 0; k < n; ++k, ++row) {
            // A curve shorter than the first has no point here: its row stays empty.
            if (i >= curves[k].points.size())
                continue;
            const P_M& p = curves[k].points[i];
            m_Grid.SetText(row, 1, Number(u, UC_FORCE, p.P));
            m_Grid.SetText(row, 2, Number(u, UC_MOMENT, p.Mx));
            m_Grid.SetText(row, 3, Number(u, UC_MOMENT, p.My));
            m_Grid.SetText(row, 4, Number(u, UC_DIMENSION, p.c));
            m_Grid.SetText(row, 5, kyFormat("%.5f", p.et));
            // The angle comes from the curve's position: curve 6 of 24 is at 90.0 degrees.
            m_Grid.SetText(row, 6, kyFormat("%.1f", static_cast<double>(k) * 360.0 / static_cast<double>(n)));
        }
        ++row; // a blank row between the blocks
    }
}

// Reports a load failure, so it must run after LoadRows has set m_strError.
void kyRcColumnResultView::Opened(kyDialogPort& port)
{
    const std::string caption = TypeCaption();
    if (!caption.empty())
        port.SetCaption(caption);
    // A viewer: nothing to accept.
    port.EnableItem(kyIDC_OK, false);
    port.SetItemText(kyIDC_CANCEL, "Close");
    if (!m_strError.empty())
        port.Message(m_strError, kyMB_OK, kyMB_ICONERROR);
}

int kyRcColumnResultView::ChooseSection(kyDialogPort& port, int index)
{
    // Set before the refill, since Shown picks the section by this index. An index out of range is
    // not rejected here; Shown turns it into an empty table.
    m_nSection = index;
    Refill(port);
    if (!m_strError.empty())
        port.Message(m_strError, kyMB_OK, kyMB_ICONERROR);
    return m_nSection;
}

// The labels count from 1, while FieldsOf and Delete take the position in this list, counted from
// 0.
std::vector<kyRcSectionsView::Item> kyRcSectionsView::Items() const
{
    std::vector<Item> items;
    if (m_pSections)
        for (std::size_t i = 0; i < m_pSections->size(); ++i)
            items.push_back({kyFormat("%d", static_cast<int>(i + 1)), (*m_pSections)[i].name});
    return items;
}

// For an invalid index the labels for a rectangular section are returned and the values stay at
// their defaults.
kyRcSectionsView::Fields kyRcSectionsView::FieldsOf(int index) const
{
    Fields f;
    f.widthLabel = "Width (b):";
    f.barsLabel = "Top bars:\nBottom bars:";
    if (!m_pSections || index < 0 || static_cast<std::size_t>(index) >= m_pSections->size())
        return f;
    // The section's barSize is a position in the bar database, not the bar's number; the text
    // shows the number found at that position.
    const kyConcreteSection& s = (*m_pSections)[static_cast<std::size_t>(index)];
    f.round = s.shape == kRcCircle;
    if (f.round) {
        f.widthLabel = "Diameter:";
        f.barsLabel = "Total bars:";
    }
    // A database changed since the design may no longer hold the bar.
    if (m_pBarDatabase && s.barSize >= 0 && static_cast<std::size_t>(s.barSize) < m_pBarDatabase->bars.size())
        f.barSize = kyFormat("#%d", m_pBarDatabase->bars[static_cast<std::size_t>(s.barSize)].number);
    else
        f.barSize = kNoChoice;
    f.width = kyFormat("%g", s.width);
    f.height = kyFormat("%g", s.height);
    f.cover = kyFormat("%g", s.cover);
    f.fc = kyFormat("%g", s.fc);
    f.fy = kyFormat("%g", s.fy);
    // Entry 0 is the total for a round section, otherwise the top and bottom bars; entry 2 gives
    // the side bars.
    f.topBottomBars = kyFormat("%u", static_cast<unsigned>(s.barCount[0]));
    f.leftRightBars = kyFormat("%u", static_cast<unsigned>(s.barCount[2]));
    f.As = kyFormat("%.4g", s.steelArea);
    f.Ag = kyFormat("%.4g", s.grossArea);
    // Steel share in percent: 3.16 of 144 gives 2.19. A zero gross area leaves the text empty
    // instead of dividing by zero.
    f.ratio = s.grossArea != 0.0 ? kyFormat("%.2f", s.steelArea / s.grossArea * 100) : std::string();
    return f;
}

std::string kyRcSectionsView::LengthUnit() const
{
    return m_pUnit ? kyResultFormat::UnitLabel(*m_pUnit, UC_DIMENSION) : "";
}

std::string kyRcSectionsView::ModulusUnit() const
{
    return m_pUnit ? kyResultFormat::UnitLabel(*m_pUnit, UC_MODULUS) : "";
}

std::string kyRcSectionsView::AreaUnit() const
{
    return LengthUnit() + "^2";
}

// Builds new lists of what remains and returns true only if something was removed. Deleting index
// 0 from three sections with two results leaves two sections and the one result that belonged to
// the second.
bool kyRcSectionsView::Delete(const std::set<int>& indexes)
{
    if (!m_pSections || indexes.empty())
        return false;
    std::vector<kyConcreteSection> sections;
    std::vector<P_M_Sect> results;
    bool removed = false;
    for (std::size_t i = 0; i < m_pSections->size(); ++i) {
        const bool gone = indexes.count(static_cast<int>(i)) != 0;
        removed = removed || gone;
        if (!gone)
            sections.push_back((*m_pSections)[i]);
        // The results may be fewer than the sections, so the index is checked against their own
        // size. Both lists drop the same indexes, or later sections would show another section's
        // curves.
        if (!gone && m_pPMSections && i < m_pPMSections->size())
            results.push_back((*m_pPMSections)[i]);
    }
    // Indexes that match no section leave both lists and the deleted flag untouched.
    if (!removed)
        return false;
    // The lists are swapped in only after all copying is done, so a failed copy leaves the old
    // ones whole.
    m_pSections->swap(sections);
    if (m_pPMSections)
        m_pPMSections->swap(results);
    m_bDeleted = true;
    return true;
}
