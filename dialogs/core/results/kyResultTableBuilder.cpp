/*
 * Maps a result code to its table, its caption and the controls around it, and passes a finished
 * table to the grid or to tab-separated text. The functions test the codes separately, so a new
 * code has to be added to each one it concerns. The selection counts from 0 and is a combination,
 * or a mode for codes 21 and 35 to 40. For the response spectrum combination tables the builders
 * receive -1 in its place. An unbuilt table stands for nothing to show, and both outputs accept
 * it.
 */
#include "dialogs/core/results/kyResultTableBuilder.h"

#include <cmath>

#include "dialogs/core/kyGridModel.h"
#include "dialogs/core/results/kyFrameResultTables.h"
#include "fem/model/CkyStruct.h"
#include "tools/kvsText.h"

namespace {

// Tables that do not read the selected combination or mode: built whatever the selection.
bool ignores_selection(int code)
{
    // These codes may be built with comb = -1. Code 45 passes along with its neighbours but has no
    // table in BuildResultTable, so it still ends unbuilt.
    return code == 20 || (code >= 22 && code <= 32) || code == 34 || (code >= 41 && code <= 50) || code == 52 ||
           code == 54 || (code >= 55 && code <= 57);
}

// The period is 2 pi over the square root of the eigenvalue: 39.478 gives 1 sec. The negated test
// also catches NaN; zero, negative and infinite eigenvalues get the mode number alone, so they
// never reach the root or the division.
std::string mode_entry(int mode, double lambda)
{
    if (!(lambda > 0.0) || !std::isfinite(lambda))
        return kyFormat("Mode-%d", mode + 1);
    return kyFormat("Mode-%d: (Period=%.4g sec)", mode + 1, 6.283185308 / std::sqrt(lambda));
}

const char* direction(int code)
{
    static const char* const names[3] = {"X", "Y", "Z"};
    // Codes 35 to 37 and 38 to 40 both run X, Y, Z: 39 gives (39 - 35) % 3 = 1, which is Y. The
    // code must be 35 or more, as a negative remainder would index before the array.
    return names[(code - 35) % 3];
}

const char* const kSpectrumSuffix = " - Response Spectrum Modal Combinations";

} // namespace

kyResultFrame ResultFrame(const CkyStruct& m, int code)
{
    kyResultFrame f;
    f.comboLabel = "Load Combination:";
    if (code == 20 || code == 34 || (code >= 28 && code <= 32)) {
        f.showCombo = false;
        f.showSelectedOnly = false;
    }
    // Only the combination box goes. The check box stays, as the design tables behind 24 and 27
    // leave out unselected elements when m_bShowSelected is set.
    if (code == 24 || code == 27 || (code >= 41 && code <= 50) || code == 52 || code == 54)
        f.showCombo = false;
    f.compact = code >= 28 && code <= 32;
    // The builders of these tables take no combination, so choosing another entry would give the
    // same table again. The box itself stays visible.
    f.followsSelection = !(code == 22 || code == 23 || (code >= 55 && code <= 57));
    if (code == 21) {
        f.comboLabel = "Mode Shape:";
        // Entries keep the order of the results, because BuildResultTable uses comb as an index
        // into the same vector.
        for (std::size_t i = 0; i < m.m_EigenResults.size(); ++i)
            f.entries.push_back(mode_entry(static_cast<int>(i), m.m_EigenResults[i].eigenvalue));
        f.caption = "Eigenvectors";
    } else if (code >= 35 && code <= 40) {
        f.comboLabel = "Mode Shape:";
        for (std::size_t i = 0; i < m.m_SpectrumResults.size(); ++i)
            f.entries.push_back(mode_entry(static_cast<int>(i), m.m_SpectrumResults[i].eigenvalue));
        f.caption = code <= 37 ? "Modal Displacements" : "Inertial Forces";
    } else {
        // Filled even where the combination box is hidden. The entries are numbered from 1, while
        // comb counts from 0.
        for (std::size_t i = 0; i < m.m_LoadCombs.size(); ++i)
            f.entries.push_back(kyFormat("%d: %s", static_cast<int>(i) + 1, m.m_LoadCombs[i].label.c_str()));
    }
    return f;
}

