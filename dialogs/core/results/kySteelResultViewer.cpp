/*
 * Shows the steel design results as one grid row per member, with a drop-down of section
 * candidates in column 3 that refills the rest of the row. Prepare picks the results to show, and
 * RecordCount, LoadRows and ResultOfRow depend on the index list it leaves in m_RowResults.
 * LoadRows then fills the rows and sets the deflection flag that Opened reports. On OK, ConfirmOK
 * asks and Commit collects the changed sections in a map without touching the model. ShowProcedure
 * runs the design again for the active row, with Calculate writing the details into an HTML file.
 */
#include "dialogs/core/results/kySteelResultViewer.h"

#include <algorithm>
#include <memory>
#include <ostream>

#include "dialogs/core/forms/kySteelProcedure.h"
#include "dialogs/core/kyDialogPort.h"
#include "fem/model/CkyStruct.h"
#include "fem/model/kvsRecordLookup.h"
#include "steel/CAiscDesign.h"
#include "steel/CSteelDesignManager.h"
#include "tools/kvsText.h"
#include "tools/kyUnit.h"

namespace {

// The byte order is 0xBBGGRR, the reverse of the 0xRRGGBB in kyResultTable: 0x0000FF is red here
// and would be blue there.
constexpr kyColor kRed = 0x0000FF;
constexpr kyColor kBlack = 0x000000;
constexpr kyColor kYellow = 0x00FFFF;
constexpr kyColor kWhite = 0xFFFFFF;
// Must equal the number of columns listed in Describe; the values array in ComboSelChange ends at
// this column too.
constexpr int kColumns = 29;
const char* const kBuild = "1800.0";

// Bit 0 of the member's status is the selection flag; the other bits are masked off.
bool IsSelected(const CkyStruct& model, int member)
{
    kyBm bm;
    FindRecordById(bm, model.m_Members, member, true); // a result of a missing member is an error of the model
    return (bm.status & 1) != 0;
}

// Hands the design object back to the manager that created it, so each way out of Calculate
// releases it through the unique_ptr.
struct DesignDeleter {
    void operator()(CAiscDesign* d) const { CSteelDesignManager::Instance()->DeleteAiscDesign(d); }
};

} // namespace

