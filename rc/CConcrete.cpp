#include "rc/CConcrete.h"

#include <algorithm>

double CConcrete::GetBeta() const
{
    if (m_nCode < kAci318_99 || m_nCode > kAci318_14)
        return 0.0;
    // 0.85 up to 4 ksi, 0.05 less per ksi above, never below 0.65.
    return std::clamp(1.05 - 0.05 * m_dFc, 0.65, 0.85);
}
