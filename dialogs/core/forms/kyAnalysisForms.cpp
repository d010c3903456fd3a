/*
 * Describes four dialogs as data and holds the rules behind them. Each Describe() builds a
 * kyFormDesc whose fields point straight at the form's own members, so the form has to outlive its
 * description. Init() then adjusts values and controls through the port, and the Check() overrides
 * turn a refusal text from the option classes into a kyFormFailure that names the control
 * concerned. Lists of combinations and spectra are read through pointers the caller sets
 * beforehand; a null pointer gives an empty list.
 */
#include "dialogs/core/forms/kyAnalysisForms.h"

#include "app/analysis/kyDesignSpectrum.h"
#include "dialogs/core/kvsStringTable.h"
#include "fem/model/CkyStruct.h"
#include "tools/kvsText.h"
#include "tools/kyRecordBase.h"

// The same ids and texts appear as caption and captionStringId in the Describe() methods below and
// in their LoadDlgCaption calls, so a changed caption has to change in both places.
static const kyStringTableEntries s_Strings{{3087, "Analysis Options"}, {3084, "Frequency Analysis"}};

kyFormDesc kyRunOptionForm::Describe()
{
    kyFormDesc d;
    d.caption = "Analysis Options";
    d.captionStringId = 3087;
    const std::vector<std::string> types(ModelTypeNames.begin(), ModelTypeNames.end());
    // The button is built apart from the list because its endCode has to be set before it is
    // copied into d.fields.
    kyFormField run = ButtonField(kyIDC_RUN, "Run Static Analysis", {});
    run.endCode = 4;
    d.fields = {
        ChoiceField(3213, "Structural Model:", &m_nModelType, types),
        GroupField("Non-Linear Convergence Control"),
        Ranged(UnsignedField(3185, "Maximum iterations (P-Delta or nonlinear elements):", &m_nMaxIterations), 1, 1000),
        Ranged(RealField(3184, "Axial force tolerance between P-Delta iterations:", &m_dTolerance, "%"), 0.0001, 20),
        EndGroupField(),
        FlagField(3150, "Consider shear deformation on members", &m_bShearDeformation),
        Ranged(UnsignedField(3382, "Number of segments for member output:", &m_nSegments), 1, 127),
        FlagField(3438, "Use cracked section properties (Icr) for members and finite elements", &m_bCrackedSection),
        ChoiceField(3425, "Stress averaging mode at nodes of finite elements:", &m_nStressAveraging,
                    {"No stress averaging", "Stress averaging for all adjacent elements",
                     "Stress averaging based on local coordinate systems"}),
        FlagField(3148,
                  "Use Kirchhoff thin plate bending formulation for rectangular shells.\n(Uncheck this box to use "
                  "MITC4 thick plate bending forumlation for shells)",
                  &m_bThinPlate),
        FlagField(3149,
                  "Use incompatible formulation for shell membrane actions or bricks.  \n(Uncheck this box to use "
                  "standard compatible formulation for shells or bricks)",
                  &m_bIncompatible),
        FlagField(3152, "Consider rigid diaphragm actions", &m_bRigidDiaphragm),
        GroupField("Precision of Floating Point Arithmetics in Solver"),
        RadioField(kyIDC_SOLVER, "", &m_nSolver,
                   {"64-bit floating point Skyline (standard)",
                    "128-bit floating point Skyline (for numerically sensitive models)",
                    "64-bit floating point Sparse (for large models)"}),
        FlagField(kyIDC_OUT_OF_CORE, "Use Out-of-core solver\n(Use hard-drive space when there is not enough RAM)",
                  &m_bOutOfCore),
        EndGroupField(),
        run,
    };
    // Differs from the layout order above. Each of the twelve fields bound to a value appears
    // once; the groups and the run button hold no value and have no entry. A new value field
    // belongs in both lists.
    d.exchangeOrder = {3213, 3148, 3150, 3152, 3185, 3184, 3382, 3149, kyIDC_SOLVER, 3425, 3438, kyIDC_OUT_OF_CORE};
    return d;
}