kyTableDesc kySteelResultViewer::Describe() const
{
    // Headers follow the model's units when there is a model, and the separately held m_pUnit
    // otherwise.
    const kyUnit* u = m_pStruct ? &m_pStruct->m_Unit : m_pUnit;
    kyTableDesc d;
    d.caption = "Steel Design Result";
    d.printTitle = "Steel Design Result";
    d.entityWord = "Member";
    d.canAddRows = false;
    d.ownLocking = true;
    d.okLabel = "Update Sections";
    // The order is a contract: the other methods address these columns by number from 1, such as 3
    // for the section, 4 for the status and 6 for the load combination. Inserting a column means
    // shifting those numbers, kColumns and the values array in ComboSelChange.
    d.columns = {
        TextColumn("Member ID", 6),
        TextColumn(UnitHeader("Length", u, UC_LENGTH), 6),
        TextColumn("Section", 18),
        TextColumn("Status", 6),
        TextColumn("Critical Ratio", 6),
        TextColumn("Load Combination", 18),
        TextColumn("Distance (x100%)", 6),
        TextColumn("Axial-Bending Ratio", 6),
        TextColumn("Shear-X Ratio", 6),
        TextColumn("Shear-Y Ratio", 6),
        TextColumn("Total Deflection Ratio", 6),
        TextColumn("Live Deflection Ratio", 6),
        TextColumn(UnitHeader("Pu", u, UC_FORCE), 6),
        TextColumn(UnitHeader("Mux", u, UC_MOMENT), 6),
        TextColumn(UnitHeader("Muy", u, UC_MOMENT), 6),
        TextColumn(UnitHeader("Vux", u, UC_FORCE), 6),
        TextColumn(UnitHeader("Vuy", u, UC_FORCE), 6),
        TextColumn(UnitHeader("Total Dy", u, UC_TRANSLATIONAL_DISPLACEMENT), 6),
        TextColumn(UnitHeader("Live Dy", u, UC_TRANSLATIONAL_DISPLACEMENT), 6),
        TextColumn(UnitHeader("Phi-Pn", u, UC_FORCE), 6),
        TextColumn(UnitHeader("Phi-Mnx", u, UC_MOMENT), 6),
        TextColumn(UnitHeader("Phi-Mny", u, UC_MOMENT), 6),
        TextColumn(UnitHeader("Phi-Vnx", u, UC_FORCE), 6),
        TextColumn(UnitHeader("Phi-Vny", u, UC_FORCE), 6),
        TextColumn(UnitHeader("Total Defl. Limit", u, UC_TRANSLATIONAL_DISPLACEMENT), 6),
        TextColumn(UnitHeader("Live Defl. Limit", u, UC_TRANSLATIONAL_DISPLACEMENT), 6),
        TextColumn("Cb", 6),
        TextColumn("Cmx", 6),
        TextColumn("Cmy", 6),
    };
    // The description takes a writable pointer while this method is const, hence the cast. It
    // points into this viewer, as does the captured this of the button below, so the viewer must
    // outlive the description.
    d.checks.push_back(
        {kyIDC_SR_ADD_TO_POOL, "Add section candidates to Section Pool", const_cast<int*>(&m_bAddToSectionPool)});
    d.buttons.push_back({kyIDC_SR_PROCEDURE, "Show Calculation Procedure...",
                         [this](kyDialogPort& port) { const_cast<kySteelResultViewer*>(this)->ShowProcedure(port); }});
    return d;
}

void kySteelResultViewer::Prepare()
{
    // The candidate choice stays open on a locked model: only Update Sections is refused.
    m_bModelLocked = 0;
    m_bShowSelectedOnly = 0;
    if (m_pStruct)
        m_pUnit = &m_pStruct->m_Unit;
    // Holds indices into m_SteelResults, not member numbers. If results 0, 1 and 2 exist and the
    // members of 0 and 2 are selected, the list is {0, 2} and grid row 2 shows result 2. Without a
    // model it stays empty and the grid has no records.
    m_RowResults.clear();
    if (!m_pStruct)
        return;
    // The filter is the model's own show-selected setting, read once here; a later change to it
    // needs another Prepare.
    const bool selectedOnly = m_pStruct->m_bShowSelected != 0;
    for (std::size_t i = 0; i < m_pStruct->m_SteelResults.size(); ++i)
        if (!selectedOnly || IsSelected(*m_pStruct, m_pStruct->m_SteelResults[i].number))
            m_RowResults.push_back(static_cast<int>(i));
}

int kySteelResultViewer::RecordCount() const
{
    return static_cast<int>(m_RowResults.size());
}

void kySteelResultViewer::LoadRows()
{
    // Reset on each load, since the loop below can only set it.
    m_bDeflectionControlled = false;
    // Covers every grid row, also those beyond the records, and leaves just the section column
    // open for editing.
    for (int row = 1; row <= m_Grid.Rows(); ++row)
        for (int col = 1; col <= kColumns; ++col)
            m_Grid.SetLocked(row, col, col != 3);
    for (int row = 1; row <= RecordCount(); ++row) {
        const kySteelResult& r = *ResultOfRow(row);
        m_Grid.SetText(row, 1, kyFormat("%d", r.number));
        m_Grid.SetText(row, 2, kyFormat("%g", r.length));
        std::vector<std::string> names;
        for (const kySteelSectionResult& c : r.sections)
            names.push_back(c.section);
        m_Grid.SetCellChoices(row, 3, MakeChoiceList(std::move(names)));
        m_Grid.SetChoiceIndex(row, 3, 0);
        // Fills columns 4 to 29 from the first candidate. A result with no candidates returns
        // early there and keeps those cells as they were.
        ComboSelChange(row, 0);
        // Counts only when there is no alternative to choose: a single candidate with a deflection
        // ratio of 1.2 sets the flag, while the same ratio with two candidates does not. A ratio
        // of exactly 1.0 passes.
        if (r.sections.size() == 1 &&
            (r.sections[0].totalDeflectionRatio > 1.0 || r.sections[0].liveDeflectionRatio > 1.0))
            m_bDeflectionControlled = true;
    }
}

