/*
 * Edits the list of member sections in a grid of twelve columns, one row to a section. LoadRows
 * copies the caller's records into the grid, the button handlers fill single rows from a form, a
 * shape viewer or the rigid link, and Validate followed by Commit turns the rows back into
 * records. The filling handlers share two steps: TargetRow settles which row may be written, then
 * FillOneRow writes it. The warping constant travels beside the grid in m_Cw, by row number. Until
 * Commit runs the caller's vector stays as it was.
 */
#include "dialogs/core/tables/kySectionTable.h"

#include <algorithm>
#include <cmath>

#include "dialogs/core/kvsStringTable.h"
#include "dialogs/core/kyDialogPort.h"
#include "steel/CSteelDesignManager.h"
#include "tools/kvsConstants.h"
#include "tools/kvsGeneralTools.h"
#include "tools/kvsLabelRules.h"
#include "tools/kvsText.h"
#include "tools/kyUnit.h"
#include "tools/sections/kvsAiscTable.h"

static const kyStringTableEntries s_Strings{{1186, "Member Sections"}, {1368, "Regular Section"}};

namespace {

constexpr double kPi = 3.141592654;
const char* const kRigidLink = "RIGID_LINK";

// The comparison ignores case, so a typed "rigid_link" obeys the same rules as RIGID_LINK: all
// properties zero and one such row at most.
bool IsRigidLink(const std::string& label)
{
    return EqualNoCase(label, kRigidLink);
}

std::string DimensionLabel(const kyUnit* unit)
{
    if (!unit)
        return "in";
    const int i = unit->unitIndex[UC_DIMENSION];
    return i >= 0 && i < kUnitCount ? UnitNames[i] : "in";
}

} // namespace

// Turns the dimensions of one shape into a section record. No dimension is checked here;
// AddRegular calls this after the form's ranges and its Check have passed.
kySect MakeRegularSection(int shape, double b, double d, double tf, double tw)
{
    kySect s;
    switch (shape) {
    case kyREG_RECTANGLE:
        // For b = 2 and d = 6 this gives the label Rect2x6, A = 12, Ay = Az = 10, Iz = 36 and Iy =
        // 4. The divisor 1.2 is the shear form factor of a solid rectangle.
        s.label = kyFormat("Rect%gx%g", b, d);
        s.A = b * d;
        s.Ay = s.Az = s.A / 1.2;
        s.Iz = d * d * d * b / 12.0;
        s.Iy = b * b * b * d / 12.0;
        s.J = calc_rect_J(b, d);
        s.b = b, s.d = d, s.tf = 0.0, s.tw = 0.0;
        break;
    case kyREG_ROUND:
        s.label = kyFormat("Round%g", b);
        // J is twice Iz because a circle's polar inertia is the sum of its two equal bending
        // inertias: with b = 2, Iz is about 0.785 and J about 1.571. The passed d is ignored.
        s.A = b * kPi * b * 0.25;
        s.Ay = s.Az = 0.9 * s.A;
        s.Iz = s.Iy = b * b * b * b * kPi / 64.0;
        s.J = 2.0 * s.Iz;
        s.b = b, s.d = b, s.tf = 0.0, s.tw = 0.0;
        break;
    case kyREG_WIDE_FLANGE: {
        // h is the clear web height between the flanges. Iz is the enclosing b by d rectangle less
        // the empty area beside the web: with b = 8, d = 10, tf = 1 and tw = 0.5, h is 8, A is 20
        // and Iz is (8000 - 3840) / 12 = 346.67.
        const double h = d - 2.0 * tf;
        s.label = kyFormat("WideF%gx%gx%gx%g", b, d, tf, tw);
        s.A = 2.0 * tf * b + h * tw;
        s.Ay = tw * d;
        s.Az = 2.0 * b * tf / 1.2;
        s.Iz = (d * d * d * b - h * h * h * (b - tw)) / 12.0;
        s.Iy = (b * b * b * 2.0 * tf + tw * tw * tw * h) / 12.0;
        s.J = 2.0 * calc_rect_J(b, tf) + calc_rect_J(h, tw);
        s.b = b, s.d = d, s.tf = tf, s.tw = tw;
        break;
    }
    // A shape number other than the three above lands here too and is built as a tee, the web
    // filling the d - tf left by the flange.
    default: {
        s.label = kyFormat("Tee%gx%gx%gx%g", b, d, tf, tw);
        s.A = tw * (d - tf) + tf * b;
        s.Ay = tw * d;
        s.Az = tf * b;
        // The centroid's distance from the flange's outer face.
        const double y = (tf * tf * (b - tw) + tw * d * d) * 0.5 / s.A;
        // The terms are rectangles measured from the centroid axis, less the empty strips beside
        // the web. With b = 8, d = 10 and tf = tw = 1, A is 17, y is 53.5 / 17 = 3.147 and Iz
        // about 167.3. If the centroid lies inside the flange, y - tf is negative and its cube
        // adds the flange part the web term left out.
        s.Iz = (std::pow(d - y, 3) * tw + y * y * y * b - std::pow(y - tf, 3) * (b - tw)) / 3.0;
        s.Iy = (tw * tw * tw * (d - tf) + b * b * b * tf) / 12.0;
        s.J = calc_rect_J(d - tf, tw) + calc_rect_J(b, tf);
        s.b = b, s.d = d, s.tf = tf, s.tw = tw;
        break;
    }
    }
    s.label = cut_text(s.label, kLabelChars);
    return s;
}

