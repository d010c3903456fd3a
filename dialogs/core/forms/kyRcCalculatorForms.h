// The stand-alone concrete calculators: the effective length factor K of a column from the alignment chart,
// and the flexural steel of a rectangular or tee beam section for one factored moment. Each works on the
// inputs that the document keeps (and the model file carries), so it opens again with the last values.
#pragma once

#include <string>

#include "app/shell/kyCalculatorInputs.h"
#include "dialogs/core/kyFormModel.h"

struct kyBarDatabase;
struct kyUnit;

// The alignment-chart K of a braced and of a sway frame for the stiffness ratios at the two ends. The
// chart equation is solved by bisection on its interval (braced 0.51 to 0.99, sway 1.01 to 20); a root
// outside it falls back on the closed-form approximation.
double BracedK(double Ga, double Gb);
double UnbracedK(double Ga, double Gb);

class kyComputeKForm : public kyFormModel {
public:
    explicit kyComputeKForm(kyComputeKInput& input) : m_Input(input) {}

    kyFormDesc Describe() override;
    // "Invalid Ks" until the first Compute.
    std::optional<kyFormFailure> Check() override;
    // The Compute button: both K from the G fields, written into their edits; false when a G is refused.
    bool Compute(kyFormTexts& texts, kyDialogPort& port);

private:
    kyComputeKInput& m_Input;
    std::string m_strBracedK, m_strUnbracedK;
};

// Lengths, stresses and the moment in the model's Dimension, Modulus and Moment units; the areas in the
// Dimension unit squared, -1 when the section has no design. bSinglyReinforced forbids compression steel.
class kyComputeRectAsForm : public kyFormModel {
public:
    explicit kyComputeRectAsForm(kyComputeRectAsInput& input) : m_Input(input) {}

    const kyUnit* m_pUnit = nullptr;
    kyBarDatabase* m_pBarDatabase = nullptr;

    kyFormDesc Describe() override;
    bool Compute(kyFormTexts& texts, kyDialogPort& port);

private:
    kyComputeRectAsInput& m_Input;
    std::string m_strAs, m_strAsPrime;
};

class kyComputeTeeAsForm : public kyFormModel {
public:
    explicit kyComputeTeeAsForm(kyComputeTeeAsInput& input) : m_Input(input) {}

    const kyUnit* m_pUnit = nullptr;
    kyBarDatabase* m_pBarDatabase = nullptr;

    kyFormDesc Describe() override;
    bool Compute(kyFormTexts& texts, kyDialogPort& port);

private:
    kyComputeTeeAsInput& m_Input;
    std::string m_strAs;
};

// Inputs never touched since the document was made hold the default section in inches, ksi and kip-ft;
// these turn them into the model's units (to six digits), so that a pound or metric model opens on the
// same section. Inputs that differ from the defaults are the user's and stay.
void ConvertUntouchedDefaults(kyComputeRectAsInput& input, const kyUnit& unit);
void ConvertUntouchedDefaults(kyComputeTeeAsInput& input, const kyUnit& unit);
