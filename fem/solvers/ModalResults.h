// Lumped masses from the loads of the mass combination, the eigen solution of the frequency run and the
// per-mode response to a design spectrum. Each routine has a double and a double128 twin with the same steps;
// the run picks the twin by the solver setting. Vectors are one-based (entry 0 unused).
#pragma once

#include <array>
#include <vector>

#include "fem/system/kyIntTable.h"
#include "qfloat128/double128.h"
#include "tools/kyElementRecords.h"
#include "tools/kyLoadRecords.h"
#include "tools/kyResultRecords.h"
#include "tools/kySpectrum.h"

class CkyStruct;
class CResponseSpectrumManager;

// Acceleration of gravity in the internal (inch) units.
inline constexpr double kGravity = 386.09;

// mass becomes equations + 1 terms: the gravity-direction load of every node, in absolute value over g, on each
// of the node's translations that has an equation (when convert is set), then the additional masses. The table
// of masses calculated from loads is refilled from the converted part. Returns the number of equations whose
// mass is above 0. Throws kyException for a missing node or an invalid direction.
int BuildMassVector(std::vector<double>& mass, std::vector<kyNdLoad>& loadMasses, const std::vector<kyNdLoad>& masses,
                    int convert, const std::vector<kyNd>& nodes, int equations, const kyIntTable& eqs,
                    const std::vector<kvsDouble128NS::double128>& load, int gravityAxis);
int BuildMassVector(std::vector<kvsDouble128NS::double128>& mass, std::vector<kyNdLoad>& loadMasses,
                    const std::vector<kyNdLoad>& masses, int convert, const std::vector<kyNd>& nodes, int equations,
                    const kyIntTable& eqs, const std::vector<kvsDouble128NS::double128>& load, int gravityAxis);

// The settings of one eigen solution.
struct kyEigenSettings {
    int NROOT = 1;                   // modes to solve
    double RTOL = 0.001;             // eigenvalue tolerance
    int NC = 8;                      // iteration vectors
    int NITEM = 18;                  // maximum subspace iterations
    int IFSS = 1;                    // Sturm sequence check
    std::array<int, 3> directions{}; // X, Y, Z take part in the spectrum step
    int spectrum = 0;                // the response spectrum analysis was requested
};

// Runs the subspace iteration on K (the eigen copy of the stiffness, destroyed) and M, and stores one
// kyEigenResult per mode and, when the spectrum was requested, one kyResponseSpectrumResult per mode.
// errorNorms receives NC + 1 terms. Failures come back as kyException with advice appended.
void SolveModesAndSpectrum(CkyStruct& model, std::vector<kyEigenResult>& eigen,
                           std::vector<kyResponseSpectrumResult>& spectrum, const std::vector<kyNd>& nodes,
                           const kyIntTable& eqs, std::vector<double>& K, const std::vector<double>& M,
                           const std::vector<int>& maxa, int NN, int NWK, const kyEigenSettings& settings,
                           std::vector<double>& errorNorms, const std::array<kySpectrum, 3>& spectra);
void SolveModesAndSpectrum(CkyStruct& model, std::vector<kyEigenResult>& eigen,
                           std::vector<kyResponseSpectrumResult>& spectrum, const std::vector<kyNd>& nodes,
                           const kyIntTable& eqs, std::vector<kvsDouble128NS::double128>& K,
                           const std::vector<kvsDouble128NS::double128>& M, const std::vector<int>& maxa, int NN,
                           int NWK, const kyEigenSettings& settings, std::vector<double>& errorNorms,
                           const std::array<kySpectrum, 3>& spectra);

// Mode `mode` (column of R, eigenvalue EIGV[mode]) under the spectrum of direction 0..2: the modal
// displacements u, the inertia forces F = K u with the unfactored stiffness, and the participation ratio
// L^2 / Mn / Mt of the direction (0 without mass in it). u and F have NN + 1 terms.
void ModalSpectrumResponse(const std::vector<kyNd>& nodes, const kyIntTable& eqs, const double* Ksaved, const double* M,
                           const int* maxa, double** R, const double* EIGV, int NN, int NWK, const kySpectrum& spectrum,
                           int direction, int mode, const CResponseSpectrumManager& library, double* u, double* F,
                           double& ratio);
void ModalSpectrumResponse(const std::vector<kyNd>& nodes, const kyIntTable& eqs,
                           const kvsDouble128NS::double128* Ksaved, const kvsDouble128NS::double128* M, const int* maxa,
                           kvsDouble128NS::double128** R, const kvsDouble128NS::double128* EIGV, int NN, int NWK,
                           const kySpectrum& spectrum, int direction, int mode, const CResponseSpectrumManager& library,
                           kvsDouble128NS::double128* u, kvsDouble128NS::double128* F, double& ratio);
