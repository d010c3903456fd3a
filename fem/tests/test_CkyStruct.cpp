/*
 * Drives CkyStruct through construction, copying, resizing and a memory check, and compares the
 * outcome with fixed expectations. Outside the solver-kind test, a recording host is installed
 * before a model is built, because the constructor takes profile values and data folders from it
 * and reports read errors to it. The tests then inspect the messages and rows the host gathered.
 * The copy tests run from tables of Field entries, where one function alters a source model and
 * another tells whether two models agree. One table comes from the model's own input field list,
 * the other is written out by hand for what a copy must leave alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <sys/sysinfo.h>
#include <type_traits>
#include <vector>

#include "fem/model/CkyStruct.h"
#include "fem/system/kyGlobalSystem.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsHost.h"

namespace {

// Flags, integers and doubles are widened to double so that one table and one loop can check them.
// The integers expected here are small enough to convert without loss.
struct DefaultCase {
    const char* name;
    double actual;
    double expected;
};

TEST(CkyStructDefaults, NewModelHasEveryDefaultSetting)
{
    // The host must be in place before the model is built, since it catches messages raised during
    // construction. The check at the end of the test needs that list to be complete.
    kyRecordingHost host;
    kyScopedHost scoped(host);
    const CkyStruct s(kyNoFileInput);

    const DefaultCase cases[] = {
        {"m_bInteractive", double(s.m_bInteractive), 1},
        {"m_bEmptyDocument", double(s.m_bEmptyDocument), 1},
        {"m_bInternalUnits", double(s.m_bInternalUnits), 0},
        {"m_GridOrigin.x", s.m_GridOrigin.x, 0},
        {"m_GridOrigin.y", s.m_GridOrigin.y, 0},
        {"m_GridOrigin.z", s.m_GridOrigin.z, 0},
        {"m_nGridAxis", double(s.m_nGridAxis), 2},
        {"m_dGridAngle", s.m_dGridAngle, 0},
        {"m_bKirchhoffPlate", double(s.m_bKirchhoffPlate), 0},
        {"m_bIncompatibleModes", double(s.m_bIncompatibleModes), 1},
        {"m_bShearDeformation", double(s.m_bShearDeformation), 1},
        {"m_bRigidDiaphragms", double(s.m_bRigidDiaphragms), 1},
        {"m_bCrackedSections", double(s.m_bCrackedSections), 0},
        {"m_bOutOfCore", double(s.m_bOutOfCore), 0},
        {"m_nMaxIterations", double(s.m_nMaxIterations), 10},
        {"m_dAxialTolerance", s.m_dAxialTolerance, 0.5},
        {"m_nStressAveraging", double(s.m_nStressAveraging), 1},
        {"m_nModes", double(s.m_nModes), 1},
        {"m_dEigenTolerance", s.m_dEigenTolerance, 0.001},
        {"m_nMaxSubspaceIterations", double(s.m_nMaxSubspaceIterations), 18},
        {"m_nIterationVectors", double(s.m_nIterationVectors), 8},
        {"m_bLoadsToMasses", double(s.m_bLoadsToMasses), 1},
        {"m_nModelType", double(s.m_nModelType), 0},
        {"m_bShowSelected", double(s.m_bShowSelected), 0},
        {"m_dTolerance", s.m_dTolerance, 0.01},
        {"m_nUndoLevels", double(s.m_nUndoLevels), 200},
        {"m_nMemberSegments", double(s.m_nMemberSegments), 20},
        {"m_nStressLocation", double(s.m_nStressLocation), 0},
        {"m_dRoundOff", s.m_dRoundOff, 1e-10},
        {"m_dDrillingFactor", s.m_dDrillingFactor, 1e-7},
        {"m_dDiaphragmFactor", s.m_dDiaphragmFactor, 10000},
        {"m_nCurrentLoadCase", double(s.m_nCurrentLoadCase), 0},
        {"m_nFrequencyComb", double(s.m_nFrequencyComb), 0},
        {"m_bSaveResults", double(s.m_bSaveResults), 1},
        {"m_bLocked", double(s.m_bLocked), 0},
        {"m_nSelfWeightCase", double(s.m_nSelfWeightCase), 0},
        {"m_nGravityAxis", double(s.m_nGravityAxis), 1},
        {"m_dSelfWeightFactor", s.m_dSelfWeightFactor, 0},
        {"m_nSolver", double(s.m_nSolver), 0},
        {"GetSolver", double(s.GetSolver()), 0},
        {"m_bZVertical", double(s.m_bZVertical), 0},
        {"m_nStoredValue1", double(s.m_nStoredValue1), 920},
        {"m_nStoredValue2", double(s.m_nStoredValue2), 720},
        {"m_nCurrentMaterial", double(s.m_nCurrentMaterial), 0},
        {"m_nCurrentSection", double(s.m_nCurrentSection), 0},
        {"m_nCurrentThickness", double(s.m_nCurrentThickness), 0},
        {"m_nBarDatabase", double(s.m_nBarDatabase), -1},
        {"m_nAciEdition", double(s.m_nAciEdition), 5},
        {"m_nBiaxialSteps", double(s.m_nBiaxialSteps), 16},
        {"m_nNeutralAxisSteps", double(s.m_nNeutralAxisSteps), 50},
        {"m_nAxialSteps", double(s.m_nAxialSteps), 20},
        {"m_bExcludeDisplacedConcrete", double(s.m_bExcludeDisplacedConcrete), 1},
        {"m_dColumnMinRatio", s.m_dColumnMinRatio, 0.01},
        {"m_dColumnMaxRatio", s.m_dColumnMaxRatio, 0.08},
        {"m_nSustainedComb", double(s.m_nSustainedComb), -1},
        {"m_bRcCmOne", double(s.m_bRcCmOne), 0},
        {"m_bIgnoreShearCompression", double(s.m_bIgnoreShearCompression), 0},
        {"m_bRcColumnEndsOnly", double(s.m_bRcColumnEndsOnly), 0},
        {"m_bMinimumMoment", double(s.m_bMinimumMoment), 1},
        {"m_dSlabBottomMinRatio", s.m_dSlabBottomMinRatio, 0.18},
        {"m_dSlabTopMinRatio", s.m_dSlabTopMinRatio, 0},
        {"m_bAutoSupportWidths", double(s.m_bAutoSupportWidths), 1},
        {"m_nRcStoredValue", double(s.m_nRcStoredValue), 0},
        {"m_nCurrentBmRcCrit", double(s.m_nCurrentBmRcCrit), 0},
        {"m_nCurrentColRcCrit", double(s.m_nCurrentColRcCrit), 0},
        {"m_nCurrentPlateRcCrit", double(s.m_nCurrentPlateRcCrit), 0},
        {"m_nSteelCode", double(s.m_nSteelCode), 0},
        {"m_bSteelCmOne", double(s.m_bSteelCmOne), 0},
        {"m_bSteelColumnEndsOnly", double(s.m_bSteelColumnEndsOnly), 0},
        {"m_dConnectorDistance", s.m_dConnectorDistance, 0},
        {"m_nCurrentSteelCrit", double(s.m_nCurrentSteelCrit), 0},
        {"m_bConsiderB1", double(s.m_bConsiderB1), 1},
        {"m_bDirectDesign", double(s.m_bDirectDesign), 0},
        {"m_bPoolSectionsOnly", double(s.m_bPoolSectionsOnly), 0},
        {"m_nMaxCandidates", double(s.m_nMaxCandidates), 10},
        {"m_dTotalDeflectionRatio", s.m_dTotalDeflectionRatio, 240},
        {"m_dLiveDeflectionRatio", s.m_dLiveDeflectionRatio, 360},
        {"m_bAdjustDeflectionRatios", double(s.m_bAdjustDeflectionRatios), 1},
        {"m_nSpectrumIndex[0]", double(s.m_nSpectrumIndex[0]), 0},
        {"m_nSpectrumIndex[1]", double(s.m_nSpectrumIndex[1]), 0},
        {"m_nSpectrumIndex[2]", double(s.m_nSpectrumIndex[2]), 0},
        {"m_bDominantModeSign", double(s.m_bDominantModeSign), 0},
        {"m_bInertiaConverted", double(s.m_bInertiaConverted), 0},
        {"m_dDamping", s.m_dDamping, 0.05},
        {"m_dDirectionFactor[0]", s.m_dDirectionFactor[0], 1.0},
        {"m_dDirectionFactor[1]", s.m_dDirectionFactor[1], 0.0},
        {"m_dDirectionFactor[2]", s.m_dDirectionFactor[2], 0.3},
        {"m_nModalCombination", double(s.m_nModalCombination), 0},
        {"m_Mesh.number", double(s.m_Mesh.number), -1},
        {"m_nMaxSubregions", double(s.m_nMaxSubregions), 200},
        {"m_nMaxCurvesPerTree", double(s.m_nMaxCurvesPerTree), 150},
        {"m_nMaxPointsPerTree", double(s.m_nMaxPointsPerTree), 150},
        {"m_nMaxMeshNodes", double(s.m_nMaxMeshNodes), 1000000},
        {"m_Penalty", double(s.m_Penalty), 0},
        {"m_nEquations", double(s.m_nEquations), 0},
        {"m_bNonlinearElements", double(s.m_bNonlinearElements), 0},
        {"m_nLinearCombs", double(s.m_nLinearCombs), 0},
        {"m_bNonlinearFailed", double(s.m_bNonlinearFailed), 0},
        {"m_SpectrumBaseShear.number", double(s.m_SpectrumBaseShear.number), -1},
    };
    for (const DefaultCase& c : cases) {
        // The rows share one EXPECT line, so the trace is what names the member in a failure.
        SCOPED_TRACE(c.name);
        // The comparison is exact, also for values such as 0.001 or 1e-10. It holds while the
        // default is the same literal as here; a default worked out by arithmetic could differ in
        // the last bit and fail.
        EXPECT_EQ(c.actual, c.expected);
    }
    // The six entries of both arrays are checked outside the table, with the index printed on
    // failure.
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(s.m_bSuppressedDof[k], 0) << k;
        EXPECT_EQ(s.m_SpectrumBaseShear.values[k], 0.0) << k;
    }
    for (const std::string& span : s.m_strGridSpan)
        EXPECT_TRUE(span.empty());
    EXPECT_TRUE(s.m_strPath.empty() && s.m_strModelName.empty() && s.m_strCompany.empty() && s.m_strEngineers.empty() &&
                s.m_strNotes.empty());
    EXPECT_TRUE(s.m_Nodes.empty() && s.m_Members.empty() && s.m_LoadCases.empty() && s.m_CaseLoads.empty() &&
                s.m_CombResults.empty() && s.m_SectionPool.empty() && s.m_BarDatabases.empty() &&
                s.m_NodeMembers.empty());
    EXPECT_FALSE(s.m_Log.is_open());
    EXPECT_EQ(s.m_pSparseSolver, nullptr);
    EXPECT_TRUE(s.m_ppEquationNumbers.empty());
    EXPECT_FALSE(s.has_solver_wnds());
    // IsEmptyDocument cannot be called on a const model, hence the cast. Because s itself is
    // const, the call is valid only while the method changes no member: writing to a const object
    // is undefined behaviour.
    EXPECT_TRUE(const_cast<CkyStruct&>(s).IsEmptyDocument());
    EXPECT_TRUE(kyUnit().IsConsistentEnglish() && s.m_Unit.IsConsistentEnglish());
    // Checked last, so it covers construction as well as the calls made above.
    EXPECT_TRUE(host.messages.empty());
}

TEST(CkyStructDefaults, VerticalAxisFollowsTheProfile)
{
    struct Case {
        int profile;
        int gravityAxis;
        int zVertical;
    };
    // The stored 5 gives the same result as 1: gravity axis 2 and a flag of exactly 1. The profile
    // number is therefore reduced to yes or no and not copied into m_bZVertical.
    for (const Case c : {Case{0, 1, 0}, Case{1, 2, 1}, Case{5, 2, 1}}) {
        SCOPED_TRACE(c.profile);
        // A new host for each pass keeps the entry written for one case from reaching the next.
        kyRecordingHost host;
        kyScopedHost scoped(host);
        // Must come before the model is built, as the setting is picked up by the constructor and
        // nothing later in the test reads it again.
        host.WriteProfileInt("Preferences", "bUseZAsVertical", c.profile);
        const CkyStruct s(kyNoFileInput);
        EXPECT_EQ(s.m_nGravityAxis, c.gravityAxis);
        EXPECT_EQ(s.m_bZVertical, c.zVertical);
    }
}

// A model file may hold any number as its solver; what is not one of the three runs, and is checked, as the
// 128-bit skyline.
TEST(CkyStructSolver, SettingsOutsideTheThreeAreThe128BitSkyline)
{
    struct Case {
        int setting;
        kySolverKind kind;
    };
    // The values 3 and -1 lie just beyond the two ends of the valid range 0 to 2, so both a too
    // large and a negative setting are shown to fall back to Skyline128.
    const Case cases[] = {{0, kySolverKind::Skyline64},
                          {1, kySolverKind::Skyline128},
                          {2, kySolverKind::Sparse},
                          {3, kySolverKind::Skyline128},
                          {-1, kySolverKind::Skyline128}};
    CkyStruct s(kyNoFileInput);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        // The same model serves all five cases, so SolverKind has to work from the current setting
        // and may not remember an earlier answer.
        s.m_nSolver = c.setting;
        EXPECT_EQ(SolverKind(s), c.kind);
    }
}

// The rebar databases read at construction.
class CkyStructBarDatabases : public testing::Test {
protected:
    kyTestFolder m_Folder;
    // Declared ahead of m_Scoped, which is initialised from it. Members are built in declaration
    // order and destroyed in reverse, so the host exists for as long as the scope object refers to
    // it.
    kyRecordingHost m_Host;
    kyScopedHost m_Scoped{m_Host};
};

TEST_F(CkyStructBarDatabases, DefaultConstructorReadsTheDataFolder)
{
    // Both folders are set before construction. The test writes nothing under "user", so the data
    // has to be found through the program folder.
    m_Host.userData = m_Folder.path() / "user";
    m_Host.programData = m_Folder.path() / "program";
    // The first number is the count of sets and the second the zero-based index of the current
    // one. Then follows each set: its name, its number of bars and one line per bar. Here there
    // are 2 sets with index 1, so "Metric" with its single bar becomes current and m_nBarDatabase
    // is 1.
    m_Folder.write("program/RcSections.ini", "2\n1\nUS 2\n3 0.375 0.11\n4 0.5 0.2\nMetric 1\n10 0.445 0.155\n");
    const CkyStruct s;
    ASSERT_EQ(s.m_BarDatabases.size(), 2u);
    EXPECT_EQ(s.m_BarDatabases[1].name, "Metric");
    EXPECT_EQ(s.m_nBarDatabase, 1);
    EXPECT_TRUE(m_Host.messages.empty());
}

TEST_F(CkyStructBarDatabases, MissingFileIsReportedOnceAndTheModelIsUsable)
{
    const std::filesystem::path missing = m_Folder.path() / "RcSections.ini";
    // Passing a path reads that very file. When it can't be opened, the constructor still
    // completes and leaves the empty list and the index -1 that a model built without file input
    // has.
    const CkyStruct s(missing);
    // An ASSERT, since the next lines index the first message and must not run on an empty list.
    ASSERT_EQ(m_Host.messages.size(), 1u);
    EXPECT_EQ(m_Host.messages[0].text, "Error opening file " + missing.string() + ".");
    EXPECT_EQ(m_Host.messages[0].buttons, kyMB_OK);
    EXPECT_TRUE(s.m_BarDatabases.empty());
    EXPECT_EQ(s.m_nBarDatabase, -1);
}

TEST_F(CkyStructBarDatabases, DamagedFileIsReportedOnceAndDoesNotStopConstruction)
{
    // One set exists, so 0 is its sole valid index and 4 must be refused. Although the "US" set is
    // itself well formed, it is not kept either: the list ends up empty and the index -1.
    const auto file = m_Folder.write("RcSections.ini", "1\n4\nUS 1\n3 0.375 0.11\n"); // index past the sets
    // Held by pointer because ASSERT_NO_THROW runs its statement in an inner scope; a model
    // declared there would be gone before the checks below.
    std::unique_ptr<CkyStruct> s;
    ASSERT_NO_THROW(s = std::make_unique<CkyStruct>(file));
    ASSERT_EQ(m_Host.messages.size(), 1u);
    // Just the kind of error and the file name are looked for, which leaves the rest of the
    // wording free to change.
    EXPECT_NE(m_Host.messages[0].text.find("RC input error"), std::string::npos);
    EXPECT_NE(m_Host.messages[0].text.find(file.string()), std::string::npos);
    EXPECT_TRUE(s->m_BarDatabases.empty());
    EXPECT_EQ(s->m_nBarDatabase, -1);
}

TEST_F(CkyStructBarDatabases, SnapshotFormsReadNothing)
{
    m_Host.userData = m_Folder.path() / "user";
    m_Host.programData = m_Folder.path() / "program"; // holds no file: a read would be reported
    const CkyStruct tagged(kyNoFileInput);
    // An empty path acts like the kyNoFileInput tag. The braces matter: with parentheses the line
    // would declare a function instead of a model.
    const CkyStruct emptyPath{std::filesystem::path()};
    EXPECT_TRUE(m_Host.messages.empty());
    EXPECT_TRUE(tagged.m_BarDatabases.empty() && emptyPath.m_BarDatabases.empty());
}

// One member of the model: how to change it in a source model, and whether two models agree on it.
struct Field {
    const char* name;
    // Has to alter a freshly built model in a way that "same" can see. The tests assert this
    // before they copy, since otherwise a copy that did nothing would look correct.
    std::function<void(CkyStruct&)> change;
    std::function<bool(const CkyStruct&, const CkyStruct&)> same;
};

// The member pointer is a template argument, so the comparison needs no capture. The value is
// captured by copy because the Field is used after this call has returned. It must differ from the
// default, as 75 does from the 200 of m_nUndoLevels.
template <auto M, typename V> Field scalar(const char* name, V value)
{
    return {name, [value](CkyStruct& s) { s.*M = value; },
            [](const CkyStruct& a, const CkyStruct& b) { return a.*M == b.*M; }};
}

// Appends one default record and compares sizes, so the record types need no equality operator. A
// table that starts empty goes from 0 to 1 rows.
template <auto M> Field rows(const char* name)
{
    return {name, [](CkyStruct& s) { (s.*M).emplace_back(); },
            [](const CkyStruct& a, const CkyStruct& b) { return (a.*M).size() == (b.*M).size(); }};
}

// The member's name is turned into the text shown in a failure trace, so label and member can't
// drift apart.
#define SCALAR(m, v) scalar<&CkyStruct::m>(#m, v)
#define ROWS(m) rows<&CkyStruct::m>(#m)

// A visible change of an input field of each type the field list holds. A field of a new type needs its
// overload here; the copy test does not compile without one.
template <typename T>
requires std::is_arithmetic_v<T>
void change(T& v)
{
    // A bool needs its own branch: true + 7 is 8, which converts back to true, so the change would
    // be invisible for flags that start out set.
    if constexpr (std::is_same_v<T, bool>)
        v = !v;
    else
        v = static_cast<T>(v + 7);
}
void change(std::string& v)
{
    v += "x";
}
void change(kyUnit& v)
{
    // A new model uses consistent English units, so switching to metric is a visible change.
    v.SetMetric();
}
void change(kyPoint& v)
{
    v.x += 1.0;
}
void change(kySpectrum& v)
{
    v.points.emplace_back();
}
void change(kyMesh& v)
{
    // Adds a new key, because the matching comparison looks at the number of mesh points and not
    // at their content.
    v.points["P1"] = kyMeshPoint(1);
}
void change(std::set<std::string, CStringCompareNoCase>& v)
{
    v.insert("W8X10");
}
template <typename T> void change(std::vector<T>& v)
{
    v.emplace_back();
}
// Changes the last element, so a copy that stopped short of the end would be caught. The inner
// call finds overloads for elements such as std::string or double by ordinary lookup at this
// place, so those must stay declared above this template.
template <typename T, std::size_t N> void change(std::array<T, N>& v)
{
    change(v.back());
}

// Whether two models agree on a field: tables by their record count, the rest by value.
template <typename T> bool same(const T& a, const T& b)
{
    return a == b;
}
bool same(const kyUnit& a, const kyUnit& b)
{
    // Compares the unit tables entry by entry; as many entries are read from b as a holds.
    return std::equal(std::begin(a.unitIndex), std::end(a.unitIndex), std::begin(b.unitIndex));
}
bool same(const kySpectrum& a, const kySpectrum& b)
{
    return a.label == b.label && a.points.size() == b.points.size();
}
bool same(const kyMesh& a, const kyMesh& b)
{
    return a.points.size() == b.points.size();
}
// More specialised than the general template, so it is chosen for vectors and spares the record
// types an equality operator. Equal counts with different content pass here;
// CopiesRecordContentNotJustCount looks at the content of node records.
template <typename T> bool same(const std::vector<T>& a, const std::vector<T>& b)
{
    return a.size() == b.size();
}
// Goes through the overloads above for each element, so an array of vectors would be compared by
// record counts and an array of numbers by value.
template <typename T, std::size_t N> bool same(const std::array<T, N>& a, const std::array<T, N>& b)
{
    for (std::size_t i = 0; i < N; ++i)
        if (!same(a[i], b[i]))
            return false;
    return true;
}

// Every field of the input list, so that a field added there is checked without a line here.
std::vector<Field> CopiedFields()
{
    std::vector<Field> fields;
    // The visitor is a generic lambda, instantiated for each member type, which is how the right
    // change and same overloads are picked. The member pointer is captured by value, as the
    // entries are used after the visit is over. The third argument is not needed here.
    CkyStruct::ForEachInputField([&fields](const char* name, auto member, auto) {
        fields.push_back({name, [member](CkyStruct& s) { change(s.*member); },
                          [member](const CkyStruct& a, const CkyStruct& b) { return same(a.*member, b.*member); }});
    });
    return fields;
}

// Unlike the copied fields, this list is kept by hand: a new member that copy_input must leave
// alone is tested only once it has an entry here. The value given must differ from the default,
// for instance false for m_bInteractive, which starts as 1.
std::vector<Field> KeptFields()
{
    return {
        SCALAR(m_bInteractive, false),
        {"m_NodeMembers", [](CkyStruct& s) { s.m_NodeMembers[1] = {1}; },
         [](const CkyStruct& a, const CkyStruct& b) { return a.m_NodeMembers == b.m_NodeMembers; }},
        {"solver window", [](CkyStruct& s) { s.set_solver_wnds(); },
         [](const CkyStruct& a, const CkyStruct& b) { return a.has_solver_wnds() == b.has_solver_wnds(); }},
        SCALAR(m_bEmptyDocument, false),
        SCALAR(m_strPath, std::string("/tmp/model")),
        SCALAR(m_nUndoLevels, 75),
        SCALAR(m_bLocked, 1),
        SCALAR(m_bZVertical, 1),
        ROWS(m_DiaphragmLinks),
        ROWS(m_LoadMasses),
        ROWS(m_BarDatabases),
        SCALAR(m_bInertiaConverted, 1),
        SCALAR(m_Penalty, kvsDouble128NS::double128(1e9)),
        SCALAR(m_nEquations, 30),
        {"m_ppEquationNumbers", [](CkyStruct& s) { s.m_ppEquationNumbers = kyIntTable(6, 5, 1); },
         [](const CkyStruct& a, const CkyStruct& b) {
             return a.m_ppEquationNumbers.rows() == b.m_ppEquationNumbers.rows();
         }},
        ROWS(m_LoadVectors),
        SCALAR(m_bNonlinearElements, 1),
        SCALAR(m_nLinearCombs, 3),
        SCALAR(m_bNonlinearFailed, 1),
        ROWS(m_CombResults),
        ROWS(m_RcEnvelopes),
        ROWS(m_BmRcResults),
        ROWS(m_ColumnSections),
        ROWS(m_PMSections),
        ROWS(m_ColRcResults),
        ROWS(m_RcShearResults),
        ROWS(m_WoodArmerMoments),
        ROWS(m_PlateRcResults),
        ROWS(m_EigenResults),
        ROWS(m_SpectrumResults),
        {"m_EnvelopeReport", [](CkyStruct& s) { s.m_EnvelopeReport.label = "Columns"; },
         [](const CkyStruct& a, const CkyStruct& b) { return a.m_EnvelopeReport.label == b.m_EnvelopeReport.label; }},
        ROWS(m_EnvelopeDiagrams),
        ROWS(m_SteelResults),
        {"m_WorkResult", [](CkyStruct& s) { s.m_WorkResult.displacements.emplace_back(1); },
         [](const CkyStruct& a, const CkyStruct& b) {
             return a.m_WorkResult.displacements.size() == b.m_WorkResult.displacements.size();
         }},
        {"m_SpectrumBaseShear", [](CkyStruct& s) { s.m_SpectrumBaseShear.values[0] = 5.0; },
         [](const CkyStruct& a, const CkyStruct& b) {
             // One component is enough, because the values start at 0.0 and the change sets the
             // first to 5.0.
             return a.m_SpectrumBaseShear.values[0] == b.m_SpectrumBaseShear.values[0];
         }},
    };
}

class CkyStructCopyInput : public testing::Test {
protected:
    kyRecordingHost m_Host;
    kyScopedHost m_Scoped{m_Host};
};

TEST_F(CkyStructCopyInput, CopiesEveryInputMember)
{
    for (const Field& f : CopiedFields()) {
        SCOPED_TRACE(f.name);
        // New models for each field, so that a failure points to the one field changed and earlier
        // changes can't hide it.
        CkyStruct src(kyNoFileInput), dst(kyNoFileInput);
        f.change(src);
        // A failure here ends the whole test, so the fields after this one in the list are not
        // examined in that run.
        ASSERT_FALSE(f.same(src, dst)) << "the change must be visible";
        dst.copy_input(src);
        EXPECT_TRUE(f.same(src, dst));
    }
}

TEST_F(CkyStructCopyInput, LeavesRunStateResultsAndUserSettingsAlone)
{
    for (const Field& f : KeptFields()) {
        SCOPED_TRACE(f.name);
        // The third model is never touched and serves as the reference for what dst held before
        // the copy.
        CkyStruct src(kyNoFileInput), dst(kyNoFileInput), fresh(kyNoFileInput);
        f.change(src);
        ASSERT_FALSE(f.same(src, dst)) << "the change must be visible";
        dst.copy_input(src);
        // Compared with the untouched model and not with src. For m_nUndoLevels, src holds 75
        // while dst must still hold 200, so a copied 75 fails and so does any other number written
        // by the copy.
        EXPECT_TRUE(f.same(dst, fresh));
    }
}

TEST_F(CkyStructCopyInput, CopiesRecordContentNotJustCount)
{
    CkyStruct src(kyNoFileInput), dst(kyNoFileInput);
    kyNd n(4);
    n.x = 12.5;
    src.m_Nodes = {kyNd(1), n};
    // Three nodes against two in the source: after the copy the size must be 2, which neither
    // appending (5) nor overwriting in place without shrinking (3) would give.
    dst.m_Nodes = {kyNd(9), kyNd(10), kyNd(11)}; // replaced, not merged
    dst.copy_input(src);
    ASSERT_EQ(dst.m_Nodes.size(), 2u);
    EXPECT_EQ(dst.m_Nodes[1].number, 4);
    EXPECT_EQ(dst.m_Nodes[1].x, 12.5);
}

TEST_F(CkyStructCopyInput, SelfCopyChangesNothing)
{
    CkyStruct s(kyNoFileInput);
    for (int i = 1; i <= 3; ++i)
        s.m_Nodes.emplace_back(i);
    s.m_Members.emplace_back(1);
    s.m_Members.back().node1 = 1;
    s.m_Members.back().node2 = 3;
    s.m_strModelName = "Self";
    s.m_SectionPool = {"W8X10", "HSS4X4X1/4"};
    s.m_nModes = 4;
    // Source and destination are the same object. A copy that emptied the destination first would
    // lose the data it was about to read, so node records, member ends, text, the section pool and
    // a number are all checked afterwards.
    s.copy_input(s);
    ASSERT_EQ(s.m_Nodes.size(), 3u);
    EXPECT_EQ(s.m_Nodes[2].number, 3);
    ASSERT_EQ(s.m_Members.size(), 1u);
    EXPECT_EQ(s.m_Members[0].node2, 3);
    EXPECT_EQ(s.m_strModelName, "Self");
    EXPECT_EQ(s.m_SectionPool.size(), 2u);
    EXPECT_EQ(s.m_nModes, 4);
}

TEST(CkyStructResize, CaseLoadsFollowTheLoadCases)
{
    kyRecordingHost host;
    kyScopedHost scoped(host);
    CkyStruct s(kyNoFileInput);
    for (int i = 1; i <= 5; ++i) {
        s.m_LoadCases.emplace_back(i);
        kyCaseLoad loads;
        // The count serves as a mark: it shows later which entry survived and in which position.
        loads.ndLoads.resize(i); // case i holds i nodal loads
        s.m_CaseLoads.push_back(loads);
    }
    s.m_LoadCases.resize(3);
    // Despite its name, the call also handles fewer cases. With 5 entries and 3 load cases left,
    // the last two entries go and the first three keep their 1, 2 and 3 loads.
    s.OnAddMoreLoadCase();
    ASSERT_EQ(s.m_CaseLoads.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(s.m_CaseLoads[i].ndLoads.size(), i + 1);

    for (int i = 4; i <= 6; ++i)
        s.m_LoadCases.emplace_back(i);
    // Growing from 3 to 6 adds empty entries at the end and leaves the existing ones as they were;
    // entry 2 still has its 3 loads.
    s.OnAddMoreLoadCase();
    ASSERT_EQ(s.m_CaseLoads.size(), 6u);
    EXPECT_EQ(s.m_CaseLoads[2].ndLoads.size(), 3u);
    for (std::size_t i = 3; i < 6; ++i)
        EXPECT_TRUE(s.m_CaseLoads[i].ndLoads.empty());

    // The results follow the combinations in the same manner: one result against four combinations
    // grows to four, the first keeping its displacement record and the new ones empty.
    s.m_LoadCombs.resize(4);
    s.m_CombResults.resize(1);
    s.m_CombResults[0].displacements.emplace_back(1);
    s.OnAddMoreLoadCombination();
    ASSERT_EQ(s.m_CombResults.size(), 4u);
    EXPECT_EQ(s.m_CombResults[0].displacements.size(), 1u);
    EXPECT_TRUE(s.m_CombResults[3].displacements.empty());
}

TEST(CkyStructNodeMembers, MapListsTheMembersAtEachNode)
{
    kyRecordingHost host;
    kyScopedHost scoped(host);
    CkyStruct s(kyNoFileInput);
    // Two members meeting at node 2.
    s.m_Members = {kyBm(1), kyBm(2)};
    s.m_Members[0].node1 = 1;
    s.m_Members[0].node2 = 2;
    s.m_Members[1].node1 = 2;
    s.m_Members[1].node2 = 3;
    s.m_NodeMembers[99] = {7}; // stale: must go
    // Rebuilds the map from the end nodes of the members, so it has to be called again after
    // members change. Keys are node numbers and values are member numbers: node 2 ends member 1
    // and starts member 2, giving {1, 2}.
    s.GetNodeBeamsMap();
    const std::map<int, std::vector<int>> expected = {{1, {1}}, {2, {1, 2}}, {3, {2}}};
    // The lists are compared in order, so members must appear in the order in which the model
    // holds them. A surviving key 99 would also fail here.
    EXPECT_EQ(s.m_NodeMembers, expected);
}

// The figure of a memcheck row, "<n> KB".
std::int64_t kb_of(const kyRecordingHost::Row& row)
{
    std::istringstream is(row.status);
    std::int64_t kb = -1;
    std::string unit;
    is >> kb >> unit;
    // If no number can be read, the stream stops and unit stays empty, so this check fails and
    // prints the text. It is an EXPECT because ASSERT can't be used in a function that returns a
    // value.
    EXPECT_EQ(unit, "KB") << row.status;
    return kb;
}

class CkyStructMemcheck : public testing::Test {
protected:
    kyRecordingHost m_Host;
    kyScopedHost m_Scoped{m_Host};
    // Declared last, so the model is built once the host is installed and destroyed before the
    // host is taken away.
    CkyStruct m_Model{kyNoFileInput};
};

TEST_F(CkyStructMemcheck, ListsRequiredAndAvailableMemory)
{
    // The rows are written only when the model has a solver window; without this call the list
    // would stay empty.
    m_Model.set_solver_wnds();
    EXPECT_EQ(m_Model.memcheck(m_Model.m_Log, 0), 1);
    // Exactly three: a requirement of 0 KB must not add the warning row.
    ASSERT_EQ(m_Host.rows.size(), 3u);
    EXPECT_EQ(m_Host.rows[0].message, "Approximate memory required");
    EXPECT_EQ(m_Host.rows[0].status, "0 KB");
    EXPECT_EQ(m_Host.rows[1].message, "Physical memory available");
    EXPECT_EQ(m_Host.rows[2].message, "Virtual memory available");
    const std::int64_t physical = kb_of(m_Host.rows[1]);
    const std::int64_t virt = kb_of(m_Host.rows[2]);
    struct sysinfo info {};
    ASSERT_EQ(sysinfo(&info), 0);
    // The kernel counts memory in blocks of mem_unit bytes. With 4194304 blocks of 4096 bytes this
    // gives 17179869184 bytes, or 16777216 KB. The cast comes first so that the product is formed
    // in 64 bits.
    const std::int64_t totalKB = std::int64_t(info.totalram) * info.mem_unit / 1024;
    EXPECT_GT(physical, 0);
    // Available memory changes from moment to moment, so the figures are held between bounds and
    // not compared with exact values.
    EXPECT_LE(physical, totalKB);
    EXPECT_GE(virt, physical);
}

TEST_F(CkyStructMemcheck, WarnsWhenMoreIsNeededThanTheMachineHas)
{
    m_Model.set_solver_wnds();
    // The requirement is four times RAM plus swap, with 4294967296 KB (2 to the power 32) on top.
    // With 16777216 KB of RAM and no swap that is 67108864 + 4294967296 = 4362076160. Cut to 32
    // bits it would read 67108864, and the check of the first row would fail.
    struct sysinfo info {};
    ASSERT_EQ(sysinfo(&info), 0);
    // Beyond any int: the figure must not wrap.
    const std::int64_t required =
        (std::int64_t(info.totalram) + std::int64_t(info.totalswap)) * info.mem_unit / 1024 * 4 + 4294967296LL;
    // The result is 1 here too: too little memory leads to a warning row and does not change the
    // return value.
    EXPECT_EQ(m_Model.memcheck(m_Model.m_Log, required), 1);
    ASSERT_EQ(m_Host.rows.size(), 4u);
    EXPECT_EQ(kb_of(m_Host.rows[0]), required);
    EXPECT_LT(kb_of(m_Host.rows[2]), required);
    EXPECT_EQ(m_Host.rows[3].message, "Memory required exceeds physical memory available");
    EXPECT_EQ(m_Host.rows[3].status, "WARNING");
}

TEST_F(CkyStructMemcheck, SilentWithoutSolverWindow)
{
    // The return value is the same as with a window, so a caller can't tell from it whether the
    // rows were written.
    EXPECT_EQ(m_Model.memcheck(m_Model.m_Log, 100), 1);
    EXPECT_TRUE(m_Host.rows.empty());
}

} // namespace
