// The report's identification, units, property tables, load cases and combinations, and settings.
#include <string>

#include "fem/model/CkyStruct.h"
#include "fem/report/CkyReport.h"
#include "tools/kvsConstants.h"
#include "tools/kvsText.h"
#include "tools/kyUnit.h"

#include "fem/report/kvsReportText.h"

using namespace kvsReport;

namespace {

// Breaks become blanks; then pieces of at most 70 code points.
std::vector<std::string> note_pieces(const std::string& notes)
{
    // Works on a copy because the breaks are overwritten. A carriage return followed by a line
    // feed becomes two blanks, as each character is replaced on its own.
    std::string joined = notes;
    for (char& c : joined)
        if (c == '\r' || c == '\n')
            c = ' ';
    std::vector<std::string> pieces;
    // rest is a view into joined, so joined must stay alive and unchanged while the loop runs. A
    // note of 150 ASCII characters gives pieces of 70, 70 and 10.
    std::string_view rest = joined;
    while (!rest.empty()) {
        std::string piece = cut_text(rest, 70);
        // Advances by the bytes of the piece, which can be more than 70 when the text is not
        // ASCII. This has to precede the move, after which the size of piece is unspecified. The
        // loop ends only if each piece takes something off rest.
        rest.remove_prefix(piece.size());
        pieces.push_back(std::move(piece));
    }
    // Empty notes still give one empty piece, so the caller prints its Notes: line.
    if (pieces.empty())
        pieces.emplace_back();
    return pieces;
}

} // namespace

// HTML gets the notes as a single cell and leaves the wrapping to the browser; the text form needs
// note_pieces. The model's texts pass through esc for HTML only, since a < or & in them would
// otherwise be read as markup.
void CkyReport::list_general_info()
{
    const CkyStruct& s = *m_pStruct;
    heading("general_info", "General Info");
    if (html()) {
        set_table();
        header_row({{"Item", 20}, {"Value", 80}});
        write_row2("Model Name", esc(s.m_strModelName), 20, 80, nullptr, nullptr);
        write_row2("Company", esc(s.m_strCompany), 20, 80, kShade, nullptr);
        write_row2("Engineer", esc(s.m_strEngineers), 20, 80, nullptr, nullptr);
        write_row2("Notes", esc(s.m_strNotes), 20, 80, kShade, nullptr);
        m_File << "</table> " << '\n';
        return;
    }
    pre_open();
    // The label takes 20 characters and a blank, so the continuation lines of long notes, which
    // have an empty label, line up under the first piece.
    auto line = [this](const char* label, const std::string& value) {
        m_File << pad(label, 20, true) << ' ' << field(value, 70, true) << '\n';
    };
    line("Model Name:", s.m_strModelName);
    line("Company:", s.m_strCompany);
    line("Engineer:", s.m_strEngineers);
    bool first = true;
    for (const std::string& piece : note_pieces(s.m_strNotes)) {
        line(first ? "Notes:" : "", piece);
        first = false;
    }
    m_File << "</pre>" << '\n' << '\n';
}

// The category number k indexes the name table and is also the argument of unit, so the names must
// stay in the order of the UC_ constants.
void CkyReport::list_units()
{
    heading("units", "Units");
    if (html()) {
        set_table();
        header_row({{"Item", 65}, {"Value", 35}});
        for (int k = 0; k < kUnitCategoryCount; ++k)
            data_row({UnitCategoryNames[k], unit(k)}, k % 2 == 1);
        m_File << "</table> " << '\n';
        return;
    }
    pre_open();
    for (int k = 0; k < kUnitCategoryCount; ++k)
        m_File << pad(UnitCategoryNames[k], 50, true) << ' ' << pad(unit(k), 20, true) << '\n';
    m_File << "</pre>" << '\n' << '\n';
}

