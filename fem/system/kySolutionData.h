// Working storage of one analysis run: skyline profile and stiffness in 64 or 128 bits, their copies
// for the eigen solution, the masses, the element location vectors and the sparse matrix.
// Everything is owned here and freed with the record; an empty array is an absent one.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "fem/system/kyGlobalSystem.h"
#include "fem/system/kyIntTable.h"
#include "fem/system/kySparseSolver.h"
#include "qfloat128/double128.h"

// Sparse assembly store: smaller 0-based equation index, then the larger, to the value (one triangle only).
using kySparseStore = std::map<int, std::map<int, double>>;

struct kySolutionData {
    using double128 = kvsDouble128NS::double128;

    std::vector<double> diagonalCopy;       // equations + 2 terms, 64-bit solver
    std::vector<double128> diagonalCopy128; // 128-bit solver
    // Skyline addresses: the term of row q, column p (q <= p, 1-based) is at p + maxa[p] - q.
    std::vector<int> maxa;            // equations + 2 terms
    std::vector<std::int64_t> maxa64; // the same in 64 bits, to detect overflow of the int ones
    std::vector<double> stiffness;    // skyline terms + 1, entry 0 unused
    std::vector<double128> stiffness128;
    // Location vectors, one row per element from 1: 1-based equation numbers, 0 for no equation.
    kyIntTable memberLM;        // 12 per member
    kyIntTable shell3LM;        // never built: 3-node shells are not analysed
    kyIntTable shell4LM;        // 24
    kyIntTable brickLM;         // 24
    kyIntTable linkLM;          // 12 per diaphragm link
    kyIntTable constraintLM;    // 2 per multi-DOF constraint
    kyIntTable coupledSpringLM; // 6
    std::vector<int> columnHeights;
    std::vector<double> eigenStiffness; // untouched copy of the stiffness for the eigen solution
    std::vector<double128> eigenStiffness128;
    std::vector<double> mass; // lumped, equations + 1 terms, used from 1
    std::vector<double128> mass128;
    // Set by the frequency run: skyline storage even under the sparse solver setting.
    int bSkylineRequired = 0;
    kyLowerCsc sparseMatrix; // the sparse form's terms
    // The run's global system over these arrays (GlobalSystem makes it on first use).
    mutable std::unique_ptr<kyGlobalSystem> system;

    kySolutionData() = default;
    // Large arrays; a copy is never wanted.
    kySolutionData(const kySolutionData&) = delete;
    kySolutionData& operator=(const kySolutionData&) = delete;
};
