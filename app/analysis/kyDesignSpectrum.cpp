#include "app/analysis/kyDesignSpectrum.h"

#include "tools/kvsText.h"

const std::vector<std::string>& SpectrumCodeNames()
{
    static const std::vector<std::string> names = {"UBC 97", "IBC 2000", "ASCE 2005", "ASCE 2010"};
    return names;
}

kySpectrumValueLabels SpectrumValueLabels(int code)
{
    switch (code) {
    case kyUBC97:
        return {"Ca:", "Cv:", ""};
    case kyIBC2000:
        return {"SDS:", "SD1:", ""};
    case kyASCE2005:
    case kyASCE2010:
        return {"SDS:", "SD1:", "TL:"};
    default:
        return {};
    }
}

std::optional<std::string> CheckSpectrumValues(int code, double v1, double v2, double v3)
{
    // Negated comparisons so that a NaN is refused like a value too small.
    switch (code) {
    case kyUBC97:
        if (!(v1 > 0.0))
            return "Ca value must be greater than 0.0";
        if (!(v2 > 0.0))
            return "Cv value must be greater than 0.0";
        return std::nullopt;
    case kyIBC2000:
    case kyASCE2005:
    case kyASCE2010:
        if (!(v1 > 0.0))
            return "SDS value must be greater than 0.0";
        if (!(v2 > 0.0))
            return "SD1 value must be greater than 0.0";
        if (code != kyIBC2000 && !(v3 > v2 / v1))
            return "TL value must be greater than SD1 / SDS";
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

namespace {

// One segment from start towards end in `count` steps; T accumulates, so a point just below end may come
// on top of the nominal count. The next segment starts exactly at end.
template <typename F> void add_segment(kySpectrum& s, double start, double end, int count, F sa)
{
    const double step = (end - start) / count;
    // At most the one extra point; a step lost in the rounding of T must not loop for ever.
    double t = start;
    for (int i = 0; i <= count && t < end; ++i, t += step)
        s.points.push_back({t, sa(t)});
}

} // namespace

kySpectrum GenerateDesignSpectrum(int code, double v1, double v2, double v3)
{
    kySpectrum s;
    s.generated = 1;
    switch (code) {
    case kyUBC97: {
        const double ca = v1, cv = v2;
        const double ts = cv / (2.5 * ca), t0 = 0.2 * ts;
        s.label = kyFormat("UBC_97_CA_%g_CV_%g", ca, cv);
        add_segment(s, 0.0, t0, 20, [&](double t) { return ca + 1.5 * ca * t / t0; });
        add_segment(s, t0, ts, 5, [&](double) { return 2.5 * ca; });
        add_segment(s, ts, 50.0 * ts, 100, [&](double t) { return cv / t; });
        break;
    }
    case kyIBC2000: {
        const double sds = v1, sd1 = v2;
        const double ts = sd1 / sds, t0 = 0.2 * ts;
        s.label = kyFormat("IBC_2000_SDS_%g_SD1_%g", sds, sd1);
        add_segment(s, 0.0, t0, 20, [&](double t) { return 0.6 * sds * t / t0 + 0.4 * sds; });
        add_segment(s, t0, ts, 5, [&](double) { return sds; });
        add_segment(s, ts, 50.0 * ts, 100, [&](double t) { return sd1 / t; });
        break;
    }
    case kyASCE2005:
    case kyASCE2010: {
        const double sds = v1, sd1 = v2, tl = v3;
        const double ts = sd1 / sds, t0 = 0.2 * ts;
        s.label = kyFormat(code == kyASCE2005 ? "ASCE_2005_SDS_%g_SD1_%g_TL_%g" : "ASCE_2010_SDS_%g_SD1_%g_TL_%g", sds,
                           sd1, tl);
        add_segment(s, 0.0, t0, 20, [&](double t) { return (0.6 * t / t0 + 0.4) * sds; });
        add_segment(s, t0, ts, 5, [&](double) { return sds; });
        add_segment(s, ts, tl, 20, [&](double t) { return sd1 / t; });
        add_segment(s, tl, 10.0 * tl, 40, [&](double t) { return tl * sd1 / (t * t); });
        break;
    }
    default:
        break;
    }
    s.label = cut_text(s.label, kLabelChars);
    return s;
}