void CkyReport::list_materials()
{
    const CkyStruct& s = *m_pStruct;
    heading("materials", "Materials");
    const std::string units = "Units: Young's Modulus (E), fc, fy, fys [" + unit(UC_MODULUS) + "]; " +
                              "Weight Density (Wc) [" + unit(UC_WEIGHT_DENSITY) + "];<br>" +
                              "Thermal Coefficient (Tc) [1/" + unit(UC_TEMPERATURE) + "]";
    // E, fc, fy and fys share the modulus category, so a change of its precision acts on all four
    // columns.
    const int pE = precision(UC_MODULUS), pW = precision(UC_WEIGHT_DENSITY), pT = precision(UC_TEMPERATURE);
    if (html()) {
        m_File << "<p>" << units << "</p>";
        endline();
        set_table();
        header_row({{"No.", 11},
                    {"Label", 11},
                    {"E", 11},
                    {"Poisson Ratio", 11},
                    {"Wc", 11},
                    {"Tc", 11},
                    {"fc", 11},
                    {"fy", 11},
                    {"fys", 12}});
        // row is read before it is raised: the first material gets 0 and no shading, the second
        // gets 1 and is shaded.
        int row = 0;
        for (const kyMat& m : s.m_Materials) {
            data_row({kyFormat("%d", m.number), esc(m.label), kyFormat("%.*f", pE, m.E), kyFormat("%g", m.Poisson),
                      kyFormat("%.*f", pW, m.Density), kyFormat("%.*f", pT, m.Alpha), kyFormat("%.*f", pE, m.fc),
                      kyFormat("%.*f", pE, m.fy), kyFormat("%.*f", pE, m.fys)},
                     row++ % 2 == 1);
        }
        m_File << "</table> " << '\n';
        return;
    }
    pre_open();
    m_File << units << '\n' << '\n';
    m_File
        << "Material        Label            E  Poisson v         Wc         Tc           fc           fy          fys"
        << '\n'
        << "-------- ------------ ------------ ---------- ---------- ---------- ------------ ------------ ------------"
        << '\n';
    const char e = letter(UC_MODULUS);
    // Formatting goes in two steps. Here the doubled %% turn into single ones and each %c takes a
    // unit's conversion letter, so with the letter f the piece %%12.*%c becomes %12.*f. The
    // letters must come in column order; the Poisson ratio has %10g and needs none.
    const std::string fmt = row_format("%%8d %%12s %%12.*%c %%10g %%10.*%c %%10.*%c %%12.*%c %%12.*%c %%12.*%c",
                                       {e, letter(UC_WEIGHT_DENSITY), letter(UC_TEMPERATURE), e, e, e});
    // Each .* takes an int precision ahead of its value, so m.E follows pE while m.Poisson stands
    // alone; a missing argument would shift those after it. The string returned by field lives
    // until the end of the full expression, so its c_str() stays valid during the call.
    for (const kyMat& m : s.m_Materials)
        m_File << kyFormat(fmt.c_str(), m.number, field(m.label, 12).c_str(), pE, m.E, m.Poisson, pW, m.Density, pT,
                           m.Alpha, pE, m.fc, pE, m.fy, pE, m.fys)
               << '\n';
    pre_close();
}

