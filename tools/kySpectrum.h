// A named design response spectrum: period and acceleration pairs, as kept in the spectrum library and
// in the model's three direction spectra.
#pragma once

#include <string>
#include <vector>

struct kySpectrumDataPoint {
    double period = 0.0;       // "Period (sec)"
    double acceleration = 0.0; // "Spectral Acceleration (g)"

    // Points sort by period; a NaN period orders nowhere.
    bool operator<(const kySpectrumDataPoint& o) const { return period < o.period; }
};

struct kySpectrum {
    std::string label; // at most kLabelChars characters
    int generated = 0; // made by the spectrum generator from design-code parameters: opened read-only
    std::vector<kySpectrumDataPoint> points; // in table order
};
