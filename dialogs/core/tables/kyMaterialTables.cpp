/*
 * Edits one vector of materials through two grids and a picker of standard materials. Each table
 * copies the records into its grid on loading, checks the cells in Validate, and in Commit builds
 * a new vector that replaces the old one, so Validate has to run first. Fields without a column
 * are carried over from the old record with the same number. The picker builds its list in inches
 * and pounds, converts it once to the document's units, and hands the chosen material to the
 * general table, which holds its strengths aside until Commit.
 */
#include "dialogs/core/tables/kyMaterialTables.h"

#include <cmath>

#include "dialogs/core/kvsStringTable.h"
#include "dialogs/core/kyDialogPort.h"
#include "tools/kvsConstants.h"
#include "tools/kvsLabelRules.h"
#include "tools/kvsText.h"
#include "tools/kyUnit.h"

static const kyStringTableEntries s_Strings{
    {1180, "Materials"}, {1181, "Material - Concrete and Reinforcement Strength"}, {1182, "Standard Material"}};

namespace {

// Factors from the inch and pound system to the document's, every category converted.
void DocumentFactors(const kyUnit* unit, double factors[kUnitCategoryCount])
{
    // Works on a copy of the unit with every convert flag set to 1, so a category the document
    // leaves unconverted still gets its factor and the caller's unit is untouched. A null unit
    // stands for the default system.
    kyUnit to = unit ? *unit : kyUnit();
    for (int k = 0; k < kUnitCategoryCount; ++k)
        to.convert[k] = 1;
    GetConversionFactors(factors, kyUnit(), to);
}

// A null unit falls back to the default system, and a unit index outside UnitNames gives an empty
// label instead of reading past the array.
const char* UnitLabel(const kyUnit* unit, int category)
{
    kyUnit u = unit ? *unit : kyUnit();
    const int i = u.unitIndex[category];
    return i >= 0 && i < kUnitCount ? UnitNames[i] : "";
}

} // namespace

// With a document in ksi the factor is 0.001, so 3000 psi comes back as 3.
double ConvertModulusFromPsiDocumentUnit(const kyUnit* unit, double value)
{
    double f[kUnitCategoryCount];
    DocumentFactors(unit, f);
    return value * f[UC_MODULUS];
}

// The standard material picker.

kyStandardMaterialForm::kyStandardMaterialForm()
{
    struct Steel {
        const char* label;
        double fy, fys;
    };
    // The seven steels must come first and stay seven: Check takes every index from 7 up as a
    // concrete and derives its strength from the distance to 7. Another steel here means changing
    // both sevens there.
    const Steel steels[7] = {{"Steel", 36000, 58000},
                             {"Steel-A36--Fy36", 36000, 58000},
                             {"Steel-A53.Gr.B--Fy35", 35000, 60000},
                             {"Steel-A500.Gr.B.42--Fy42", 42000, 58000},
                             {"Steel-A500.Gr.B.46--Fy46", 46000, 58000},
                             {"Steel-A572.Gr.50--Fy50", 50000, 65000},
                             {"Steel-A992--Fy50", 50000, 65000}};
    for (const Steel& s : steels) {
        kyMat m;
        m.label = s.label;
        m.E = 2.9e7, m.Poisson = 0.3, m.Density = 0.283, m.Alpha = 6.5e-6;
        m.fc = 3000, m.fy = s.fy, m.fys = s.fys;
        m_StdMaterials.push_back(m);
    }
    // Fifteen concretes from 3.0 to 10.0 ksi in steps of 0.5, at list indexes 7 to 21. The modulus
    // is left unset and fc is 3000 for all of them, because Check works both out once the choice
    // and the density are known. The density is 145 lb/ft^3 divided by 1728, about 0.0839 lb/in^3.
    for (int k = 0; k < 15; ++k) {
        kyMat m;
        m.label = kyFormat("Concrete fc = %.1f ksi", 3.0 + 0.5 * k);
        m.Poisson = 0.15, m.Density = 145.0 / (12.0 * 12.0 * 12.0), m.Alpha = 5.5e-6;
        m.fc = 3000, m.fy = 60000, m.fys = 60000;
        m_StdMaterials.push_back(m);
    }
}