void CkyReport::list_sections()
{
    const CkyStruct& s = *m_pStruct;
    heading("sections", "Sections");
    // One unit name serves all columns and the caption adds the power: with m as the unit, Iz, Iy
    // and J read m^4 and the areas m^2.
    const std::string d = unit(UC_DIMENSION);
    const int p = precision(UC_DIMENSION);
    if (html()) {
        m_File << "<p>"
               << "Units: Iz, Iy, J [" << d << "^4]; A, Ay, Az [" << d << "^2]</p>";
        set_table();
        header_row({{"No.", 12}, {"Label", 12}, {"Iz", 12}, {"Iy", 12}, {"J", 13}, {"A", 13}, {"Ay", 13}, {"Az", 13}});
        int row = 0;
        for (const kySect& x : s.m_Sections)
            data_row({kyFormat("%d", x.number), esc(x.label), kyFormat("%.*f", p, x.Iz), kyFormat("%.*f", p, x.Iy),
                      kyFormat("%.*f", p, x.J), kyFormat("%.*f", p, x.A), kyFormat("%.*f", p, x.Ay),
                      kyFormat("%.*f", p, x.Az)},
                     row++ % 2 == 1);
        m_File << "</table> " << '\n';
        return;
    }
    pre_open();
    m_File << "Units: Iz, Iy, J [" << d << "^4]; A, Ay, Az [" << d << "^2]" << '\n' << '\n';
    m_File << " Section        Label           Iz           Iy            J           A            Ay           Az"
           << '\n'
           << "-------- ------------ ------------ ------------ ------------ ------------ ------------ ------------"
           << '\n';
    // row_format needs one letter for each %c, hence six copies: all six values belong to the
    // dimension category.
    const char l = letter(UC_DIMENSION);
    const std::string fmt =
        row_format("%%8d %%12s %%12.*%c %%12.*%c %%12.*%c %%12.*%c %%12.*%c %%12.*%c", {l, l, l, l, l, l});
    for (const kySect& x : s.m_Sections)
        m_File << kyFormat(fmt.c_str(), x.number, field(x.label, 12).c_str(), p, x.Iz, p, x.Iy, p, x.J, p, x.A, p, x.Ay,
                           p, x.Az)
               << '\n';
    pre_close();
}

void CkyReport::list_thicknesses()
{
    const std::vector<kyThick>& t = m_pStruct->m_Thicknesses;
    heading("thicknesses", "Shell Thicknesses");
    const std::string d = unit(UC_DIMENSION);
    const int p = precision(UC_DIMENSION);
    if (html()) {
        m_File << "<p>"
               << "Units: Thickness (t) [" << d << "]</p>";
        set_table();
        header_row({{"No.", 16}, {"Label", 16}, {"t", 17}, {"No.", 17}, {"Label", 17}, {"t", 17}});
        int row = 0;
        // row counts table rows, not records: i is even throughout, so its parity could not drive
        // the shading. Five thicknesses give i = 0, 2, 4 and rows 0, 1, 2, of which row 1 is
        // shaded and row 2 has an empty right half.
        for (std::size_t i = 0; i < t.size(); i += 2, ++row) {
            const kyThick& a = t[i];
            if (i + 1 < t.size()) {
                const kyThick& b = t[i + 1];
                data_row({kyFormat("%d", a.number), esc(a.label), kyFormat("%.*f", p, a.fThick),
                          kyFormat("%d", b.number), esc(b.label), kyFormat("%.*f", p, b.fThick)},
                         row % 2 == 1);
            } else {
                // The three empty cells keep the row at the six columns of the header.
                data_row({kyFormat("%d", a.number), esc(a.label), kyFormat("%.*f", p, a.fThick), "", "", ""},
                         row % 2 == 1);
            }
        }
        m_File << "</table> " << '\n';
        return;
    }
    pre_open();
    m_File << "Units: Thickness (t) [" << d << "]" << '\n' << '\n';
    m_File << "Thickness        Label            t   Thickness        Label            t" << '\n'
           << "--------- ------------ ------------   --------- ------------ ------------" << '\n';
    const char l = letter(UC_DIMENSION);
    // When the count is odd, the last line has no second record to supply the arguments of the
    // longer format, hence a separate format for half a line.
    const std::string two = row_format("%%9d %%12s %%12.*%c   %%9d %%12s %%12.*%c", {l, l});
    const std::string one = row_format("%%9d %%12s %%12.*%c", {l});
    for (std::size_t i = 0; i < t.size(); i += 2) {
        const kyThick& a = t[i];
        if (i + 1 < t.size()) {
            const kyThick& b = t[i + 1];
            m_File << kyFormat(two.c_str(), a.number, field(a.label, 12).c_str(), p, a.fThick, b.number,
                               field(b.label, 12).c_str(), p, b.fThick)
                   << '\n';
        } else {
            m_File << kyFormat(one.c_str(), a.number, field(a.label, 12).c_str(), p, a.fThick) << '\n';
        }
    }
    pre_close();
}