void kySteelResultViewer::Opened(kyDialogPort& port)
{
    port.SetItemText(kyIDC_CANCEL, "Close");
    // Prepare cleared m_bModelLocked, so the lock is read from the model itself. The drop-downs
    // and the procedure button are left alone; just OK is disabled.
    if (m_pStruct && m_pStruct->m_bLocked) {
        port.EnableItem(kyIDC_OK, false);
        port.Message("The Model is locked.\nYou can not modify data in the spreadsheet.", kyMB_OK,
                     kyMB_ICONINFORMATION);
    }
    if (m_bDeflectionControlled)
        port.Message("Some members have no design section candidate due to critical section ratios being controlled "
                     "by deflection limits. You should first increase the member section sizes for the analysis "
                     "before proceeding to design.",
                     kyMB_OK, kyMB_ICONNONE);
}

// Maps a grid row, counted from 1, to its result, or null when the row is out of range or there is
// no model. The pointer goes into the model's vector and is valid only until that vector is
// resized.
const kySteelResult* kySteelResultViewer::ResultOfRow(int row) const
{
    if (!m_pStruct || row < 1 || row > static_cast<int>(m_RowResults.size()))
        return nullptr;
    return &m_pStruct->m_SteelResults[m_RowResults[row - 1]];
}

// Rewrites a row for the candidate at index, counted from 0. The member number, length and section
// text in columns 1 to 3 are not rewritten, only recoloured. An index outside the candidates, such
// as -1 for no choice, leaves the row unchanged.
void kySteelResultViewer::ComboSelChange(int row, int index)
{
    const kySteelResult* r = ResultOfRow(row);
    if (!r || index < 0 || index >= static_cast<int>(r->sections.size()))
        return;
    const kySteelSectionResult& c = r->sections[index];
    // Yellow marks a row whose section differs from the first candidate. Going back to index 0
    // restores the striping: row 4 gets the alternate colour, row 5 white.
    const kyColor background = index != 0 ? kYellow : (row % 2 == 0 ? m_crAltRowColor : kWhite);
    for (int col = 1; col <= kColumns; ++col) {
        // The text colour is carried over, because SetColors takes both colours at once.
        const kyGridModel::Cell* cell = m_Grid.CellAt(row, col);
        m_Grid.SetColors(row, col, background, cell ? cell->foreground : kNoColor);
    }
    // Strictly above 1.0 fails, so a ratio of exactly 1.0 shows OK. The colour is set after the
    // loop above, which would otherwise put the previous candidate's colour back.
    const bool ng = c.criticalRatio > 1.0;
    m_Grid.SetText(row, 4, ng ? "NG" : "OK");
    m_Grid.SetColors(row, 4, background, ng ? kRed : kBlack);
    std::string comb;
    // The combination is an index into m_LoadCombs; one out of range gives an empty cell.
    if (c.combination >= 0 && c.combination < static_cast<int>(m_pStruct->m_LoadCombs.size()))
        comb = m_pStruct->m_LoadCombs[c.combination].label;
    m_Grid.SetText(row, 6, comb);
    // Entry i belongs to column i + 5: criticalRatio at 0 goes to column 5 and Cmy at 24 to column
    // 29. The 0.0 keeps the later entries aligned, and the loop skips it so the combination label
    // survives.
    const double values[] = {c.criticalRatio,
                             0.0, // the combination's column
                             c.position,
                             c.axialBendingRatio,
                             c.shearXRatio,
                             c.shearYRatio,
                             c.totalDeflectionRatio,
                             c.liveDeflectionRatio,
                             c.Pu,
                             c.Mux,
                             c.Muy,
                             c.Vux,
                             c.Vuy,
                             c.totalDy,
                             c.liveDy,
                             c.phiPn,
                             c.phiMnx,
                             c.phiMny,
                             c.phiVnx,
                             c.phiVny,
                             c.totalDeflectionLimit,
                             c.liveDeflectionLimit,
                             c.Cb,
                             c.Cmx,
                             c.Cmy};
    for (int col = 5; col <= kColumns; ++col)
        if (col != 6)
            m_Grid.SetText(row, col, kyFormat("%g", values[col - 5]));
}

