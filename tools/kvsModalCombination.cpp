/*
 * Combines per-mode responses through templates that see a record only as a numbered run of
 * doubles, supplied by Components. A call for a record type enters through an overload generated
 * by the macro and goes on to abssum, srss or cqc, which start from an empty record, fill each
 * component and give it the sign of the same component in the reference mode. Plain numbers have
 * their own short versions of the same rules. The directional sums reuse the component access to
 * scale and add. Nothing is kept between calls.
 */
#include "tools/kvsModalCombination.h"

#include <cmath>
#include <cstddef>

#include "tools/kyException.h"

namespace {

// Which doubles of a record are combined, and what an empty (identity) record looks like.
template <typename R> struct Components;

// T may be const or not and the returned reference follows it, so one accessor serves get() for
// reading and the combination loops for writing.
template <> struct Components<kyResult6Val> {
    static constexpr int count = 6;
    template <typename T> static auto& at(T& r, int k) { return r.values[k]; }
    static kyResult6Val empty() { return kyResult6Val(); }
};

template <> struct Components<kyVMD> {
    static constexpr int count = 8;
    template <typename T> static auto& at(T& r, int k)
    {
        // The order here gives k its meaning and count sizes the table; raising count without
        // adding a field would leave a null member pointer at the end.
        static constexpr double kyVMD::*fields[count] = {&kyVMD::Fx, &kyVMD::Fy, &kyVMD::Fz, &kyVMD::Mx,
                                                         &kyVMD::My, &kyVMD::Mz, &kyVMD::Dy, &kyVMD::Dz};
        return r.*fields[k];
    }
    static kyVMD empty() { return kyVMD(); }
};

template <> struct Components<kyShellStress> {
    static constexpr int count = 5 * 3 + 5 * 5 + 2 * 5 * 6 + 4 * 2 + 4 * 3;
    template <typename T> static auto& at(T& r, int k)
    {
        // Each block takes its share of k and passes on the rest less its own size: 15 membrane,
        // 25 plate, 60 stress, then 8 and 12 nodal values. For example, k = 77 becomes 62, then
        // 37, which is stress[1][1][1].
        if (k < 15)
            return r.membrane[k / 3][k % 3];
        k -= 15;
        if (k < 25)
            return r.plate[k / 5][k % 5];
        k -= 25;
        // k / 6 counts rows 0 to 9 across both halves, and % 5 brings the second half back to rows
        // 0 to 4.
        if (k < 60)
            return r.stress[k / 30][k / 6 % 5][k % 6];
        k -= 60;
        if (k < 8)
            return r.membraneNodal[k / 2][k % 2];
        k -= 8;
        return r.plateNodal[k / 3][k % 3];
    }
    static kyShellStress empty() { return kyShellStress(); }
};
// Pins the sum of the block sizes in count; the offsets in at() are written out separately and
// must be changed along with it.
static_assert(Components<kyShellStress>::count == 120);

template <> struct Components<kyBrickStress> {
    static constexpr int count = 54;
    template <typename T> static auto& at(T& r, int k) { return r.stress[k / 6][k % 6]; }
    static kyBrickStress empty() { return kyBrickStress(); }
};

template <> struct Components<kyMultiDofConstraintForce> {
    static constexpr int count = 2;
    template <typename T> static auto& at(T& r, int k) { return k == 0 ? r.value1 : r.value2; }
    static kyMultiDofConstraintForce empty() { return kyMultiDofConstraintForce(); }
};

template <typename R> double get(const R& r, int k)
{
    return Components<R>::at(r, k);
}

template <typename R> bool has_reference(const std::vector<R>& modal, int reference)
{
    return reference >= 0 && static_cast<std::size_t>(reference) < modal.size();
}

// Sign that the reference mode lends to component k; +1 without a reference.
template <typename R> double reference_sign(const std::vector<R>& modal, int reference, int k)
{
    // A reference component of exactly 0 also gives +1, so the sign factor never wipes out a
    // combined value.
    return has_reference(modal, reference) ? get_sign(get(modal[reference], k)) : 1.0;
}

// Extra frequencies are accepted and ignored, since the loops run over the modes.
void check_omega(std::size_t modes, const std::vector<double>& omega)
{
    // Reading past the frequencies would combine with garbage; refuse instead.
    if (omega.size() < modes)
        throw kyException(kyFormat("CQC combination of %zu modes with %zu frequencies", modes, omega.size()));
}

// Rounding can leave a CQC sum a hair below zero where the true value is zero.
double root(double x)
{
    // NaN fails the comparison and passes on to the root, so it stays visible in the result.
    return std::sqrt(x < 0.0 ? 0.0 : x);
}

template <typename R> R abssum(const std::vector<R>& modal, int reference)
{
    using C = Components<R>;
    R out = C::empty();
    for (int k = 0; k < C::count; ++k) {
        // One sign serves the whole component, not each mode: responses 3 and -4 with reference 1
        // give 3 x -1 + 4 x -1 = -7.
        const double s = reference_sign(modal, reference, k);
        double sum = 0.0;
        for (const R& m : modal)
            sum += std::fabs(get(m, k)) * s;
        C::at(out, k) = sum;
    }
    return out;
}

template <typename R> R srss(const std::vector<R>& modal, int reference)
{
    using C = Components<R>;
    R out = C::empty();
    for (int k = 0; k < C::count; ++k) {
        double x = 0.0;
        for (const R& m : modal)
            x += get(m, k) * get(m, k);
        // Squaring loses the signs, so the reference puts one back: 3 and -4 with reference 1 give
        // sqrt(9 + 16) = 5, then -5.
        C::at(out, k) = std::sqrt(x) * reference_sign(modal, reference, k);
    }
    return out;
}

template <typename R>
R cqc(const std::vector<R>& modal, const std::vector<double>& omega, double damping, int reference)
{
    // Tested before check_omega, so a call without damping may pass no frequencies at all.
    if (0.0 >= damping)
        return srss(modal, reference);
    check_omega(modal.size(), omega);
    using C = Components<R>;
    R out = C::empty(); // holds the double sums until the roots are taken
    const std::size_t n = modal.size();
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j) {
            // Computed once per pair of modes and shared by all components. For i == j the ratio
            // is 1 and rho is 1, so the diagonal alone is the SRSS sum; the other pairs add or
            // take away according to the signs of the two responses.
            const double rho = cqc_correlation(omega[i] / omega[j], damping);
            for (int k = 0; k < C::count; ++k)
                C::at(out, k) += rho * get(modal[i], k) * get(modal[j], k);
        }
    // The roots wait until every pair is in, because the terms add up under the root and single
    // cross terms can be negative. The sign is read from modal, so overwriting out does not
    // disturb it.
    for (int k = 0; k < C::count; ++k)
        C::at(out, k) = root(C::at(out, k)) * reference_sign(modal, reference, k);
    return out;
}