void CkyReport::list_load_cases()
{
    heading("load_cases", "Load Cases");
    const std::vector<kyLoadCase>& cases = m_pStruct->m_LoadCases;
    if (html()) {
        set_table();
        header_row({{"No.", 12}, {"Label", 43}, {"Type", 43}});
        int row = 0;
        for (const kyLoadCase& c : cases)
            data_row({kyFormat("%d", c.number), esc(c.label), esc(c.type)}, row++ % 2 == 1);
        m_File << "</table> " << '\n';
        return;
    }
    pre_open();
    m_File << "LoadCase                           Label                              Type" << '\n'
           << "-------- -------------------------------- --------------------------------" << '\n';
    for (const kyLoadCase& c : cases)
        m_File << kyFormat("%8d %s %s", c.number, field(c.label, 32).c_str(), field(c.type, 32).c_str()) << '\n';
    pre_close();
}

// The number shown is the position in m_LoadCombs plus 1, not a stored number. HTML puts the first
// load case on the row of its combination, while the text form gives the combination a line of its
// own and lists the cases beneath it.
void CkyReport::list_load_combinations()
{
    heading("load_combinations", "Load Combinations");
    const std::vector<kyLoadComb>& combs = m_pStruct->m_LoadCombs;
    if (html()) {
        set_table();
        header_row({{"No.", 12}, {"Label", 32}, {"P-Delta", 12}, {"Load Case", 32}, {"Factor", 12}});
        int row = 0;
        for (std::size_t i = 0; i < combs.size(); ++i) {
            const kyLoadComb& c = combs[i];
            // row runs on across combinations, so the shading alternates through the whole table:
            // with three items in the first combination, the second starts at row 3, which is
            // shaded. A combination without items adds no row.
            for (std::size_t j = 0; j < c.items.size(); ++j, ++row) {
                const kyLoadCombItem& it = c.items[j];
                const bool first = j == 0;
                data_row({first ? kyFormat("%d", static_cast<int>(i + 1)) : "", first ? esc(c.label) : "",
                          first ? yesNo(c.pDelta) : "", esc(it.caseLabel), kyFormat("%g", it.factor)},
                         row % 2 == 1);
            }
        }
        m_File << "</table> " << '\n';
        return;
    }
    pre_open();
    m_File << "LoadComb                           Label  P-Delta                          LoadCase  Factor" << '\n'
           << "-------- ------------------------------- -------- -------------------------------- --------" << '\n';
    for (std::size_t i = 0; i < combs.size(); ++i) {
        const kyLoadComb& c = combs[i];
        m_File << kyFormat("%8d %s %8s", static_cast<int>(i + 1), field(c.label, 32).c_str(), yesNo(c.pDelta)) << '\n';
        // Empty strings with widths 8, 32 and 8 hold the places of number, label and P-Delta. The
        // factor has two decimals here and %g in HTML, so 1.234 reads 1.23 in the text form.
        for (const kyLoadCombItem& it : c.items)
            m_File << kyFormat("%8s %32s %8s %s %8.2f", "", "", "", field(it.caseLabel, 32).c_str(), it.factor) << '\n';
    }
    pre_close();
}

