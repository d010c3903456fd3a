/*
 * Turns units and numbers into the label, number and header texts that the result tables share,
 * with fallbacks when a stored unit or format index is out of range.
 */
#include "dialogs/core/results/kyResultFormat.h"

#include "tools/kvsConstants.h"
#include "tools/kvsText.h"

namespace kyResultFormat {

const char* UnitLabel(const kyUnit& u, int category)
{
    const int i = u.unitIndex[category];
    return i >= 0 && i < kUnitCount ? UnitNames[i] : "";
}

std::string WithUnit(const char* name, const kyUnit& u, int category)
{
    return std::string(name) + " [" + UnitLabel(u, category) + "]";
}

std::string Number(const kyUnit& u, int category, double v)
{
    // Formats 0 to 5 are fixed and those from 6 on exponential, with p % 6 + 1 decimals: 2 gives
    // three fixed decimals, 7 gives two with an exponent. An index out of range falls back to 2.
    int p = u.precision[category];
    if (p < 0 || p >= kNumberFormatCount)
        p = 2;
    return kyFormat(p < 6 ? "%.*f" : "%.*e", p % 6 + 1, v);
}

std::string Integer(long n)
{
    return kyFormat("%ld", n);
}

void Start(kyResultTable& t, std::vector<std::string> headers, int width)
{
    t.built = true;
    t.headers = std::move(headers);
    t.widths.assign(t.headers.size(), width);
}

const char* DofName(int dof)
{
    static const char* const names[6] = {"X", "Y", "Z", "OX", "OY", "OZ"};
    return dof >= 0 && dof < 6 ? names[dof] : "?";
}

} // namespace kyResultFormat
