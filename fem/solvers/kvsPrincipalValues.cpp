/*
 * Finds principal values of stress states and lists the elements that have none.
 * PrincipalStresses3D builds a symmetric 3 x 3 matrix, diagonalises it with jacobi, orders the
 * result with eigsrt and takes the von Mises value from it. ElementsWithoutPrincipalValues runs
 * that chain on the bricks and the plane formula on the four-node shells, keeping the numbers of
 * elements where a value is not finite or the rotations did not converge.
 */
#include "fem/solvers/kvsPrincipalValues.h"

#include <cmath>
#include <utility>
#include <vector>

#include "fem/model/kyCombResult.h"
#include "fem/system/kySolverThreads.h"
#include "tools/kvsGeneralTools.h"
#include "tools/kvsParallel.h"

// The plane form of VonMises3D with the third value 0. For s1 = 100 and s2 = -100 the sum is 10000
// + 40000 + 10000, half of it 30000 and the root about 173.2.
double VonMises2D(double s1, double s2)
{
    return std::sqrt((s2 * s2 + (s1 - s2) * (s1 - s2) + s1 * s1) / 2.0);
}

double VonMises3D(double s1, double s2, double s3)
{
    return std::sqrt(((s1 - s2) * (s1 - s2) + (s2 - s3) * (s2 - s3) + (s1 - s3) * (s1 - s3)) / 2.0);
}

namespace {

// Equals x' = c x - s y and y' = s x + c y, since 1 - s tau = c when tau = s / (1 + c). Writing it
// as a small correction to the old value loses less to rounding. Both old values are saved first
// because each result needs both.
void rotate(double& x, double& y, double s, double tau)
{
    const double g = x;
    const double h = y;
    x = g - s * (h + g * tau);
    y = h + s * (g - h * tau);
}

} // namespace

bool jacobi(double a[3][3], double d[3], double v[3][3], int* rotations)
{
    constexpr int n = 3;
    double b[n], z[n];
    for (int p = 0; p < n; ++p) {
        for (int q = 0; q < n; ++q)
            v[p][q] = p == q ? 1.0 : 0.0;
        b[p] = d[p] = a[p][p];
        z[p] = 0.0;
    }
    int count = 0;
    for (int sweep = 1; sweep <= 50; ++sweep) {
        // Only the upper triangle is read and kept up to date. A NaN here never compares equal to
        // 0, so such a state runs through all 50 sweeps and returns false.
        const double sm = std::fabs(a[0][1]) + std::fabs(a[0][2]) + std::fabs(a[1][2]);
        if (sm == 0.0) {
            if (rotations)
                *rotations = count;
            return true;
        }
        // The first three sweeps leave small terms alone and spend rotations on the large ones:
        // with sm = 9 a term must exceed 0.2. Later sweeps rotate every nonzero term that is not
        // dropped.
        const double threshold = sweep < 4 ? 0.2 * sm / (n * n) : 0.0;
        for (int p = 0; p < n - 1; ++p)
            for (int q = p + 1; q < n; ++q) {
                const double g = 100.0 * std::fabs(a[p][q]);
                // Past the fourth sweep a term too small to change either diagonal term is dropped.
                if (sweep > 4 && std::fabs(d[p]) + g == std::fabs(d[p]) && std::fabs(d[q]) + g == std::fabs(d[q])) {
                    a[p][q] = 0.0;
                } else if (std::fabs(a[p][q]) > threshold) {
                    double h = d[q] - d[p];
                    double t;
                    // When h dwarfs the term, theta squared could overflow, so t takes its limit 1
                    // / (2 theta). Otherwise t is the smaller root of t^2 + 2 theta t - 1 = 0, a
                    // turn of at most 45 degrees. Diagonal terms 2 and 2 with a term of 1 give
                    // theta = 0, t = 1 and new diagonal terms 1 and 3.
                    if (std::fabs(h) + g == std::fabs(h)) {
                        t = a[p][q] / h;
                    } else {
                        const double theta = 0.5 * h / a[p][q];
                        t = 1.0 / (std::fabs(theta) + std::sqrt(1.0 + theta * theta));
                        if (theta < 0.0)
                            t = -t;
                    }
                    const double c = 1.0 / std::sqrt(1.0 + t * t);
                    const double s = t * c;
                    const double tau = s / (1.0 + c);
                    h = t * a[p][q];
                    z[p] -= h;
                    z[q] += h;
                    d[p] -= h;
                    d[q] += h;
                    a[p][q] = 0.0;
                    // The three loops follow the upper triangle around row and column p and q.
                    // With n = 3 each rotation changes just one remaining term, found by one of
                    // them.
                    for (int j = 0; j < p; ++j)
                        rotate(a[j][p], a[j][q], s, tau);
                    for (int j = p + 1; j < q; ++j)
                        rotate(a[p][j], a[j][q], s, tau);
                    for (int j = q + 1; j < n; ++j)
                        rotate(a[p][j], a[q][j], s, tau);
                    for (int j = 0; j < n; ++j)
                        rotate(v[j][p], v[j][q], s, tau);
                    ++count;
                }
            }
        // Rebuilds the diagonal from its value at the start of the sweep plus the summed changes,
        // so rounding from the single updates does not pile up in d.
        for (int p = 0; p < n; ++p) {
            b[p] += z[p];
            d[p] = b[p];
            z[p] = 0.0;
        }
    }
    if (rotations)
        *rotations = count;
    return false;
}

