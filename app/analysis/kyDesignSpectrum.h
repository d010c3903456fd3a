// Design response spectra of the building codes, in g against period: UBC 97 from Ca and Cv, IBC 2000 from
// SDS and SD1, ASCE 2005 and 2010 from SDS, SD1 and the long-period transition TL.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/kySpectrum.h"

enum kySpectrumCode { kyUBC97 = 0, kyIBC2000 = 1, kyASCE2005 = 2, kyASCE2010 = 3 };

// "UBC 97", "IBC 2000", "ASCE 2005", "ASCE 2010".
const std::vector<std::string>& SpectrumCodeNames();

// Labels of the three values of a code; the third is empty when the code has no third value.
struct kySpectrumValueLabels {
    std::string value1, value2, value3;
};
kySpectrumValueLabels SpectrumValueLabels(int code);

// The refusal of a code's values, in the order they are checked; nothing when they are usable (and for a
// code index that names no code).
std::optional<std::string> CheckSpectrumValues(int code, double value1, double value2, double value3);

// The generated spectrum (flag set, points ascending). A code index that names no code gives an empty one.
// Call only with values that CheckSpectrumValues accepts.
kySpectrum GenerateDesignSpectrum(int code, double value1, double value2, double value3);
