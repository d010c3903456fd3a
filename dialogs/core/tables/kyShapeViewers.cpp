/*
 * Shows one shape family at a time in a read-only grid and hands back the shape the user picks,
 * for steel and for timber. Refresh fills the grid for the family number and marks the row whose
 * name is already in m_section; a single Pick replaces m_section with the chosen record. The steel
 * side goes back to the table file for each refresh and single pick, while the timber side loads
 * its table once and must be opened before either call. Both scale from inches through
 * InchesToDimension.
 */
#include "dialogs/core/tables/kyShapeViewers.h"

#include <fstream>

#include "dialogs/core/kyDialogPort.h"
#include "tools/kvsConstants.h"
#include "tools/kvsText.h"
#include "tools/kyUnit.h"

namespace {

// One grid column: its heading, the power of length in its unit suffix, and a reader for its
// value. The power affects the heading alone; values are scaled earlier, on whole records, by
// convert_aisc_units.
struct Column {
    const char* name;
    int power; // 0: no unit
    double (*value)(const kySect_AISC&);
};

#define KY_FIELD(f) [](const kySect_AISC& s) { return s.f; }

// Tubes and pipes keep their depth in one of two fields, else in d.
double TubeDepth(const kySect_AISC& s)
{
    // Zero means the field is not filled for this shape: with Ht = 0 and OD = 6.625 the depth
    // shown is 6.625.
    return s.Ht != 0.0 ? s.Ht : s.OD != 0.0 ? s.OD : s.d;
}
double Tdes(const kySect_AISC& s)
{
    return s.tdes != 0.0 ? s.tdes : s.t;
}
double TubeWidth(const kySect_AISC& s)
{
    return s.B != 0.0 ? s.B : s.b != 0.0 ? s.b : s.bf;
}

const Column cA{"A", 2, KY_FIELD(A)}, cD{"d", 1, KY_FIELD(d)}, cTw{"tw", 1, KY_FIELD(tw)}, cBf{"bf", 1, KY_FIELD(bf)},
    cTf{"tf", 1, KY_FIELD(tf)}, cT{"t", 1, KY_FIELD(t)}, cB{"b", 1, KY_FIELD(b)}, cIx{"Ix", 4, KY_FIELD(Ix)},
    cSx{"Sx", 3, KY_FIELD(Sx)}, cRx{"rx", 1, KY_FIELD(rx)}, cZx{"Zx", 3, KY_FIELD(Zx)}, cIy{"Iy", 4, KY_FIELD(Iy)},
    cSy{"Sy", 3, KY_FIELD(Sy)}, cRy{"ry", 1, KY_FIELD(ry)}, cZy{"Zy", 3, KY_FIELD(Zy)}, cJ{"J", 4, KY_FIELD(J)},
    cKdes{"kdes", 1, KY_FIELD(kdes)}, cKdet{"kdet", 1, KY_FIELD(kdet)}, cK1{"k1", 1, KY_FIELD(k1)},
    cHtw{"h/tw", 0, KY_FIELD(h_tw)}, cRts{"rts", 1, KY_FIELD(rts)}, cH0{"h0", 1, KY_FIELD(h0)},
    cCw{"Cw", 6, KY_FIELD(Cw)}, cWno{"Wno", 2, KY_FIELD(Wno)}, cSw{"Sw", 4, KY_FIELD(Sw1)}, cQf{"Qf", 3, KY_FIELD(Qf)},
    cQw{"Qw", 3, KY_FIELD(Qw)}, cE0{"e0", 1, KY_FIELD(e0)}, cX{"x", 1, KY_FIELD(x)}, cXp{"xp", 1, KY_FIELD(xp)},
    cY{"y", 1, KY_FIELD(y)}, cYp{"yp", 1, KY_FIELD(yp)}, cR0{"r0", 1, KY_FIELD(r0)}, cH{"H", 0, KY_FIELD(H)},
    cTan{"tan_alpha", 0, KY_FIELD(tan_alpha)}, cQs{"Qs", 0, KY_FIELD(Qs)}, cC{"C", 3, KY_FIELD(C)},
    cHt{"Ht", 1, TubeDepth}, cOD{"OD", 1, TubeDepth}, cTdes{"tdes", 1, Tdes}, cBt{"B", 1, TubeWidth};

#undef KY_FIELD

// Columns 2 onward of a family's layout.
const std::vector<Column>& Layout(int family)
{
    // The lists are built on the first call and live on, so the returned reference stays valid.
    // Entry 0 goes to grid column 2, because Refresh puts the shape name in column 1.
    static const std::vector<Column> wide = {cA, cD,    cTw,   cBf, cTf,  cIx,  cSx, cRx, cZx,  cIy, cSy, cRy, cZy,
                                             cJ, cKdes, cKdet, cK1, cHtw, cRts, cH0, cCw, cWno, cSw, cQf, cQw};
    static const std::vector<Column> channel = {cA,  cD, cTw,   cBf,   cTf,  cIx, cSx, cRx, cZx, cIy, cSy, cRy,
                                                cZy, cJ, cKdes, cKdet, cRts, cH0, cE0, cX,  cXp, cCw, cR0, cH};
    static const std::vector<Column> angle = {cA, cD,    cT,    cB, cIx, cSx, cRx, cZx,  cIy, cSy, cRy, cZy,
                                              cJ, cKdes, cKdet, cY, cYp, cX,  cXp, cTan, cQs, cCw, cR0, cH};
    static const std::vector<Column> tee = {cA,  cD,  cTw, cBf,   cTf,   cIx, cSx, cRx, cZx, cIy, cSy,
                                            cRy, cZy, cJ,  cKdes, cKdet, cY,  cYp, cQs, cCw, cR0, cH};
    static const std::vector<Column> doubleAngle = {cA,  cD,  cT,  cB, cIx, cSx, cRx, cZx, cIy,
                                                    cSy, cRy, cZy, cJ, cY,  cYp, cR0, cH,  cQs};
    static const std::vector<Column> rectTube = {cA, cHt, cTdes, cBt, cIx, cSx, cRx, cZx, cIy, cSy, cRy, cZy, cJ, cC};
    static const std::vector<Column> roundTube = {cA, cOD, cTdes, cIx, cSx, cRx, cZx, cIy, cSy, cRy, cZy, cJ, cC};
    static const std::vector<Column> none;
    // Refresh passes the same family number to get_aisc_section, so these groups must follow the
    // numbering of the families in the table.
    switch (family) {
    case 0:
    case 1:
    case 2:
    case 3:
        return wide;
    case 4:
    case 5:
        return channel;
    case 6:
        return angle;
    case 7:
    case 8:
    case 9:
        return tee;
    case 10:
        return doubleAngle;
    case 11:
    case 14:
        return rectTube;
    case 12:
    case 13:
        return roundTube;
    default:
        return none;
    }
}

// Gives -1 for a missing record or an index outside the unit table, which both callers turn into
// inches.
int DimensionIndex(const kyUnit* unit)
{
    if (!unit)
        return -1;
    const int i = unit->unitIndex[UC_DIMENSION];
    return i >= 0 && i < kUnitCount ? i : -1;
}

// Selects and shows the row of `match` (0: none), as the viewers do after a refresh.
void ShowMatch(kyGridModel& grid, int match)
{
    // With no match the old selection is still cleared, and nothing new is selected. The -1
    // columns mark a whole row, the form PickedRow looks for.
    grid.ClearSelection();
    grid.ShowCell(match, 0);
    if (match > 0)
        grid.AddSelection({-1, match, -1, match});
}

// The row the user picked: the active cell's row, else the preset shape's selected row; 0 when none.
int PickedRow(const kyGridModel& grid)
{
    int row = grid.ActiveRow();
    // Refresh leaves no active cell, so a user who accepts the preset shape without clicking is
    // served by the whole-row selection from ShowMatch. A row without a name counts as no pick.
    if (row < 1 || row > grid.Rows())
        for (const kyGridModel::Block& b : grid.Selection())
            if (b.col1 == -1 && b.row1 == b.row2) {
                row = b.row1;
                break;
            }
    return row >= 1 && row <= grid.Rows() && !grid.Text(row, 1).empty() ? row : 0;
}

} // namespace