void kyRunOptionForm::Init(kyDialogPort& port)
{
    LoadDlgCaption(port, 3087);
    // Puts the out-of-core box in the state that fits the stored solver, since no radio has been
    // clicked yet when the dialog opens.
    SolverChosen(port, m_nSolver);
}

void kyRunOptionForm::SolverChosen(kyDialogPort& port, int solver)
{
    // Decides from the argument and leaves m_nSolver alone. Only the enabled state changes, so a
    // tick survives a switch to another solver and back.
    port.EnableItem(kyIDC_OUT_OF_CORE, OutOfCoreEnabled(solver));
}

kyFormDesc kyDynamicForm::Describe()
{
    kyFormDesc d;
    d.caption = "Frequency Analysis";
    d.captionStringId = 3084;
    std::vector<std::string> combos;
    // Without a combination vector the choice list stays empty. Labels count from one while the
    // list position counts from zero: position 0 reads "1: " followed by the first label.
    if (m_pLoadCombs)
        for (std::size_t i = 0; i < m_pLoadCombs->size(); ++i)
            combos.push_back(kyFormat("%d: %s", static_cast<int>(i) + 1, (*m_pLoadCombs)[i].label.c_str()));
    kyFormField run = ButtonField(kyIDC_RUN, "Run Frequency Analysis", {});
    run.endCode = 4;
    d.fields = {
        ChoiceField(3213, "Load combination for frequency analysis:", &m_nCombination, combos),
        Ranged(UnsignedField(kyIDC_MODES, "Number of modes (eigenvalues and eigenvectors):", &m_nModes), 1, 10000000),
        Ranged(RealField(3178, "Tolerance of eigenvalues: (typically 0.001 or smaller)", &m_dTolerance), 1e-20, 1e20),
        Ranged(UnsignedField(3179, "Maximum number of subspace iterations permitted (typically 18 or greater)",
                             &m_nMaxIterations),
               1, 1000000),
        Ranged(UnsignedField(kyIDC_VECTORS,
                             "Number of iteration vectors (use larger value for better convergence but longer "
                             "solution time)",
                             &m_nVectors),
               1, 4294967295.0),
        FlagField(3433,
                  "Convert loads to masses (only forces in gravity direction will be converted to masses and applied "
                  "to all available translational mass DOFs)",
                  &m_bLoadsToMasses),
        LabelField("Note: If model response is nonlinear under this load combination, a static analysis will be "
                   "performed for stiffness modification prior to frequency analysis.",
                   1082),
        run,
    };
    d.exchangeOrder = {3213, kyIDC_MODES, 3178, 3179, kyIDC_VECTORS, 3433};
    return d;
}

void kyDynamicForm::Init(kyDialogPort& port)
{
    ReplaceZeros();
    LoadDlgCaption(port, 3084);
    if (m_bModelLocked)
        port.EnableItem(kyIDC_OK, false);
}

std::optional<kyFormFailure> kyDynamicForm::Check()
{
    // The qualified name is needed: a plain Check() would call this override again and never end.
    // Whatever the rule refuses, the failure points at the iteration vector field.
    if (const auto refusal = kyFrequencyOptions::Check())
        return kyFormFailure{kyIDC_VECTORS, *refusal};
    return std::nullopt;
}

void kyDynamicForm::ModesEdited(kyFormTexts& texts)
{
    // Works on the texts being edited, not on m_nModes or m_nVectors. A proposal replaces whatever
    // stands in the vector field, including a count typed by hand; when there is none, that field
    // keeps its text.
    if (auto proposed = ProposeIterationVectors(texts[kyIDC_MODES]))
        texts[kyIDC_VECTORS] = std::move(*proposed);
}

