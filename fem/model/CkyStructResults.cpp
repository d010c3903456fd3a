// Result state of the model: tests for results, their reset after edits, and the nonlinear state.
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "fem/model/CkyStruct.h"
#include "tools/kvsHost.h"
#include "tools/kvsPlainFile.h"
#include "tools/kvsText.h"

bool CkyStruct::HasStaticSolution() const
{
    // ClearStaticResult leaves one empty entry per combination, so a filled m_CombResults alone
    // does not prove a solution; the displacements of the first combination do.
    return !m_CombResults.empty() && !m_CombResults.front().displacements.empty();
}

bool CkyStruct::HasAreaLoads() const
{
    return std::any_of(m_CaseLoads.begin(), m_CaseLoads.end(),
                       [](const kyCaseLoad& c) { return !c.areaLoads.empty(); });
}

bool CkyStruct::NamesModelFile(const std::string& companion) const
{
    return IsSameFile(companion, m_strModelFile);
}

bool CkyStruct::CompanionIsModelFile(const std::string& companion) const
{
    // True tells the caller to leave the file alone, as writing or deleting it would hit the model
    // itself; the user has then been told.
    if (!NamesModelFile(companion))
        return false;
    GetHost().MessageBox(kyFormat("The model file %s is named like one of its own companion files (log, results, "
                                  "images); it is not used as one. Give the model another name.",
                                  companion.c_str()),
                         "Ostrel", kyMB_OK, kyMB_ICONWARNING, kyIDOK);
    return true;
}

// The argument is ignored: the nonlinear state of members and springs is reset whichever
// combination comes next, so none starts from the state of the one before.
void CkyStruct::InitializeComb(int)
{
    for (kyBm& m : m_Members)
        m.axialForce = 0.0;
    for (auto* springs : {&m_NodalSprings, &m_LineSprings, &m_Shell3Springs, &m_Shell4Springs})
        for (kySpring& s : *springs)
            std::fill(std::begin(s.dofState), std::end(s.dofState), 0);
    for (kyCoupledSpring& s : m_CoupledSprings)
        std::fill(std::begin(s.dofState), std::end(s.dofState), 0);
    for (kyBm& m : m_Members)
        m.memberFlag = 0;
    // Starts out as failed and stays so until a later step clears it.
    m_bNonlinearFailed = 1;
}

void CkyStruct::ClearSolverData()
{
    m_nEquations = 0;
    m_LoadVectors.clear();
    m_ppEquationNumbers.clear();
}

void CkyStruct::ClearStaticResult()
{
    ClearSolverData();
    m_CombResults.clear();
    m_RcEnvelopes.clear();
    m_BmRcResults.clear();
    m_ColRcResults.clear();
    m_RcShearResults.clear();
    m_WoodArmerMoments.clear();
    m_PlateRcResults.clear();
    // The clear above is needed, because resize alone would keep old entries. Three combinations
    // give three empty ones, and HasStaticSolution turns false.
    m_CombResults.resize(m_LoadCombs.size());
    m_WorkResult.clear();
    m_ColumnSections.clear();
    m_PMSections.clear();
    m_SteelResults.clear();
    // An unnamed model has no side file; ".uni" alone would name a file of the current folder.
    if (!m_strPath.empty() && !NamesModelFile(m_strPath + ".uni")) {
        std::error_code ec;
        // With the error code a missing or locked file does not throw, and the reset carries on.
        std::filesystem::remove(m_strPath + ".uni", ec);
    }
}

void CkyStruct::ClearResult()
{
    ClearStaticResult();
    ClearSolverData();
    m_EigenResults.clear();
    m_SpectrumResults.clear();
    m_WorkResult.clear();
}

// The spectrum results go together with the modes, while static results stay.
void CkyStruct::ClearFrequencyResult()
{
    ClearSolverData();
    m_EigenResults.clear();
    m_SpectrumResults.clear();
    m_WorkResult.clear();
}

void CkyStruct::ClearResponseSpectrumResult()
{
    m_SpectrumResults.clear();
    m_WorkResult.clear();
}

// Keeps the envelopes and the Wood-Armer moments, which ClearStaticResult drops.
void CkyStruct::ClearConcreteResult()
{
    m_BmRcResults.clear();
    m_ColRcResults.clear();
    m_RcShearResults.clear();
    m_PlateRcResults.clear();
    m_ColumnSections.clear();
    m_PMSections.clear();
}

void CkyStruct::ClearSteelResult()
{
    m_SteelResults.clear();
}

// Returns true for a zero vector. The comparison is exact, so even a tiny term counts as load.
bool CkyStruct::CheckNonzeroLoadVector(std::span<const double128> v)
{
    // Term 0 is unused (1-based vectors); a vector shorter than the equation count is read as far as it goes.
    const std::size_t last = std::min<std::size_t>(std::max(m_nEquations, 0), v.empty() ? 0 : v.size() - 1);
    const double128 zero;
    // With 6 equations and a vector of 5, last is 4 and terms 1 to 4 are read. An empty vector
    // gives 0 and is reported as zero.
    for (std::size_t i = 1; i <= last; ++i)
        if (v[i] != zero)
            return false;
    list_msg("Zero load vector", "WARNING");
    return true;
}
