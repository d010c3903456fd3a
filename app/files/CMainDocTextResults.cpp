// Plain text results of a command-line batch run, for other programs to read: the static results of every
// load combination and the modes of the frequency analysis.
#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <functional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/shell/CMainDoc.h"
#include "app/shell/kvsReplaceFile.h"
#include "fem/model/CkyStruct.h"
#include "fem/solvers/kySolverThreads.h"
#include "tools/kvsHost.h"
#include "tools/kvsPlainFile.h"
#include "tools/kvsText.h"
#include "tools/kvsTextBuffer.h"

namespace {

// The file is written under a temporary name and renamed when whole, so a run stopped while writing, or a
// write that fails midway, leaves no partial file for a reader to take as complete. body returns false
// when there are no results to write: the file is then removed.
bool write_results(const std::string& fileName, const std::function<bool(std::ostream&)>& body)
{
    const kyReplaceResult r = ReplaceFile(fileName, true, [&body](std::ostream& os) {
        os << std::scientific;
        os.precision(6);
        return body(os) ? kyReplaceBody::Keep : kyReplaceBody::NothingToKeep;
    });
    switch (r) {
    case kyReplaceResult::Replaced:
        return true;
    case kyReplaceResult::Removed:
        return false; // the run has said why there are no results
    default: {
        const int cause = errno;
        GetHost().MessageBox(
            kyFormat("Error writing file %s", fileName.c_str()) +
                (r == kyReplaceResult::NotRegular ? std::string(kNotRegularFileNote) : WriteFailureNote(cause)),
            "Ostrel", kyMB_OK, kyMB_ICONERROR, kyIDOK);
        return false;
    }
    }
}

using Build = std::function<void(kyTextBuffer&)>;

void put_values(kyTextBuffer& t, std::span<const double> values)
{
    for (std::size_t k = 0; k < values.size(); ++k) {
        if (k)
            t.put(',');
        t.put_e6(values[k]);
    }
    t.put('\n');
}

void put_six(kyTextBuffer& t, const kyResult6Val& r)
{
    t.put_int(r.number);
    t.put(',');
    put_values(t, r.values);
}

void put_count(kyTextBuffer& t, std::size_t count, std::string_view before, std::string_view what, std::size_t comb)
{
    t.put_int(count);
    t.put(before);
    t.put(what);
    t.put_int(comb);
    t.put(']');
    t.put('\n');
}

// The pieces of one list: its count line, then its records a few thousand at a time, each piece about a
// megabyte of text at most, so that the threads share long lists and memory stays bounded.
template <typename T, typename F>
void add_list(std::vector<Build>& pieces, const std::vector<T>& list, std::size_t perPiece, Build head, F record)
{
    pieces.push_back(std::move(head));
    for (std::size_t from = 0; from < list.size(); from += perPiece) {
        const std::size_t to = std::min(list.size(), from + perPiece);
        pieces.push_back([&list, from, to, record](kyTextBuffer& t) {
            for (std::size_t k = from; k < to; ++k)
                record(t, list[k]);
        });
    }
}

void add_six_list(std::vector<Build>& pieces, const std::vector<kyResult6Val>& list, const char* what, std::size_t comb)
{
    add_list(
        pieces, list, 8192, [&list, what, comb](kyTextBuffer& t) { put_count(t, list.size(), ", [", what, comb); },
        [](kyTextBuffer& t, const kyResult6Val& r) { put_six(t, r); });
}

void put_constraint_force(kyTextBuffer& t, const kyMultiDofConstraintForce& f)
{
    t.put_int(f.number);
    t.put(',');
    t.put_int(f.node1);
    t.put(',');
    t.put_int(f.dof1);
    t.put(',');
    t.put_e6(f.value1);
    t.put(',');
    t.put_int(f.node2);
    t.put(',');
    t.put_int(f.dof2);
    t.put(',');
    t.put_e6(f.value2);
    t.put('\n');
}

void put_shell_stress(kyTextBuffer& t, const kyShellStress& s)
{
    t.put_int(s.number);
    t.put(",[shell id]\n");
    for (const auto& row : s.membrane)
        put_values(t, row);
    for (const auto& row : s.plate)
        put_values(t, row);
    for (const auto& surface : s.stress)
        for (const auto& row : surface)
            put_values(t, row);
    // Per corner: the in-plane nodal forces, then the out-of-plane ones.
    for (int node = 0; node < 4; ++node) {
        const double corner[5] = {s.membraneNodal[node][0], s.membraneNodal[node][1], s.plateNodal[node][0],
                                  s.plateNodal[node][1], s.plateNodal[node][2]};
        put_values(t, corner);
    }
}

void put_brick_stress(kyTextBuffer& t, const kyBrickStress& b)
{
    t.put_int(b.number);
    t.put(",[brick id]\n");
    for (const auto& row : b.stress)
        put_values(t, row);
}

void put_member_diagram(kyTextBuffer& t, const kyBmVMD& d)
{
    t.put_int(d.number);
    t.put(',');
    t.put_int(d.stations.size());
    t.put(", [member id, number of segmental points]\n");
    for (const kyVMD& p : d.stations) {
        t.put_e6(p.position);
        t.put(", ");
        const double rest[8] = {p.Fx, p.Fy, p.Fz, p.Mx, p.My, p.Mz, p.Dy, p.Dz};
        put_values(t, rest);
    }
}

void add_combination(std::vector<Build>& pieces, const kyCombResult& r, std::size_t i)
{
    add_six_list(pieces, r.displacements, "number of nodes for nodal displacements under load combination ", i);
    add_six_list(pieces, r.reactions, "number of nodes for support reactions under load combination ", i);
    add_list(
        pieces, r.constraintForces, 8192,
        [&r, i](kyTextBuffer& t) {
            put_count(t, r.constraintForces.size(), ", [",
                      "number of multi-dof constraint forces under load combination ", i);
        },
        put_constraint_force);
    add_six_list(pieces, r.nodalSpringReactions, "number of nodes for nodal spring reactions under load combination ",
                 i);
    add_six_list(pieces, r.coupledSpringReactions,
                 "number of nodes for nodal coupled spring reactions under load combination ", i);
    add_six_list(pieces, r.lineSpringReactions, "number of members for member spring reactions under load combination ",
                 i);
    add_six_list(pieces, r.shell4SpringReactions, "number of shells for shell spring reactions under load combination ",
                 i);
    add_list(
        pieces, r.shell4Stresses, 512,
        [&r, i](kyTextBuffer& t) {
            put_count(t, r.shell4Stresses.size(), ", [", "number of shells for shell stress under load combination ",
                      i);
        },
        put_shell_stress);
    add_list(
        pieces, r.brickStresses, 1024,
        [&r, i](kyTextBuffer& t) {
            put_count(t, r.brickStresses.size(), ", [", "number of bricks for brick stress under load combination ", i);
        },
        put_brick_stress);
    add_list(
        pieces, r.memberDiagrams, 512,
        [&r, i](kyTextBuffer& t) {
            put_count(t, r.memberDiagrams.size(), ",[",
                      "number of members for member segmental forces, moments and local deflection under load "
                      "combination ",
                      i);
        },
        put_member_diagram);
    pieces.push_back([](kyTextBuffer& t) { t.put('\n'); });
}

// The pieces built on the solver's threads and written in order.
void write_pieces(std::ostream& os, const std::vector<Build>& pieces)
{
    BuildTextInOrder(
        pieces.size(), ProfileSolverThreads(CkyStruct::GetNumberOfCPUs()),
        [&pieces](std::size_t i, kyTextBuffer& t) { pieces[i](t); },
        [&os](std::string_view text) { os.write(text.data(), static_cast<std::streamsize>(text.size())); });
}

} // namespace