std::string ResultCaption(const CkyStruct& m, int code, int comb)
{
    // An index outside the combinations leaves the label empty, and the titles that carry one then
    // end in "[]".
    std::string label;
    if (comb >= 0 && comb < static_cast<int>(m.m_LoadCombs.size()))
        label = m.m_LoadCombs[static_cast<std::size_t>(comb)].label;
    auto with = [&label](const char* title) { return std::string(title) + " - [" + label + "]"; };
    auto spectrum = [](const char* title) { return std::string(title) + kSpectrumSuffix; };
    switch (code) {
    case 0:
        return with("Nodal Displacements");
    case 1:
        return with("Support Reactions");
    case 2:
    case 3:
    case 4:
    case 5:
        return with("Spring Reactions");
    case 6:
        return with("Member End Results");
    case 7:
        return with("Member Segmental Results");
    case 12:
        return with("Shell4 Forces and Moments");
    case 13:
        return with("Shell4 Nodal Resultants");
    case 14:
        return with("Shell4 Principal Results");
    case 15:
        return with("Shell4 Stresses [Top]");
    case 16:
        return with("Shell4 Stresses [Bottom]");
    case 17:
        return with("Shell4 Principal Stresses");
    case 18:
        return with("Brick Stresses");
    case 19:
        return with("Brick Principal Stresses");
    case 20:
        return "Eigenvalues";
    case 21:
        return kyFormat("Eigenvectors - [Mode-%d]", comb + 1);
    case 22:
        return "Member Envelope for Concrete Design";
    case 23:
        return "Wood-Armer Moments for Concrete Design";
    case 24:
        return "Concrete Beam Design Result";
    case 25:
        return "Concrete Column Design Result";
    case 26:
        return "Concrete Shear Design Result";
    case 27:
        return "Concrete Plate Design Result";
    case 28:
        return "Model Statistics";
    case 29:
        return "Nodal Info";
    case 30:
        return "Member Info";
    case 31:
        return "Shell Info";
    case 32:
        return "Brick Info";
    case 33:
        return with("Story Drift");
    case 34:
        return "Mode Participation Factors";
    case 35:
    case 36:
    case 37:
        // Code 35 with comb 0 gives "SX Modal Displacements - [Mode-1]".
        return kyFormat("S%s Modal Displacements - [Mode-%d]", direction(code), comb + 1);
    case 38:
    case 39:
    case 40:
        return kyFormat("S%s Inertial Forces - [Mode-%d]", direction(code), comb + 1);
    case 41:
        return spectrum("Nodal Displacements");
    case 42:
        return spectrum("Support Reactions");
    case 43:
    case 44:
    case 46:
        return spectrum("Spring Reactions");
    case 47:
        return spectrum("Member End Results");
    case 48:
        return spectrum("Member Segmental Results");
    case 49:
        return spectrum("Shell4 Forces and Moments");
    case 50:
        return spectrum("Brick Stresses");
    case 51:
        return with("Multi-DOF Constraint Forces & Moments");
    case 52:
        return "Multi-DOF Constraint Forces and Moments -  Response Spectrum Modal Combinations";
    case 53:
        return with("Coupled Spring Reactions");
    case 54:
        return spectrum("Coupled Spring Reactions");
    case 55:
        return "Nodal Displacements - Envelope";
    case 56:
        return "Support Reactions - Envelope";
    case 57:
        return "Beam Segmental Results - Envelope";
    default:
        return std::string();
    }
}

