// Small models with closed-form answers for the batch runs, in the default pound-inch units. With
// OSTREL_WRITE_TEST_MODELS set to a folder, the batch end-to-end tests write them there; that is how the
// files in tests/models/ are made.
#pragma once

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/CMainDoc.h"
#include "testsupport/kyModelFixtures.h"

namespace batch_models {

enum { UX, UY, UZ, RX, RY, RZ };
using Doc = std::unique_ptr<CMainDoc>;

constexpr double E = 2.9e7, NU = 0.3, G = E / (2.0 * (1.0 + NU));
constexpr double A = 10.0, AS = 8.0, I = 100.0, J = 200.0;
constexpr double g = 386.09; // in/s^2

// One weightless material and section, one load case "L1" in one combination "C1", no self weight, shear
// deformation off; everything else of the default model removed.
Doc bare(const char* name);

// Cantilever of length L along X fixed at node 1, tip load P along Y at node 2, with shear deformation.
constexpr double kCantileverL = 120.0, kCantileverP = -1000.0;
inline Doc cantilever()
{
    Doc d = bare("Cantilever under a tip load");
    d->m_bShearDeformation = 1;
    d->m_Nodes = {node(1, 0), node(2, kCantileverL)};
    d->m_Members = {member(1, 1, 2)};
    d->m_Supports = {support(1, "111111")};
    d->m_CaseLoads[0].ndLoads = {nodal(2, UY, kCantileverP)};
    return d;
}
inline double cantileverTipDeflection()
{
    const double P = kCantileverP, L = kCantileverL;
    return P * L * L * L / (3 * E * I) + P * L / (G * AS);
}

// Simply supported span L in two members, so that node 2 is at mid-span; uniform load w along Y.
constexpr double kBeamL = 240.0, kBeamW = -10.0;
inline Doc simpleBeam()
{
    Doc d = bare("Simply supported beam under a uniform load");
    d->m_Nodes = {node(1, 0), node(2, kBeamL / 2), node(3, kBeamL)};
    d->m_Members = {member(1, 1, 2), member(2, 2, 3)};
    d->m_Supports = {support(1, "111100"), support(3, "011000")};
    d->m_CaseLoads[0].lnLoads = {uniform(1, kBeamW), uniform(2, kBeamW)};
    return d;
}

// One square four-node shell of side a and thickness t in the X-Y plane, pulled along X by P spread over
// the edge x = a; the edge x = 0 is held along X only (node 1 also along Y), so the plate is in uniform
// uniaxial tension: every corner of the loaded edge moves P / (E t), the lateral contraction is nu times the
// strain.
constexpr double kPlateA = 48.0, kPlateT = 0.5, kPlateP = 12000.0;
inline Doc plate()
{
    Doc d = bare("One plate in uniaxial tension");
    d->m_Thicknesses[0].fThick = kPlateT;
    d->m_Nodes = {node(1, 0, 0), node(2, kPlateA, 0), node(3, kPlateA, kPlateA), node(4, 0, kPlateA)};
    d->m_Shell4s = {shell4(1, 1, 2, 3, 4)};
    d->m_Supports = {support(1, "111111"), support(2, "001111"), support(3, "001111"), support(4, "101111")};
    d->m_CaseLoads[0].ndLoads = {nodal(2, UX, kPlateP / 2), nodal(3, UX, kPlateP / 2)};
    return d;
}

// Ten members along X with a uniform weight per length lumped at the nodes (half at the tip), bending in the
// X-Y plane; masses from the gravity loads of combination C1.
constexpr int kModalMembers = 10;
constexpr double kModalH = 120.0, kModalWeight = 2.0; // lb/in
inline Doc modalCantilever()
{
    Doc d = bare("Cantilever with lumped masses for its modes");
    d->m_Supports = {support(1, "111111")};
    for (int k = 0; k <= kModalMembers; ++k) {
        d->m_Nodes.push_back(node(k + 1, k * kModalH));
        if (k > 0) {
            d->m_Members.push_back(member(k, k, k + 1));
            d->m_Supports.push_back(support(k + 1, "001110"));
            const double w = kModalWeight * kModalH * (k == kModalMembers ? 0.5 : 1.0);
            d->m_CaseLoads[0].ndLoads.push_back(nodal(k + 1, UY, -w));
        }
    }
    d->m_nModes = 3;
    return d;
}
// Euler-Bernoulli frequency of mode i (0-based) of the continuous cantilever, in Hz.
inline double modalCantileverFrequency(int i)
{
    const double beta[3] = {1.875104, 4.694091, 7.854757};
    const double L = kModalMembers * kModalH, m = kModalWeight / g;
    return beta[i] * beta[i] * std::sqrt(E * I / (m * std::pow(L, 4))) / (2 * 3.14159265358979323846);
}

// The model file of a document; false when the file could not be written.
bool writeModel(CMainDoc& d, const std::filesystem::path& path);

} // namespace batch_models