bool CMainDoc::WriteStaticResultsText(const std::string& fileName)
{
    return write_results(fileName, [this](std::ostream& os) { return WriteStaticResultsText(os); });
}

bool CMainDoc::WriteEigenResultsText(const std::string& fileName)
{
    return write_results(fileName, [this](std::ostream& os) { return WriteEigenResultsText(os); });
}

bool CMainDoc::WriteStaticResultsText(std::ostream& os) const
{
    os << m_CombResults.size() << ", [Number of load combinations]\n\n";
    // A combination the run gave up on makes the whole run a failed one: results with a hole in them are no
    // answer for a program that reads them.
    const bool unsolved =
        std::any_of(m_CombResults.begin(), m_CombResults.end(), [](const kyCombResult& r) { return r.unsolved; });
    if (unsolved || (!m_CombResults.empty() && m_CombResults.front().displacements.empty()))
        return false;

    std::vector<Build> pieces;
    for (std::size_t i = 0; i < m_CombResults.size(); ++i)
        add_combination(pieces, m_CombResults[i], i);
    write_pieces(os, pieces);
    return true;
}

bool CMainDoc::WriteEigenResultsText(std::ostream& os) const
{
    if (m_EigenResults.empty())
        return false;

    os << m_EigenResults.size() << ", [number of eigen values]\n\n";
    std::vector<Build> pieces;
    for (const kyEigenResult& e : m_EigenResults) {
        // One entry per node is expected; a shorter shape is written as far as it goes, with its own count.
        const std::size_t n = std::min(m_Nodes.size(), e.shape.size());
        pieces.push_back([&e, n](kyTextBuffer& t) {
            t.put_e6(e.eigenvalue);
            t.put(',');
            t.put_e6(e.errorMeasure);
            t.put(", [eigen value, error measure]\n");
            t.put_int(n);
            t.put(",[number of nodes in eigen vector for eigen value ");
            t.put_e6(e.eigenvalue);
            t.put("]\n");
        });
        for (std::size_t from = 0; from < n; from += 8192)
            pieces.push_back([&e, from, to = std::min(n, from + 8192)](kyTextBuffer& t) {
                for (std::size_t k = from; k < to; ++k)
                    put_six(t, e.shape[k]);
            });
        pieces.push_back([](kyTextBuffer& t) { t.put('\n'); });
    }
    write_pieces(os, pieces);
    return true;
}