void kyStandardMaterialForm::ToDocumentUnits()
{
    // The list is converted in place, so a second pass would multiply every value by its factor
    // again.
    if (m_bConverted)
        return;
    m_bConverted = true;
    double f[kUnitCategoryCount];
    DocumentFactors(m_pUnit, f);
    for (kyMat& m : m_StdMaterials) {
        m.E *= f[UC_MODULUS], m.fc *= f[UC_MODULUS], m.fy *= f[UC_MODULUS], m.fys *= f[UC_MODULUS];
        m.Density *= f[UC_WEIGHT_DENSITY];
        // A coefficient per degree follows the inverse of the temperature factor.
        m.Alpha /= f[UC_TEMPERATURE];
    }
    // Done after the loop so that the density field starts in the same units as the list. As the
    // flag lets this run once, a density the user has entered is not reset when the form is
    // described again.
    if (m_nStdMaterial >= 0 && m_nStdMaterial < static_cast<int>(m_StdMaterials.size()))
        m_dUnitDensity = m_StdMaterials[m_nStdMaterial].Density;
}

kyFormDesc kyStandardMaterialForm::Describe()
{
    ToDocumentUnits();
    kyFormDesc d;
    d.caption = "Standard Material";
    d.captionStringId = 1182;
    std::vector<std::string> labels;
    for (const kyMat& m : m_StdMaterials)
        labels.push_back(m.label);
    d.fields = {
        ChoiceField(3220, "Material:", &m_nStdMaterial, labels),
        Ranged(RealField(8086, "Unit density:", &m_dUnitDensity, UnitLabel(m_pUnit, UC_WEIGHT_DENSITY)), 1e-6, 1e20)};
    // Choosing another material overwrites the density text with that material's own, including a
    // value typed before. The action and the field pointers refer to this form, which must
    // therefore outlive the description.
    d.fields[0].action = [this](kyFormTexts& texts, kyDialogPort&) {
        const long i = GridTextToInt(texts[3220]);
        if (i >= 0 && i < static_cast<long>(m_StdMaterials.size()))
            texts[8086] = kyFormat("%g", m_StdMaterials[i].Density);
    };
    return d;
}

std::optional<kyFormFailure> kyStandardMaterialForm::Check()
{
    if (m_nStdMaterial < 0 || m_nStdMaterial >= static_cast<int>(m_StdMaterials.size()))
        return kyFormFailure{3220, "Select a material."};
    kyMat& m = m_StdMaterials[m_nStdMaterial];
    if (m_nStdMaterial >= 7) {
        double f[kUnitCategoryCount];
        DocumentFactors(m_pUnit, f);
        // The modulus formula needs lb/ft^3 and psi, so the density goes back from document units
        // to lb/in^3 and then times 1728. At 145 lb/ft^3 and 3000 psi it gives about 3.16e6 psi,
        // which the modulus factor then turns into the document's unit.
        const double w = m_dUnitDensity / f[UC_WEIGHT_DENSITY] * 12.0 * 12.0 * 12.0; // lb/ft^3
        // Index 7 is 3000 psi and index 9 is 4000 psi, labelled "Concrete40"; this must follow the
        // half-ksi steps of the constructor.
        const double fc = 3000.0 + 500.0 * (m_nStdMaterial - 7);                     // psi
        m.E = 33.0 * std::pow(w, 1.5) * std::sqrt(fc) * f[UC_MODULUS];
        m.label = kyFormat("Concrete%d", static_cast<int>(fc / 100.0));
        m.fc = fc * f[UC_MODULUS];
    }
    m.Density = m_dUnitDensity;
    return std::nullopt;
}

// The general table.

kyTableDesc kyMaterialTable::Describe() const
{
    kyTableDesc d;
    d.captionStringId = 1180;
    d.caption = "Materials";
    d.columns = {IntColumn("Material Id", 8),
                 TextColumn("Label", 18),
                 RealColumn(UnitHeader("E", m_pUnit, UC_MODULUS), 10),
                 RealColumn("Poisson Ratio", 10),
                 RealColumn(UnitHeader("Density", m_pUnit, UC_WEIGHT_DENSITY), 10),
                 RealColumn(kyFormat("Tc [1/%s]", UnitLabel(m_pUnit, UC_TEMPERATURE)), 10)};
    d.entityWord = "Material";
    d.fillable = {3, 4, 5, 6};
    d.printTitle = "Material Table";
    d.ownLocking = true;
    // Describe is const, yet the button changes the grid and the check box writes to m_bAssign,
    // hence the cast. Both keep a pointer to this table.
    auto* self = const_cast<kyMaterialTable*>(this);
    d.buttons = {{kyIDC_STD_MATERIAL, "Std Material...", [self](kyDialogPort& p) { self->StdMaterial(p); }}};
    d.checks = {{kyIDC_MAT_ASSIGN, "Assign active material to currently selected elements", &self->m_bAssign}};
    return d;
}