double InchesToDimension(const kyUnit* unit)
{
    // The table's factor is the number of inches in one unit, hence the reciprocal: with a factor
    // of 12, 24 inches become 2. A zero factor gives 1 instead of a division by zero.
    const int i = DimensionIndex(unit);
    return i < 0 || UnitFactors[i] == 0.0 ? 1.0 : 1.0 / UnitFactors[i];
}

std::string DimensionSuffix(const kyUnit* unit, int power)
{
    // Power 1 drops the exponent: without a unit record, power 1 gives " [in]" and power 4 gives "
    // [in^4]".
    const int i = DimensionIndex(unit);
    const std::string name = i < 0 ? "in" : UnitNames[i];
    return power == 1 ? " [" + name + "]" : kyFormat(" [%s^%d]", name.c_str(), power);
}

// AISC.

bool kyAiscShapeViewer::Open()
{
    m_Index.clear();
    return get_shape_index(m_Index);
}

std::vector<std::string> kyAiscShapeViewer::Families() const
{
    std::vector<std::string> names;
    for (const kyAISC_Shape& s : m_Index)
        names.push_back(s.Type);
    return names;
}

void kyAiscShapeViewer::Refresh(kyDialogPort& port)
{
    // A family out of range leaves the grid as it was, and so does a table file that cannot be
    // opened.
    if (m_nShapeFamily < 0 || m_nShapeFamily >= kAiscFamilyCount)
        return;
    const std::filesystem::path path = GetAiscTablePath();
    std::ifstream table(path, std::ios::binary);
    if (!table) {
        port.Message("Error opening file " + path.string(), kyMB_OK, kyMB_ICONWARNING);
        return;
    }
    std::vector<kySect_AISC> shapes;
    get_aisc_section(shapes, table, m_nShapeFamily);
    // Records are scaled before the layout reads them, so the numbers agree with the unit in the
    // headings.
    convert_aisc_units(shapes, InchesToDimension(m_pUnit));

    const std::vector<Column>& layout = Layout(m_nShapeFamily);
    kyGridFreeze freeze(m_Grid);
    std::vector<kyGridColumn> columns = {TextColumn("Shape", 12)};
    for (const Column& c : layout)
        columns.push_back(RealColumn(c.power ? c.name + DimensionSuffix(m_pUnit, c.power) : c.name, 6));
    m_Grid.m_crEvenRows = m_crEvenRow;
    m_Grid.SetColumns(columns);
    m_Grid.SetRowCount(static_cast<int>(shapes.size()));
    m_Grid.SetLockAll(true);
    m_Grid.SetActiveCell(-1, -1);
    int match = 0;
    for (std::size_t r = 0; r < shapes.size(); ++r) {
        const int row = static_cast<int>(r) + 1;
        m_Grid.SetText(row, 1, shapes[r].AISC_Manual_Label);
        for (std::size_t c = 0; c < layout.size(); ++c)
            m_Grid.SetNumber(row, static_cast<int>(c) + 2, layout[c].value(shapes[r]));
        // An empty preset matches nothing. If several records share the name, the last one is
        // marked.
        if (!m_section.AISC_Manual_Label.empty() &&
            EqualNoCase(shapes[r].AISC_Manual_Label, m_section.AISC_Manual_Label))
            match = row;
    }
    ShowMatch(m_Grid, match);
}

