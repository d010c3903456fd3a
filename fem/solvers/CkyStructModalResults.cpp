// Lumped masses, the eigen solution of the frequency run and the modal response to a design spectrum.
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "fem/model/CkyStruct.h"
#include "fem/solvers/CResponseSpectrumManager.h"
#include "fem/solvers/ModalResults.h"
#include "fem/solvers/SubspaceIteration.h"
#include "fem/system/SkylineProfile.h"
#include "fem/system/kyMatrix.h"
#include "tools/kvsText.h"
#include "tools/kyException.h"

namespace {

using kvsDouble128NS::double128;

// Declared without a generic body: just the two specializations below exist, so a call with
// another type fails at link time instead of getting a matrix of the wrong precision.
template <typename T> kyMatrixT<T> make_matrix(int rows, int cols);
template <> kyMatrixT<double> make_matrix<double>(int rows, int cols)
{
    return alloc_matrix(rows, cols, 1);
}
template <> kyMatrixT<double128> make_matrix<double128>(int rows, int cols)
{
    return alloc_matrix128(rows, cols);
}

// Lumps the masses on the equations, in three steps whose order matters: masses from loads, a
// record of them in loadMasses, then the additional masses on top. Equation numbers start at 1,
// and 0 or less means the node has no equation in that direction. Returns how many equations ended
// with a positive mass.
template <typename T>
int build_mass_vector(std::vector<T>& mass, std::vector<kyNdLoad>& loadMasses, const std::vector<kyNdLoad>& masses,
                      int convert, const std::vector<kyNd>& nodes, int equations, const kyIntTable& eqs,
                      const std::vector<double128>& load, int gravityAxis)
{
    mass.assign(static_cast<std::size_t>(equations) + 1, T(0));
    const int nodeCount = static_cast<int>(nodes.size());
    if (convert) {
        // An axis outside X, Y, Z would read another table row and make masses of the wrong loads.
        if (gravityAxis < 0 || gravityAxis > 2)
            throw kyException(kyFormat("Invalid gravity direction %d", gravityAxis));
        // The division runs in 128 bits even when T is double; only the finished mass is narrowed.
        const double128 g(kGravity);
        for (int j = 1; j <= nodeCount; ++j) {
            // Only the load term along the gravity axis is read. A node without an equation there
            // gets no converted mass in the other directions either.
            const int e = eqs[gravityAxis + 1][j];
            if (e <= 0 || static_cast<std::size_t>(e) >= load.size())
                continue;
            // The absolute value makes the sign of the gravity axis irrelevant: a load term of -3
            // kGravity gives a mass of 3.
            const T m = static_cast<T>(fabs(load[static_cast<std::size_t>(e)]) / g);
            // A mass resists motion along X, Y and Z alike, so the one value goes to each
            // translation that has an equation. Rotations get nothing from loads.
            for (int k = 1; k <= 3; ++k)
                if (const int t = eqs[k][j]; t > 0)
                    mass[static_cast<std::size_t>(t)] += m;
        }
    }
    // Recorded before the additional masses are added, so that loadMasses holds the share from the
    // loads alone. Without conversion the vector is still all zero here and the list ends empty.
    loadMasses.clear();
    for (int j = 1; j <= nodeCount; ++j)
        for (int k = 1; k <= 3; ++k) {
            const int e = eqs[k][j];
            if (e <= 0 || mass[static_cast<std::size_t>(e)] == T(0))
                continue;
            kyNdLoad r(nodes[static_cast<std::size_t>(j - 1)].number);
            // Table rows count directions from 1, records from 0: row 3 becomes direction 2, Z.
            r.direction = k - 1;
            r.value = static_cast<double>(mass[static_cast<std::size_t>(e)]);
            loadMasses.push_back(r);
        }
    // Additional masses may also act on rotations, directions 3 to 5. They add to what the loads
    // gave, and one on a direction without an equation is dropped.
    for (const kyNdLoad& a : masses) {
        // Keeps the row index below within 1 to 6. Both output vectors have already been changed
        // when this throws.
        if (a.direction < 0 || a.direction > 5)
            throw kyException(
                kyFormat("Invalid direction %d of the additional mass at node %d", a.direction, a.number));
        const int e = eqs[a.direction + 1][GetNodeIndex(nodes, a.number)];
        if (e > 0)
            mass[static_cast<std::size_t>(e)] += T(std::fabs(a.value));
    }
    int count = 0;
    for (int e = 1; e <= equations; ++e)
        if (mass[static_cast<std::size_t>(e)] > T(0))
            ++count;
    return count;
}

// One record per node in node order with the vector's terms at the node's six equations, 0 without one.
template <typename Get>
std::vector<kyResult6Val> per_node(const std::vector<kyNd>& nodes, const kyIntTable& eqs, Get get)
{
    std::vector<kyResult6Val> out;
    out.reserve(nodes.size());
    for (std::size_t j = 0; j < nodes.size(); ++j) {
        kyResult6Val r(nodes[j].number);
        // Values count from 0 but table rows and columns from 1: value 2 of the first node comes
        // from eqs[3][1]. The getter is called with positive equation numbers only.
        for (int k = 0; k < 6; ++k)
            if (const int e = eqs[k + 1][static_cast<int>(j) + 1]; e > 0)
                r.values[k] = static_cast<double>(get(e));
        out.push_back(r);
    }
    return out;
}

// Peak response of one mode to a spectrum along one direction (0 to 2): displacements in u, the
// matching forces in F, and in ratio the share of the mass the mode moves. Arrays are indexed from
// 1, so u and F need NN + 1 terms; term 0 of u is not written here.
template <typename T>
void modal_spectrum_response(const std::vector<kyNd>& nodes, const kyIntTable& eqs, const T* Ksaved, const T* M,
                             const int* maxa, T** R, const T* EIGV, int NN, int NWK, const kySpectrum& spectrum,
                             int direction, int mode, const CResponseSpectrumManager& library, T* u, T* F,
                             double& ratio)
{
    // The influence vector: 1 at each equation in the direction of shaking, 0 elsewhere. Mt sums
    // the mass at those same equations, which makes it the total that ratio is measured against.
    std::vector<T> r(static_cast<std::size_t>(NN) + 1, T(0));
    T Mt(0);
    for (std::size_t j = 0; j < nodes.size(); ++j)
        if (const int e = eqs[direction + 1][static_cast<int>(j) + 1]; e > 0) {
            r[static_cast<std::size_t>(e)] = T(1);
            Mt += M[e];
        }
    // The eigenvalue is the squared circular frequency, so the period is 2 pi over its root:
    // 39.478 gives a period of 1. This holds for a positive eigenvalue only.
    const T lambda = EIGV[mode];
    const T period = T(6.283185308) / sqrt(lambda);
    const double Sa = library.GetValue(spectrum, static_cast<double>(period));
    // L is the mode's coupling with the ground motion, Mn its generalized mass. Masses 2 and 1
    // with shape terms 1 and 2, all in the direction, give L = 2 + 2 = 4 and Mn = 2 + 4 = 6.
    T L(0), Mn(0);
    for (int e = 1; e <= NN; ++e) {
        L += R[e][mode] * M[e] * r[static_cast<std::size_t>(e)];
        Mn += R[e][mode] * M[e] * R[e][mode];
    }
    // Sa counts in multiples of gravity, and dividing the acceleration by the eigenvalue gives a
    // displacement. With Sa = 0.2, eigenvalue 100 and L / Mn = 0.5 the factor is 0.001 kGravity.
    // Doubling the shape halves L / Mn, so u does not depend on how the shapes are scaled.
    const T factor = static_cast<T>(static_cast<double>(T(Sa) * T(kGravity) / lambda * (L / Mn)));
    for (int e = 1; e <= NN; ++e)
        u[e] = factor * R[e][mode];
    // The effective modal mass. In the example of masses 2 and 1 it is 16 / 6 = 2.667 of a total
    // of 3, a ratio of 0.889. A direction without mass reports 0 instead of dividing by zero.
    const double participation = static_cast<double>(L * L / Mn);
    ratio = Mt > T(0) ? participation / static_cast<double>(Mt) : 0.0;
    // For an exact mode, stiffness times displacement equals the inertia forces. This needs the
    // assembled stiffness, not a factor of it.
    MatrixTimesVector(F, Ksaved, u, maxa, NN, NWK);
}

// Pieces of a single text, appended in this order to every failure message; the line breaks at
// their start belong to it.
const char* const kAdvice[4] = {
    "\nYou may try to solve for fewer number of eigen modes",
    "\nand/or use more number of iteration vectors (from Run | Frequency Analysis)",
    "\nand/or use 128-bit precision in solver(from Run | Analysis Options).",
    "\n\nIf the model contains rigid diaphragm, try to adjust the diaphragm stiffness factor to a smaller value "
    "(from Settings | Data Options)"};

// Runs the subspace iteration, then the optional spectrum response, then stores the modes. The old
// eigen and spectrum results are cleared only after the iteration has returned, so a failure in it
// leaves them alone, while errorNorms is reset at once. A kyException or lack of memory ends in
// one kyException with advice added.
template <typename T>
void solve_modes_and_spectrum(CkyStruct& model, std::vector<kyEigenResult>& eigen,
                              std::vector<kyResponseSpectrumResult>& spectrumResults, const std::vector<kyNd>& nodes,
                              const kyIntTable& eqs, std::vector<T>& K, const std::vector<T>& M,
                              const std::vector<int>& maxa, int NN, int NWK, const kyEigenSettings& s,
                              std::vector<double>& errorNorms, const std::array<kySpectrum, 3>& spectra)
{
    // NNC is the size of a packed triangle of an NC by NC symmetric matrix: NC = 8 gives 36. NROOT
    // must not exceed NC, since eigenvalues and error norms are kept for NC vectors.
    const int NC = s.NC, NROOT = s.NROOT, NNC = NC * (NC + 1) / 2;
    errorNorms.assign(static_cast<std::size_t>(NC) + 1, 0.0);
    std::string failure;
    try {
        // Taken before the iteration receives K as a writable array; the spectrum forces are later
        // computed from this stiffness.
        const kySharedCopy<T> saved(K.data(), K.size());
        kyMatrixT<T> R = make_matrix<T>(NN, NC), VEC = make_matrix<T>(NC, NC);
        // An empty matrix means the allocation failed; throwing here sends it through the same
        // handler as a failed vector.
        if (R.empty() || VEC.empty())
            throw std::bad_alloc();
        // One term more than asked for, because indices run from 1 to size.
        auto vec = [](int size) { return std::vector<T>(static_cast<std::size_t>(size) + 1, T(0)); };
        std::vector<T> EIGV = vec(NC), D = vec(NC), RTOLV = vec(NC), BUP = vec(NC), BLO = vec(NC), BUPC = vec(NC);
        std::vector<T> TT = vec(NN), W = vec(NN), Q = vec(NN), AR = vec(NNC), BR = vec(NNC);
        int IFSS = s.IFSS;
        SubspaceIteration(&model, saved.data(), K.data(), M.data(), maxa.data(), R.rows(), EIGV.data(), TT.data(),
                          W.data(), AR.data(), BR.data(), VEC.rows(), D.data(), RTOLV.data(), BUP.data(), BLO.data(),
                          BUPC.data(), Q.data(), NN, NN + 1, NWK, NN, NROOT, s.RTOL, NC, NNC, s.NITEM, IFSS,
                          errorNorms.data());

        if (s.spectrum) {
            model.list_msg("Performing Response Spectrum Analysis", "...");
            spectrumResults.clear();
            std::vector<T> u = vec(NN), F = vec(NN);
            const CResponseSpectrumManager& library = CResponseSpectrumManager::Instance();
            for (int i = 1; i <= NROOT; ++i) {
                kyResponseSpectrumResult result;
                result.eigenvalue = static_cast<double>(EIGV[static_cast<std::size_t>(i)]);
                // All three directions are stored for each mode, so that index d keeps its
                // meaning. One that is not requested stores zeros and a ratio of 0.
                for (int d = 0; d < 3; ++d) {
                    // The two vectors are reused for every mode and direction; without clearing, a
                    // skipped direction would store the values of the one before.
                    std::fill(u.begin(), u.end(), T(0));
                    std::fill(F.begin(), F.end(), T(0));
                    double ratio = 0.0;
                    if (s.directions[static_cast<std::size_t>(d)])
                        modal_spectrum_response(nodes, eqs, saved.data(), M.data(), maxa.data(), R.rows(), EIGV.data(),
                                                NN, NWK, spectra[static_cast<std::size_t>(d)], d, i, library, u.data(),
                                                F.data(), ratio);
                    result.modalDisplacements[d] =
                        per_node(nodes, eqs, [&](int e) { return u[static_cast<std::size_t>(e)]; });
                    result.inertialForces[d] =
                        per_node(nodes, eqs, [&](int e) { return F[static_cast<std::size_t>(e)]; });
                    result.participation[d] = ratio;
                }
                spectrumResults.push_back(std::move(result));
            }
        }

        eigen.clear();
        for (int i = 1; i <= NROOT; ++i) {
            kyEigenResult mode;
            mode.eigenvalue = static_cast<double>(EIGV[static_cast<std::size_t>(i)]);
            mode.errorMeasure = errorNorms[static_cast<std::size_t>(i)];
            mode.shape = per_node(nodes, eqs, [&](int e) { return R[e][i]; });
            eigen.push_back(std::move(mode));
        }
        // Success leaves here; everything after the handlers belongs to a failed run.
        return;
    } catch (const kyException& e) {
        failure = e.message;
    } catch (const std::bad_alloc&) {
        failure = "Out of memory";
    }
    // In 64 bits the iteration vectors lose the diaphragms' stiff freedoms to rounding when the subspace has to
    // hold them; no setting of the iteration mends that, so the text says what does.
    if (sizeof(T) == sizeof(double) && !model.m_DiaphragmLinks.empty() &&
        failure.rfind("MATRICES NOT POSITIVE DEFINITE IN JACOBI", 0) == 0)
        failure +=
            "\nThe 64-bit solver cannot tell the stiff freedoms of the rigid diaphragms apart. Run the frequency "
            "analysis with the 128-bit solver (Run | Analysis Options), or lower the diaphragm stiffness factor "
            "(Settings | Data Options).";
    // The text grows with each pass, so the trace shows it four times, the last time complete.
    for (const char* line : kAdvice) {
        failure += line;
        DebugTrace("%s", failure.c_str());
    }
    // Listed for the user first, then thrown with the same full text for the caller.
    model.list_msg(failure, "ERROR");
    throw kyException(failure);
}

} // namespace

