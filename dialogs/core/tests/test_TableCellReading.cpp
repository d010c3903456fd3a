/*
 * Types texts into table cells and checks that OK either takes them or refuses the whole dialog
 * without touching the data behind it. Most tests build a small model, attach a table to its
 * vectors by pointer, open it on a scripted port, overwrite a cell and call OK. After a refusal
 * they compare the port's last message and a text dump of the model taken before the edit; the
 * table-driven ones also check the active cell. The spectrum table and the load combination editor
 * are filled with data of their own and have separate tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "dialogs/core/kyDialogPort.h"
#include "dialogs/core/loads/kyLoadCaseTable.h"
#include "dialogs/core/loads/kyLoadCombos.h"
#include "dialogs/core/tables/kyBoundaryTables.h"
#include "dialogs/core/tables/kyCommentTable.h"
#include "dialogs/core/tables/kyConstraintTables.h"
#include "dialogs/core/tables/kyElementTables.h"
#include "dialogs/core/tables/kyLoadTables.h"
#include "dialogs/core/tables/kyMassTables.h"
#include "dialogs/core/tables/kyMaterialTables.h"
#include "dialogs/core/tables/kyNodeTable.h"
#include "dialogs/core/tables/kySectionTable.h"
#include "dialogs/core/tables/kySpectrumDataTable.h"
#include "dialogs/core/tables/kyThicknessTables.h"
#include "testsupport/kyModelFixtures.h"
#include "tools/kyUnit.h"

namespace {

// The smallest model every table can show one record of.
struct Model {
    kyUnit unit;
    std::vector<kyNd> nodes = {node(1, 0), node(2, 10), node(3, 10, 10), node(4, 0, 10)};
    std::vector<kyBm> members = {member(1, 1, 2)};
    std::vector<kyShell4> shells = {shell4(1, 1, 2, 3, 4)};
    // Eight node numbers are needed but the model has four nodes, so each is named twice.
    std::vector<kyBrick> bricks = {brick(1, {1, 2, 3, 4, 1, 2, 3, 4})};
    std::vector<kyMat> materials = {kyMat(1)};
    std::vector<kySect> sections = {kySect(1)};
    std::vector<kyThick> thicknesses = {kyThick(1)};
    std::vector<kySupt> supports = {support(1, "111111")};
    std::vector<kyRels> releases = {kyRels(1)};
    std::vector<kyMultiDofConstraint> constraints;
    std::vector<kyDiaphragm> diaphragms = {kyDiaphragm(-1)};
    std::vector<kyLoadCase> cases = {kyLoadCase(1)};
    // One entry for the one load case; the constructor gives it a nodal load so that the nodal
    // load table has a row to edit.
    std::vector<kyCaseLoad> loads = std::vector<kyCaseLoad>(1);
    std::vector<kyNdLoad> masses = {nodal(3, 1, 2.0)};
    std::vector<CommentEntry> comments = std::vector<CommentEntry>(1);

    Model()
    {
        kyMultiDofConstraint c(1);
        c.node1 = 1, c.node2 = 2, c.factor1 = c.factor2 = 1.0;
        constraints.push_back(c);
        diaphragms[0].node1 = diaphragms[0].node2 = diaphragms[0].node3 = diaphragms[0].node4 = 1;
        cases[0].label = "Dead";
        loads[0].ndLoads = {nodal(2, 0, 5.0)};
        // The tag puts node 3 in row 1 of the drift node table. The text typed there, 4294967297,
        // is 2^32 + 1 and would become the existing node 1 if it were cut to 32 bits.
        nodes[2].nodeTag = 1; // a drift node
        comments[0].text = "note";
    }

    // Every record as text, to tell any change.
    std::string Text() const
    {
        std::ostringstream os;
        // Works for any record type that has a stream operator; the separators keep neighbouring
        // records and lists apart in the dump.
        auto all = [&os](const auto& records) {
            for (const auto& r : records)
                os << r << '|';
            os << '\n';
        };
        all(nodes), all(members), all(shells), all(bricks), all(materials), all(sections), all(thicknesses);
        all(supports), all(releases), all(constraints), all(diaphragms), all(cases), all(loads[0].ndLoads);
        all(masses);
        // Comments are written field by field, so a field added to CommentEntry must be added here
        // too before a change in it can be noticed.
        for (const CommentEntry& c : comments)
            os << c.x << ' ' << c.y << ' ' << c.z << ' ' << c.alignment << ' ' << c.text << '\n';
        return os.str();
    }
};

// Makes a table of type T, lets the caller set its data pointers and returns it as the common
// base. T has to be named at the call, since it cannot be deduced from a lambda. The table borrows
// the vectors it is given, so the model must outlive it.
template <typename T> std::unique_ptr<kyTableBinding> Bound(std::function<void(T&)> attach)
{
    auto t = std::make_unique<T>();
    attach(*t);
    return t;
}

} // namespace

// One cell of each table family typed over with a text it cannot hold: OK refuses naming the table's row
// and the column, makes that cell active and leaves every record of the model as it was.
TEST(TableCellReading, EachTableRefusesATextItsCellCannotHold)
{
    // The table is built by a function and not stored, so that each case can bind to a fresh
    // model. Rows and columns count from 1, and the message is compared in full, including the
    // quoted text.
    struct Case {
        const char* name;
        std::function<std::unique_ptr<kyTableBinding>(Model&)> table;
        int row, col;
        const char* text;
        const char* message;
    };
    // The texts are ones a lenient number reader would accept in whole or in part: "inf" and
    // "0x10" are valid for strtod, and 1e309 lies beyond the largest double, about 1.8e308. Three
    // blanks count as a bad number and are quoted in the message, whereas a truly empty cell gets
    // a different message, tested further down.
    const Case cases[] = {
        {"node X",
         [](Model& m) { return Bound<kyNodeTable>([&](auto& t) { t.m_pNodes = &m.nodes, t.m_pUnit = &m.unit; }); }, 2,
         2, "abc", "Invalid input for Node 2, X [in]: \"abc\" is not a number."},
        {"member end past the int range",
         [](Model& m) {
             // 4294967297 is 2^32 + 1: cut to 32 bits it would turn into node 1, which exists, and
             // the wrong member would pass unnoticed.
             return Bound<kyMemberTable>([&](auto& t) {
                 t.m_pNodes = &m.nodes, t.m_pMembers = &m.members, t.m_pSections = &m.sections;
                 t.m_pMaterials = &m.materials;
             });
         },
         1, 3, "4294967297",
         "Invalid input for Member 1, Node-2: \"4294967297\" is not an integer from -2147483648 to 2147483647."},
        {"shell angle NaN",
         [](Model& m) {
             // NaN makes every ordered comparison false, so a plain range check written as "too
             // small or too large" would let it through.
             return Bound<kyShellTable>([&](auto& t) {
                 t.m_pNodes = &m.nodes, t.m_pShells = &m.shells, t.m_pMaterials = &m.materials;
                 t.m_pThicknesses = &m.thicknesses;
             });
         },
         1, 8, "nan", "Invalid input for shell4 1, Local Angle (deg): \"nan\" is not a number."},
        {"brick node 2^31",
         [](Model& m) {
             // 2147483648 is one more than the largest 32-bit int, the first value that has to be
             // refused.
             return Bound<kyBrickTable>(
                 [&](auto& t) { t.m_pNodes = &m.nodes, t.m_pBricks = &m.bricks, t.m_pMaterials = &m.materials; });
         },
         1, 9, "2147483648",
         "Invalid input for Brick 1, Node-8: \"2147483648\" is not an integer from -2147483648 to 2147483647."},
        {"material E infinite",
         [](Model& m) { return Bound<kyMaterialTable>([&](auto& t) { t.m_pMaterials = &m.materials; }); }, 1, 3, "inf",
         "Invalid input for Material 1, E: \"inf\" is not a number."},
        {"Poisson's ratio in hexadecimal",
         [](Model& m) { return Bound<kyMaterialTable>([&](auto& t) { t.m_pMaterials = &m.materials; }); }, 1, 4, "0x10",
         "Invalid input for Material 1, Poisson Ratio: \"0x10\" is not a number."},
        {"section Iz overflowing",
         [](Model& m) { return Bound<kySectionTable>([&](auto& t) { t.m_pSections = &m.sections; }); }, 1, 3, "1e309",
         "Invalid input for section 1, Iz [in^4]: \"1e309\" is not a number."},
        {"thickness of blanks",
         [](Model& m) { return Bound<kyThicknessTable>([&](auto& t) { t.m_pThicknesses = &m.thicknesses; }); }, 1, 3,
         "   ", "Invalid input for Thickness 1, Thickness: \"   \" is not a number."},
        {"support settlement with a decimal comma",
         [](Model& m) {
             // A reader that stops at the first strange character would take "1,5" as 1.
             return Bound<kySupportTable>([&](auto& t) { t.m_pNodes = &m.nodes, t.m_pSupports = &m.supports; });
         },
         1, 3, "1,5", "Invalid input for support 1, Dx: \"1,5\" is not a number."},
        {"release outside its list",
         [](Model& m) {
             return Bound<kyReleaseTable>([&](auto& t) { t.m_pMembers = &m.members, t.m_pReleases = &m.releases; });
         },
         1, 2, "Partly", "Invalid input for member release 1, Start oz: \"Partly\" is not an item of its list."},
        {"constraint factor with letters after it",
         [](Model& m) {
             // Constraints have no number of their own to show, so the message names the row
             // instead; "12abc" must not pass as 12.
             return Bound<kyMultiDofConstraintTable>(
                 [&](auto& t) { t.m_pNodes = &m.nodes, t.m_pConstraints = &m.constraints; });
         },
         1, 3, "12abc", "Invalid input for Constraint in row 1, Constraint Factor-1: \"12abc\" is not a number."},
        {"diaphragm node infinite",
         [](Model& m) {
             // An infinite value in an integer column is refused with the integer message, not the
             // one for numbers.
             return Bound<kyDiaphragmTable>([&](auto& t) { t.m_pNodes = &m.nodes, t.m_pDiaphragms = &m.diaphragms; });
         },
         1, 2, "-inf",
         "Invalid input for Diaphragm in row 1, Node-1: \"-inf\" is not an integer from -2147483648 to 2147483647."},
        {"drift node wrapping to node 1",
         [](Model& m) { return Bound<kyDriftNodeTable>([&](auto& t) { t.m_pNodes = &m.nodes; }); }, 1, 1, "4294967297",
         "Invalid input for Drift nodes in row 1, Node Id: \"4294967297\" is not an integer from -2147483648 to "
         "2147483647."},
        {"nodal load value",
         [](Model& m) {
             // The load case is a zero-based index, here the "Dead" case and its single nodal load
             // on node 2, which the message names.
             return Bound<kyNodalLoadTable>([&](auto& t) {
                 t.m_pNodes = &m.nodes, t.m_pLoadCases = &m.cases, t.m_pCaseLoads = &m.loads, t.m_nLoadCase = 0;
             });
         },
         1, 3, "12abc", "Invalid input for nodal load on Node 2, Value: \"12abc\" is not a number."},
        {"nodal mass direction outside its list",
         [](Model& m) {
             // Choice columns are matched against their list, so an unknown direction is refused
             // even though it was set as plain text.
             return Bound<kyNodalMassTable>([&](auto& t) { t.m_pNodes = &m.nodes, t.m_pMasses = &m.masses; });
         },
         1, 2, "W", "Invalid input for nodal mass on Node 3, Global Direction: \"W\" is not an item of its list."},
        {"comment X", [](Model& m) { return Bound<kyCommentTable>([&](auto& t) { t.m_pComments = &m.comments; }); }, 1,
         1, "abc", "Invalid input for Comment in row 1, X: \"abc\" is not a number."},
        {"load case type outside its list",
         [](Model& m) { return Bound<kyLoadCaseTable>([&](auto& t) { t.m_pLoadCases = &m.cases; }); }, 1, 3, "Seismic",
         "Invalid input for Load Case 1, Type: \"Seismic\" is not an item of its list."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the table, and so destroyed after it, because the table keeps pointers
        // into the model.
        Model m;
        const std::string before = m.Text();
        std::unique_ptr<kyTableBinding> t = c.table(m);
        kyScriptedDialogPort port;
        port.AddGridControls();
        t->Open(port);
        // Stops the test before a cell is written in a row that the table did not create.
        ASSERT_GE(t->m_Grid.Rows(), c.row);
        t->m_Grid.SetText(c.row, c.col, c.text);
        EXPECT_FALSE(t->OK(port));
        EXPECT_EQ(port.LastMessage(), c.message);
        // The refusal also moves the active cell to the faulty one, so the user lands where the
        // message points.
        EXPECT_EQ(t->m_Grid.ActiveRow(), c.row);
        EXPECT_EQ(t->m_Grid.ActiveCol(), c.col);
        EXPECT_EQ(m.Text(), before);
        EXPECT_EQ(t->m_Grid.Text(c.row, c.col), c.text) << "the typed text stays for the user to mend";
    }
}

// The spectrum rows are the library's working copy: a period that is no number leaves it as it was.
TEST(TableCellReading, SpectrumPeriodIsReadWhole)
{
    // The points are held by the table itself and not through a pointer, so the check after OK
    // looks at the table's own member.
    kySpectrumDataTable t;
    t.m_strName = "Site";
    t.m_spectrum.points = {{0.1, 1.0}, {1.0, 0.5}};
    kyScriptedDialogPort port;
    port.AddGridControls();
    t.Open(port);
    // Row 2, column 1 is the period of the second point, 1.0; the overflowing text must leave both
    // the value and the number of points alone.
    t.m_Grid.SetText(2, 1, "1e309");
    EXPECT_FALSE(t.OK(port));
    EXPECT_EQ(port.LastMessage(), "Invalid input for spectrum in row 2, Period (sec): \"1e309\" is not a number.");
    EXPECT_EQ(t.m_spectrum.points.size(), 2u);
    EXPECT_EQ(t.m_spectrum.points[1].period, 1.0);
}

// A load factor is read whole in the "C" locale, whatever the desktop's.
TEST(TableCellReading, LoadFactorsAreReadWhole)
{
    const std::vector<kyLoadCase> cases = {kyLoadCase(1)};
    // Read by prefix or by a lenient parser, these would give 1, 16, NaN and 12; each has to be
    // refused and quoted back in full.
    for (const char* factor : {"1,5", "0x10", "nan", "12abc"}) {
        SCOPED_TRACE(factor);
        kyLoadComboEditor e;
        std::vector<kyLoadCase> named = cases;
        // The combination refers to load cases by label, so the label must equal the "Dead" of its
        // item for the factor to belong to this case.
        named[0].label = "Dead";
        e.m_pLoadCases = &named;
        kyLoadComb comb("C1");
        comb.items.emplace_back("Dead", 1.2);
        e.SetFrom(comb);
        e.Open();
        e.m_Grid.SetText(1, 2, factor);
        kyScriptedDialogPort port;
        EXPECT_FALSE(e.OK(port));
        EXPECT_EQ(port.LastMessage(), std::string("Invalid load factor [") + factor + "] for load case Dead (row 1).");
    }
}

// A record whose choice lies outside its list (a member of material 2 in a model of one material) is not
// quietly given the first item when another row is edited: OK refuses the row until a choice is made.
TEST(TableCellReading, RecordChoiceOutsideTheListIsNotTakenAsTheFirst)
{
    Model m;
    // The model has one material, so this number has no item in the material list.
    m.members[0].mat = 2;
    m.members.push_back(member(2, 2, 3));
    const std::string before = m.Text();
    kyMemberTable t;
    t.m_pNodes = &m.nodes, t.m_pMembers = &m.members, t.m_pSections = &m.sections, t.m_pMaterials = &m.materials;
    kyScriptedDialogPort port;
    port.AddGridControls();
    t.Open(port);
    // The cell shows the no-choice text and not the first material, which makes the mismatch
    // visible before anything is edited.
    EXPECT_EQ(t.m_Grid.Text(1, 4), kNoChoice);
    // The edit is in row 2, yet OK refuses because of row 1: rows the user did not touch are
    // checked too, and the valid angle is not stored either.
    t.m_Grid.SetText(2, 6, "30");
    EXPECT_FALSE(t.OK(port));
    EXPECT_EQ(port.LastMessage(), "Invalid input for Member 1, Material: \"(none)\" is not an item of its list.");
    EXPECT_EQ(m.Text(), before);
    // Index 0 is the first material, number 1, which gives the record a valid choice and lets the
    // waiting angle through as well.
    t.m_Grid.SetChoiceIndex(1, 4, 0);
    ASSERT_TRUE(t.OK(port)) << port.LastMessage();
    EXPECT_EQ(m.members[0].mat, 1);
    // The grid shows degrees and the model holds radians: 30 / 57.29577951 is about 0.5236. The
    // tolerance is so tight that the table must divide by this same rounded factor; a
    // full-precision 180/pi would differ by about 3e-11.
    EXPECT_NEAR(m.members[1].angle, 30 / 57.29577951, 1e-15);
}

// A number or choice of a record that the user empties is refused naming the row and the column, and the model
// stays as it was (a blank angle is not 0, a blank section not section 1); the empty cells of a new row still
// take the defaults. A typed "-0" is stored as 0.
TEST(TableCellReading, AnEmptiedValueOfARecordIsRefusedAndMinusZeroIsStoredAsZero)
{
    auto members = [](Model& m) {
        return Bound<kyMemberTable>([&](auto& t) {
            t.m_pNodes = &m.nodes, t.m_pMembers = &m.members, t.m_pSections = &m.sections;
            t.m_pMaterials = &m.materials;
        });
    };
    auto shells = [](Model& m) {
        return Bound<kyShellTable>([&](auto& t) {
            t.m_pNodes = &m.nodes, t.m_pShells = &m.shells, t.m_pMaterials = &m.materials;
            t.m_pThicknesses = &m.thicknesses;
        });
    };
    auto nodes = [](Model& m) {
        return Bound<kyNodeTable>([&](auto& t) { t.m_pNodes = &m.nodes, t.m_pUnit = &m.unit; });
    };
    auto sections = [](Model& m) { return Bound<kySectionTable>([&](auto& t) { t.m_pSections = &m.sections; }); };
    struct Case {
        const char* name;
        std::function<std::unique_ptr<kyTableBinding>(Model&)> table;
        int row, col;
        const char* text;
        const char* message; // nullptr: taken, and `taken` says what the model holds
        // The default lets refused cases leave this out. A case with a null message must supply
        // it, because calling an empty std::function throws.
        std::function<void(const Model&)> taken = nullptr;
    };
    const Case cases[] = {
        {"member angle emptied", members, 1, 6, "", "Invalid empty input for Member 1, Local Angle (deg)"},
        {"member section emptied", members, 1, 5, "", "Invalid empty input for Member 1, Section"},
        {"member material emptied", members, 1, 4, "", "Invalid empty input for Member 1, Material"},
        {"member status emptied", members, 1, 10, "", "Invalid empty input for Member 1, Status"},
        {"shell angle emptied", shells, 1, 8, "", "Invalid empty input for shell4 1, Local Angle (deg)"},
        {"member angle -0", members, 1, 6, "-0", nullptr,
         [](const Model& m) {
             // 0.0 and -0.0 compare equal, so this line alone would not notice a stored minus
             // zero; the sign bit check does.
             EXPECT_EQ(m.members[0].angle, 0.0);
             EXPECT_FALSE(std::signbit(m.members[0].angle));
         }},
        {"node Z -0", nodes, 2, 4, "-0", nullptr, [](const Model& m) { EXPECT_FALSE(std::signbit(m.nodes[1].z)); }},
        {"node Y -0.0e0", nodes, 2, 3, " -0.0e0 ", nullptr,
         [](const Model& m) { EXPECT_FALSE(std::signbit(m.nodes[1].y)); }},
        {"section Ay -0", sections, 1, 7, "-0", nullptr,
         [](const Model& m) { EXPECT_FALSE(std::signbit(m.sections[0].Ay)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Model m;
        // Starts the member at 30 degrees and section 2, neither of which is a default, so an
        // emptied cell wrongly read as 0 or as the first section would show up as a change in the
        // dump.
        m.members[0].angle = 30 / kDegreesPerRadian;
        m.members[0].sect = 2;
        // Section 2 must exist, or the member's own choice would be outside the list and the row
        // would be refused for that reason.
        m.sections.push_back(kySect(2));
        const std::string before = m.Text();
        auto t = c.table(m);
        kyScriptedDialogPort port;
        port.AddGridControls();
        t->Open(port);
        t->m_Grid.SetText(c.row, c.col, c.text);
        const bool taken = t->OK(port);
        if (c.message) {
            EXPECT_FALSE(taken);
            EXPECT_EQ(port.LastMessage(), c.message);
            EXPECT_EQ(m.Text(), before);
            EXPECT_EQ(t->m_Grid.ActiveRow(), c.row);
            EXPECT_EQ(t->m_Grid.ActiveCol(), c.col);
        } else {
            ASSERT_TRUE(taken) << port.LastMessage();
            c.taken(m);
        }
    }

    // A new row with only its nodes typed takes the defaults of its other cells.
    Model m;
    kyMemberTable t;
    t.m_pNodes = &m.nodes, t.m_pMembers = &m.members, t.m_pSections = &m.sections, t.m_pMaterials = &m.materials;
    kyScriptedDialogPort port;
    port.AddGridControls();
    t.Open(port);
    ASSERT_TRUE(t.NewRows(port));
    // Row 1 is the existing member, so the first new row is 2. Columns 2 and 3 are its end nodes,
    // and nodes 3 and 4 exist in the model.
    t.m_Grid.SetText(2, 2, "3"), t.m_Grid.SetText(2, 3, "4");
    ASSERT_TRUE(t.OK(port)) << port.LastMessage();
    ASSERT_EQ(m.members.size(), 2u);
    // The untouched cells fall back to section 1, material 1 and angle 0, the same emptiness that
    // is refused in the row of an existing record.
    EXPECT_EQ(m.members[1].sect, 1);
    EXPECT_EQ(m.members[1].mat, 1);
    EXPECT_EQ(m.members[1].angle, 0.0);
}
