#include "fem/model/kvsDiaphragm.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "fem/model/CkyStruct.h"
#include "fem/model/kvsRecordLookup.h"
#include "fem/system/kyGlobalSystem.h"
#include "fem/system/kySolutionData.h"
#include "tools/kvsPolygon.h"
#include "tools/kyException.h"
#include "tools/kyPlane.h"

namespace {

using double128 = kvsDiaphragm::double128;

constexpr int kLinkDofs = 12;
constexpr int kLinkTerms = kLinkDofs * kLinkDofs;

bool is_finite(double v)
{
    return std::isfinite(v);
}
bool is_finite(const double128& v)
{
    return !kvsDouble128NS::isnan(v) && !kvsDouble128NS::isinf(v);
}
double128 square_root(const double128& v)
{
    return kvsDouble128NS::sqrt(v);
}
double square_root(double v)
{
    return std::sqrt(v);
}

// Degrees of freedom of the link in its local axes: ux uy uz rx ry rz at A, then at B.
template <typename S>
void fill_link_stiffness(S* k, const kyLink& link, const kyNd& a, const kyNd& b, const kyMat& material,
                         const kySect& section, double factor)
{
    const S dx = S(b.x) - S(a.x);
    const S dy = S(b.y) - S(a.y);
    const S dz = S(b.z) - S(a.z);
    const S L = square_root(dx * dx + dy * dy + dz * dz);
    const S axial = S(material.E) * S(section.A) * S(factor) / L;
    const S flexural = S(material.E) * S(std::max(section.Iz, section.Iy)) * S(factor);
    const S k12 = S(12) * flexural / (L * L * L);
    const S k6 = S(6) * flexural / (L * L);
    const S k4 = S(4) * flexural / L;
    const S k2 = S(2) * flexural / L;
    // A zero length, or one so short that the terms overflow, would put infinities into the global matrix.
    if (L == S(0) || !is_finite(axial) || !is_finite(k12))
        throw kyException(
            kyFormat("Invalid rigid link %d: nodes %d and %d are coincident", link.number, a.number, b.number));

    std::fill(k, k + kLinkTerms, S(0));
    auto set = [k](int i, int j, const S& v) {
        k[i * kLinkDofs + j] = v;
        k[j * kLinkDofs + i] = v;
    };
    enum { uxA = 0, uzA = 2, ryA = 4, uxB = 6, uzB = 8, ryB = 10 };
    set(uxA, uxA, axial);
    set(uxB, uxB, axial);
    set(uxA, uxB, -axial);
    set(uzA, uzA, k12);
    set(uzB, uzB, k12);
    set(uzA, uzB, -k12);
    set(uzA, ryA, -k6);
    set(uzA, ryB, -k6);
    set(ryA, uzB, k6);
    set(uzB, ryB, k6);
    set(ryA, ryA, k4);
    set(ryB, ryB, k4);
    set(ryA, ryB, k2);
}

// K = T' k T with T four copies of R down the diagonal; R's rows are the local axes.
template <typename S> void rotate_to_global(S* K, const S* k, const S (&R)[3][3])
{
    S kT[kLinkTerms];
    for (int i = 0; i < kLinkDofs; ++i)
        for (int j = 0; j < kLinkDofs; ++j) {
            const int block = j / 3 * 3;
            S sum = S(0);
            for (int e = 0; e < 3; ++e)
                sum += k[i * kLinkDofs + block + e] * R[e][j % 3];
            kT[i * kLinkDofs + j] = sum;
        }
    for (int i = 0; i < kLinkDofs; ++i)
        for (int j = 0; j < kLinkDofs; ++j) {
            const int block = i / 3 * 3;
            S sum = S(0);
            for (int c = 0; c < 3; ++c)
                sum += R[c][i % 3] * kT[(block + c) * kLinkDofs + j];
            K[i * kLinkDofs + j] = sum;
        }
}

void local_axes(double (&R)[3][3], const kyNd& a, const kyNd& b, const kyPoint& normal)
{
    kyPoint x(b.x - a.x, b.y - a.y, b.z - a.z);
    kyPoint y = normal;
    kyPoint z;
    cross(z, x, y);
    normalize(x);
    normalize(y);
    normalize(z);
    const kyPoint rows[3] = {x, y, z};
    calc_cos(R, rows);
}

} // namespace

kvsDiaphragm::kvsDiaphragm(CkyStruct* pModel) : model(pModel) {}