template <typename R> R sign_record(const std::vector<R>& modal, int reference)
{
    // Hands back a copy of the whole reference record, identity fields included, unlike the
    // combined records.
    return has_reference(modal, reference) ? modal[reference] : Components<R>::empty();
}

template <typename R> void add_directional(R& total, const R& part, const double* factors, int direction)
{
    const double f = factors[direction];
    // Accumulates, so total must hold its starting values before the first direction is added.
    // direction is not checked and must be a valid index into factors.
    for (int k = 0; k < Components<R>::count; ++k)
        Components<R>::at(total, k) += get(part, k) * f;
}

} // namespace

double get_sign(double x)
{
    return x >= 0.0 ? 1.0 : -1.0;
}

double get_sign_r(const std::vector<double>& modal, int reference)
{
    // Despite the name this is the response itself; the 0.0 for a missing reference becomes +1
    // when the callers pass it to get_sign.
    return has_reference(modal, reference) ? modal[reference] : 0.0;
}

double cqc_correlation(double r, double damping)
{
    const double z2 = damping * damping;
    // Gives the same value for r and 1 / r, so the order of a pair does not matter. With damping
    // 0.05, r = 1 gives 1 and r = 2 gives 0.1697 / 9.18, about 0.018. Zero damping at r = 1 would
    // be 0 / 0, which the CQC callers avoid by switching to SRSS.
    return std::pow(r, 1.5) * (r + 1) * (8 * z2) / ((4 * z2) * r * (r + 1) * (r + 1) + (1 - r * r) * (1 - r * r));
}

