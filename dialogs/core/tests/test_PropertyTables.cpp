/*
 * Exercises the grid tables for sections, materials, strengths, thicknesses and levels, along with
 * the forms that compute regular shapes and pick standard materials. A table is given a pointer to
 * a vector of records. Open fills the grid from that vector, the test edits cells or calls a
 * button method, and OK either writes the rows back and returns true or returns false with a
 * message in the port. The scripted port plays the user: it supplies answers and form input and
 * remembers the last message. Grid row n shows vector element n - 1, so an edit in row 2 is
 * checked on element 1.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "dialogs/core/kyDialogPort.h"
#include "dialogs/core/tables/kyMaterialTables.h"
#include "dialogs/core/tables/kySectionTable.h"
#include "dialogs/core/tables/kyThicknessTables.h"
#include "tools/kvsText.h"
#include "tools/kyUnit.h"

namespace {

// Bundles the port with the grid controls it needs, which must exist before a table is opened on
// it. A case that builds a new one starts without messages or answers from the case before.
struct Opened {
    kyScriptedDialogPort port;
    Opened() { port.AddGridControls(); }
};

// Only the label is replaced; the properties keep what the constructor gives them. The rigid link
// test relies on this when it expects A to be 1.0 before OK.
kySect Section(int n, const char* label)
{
    kySect s(n);
    s.label = label;
    return s;
}

} // namespace

// Closed forms of the four regular shapes, worked by hand (parallel axes for the tee).
TEST(PropertyTables, RegularSectionsMatchClosedForms)
{
    struct Case {
        int shape;
        double b, d, tf, tw;
        const char* label;
        double A, Ay, Az, Iz, Iy;
    };
    // Rounded to nine decimals, this is off by about 1.3e-10 relative, which still fits the 1e-9
    // tolerances below. In the polar moment of about 981.7 the error is near 1.3e-7, inside the
    // 1e-6 allowed there.
    const double pi = 3.141592654;
    // Rectangle: A = 12 * 24 = 288, shear areas 5/6 of that = 240, Iz = 12 * 24^3 / 12 = 13824, Iy
    // = 24 * 12^3 / 12 = 3456. The circle uses a shear factor of 0.9. The flanged shapes take Ay
    // from the web, 20 * 0.5 = 10 for the wide flange, and its Az from both flanges over 1.2. The
    // tee's Iz of 0 is a placeholder, since the loop works that value out.
    const Case cases[] = {
        {kyREG_RECTANGLE, 12, 24, 0, 0, "Rect12x24", 288, 240, 240, 13824, 3456},
        {kyREG_ROUND, 10, 0, 0, 0, "Round10", 25 * pi, 0.9 * 25 * pi, 0.9 * 25 * pi, pi * 1e4 / 64, pi * 1e4 / 64},
        // h = 18: A = 2 (10)(1) + 18 (0.5); Iz = (20^3 10 - 18^3 9.5) / 12
        {kyREG_WIDE_FLANGE, 10, 20, 1, 0.5, "WideF10x20x1x0.5", 29, 10, 20 / 1.2, (80000 - 55404) / 12.0,
         (2000 + 0.125 * 18) / 12.0},
        // centroid 54.5 / 19 from the flange face; flange and web about it
        {kyREG_TEE, 10, 10, 1, 1, "Tee10x10x1x1", 19, 10, 10, 0, (9 + 1000) / 12.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const kySect s = MakeRegularSection(c.shape, c.b, c.d, c.tf, c.tw);
        // The label is built from the shape and the dimensions it uses, so the round section names
        // one number and the flanged ones four.
        EXPECT_EQ(s.label, c.label);
        EXPECT_NEAR(s.A, c.A, 1e-9 * c.A);
        EXPECT_NEAR(s.Ay, c.Ay, 1e-9 * c.Ay);
        EXPECT_NEAR(s.Az, c.Az, 1e-9 * c.Az);
        if (c.shape == kyREG_TEE) {
            // Flange 10 * 0.5 plus web 9 * 5.5 gives a first moment of 54.5 over an area of 19, so
            // y is about 2.868.
            const double y = 54.5 / 19;
            // Own moments 10 / 12 and 9^3 / 12, plus area times squared distance to the centroid
            // for flange and web, about 180.0 in total.
            const double iz = 10.0 / 12 + 10 * std::pow(y - 0.5, 2) + 729.0 / 12 + 9 * std::pow(5.5 - y, 2);
            EXPECT_NEAR(s.Iz, iz, 1e-9 * iz);
        } else {
            EXPECT_NEAR(s.Iz, c.Iz, 1e-9 * c.Iz);
        }
        EXPECT_NEAR(s.Iy, c.Iy, 1e-9 * c.Iy);
    }
    // Torsion: a 2:1 rectangle has J = 0.229 b t^3 (Roark); a circle its polar moment.
    EXPECT_NEAR(MakeRegularSection(kyREG_RECTANGLE, 12, 24, 0, 0).J, 0.229 * 24 * 1728, 0.01 * 0.229 * 24 * 1728);
    EXPECT_NEAR(MakeRegularSection(kyREG_ROUND, 10, 0, 0, 0).J, pi * 1e4 / 32, 1e-6);
}

// Feeds one bad or borderline row to OK at a time. A refusal must name the fault, move the active
// row to the offending one and leave the vector as it was.
TEST(PropertyTables, SectionRowsAreCheckedBeforeAnythingChanges)
{
    struct Case {
        const char* name;
        int row;
        std::vector<std::pair<int, std::string>> cells; // column, text of row `row`
        std::string message;                            // empty: accepted
    };
    // Columns used here: 2 is the label, 3 is Iz, 6 is A and 7 is Ay. A shear area of 0 is
    // accepted, while Iz and A must be positive for an ordinary section. The lower-case
    // "rigid_link" shows that the special name is matched without regard to case.
    const Case cases[] = {
        {"Iz 0", 2, {{3, "0"}}, "Invalid input for section 2."},
        {"A negative", 2, {{6, "-1"}}, "Invalid input for section 2."},
        {"Ay 0 passes", 2, {{7, "0"}}, ""},
        {"blank in a label", 2, {{2, "W 12"}}, "Section label can only "},
        {"128 letters", 2, {{2, std::string(128, 'W')}}, "Section label cannot exceed 127 letters."},
        {"rigid link with Iz 1",
         2,
         {{2, "rigid_link"}, {3, "1"}},
         "RIGID_LINK section must have zero for every section property."},
        {"second rigid link", 3, {{2, "RIGID_LINK"}}, "There can only be one section named RIGID_LINK."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<kySect> sections = {Section(1, "S1"), Section(2, "S2"), Section(3, "RIGID_LINK")};
        sections[2].A = 0; // zeroed on opening anyway
        // Two records already carry the name before opening. The cell text set for row 3 changes
        // nothing, and the refusal is expected on row 3, the later of the two.
        if (std::string(c.name) == "second rigid link")
            sections[1].label = "RIGID_LINK", sections[1].A = 0;
        // Copied after the case's own changes, so the comparison below sees only what OK did.
        const std::vector<kySect> before = sections;
        kySectionTable t;
        t.m_pSections = &sections;
        Opened o;
        t.Open(o.port);
        for (const auto& [col, text] : c.cells)
            t.m_Grid.SetText(c.row, col, text);
        // Row 3 must stop being the rigid link, or the duplicate name could be reported instead.
        // Opening zeroed its properties, so as S3 it needs nonzero ones to pass. Row 2 gets zeros
        // from column 4 on, which leaves Iz = 1 as the only broken rule.
        if (std::string(c.name) == "rigid link with Iz 1") {
            t.m_Grid.SetText(3, 2, "S3");
            for (int col = 3; col <= 8; ++col)
                t.m_Grid.SetText(3, col, "1");
            for (int col = 4; col <= 12; ++col)
                t.m_Grid.SetText(2, col, "0");
        }
        const bool ok = t.OK(o.port);
        if (c.message.empty()) {
            EXPECT_TRUE(ok) << o.port.LastMessage();
            continue;
        }
        EXPECT_FALSE(ok);
        // Only the beginning is compared, because some cases give just the first words of a longer
        // message.
        EXPECT_EQ(o.port.LastMessage().substr(0, c.message.size()), c.message);
        EXPECT_EQ(t.m_Grid.ActiveRow(), c.row);
        EXPECT_EQ(sections.size(), before.size());
        EXPECT_EQ(sections[1].label, before[1].label);
    }
}

// The grid shows a rigid link without properties; only OK stores that, Cancel leaves the record.
TEST(PropertyTables, RigidLinkIsZeroedInTheGridAndStoredOnlyOnOK)
{
    std::vector<kySect> sections = {Section(1, "S1"), Section(2, "rigid_link")};
    // Cw has no column in the grid, so showing zeros there does not clear it. The check after OK
    // proves that it is zeroed in the record as well.
    sections[1].Cw = 5;
    kySectionTable cancelled;
    cancelled.m_pSections = &sections;
    Opened o;
    cancelled.Open(o.port);
    EXPECT_EQ(cancelled.m_Grid.Text(2, 3), "0");
    EXPECT_EQ(sections[1].A, 1.0); // the document's record, untouched until OK

    // A fresh table on the same vector. The first one was never confirmed, so this one starts from
    // the unchanged record.
    kySectionTable t;
    t.m_pSections = &sections;
    t.Open(o.port);
    ASSERT_TRUE(t.OK(o.port)) << o.port.LastMessage();
    EXPECT_EQ(sections[1].A, 0.0);
    EXPECT_EQ(sections[1].Iz, 0.0);
    EXPECT_EQ(sections[1].Cw, 0.0);

    // A second Rigid Link is refused while one is in the grid.
    t.Open(o.port);
    // Row 1 is active and the rigid link sits in row 2, so the refusal depends on the whole grid
    // and not on the active row.
    t.m_Grid.SetActiveCell(1, 1);
    t.AddRigidLink(o.port);
    EXPECT_EQ(o.port.LastMessage(), "RIGID_LINK section already exists");
    EXPECT_EQ(t.m_Grid.Rows(), 2);
}

TEST(PropertyTables, FillButtonsNeverOverwriteSectionOneAndAskBeforeReplacing)
{
    std::vector<kySect> sections = {Section(1, "S1"), Section(2, "S2")};
    sections[1].Cw = 7;
    kySectionTable t;
    t.m_pSections = &sections;
    Opened o;
    // Runs in place of the user when the table shows its form. It sets the members directly, so
    // the checks in Apply are not involved. The cast to a reference throws if a different form is
    // shown.
    o.port.formScript = [](kyFormModel& form) {
        auto& r = dynamic_cast<kyRegularSectionForm&>(form);
        r.m_nType = kyREG_RECTANGLE, r.m_dB = 12, r.m_dD = 24;
        return kyIDOK;
    };
    // Set before Open, this is the row the grid starts on. With section 1 active, the new shape is
    // appended as row 3 instead of replacing it.
    t.m_nActiveRow = 1;
    t.Open(o.port);
    t.AddRegular(o.port);
    ASSERT_EQ(t.m_Grid.Rows(), 3);
    EXPECT_EQ(t.m_Grid.Text(3, 2), "Rect12x24");
    EXPECT_EQ(t.m_Grid.Text(1, 2), "S1");

    // Row 2 holds a section: No keeps it.
    t.m_Grid.SetActiveCell(2, 1);
    // Queues the reply to the override question. After No, row 2 must still read S2.
    o.port.answers = {kyIDNO};
    t.AddRegular(o.port);
    EXPECT_EQ(t.m_Grid.Text(2, 2), "S2");
    EXPECT_EQ(o.port.LastMessage(), "Do you want to override the current section?");

    // OK hands the active row back through m_nActiveRow, which is checked at the end, so row 2 is
    // made active again first.
    t.m_Grid.SetActiveCell(2, 1);
    ASSERT_TRUE(t.OK(o.port)) << o.port.LastMessage();
    ASSERT_EQ(sections.size(), 3u);
    EXPECT_EQ(sections[2].number, 3);
    EXPECT_EQ(sections[2].Iz, 13824);
    EXPECT_EQ(sections[1].Cw, 7); // the column-less constant stays with its row
    EXPECT_EQ(t.m_nActiveRow, 2);
}

// The ids are the form's controls: 3220 the shape, 8053 the width, 8054 the depth, 8055 the flange
// thickness and 8056 the web width. The first call fails on width 4 under web 5, the second on
// depth 1 under flange thickness 2. A width of 0 is refused too, while dimensions as small as
// 0.0001 pass.
TEST(PropertyTables, RegularSectionFormChecksFlangedShapes)
{
    kyScriptedDialogPort port;
    kyRegularSectionForm f;
    f.Describe();
    f.m_nType = kyREG_WIDE_FLANGE;
    EXPECT_FALSE(f.Apply({{3220, "2"}, {8053, "4"}, {8054, "10"}, {8055, "1"}, {8056, "5"}}, port));
    EXPECT_EQ(port.LastMessage(), "Flange width must be greater than or equal to web width");
    EXPECT_FALSE(f.Apply({{3220, "3"}, {8053, "4"}, {8054, "1"}, {8055, "2"}, {8056, "1"}}, port));
    EXPECT_EQ(port.LastMessage(), "Section depth must be greater than or equal to flange thickness");
    EXPECT_FALSE(f.Apply({{3220, "0"}, {8053, "0"}, {8054, "1"}, {8055, "1"}, {8056, "1"}}, port));
    EXPECT_TRUE(f.Apply({{3220, "0"}, {8053, "4"}, {8054, "1"}, {8055, "0.0001"}, {8056, "0.0001"}}, port));
}

// An empty row does not make OK fail. It still returns true, but with assignment requested it
// warns and sets the active row to -1, so a caller has to check that value before using it as a
// row.
TEST(PropertyTables, AssigningAnEmptyActiveRowIsRefusedWithAWarning)
{
    std::vector<kySect> sections = {Section(1, "S1")};
    kySectionTable t;
    t.m_pSections = &sections;
    Opened o;
    t.Open(o.port);
    t.NewRows(o.port); // active: the new empty row 2
    t.m_bAssign = 1;
    ASSERT_TRUE(t.OK(o.port));
    EXPECT_EQ(t.m_nActiveRow, -1);
    EXPECT_EQ(o.port.LastMessage(), "The current section is not valid.\nNo section assignment takes place.");
}

// Materials.

TEST(PropertyTables, NewMaterialsGetDefaultStrengthsInTheModelsUnits)
{
    kyUnit unit;
    // English units here mean kips and inches, as the column header shows, so the default
    // strengths below come out as 3 and 60 ksi rather than in psi.
    unit.SetEnglish();
    std::vector<kyMat> materials = {kyMat(1)};
    materials[0].fc = 5; // kept: the record is copied whole
    kyMaterialTable t;
    t.m_pUnit = &unit;
    t.m_pMaterials = &materials;
    Opened o;
    t.Open(o.port);
    EXPECT_EQ(t.m_Grid.Column(3).header, "E [kip/in^2]");
    // The label of material 1 is locked against editing.
    EXPECT_TRUE(t.m_Grid.IsLocked(1, 2));
    t.NewRows(o.port);
    // Fills every cell from label to thermal coefficient, since a partly blank row is refused. The
    // value 0.25 is valid in each numeric column, including Poisson's ratio with its limit of 0.5.
    for (int col = 2; col <= 6; ++col)
        t.m_Grid.SetText(2, col, col == 2 ? "New" : "0.25");
    ASSERT_TRUE(t.OK(o.port)) << o.port.LastMessage();
    ASSERT_EQ(materials.size(), 2u);
    EXPECT_EQ(materials[0].fc, 5);
    EXPECT_DOUBLE_EQ(materials[1].fc, 3.0);
    EXPECT_DOUBLE_EQ(materials[1].fy, 60.0);
    EXPECT_DOUBLE_EQ(materials[1].fys, 60.0);
}

TEST(PropertyTables, MaterialRowChecks)
{
    struct Case {
        int col;
        const char* text;
        const char* message; // nullptr: accepted
    };
    // The model check takes 0 <= v < 0.5, and so does the table; the refusal names the column and the range.
    const char* poisson = "Poisson ratio must be greater than or equal to 0.0 and less than 0.5 for material 2.";
    // Must outlive the case table, which keeps only a pointer to its characters.
    const std::string long128(128, 'M');
    // Columns are 2 label, 3 E, 4 Poisson's ratio, 5 density and 6 thermal coefficient. The values
    // sit on the limits: 0.49 passes and 0.5 does not, density may be 0 but E may not, and "-0"
    // counts as zero in both places it is used.
    const Case cases[] = {
        {4, "0.6", poisson},
        {4, "-0.1", poisson},
        {4, "0.5", poisson},
        {4, "0", nullptr},
        {4, "-0", nullptr},
        {4, "0.49", nullptr},
        {5, "0", nullptr},
        {3, "0", "Invalid input for material 2.\nE must be greater than 0."},
        {3, "-0", "Invalid input for material 2.\nE must be greater than 0."},
        {6, "0", "Invalid input for material 2.\nTc [1/F] must be greater than 0."},
        {5, "-1", "Invalid input for material 2.\nDensity must be greater than or equal to 0."},
        {4, "", "Invalid empty input for Material 2, Poisson Ratio"},
        {2, long128.c_str(), "Material label cannot exceed 127 letters."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.col) + " " + c.text);
        std::vector<kyMat> materials = {kyMat(1), kyMat(2)};
        materials[1].label = "Default"; // a repeated label is fine here
        kyMaterialTable t;
        t.m_pMaterials = &materials;
        Opened o;
        t.Open(o.port);
        t.m_Grid.SetText(2, c.col, c.text);
        EXPECT_EQ(t.OK(o.port), c.message == nullptr) << o.port.LastMessage();
        if (c.message) {
            EXPECT_EQ(o.port.LastMessage(), c.message);
            EXPECT_EQ(materials[1].Poisson, 0.3); // nothing changed
        } else if (c.col == 4) {
            // Negative zero compares equal to zero, so only the sign bit can show that it was
            // normalized.
            EXPECT_FALSE(std::signbit(materials[1].Poisson)); // "-0" is stored as 0
        }
    }
}

// One class serves both tables, and m_bSteel selects the columns: fc, fy and fys in 3 to 5 for
// concrete, Fy and Fu in 3 and 4 for steel. Zero is allowed for fc but not for fy.
TEST(PropertyTables, StrengthTablesCheckTheirOwnFields)
{
    struct Case {
        bool steel;
        int col;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {false, 3, "0", nullptr},
        {false, 3, "-1", "Invalid fc input for material 1.\nfc must be greater than or equal to 0."},
        {false, 4, "0", "Invalid input fy or fys for material 1.\nfy must be greater than 0."},
        {false, 5, "-2", "Invalid input fy or fys for material 1.\nfys must be greater than 0."},
        {false, 5, "", "Invalid empty input for Material 1, fys"},
        {true, 3, "0", "Invalid input Fy or Fu for material 1.\nFy must be greater than 0."},
        {true, 4, "-1", "Invalid input Fy or Fu for material 1.\nFu must be greater than 0."},
        {true, 4, "50", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.col) + " " + c.text);
        std::vector<kyMat> materials = {kyMat(1)};
        // A marker in a field this table does not show. It must survive OK, which may only touch
        // the strengths.
        materials[0].E = 123;
        kyMaterialStrengthTable t;
        t.m_bSteel = c.steel;
        t.m_pMaterials = &materials;
        Opened o;
        t.Open(o.port);
        t.m_Grid.SetText(1, c.col, c.text);
        EXPECT_EQ(t.OK(o.port), c.message == nullptr) << o.port.LastMessage();
        if (c.message) {
            EXPECT_EQ(o.port.LastMessage(), c.message);
        } else {
            EXPECT_EQ(materials[0].E, 123); // the record's other fields stay
        }
    }
    // Fy of the steel table is fy of the concrete table.
    std::vector<kyMat> materials = {kyMat(1)};
    // Both tables edit the same record: column 3 here and column 4 of the concrete table show one
    // stored value.
    kyMaterialStrengthTable steel;
    steel.m_bSteel = true;
    steel.m_pMaterials = &materials;
    Opened o;
    steel.Open(o.port);
    steel.m_Grid.SetText(1, 3, "50000");
    ASSERT_TRUE(steel.OK(o.port));
    kyMaterialStrengthTable rc;
    rc.m_pMaterials = &materials;
    rc.Open(o.port);
    EXPECT_EQ(rc.m_Grid.Text(1, 4), "50000");
}

TEST(PropertyTables, StandardConcreteTakesItsModulusFromTheDensity)
{
    kyUnit unit; // inches and pounds
    kyStandardMaterialForm f;
    f.m_pUnit = &unit;
    f.Describe();
    kyScriptedDialogPort port;
    // The density is entered in lb/in^3, so 145 lb/ft^3 becomes 145 / 1728, about 0.0839.
    // Seventeen significant digits carry the double through the text without loss.
    ASSERT_TRUE(f.Apply({{3220, "9"}, {8086, kyFormat("%.17g", 145.0 / 1728)}}, port)) << port.LastMessage();
    const kyMat& m = f.m_StdMaterials[9];
    EXPECT_EQ(m.label, "Concrete40");
    EXPECT_DOUBLE_EQ(m.fc, 4000);
    // 33 w^1.5 sqrt(fc) with w = 145 lb/ft^3, fc = 4000 psi
    EXPECT_NEAR(m.E, 3.644e6, 0.001e6);

    kyStandardMaterialForm steel;
    steel.m_pUnit = &unit;
    steel.Describe();
    ASSERT_TRUE(steel.Apply({{3220, "6"}, {8086, "0.3"}}, port));
    EXPECT_EQ(steel.m_StdMaterials[6].label, "Steel-A992--Fy50");
    EXPECT_EQ(steel.m_StdMaterials[6].fy, 50000);
    EXPECT_EQ(steel.m_StdMaterials[6].Density, 0.3);
    EXPECT_FALSE(steel.Apply({{3220, "6"}, {8086, "0"}}, port)); // below the density range
}

// The unit index must be set before Describe, after which the catalogue values are read in the
// model's units. Worked back from the expected numbers: 6.5e-6 * 9/5 = 1.17e-5 and 29e6 * 144 /
// 1000 = 4.176e6.
TEST(PropertyTables, StandardMaterialsFollowTheModelsUnits)
{
    struct Case {
        const char* name;
        int category, unitIndex;
        double (*field)(const kyMat&);
        double expected;
    };
    const Case cases[] = {
        // per degree F to per degree C: times 9/5
        {"thermal coefficient in a C model", UC_TEMPERATURE, 104, [](const kyMat& m) { return m.Alpha; }, 1.17e-5},
        // psi to kip/ft^2: times 144 / 1000
        {"modulus in kip/ft^2", UC_MODULUS, -1, [](const kyMat& m) { return m.E; }, 4.176e6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kyUnit unit;
        int index = c.unitIndex;
        // An index of -1 asks for a lookup by name. The search stays within the category's own
        // stretch of UnitNames, which runs from its first index for its group size.
        if (index < 0)
            for (int i = UnitGroupFirst[c.category]; i < UnitGroupFirst[c.category] + UnitGroupSize[c.category]; ++i)
                if (std::string(UnitNames[i]) == "kip/ft^2")
                    index = i;
        // Stops the test if the name was not found, before -1 is stored as a unit index.
        ASSERT_GE(index, 0);
        unit.unitIndex[c.category] = index;
        kyStandardMaterialForm f;
        f.m_pUnit = &unit;
        f.Describe();
        EXPECT_NEAR(c.field(f.m_StdMaterials[0]), c.expected, 1e-9 * c.expected);
    }
}

TEST(PropertyTables, StandardMaterialOnRowOneGoesToANewRowWithItsStrengths)
{
    std::vector<kyMat> materials = {kyMat(1)};
    kyMaterialTable t;
    t.m_pMaterials = &materials;
    t.m_nActiveRow = 1;
    // Replaces the picker dialog with a fixed choice. Describe runs first, as the entries are
    // prepared there.
    t.m_runPicker = [](kyStandardMaterialForm& f) {
        f.Describe();
        f.m_nStdMaterial = 5; // A572 Gr. 50
        return kyIDOK;
    };
    Opened o;
    t.Open(o.port);
    t.StdMaterial(o.port);
    ASSERT_EQ(t.m_Grid.Rows(), 2);
    EXPECT_EQ(t.m_Grid.Text(2, 2), "Steel-A572.Gr.50--Fy50");
    ASSERT_TRUE(t.OK(o.port)) << o.port.LastMessage();
    ASSERT_EQ(materials.size(), 2u);
    EXPECT_EQ(materials[0].label, "Default");
    // The strengths have no column in the material grid, so they must travel with the row behind
    // the cells to reach the record.
    EXPECT_EQ(materials[1].fy, 50000);
    EXPECT_EQ(materials[1].fys, 65000);
}

// Thicknesses and levels.

TEST(PropertyTables, ThicknessAndLevelRows)
{
    struct Case {
        bool level;
        int row;
        const char* label;
        const char* value;
        const char* message;
    };
    const std::string long128(128, 'T');
    // Labels are compared without regard to case, so "FLOOR" collides with "Floor" in row 1. A
    // thickness must be positive, whereas an elevation may be negative.
    const Case cases[] = {
        {false, 2, "FLOOR", "1", "Duplicate label [FLOOR] can not be used."},
        {true, 2, "FLOOR", "1", "Duplicate label [FLOOR] can not be used."},
        {false, 2, "T2", "0", "Invalid input for thickness 2."},
        {true, 2, "L2", "-3", nullptr},
        {true, 2, "L 2", "1", "Level label can only "},
        {false, 2, long128.c_str(), "1", "Thickness label cannot exceed 127 letters."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.label) + " " + c.value);
        std::vector<kyThick> thicknesses = {kyThick(1), kyThick(2)};
        std::vector<kyLevel> levels = {kyLevel(1), kyLevel(2)};
        thicknesses[0].label = levels[0].label = "Floor";
        thicknesses[1].label = levels[1].label = "Roof";
        kyThicknessTable tt;
        tt.m_pThicknesses = &thicknesses;
        kyLevelTable lt;
        lt.m_pLevels = &levels;
        // The cast makes both branches lvalues of the base class, so t refers to the chosen table
        // itself and not to a copy.
        kyTableBinding& t = c.level ? static_cast<kyTableBinding&>(lt) : tt;
        Opened o;
        t.Open(o.port);
        t.m_Grid.SetText(c.row, 2, c.label);
        t.m_Grid.SetText(c.row, 3, c.value);
        EXPECT_EQ(t.OK(o.port), c.message == nullptr) << o.port.LastMessage();
        if (c.message) {
            EXPECT_EQ(o.port.LastMessage().substr(0, std::string(c.message).size()), c.message);
        }
    }
}

TEST(PropertyTables, CutLevelsAreRenumberedByRowAndAnEmptiedThicknessGoes)
{
    std::vector<kyLevel> levels;
    for (int i = 1; i <= 5; ++i) {
        levels.emplace_back(i);
        levels.back().label = "L" + std::to_string(i);
        levels.back().fElevation = 10.0 * i;
    }
    kyLevelTable t;
    t.m_pLevels = &levels;
    Opened o;
    t.Open(o.port);
    // Selects whole rows 2 to 3, with -1 standing for no column limit. Cutting L2 and L3 leaves
    // L1, L4 and L5, so L4 becomes number 2 and L5 keeps its elevation of 50 as number 3.
    t.m_Grid.AddSelection({-1, 2, -1, 3});
    t.CutRows(o.port);
    ASSERT_TRUE(t.OK(o.port)) << o.port.LastMessage();
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_EQ(levels[1].number, 2);
    EXPECT_EQ(levels[1].label, "L4");
    EXPECT_EQ(levels[2].fElevation, 50);

    std::vector<kyThick> thicknesses = {kyThick(1), kyThick(2)};
    thicknesses[1].label = "T2";
    kyThicknessTable tt;
    tt.m_pThicknesses = &thicknesses;
    tt.Open(o.port);
    // With both label and value blank the row counts as empty, and OK drops the record instead of
    // refusing it.
    tt.m_Grid.SetText(2, 2, "");
    tt.m_Grid.SetText(2, 3, "");
    ASSERT_TRUE(tt.OK(o.port)) << o.port.LastMessage();
    EXPECT_EQ(thicknesses.size(), 1u);
}