int kyMaterialTable::RecordCount() const
{
    return m_pMaterials ? static_cast<int>(m_pMaterials->size()) : 0;
}

// The id shown is the row, not m.number, and is locked because a material's number follows its
// position. The strengths have no column here, so they have to reach Commit by another way.
void kyMaterialTable::FillOneRow(const kyMat& m, int row)
{
    m_Grid.SetInt(row, 1, row);
    m_Grid.SetLocked(row, 1, true);
    m_Grid.SetText(row, 2, m.label);
    m_Grid.SetNumber(row, 3, m.E);
    m_Grid.SetNumber(row, 4, m.Poisson);
    m_Grid.SetNumber(row, 5, m.Density);
    m_Grid.SetNumber(row, 6, m.Alpha);
}

void kyMaterialTable::LoadRows()
{
    if (!m_pMaterials)
        return;
    int row = 0;
    for (const kyMat& m : *m_pMaterials)
        FillOneRow(m, ++row);
    // The label of material 1 is fixed, in keeping with StdMaterial, which never replaces that
    // row; its numeric cells are not locked here.
    m_Grid.SetLocked(1, 2, true);
    m_Grid.SetActiveCell(m_nActiveRow, 1);
}

void kyMaterialTable::Opened(kyDialogPort& port)
{
    port.SetItemText(kyIDC_OK, "Apply");
    if (m_bModelLocked)
        ShowTableLocked(port, {kyIDC_OK, kyIDC_ROW_COUNT, kyIDC_NEW_ROWS, kyIDC_STD_MATERIAL, kyIDC_MAT_ASSIGN});
}

// Puts a picked standard material into the active row, or into a new one, without touching the
// records. They change in Commit, which also looks up the strengths remembered here.
void kyMaterialTable::StdMaterial(kyDialogPort& port)
{
    if (ReadOnly())
        return;
    int row = m_Grid.ActiveRow();
    // The question is asked when a labelled row would be overwritten. Row 1 is left out since its
    // choice goes to a new row, and a row without a label has nothing to lose.
    if (row >= 2 && row <= m_Grid.Rows() && !m_Grid.Text(row, 2).empty() &&
        !port.AskYesNo("Do you want to override the current material?"))
        return;
    // Material 1 is never replaced: a choice made on row 1 goes to a new row.
    if (row <= 1 || row > m_Grid.Rows())
        row = AppendGridRows(m_Grid, port, 1, true);
    // No row could be added, so the picker is not opened.
    if (row <= 0)
        return;
    kyStandardMaterialForm picker;
    picker.m_pUnit = m_pUnit;
    const int end = m_runPicker ? m_runPicker(picker) : port.RunForm(picker);
    if (end != kyIDOK)
        return;
    // A reference into the local picker; the map entry and the cells have to be filled before this
    // function returns.
    const kyMat& chosen = picker.m_StdMaterials.at(picker.m_nStdMaterial);
    // Keeps fc, fy and fys under the row's id, as FillOneRow cannot show them. Picking again for
    // the same id replaces the earlier choice.
    m_mapStdMaterials[static_cast<int>(m_Grid.IntValue(row, 1))] = chosen;
    FillOneRow(chosen, row);
}

