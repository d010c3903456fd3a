/*
 * Checks which results each reset of the model discards and which it must leave alone. A table
 * describes each result store by a way to fill it and a way to ask whether it holds anything; the
 * main test fills the lot, runs one reset and compares the stores still holding data with the
 * expected set. The side files on disk are checked in the same pass. Further tests cover the
 * questions whether a solution exists, the reset of nonlinear state before a combination, the test
 * for a zero load vector and the clearing of one result record.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "fem/model/CkyStruct.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsHost.h"

namespace {

using kvsDouble128NS::double128;

// A result store of the model: how to fill it and whether it holds anything.
struct Store {
    const char* name;
    std::function<void(CkyStruct&)> fill;
    std::function<bool(const CkyStruct&)> holds;
};

// Makes a Store from a pointer to a vector member. M is a template argument, so the lambdas use it
// without a capture. One default-constructed record is enough to count as filled.
template <auto M> Store vec(const char* name)
{
    return {name, [](CkyStruct& s) { (s.*M).emplace_back(); }, [](const CkyStruct& s) { return !(s.*M).empty(); }};
}

// The name is the member's own spelling, which is what the sets of expected names are matched
// against.
#define VEC(m) vec<&CkyStruct::m>(#m)

const std::vector<Store>& Stores()
{
    static const std::vector<Store> stores = {
        {"m_CombResults",
         [](CkyStruct& s) {
             // Fills the records already present and adds none, so the fixture must have created
             // one per combination first. The vector's size says nothing here, since a reset
             // leaves empty records behind; holds therefore looks inside them.
             for (kyCombResult& r : s.m_CombResults)
                 r.displacements.emplace_back(1);
         },
         [](const CkyStruct& s) {
             for (const kyCombResult& r : s.m_CombResults)
                 if (!r.displacements.empty())
                     return true;
             return false;
         }},
        VEC(m_RcEnvelopes),
        VEC(m_BmRcResults),
        VEC(m_ColumnSections),
        VEC(m_PMSections),
        VEC(m_ColRcResults),
        VEC(m_RcShearResults),
        VEC(m_WoodArmerMoments),
        VEC(m_PlateRcResults),
        VEC(m_EigenResults),
        VEC(m_SpectrumResults),
        VEC(m_EnvelopeDiagrams),
        VEC(m_SteelResults),
        {"m_WorkResult",
         [](CkyStruct& s) {
             s.m_WorkResult.displacements.emplace_back(1);
             s.m_WorkResult.memberDiagrams.emplace_back(1);
         },
         [](const CkyStruct& s) {
             // Either list counts as held data, so a reset that empties just one of the two is
             // noticed.
             return !s.m_WorkResult.displacements.empty() || !s.m_WorkResult.memberDiagrams.empty();
         }},
        {"solver data",
         [](CkyStruct& s) {
             // Twelve equations go with vectors of 13 terms, because equations count from 1 and
             // term 0 is not used. The three parts count as one store and have to be cleared
             // together.
             s.m_nEquations = 12;
             s.m_ppEquationNumbers = kyIntTable(6, 2, 1);
             s.m_LoadVectors.assign(2, std::vector<double128>(13));
         },
         [](const CkyStruct& s) {
             return s.m_nEquations != 0 || !s.m_ppEquationNumbers.empty() || !s.m_LoadVectors.empty();
         }},
    };
    return stores;
}

const std::set<std::string> kStatic = {"m_CombResults",    "m_RcEnvelopes",  "m_BmRcResults",    "m_ColumnSections",
                                       "m_PMSections",     "m_ColRcResults", "m_RcShearResults", "m_WoodArmerMoments",
                                       "m_PlateRcResults", "m_SteelResults", "m_WorkResult",     "solver data"};

// Takes the set by value, so the shared kStatic stays as it is.
std::set<std::string> with(std::set<std::string> a, std::initializer_list<const char*> more)
{
    a.insert(more.begin(), more.end());
    return a;
}

// Gives each test a fresh folder, a recording host and a named model with two combinations.
// Members are built in the order declared: m_Scoped takes m_Host and must come after it, and the
// model, declared last, is destroyed first.
class CkyStructResults : public testing::Test {
protected:
    void SetUp() override
    {
        // The path has no extension; the side files are found by appending one, so the name must
        // match the "frame" that FillEverything writes.
        m_Model.m_strPath = (m_Folder.path() / "frame").string();
        m_Model.m_LoadCombs = {kyLoadComb("DL"), kyLoadComb("DL+LL")};
        m_Model.OnAddMoreLoadCombination();
    }

    void FillEverything()
    {
        for (const Store& st : Stores())
            st.fill(m_Model);
        for (const char* ext : {".uni", ".log", ".htm"})
            m_Folder.write(std::string("frame") + ext, "x");
    }

    bool exists(const char* ext) const { return std::filesystem::exists(m_Model.m_strPath + ext); }

    kyTestFolder m_Folder;
    kyRecordingHost m_Host;
    kyScopedHost m_Scoped{m_Host};
    CkyStruct m_Model{kyNoFileInput};
};

// Both directions are tested: a listed store must be empty and an unlisted one must still hold its
// data. Clearing too much fails just as clearing too little does.
TEST_F(CkyStructResults, EachResetClearsExactlyItsResultsAndSideFile)
{
    struct Case {
        const char* name;
        std::function<void(CkyStruct&)> run;
        std::set<std::string> cleared;
        bool deletesResultFile;
    };
    const Case cases[] = {
        {"ClearStaticResult", &CkyStruct::ClearStaticResult, kStatic, true},
        {"ClearResult", &CkyStruct::ClearResult, with(kStatic, {"m_EigenResults", "m_SpectrumResults"}), true},
        {"ClearFrequencyResult",
         &CkyStruct::ClearFrequencyResult,
         {"solver data", "m_EigenResults", "m_SpectrumResults", "m_WorkResult"},
         false},
        {"ClearResponseSpectrumResult",
         &CkyStruct::ClearResponseSpectrumResult,
         {"m_SpectrumResults", "m_WorkResult"},
         false},
        {"ClearConcreteResult",
         &CkyStruct::ClearConcreteResult,
         {"m_BmRcResults", "m_ColRcResults", "m_RcShearResults", "m_PlateRcResults", "m_ColumnSections",
          "m_PMSections"},
         false},
        {"ClearSteelResult", &CkyStruct::ClearSteelResult, {"m_SteelResults"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Filled again for each case, because the one before has emptied some stores and may have
        // deleted the .uni file.
        FillEverything();
        c.run(m_Model);
        // Holding data must be the opposite of being listed: with count 1 the right side is false
        // and the store has to be empty.
        for (const Store& st : Stores())
            EXPECT_EQ(st.holds(m_Model), c.cleared.count(st.name) == 0) << st.name;
        EXPECT_EQ(exists(".uni"), !c.deletesResultFile);
        EXPECT_TRUE(exists(".log"));
        EXPECT_TRUE(exists(".htm"));
    }
    EXPECT_TRUE(m_Host.messages.empty());
}

TEST_F(CkyStructResults, StaticResetLeavesOneEmptyRecordPerCombination)
{
    FillEverything();
    m_Model.ClearStaticResult();
    EXPECT_EQ(m_Model.m_CombResults.size(), 2u);
    EXPECT_FALSE(m_Model.HasStaticSolution());

    // The number of records follows the combinations: two gave two, none gives none.
    m_Model.m_LoadCombs.clear();
    m_Model.ClearStaticResult(); // the side file is already gone: no complaint
    EXPECT_TRUE(m_Model.m_CombResults.empty());
    EXPECT_FALSE(m_Model.HasStaticSolution());
    EXPECT_TRUE(m_Host.messages.empty());
}

// With an empty path the name built by appending would be just ".uni", so the resets must not
// touch the disk.
TEST_F(CkyStructResults, UnnamedModelDeletesNoFile)
{
    // ".uni" on its own would name a file of whatever folder is current.
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(m_Folder.path());
    m_Folder.write(".uni", "someone else's");
    m_Model.m_strPath.clear();
    m_Model.ClearStaticResult();
    m_Model.ClearResult();
    // The outcome is stored first and asserted after the current folder, which the whole process
    // shares, has been put back.
    const bool kept = std::filesystem::exists(m_Folder.path() / ".uni");
    std::filesystem::current_path(previous);
    EXPECT_TRUE(kept);
}

TEST_F(CkyStructResults, SolutionTests)
{
    EXPECT_FALSE(m_Model.HasStaticSolution()); // two empty records
    EXPECT_FALSE(m_Model.EigenSolution());
    EXPECT_FALSE(m_Model.ResponseSpectrumSolution());
    EXPECT_FALSE(m_Model.HasAreaLoads());

    m_Model.m_CombResults[1].displacements.emplace_back(1);
    EXPECT_FALSE(m_Model.HasStaticSolution()); // only the first record counts
    m_Model.m_CombResults[0].displacements.emplace_back(1);
    EXPECT_TRUE(m_Model.HasStaticSolution());

    // For these two a single record is enough, even an empty one, unlike the static test, which
    // looks into the first record.
    m_Model.m_EigenResults.emplace_back();
    m_Model.m_SpectrumResults.emplace_back();
    EXPECT_TRUE(m_Model.EigenSolution());
    EXPECT_TRUE(m_Model.ResponseSpectrumSolution());

    m_Model.m_CaseLoads.resize(3);
    // The loads sit in the last of three cases, so looking at the first case alone would miss
    // them.
    m_Model.m_CaseLoads[2].areaLoads.emplace_back(1);
    EXPECT_TRUE(m_Model.HasAreaLoads());
}

TEST_F(CkyStructResults, InitializeCombResetsNonlinearState)
{
    m_Model.m_Members = {kyBm(1), kyBm(2)};
    for (kyBm& m : m_Model.m_Members) {
        m.axialForce = -12.5;
        m.memberFlag = 1;
    }
    for (auto* springs :
         {&m_Model.m_NodalSprings, &m_Model.m_LineSprings, &m_Model.m_Shell3Springs, &m_Model.m_Shell4Springs}) {
        springs->emplace_back(1);
        // The whole array is set, so a reset that skips some directions is noticed.
        std::fill(std::begin(springs->back().dofState), std::end(springs->back().dofState), 1);
    }
    m_Model.m_CoupledSprings.emplace_back(1);
    std::fill(std::begin(m_Model.m_CoupledSprings[0].dofState), std::end(m_Model.m_CoupledSprings[0].dofState), 1);

    m_Model.InitializeComb(3);

    for (const kyBm& m : m_Model.m_Members) {
        EXPECT_EQ(m.axialForce, 0.0);
        EXPECT_EQ(m.memberFlag, 0);
    }
    for (const auto* springs :
         {&m_Model.m_NodalSprings, &m_Model.m_LineSprings, &m_Model.m_Shell3Springs, &m_Model.m_Shell4Springs})
        for (unsigned char b : springs->front().dofState)
            EXPECT_EQ(b, 0);
    for (unsigned char b : m_Model.m_CoupledSprings[0].dofState)
        EXPECT_EQ(b, 0);
    // Unlike the rest of the state, this flag reads 1 after the call and not 0.
    EXPECT_EQ(m_Model.m_bNonlinearFailed, 1);
}

// Reaches the protected load-vector test.
struct LoadVectorModel : CkyStruct {
    LoadVectorModel() : CkyStruct(kyNoFileInput) {}
    using CkyStruct::CheckNonzeroLoadVector;
};

// The terms that count are 1 to m_nEquations. With three equations a value in term 1 or 3 is a
// load, while one in term 0 or 4 is passed over.
TEST(CkyStructLoadVector, ZeroVectorIsReportedAndTermZeroIgnored)
{
    struct Case {
        const char* name;
        int equations;
        int nonzeroTerm; // -1 none
        bool zero;
    };
    const Case cases[] = {
        {"no equations", 0, -1, true}, {"all zero", 3, -1, true},   {"term 0 is not a load", 3, 0, true},
        {"last term", 3, 3, false},    {"first term", 3, 1, false}, {"past the equations", 3, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new host for each case, so the row count starts at zero.
        kyRecordingHost host;
        kyScopedHost scoped(host);
        LoadVectorModel model;
        model.set_solver_wnds();
        model.m_nEquations = c.equations;
        // Six terms, more than any case needs, so that index 4 is a real element beyond the three
        // equations.
        std::vector<double128> v(6);
        // Tiny but not zero: the test is for exact zero, without a tolerance.
        if (c.nonzeroTerm >= 0)
            v[c.nonzeroTerm] = double128(1e-300);
        // Returns true when the vector is zero, the reverse of what the name suggests.
        EXPECT_EQ(model.CheckNonzeroLoadVector(v), c.zero);
        if (c.zero) {
            ASSERT_EQ(host.rows.size(), 1u);
            EXPECT_EQ(host.rows[0].message, "Zero load vector");
            EXPECT_EQ(host.rows[0].status, "WARNING");
        } else {
            EXPECT_TRUE(host.rows.empty());
        }
    }
}

TEST(kyCombResult, ClearEmptiesAllFourteenVectors)
{
    kyCombResult r;
    r.displacements.emplace_back(1);
    r.reactions.emplace_back(1);
    r.constraintForces.emplace_back(1);
    r.nodalSpringReactions.emplace_back(1);
    r.coupledSpringReactions.emplace_back(1);
    r.lineSpringReactions.emplace_back(1);
    r.shell3SpringReactions.emplace_back(1);
    r.shell4SpringReactions.emplace_back(1);
    r.shell3Stresses.emplace_back(1);
    r.shell4Stresses.emplace_back(1);
    r.brickStresses.emplace_back(1);
    r.fixedEndForces.emplace_back(1);
    r.memberEndForces.emplace_back(1);
    r.memberDiagrams.emplace_back(1);
    r.clear();
    EXPECT_TRUE(r.displacements.empty() && r.reactions.empty() && r.constraintForces.empty() &&
                r.nodalSpringReactions.empty() && r.coupledSpringReactions.empty() && r.lineSpringReactions.empty() &&
                r.shell3SpringReactions.empty() && r.shell4SpringReactions.empty() && r.shell3Stresses.empty() &&
                r.shell4Stresses.empty() && r.brickStresses.empty() && r.fixedEndForces.empty() &&
                r.memberEndForces.empty() && r.memberDiagrams.empty());
    // clear() on a vector keeps its memory, so refilling it for the next combination need not
    // allocate again.
    EXPECT_GE(r.displacements.capacity(), 1u); // kept for the next combination
}

} // namespace