void kySteelResultViewer::CellChanged(kyDialogPort&, int row, int col)
{
    if (col == 3)
        ComboSelChange(row, m_Grid.ChoiceIndex(row, 3));
}

bool kySteelResultViewer::ConfirmOK(kyDialogPort& port)
{
    // Refuses a locked model without asking, even if OK is reached while its button is disabled.
    if (m_pStruct && m_pStruct->m_bLocked)
        return false;
    return port.Message("Updating sections will invalidate the current analysis and design results.\nDo you want to "
                        "continue?",
                        kyMB_YESNO, kyMB_ICONQUESTION) == kyIDYES;
}

void kySteelResultViewer::Commit()
{
    // Starts empty so that choices from an earlier commit do not linger.
    m_mapUpdatedSections.clear();
    const int rows = CountDataRows(m_Grid, 1, 1);
    for (int row = 1; row <= rows; ++row) {
        const int index = m_Grid.ChoiceIndex(row, 3);
        // Index 0 is the section the member already has, so it is left out. Members 12 and 15 with
        // choices 0 and 2 give one entry, 15 with the text of its third candidate.
        if (index > 0)
            m_mapUpdatedSections[static_cast<int>(m_Grid.IntValue(row, 1))] = m_Grid.Text(row, 3);
    }
}

void kySteelResultViewer::ShowProcedure(kyDialogPort& port)
{
    const int row = m_Grid.ActiveRow();
    if (!m_pStruct || row < 1 || row > RecordCount())
        return;
    // No choice counts as the first candidate.
    const int index = std::max(m_Grid.ChoiceIndex(row, 3), 0);
    const long number = m_Grid.IntValue(row, 1);
    const auto& results = m_pStruct->m_SteelResults;
    // The result is found by the member number in column 1, and the index is then checked against
    // that result's candidates, which Calculate relies on.
    const auto it =
        std::find_if(results.begin(), results.end(), [number](const kySteelResult& r) { return r.number == number; });
    if (it == results.end() || index >= static_cast<int>(it->sections.size()))
        return;
    // Returning false, when Calculate could not create the design object, leaves out the closing
    // tags. The browser is opened only for a file reported as complete.
    const auto file = WriteProcedureFile(port, [&](std::ostream& os, const std::string& path) {
        WriteProcedureHead(os);
        os << "<div class=\"float-left width-half\">The calculation procedure is produced by Ostrel (Build" << kBuild
           << ")</div><div class=\"text-right-align float-left width-half\">" << ProcedureTimeStamp()
           << "</div><br/>\n";
        if (!path.empty())
            os << "<div class=\"float-left \">file: " << kvsHtmlEscape(path) << "</div></br>\n";
        os << "<hr>\n</br>\n";
        if (!Calculate(os, *it, index, port))
            return false;
        os << "</body>\n</html>\n";
        return true;
    });
    if (file && file->complete && !port.OpenInBrowser(file->path.string()))
        port.Message("Cannot open " + file->path.string() + " in the browser.", kyMB_OK, kyMB_ICONWARNING);
}

