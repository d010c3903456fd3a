// The skyline forms of the global system (64 and 128 bits, on the solution data's arrays) and the choice of
// the form.
#include "fem/system/kyGlobalSystem.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <type_traits>
#include <vector>

#include "fem/system/AssembleElementMatrix.h"
#include "fem/system/SkylineSolve.h"
#include "fem/system/kyRunControl.h"
#include "fem/system/kySolutionData.h"
#include "fem/system/kySparseSystem.h"

namespace {

using double128 = kvsDouble128NS::double128;

// Whole digits of diagonal / pivot; pivots that are not positive (tolerated in a buckling iteration) and
// unusable ratios are left out, they have been reported already.
int lost_digits(double diagonal, double pivot)
{
    const double ratio = diagonal / pivot;
    // The tests are negated so that NaN fails them as well. A zero pivot has already made the
    // ratio infinite or NaN, and it is dropped here.
    if (!(pivot > 0.0) || !(ratio > 0.0) || !std::isfinite(ratio))
        return 0;
    // Truncates towards zero: diagonal 5000 over pivot 2 is 2500, whose log10 is about 3.4, so 3
    // digits.
    return static_cast<int>(std::log10(ratio));
}

int lost_digits(const double128& diagonal, const double128& pivot)
{
    // Both operands are tested before the division, so a zero pivot never becomes a divisor.
    if (!(pivot > 0) || !(diagonal > 0))
        return 0;
    const double128 digits = log10(diagonal / pivot);
    if (!(fabs(digits) < 100000)) // infinite or NaN
        return 0;
    return static_cast<int>(digits);
}

// Ties a term type to its pair of arrays in the solution data and to its form, so that one class
// template serves both widths.
template <typename T> struct kySkylineArrays;
template <> struct kySkylineArrays<double> {
    static std::vector<double>& terms(kySolutionData& d) { return d.stiffness; }
    static std::vector<double>& diagonal(kySolutionData& d) { return d.diagonalCopy; }
    static constexpr kyGlobalSystem::kyForm form = kyGlobalSystem::kyForm::Skyline64;
};
template <> struct kySkylineArrays<double128> {
    static std::vector<double128>& terms(kySolutionData& d) { return d.stiffness128; }
    static std::vector<double128>& diagonal(kySolutionData& d) { return d.diagonalCopy128; }
    static constexpr kyGlobalSystem::kyForm form = kyGlobalSystem::kyForm::Skyline128;
};

// The term of row q, column p (q <= p, 1-based) is at p + maxa[p] - q.
template <typename T> class kySkylineSystem final : public kyGlobalSystem {
public:
    // Keeps the pointer to the equation count and a reference to the data, not copies, so both
    // must outlive this object.
    kySkylineSystem(const kySystemSource& model, kySolutionData& data) : m_pEquations(model.equations), m_Data(data) {}

    kyForm Form() const override { return kySkylineArrays<T>::form; }
    int Equations() const override { return n(); }
    void Zero() override { std::fill(K().begin(), K().end(), T()); }

    void AddElementMatrix(const int* lv, const double* ke, int count) override
    {
        // Only 64-bit terms with a 64-bit element matrix take the free assembly routine; 128-bit
        // terms go through add(), which widens the values.
        if constexpr (std::is_same_v<T, double>) {
            ::AssembleElementMatrix(nullptr, K().data(), maxa(), lv, ke, count);
        } else {
            add(lv, ke, count);
        }
    }
    void AddElementMatrix(const int* lv, const double128* ke, int count) override { add(lv, ke, count); }
    void AddElementMatrixRows(const int* lv, const double* ke, int count, int rowFrom, int rowTo) override
    {
        add(lv, ke, count, rowFrom, rowTo);
    }
    void AddDiagonal(int e, const double128& value) override { K()[address(e, e)] += static_cast<T>(value); }
    double128 Diagonal(int e) const override { return double128(K()[address(e, e)]); }
    double Term(int r, int c) const override
    {
        // Only the upper half is stored, so a lower term is read as its mirror.
        if (r > c)
            std::swap(r, c);
        const int* a = maxa();
        // Column c occupies maxa[c] up to maxa[c + 1] - 1, diagonal first and then upwards. With
        // maxa[3] = 4 and maxa[4] = 6 it holds rows 3 and 2; row 1 gives 4 + 3 - 1 = 6, outside
        // the profile, hence 0. The test needs maxa to have an entry after the last column.
        if (r < 1 || a[c] + c - r >= a[c + 1])
            return 0.0;
        return static_cast<double>(K()[address(r, c)]);
    }
    double MaxDiagonal() const override
    {
        double largest = 0.0;
        for (int e = 1; e <= n(); ++e) {
            const double k = static_cast<double>(K()[address(e, e)]);
            if (k > largest)
                largest = k;
        }
        return largest;
    }
    // Must run before Factorise, which works in place on the same terms: LostDigits compares this
    // copy with the pivots left in the diagonal slots.
    void KeepDiagonal() override
    {
        std::vector<T>& copy = kySkylineArrays<T>::diagonal(m_Data);
        // Only ever grows the copy; equations index it from 1, so entry 0 stays unused.
        copy.resize(std::max(copy.size(), static_cast<std::size_t>(n()) + 2));
        for (int e = 1; e <= n(); ++e)
            copy[static_cast<std::size_t>(e)] = K()[address(e, e)];
    }

    int Factorise(kyRunControl* model, int comb, bool tolerate) override
    {
        return SkylineSolve(model, K().data(), nullptr, maxa(), n(), comb, kSkylineFactorize, tolerate);
    }
    void Solve(kyRunControl* model, double128* v, int comb) override
    {
        // The terms must already hold the factor from Factorise; this call only asks for the solve
        // step.
        SkylineSolve(model, K().data(), v, maxa(), n(), comb, kSkylineSolve, false);
    }
    void SolveMany(kyRunControl* model, double128* const* v, int count) override
    {
        SkylineSolveMany(model, K().data(), v, count, maxa(), n());
    }
    int LostDigits(int* equation) const override
    {
        int most = 0, at = 0;
        const std::vector<T>& diagonal = kySkylineArrays<T>::diagonal(m_Data);
        const std::vector<T>& k = K();
        const std::size_t count = static_cast<std::size_t>(n());
        // Without a kept diagonal or a profile of sufficient length nothing is compared, and the
        // result is 0 digits at equation 0.
        if (diagonal.size() >= count + 1 && m_Data.maxa.size() >= count + 1)
            for (int i = 1; i <= n(); ++i) {
                const std::size_t a = static_cast<std::size_t>(maxa()[i]);
                if (a >= k.size())
                    break;
                const int r = lost_digits(diagonal[static_cast<std::size_t>(i)], k[a]);
                // The strict test keeps the lowest equation among equals, and ratios below 10
                // never set one.
                if (r > most) {
                    most = r;
                    at = i;
                }
            }
        if (equation)
            *equation = at;
        return most;
    }

private:
    const int* m_pEquations;
    kySolutionData& m_Data;

    int n() const { return *m_pEquations; }
    // Fetched from the data at each call, so a resized array is picked up. As m_Data is a
    // reference, const methods also get writable terms.
    std::vector<T>& K() const { return kySkylineArrays<T>::terms(m_Data); }
    const int* maxa() const { return m_Data.maxa.data(); }
    std::size_t address(int r, int c) const { return static_cast<std::size_t>(maxa()[c] + c - r); }

    // Adds the terms whose row lies in rowFrom..rowTo-1; the defaults take in all valid rows.
    template <typename S> void add(const int* lv, const S* ke, int count, int rowFrom = 1, int rowTo = INT_MAX)
    {
        std::vector<T>& k = K();
        const int* a = maxa();
        for (int i = 1; i <= count; ++i) {
            const int c = lv[i];
            // A stored row never exceeds its column, so a column before rowFrom has nothing to
            // add. With rowFrom at least 1 this also drops the 0 entries of lv.
            if (c < rowFrom)
                continue;
            for (int j = 1; j <= count; ++j) {
                const int r = lv[j];
                // r > c skips the mirror half, so an off-diagonal pair is added once. Two
                // positions with the same equation pass in both orders and sum on the diagonal.
                if (r <= 0 || r > c || r < rowFrom || r >= rowTo)
                    continue;
                // lv counts from 1 but ke from 0. With count 2, lv[1] = 7 and lv[2] = 4, the pair
                // i = 1, j = 2 reads ke[2] and adds it at a[7] + 3.
                k[static_cast<std::size_t>(a[c] + c - r)] += static_cast<T>(ke[(j - 1) * count + (i - 1)]);
            }
        }
    }
};

} // namespace

