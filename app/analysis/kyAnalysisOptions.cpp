#include "app/analysis/kyAnalysisOptions.h"

#include <algorithm>

#include "fem/model/CkyStruct.h"
#include "tools/kvsWholeNumber.h"

kyRunOptions kyRunOptions::FromModel(const CkyStruct& m)
{
    kyRunOptions o;
    o.m_bThinPlate = m.m_bKirchhoffPlate;
    o.m_bShearDeformation = m.m_bShearDeformation;
    o.m_nMaxIterations = m.m_nMaxIterations;
    o.m_dTolerance = m.m_dAxialTolerance;
    o.m_nModelType = m.m_nModelType;
    o.m_nSegments = m.m_nMemberSegments;
    o.m_bIncompatible = m.m_bIncompatibleModes;
    o.m_nSolver = m.m_nSolver;
    o.m_nStressAveraging = m.m_nStressAveraging;
    o.m_bCrackedSection = m.m_bCrackedSections;
    o.m_bRigidDiaphragm = m.m_bRigidDiaphragms;
    o.m_bOutOfCore = m.m_bOutOfCore;
    return o;
}

void kyRunOptions::ToModel(CkyStruct& m) const
{
    m.m_bKirchhoffPlate = m_bThinPlate;
    m.m_bShearDeformation = m_bShearDeformation;
    m.m_nMaxIterations = m_nMaxIterations;
    m.m_dAxialTolerance = m_dTolerance;
    m.m_nModelType = m_nModelType;
    m.m_nMemberSegments = m_nSegments;
    m.m_bIncompatibleModes = m_bIncompatible;
    m.m_nSolver = m_nSolver;
    m.m_nStressAveraging = m_nStressAveraging;
    m.m_bCrackedSections = m_bCrackedSection;
    m.m_bRigidDiaphragms = m_bRigidDiaphragm;
    m.m_bOutOfCore = m_bOutOfCore;
}

namespace {

// Model counts are ints; a negative one stands for "not set" like 0.
unsigned count_of(int n)
{
    return n > 0 ? static_cast<unsigned>(n) : 0u;
}

int int_of(unsigned n)
{
    return static_cast<int>(std::min<unsigned>(n, 0x7FFFFFFFu));
}

} // namespace

kyFrequencyOptions kyFrequencyOptions::FromModel(const CkyStruct& m)
{
    kyFrequencyOptions o;
    o.m_nModes = count_of(m.m_nModes);
    o.m_dTolerance = m.m_dEigenTolerance;
    o.m_nCombination = m.m_nFrequencyComb;
    o.m_nMaxIterations = count_of(m.m_nMaxSubspaceIterations);
    o.m_nVectors = count_of(m.m_nIterationVectors);
    o.m_bLoadsToMasses = m.m_bLoadsToMasses;
    return o;
}

void kyFrequencyOptions::ToModel(CkyStruct& m) const
{
    m.m_nModes = int_of(m_nModes);
    m.m_dEigenTolerance = m_dTolerance;
    m.m_nFrequencyComb = m_nCombination;
    m.m_nMaxSubspaceIterations = int_of(m_nMaxIterations);
    m.m_nIterationVectors = int_of(m_nVectors);
    m.m_bLoadsToMasses = m_bLoadsToMasses;
}

void kyFrequencyOptions::ReplaceZeros()
{
    if (m_nModes == 0)
        m_nModes = 1;
    if (m_dTolerance == 0.0)
        m_dTolerance = 0.001;
    if (m_nMaxIterations == 0)
        m_nMaxIterations = 18;
    if (m_nVectors == 0)
        m_nVectors = 8;
}

std::optional<std::string> kyFrequencyOptions::Check() const
{
    if (m_nVectors < m_nModes)
        return "The number of iteration vectors must not be less than the number of eigen modes";
    return std::nullopt;
}

std::optional<std::string> ProposeIterationVectors(const std::string& modesText)
{
    const auto modes = read_whole_int(modesText);
    if (!modes)
        return std::nullopt;
    // Wide arithmetic: a typed count near the int limit must not overflow 2n.
    const long long n = *modes;
    const long long proposed = std::max(8LL, std::min(2 * n, n + 8));
    return std::to_string(proposed);
}

kySpectrumOptions kySpectrumOptions::FromModel(const CkyStruct& m)
{
    kySpectrumOptions o;
    o.m_nMethod = m.m_nModalCombination;
    o.m_nSpectrumX = m.m_nSpectrumIndex[0];
    o.m_nSpectrumY = m.m_nSpectrumIndex[1];
    o.m_nSpectrumZ = m.m_nSpectrumIndex[2];
    o.m_bDominantMode = m.m_bDominantModeSign;
    o.m_dDamping = m.m_dDamping;
    o.m_dFactorX = m.m_dDirectionFactor[0];
    o.m_dFactorY = m.m_dDirectionFactor[1];
    o.m_dFactorZ = m.m_dDirectionFactor[2];
    return o;
}

void kySpectrumOptions::ToModel(CkyStruct& m) const
{
    m.m_nModalCombination = m_nMethod;
    m.m_nSpectrumIndex = {m_nSpectrumX, m_nSpectrumY, m_nSpectrumZ};
    m.m_bDominantModeSign = m_bDominantMode;
    m.m_dDamping = m_dDamping;
    m.m_dDirectionFactor = {m_dFactorX, m_dFactorY, m_dFactorZ};
}

void kySpectrumOptions::ClampIndexes(int count)
{
    for (int* index : {&m_nSpectrumX, &m_nSpectrumY, &m_nSpectrumZ})
        if (*index < 0 || *index >= count)
            *index = 0;
}

std::optional<std::string> kySpectrumOptions::Check(bool spectraChosen, bool methodChosen) const
{
    if (!spectraChosen)
        return "Invalid spectrum is specified";
    if (!methodChosen)
        return "Invalid spectrum combination method is specified";
    // Written so that a NaN fails every range.
    if (!(m_dDamping >= 0.0 && m_dDamping < 1.0))
        return "Critical damping ratio must be in the range of [0.0, 1.0)";
    const char* const axes[] = {"X", "Y", "Z"};
    const double factors[] = {m_dFactorX, m_dFactorY, m_dFactorZ};
    for (int d = 0; d < 3; ++d)
        if (!(factors[d] >= 0.0 && factors[d] <= 1.0))
            return std::string("Direction-") + axes[d] + " contribution factor must be in the range of [0.0, 1.0]";
    if (m_dFactorX == 0.0 && m_dFactorY == 0.0 && m_dFactorZ == 0.0)
        return "Directional contribution factors cannot be all zeros.";
    return std::nullopt;
}