bool kyAiscShapeViewer::Pick(kyDialogPort& port)
{
    if (m_bMultiPick) {
        m_selectedNames.clear();
        if (m_Grid.Rows() == 0 || m_Grid.Cols() == 0)
            return false;
        for (int row = 1; row <= m_Grid.Rows(); ++row) {
            // A row counts when it is active or has at least one selected cell. Going row by row
            // adds a row's name once, however many of its cells are selected.
            bool picked = row == m_Grid.ActiveRow();
            for (int col = 1; col <= m_Grid.Cols() && !picked; ++col)
                picked = m_Grid.IsCellSelected(row, col);
            if (picked)
                m_selectedNames.push_back(m_Grid.Text(row, 1));
        }
        // Nothing picked hands back nothing and keeps the dialog open.
        return !m_selectedNames.empty();
    }
    const int row = PickedRow(m_Grid);
    if (row == 0)
        return false;
    const std::filesystem::path path = GetAiscTablePath();
    std::ifstream table(path, std::ios::binary);
    if (!table) {
        port.Message("Error opening file " + path.string(), kyMB_OK, kyMB_ICONWARNING);
        return false;
    }
    kySect_AISC shape;
    // The grid holds just the layout's columns, so the full record is read again by name.
    // m_section is assigned after this read has succeeded, which leaves the preset in place when
    // the shape is not found.
    if (get_aisc_section(shape, table, m_Grid.Text(row, 1)) < 0)
        return false;
    convert_aisc_units(shape, InchesToDimension(m_pUnit));
    m_section = shape;
    return true;
}