// Fallback through the virtual Diagonal; the skyline forms override it to read their array
// directly.
double kyGlobalSystem::MaxDiagonal() const
{
    double largest = 0.0;
    for (int e = 1; e <= Equations(); ++e) {
        const double k = static_cast<double>(Diagonal(e));
        if (k > largest)
            largest = k;
    }
    return largest;
}

// Fallback that solves one vector after another, passing -1 as comb because no single combination
// applies to the call.
void kyGlobalSystem::SolveMany(kyRunControl* model, double128* const* v, int count)
{
    for (int k = 0; k < count; ++k)
        Solve(model, v[k], -1);
}

kySolverKind SolverKind(int solverSetting)
{
    switch (solverSetting) {
    case 0:
        return kySolverKind::Skyline64;
    case 2:
        return kySolverKind::Sparse;
    default:
        return kySolverKind::Skyline128;
    }
}

std::unique_ptr<kyGlobalSystem> MakeGlobalSystem(const kySystemSource& model, kySolutionData& data)
{
    const kySolverKind kind = SolverKind(model.solverSetting);
    if (kind == kySolverKind::Sparse && !data.bSkylineRequired)
        return std::make_unique<kySparseSystem>(model, data);
    if (kind == kySolverKind::Skyline64)
        return std::make_unique<kySkylineSystem<double>>(model, data);
    // Also reached by the sparse setting when the data requires a skyline, since its kind matches
    // neither test above.
    return std::make_unique<kySkylineSystem<double128>>(model, data);
}

kyGlobalSystem& GlobalSystem(const kySystemSource& model, kySolutionData& data)
{
    // Once made, the system stays with the data: later calls return it whatever solver setting
    // their model carries.
    if (!data.system)
        data.system = MakeGlobalSystem(model, data);
    return *data.system;
}