// The overloads pick the precision of the masses; the loads come in 128 bits for both.
int BuildMassVector(std::vector<double>& mass, std::vector<kyNdLoad>& loadMasses, const std::vector<kyNdLoad>& masses,
                    int convert, const std::vector<kyNd>& nodes, int equations, const kyIntTable& eqs,
                    const std::vector<double128>& load, int gravityAxis)
{
    return build_mass_vector(mass, loadMasses, masses, convert, nodes, equations, eqs, load, gravityAxis);
}

int BuildMassVector(std::vector<double128>& mass, std::vector<kyNdLoad>& loadMasses,
                    const std::vector<kyNdLoad>& masses, int convert, const std::vector<kyNd>& nodes, int equations,
                    const kyIntTable& eqs, const std::vector<double128>& load, int gravityAxis)
{
    return build_mass_vector(mass, loadMasses, masses, convert, nodes, equations, eqs, load, gravityAxis);
}

// K is not const: the iteration works on the caller's own array, so its contents should not be
// relied on as the stiffness afterwards.
void SolveModesAndSpectrum(CkyStruct& model, std::vector<kyEigenResult>& eigen,
                           std::vector<kyResponseSpectrumResult>& spectrum, const std::vector<kyNd>& nodes,
                           const kyIntTable& eqs, std::vector<double>& K, const std::vector<double>& M,
                           const std::vector<int>& maxa, int NN, int NWK, const kyEigenSettings& settings,
                           std::vector<double>& errorNorms, const std::array<kySpectrum, 3>& spectra)
{
    solve_modes_and_spectrum(model, eigen, spectrum, nodes, eqs, K, M, maxa, NN, NWK, settings, errorNorms, spectra);
}