std::optional<kyTableFailure> kyMaterialTable::Validate()
{
    // Label to Tc, columns 2 to 6, decide how many rows hold data; the id in column 1 does not
    // count. Commit has to use the same columns, or it would store rows that were not checked
    // here.
    const int n = CountDataRows(m_Grid, 2, 6);
    // Blank cells are refused before the range checks, which would otherwise judge a number nobody
    // entered.
    if (auto f = FindEmptyCell(m_Grid, n, 2, 6, "Material"))
        return f;
    for (int row = 1; row <= n; ++row) {
        const long id = m_Grid.IntValue(row, 1);
        const std::string reason = IsValidLabel(m_Grid.Text(row, 2));
        if (!reason.empty())
            return kyTableFailure{row, 1, LabelRefusal("Material", reason)};
        const std::string sentence = kyFormat("Invalid input for material %ld.", id);
        if (m_Grid.RealValue(row, 3) <= 0.0)
            return CellRangeFailure(m_Grid, row, 3, sentence, "greater than 0");
        // 0.5 would make a brick's bulk modulus infinite; 0 is a real (if rare) material, and the model check
        // takes it.
        const double nu = m_Grid.RealValue(row, 4);
        if (nu < 0.0 || nu >= 0.5)
            return kyTableFailure{
                row, 4,
                kyFormat("Poisson ratio must be greater than or equal to 0.0 and less than 0.5 for material %ld.", id)};
        // A density of 0 is accepted, a material without weight, whereas E and Tc must be above 0.
        if (m_Grid.RealValue(row, 5) < 0.0)
            return CellRangeFailure(m_Grid, row, 5, sentence, "greater than or equal to 0");
        if (m_Grid.RealValue(row, 6) <= 0.0)
            return CellRangeFailure(m_Grid, row, 6, sentence, "greater than 0");
    }
    return std::nullopt;
}

// Renumbers the materials 1 to n from the rows and drops old ones beyond n. Each row starts from
// the old record of the same number, then takes the grid's values, then the strengths of a
// standard material picked for it.
void kyMaterialTable::Commit()
{
    const int n = CountDataRows(m_Grid, 2, 6);
    const std::vector<kyMat> old = *m_pMaterials;
    std::vector<kyMat> materials;
    for (int j = 1; j <= n; ++j) {
        kyMat m(j);
        const kyMat* previous = nullptr;
        for (const kyMat& o : old)
            if (o.number == j)
                previous = &o;
        if (previous) {
            m = *previous; // strengths and every other field stay
        } else {
            // A new material has no strengths to inherit and no cells to enter them in, so it gets
            // defaults given in psi and converted; a document in ksi stores 3, 60 and 60.
            m.fc = ConvertModulusFromPsiDocumentUnit(m_pUnit, 3000.0);
            m.fy = ConvertModulusFromPsiDocumentUnit(m_pUnit, 60000.0);
            m.fys = ConvertModulusFromPsiDocumentUnit(m_pUnit, 60000.0);
        }
        m.number = j;
        m.label = cut_text(m_Grid.Text(j, 2), kLabelChars);
        m.E = m_Grid.RealValue(j, 3);
        m.Poisson = m_Grid.RealValue(j, 4);
        m.Density = m_Grid.RealValue(j, 5);
        m.Alpha = m_Grid.RealValue(j, 6);
        // Comes last so that the picked strengths win over inherited or default ones. E, density
        // and the rest are not copied from the pick: the grid already shows them and may have been
        // edited since.
        if (const auto it = m_mapStdMaterials.find(j); it != m_mapStdMaterials.end())
            m.fc = it->second.fc, m.fy = it->second.fy, m.fys = it->second.fys;
        materials.push_back(m);
    }
    *m_pMaterials = std::move(materials);
    m_nActiveRow = m_Grid.ActiveRow();
    // The active row matters here when assignment is ticked. With 4 data rows and row 6 active,
    // m_nActiveRow becomes -1 instead of naming a material that does not exist. Commit has no
    // port, so the flag lets Committed tell the user.
    m_bInvalidActive = m_bAssign && (m_nActiveRow < 1 || m_nActiveRow > n);
    if (m_bInvalidActive)
        m_nActiveRow = -1;
}

void kyMaterialTable::Committed(kyDialogPort& port)
{
    if (m_bInvalidActive)
        port.Message("The current material is not valid.\nNo material assignment takes place.", kyMB_OK,
                     kyMB_ICONWARNING);
}

// The strength tables.

