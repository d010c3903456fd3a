// How many decimal digits the factorization lost: the worst ratio of a diagonal term to its pivot.
#include <cmath>
#include <cstdlib>
#include <string>

#include "CkyStruct.h"
#include "kvsHost.h"
#include "kvsText.h"
#include "kyException.h"
#include "kySolutionData.h"

namespace {

// Whole digits of diagonal / pivot; pivots that are not positive (tolerated in a buckling iteration) and
// unusable ratios are left out, they have been reported already.
int lost_digits(double diagonal, double pivot)
{
    const double ratio = diagonal / pivot;
    if (!(pivot > 0.0) || !(ratio > 0.0) || !std::isfinite(ratio))
        return 0;
    return static_cast<int>(std::log10(ratio));
}

int lost_digits(const kvsDouble128NS::double128& diagonal, const kvsDouble128NS::double128& pivot)
{
    if (!(pivot > 0) || !(diagonal > 0))
        return 0;
    const kvsDouble128NS::double128 digits = log10(diagonal / pivot);
    if (!(fabs(digits) < 100000)) // infinite or NaN
        return 0;
    return static_cast<int>(digits);
}

template <typename T>
int most_digits_lost(const std::vector<T>& diagonal, const std::vector<T>& K, const std::vector<int>& maxa, int n)
{
    int most = 0;
    if (diagonal.size() < static_cast<std::size_t>(n) + 1 || maxa.size() < static_cast<std::size_t>(n) + 1)
        return most;
    for (int i = 1; i <= n; ++i) {
        const std::size_t at = static_cast<std::size_t>(maxa[static_cast<std::size_t>(i)]);
        if (at >= K.size())
            break;
        const int r = lost_digits(diagonal[static_cast<std::size_t>(i)], K[at]);
        if (r > most)
            most = r;
    }
    return most;
}

} // namespace

void CkyStruct::CheckSolutionStability(kySolutionData& data)
{
    const int e = m_nSolver == 0 ? most_digits_lost(data.diagonalCopy, data.stiffness, data.maxa, m_nEquations)
                                 : most_digits_lost(data.diagonalCopy128, data.stiffness128, data.maxa, m_nEquations);
    const std::string text = kyFormat("%d DIGITS ARE LOST DURING FACTORIZATION", e);
    list_msg(text, "OK");
    if (m_Log.is_open())
        m_Log << text << std::endl;

    const int m = std::abs(e);
    const bool warn = (m_nSolver == 0 && m >= 10) || (m_nSolver == 1 && m >= 15);
    if (warn) {
        list_msg0(text, "WARNING");
        if (m_Log.is_open())
            m_Log << text << std::endl;
    }
    const bool stop = (m_nSolver == 0 && m >= 13) || (m_nSolver == 1 && m >= 25);
    if (!stop)
        return;
    const char* const tooMany = "Too many digits are lost during factorization.";
    list_msg(tooMany, "...");
    // A run without a user stops too: results past this point look valid and are not.
    const bool goOn =
        m_bInteractive &&
        GetHost().AskYesNo("Too many digits are lost during factorization.\nDo you want to continue?", false);
    if (!goOn)
        throw kyException("Too many digits are lost during factorization.\nSolution aborted!");
}