// Expects a model and a valid candidate index, both checked by ShowProcedure. Returns false, after
// a message, if no design object can be made for the section.
bool kySteelResultViewer::Calculate(std::ostream& os, const kySteelResult& r, int index, kyDialogPort& port) const
{
    const kySteelSectionResult& c = r.sections[index];
    CSteelDesignManager* manager = CSteelDesignManager::Instance();
    std::unique_ptr<CAiscDesign, DesignDeleter> d(manager->CreateAiscDesign(c.section));
    if (!d) {
        port.Message("Invalid AISC section", kyMB_OK, kyMB_ICONNONE);
        return false;
    }
    // The deflections were found with the analysis section (candidate 0): a stiffer candidate deflects less.
    double ratio = 1.0, analysisIx = 0.0;
    std::string analysisName;
    if (m_pStruct->m_bAdjustDeflectionRatios) {
        kySect_AISC analysis, candidate;
        // Both sections must be found and the candidate's Ix be positive, as it is the divisor;
        // otherwise the ratio stays 1.0 and the name empty. With Ix of 400 for the analysis
        // section and 800 for the candidate, the ratio is 0.5.
        if (manager->GetAiscSection(analysis, r.sections[0].section) && manager->GetAiscSection(candidate, c.section) &&
            candidate.Ix > 0.0) {
            ratio = analysis.Ix / candidate.Ix;
            analysisName = analysis.AISC_Manual_Label;
            analysisIx = analysis.Ix;
        }
    }
    // Works on a copy, so changing the convert entries does not alter the model's units.
    kyUnit user = m_pStruct->m_Unit;
    std::fill(std::begin(user.convert), std::end(user.convert), 1);
    double f[kUnitCategoryCount];
    GetConversionFactors(f, user, CkyStruct::GetDesignUnit());
    // Factors from the model's units to the design units. Lengths and displacements have separate
    // ones because their units can differ: with L at 12, a length of 20 is passed as 240, while
    // totalDy is scaled by D. Dimensionless inputs such as Kx, Cb and Cmx go in unscaled.
    const double L = f[UC_LENGTH], D = f[UC_TRANSLATIONAL_DISPLACEMENT], F = f[UC_FORCE], M = f[UC_MOMENT];
    std::string comb;
    if (c.combination >= 0 && c.combination < static_cast<int>(m_pStruct->m_LoadCombs.size()))
        comb = m_pStruct->m_LoadCombs[c.combination].label;
    os << "<div class=\"float-left\">"
       << kyFormat("Member: %d; Critical Load Combination: %s; Critical Distance (x100 percent): %.4f", r.number,
                   kvsHtmlEscape(comb).c_str(), c.position)
       << "</div>\n<div><br/><br/></div>\n";
    d->SetPrint(true);
    // The design object gets the address of the stream, which must stay alive until Calculate has
    // run. All inputs are set before that call.
    d->SetPrintFile(&os);
    d->SetMaterial(r.Fy * f[UC_MODULUS]);
    d->SetGeneralParameters(r.directDesign, r.considerB1);
    d->SetColumnSlenderness(r.Kx, r.Ky, r.Lux * L, r.Luy * L);
    d->SetLateralTorsionalProperty(c.Cb, r.Lb * L);
    d->SetColumnSlenderness_Torsional(r.Kz, r.Luz * L);
    d->SetDoubleAngleConnnectorDistance(r.connectorDistance * L);
    d->SetDeflectionParameters(r.totalDeflectionDenominator, r.liveDeflectionDenominator, c.totalDy * D, c.liveDy * D,
                               r.length * L);
    d->SetDeflectionAdjustmentRatio(ratio, analysisName, analysisIx);
    d->SetLoads(c.Pu * F, c.Mux * M, c.Muy * M, c.Cmx, c.Cmy, c.Vux * F, c.Vuy * F);
    d->Calculate();
    return true;
}