kyTableDesc kyMaterialStrengthTable::Describe() const
{
    // The mode decides what a column means: column 3 is fy for steel but fc for concrete.
    // LoadRows, Validate and Commit repeat this layout and must change together with it.
    kyTableDesc d;
    d.captionStringId = m_bSteel ? 0 : 1181;
    d.caption = m_bSteel ? "Material - Steel Strength" : "Material - Concrete and Reinforcement Strength";
    d.columns = {IntColumn("Material Id", 8), TextColumn("Label", 18)};
    d.entityWord = "Material";
    if (m_bSteel) {
        d.columns.push_back(RealColumn(UnitHeader("Fy", m_pUnit, UC_MODULUS), 10));
        d.columns.push_back(RealColumn(UnitHeader("Fu", m_pUnit, UC_MODULUS), 10));
        d.fillable = {3, 4};
        d.printTitle = "Steel Material Table";
    } else {
        for (const char* h : {"fc", "fy", "fys"})
            d.columns.push_back(RealColumn(UnitHeader(h, m_pUnit, UC_MODULUS), 10));
        d.fillable = {3, 4, 5};
        d.printTitle = "RC Material Table";
    }
    // Without added rows the grid has one row per material, which is why Validate and Commit go by
    // RecordCount and not by counting filled rows.
    d.canAddRows = false;
    d.ownLocking = true;
    return d;
}

int kyMaterialStrengthTable::RecordCount() const
{
    return m_pMaterials ? static_cast<int>(m_pMaterials->size()) : 0;
}

void kyMaterialStrengthTable::LoadRows()
{
    if (!m_pMaterials)
        return;
    int row = 0;
    for (const kyMat& m : *m_pMaterials) {
        ++row;
        m_Grid.SetInt(row, 1, row);
        m_Grid.SetText(row, 2, m.label);
        m_Grid.SetLocked(row, 1, true);
        m_Grid.SetLocked(row, 2, true);
        if (m_bSteel) {
            m_Grid.SetNumber(row, 3, m.fy);
            m_Grid.SetNumber(row, 4, m.fys);
        } else {
            m_Grid.SetNumber(row, 3, m.fc);
            m_Grid.SetNumber(row, 4, m.fy);
            m_Grid.SetNumber(row, 5, m.fys);
        }
    }
}

void kyMaterialStrengthTable::Opened(kyDialogPort& port)
{
    port.SetItemText(kyIDC_OK, "Apply");
    if (m_bModelLocked)
        ShowTableLocked(port, {kyIDC_OK});
}

std::optional<kyTableFailure> kyMaterialStrengthTable::Validate()
{
    const int n = RecordCount();
    const int last = m_bSteel ? 4 : 5;
    if (auto f = FindEmptyCell(m_Grid, n, 3, last, "Material"))
        return f;
    for (int row = 1; row <= n; ++row) {
        const long id = m_Grid.IntValue(row, 1);
        if (m_bSteel) {
            for (int col : {3, 4})
                if (m_Grid.RealValue(row, col) <= 0.0)
                    return CellRangeFailure(m_Grid, row, col, kyFormat("Invalid input Fy or Fu for material %ld.", id),
                                            "greater than 0");
            continue;
        }
        // fc may be 0, while fy and fys must be above 0.
        if (m_Grid.RealValue(row, 3) < 0.0)
            return CellRangeFailure(m_Grid, row, 3, kyFormat("Invalid fc input for material %ld.", id),
                                    "greater than or equal to 0");
        for (int col : {4, 5})
            if (m_Grid.RealValue(row, col) <= 0.0)
                return CellRangeFailure(m_Grid, row, col, kyFormat("Invalid input fy or fys for material %ld.", id),
                                        "greater than 0");
    }
    return std::nullopt;
}

void kyMaterialStrengthTable::Commit()
{
    const int n = RecordCount();
    const std::vector<kyMat> old = *m_pMaterials;
    std::vector<kyMat> materials;
    for (int row = 1; row <= n; ++row) {
        const int number = static_cast<int>(m_Grid.IntValue(row, 1));
        kyMat m(number);
        // The whole old record is taken first, so label, modulus and density survive. In steel
        // mode fc also stays as it was, since that mode has no column for it.
        for (const kyMat& o : old)
            if (o.number == number)
                m = o;
        if (m_bSteel) {
            m.fy = m_Grid.RealValue(row, 3);
            m.fys = m_Grid.RealValue(row, 4);
        } else {
            m.fc = m_Grid.RealValue(row, 3);
            m.fy = m_Grid.RealValue(row, 4);
            m.fys = m_Grid.RealValue(row, 5);
        }
        materials.push_back(m);
    }
    *m_pMaterials = std::move(materials);
}
