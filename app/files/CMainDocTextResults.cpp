// Plain text results of a command-line batch run, for other programs to read: the static results of every
// load combination and the modes of the frequency analysis.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <ostream>
#include <span>
#include <string>

#include "app/shell/CMainDoc.h"
#include "app/shell/kvsReplaceFile.h"
#include "tools/kvsHost.h"
#include "tools/kvsPlainFile.h"
#include "tools/kvsText.h"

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
    default:
        GetHost().MessageBox(kyFormat("Error writing file %s", fileName.c_str()) +
                                 (r == kyReplaceResult::NotRegular ? kNotRegularFileNote : ""),
                             "Ostrel", kyMB_OK, kyMB_ICONERROR, kyIDOK);
        return false;
    }
}

void write_values(std::ostream& os, std::span<const double> values)
{
    for (std::size_t k = 0; k < values.size(); ++k) {
        if (k)
            os << ',';
        os << values[k];
    }
    os << '\n';
}

void write_six(std::ostream& os, const kyResult6Val& r)
{
    os << r.number << ',';
    write_values(os, r.values);
}

void write_six_list(std::ostream& os, const std::vector<kyResult6Val>& list, const char* what, std::size_t comb)
{
    os << list.size() << ", [" << what << " under load combination " << comb << "]\n";
    for (const kyResult6Val& r : list)
        write_six(os, r);
}

void write_constraint_forces(std::ostream& os, const std::vector<kyMultiDofConstraintForce>& list, std::size_t comb)
{
    os << list.size() << ", [number of multi-dof constraint forces under load combination " << comb << "]\n";
    for (const kyMultiDofConstraintForce& f : list)
        os << f.number << ',' << f.node1 << ',' << f.dof1 << ',' << f.value1 << ',' << f.node2 << ',' << f.dof2 << ','
           << f.value2 << '\n';
}

void write_shell_stresses(std::ostream& os, const std::vector<kyShellStress>& list, std::size_t comb)
{
    os << list.size() << ", [number of shells for shell stress under load combination " << comb << "]\n";
    for (const kyShellStress& s : list) {
        os << s.number << ",[shell id]\n";
        for (const auto& row : s.membrane)
            write_values(os, row);
        for (const auto& row : s.plate)
            write_values(os, row);
        for (const auto& surface : s.stress)
            for (const auto& row : surface)
                write_values(os, row);
        // Per corner: the in-plane nodal forces, then the out-of-plane ones.
        for (int node = 0; node < 4; ++node) {
            const double corner[5] = {s.membraneNodal[node][0], s.membraneNodal[node][1], s.plateNodal[node][0],
                                      s.plateNodal[node][1], s.plateNodal[node][2]};
            write_values(os, corner);
        }
    }
}

void write_brick_stresses(std::ostream& os, const std::vector<kyBrickStress>& list, std::size_t comb)
{
    os << list.size() << ", [number of bricks for brick stress under load combination " << comb << "]\n";
    for (const kyBrickStress& b : list) {
        os << b.number << ",[brick id]\n";
        for (const auto& row : b.stress)
            write_values(os, row);
    }
}

void write_member_diagrams(std::ostream& os, const std::vector<kyBmVMD>& list, std::size_t comb)
{
    os << list.size()
       << ",[number of members for member segmental forces, moments and local deflection under load "
          "combination "
       << comb << "]\n";
    for (const kyBmVMD& d : list) {
        os << d.number << ',' << d.stations.size() << ", [member id, number of segmental points]\n";
        for (const kyVMD& p : d.stations)
            os << p.position << ", " << p.Fx << ',' << p.Fy << ',' << p.Fz << ',' << p.Mx << ',' << p.My << ',' << p.Mz
               << ',' << p.Dy << ',' << p.Dz << '\n';
    }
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

    for (std::size_t i = 0; i < m_CombResults.size(); ++i) {
        const kyCombResult& r = m_CombResults[i];
        write_six_list(os, r.displacements, "number of nodes for nodal displacements", i);
        write_six_list(os, r.reactions, "number of nodes for support reactions", i);
        write_constraint_forces(os, r.constraintForces, i);
        write_six_list(os, r.nodalSpringReactions, "number of nodes for nodal spring reactions", i);
        write_six_list(os, r.coupledSpringReactions, "number of nodes for nodal coupled spring reactions", i);
        write_six_list(os, r.lineSpringReactions, "number of members for member spring reactions", i);
        write_six_list(os, r.shell4SpringReactions, "number of shells for shell spring reactions", i);
        write_shell_stresses(os, r.shell4Stresses, i);
        write_brick_stresses(os, r.brickStresses, i);
        write_member_diagrams(os, r.memberDiagrams, i);
        os << '\n';
    }
    return true;
}

bool CMainDoc::WriteEigenResultsText(std::ostream& os) const
{
    if (m_EigenResults.empty())
        return false;

    os << m_EigenResults.size() << ", [number of eigen values]\n\n";
    for (const kyEigenResult& e : m_EigenResults) {
        os << e.eigenvalue << ',' << e.errorMeasure << ", [eigen value, error measure]\n";
        // One entry per node is expected; a shorter shape is written as far as it goes, with its own count.
        const std::size_t n = std::min(m_Nodes.size(), e.shape.size());
        os << n << ",[number of nodes in eigen vector for eigen value " << e.eigenvalue << "]\n";
        for (std::size_t k = 0; k < n; ++k)
            write_six(os, e.shape[k]);
        os << '\n';
    }
    return true;
}