void SolveModesAndSpectrum(CkyStruct& model, std::vector<kyEigenResult>& eigen,
                           std::vector<kyResponseSpectrumResult>& spectrum, const std::vector<kyNd>& nodes,
                           const kyIntTable& eqs, std::vector<double128>& K, const std::vector<double128>& M,
                           const std::vector<int>& maxa, int NN, int NWK, const kyEigenSettings& settings,
                           std::vector<double>& errorNorms, const std::array<kySpectrum, 3>& spectra)
{
    solve_modes_and_spectrum(model, eigen, spectrum, nodes, eqs, K, M, maxa, NN, NWK, settings, errorNorms, spectra);
}

// Gives access to the response of a single mode, without the iteration; the caller supplies the
// shapes, eigenvalues and assembled stiffness.
void ModalSpectrumResponse(const std::vector<kyNd>& nodes, const kyIntTable& eqs, const double* Ksaved, const double* M,
                           const int* maxa, double** R, const double* EIGV, int NN, int NWK, const kySpectrum& spectrum,
                           int direction, int mode, const CResponseSpectrumManager& library, double* u, double* F,
                           double& ratio)
{
    modal_spectrum_response(nodes, eqs, Ksaved, M, maxa, R, EIGV, NN, NWK, spectrum, direction, mode, library, u, F,
                            ratio);
}

void ModalSpectrumResponse(const std::vector<kyNd>& nodes, const kyIntTable& eqs, const double128* Ksaved,
                           const double128* M, const int* maxa, double128** R, const double128* EIGV, int NN, int NWK,
                           const kySpectrum& spectrum, int direction, int mode, const CResponseSpectrumManager& library,
                           double128* u, double128* F, double& ratio)
{
    modal_spectrum_response(nodes, eqs, Ksaved, M, maxa, R, EIGV, NN, NWK, spectrum, direction, mode, library, u, F,
                            ratio);
}
