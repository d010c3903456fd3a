#include "tools/kvsProgressFilter.h"

#include <algorithm>

#include "tools/kvsText.h"

int kyProgressFilter::Accept(int percent)
{
    const int shown = std::min(percent, 100);
    int last = m_nLast.load();
    // Two reporters racing: only the one that raises the value shows it.
    while (shown > last)
        if (m_nLast.compare_exchange_weak(last, shown))
            return shown;
    return -1;
}

std::string FactorizationCaption(int percent)
{
    return kyFormat("Sparse Matrix Factorization (%u%%)", static_cast<unsigned>(percent));
}