void eigsrt(double d[3], double v[3][3])
{
    for (int i = 0; i < 2; ++i) {
        int k = i;
        // With >= the later of equal values wins: 1, 3, 3 swaps the first and last and becomes 3,
        // 3, 1.
        for (int j = i + 1; j < 3; ++j)
            if (d[j] >= d[k])
                k = j;
        if (k != i) {
            std::swap(d[k], d[i]);
            for (int row = 0; row < 3; ++row)
                std::swap(v[row][i], v[row][k]);
        }
    }
}

kyPrincipalStress3D PrincipalStresses3D(double sx, double sy, double sz, double sxy, double syz, double sxz)
{
    double a[3][3] = {{sx, sxy, sxz}, {sxy, sy, syz}, {sxz, syz, sz}};
    double d[3], v[3][3];
    kyPrincipalStress3D r;
    r.converged = jacobi(a, d, v);
    eigsrt(d, v);
    for (int i = 0; i < 3; ++i) {
        r.s[i] = d[i];
        r.v1[i] = v[i][0];
        r.v3[i] = v[i][2];
    }
    r.vonMises = VonMises3D(d[0], d[1], d[2]);
    return r;
}

kyElementsWithoutPrincipalValues ElementsWithoutPrincipalValues(const kyCombResult& r)
{
    kyElementsWithoutPrincipalValues out;
    auto plane = [](double sx, double sy, double sxy) {
        double s1 = 0.0, s2 = 0.0, angle = 0.0;
        Calc_Principal_Stress_2D(s1, s2, angle, sx, sy, sxy);
        return std::isfinite(s1) && std::isfinite(s2) && std::isfinite(VonMises2D(s1, s2));
    };
    // Each shell is looked at on the threads and named here in order.
    const std::size_t shells = r.shell4Stresses.size();
    // One char per shell, not vector<bool>, whose neighbouring bits share a word that two threads
    // could write at once.
    std::vector<char> missing(shells, 0);
    ParallelRanges(shells, ProfileSolverThreads(), [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            const kyShellStress& s = r.shell4Stresses[i];
            bool found = true;
            for (int p = 0; p < 5 && found; ++p) {
                found = plane(s.membrane[p][0], s.membrane[p][1], s.membrane[p][2]) &&
                        plane(s.plate[p][0], s.plate[p][1], s.plate[p][2]);
                // Here the shear term is at index 3, while membrane and plate have it at 2.
                for (int face = 0; face < 2 && found; ++face)
                    found = plane(s.stress[face][p][0], s.stress[face][p][1], s.stress[face][p][3]);
            }
            missing[i] = found ? 0 : 1;
        }
    });
    for (std::size_t i = 0; i < shells; ++i)
        if (missing[i])
            out.shells.push_back(r.shell4Stresses[i].number);
    for (const kyBrickStress& b : r.brickStresses) {
        bool found = true;
        for (int p = 0; p < 9 && found; ++p) {
            const double* st = b.stress[p];
            const kyPrincipalStress3D ps = PrincipalStresses3D(st[0], st[1], st[2], st[3], st[4], st[5]);
            // Convergence alone is not enough: a diagonal matrix converges at once even with an
            // infinite term, and finite values near 1e155 overflow when von Mises squares their
            // differences.
            found = ps.converged && std::isfinite(ps.vonMises) && std::isfinite(ps.s[0]) && std::isfinite(ps.s[1]) &&
                    std::isfinite(ps.s[2]);
        }
        if (!found)
            out.bricks.push_back(b.number);
    }
    return out;
}
