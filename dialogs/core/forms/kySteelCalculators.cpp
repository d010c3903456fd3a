/*
 * Builds two calculators for steel beam-columns: one checks a named AISC shape against a grid of
 * load rows, the other searches candidate shapes for ones whose worst critical ratio stays below
 * 1.0. Both take the same path: Apply moves the form texts into the inputs, the load rows are
 * checked and then read from the grid, and a design object from CSteelDesignManager is given the
 * member data once and the loads row by row. An edit to a field or a load clears the results, so
 * old figures do not stand beside new inputs. DetailCheck joins the two by opening the check
 * calculator on a shape the search has listed.
 */
#include "dialogs/core/forms/kySteelCalculators.h"

#include <algorithm>
#include <memory>
#include <ostream>

#include "dialogs/core/forms/kySteelProcedure.h"
#include "dialogs/core/kvsGridRoutines.h"
#include "dialogs/core/tables/kyShapeViewers.h"
#include "steel/CAiscDesign.h"
#include "steel/CSteelDesignManager.h"
#include "tools/kvsText.h"
#include "tools/kyPropertyRecords.h"

namespace {

// Strips blanks and tabs from both ends. For a text of two blanks, W12X26, a blank and a tab,
// first is 2 and the last kept index is 7, so 7 - 2 + 1 = 6 characters remain.
std::string Trim(const std::string& s)
{
    const std::size_t first = s.find_first_not_of(" \t");
    // An all-blank text has to leave here, because substr throws when its start is npos.
    if (first == std::string::npos)
        return std::string();
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// Red sits in the low byte, as in a Windows COLORREF, so this is not the 0xFF0000 of web colours.
constexpr kyColor kRed = 0x0000FF;
constexpr double kInchesPerFoot = 12.0;
const char* const kCodeName = "ANSI/AISC 360-10 LRFD";

// A design goes back to the manager that created it instead of being deleted directly. unique_ptr
// skips the deleter for a null pointer, so a failed creation needs no special handling.
struct DesignDeleter {
    void operator()(CAiscDesign* d) const { CSteelDesignManager::Instance()->DeleteAiscDesign(d); }
};
using DesignPtr = std::unique_ptr<CAiscDesign, DesignDeleter>;

// The member data both calculators give a check; feet become inches.
void SetMemberInput(CAiscDesign& d, const kySteelMemberInput& in)
{
    // The order of feet and inches matters here: each length and the connector distance is
    // multiplied by 12, so an Lux of 15 ft goes in as 180 in, while the K factors, Cb and Fy pass
    // as entered.
    d.SetMaterial(in.Fy);
    d.SetGeneralParameters(in.bDirectDesign != 0, in.bMomentMagnification != 0);
    d.SetColumnSlenderness(in.Kx, in.Ky, kInchesPerFoot * in.Lux, kInchesPerFoot * in.Luy);
    d.SetLateralTorsionalProperty(in.Cb, kInchesPerFoot * in.Lb);
    d.SetColumnSlenderness_Torsional(in.Kz, kInchesPerFoot * in.Luz);
    d.SetDoubleAngleConnnectorDistance(kInchesPerFoot * in.connectorDistance);
}

// SetLoads takes the two Cm factors before the shears, whereas the grid shows them after. The
// moments go in as entered in kip-ft, without the factor of 12 that the lengths get.
void SetLoads(CAiscDesign& d, const kySteelLoad& l)
{
    d.SetLoads(l.Pu, l.Mux, l.Muy, l.Cmx, l.Cmy, l.Vux, l.Vuy);
}

// The order of these headers is the column order 1 to 7 that SetupLoadGrid writes and LoadOfRow
// reads, so a change here has to be made in both.
const char* const kLoadHeaders[7] = {"Pu\n(kip)", "Mux\n(kip-ft)", "Muy\n(kip-ft)", "Vux\n(kip)", "Vuy\n(kip)", "Cmx",
                                     "Cmy"};

// The seven input columns (and the check's eight result columns, locked) with the stored rows.
void SetupLoadGrid(kyGridModel& grid, const std::vector<kySteelLoad>& loads, kyColor evenRow, bool results)
{
    kyGridFreeze freeze(grid);
    std::vector<kyGridColumn> columns;
    for (const char* h : kLoadHeaders)
        columns.push_back(RealColumn(h, 8));
    if (results)
        for (const char* h : {"phi-Pn\n(kip)", "phi-Mnx\n(kip-ft)", "phi-Mny\n(kip-ft)", "phi-Vnx\n(kip)",
                              "phi-Vny\n(kip)", "B1x", "B1y", "Critical Ratio"})
            columns.push_back(TextColumn(h, 8));
    grid.m_crEvenRows = evenRow;
    grid.SetColumns(columns);
    grid.SetRowCount(0);
    // Leaves at least ten spare rows below the stored loads and never fewer than 100 in total: 5
    // loads give 100 rows, 95 loads give 105.
    grid.SetRowCount(std::max<int>(static_cast<int>(loads.size()) + 10, 100));
    // Columns from 8 on hold results and are locked against typing. Without result columns the
    // grid ends at 7 and the inner loop does nothing.
    for (int row = 1; row <= grid.Rows(); ++row)
        for (int col = 8; col <= grid.Cols(); ++col)
            grid.SetLocked(row, col, true);
    for (std::size_t i = 0; i < loads.size(); ++i) {
        // Grid rows count from 1 and the vector from 0, so loads[0] fills row 1. Calculate relies
        // on the same offset when it writes results back.
        const int row = static_cast<int>(i) + 1;
        const kySteelLoad& l = loads[i];
        const double values[7] = {l.Pu, l.Mux, l.Muy, l.Vux, l.Vuy, l.Cmx, l.Cmy};
        for (int col = 1; col <= 7; ++col)
            grid.SetNumber(row, col, values[col - 1]);
    }
    grid.SetActiveCell(-1, -1);
}

// A blank Cm, including one of blanks and tabs only, counts as 1.0. CheckSteelLoadRows turns empty
// cells away before a Compute, but DetailCheck reads the rows without that check, so a blank can
// still get here.
double CmOf(const kyGridModel& grid, int row, int col)
{
    return Trim(grid.Text(row, col)).empty() ? 1.0 : grid.RealValue(row, col);
}

kySteelLoad LoadOfRow(const kyGridModel& grid, int row)
{
    kySteelLoad l(-1);
    l.Pu = grid.RealValue(row, 1);
    l.Mux = grid.RealValue(row, 2);
    l.Muy = grid.RealValue(row, 3);
    l.Vux = grid.RealValue(row, 4);
    l.Vuy = grid.RealValue(row, 5);
    l.Cmx = CmOf(grid, row, 6);
    l.Cmy = CmOf(grid, row, 7);
    return l;
}

// The member fields shared by both calculators.
void AddMemberFields(std::vector<kyFormField>& f, kySteelMemberInput& in)
{
    f.push_back(ChoiceField(kyIDC_SC_CODE, "Code:", &in.code, {kCodeName}));
    f.push_back(RealField(kyIDC_SC_FY, "Steel Yield Stress (Fy):", &in.Fy, "ksi"));
    f.push_back(RealField(kyIDC_SC_LENGTH, "Length:", &in.length, "ft"));
    f.push_back(FlagField(kyIDC_SC_MAGNIFY, "Consider Moment Magnification", &in.bMomentMagnification));
    f.push_back(FlagField(kyIDC_SC_DIRECT, "Use Direct Design Method", &in.bDirectDesign));
    f.push_back(ColumnField());
    f.push_back(GroupField("Unbraced Lengths and Factors"));
    f.push_back(RealField(kyIDC_SC_LUX, "Lux:", &in.Lux, "ft"));
    f.push_back(RealField(kyIDC_SC_KX, "Kx:", &in.Kx));
    f.push_back(RealField(kyIDC_SC_LUY, "Luy:", &in.Luy, "ft"));
    f.push_back(RealField(kyIDC_SC_KY, "Ky:", &in.Ky));
    f.push_back(RealField(kyIDC_SC_LUZ, "Luz:", &in.Luz, "ft"));
    f.push_back(RealField(kyIDC_SC_KZ, "Kz:", &in.Kz));
    f.push_back(RealField(kyIDC_SC_LB, "Lb:", &in.Lb, "ft"));
    f.push_back(RealField(kyIDC_SC_CB, "Cb:", &in.Cb));
    f.push_back(
        RealField(kyIDC_SC_CONNECTOR, "Connector Distance (for double angles only):", &in.connectorDistance, "ft"));
    f.push_back(EndGroupField());
}

// A calculator stays open for another Compute: its one closing button exchanges nothing.
kyFormDesc CalculatorDesc(const char* caption)
{
    kyFormDesc d;
    d.caption = caption;
    d.okLabel = "Close";
    d.okApplies = false;
    d.hasCancel = false;
    return d;
}

// The length edit sets the unbraced lengths with it.
void CopyLength(int controlId, kyFormTexts& texts)
{
    if (controlId != kyIDC_SC_LENGTH)
        return;
    const std::string length = texts[kyIDC_SC_LENGTH];
    for (int id : {kyIDC_SC_LUX, kyIDC_SC_LUY, kyIDC_SC_LUZ, kyIDC_SC_LB})
        texts[id] = length;
}

} // namespace

// Walks the table from the top and returns the first broken rule, so the order of the entries
// decides which message is shown when several values are wrong. Both calculators use it, the
// design one after its own limits.
std::optional<kyFormFailure> CheckSteelMemberInput(const kySteelMemberInput& in)
{
    struct Rule {
        bool broken;
        const char* message;
        int control;
    };
    // The tests are written as negated comparisons so that a NaN, which compares false with
    // everything, counts as broken too. Lb and the connector distance may be 0, and a Cb of
    // exactly 1.0 passes.
    const Rule rules[] = {
        {!(in.Fy > 0), "Invalid steel yield stress", kyIDC_SC_FY},
        {!(in.length > 0), "Length must be greater than 0.0", kyIDC_SC_LENGTH},
        {!(in.Lux > 0), "Lux must be greater than 0.0", kyIDC_SC_LUX},
        {!(in.Kx > 0), "Kx must be greater than 0.0", kyIDC_SC_KX},
        {!(in.Luy > 0), "Luy must be greater than 0.0", kyIDC_SC_LUY},
        {!(in.Ky > 0), "Ky must be greater than 0.0", kyIDC_SC_KY},
        {!(in.Luz > 0), "Luz must be greater than 0.0", kyIDC_SC_LUZ},
        {!(in.Kz > 0), "Invalid Kz specified", kyIDC_SC_KZ},
        {!(in.Lb >= 0), "Lb must be greater than or equal to 0.0", kyIDC_SC_LB},
        {!(in.Cb >= 1.0), "Cb must be greater than 1.0", kyIDC_SC_CB},
        {!(in.connectorDistance >= 0), "Connector distance must be greater than or equal to 0.0", kyIDC_SC_CONNECTOR},
    };
    for (const Rule& r : rules)
        if (r.broken)
            return kyFormFailure{r.control, r.message};
    return std::nullopt;
}

bool CheckSteelLoadRows(kyGridModel& grid, kyDialogPort& port)
{
    // Only columns 1 to 7 are counted, so text in the result columns does not make a row count as
    // a load.
    const int rows = CountDataRows(grid, 1, 7);
    if (!CheckEmptyLoadCells(grid, port, rows))
        return false;
    for (int row = 1; row <= rows; ++row) {
        const char* message = nullptr;
        const double cmx = grid.RealValue(row, 6), cmy = grid.RealValue(row, 7);
        // Both ends of the range are allowed: 0.2 and 1.0 pass, 0.15 and 1.05 do not. Cmx is
        // tested first, so a row with two bad factors reports Cmx.
        if (!(cmx >= 0.2 && cmx <= 1.0))
            message = "Cmx must be between [0.2, 1.0] for load %d.";
        else if (!(cmy >= 0.2 && cmy <= 1.0))
            message = "Cmy must be between [0.2, 1.0]  for load %d.";
        if (message) {
            ShowTableFailure(grid, port, {row, 1, kyFormat(message, row)});
            return false;
        }
    }
    return true;
}

std::vector<kySteelLoad> ReadSteelLoadRows(const kyGridModel& grid)
{
    // An empty grid still yields one load made from row 1, so callers get a vector that is never
    // empty. DetailCheck counts the rows itself where that made-up load is not wanted.
    const int rows = std::max(CountDataRows(grid, 1, 7), 1);
    std::vector<kySteelLoad> loads;
    for (int row = 1; row <= rows; ++row)
        loads.push_back(LoadOfRow(grid, row));
    return loads;
}

// ---- the check calculator ----

kyFormDesc kySteelCheckCalculator::Describe()
{
    kySteelBeamColumnCheckInput& in = Input();
    kyFormDesc d = CalculatorDesc("Steel Beam-Column Check");
    auto& f = d.fields;
    f.push_back(GroupField("Section"));
    f.push_back(TextField(kyIDC_SC_SECTION, "Section:", &in.section, kLabelChars));
    f.push_back(
        ButtonField(kyIDC_SC_AISC, "AISC Table...", [this](kyFormTexts& t, kyDialogPort& p) { PickSection(t, p); }));
    f.push_back(EndGroupField());
    AddMemberFields(f, in);
    f.push_back(ButtonField(kyIDC_SC_COMPUTE, "Compute", [this](kyFormTexts& t, kyDialogPort& p) { Run(t, p); }));
    f.push_back(ButtonField(kyIDC_SC_PROCEDURE, "Show Procedure",
                            [this](kyFormTexts& t, kyDialogPort& p) { ShowProcedure(t, p); }));
    d.grids.push_back({kyIDC_SC_LOADS, &m_Grid, 8});
    return d;
}

void kySteelCheckCalculator::Init(kyDialogPort&)
{
    SetupLoadGrid(m_Grid, Input().loads, m_crEvenRow, true);
}

std::optional<kyFormFailure> kySteelCheckCalculator::Check()
{
    return CheckSteelMemberInput(Input());
}

void kySteelCheckCalculator::Changed(int controlId, kyFormTexts& texts, kyDialogPort&)
{
    // The results are cleared for any control, not just the length, since each input field can
    // affect the check.
    CopyLength(controlId, texts);
    ClearResults();
}

void kySteelCheckCalculator::GridChanged(int, int, int col, kyDialogPort&)
{
    if (col != 8)
        ClearResults();
}

void kySteelCheckCalculator::ClearResults()
{
    kyGridFreeze freeze(m_Grid);
    for (int row = 1; row <= m_Grid.Rows(); ++row)
        for (int col = 8; col <= m_Grid.Cols(); ++col)
            if (!m_Grid.Text(row, col).empty()) {
                m_Grid.SetText(row, col, std::string());
                m_Grid.SetColors(row, col, kNoColor, kNoColor);
            }
}

// Checks each load row with one design object and writes the capacities, B1 factors and critical
// ratio into the same row. It returns false only when no design can be made for the section name,
// and then neither the grid nor the stored loads have been touched.
bool kySteelCheckCalculator::Calculate(std::ostream* os, kyDialogPort& port)
{
    kySteelBeamColumnCheckInput& in = Input();
    DesignPtr d(CSteelDesignManager::Instance()->CreateAiscDesign(Trim(in.section)));
    if (!d) {
        port.Message("Invalid AISC section", kyMB_OK, kyMB_ICONNONE);
        return false;
    }
    d->SetPrint(true);
    d->SetPrintFile(os);
    SetMemberInput(*d, in);
    // Storing the rows in the input keeps them for the next Init. They are read without gaps from
    // row 1, which is why load i belongs to row i + 1 below.
    in.loads = ReadSteelLoadRows(m_Grid);
    kyGridFreeze freeze(m_Grid);
    for (std::size_t i = 0; i < in.loads.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        // Made anew in each pass and ended with it, so the printout of every load row gets its own
        // area.
        ProblemPrintArea area(os, in.section);
        SetLoads(*d, in.loads[i]);
        d->Calculate();
        const double g[5] = {d->GetPhiPn(), d->GetPhiMnx(), d->GetPhiMny(), d->GetPhiVnx(), d->GetPhiVny()};
        for (int c = 0; c < 5; ++c)
            m_Grid.SetText(row, 8 + c, kyFormat("%g", g[c]));
        m_Grid.SetText(row, 13, kyFormat("%.4f", d->GetB1x()));
        m_Grid.SetText(row, 14, kyFormat("%.4f", d->GetB1y()));
        const double ratio = d->GetCriticalRatio();
        m_Grid.SetText(row, 15, kyFormat("%.4f", ratio));
        // The colour follows the unrounded ratio: 1.00004 is shown as 1.0000 but in red, while
        // exactly 1.0 stays black.
        m_Grid.SetColors(row, 15, kNoColor, ratio > 1.0 ? kRed : 0x000000);
    }
    return true;
}

// Applies the texts and checks the load rows first, so a bad entry stops the run before a file is
// written. The check itself runs inside the file writer's callback, since the procedure text and
// the grid results come from the same pass.
bool kySteelCheckCalculator::Run(const kyFormTexts& texts, kyDialogPort& port)
{
    if (!Apply(texts, port) || !CheckSteelLoadRows(m_Grid, port))
        return false;
    const auto file = WriteProcedureFile(port, [this, &port](std::ostream& os, const std::string&) {
        WriteProcedureHead(os);
        os << "<div class=\"float-left width-half\">The following is produced by qTally, Ostrel "
           << "</div><div class=\"text-right-align float-left width-half\">" << ProcedureTimeStamp() << "</div><br/>\n";
        if (!Calculate(&os, port))
            return false;
        os << "</body>\n</html>\n";
        return true;
    });
    // Cleared when no file could be made, so the path of an earlier run is not kept. A file that
    // was begun but not completed keeps its path here, yet Run still returns false.
    m_strProcedure = file ? file->path.string() : std::string();
    return file && file->complete;
}

// Runs the whole check again instead of opening the last file, so the procedure shown matches the
// inputs on the form.
bool kySteelCheckCalculator::ShowProcedure(const kyFormTexts& texts, kyDialogPort& port)
{
    if (!Run(texts, port))
        return false;
    if (!port.OpenInBrowser(m_strProcedure)) {
        port.Message("Cannot open " + m_strProcedure + " in the browser.", kyMB_OK, kyMB_ICONWARNING);
        return false;
    }
    return true;
}

void kySteelCheckCalculator::PickSection(kyFormTexts& texts, kyDialogPort&)
{
    if (!m_runAiscViewer)
        return;
    kyAiscShapeViewer viewer;
    viewer.m_pUnit = m_pUnit;
    viewer.m_crEvenRow = m_crEvenRow;
    const std::string name = Trim(texts[kyIDC_SC_SECTION]);
    // get_shape may give a negative number for a name it cannot place, and the picker then starts
    // at family 0.
    viewer.m_nShapeFamily = std::max(get_shape(name), 0);
    viewer.m_section.AISC_Manual_Label = name;
    if (!viewer.Open())
        return; // no shape index: the picker is not shown
    if (m_runAiscViewer(viewer) != kyIDOK)
        return;
    kySect section;
    transform_aisc_to_ostrel_section(section, viewer.m_section);
    texts[kyIDC_SC_SECTION] = section.label;
    // The figures in the grid belong to the section named before, so they go once another is
    // picked.
    ClearResults();
}

// ---- the design calculator ----

kyFormDesc kySteelDesignCalculator::Describe()
{
    kySteelBeamColumnDesignInput& in = Input();
    // The flag is set before the read, so the index is tried once per calculator even if it fails.
    // Without it, a second Describe would add each family to the list again.
    if (!m_bIndexRead) {
        m_bIndexRead = true;
        std::vector<kyAISC_Shape> index;
        if (get_shape_index(index))
            for (const kyAISC_Shape& s : index)
                m_Families.push_back(s.Type);
    }
    kyFormDesc d = CalculatorDesc("Steel Beam-Column Design");
    auto& f = d.fields;
    f.push_back(GroupField("Section Candidates"));
    f.push_back(ChoiceField(kyIDC_SC_SHAPE, "Shape:", &in.shape, m_Families));
    f.push_back(TextField(kyIDC_SC_PREFIXES, "Section Prefixes:", &in.prefixes));
    f.push_back(LabelField("Comma-delimited, e.g. W12, W14; the limits below apply without prefixes."));
    f.push_back(RealField(kyIDC_SC_MIN_DEPTH, "Min Depth:", &in.minDepth, "in"));
    f.push_back(RealField(kyIDC_SC_MAX_DEPTH, "Max Depth:", &in.maxDepth, "in"));
    f.push_back(RealField(kyIDC_SC_MIN_WIDTH, "Min Width:", &in.minWidth, "in"));
    f.push_back(RealField(kyIDC_SC_MAX_WIDTH, "Max Width:", &in.maxWidth, "in"));
    f.push_back(UnsignedField(kyIDC_SC_MAX_CANDIDATES, "Max Number of Section Candidates:", &in.maxCandidates));
    f.push_back(EndGroupField());
    AddMemberFields(f, in);
    f.push_back(ButtonField(kyIDC_SC_COMPUTE, "Compute", [this](kyFormTexts& t, kyDialogPort& p) { Run(t, p); }));
    f.push_back(
        ButtonField(kyIDC_SC_DETAIL, "Detail Check...", [this](kyFormTexts&, kyDialogPort& p) { DetailCheck(p); }));
    d.grids.push_back({kyIDC_SC_LOADS, &m_Grid, 6});
    d.grids.push_back({kyIDC_SC_RESULTS, &m_Results, 6});
    return d;
}

void kySteelDesignCalculator::Init(kyDialogPort&)
{
    kySteelBeamColumnDesignInput& in = Input();
    // Judges the stored shape against m_Families, which Describe fills, so Describe has to come
    // before Init. An index outside the list falls back to the first family.
    if (in.shape < 0 || in.shape >= static_cast<int>(m_Families.size()))
        in.shape = 0;
    SetupLoadGrid(m_Grid, in.loads, m_crEvenRow, false);
    SetupResultGrid();
}

void kySteelDesignCalculator::SetupResultGrid()
{
    kyGridFreeze freeze(m_Results);
    m_Results.m_crEvenRows = m_crEvenRow;
    m_Results.SetColumns({TextColumn("Section", 18), TextColumn("Critical Ratio", 8), TextColumn("Critical Load", 8)});
    m_Results.SetRowCount(0);
    // The row count is also the limit of the search, since Run lists no more shapes than there are
    // rows: 20 gives 20 rows, 50000 gives 10000. The cap is taken on the unsigned value, before
    // the cast, so a huge count cannot turn into a negative int.
    m_Results.SetRowCount(static_cast<int>(std::min<unsigned>(Input().maxCandidates, 10000)));
    for (int row = 1; row <= m_Results.Rows(); ++row)
        for (int col = 1; col <= 3; ++col)
            m_Results.SetLocked(row, col, true);
    m_Results.SetActiveCell(-1, -1);
    m_Results.ShowCell(1, 0);
}

std::optional<kyFormFailure> kySteelDesignCalculator::Check()
{
    const kySteelBeamColumnDesignInput& in = Input();
    // A limit of 0 means none was given, so the pair is compared only when both are set. A minimum
    // of 14 with a maximum of 12 fails, while 14 with 0 passes.
    if (in.minDepth != 0 && in.maxDepth != 0 && in.minDepth > in.maxDepth)
        return kyFormFailure{kyIDC_SC_MIN_DEPTH, "Seciton Min Depth must not be greater than Max Depth"};
    if (in.minWidth != 0 && in.maxWidth != 0 && in.minWidth > in.maxWidth)
        return kyFormFailure{kyIDC_SC_MIN_WIDTH, "Seciton Min Width must not be greater than Max Width"};
    if (in.maxCandidates == 0)
        return kyFormFailure{kyIDC_SC_MAX_CANDIDATES, "Invalid maximum number of section candidates"};
    return CheckSteelMemberInput(in);
}

void kySteelDesignCalculator::Changed(int controlId, kyFormTexts& texts, kyDialogPort&)
{
    CopyLength(controlId, texts);
    // Dropping to zero rows and back empties the list. The count comes from the input, not from
    // the text being edited; Run sizes the grid again once the texts are applied.
    m_Results.SetRowCount(0);
    m_Results.SetRowCount(static_cast<int>(std::min<unsigned>(Input().maxCandidates, 10000)));
}

void kySteelDesignCalculator::GridChanged(int gridId, int, int, kyDialogPort&)
{
    // Only edits to the loads empty the list. A change in the result grid itself must not, or
    // filling in the candidates would wipe them out.
    if (gridId == kyIDC_SC_LOADS) {
        const int rows = m_Results.Rows();
        m_Results.SetRowCount(0);
        m_Results.SetRowCount(rows);
    }
}

std::vector<std::string> kySteelDesignCalculator::GenerateSections() const
{
    // Repeats the choice made by Input(), which is not const and cannot be called from here.
    const kySteelBeamColumnDesignInput& in = m_pInput ? *m_pInput : m_Own;
    std::vector<kySect_AISC> shapes;
    const std::string prefixes = Trim(in.prefixes);
    // Prefixes take the place of the size limits: once any are given, the widths and depths are
    // not passed on. A text of blanks counts as none.
    if (prefixes.empty())
        CSteelDesignManager::Instance()->GenerateSections(shapes, in.shape, in.minWidth, in.maxWidth, in.minDepth,
                                                          in.maxDepth);
    else
        CSteelDesignManager::Instance()->GenerateSections(shapes, in.shape, prefixes);
    std::vector<std::string> names;
    for (const kySect_AISC& s : shapes)
        names.push_back(s.AISC_Manual_Label);
    return names;
}

bool kySteelDesignCalculator::Calculate(double& ratio, int& criticalLoad, const std::string& name, kyDialogPort& port)
{
    kySteelBeamColumnDesignInput& in = Input();
    DesignPtr d(CSteelDesignManager::Instance()->CreateAiscDesign(name));
    if (!d) {
        if (!m_bInvalidShown)
            port.Message("Invalid AISC section", kyMB_OK, kyMB_ICONNONE);
        m_bInvalidShown = true; // once per search, not once per shape of a family without a check
        return false;
    }
    d->SetPrint(true);
    d->SetPrintFile(nullptr);
    SetMemberInput(*d, in);
    in.loads = ReadSteelLoadRows(m_Grid);
    ratio = 0.0;
    criticalLoad = 1;
    for (std::size_t i = 0; i < in.loads.size(); ++i) {
        SetLoads(*d, in.loads[i]);
        d->Calculate();
        const double r = d->GetCriticalRatio();
        // The strict comparison keeps the first of equal loads: ratios of 0.62, 0.91 and 0.91 give
        // 0.91 with load 2. If no ratio is above 0, the answer stays at 0 and load 1.
        if (r > ratio) {
            ratio = r;
            criticalLoad = static_cast<int>(i) + 1;
        }
    }
    return true;
}

// Takes the candidates in the order GenerateSections gives them and lists each one that passes,
// until the rows are full or the shapes run out. That order therefore decides which shapes are
// listed when more would pass.
bool kySteelDesignCalculator::Run(const kyFormTexts& texts, kyDialogPort& port)
{
    if (!Apply(texts, port) || !CheckSteelLoadRows(m_Grid, port))
        return false;
    SetupResultGrid();
    m_bInvalidShown = false;
    const std::vector<std::string> candidates = GenerateSections();
    int listed = 0;
    const int wanted = m_Results.Rows();
    for (const std::string& name : candidates) {
        if (listed >= wanted)
            break;
        double ratio = 0.0;
        int load = 0;
        // A shape that cannot be checked is passed over like one that fails, and neither uses up a
        // row. The ratio has to be below 1.0, so a shape at exactly 1.0 is not listed.
        if (!Calculate(ratio, load, name, port) || !(ratio < 1.0))
            continue;
        ++listed;
        m_Results.SetText(listed, 1, name);
        m_Results.SetText(listed, 2, kyFormat("%.4f", ratio));
        m_Results.SetText(listed, 3, kyFormat("%d", load));
        if (m_onListed)
            m_onListed();
    }
    if (listed == 0)
        port.Message("No section can be found.", kyMB_OK, kyMB_ICONNONE);
    return listed > 0;
}

void kySteelDesignCalculator::DetailCheck(kyDialogPort& port)
{
    const int row = m_Results.ActiveRow();
    if (row < 1 || row > m_Results.Rows()) {
        port.Message("You must select a section candidate first", kyMB_OK, kyMB_ICONNONE);
        return;
    }
    // The grid has a row for each wanted candidate even when fewer were found, so a valid row may
    // still be blank.
    const std::string name = Trim(m_Results.Text(row, 1));
    if (name.empty()) {
        port.Message("No valid section candidate is selected", kyMB_OK, kyMB_ICONNONE);
        return;
    }
    kySteelCheckCalculator check;
    check.m_pUnit = m_pUnit;
    check.m_crEvenRow = m_crEvenRow;
    check.m_runAiscViewer = m_runAiscViewer;
    kySteelBeamColumnCheckInput& in = check.Input();
    // Copies just the member data that both inputs share; the section and the loads are set
    // separately. The target is the local calculator's own input, so edits made in the detail
    // check do not come back to the design inputs.
    static_cast<kySteelMemberInput&>(in) = Input();
    in.section = name;
    in.loads.clear();
    // The count is needed because ReadSteelLoadRows returns one load even for an empty grid, and
    // the check would then open with a load nobody entered.
    if (CountDataRows(m_Grid, 1, 7) > 0)
        in.loads = ReadSteelLoadRows(m_Grid);
    if (m_runCheck)
        m_runCheck(check);
    else
        port.RunForm(check);
}