// The regular section form.

kyFormDesc kyRegularSectionForm::Describe()
{
    kyFormDesc d;
    d.caption = "Regular Section";
    d.captionStringId = 1368;
    const std::string unit = DimensionLabel(m_pUnit);
    // ShowType relies on the four dimension ids running from 8053 to 8056 in this order. The lower
    // bound keeps out zero and negative sizes.
    d.fields = {ChoiceField(3220, "Section Type:", &m_nType, {"Rectangle", "Round", "Wide Flange", "Tee"}),
                Ranged(RealField(8053, "Width (Diameter)", &m_dB, unit), 0.0001, 1e20),
                Ranged(RealField(8054, "Depth", &m_dD, unit), 0.0001, 1e20),
                Ranged(RealField(8055, "Flange Thickness", &m_dTf, unit), 0.0001, 1e20),
                Ranged(RealField(8056, "Web Thickness", &m_dTw, unit), 0.0001, 1e20)};
    d.fields[0].action = [this](kyFormTexts& texts, kyDialogPort& port) {
        ShowType(static_cast<int>(GridTextToInt(texts[3220])), texts, port);
    };
    return d;
}

void kyRegularSectionForm::ShowType(int type, kyFormTexts& texts, kyDialogPort& port)
{
    static const char* const kFlanged[4] = {"Flange Width", "Depth", "Flange Thickness", "Web Thickness"};
    const int used = type == kyREG_ROUND ? 1 : type == kyREG_RECTANGLE ? 2 : 4;
    for (int k = 0; k < 4; ++k) {
        const char* label = kFlanged[k];
        if (type == kyREG_RECTANGLE)
            label = k == 0 ? "Width" : "Depth";
        else if (type == kyREG_ROUND)
            label = "Diameter";
        port.SetItemText(8059 + k, label);
        port.EnableItem(8053 + k, k < used);
        // An unused dimension must still pass its range check.
        if (k >= used)
            texts[8053 + k] = "0.0001";
    }
}

void kyRegularSectionForm::Init(kyDialogPort& port)
{
    // The window writes the members into the edits after this: unused dimensions get their placeholder here.
    kyFormTexts texts;
    // ShowType puts texts in the local map for unused dimensions alone, so the entries found there
    // tell which members to overwrite: m_dD, m_dTf and m_dTw for a round section.
    ShowType(m_nType, texts, port);
    double* dims[4] = {&m_dB, &m_dD, &m_dTf, &m_dTw};
    for (int k = 0; k < 4; ++k)
        if (texts.count(8053 + k))
            *dims[k] = 0.0001;
}

std::optional<kyFormFailure> kyRegularSectionForm::Check()
{
    if (m_nType != kyREG_WIDE_FLANGE && m_nType != kyREG_TEE)
        return std::nullopt;
    if (m_dTw > m_dB)
        return kyFormFailure{8056, "Flange width must be greater than or equal to web width"};
    if (m_dTf > m_dD)
        return kyFormFailure{8055, "Section depth must be greater than or equal to flange thickness"};
    return std::nullopt;
}

// The section table.