// The output form is read once, into h, and the lambdas hide it, so that an item needs a single
// call for both forms. integer and real only format the value and hand it to text, which does the
// escaping; callers therefore pass raw strings.
void CkyReport::list_miscellaneous()
{
    const CkyStruct& s = *m_pStruct;
    heading("miscellaneous", "Miscellaneous");
    const bool h = html();
    if (h) {
        set_table();
        header_row({{"Item", 65}, {"Value", 35}});
    } else {
        pre_open();
    }
    auto text = [&](const char* item, const std::string& value, bool shaded) {
        if (h)
            write_row2(item, esc(value), 65, 35, shaded ? kShade : nullptr, nullptr);
        else
            m_File << pad(item, 65, true) << ' ' << field(value, 30, true) << '\n';
    };
    // In the text form the number is left-justified in 30 characters, the width given to field, so
    // 7 becomes 7 and 29 blanks. HTML needs no padding.
    auto integer = [&](const char* item, long value, bool shaded) {
        text(item, kyFormat(h ? "%ld" : "%-30ld", value), shaded);
    };
    auto real = [&](const char* item, double value, bool shaded) {
        text(item, kyFormat(h ? "%g" : "%-30g", value), shaded);
    };
    // The number is checked against both ends of the name table before it is used as an index;
    // outside them the item reads Invalid.
    const int type = s.m_nModelType;
    text("Model type", type >= 0 && type < static_cast<int>(ModelTypeNames.size()) ? ModelTypeNames[type] : "Invalid",
         false);
    // The shading is given by hand in each call instead of by a counter, so neighbouring rows may
    // share it and an inserted row does not change the others.
    integer("Maximum Nonlinear Iterations", static_cast<long>(s.m_nMaxIterations), true);
    real("P-Delta Tolerance (%)", s.m_dAxialTolerance, false);
    real("Fictitious oz stiffness factor for shell", s.m_dDrillingFactor, false);
    real("Diaphragm stiffness factor", s.m_dDiaphragmFactor, false);
    text("Consider member shear deformations", yesNo(s.m_bShearDeformation), true);
    text("Consider rigid diaphragms", yesNo(s.m_bRigidDiaphragms), true);
    text("Use cracked section properties (Icr)", yesNo(s.m_bCrackedSections), false);
    integer("Number of segments for member output", static_cast<long>(s.m_nMemberSegments), true);
    text("Average shell and brick stresses", yesNo(s.m_nStressAveraging), false);
    text("Use thin plate bending formulation for rectangular shells", yesNo(s.m_bKirchhoffPlate), true);
    text("Use incompatible membrane formulation for shells", yesNo(s.m_bIncompatibleModes), false);
    // A zero-based position in m_LoadCases, not the number of a case. With no load cases each
    // index is out of range and the item reads Invalid.
    const int swCase = s.m_nSelfWeightCase;
    text("Self weight considered as load case",
         swCase >= 0 && swCase < static_cast<int>(s.m_LoadCases.size()) ? s.m_LoadCases[swCase].label
                                                                        : std::string("Invalid"),
         true);
    static const char* const axes[] = {"X", "Y", "Z", "OX", "OY", "OZ"};
    // 0 to 5 select X to OZ, so 2 reads Z; the bound of 6 in the test must follow the length of
    // axes.
    const int axis = s.m_nGravityAxis;
    text("Self weight acted in global direction", axis >= 0 && axis < 6 ? axes[axis] : "Invalid", false);
    real("Self weight multiplier", s.m_dSelfWeightFactor, true);
    integer("Number of modes (eigenvalues and eigenvectors)", s.m_nModes, false);
    integer("Number of iteration vectors", s.m_nIterationVectors, true);
    real("Eigenvalue tolerance", s.m_dEigenTolerance, false);
    integer("Maximum subspace iterations", s.m_nMaxSubspaceIterations, true);
    // Like the self weight case this is a position, here in m_LoadCombs; a value such as -1 reads
    // Invalid instead of indexing outside the vector.
    const int massComb = s.m_nFrequencyComb;
    text("Load combination for mass",
         massComb >= 0 && massComb < static_cast<int>(s.m_LoadCombs.size()) ? s.m_LoadCombs[massComb].label
                                                                            : std::string("Invalid"),
         false);
    text("Convert loads to masses", yesNo(s.m_bLoadsToMasses), true);
    if (h)
        m_File << "</table> " << '\n';
    else
        m_File << "</pre>" << '\n' << '\n';
}