bool kvsDiaphragm::Setup(const kyDiaphragm& d)
{
    nodes.clear();
    diaphragm = d;
    const int numbers[4] = {d.node1, d.node2, d.node3, d.node4};
    kyPoint p[4];
    for (int i = 0; i < 4; ++i) {
        kyNd n;
        GetRecordById(n, model->m_Nodes, numbers[i]);
        p[i] = kyPoint(n.x, n.y, n.z);
    }
    auto invalid = [&](const char* reason) {
        throw kyException(kyFormat("Invalid diaphragm defined by node (%d, %d, %d, %d): %s", numbers[0], numbers[1],
                                   numbers[2], numbers[3], reason));
    };

    const kyPlane plane(p[0], p[1], p[2], 0.0);
    if (5e-7 * calc_distance(p[1], p[2]) > calc_distance(p[0], p[1], p[2]))
        invalid("first three nodes are colinear");

    double m[3][3];
    plane.calc_cos(m);
    for (int i = 0; i < 4; ++i) {
        corners[i] = p[i];
        transform_point(&corners[i], m);
        corners[i].z = 0.0;
    }
    area = std::fabs(::area(corners.data(), 4));
    if (area == 0.0)
        invalid("zero diaphragm area");
    if (plane.distance(p[3]) >= 5e-7 * std::sqrt(area))
        invalid("diaphragm area not coplanar");
    for (int i = 0; i < 3; ++i)
        axes[i] = kyPoint(m[i][0], m[i][1], m[i][2]);

    const double tol = std::max(5e-7 * std::sqrt(area), model->m_dTolerance);
    for (const kyNd& n : model->m_Nodes) {
        const kyPoint global(n.x, n.y, n.z);
        kyPoint local = global;
        transform_point(&local, m);
        local.z = 0.0;
        if (plane.distance(global) > tol)
            continue;
        if (!inpolygon(corners.data(), 4, local) && !onpolygon(corners.data(), 4, local, tol))
            continue;
        kyNd copy = n;
        copy.x = local.x;
        copy.y = local.y;
        copy.z = 0.0;
        nodes.push_back(copy);
    }
    return true;
}

void kvsDiaphragm::LinkStiffness(double* k, const kyLink& link, const kyNd& a, const kyNd& b) const
{
    fill_link_stiffness(k, link, a, b, material, section, model->m_dDiaphragmFactor);
}

void kvsDiaphragm::LinkStiffness(double128* k, const kyLink& link, const kyNd& a, const kyNd& b) const
{
    fill_link_stiffness(k, link, a, b, material, section, model->m_dDiaphragmFactor);
}

void kvsDiaphragm::AssembleLinkStiffness(kySolutionData& data)
{
    material = kyMat(-1);
    double bestModulus = 0.0;
    for (const kyMat& m : model->m_Materials)
        if (m.E > bestModulus) {
            bestModulus = m.E;
            material = m;
        }
    section = kySect(-1);
    double bestInertia = 0.0;
    for (const kySect& s : model->m_Sections)
        if (s.Iz > bestInertia || s.Iy > bestInertia) {
            bestInertia = std::max(s.Iz, s.Iy);
            section = s;
        }

    const std::vector<kyLink>& links = model->m_DiaphragmLinks;
    if (links.empty())
        return;
    if (data.linkLM.rows() < static_cast<int>(links.size()) || data.linkLM.columns() < kLinkDofs ||
        data.linkLM.low() != 1)
        throw std::logic_error("rigid link location vectors missing");

    kyGlobalSystem& system = GlobalSystem(*model, data);
    // The links of the 128-bit setting are computed in 128 bits; those of the frequency run under the sparse
    // setting, which runs on the 128-bit skyline, in doubles.
    const bool quad = system.Wide() && SolverKind(*model) != kySolverKind::Sparse;

    for (std::size_t n = 0; n < links.size(); ++n) {
        const kyLink& link = links[n];
        kyNd a;
        kyNd b;
        GetRecordById(a, model->m_Nodes, link.node1);
        GetRecordById(b, model->m_Nodes, link.node2);
        double R[3][3];
        local_axes(R, a, b, link.linkPoint);
        const bool identity = R[0][0] == 1.0 && R[1][1] == 1.0 && R[2][2] == 1.0;

        int lv[kLinkDofs + 1] = {};
        const auto row = data.linkLM[static_cast<int>(n) + 1];
        for (int i = 1; i <= kLinkDofs; ++i)
            lv[i] = row[i];

        if (quad) {
            double128 k[kLinkTerms];
            LinkStiffness(k, link, a, b);
            if (identity) {
                system.AddElementMatrix(lv, k, kLinkDofs);
            } else {
                double128 R128[3][3];
                for (int i = 0; i < 3; ++i)
                    for (int j = 0; j < 3; ++j)
                        R128[i][j] = double128(R[i][j]);
                double128 K[kLinkTerms];
                rotate_to_global(K, k, R128);
                system.AddElementMatrix(lv, K, kLinkDofs);
            }
            continue;
        }
        double k[kLinkTerms];
        LinkStiffness(k, link, a, b);
        double K[kLinkTerms];
        if (identity)
            std::copy(k, k + kLinkTerms, K);
        else
            rotate_to_global(K, k, R);
        system.AddElementMatrix(lv, K, kLinkDofs);
    }
}
