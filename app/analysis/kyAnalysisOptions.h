// The settings that the analysis option dialogs show, as plain values taken from the model and put back,
// and the checks of those dialogs that are more than a range.
#pragma once

#include <optional>
#include <string>

class CkyStruct;

// Analysis Options: the twelve model settings of a static run.
struct kyRunOptions {
    int m_bThinPlate = 0;
    int m_bShearDeformation = 0;
    unsigned m_nMaxIterations = 1; // 1 to 1000
    double m_dTolerance = 0.5;     // per cent, 0.0001 to 20
    int m_nModelType = 0;
    unsigned m_nSegments = 4; // 1 to 127
    int m_bIncompatible = 1;
    int m_nSolver = -1; // 0 skyline 64-bit, 1 skyline 128-bit, 2 sparse
    int m_nStressAveraging = 1;
    int m_bCrackedSection = 0;
    int m_bRigidDiaphragm = 1;
    int m_bOutOfCore = 0;

    static kyRunOptions FromModel(const CkyStruct& model);
    void ToModel(CkyStruct& model) const;
    // The out-of-core box serves the sparse solver only; its tick is kept while it is greyed.
    static bool OutOfCoreEnabled(int solver) { return solver == 2; }
};

// Frequency Analysis: modes, mass combination and subspace iteration.
struct kyFrequencyOptions {
    unsigned m_nModes = 1;         // 1 to 10000000
    double m_dTolerance = 0.001;   // 1e-20 to 1e20
    int m_nCombination = 0;        // index of the mass load combination
    unsigned m_nMaxIterations = 1; // 1 to 1000000
    unsigned m_nVectors = 1;       // 1 to 4294967295
    int m_bLoadsToMasses = 0;

    static kyFrequencyOptions FromModel(const CkyStruct& model);
    void ToModel(CkyStruct& model) const;
    // Zeros the model may hold become the dialog's defaults before it shows them.
    void ReplaceZeros();
    // Fewer iteration vectors than modes: the refusal's text.
    std::optional<std::string> Check() const;
};

// The vector count proposed when the number of modes is typed: "%d" of max(8, min(2n, n + 8)); nothing while
// the text is not a whole number.
std::optional<std::string> ProposeIterationVectors(const std::string& modesText);

// Response Spectrum Analysis: method, damping, one library spectrum and factor per direction.
struct kySpectrumOptions {
    int m_nMethod = 0; // 0 CQC, 1 SRSS, 2 ABSSUM
    int m_nSpectrumX = 0, m_nSpectrumY = 0, m_nSpectrumZ = 0;
    int m_bDominantMode = 0;
    double m_dDamping = 0.0;
    double m_dFactorX = 1.0, m_dFactorY = 0.0, m_dFactorZ = 0.0;

    static kySpectrumOptions FromModel(const CkyStruct& model);
    // The nine values back; the three indexes go with them.
    void ToModel(CkyStruct& model) const;
    // Indexes outside a library of `count` spectra become 0.
    void ClampIndexes(int count);
    // The dialog's checks after the exchange, in order. `spectraChosen` and `methodChosen` say whether the
    // lists have a selection (an empty library leaves them without).
    std::optional<std::string> Check(bool spectraChosen, bool methodChosen) const;
};
