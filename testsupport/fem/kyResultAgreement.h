// Whether two solutions of one model agree number by number: each value within `rel` of itself, or of the
// largest value of its kind (one component of one result list), so that rounding noise around zero passes
// and nothing else does. Diagram stations are matched by position: a station placed at a shear zero that
// only rounding created has no partner and is passed over.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "fem/model/kyCombResult.h"

namespace kyResultAgreement {

// Values of one kind from both solutions, compared once all are in.
class kyKind {
public:
    explicit kyKind(std::string name) : m_Name(std::move(name)) {}
    void add(double a, double b, std::string where)
    {
        m_Pairs.push_back({a, b, std::move(where)});
        m_Scale = std::max({m_Scale, std::fabs(a), std::fabs(b)});
    }
    // The number of values that disagree; each is reported.
    int check(double rel) const
    {
        int bad = 0;
        for (const Pair& p : m_Pairs) {
            const double d = std::fabs(p.a - p.b);
            if (d <= rel * std::max(std::fabs(p.a), std::fabs(p.b)) || d <= rel * m_Scale)
                continue;
            if (++bad <= 5)
                ADD_FAILURE() << m_Name << " " << p.where << ": " << p.a << " against " << p.b;
        }
        return bad;
    }

private:
    struct Pair {
        double a, b;
        std::string where;
    };
    std::string m_Name;
    std::vector<Pair> m_Pairs;
    double m_Scale = 0.0;
};

// One kind per list: a component that is zero by statics (a moment at a pin) is rounding noise against the
// others.
inline void compare6(const char* name, const std::vector<kyResult6Val>& a, const std::vector<kyResult6Val>& b,
                     double rel, int& bad)
{
    EXPECT_EQ(a.size(), b.size()) << name;
    kyKind kind(name);
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        for (int k = 0; k < 6; ++k)
            kind.add(a[i].values[k], b[i].values[k], "#" + std::to_string(a[i].number) + "/" + std::to_string(k));
    bad += kind.check(rel);
}

// Every term of a (multi-dimensional) double array member of each record, term by term.
template <typename T, typename F>
void compareArrays(const char* name, const std::vector<T>& a, const std::vector<T>& b, double rel, int& bad, F array)
{
    EXPECT_EQ(a.size(), b.size()) << name;
    if (a.empty() || b.empty())
        return;
    const std::size_t terms = sizeof(array(a[0])) / sizeof(double);
    kyKind kind(name);
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        for (std::size_t k = 0; k < terms; ++k)
            kind.add(reinterpret_cast<const double*>(&array(a[i]))[k], reinterpret_cast<const double*>(&array(b[i]))[k],
                     "#" + std::to_string(i + 1) + "/" + std::to_string(k));
    bad += kind.check(rel);
}

inline void compareForces(const char* name, const std::vector<const kyVMD*>& a, const std::vector<const kyVMD*>& b,
                          double rel, int& bad)
{
    using Part = double kyVMD::*;
    const std::vector<std::vector<Part>> kinds = {
        {&kyVMD::Fx, &kyVMD::Fy, &kyVMD::Fz, &kyVMD::Mx, &kyVMD::My, &kyVMD::Mz}, {&kyVMD::Dy, &kyVMD::Dz}};
    for (const std::vector<Part>& parts : kinds) {
        kyKind kind(name);
        for (std::size_t i = 0; i < a.size(); ++i)
            for (Part part : parts)
                kind.add(a[i]->*part, b[i]->*part, "station " + std::to_string(i));
        bad += kind.check(rel);
    }
}

// The number of values of two results of one combination that disagree.
inline int Disagreements(const kyCombResult& a, const kyCombResult& b, double rel)
{
    int bad = 0;
    compare6("displacement", a.displacements, b.displacements, rel, bad);
    compare6("reaction", a.reactions, b.reactions, rel, bad);
    compare6("nodal spring", a.nodalSpringReactions, b.nodalSpringReactions, rel, bad);
    compare6("coupled spring", a.coupledSpringReactions, b.coupledSpringReactions, rel, bad);
    compare6("line spring", a.lineSpringReactions, b.lineSpringReactions, rel, bad);
    compare6("shell spring", a.shell4SpringReactions, b.shell4SpringReactions, rel, bad);
    compareArrays(
        "shell stress", a.shell4Stresses, b.shell4Stresses, rel, bad,
        [](const kyShellStress& r) -> const auto& { return r.stress; });
    compareArrays(
        "shell membrane force", a.shell4Stresses, b.shell4Stresses, rel, bad,
        [](const kyShellStress& r) -> const auto& { return r.membrane; });
    compareArrays(
        "shell plate moment", a.shell4Stresses, b.shell4Stresses, rel, bad,
        [](const kyShellStress& r) -> const auto& { return r.plate; });
    compareArrays(
        "brick stress", a.brickStresses, b.brickStresses, rel, bad,
        [](const kyBrickStress& r) -> const auto& { return r.stress; });
    EXPECT_EQ(a.constraintForces.size(), b.constraintForces.size());
    kyKind constraints("constraint force");
    for (std::size_t i = 0; i < std::min(a.constraintForces.size(), b.constraintForces.size()); ++i) {
        constraints.add(a.constraintForces[i].value1, b.constraintForces[i].value1, "#" + std::to_string(i + 1));
        constraints.add(a.constraintForces[i].value2, b.constraintForces[i].value2, "#" + std::to_string(i + 1));
    }
    bad += constraints.check(rel);

    EXPECT_EQ(a.memberEndForces.size(), b.memberEndForces.size());
    std::vector<const kyVMD*> ea, eb;
    for (std::size_t i = 0; i < std::min(a.memberEndForces.size(), b.memberEndForces.size()); ++i) {
        ea.insert(ea.end(), {&a.memberEndForces[i].startForces, &a.memberEndForces[i].endForces});
        eb.insert(eb.end(), {&b.memberEndForces[i].startForces, &b.memberEndForces[i].endForces});
    }
    compareForces("member end force", ea, eb, rel, bad);

    EXPECT_EQ(a.memberDiagrams.size(), b.memberDiagrams.size());
    std::vector<const kyVMD*> da, db;
    for (std::size_t i = 0; i < std::min(a.memberDiagrams.size(), b.memberDiagrams.size()); ++i)
        for (const kyVMD& s : a.memberDiagrams[i].stations)
            for (const kyVMD& t : b.memberDiagrams[i].stations)
                if (std::fabs(s.position - t.position) <= 1e-12) {
                    da.push_back(&s);
                    db.push_back(&t);
                    break;
                }
    compareForces("member diagram", da, db, rel, bad);
    return bad;
}

} // namespace kyResultAgreement