double calc_modal_abssum(const std::vector<double>& modal, const std::vector<double>&, double, int reference)
{
    const double s = get_sign(get_sign_r(modal, reference));
    double sum = 0.0;
    for (double a : modal)
        sum += std::fabs(a) * s;
    return sum;
}

double calc_modal_srss(const std::vector<double>& modal, const std::vector<double>&, double, int reference)
{
    double x = 0.0;
    for (double a : modal)
        x += a * a;
    return std::sqrt(x) * get_sign(get_sign_r(modal, reference));
}

double calc_modal_cqc(const std::vector<double>& modal, const std::vector<double>& omega, double damping, int reference)
{
    if (0.0 >= damping)
        return calc_modal_srss(modal, omega, damping, reference);
    check_omega(modal.size(), omega);
    const std::size_t n = modal.size();
    double x = 0.0;
    // Visits each pair in both orders, which supplies the factor 2 of the cross terms. Two modes
    // of equal frequency with 3 and -4 give 9 + 16 - 12 - 12 = 1, so the root is 1 where SRSS
    // gives 5.
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j)
            x += cqc_correlation(omega[i] / omega[j], damping) * modal[i] * modal[j];
    return root(x) * get_sign(get_sign_r(modal, reference));
}

// The templates are local to this source, so each record type needs real functions matching the
// header. A new type takes a Components specialisation, the header declarations and one more use
// of this macro.
#define KY_DEFINE_RULES(R)                                                                                             \
    R get_sign_r(const std::vector<R>& modal, int reference)                                                           \
    {                                                                                                                  \
        return sign_record(modal, reference);                                                                          \
    }                                                                                                                  \
    R calc_modal_abssum(const std::vector<R>& modal, const std::vector<double>&, double, int reference)                \
    {                                                                                                                  \
        return abssum(modal, reference);                                                                               \
    }                                                                                                                  \
    R calc_modal_srss(const std::vector<R>& modal, const std::vector<double>&, double, int reference)                  \
    {                                                                                                                  \
        return srss(modal, reference);                                                                                 \
    }                                                                                                                  \
    R calc_modal_cqc(const std::vector<R>& modal, const std::vector<double>& omega, double damping, int reference)     \
    {                                                                                                                  \
        return cqc(modal, omega, damping, reference);                                                                  \
    }

KY_DEFINE_RULES(kyResult6Val)
KY_DEFINE_RULES(kyVMD)
KY_DEFINE_RULES(kyShellStress)
KY_DEFINE_RULES(kyBrickStress)
KY_DEFINE_RULES(kyMultiDofConstraintForce)

#undef KY_DEFINE_RULES

void addDirectionalStress(kyVMD& total, const kyVMD& part, const double* factors, int direction)
{
    add_directional(total, part, factors, direction);
}

void addDirectionalStress(kyShellStress& total, const kyShellStress& part, const double* factors, int direction)
{
    // The one factor scales all 120 components, nodal values as well as stresses.
    add_directional(total, part, factors, direction);
}

void addDirectionalStress(kyBrickStress& total, const kyBrickStress& part, const double* factors, int direction)
{
    add_directional(total, part, factors, direction);
}
