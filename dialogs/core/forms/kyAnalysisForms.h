// The analysis option dialogs as forms: Analysis Options, Frequency Analysis, Response Spectrum Analysis and
// the design spectrum generator. Each is its values (analysis/kyAnalysisOptions.h) with a description; the
// run buttons end the dialog with 4 after the same exchange and checks as OK.
#pragma once

#include <string>
#include <vector>

#include "app/analysis/kyAnalysisOptions.h"
#include "dialogs/core/kyFormModel.h"
#include "tools/kySpectrum.h"

struct kyLoadComb;

// Control ids the wx dialogs address beside the fields'.
enum kyAnalysisControl : int {
    kyIDC_RUN = 3,
    kyIDC_OUT_OF_CORE = 3151,
    kyIDC_SOLVER = 3412,
    kyIDC_MODES = 3177,
    kyIDC_VECTORS = 3180,
    kyIDC_SPECTRUM_CODE = 1404,
    kyIDC_VALUE1 = 3079,
    kyIDC_VALUE2 = 3071,
    kyIDC_VALUE3 = 3072,
};

class kyRunOptionForm : public kyFormModel, public kyRunOptions {
public:
    kyFormDesc Describe() override;
    void Init(kyDialogPort& port) override;
    // A solver radio was chosen: the out-of-core box follows, its tick kept.
    void SolverChosen(kyDialogPort& port, int solver);
};

class kyDynamicForm : public kyFormModel, public kyFrequencyOptions {
public:
    const std::vector<kyLoadComb>* m_pLoadCombs = nullptr;
    int m_bModelLocked = 0;

    kyFormDesc Describe() override;
    // Zeros become the defaults before they show; a locked model can only run or cancel.
    void Init(kyDialogPort& port) override;
    std::optional<kyFormFailure> Check() override;
    // The number of modes was edited: the vector field gets the proposed count.
    static void ModesEdited(kyFormTexts& texts);
};

class kyResponseSpectrumAnalysisForm : public kyFormModel, public kySpectrumOptions {
public:
    const std::vector<kySpectrum>* m_pLibrary = nullptr; // the library's spectra, in order

    kyFormDesc Describe() override;
    void Init(kyDialogPort& port) override;
    std::optional<kyFormFailure> Check() override;

private:
    int LibrarySize() const { return m_pLibrary ? static_cast<int>(m_pLibrary->size()) : 0; }
};

class kyGenerateSpectrumForm : public kyFormModel {
public:
    kySpectrum m_spectrum; // the result, on OK
    double m_dValue1 = 0.0, m_dValue2 = 0.0, m_dValue3 = 0.0;
    int m_nCode = 0;

    kyFormDesc Describe() override;
    // On success m_spectrum is the generated spectrum.
    std::optional<kyFormFailure> Check() override;
};