kyResultTable BuildResultTable(const CkyStruct& m, int code, int comb, int entity)
{
    // Without this check a missing selection would reach the builders as -1, which the shell and
    // brick ones take as a request for m_WorkResult: code 12 would then show that result as if it
    // were a combination's.
    if (comb < 0 && !ignores_selection(code))
        return kyResultTable();
    // A comb of -1 wraps to the largest size_t, which fails the bounds tests below instead of
    // indexing.
    const auto index = static_cast<std::size_t>(comb);
    auto comb_displacements = [&m, index]() -> const std::vector<kyResult6Val>* {
        return index < m.m_CombResults.size() ? &m.m_CombResults[index].displacements : nullptr;
    };
    // The direction is 0 to 2, from code - 35 or code - 38. The pointer looks into the model and
    // is null when the mode does not exist.
    auto spectrum = [&m, index](bool forces, int direction) -> const std::vector<kyResult6Val>* {
        if (index >= m.m_SpectrumResults.size())
            return nullptr;
        const kyResponseSpectrumResult& r = m.m_SpectrumResults[index];
        return forces ? &r.inertialForces[direction] : &r.modalDisplacements[direction];
    };
    switch (code) {
    case 0:
        if (const auto* v = comb_displacements())
            return Node_Displacements(m, *v);
        return kyResultTable();
    case 1:
        return Support_Reactions(m, comb);
    case 2:
    case 3:
    case 4:
    case 5:
    case 53:
        return Spring_Reactions(m, comb, code);
    case 6:
    case 7:
        return Beam_VMD(m, comb, code == 7);
    case 12:
        return Shell4_ForceMoments(m, comb);
    case 13:
        return Shell4_Nodal_Resultants(m, comb);
    case 14:
        return Shell4_Principal_ForceMoments(m, comb);
    case 15:
    case 16:
        // Code 15 becomes face 0, captioned top, and code 16 face 1, captioned bottom.
        return Shell4_Stresses(m, comb, code - 15);
    case 17:
        return Shell4_Principal_Stresses(m, comb);
    case 18:
        return Brick_Stresses(m, comb);
    case 19:
        return Brick_Principal_Stresses(m, comb);
    case 20:
        return Eigen_Values(m);
    case 21:
        // A mode shape is stored as nodal displacements, so the displacement table serves for it
        // too.
        if (index < m.m_EigenResults.size())
            return Node_Displacements(m, m.m_EigenResults[index].shape);
        return kyResultTable();
    case 22:
        return Beam_Envelop(m);
    case 23:
        return Shell4_WoodArmerMoments(m);
    case 24:
        return Beam_Concrete_Design(m);
    case 25:
        return Column_Concrete_Design(m);
    case 26:
        return Concrete_Shear_Design(m);
    case 27:
        return Plate_Concrete_Design(m);
    case 28:
        return Statistics(m);
    case 29:
    case 30:
    case 31:
    case 32:
        return Query(m, code, entity);
    case 33:
        if (const auto* v = comb_displacements())
            return Story_Drift(m, *v);
        return kyResultTable();
    case 34:
        return Mode_Participation_Factors(m);
    case 35:
    case 36:
    case 37:
        if (const auto* v = spectrum(false, code - 35))
            return Node_Displacements(m, *v);
        return kyResultTable();
    case 38:
    case 39:
    case 40:
        if (const auto* v = spectrum(true, code - 38))
            return Node_Forces(m, *v);
        return kyResultTable();
    case 41:
        // comb plays no part from here to code 50. This case reads m_WorkResult directly, while
        // the shell and brick builders reach it through the -1 they are given.
        return Node_Displacements(m, m.m_WorkResult.displacements);
    case 42:
        return Support_Reactions(m, -1);
    case 43:
    case 44:
    case 46:
    case 54:
        return Spring_Reactions(m, -1, code);
    case 47:
    case 48:
        return Beam_VMD(m, -1, code == 48);
    case 49:
        return Shell4_ForceMoments(m, -1);
    case 50:
        return Brick_Stresses(m, -1);
    case 51:
        return Multi_DOF_Constraint_Forces(m, comb);
    case 52:
        return Multi_DOF_Constraint_Forces(m, -1);
    case 55:
        return Node_Displacements_Envelope(m);
    case 56:
        return Support_Reactions_Envelope(m);
    case 57:
        return Beam_VMD_Envelope(m);
    default:
        return kyResultTable(); // 45 is reserved, 8 to 11 unused
    }
}

void FillResultGrid(kyGridModel& grid, const kyResultTable& table)
{
    kyGridFreeze freeze(grid);
    std::vector<kyGridColumn> columns;
    if (table.built) {
        // A header without a width of its own gets 10, so widths may be shorter than headers.
        for (std::size_t k = 0; k < table.headers.size(); ++k)
            columns.push_back(TextColumn(table.headers[k], k < table.widths.size() ? table.widths[k] : 10));
    } else {
        // An unbuilt table leaves one blank column and, below, no rows.
        columns.push_back(TextColumn("", 10));
    }
    grid.SetColumns(std::move(columns));
    grid.SetRowCount(table.built ? table.rows : 0);
    grid.SetLockAll(true);
    // Only cells that were set are visited; their rows and columns count from 1.
    for (const auto& [at, cell] : table.cells) {
        const auto [row, col] = at;
        grid.SetText(row, col, cell.text);
        grid.SetLocked(row, col, true);
        // Cells in the default colour get no SetColors call.
        if (cell.color != kyResultTable::kDefaultColor) {
            // The table's 0xRRGGBB as the grid's 0x00BBGGRR.
            const auto c = static_cast<kyColor>(cell.color);
            // Red and blue change places and green stays: 0x123456 becomes 0x563412.
            const kyColor bgr = ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
            grid.SetColors(row, col, kNoColor, bgr);
        }
    }
}

// An unbuilt table gives an empty string, while a built one without rows still gives its header
// line.
std::string ResultTableToTsv(const kyResultTable& table)
{
    std::string out;
    if (!table.built)
        return out;
    for (std::size_t k = 0; k < table.headers.size(); ++k)
        out += (k ? "\t" : "") + table.headers[k];
    out += '\n';
    const int cols = static_cast<int>(table.headers.size());
    for (int row = 1; row <= table.rows; ++row) {
        // Walks the full width of the row instead of the stored cells. Text gives an empty string
        // for a cell that was not set, so the fields stay under their headers and blank separator
        // rows are kept.
        for (int col = 1; col <= cols; ++col)
            out += (col > 1 ? "\t" : "") + table.Text(row, col);
        out += '\n';
    }
    return out;
}