kyFormDesc kyResponseSpectrumAnalysisForm::Describe()
{
    kyFormDesc d;
    d.caption = "Response Spectrum Analysis";
    // The labels keep the library's order, so a chosen position is also the index of the spectrum
    // in m_pLibrary. All three directions offer the same list.
    std::vector<std::string> labels;
    if (m_pLibrary)
        for (const kySpectrum& s : *m_pLibrary)
            labels.push_back(s.label);
    kyFormField run = ButtonField(kyIDC_RUN, "Run Response Spectrum Analysis", {});
    run.endCode = 4;
    d.fields = {
        ChoiceField(1412, "Mode Combination Method:", &m_nMethod, {"CQC", "SRSS", "ABSSUM"}),
        RealField(1413, "Critical Damping Ratio:", &m_dDamping),
        GroupField("Spectrum"),
        ChoiceField(1406, "X Direction:", &m_nSpectrumX, labels),
        ChoiceField(1408, "Y Direction:", &m_nSpectrumY, labels),
        ChoiceField(1410, "Z Direction:", &m_nSpectrumZ, labels),
        EndGroupField(),
        GroupField("Directional Factor"),
        RealField(1414, "X Direction:", &m_dFactorX),
        RealField(1415, "Y Direction:", &m_dFactorY),
        RealField(1416, "Z Direction:", &m_dFactorZ),
        EndGroupField(),
        FlagField(1407, "Use Dominant Mode in Each Direction for Signage", &m_bDominantMode),
        run,
    };
    // The dominant mode flag is exchanged before the damping ratio and the factors, although it
    // stands last among the values in the layout.
    d.exchangeOrder = {1412, 1406, 1408, 1410, 1407, 1413, 1414, 1415, 1416};
    return d;
}

void kyResponseSpectrumAnalysisForm::Init(kyDialogPort&)
{
    // The form may hold positions from a longer library than the present one, so they are fitted
    // to its size before use. A null library counts as size 0.
    ClampIndexes(LibrarySize());
}

std::optional<kyFormFailure> kyResponseSpectrumAnalysisForm::Check()
{
    const int n = LibrarySize();
    // With three spectra, positions 0 to 2 pass while -1 and 3 do not. With an empty library
    // nothing passes, so spectra is false whatever the members hold.
    auto chosen = [n](int index) { return index >= 0 && index < n; };
    const bool spectra = chosen(m_nSpectrumX) && chosen(m_nSpectrumY) && chosen(m_nSpectrumZ);
    // The method range 0 to 2 matches the three names offered in Describe() and has to grow with
    // them. The failure carries control id 0, which belongs to no field of this form, because the
    // refusal may concern several of them.
    if (const auto refusal = kySpectrumOptions::Check(spectra, m_nMethod >= 0 && m_nMethod < 3))
        return kyFormFailure{0, *refusal};
    return std::nullopt;
}

// Sets no exchangeOrder, unlike the other three forms.
kyFormDesc kyGenerateSpectrumForm::Describe()
{
    kyFormDesc d;
    d.caption = "Generate Response Spectrum";
    d.fields = {
        ChoiceField(kyIDC_SPECTRUM_CODE, "Spectrum Code:", &m_nCode, SpectrumCodeNames()),
        RealField(kyIDC_VALUE1, "SDS:", &m_dValue1),
        RealField(kyIDC_VALUE2, "SD1:", &m_dValue2),
        RealField(kyIDC_VALUE3, "TL:", &m_dValue3, "sec"),
    };
    return d;
}

std::optional<kyFormFailure> kyGenerateSpectrumForm::Check()
{
    // The values are judged before anything is generated, so a refusal leaves m_spectrum as it was
    // and the generator only sees accepted input.
    if (const auto refusal = CheckSpectrumValues(m_nCode, m_dValue1, m_dValue2, m_dValue3))
        return kyFormFailure{0, *refusal};
    m_spectrum = GenerateDesignSpectrum(m_nCode, m_dValue1, m_dValue2, m_dValue3);
    return std::nullopt;
}