// Timber.

const std::vector<std::string>& kyNdsShapeViewer::Families()
{
    // The position in this list is the family number, so it must keep the order of the prefixes in
    // LoadSections.
    static const std::vector<std::string> names = {"Sawn Lumber", "Glued Laminated - Western",
                                                   "Glued Laminated - Southern"};
    return names;
}

void kyNdsShapeViewer::Open()
{
    // Records already loaded stop a second read. After a read that gave none, the next call tries
    // again.
    if (!m_sections.empty())
        return;
    load_nds_sections(m_sections, GetNdsTablePath().string());
    for (const kySect_NDS& s : m_sections)
        m_sectionsByName[s.Shape] = s;
}

void kyNdsShapeViewer::LoadSections(std::vector<kySect_NDS>& out, int family) const
{
    static const char* const prefixes[3] = {"SawnLum", "GluLamW", "GluLamS"};
    if (family < 0 || family > 2)
        return;
    // Membership is decided by the start of the name, with case respected; a name with none of the
    // prefixes shows up in no family. Matches are added to what out already holds.
    for (const kySect_NDS& s : m_sections)
        if (s.Shape.rfind(prefixes[family], 0) == 0)
            out.push_back(s);
}

void kyNdsShapeViewer::Refresh()
{
    std::vector<kySect_NDS> sections;
    LoadSections(sections, m_nShapeFamily);
    // The scaling is done on local copies. m_sections stays in inches, so a second refresh does
    // not scale twice.
    convert_nds_units(sections, InchesToDimension(m_pUnit));
    kyGridFreeze freeze(m_Grid);
    struct Col {
        const char* name;
        int power;
    };
    static const Col cols[10] = {{"A", 2},  {"b", 1},  {"d", 1},  {"Ix", 4}, {"Sx", 3},
                                 {"rx", 1}, {"Iy", 4}, {"Sy", 3}, {"ry", 1}, {"J", 4}};
    std::vector<kyGridColumn> columns = {TextColumn("Shape", 12)};
    for (const Col& c : cols)
        columns.push_back(RealColumn(c.name + DimensionSuffix(m_pUnit, c.power), 6));
    m_Grid.m_crEvenRows = m_crEvenRow;
    m_Grid.SetColumns(columns);
    m_Grid.SetRowCount(static_cast<int>(sections.size()));
    m_Grid.SetLockAll(true);
    m_Grid.SetActiveCell(-1, -1);
    int match = 0;
    for (std::size_t r = 0; r < sections.size(); ++r) {
        const kySect_NDS& s = sections[r];
        const int row = static_cast<int>(r) + 1;
        m_Grid.SetText(row, 1, s.Shape);
        const double values[10] = {s.A, s.b, s.d, s.Ix, s.Sx, s.rx, s.Iy, s.Sy, s.ry, s.J};
        for (int c = 0; c < 10; ++c)
            m_Grid.SetNumber(row, c + 2, values[c]);
        if (!m_section.Shape.empty() && EqualNoCase(s.Shape, m_section.Shape))
            match = row;
    }
    ShowMatch(m_Grid, match);
}

bool kyNdsShapeViewer::Pick(kyDialogPort& port)
{
    (void)port;
    const int row = PickedRow(m_Grid);
    if (row == 0)
        return false;
    // The grid text is the key stored by Open. The map holds inches, so a copy is scaled and the
    // stored record stays fit for later picks.
    const auto it = m_sectionsByName.find(m_Grid.Text(row, 1));
    if (it == m_sectionsByName.end())
        return false;
    kySect_NDS s = it->second;
    convert_nds_units(s, InchesToDimension(m_pUnit));
    m_section = s;
    return true;
}