kyTableDesc kySectionTable::Describe() const
{
    kyTableDesc d;
    d.captionStringId = 1186;
    d.caption = "Member Sections";
    auto dim = [this](const char* h, int power) { return std::string(h) + DimensionSuffix(m_pUnit, power); };
    // FillOneRow, Commit and Validate address the properties by number, from Iz in column 3 to tw
    // in column 12. A column moved here has to move in those three as well.
    d.columns = {IntColumn("Section Id", 8),  TextColumn("Label", 15),     RealColumn(dim("Iz", 4), 8),
                 RealColumn(dim("Iy", 4), 8), RealColumn(dim("J", 4), 8),  RealColumn(dim("A", 2), 8),
                 RealColumn(dim("Ay", 2), 8), RealColumn(dim("Az", 2), 8), RealColumn(dim("b", 1), 6),
                 RealColumn(dim("d", 1), 6),  RealColumn(dim("tf", 1), 6), RealColumn(dim("tw", 1), 6)};
    d.entityWord = "section";
    d.fillable = {3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    d.printTitle = "Section Table";
    d.ownLocking = true;
    // Describe is const while the buttons and the check box write to the table, hence the cast.
    // They point into this object, so the description must not outlive it.
    auto* self = const_cast<kySectionTable*>(this);
    d.buttons = {{kyIDC_SECT_REGULAR, "Regular Section...", [self](kyDialogPort& p) { self->AddRegular(p); }},
                 {kyIDC_SECT_AISC, "AISC Table...", [self](kyDialogPort& p) { self->AddAisc(p); }},
                 {kyIDC_SECT_NDS, "NDS Table...", [self](kyDialogPort& p) { self->AddNds(p); }},
                 {kyIDC_SECT_RIGID, "Rigid Link", [self](kyDialogPort& p) { self->AddRigidLink(p); }},
                 {kyIDC_SECT_EXPORT, "Export AISC Table...", [self](kyDialogPort& p) { self->ExportAiscTable(p); }},
                 {kyIDC_SECT_IMPORT, "Import AISC Table...", [self](kyDialogPort& p) { self->ImportAiscTable(p); }}};
    d.checks = {{kyIDC_ASSIGN, "Assign active section to currently selected members", &self->m_bAssign}};
    return d;
}

int kySectionTable::RecordCount() const
{
    return m_pSections ? static_cast<int>(m_pSections->size()) : 0;
}

void kySectionTable::FillOneRow(const kySect& s, int row)
{
    // The section id is the row number and is locked, so ids run from 1 without gaps.
    m_Grid.SetInt(row, 1, row);
    m_Grid.SetLocked(row, 1, true);
    m_Grid.SetText(row, 2, s.label);
    const double values[10] = {s.Iz, s.Iy, s.J, s.A, s.Ay, s.Az, s.b, s.d, s.tf, s.tw};
    for (int k = 0; k < 10; ++k)
        m_Grid.SetNumber(row, 3 + k, values[k]);
    // Skipped rows are padded with zero. The vector is not shrunk here, because refilling an
    // earlier row must keep the constants of the rows after it.
    if (static_cast<int>(m_Cw.size()) < row)
        m_Cw.resize(row, 0.0);
    m_Cw[row - 1] = s.Cw;
}

void kySectionTable::LoadRows()
{
    m_Cw.clear();
    if (!m_pSections)
        return;
    int row = 0;
    for (kySect s : *m_pSections) {
        // A rigid link has no properties; the grid shows zeros and OK stores them, Cancel leaves the record.
        if (IsRigidLink(s.label))
            s.A = s.Ay = s.Az = s.Iz = s.Iy = s.J = s.Cw = s.b = s.d = s.tf = s.tw = 0.0;
        FillOneRow(s, ++row);
    }
    // The first section's label is fixed, in line with TargetRow, which does not offer row 1 to
    // the fill buttons.
    m_Grid.SetLocked(1, 2, true);
    m_Grid.SetActiveCell(m_nActiveRow, 1);
}

void kySectionTable::Opened(kyDialogPort& port)
{
    port.SetItemText(kyIDC_OK, "Apply");
    if (!m_bModelLocked)
        return;
    for (int id :
         {int(kyIDC_OK), int(kyIDC_ROW_COUNT), int(kyIDC_NEW_ROWS), int(kyIDC_SECT_REGULAR), int(kyIDC_SECT_AISC),
          int(kyIDC_SECT_NDS), int(kyIDC_SECT_RIGID), int(kyIDC_ASSIGN), int(kyIDC_SECT_IMPORT)})
        port.EnableItem(id, false);
    port.SetItemText(kyIDC_CANCEL, "Close");
    port.Message("The Model is locked.\nYou can not modify data in the spreadsheet.", kyMB_OK, kyMB_ICONINFORMATION);
}

int kySectionTable::TargetRow(kyDialogPort& port, bool isShapeName)
{
    // With no active row, row 1 active or a row past the end, the fill goes to a newly appended
    // row.
    int row = m_Grid.ActiveRow();
    if (row <= 1 || row > m_Grid.Rows())
        return AppendGridRows(m_Grid, port, 1, true);
    // The question comes up only for a filled row whose label the caller did not report as a table
    // shape. Swapping one table shape for another, or filling a blank row, goes straight through.
    if (!m_Grid.Text(row, 2).empty() && !isShapeName && !port.AskYesNo("Do you want to override the current section?"))
        return 0;
    return row;
}

void kySectionTable::AddRegular(kyDialogPort& port)
{
    if (ReadOnly())
        return;
    const int row = TargetRow(port, false);
    if (row <= 0)
        return;
    kyRegularSectionForm form;
    form.m_pUnit = m_pUnit;
    if (port.RunForm(form) != kyIDOK)
        return;
    FillOneRow(MakeRegularSection(form.m_nType, form.m_dB, form.m_dD, form.m_dTf, form.m_dTw), row);
}

void kySectionTable::AddAisc(kyDialogPort& port)
{
    if (ReadOnly() || !m_runAiscViewer)
        return;
    std::vector<kyAISC_Shape> index;
    if (!get_shape_index(index))
        return;
    const int active = m_Grid.ActiveRow();
    const std::string label = active >= 1 ? m_Grid.Text(active, 2) : std::string();
    // The label is looked up before TargetRow runs because the answer decides whether the override
    // question is asked. A label that belongs to no known family opens the viewer on family 0.
    int family = get_shape(label);
    const bool isShape = family >= 0 && family < static_cast<int>(index.size());
    if (!isShape)
        family = 0;
    const int row = TargetRow(port, isShape);
    if (row <= 0)
        return;
    kyAiscShapeViewer viewer;
    viewer.m_pUnit = m_pUnit;
    viewer.m_crEvenRow = m_crAltRowColor;
    viewer.m_nShapeFamily = family;
    viewer.m_section.AISC_Manual_Label = m_Grid.Text(row, 2);
    if (m_runAiscViewer(viewer) != kyIDOK)
        return;
    kySect s;
    transform_aisc_to_ostrel_section(s, viewer.m_section);
    // The picked record has been through the viewer's unit conversion, so Cw is copied without a
    // further factor.
    s.Cw = viewer.m_section.Cw;
    FillOneRow(s, row);
}

void kySectionTable::AddNds(kyDialogPort& port)
{
    if (ReadOnly() || !m_runNdsViewer)
        return;
    const int active = m_Grid.ActiveRow();
    const std::string label = active >= 1 ? m_Grid.Text(active, 2) : std::string();
    int kind = get_nds_shape(label);
    const bool isShape = kind >= 0;
    if (!isShape)
        kind = 0;
    const int row = TargetRow(port, isShape);
    if (row <= 0)
        return;
    kyNdsShapeViewer viewer;
    viewer.m_pUnit = m_pUnit;
    viewer.m_crEvenRow = m_crAltRowColor;
    viewer.m_nShapeFamily = kind;
    viewer.m_section.Shape = m_Grid.Text(row, 2);
    if (m_runNdsViewer(viewer) != kyIDOK)
        return;
    kySect s;
    transform_nds_to_ostrel_section(s, viewer.m_section);
    FillOneRow(s, row);
}

void kySectionTable::AddRigidLink(kyDialogPort& port)
{
    if (ReadOnly())
        return;
    // The search runs before TargetRow, so a second rigid link is refused without appending a row
    // or asking to override one.
    const int n = CountDataRows(m_Grid, 2, 8);
    for (int row = 1; row <= n; ++row)
        if (IsRigidLink(m_Grid.Text(row, 2))) {
            port.Message(kyFormat("%s section already exists", kRigidLink), kyMB_OK, kyMB_ICONWARNING);
            return;
        }
    const int row = TargetRow(port, false);
    if (row <= 0)
        return;
    kySect s;
    s.label = kRigidLink;
    s.A = s.Ay = s.Az = s.Iz = s.Iy = s.J = 0.0;
    FillOneRow(s, row);
}

static const std::vector<kyFileFilter> kCsvFilters = {{"CSV Files (*.csv)", "*.csv"}, {"All Files (*.*)", "*"}};

void kySectionTable::ExportAiscTable(kyDialogPort& port)
{
    if (!port.AskYesNo("You are about to export AISC table from this program to a csv (Comma Delimited) file.  The "
                       "exported csv file can then be modified in Microsoft Excel to add/remove/modify AISC steel "
                       "shapes.\n\nDo you want to continue?"))
        return;
    kyFileRequest request{"Export AISC Sections to a CSV File", "csv", "*.csv", kCsvFilters, true, false};
    if (const auto path = port.ChooseFile(request))
        binary_ascii(*path);
}

void kySectionTable::ImportAiscTable(kyDialogPort& port)
{
    if (ReadOnly())
        return;
    const std::string question = kyFormat(
        "You are about to import AISC table to this program from a csv (Comma Delimited) file.  This will replace "
        "all AISC steel shapes contained in %s, %s in the program folder.  You should backup these two files "
        "beforehand in case something goes wrong.\n\nThe csv file to be imported must conform to the format that "
        "this program exports. You may use dot(.) in AISC_Manual_Label column to distinguish new shapes with "
        "existing shapes.  For example, W16.99X89.99 is a valid shape name.\n\nDo you want to continue?",
        AiscIndexFileName, AiscTableFileName);
    if (!port.AskYesNo(question))
        return;
    kyFileRequest request{"Import AISC Sections From a CSV File", "csv", "*.csv", kCsvFilters, false, false};
    const auto path = port.ChooseFile(request);
    // The import writes to the user's data folder, which the readers search first; a failed import leaves
    // the tables and has been reported.
    if (!path || !ascii_binary(*path))
        return;
    // Reached after a successful import alone. The design manager reloads its sections to match
    // the new files; rows already in the grid keep the values they were filled with.
    CSteelDesignManager::Instance()->ReloadAllSections();
    m_bTablesChanged = 1;
}

std::optional<kyTableFailure> kySectionTable::Validate()
{
    // Rows count as data by columns 2 to 8, label through Az, and those cells must be filled. b,
    // d, tf and tw are outside this test.
    const int n = CountDataRows(m_Grid, 2, 8);
    if (auto f = FindEmptyCell(m_Grid, n, 2, 8, "section"))
        return f;
    int rigidLinks = 0;
    for (int row = 1; row <= n; ++row) {
        const std::string& label = m_Grid.Text(row, 2);
        const std::string reason = IsValidLabel(label);
        if (!reason.empty())
            return kyTableFailure{row, 1, LabelRefusal("Section", reason)};
        // This branch comes before the range checks because the zero inertias and area of a rigid
        // link would fail them.
        if (IsRigidLink(label)) {
            for (int col = 3; col <= 12; ++col)
                if (m_Grid.RealValue(row, col) != 0.0)
                    return kyTableFailure{
                        row, 1, kyFormat("%s section must have zero for every section property.", kRigidLink)};
            if (++rigidLinks > 1)
                return kyTableFailure{row, 1, "There can only be one section named RIGID_LINK."};
            continue;
        }
        const std::string sentence = kyFormat("Invalid input for section %ld.", m_Grid.IntValue(row, 1));
        // The negated comparison also refuses a value that is not a number. Iz, Iy, J and A must
        // be positive, while shear areas and dimensions may be zero, as tf and tw of a rectangle
        // are.
        for (int col = 3; col <= 6; ++col)
            if (!(m_Grid.RealValue(row, col) > 0.0))
                return CellRangeFailure(m_Grid, row, col, sentence, "greater than 0");
        for (int col = 7; col <= 12; ++col)
            if (!(m_Grid.RealValue(row, col) >= 0.0))
                return CellRangeFailure(m_Grid, row, col, sentence, "greater than or equal to 0");
    }
    return std::nullopt;
}

void kySectionTable::Commit()
{
    const int n = CountDataRows(m_Grid, 2, 8);
    std::vector<kySect> sections;
    for (int row = 1; row <= n; ++row) {
        kySect s(row);
        s.label = cut_text(m_Grid.Text(row, 2), kLabelChars);
        double* fields[10] = {&s.Iz, &s.Iy, &s.J, &s.A, &s.Ay, &s.Az, &s.b, &s.d, &s.tf, &s.tw};
        for (int k = 0; k < 10; ++k)
            *fields[k] = m_Grid.RealValue(row, 3 + k);
        // The warping constant has no column: the row keeps what it was loaded or filled with.
        s.Cw = row <= static_cast<int>(m_Cw.size()) ? m_Cw[row - 1] : 0.0;
        sections.push_back(s);
    }
    *m_pSections = std::move(sections);
    m_nActiveRow = m_Grid.ActiveRow();
    // A row outside 1 to n matters just when an assignment was asked for: with 5 sections and row
    // 7 active, m_nActiveRow becomes -1 and Committed warns. Without the check box the row number
    // is handed back as it is.
    m_bInvalidActive = m_bAssign && (m_nActiveRow < 1 || m_nActiveRow > n);
    if (m_bInvalidActive)
        m_nActiveRow = -1;
}

void kySectionTable::Committed(kyDialogPort& port)
{
    if (m_bInvalidActive)
        port.Message("The current section is not valid.\nNo section assignment takes place.", kyMB_OK,
                     kyMB_ICONWARNING);
}
