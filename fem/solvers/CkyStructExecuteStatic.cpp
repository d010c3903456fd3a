// The static analysis run: the linear combinations on one factorization, the nonlinear ones (P-delta,
// tension- or compression-only members and springs) by iteration until the stop test ends them.
#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "fem/elements/CkyBmGroup.h"
#include "fem/model/CkyStruct.h"
#include "fem/model/kyRunCopy.h"
#include "fem/solvers/CModalCombination.h"
#include "fem/solvers/kvsFiniteResults.h"
#include "fem/solvers/kvsPrincipalValues.h"
#include "fem/solvers/kvsRunSteps.h"
#include "fem/system/SkylineKernels.h"
#include "fem/system/kyGlobalSystem.h"
#include "fem/system/kySolutionData.h"
#include "fem/system/kySolverThreads.h"
#include "fem/system/kySparseSystem.h"
#include "tools/kvsGeneralTools.h"
#include "tools/kvsHost.h"
#include "tools/kyException.h"

namespace {

using double128 = kvsDouble128NS::double128;

using kvsRunSteps::factorize;
using kvsRunSteps::kDofNames;
using kvsRunSteps::log_line;
using kvsRunSteps::log_seconds;
using kvsRunSteps::phase;
using kvsRunSteps::reduce_and_back_substitute;
using kvsRunSteps::show_error;

const std::string kDashes(128, '-');

// "OocMaxCore" of the profile, in megabytes: the solver cannot work in less than 20.
int OutOfCoreMemoryLimit()
{
    return std::max(20, GetHost().GetProfileInt("Preferences", "OocMaxCore", 2000));
}

// Every linear combination's vector in one pass over the factors; each gets the bits of a solution alone.
void reduce_and_back_substitute_all(CkyStruct& m, kySolutionData& d, const std::vector<int>& combs)
{
    std::vector<double128*> vectors;
    for (int comb : combs)
        vectors.push_back(m.m_LoadVectors[comb].data());
    GlobalSystem(m, d).SolveMany(&m, vectors.data(), static_cast<int>(vectors.size()));
}

std::string comb_title(const CkyStruct& m, int comb)
{
    return kyFormat("LOAD COMBINATION %d: %s", comb + 1, m.m_LoadCombs[comb].label.c_str());
}

const char* const kNotFinite = "The solution holds numbers too large to be analysed (infinite or not a number).\nCheck "
                               "the loads, combination factors, imposed displacements and properties of the model.";

// The combination is given up on: said, its results and solution emptied, and left out of everything after.
void give_up_comb(CkyStruct& m, int comb, const std::string& reason)
{
    const std::string text = kyFormat("Error in solving load combination %d\n%s", comb + 1, reason.c_str());
    show_error(m, text);
    m.list_msg(text, "...");
    log_line(m, text);
    m.m_CombResults[comb].clear();
    m.m_CombResults[comb].unsolved = true;
    m.m_LoadVectors[comb].clear();
}

// Refuses what this version cannot solve before anything in the model changes.
void refuse_unsupported(CkyStruct& m)
{
    auto refuse = [&m](const std::string& text) {
        m.list_msg(text, "NOT OK");
        log_line(m, text);
        throw kyException(text);
    };
    // Three-node shells too: solving without them would drop their stiffness and loads without a word.
    if (!m.m_Shell3s.empty())
        refuse("Shell and brick elements are not supported by this version yet.");
    // A spectrum factor needs modal results and every inertia combination they call for; without them the
    // spectrum share would be missing from the combination, or zero, without a word.
    bool needsSpectrum = false;
    for (const kyLoadComb& c : m.m_LoadCombs)
        if (c.responseSpectrumFactor != 0.0 && !CModalCombination::IsInertiaCombLabel(c.label))
            needsSpectrum = true;
    bool inertiaMissing = m.m_SpectrumResults.empty();
    const int modes = static_cast<int>(m.m_SpectrumResults.size());
    for (int d = 0; d < 3; ++d)
        for (int k = 1; m.m_dDirectionFactor[d] != 0.0 && k <= modes; ++k)
            if (FindCombIndex(m.m_LoadCombs, CModalCombination::InertiaCombLabel(d, k)) < 0)
                inertiaMissing = true;
    if (needsSpectrum && inertiaMissing)
        refuse("The model contains load combinations that have non-zero Response Spectrum Load Factor and "
               "require Response Spectrum Analysis. You must run Response Spectrum Analysis which will run "
               "Static Analysis automatically as well.");
}

// Inactive elements take none of their loads; each element and case that had some is logged, lest the
// loads vanish without a word.
void report_loads_on_inactive(CkyStruct& m)
{
    auto inactive = [](const auto& elements) {
        std::set<int> numbers;
        for (const auto& e : elements)
            if (e.inactive)
                numbers.insert(e.number);
        return numbers;
    };
    const std::set<int> members = inactive(m.m_Members), shells = inactive(m.m_Shell4s);
    const std::set<int> bricks = inactive(m.m_Bricks);
    if (members.empty() && shells.empty() && bricks.empty())
        return;
    bool any = false;
    const std::size_t cases = std::min(m.m_LoadCases.size(), m.m_CaseLoads.size());
    for (std::size_t c = 0; c < cases; ++c) {
        const kyCaseLoad& loads = m.m_CaseLoads[c];
        auto collect = [](std::set<int>& hit, const std::set<int>& off, const auto& records) {
            for (const auto& r : records)
                if (off.count(r.number))
                    hit.insert(r.number);
        };
        auto report = [&](const char* kind, const std::set<int>& hit) {
            for (int n : hit)
                log_line(m, kyFormat("Loads on inactive %s %d in load case %s are ignored", kind, n,
                                     m.m_LoadCases[c].label.c_str()));
            any = any || !hit.empty();
        };
        std::set<int> hit;
        collect(hit, members, loads.ptLoads);
        collect(hit, members, loads.lnLoads);
        collect(hit, members, loads.memberThermalLoads);
        report("member", hit);
        hit.clear();
        collect(hit, shells, loads.shell4Loads);
        collect(hit, shells, loads.shell4ThermalLoads);
        report("shell", hit);
        hit.clear();
        collect(hit, bricks, loads.brickThermalLoads);
        report("brick", hit);
    }
    if (any)
        m.list_msg("Loads on inactive elements are ignored, see log file for details", "WARNING");
}

// A row of the sparse run. With no window to show it (a batch run) it goes to the log, which is then the only
// record of the solver's memory and phases.
void sparse_row(CkyStruct& m, const std::string& message, const std::string& status, bool overwrite = false)
{
    if (overwrite)
        m.list_msg0(message, status);
    else
        m.list_msg(message, status);
    if (!GetHost().HasSolverWindow())
        log_line(m, message + ";  " + status);
}

// Which solver runs, on how many threads: "SolverCPUs" of the profile binds both solvers.
void configure_solver(CkyStruct& m, bool sparse)
{
    const int cpus = CkyStruct::GetNumberOfCPUs();
    const int threads = ProfileSolverThreads(cpus);
    kySkylineKernels::LimitThreads(threads);
    if (!sparse) {
        const char* name = SolverKind(m) == kySolverKind::Skyline64 ? "64-bit skyline" : "128-bit skyline";
        log_line(m,
                 kyFormat("Solver: %s, up to %d thread%s (out of %d)", name, threads, threads == 1 ? "" : "s", cpus));
        return;
    }
    if (m.m_bOutOfCore)
        log_line(m, kyFormat("Solver: 64-bit sparse out of core within %d MB, %d thread%s (out of %d)",
                             OutOfCoreMemoryLimit(), threads, threads == 1 ? "" : "s", cpus));
    else
        log_line(m, kyFormat("Solver: 64-bit sparse, %d thread%s (out of %d)", threads, threads == 1 ? "" : "s", cpus));
    sparse_row(m, "CPUs available for parallel computing", kyFormat("%d (out of %d)", threads, cpus));
    SetSolverThreads(threads);
}

// Shells and bricks whose principal values cannot be found show them as no number in the tables and the
// contours; they are named once, whatever the number of combinations.
void name_elements_without_principal_values(CkyStruct& m)
{
    std::set<int> shells, bricks;
    for (const kyCombResult& r : m.m_CombResults) {
        const kyElementsWithoutPrincipalValues e = ElementsWithoutPrincipalValues(r);
        shells.insert(e.shells.begin(), e.shells.end());
        bricks.insert(e.bricks.begin(), e.bricks.end());
    }
    auto named = [](const char* kind, const std::set<int>& numbers) {
        std::string text = kind;
        int shown = 0;
        for (const int n : numbers) {
            if (++shown > 20) {
                text += kyFormat(" and %d more", static_cast<int>(numbers.size()) - 20);
                break;
            }
            text += kyFormat(" %d", n);
        }
        return text;
    };
    std::string which;
    if (!shells.empty())
        which = named("shells", shells);
    if (!bricks.empty())
        which += (which.empty() ? "" : "; ") + named("bricks", bricks);
    if (!which.empty())
        m.list_msg_and_log("Principal stresses could not be found and are shown as no number for " + which, "WARNING");
}

// The factor goes to disk before anything is assembled, so that a cache folder that cannot be written ends
// the run at once.
void use_out_of_core(CkyStruct& m, kyGlobalSystem& system)
{
    try {
        static_cast<kySparseSystem&>(system).UseOutOfCore(GetHost().UserCacheFolder(), OutOfCoreMemoryLimit());
    } catch (const kyException& e) {
        m.list_msg(e.message, "NOT OK");
        log_line(m, e.message);
        throw;
    }
}

// What the sparse solver is given, before the boundary conditions.
void prepare_sparse(CkyStruct& m, kyGlobalSystem& system)
{
    sparse_row(m, "preparing for sparse solver", "...");
    const std::string stars(101, '*');
    sparse_row(m, stars, "");
    sparse_row(m, "RUNNING 64-BIT FLOATING POINT SPARSE SOLVER ******************************** ", "");
    sparse_row(m, stars, "");
    const auto& sparse = static_cast<const kySparseSystem&>(system);
    const long long terms = static_cast<long long>(sparse.Terms());
    sparse_row(m, "The number of nonzero terms in global stiffness matrix", kyFormat("%lld", terms));
    m.memcheck(m.m_Log, (24 * terms + 4LL * system.Equations()) / 1024);
}

void list_sparse_memory(CkyStruct& m, kyGlobalSystem& system)
{
    const kySparseSolver* solver = static_cast<const kySparseSystem&>(system).Solver();
    if (!solver)
        return;
    sparse_row(m, "Peak memory usage",
               kyFormat(solver->out_of_core() ? "%lld KB [Out-Of-Core]" : "%lld KB [In-Core]",
                        static_cast<long long>(solver->peak_bytes() / 1024)));
    if (!solver->ordering().empty())
        sparse_row(m, "Ordering", solver->ordering());
    sparse_row(m, "Terms in the factor", kyFormat("%.0f", solver->factor_terms()));
    sparse_row(m, "Floating-point operations of the factorization", kyFormat("%.3e", solver->factor_flops()));
}

} // namespace

int CkyStruct::GetNumberOfCPUs()
{
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

int CkyStruct::ExecuteStatic()
{
    if (SolverKind(*this) == kySolverKind::Sparse)
        return ExecuteStaticSparse();
    return RunStatic(false);
}

int CkyStruct::ExecuteStaticSparse()
{
    return RunStatic(true);
}

int CkyStruct::RunStatic(bool sparse)
{
    phase("input checks");
    refuse_unsupported(*this);
    const kyClock::time_point start = GetClock().Now();
    timer(1);

    // The model is left alone until the run hands its results back; a throw leaves it as it was.
    kyRunCopy run(*this, kyRunKind::Static);
    CkyStruct& copy = run.Model();
    if (!kvsRunSteps::input_is_valid(copy, 0)) {
        run.ReturnCheckedInput();
        RepaireData();
        return 0;
    }
    report_loads_on_inactive(copy);
    log_line(copy, "\nSolving...\n");

    phase("units and numbering");
    run.ToInternalUnits();
    const std::vector<kyCombEnd> ends = copy.SolveStatic(sparse);
    phase("run end");
    run.HandBack();
    name_elements_without_principal_values(*this);
    ReportStaticEnds(ends, start);

    if (GetHost().GetProfileInt("Preferences", "LockModel", 0) == 1)
        m_bLocked = 1;
    // The run's copy, with its global system and factor, goes back to the system when the function returns.
    phase("releasing memory");
    return 1;
}

std::vector<CkyStruct::kyCombEnd> CkyStruct::SolveStatic(bool sparse)
{
    const int nCombs = static_cast<int>(m_LoadCombs.size());
    m_LoadVectors.assign(nCombs, {});
    m_CombResults.resize(nCombs);
    if (m_nMaxIterations < 1)
        m_nMaxIterations = 1;

    AutoRenumberNodesAndElements();
    phase("sparse pattern");
    CkyBmGroup beams(this);
    kySolutionData data;
    data.bSkylineRequired = 0;
    const int terms = ProcessElementConnectivity(data);
    configure_solver(*this, sparse);
    if (!sparse)
        AllocateStiffnessMemory(data, 0, terms);
    // In core, the ordering starts as soon as the elements are known, beside the pattern and the assembly.
    if (sparse && !m_bOutOfCore && SolverKind(*this) == kySolverKind::Sparse)
        data.system = std::make_unique<kySparseSystem>(SystemSource(), data, true);
    kyGlobalSystem& system = GlobalSystem(*this, data);
    if (sparse && m_bOutOfCore)
        use_out_of_core(*this, system);
    const int n = m_nEquations;
    // The sparse run lists these rows without logging them, unless no window shows them.
    auto heading = [this, sparse](const std::string& text, const char* status) {
        if (sparse)
            sparse_row(*this, text, status);
        else
            list_msg_and_log(text, status);
    };

    std::vector<kyCombEnd> ends(nCombs, kyCombEnd::Converged);
    if (m_nLinearCombs > 0) {
        list_msg("", "");
        heading("PROCESS LINEAR LOAD COMBINATIONS", "");
        list_msg(kDashes, "");
        auto stiffness = [&] {
            phase("zeroing");
            InitializeComb(-1);
            system.Zero();
            phase("assembly");
            try {
                ProcessElementGroupStiffness(data, beams, -1);
            } catch (const kyException& e) {
                // An abort has said itself in the window already.
                if (e.message == "SOLUTION ABORTED!")
                    throw;
                show_error(*this, e.message);
                list_msg(e.message, "...");
                throw kyException(e.message);
            }
            phase("boundary conditions");
            if (sparse)
                prepare_sparse(*this, system);
            list_msg("Processing boundary conditions", "...");
            m_Penalty = double128(ComputeMaxStiffnessTerm(data)) * 100000.0;
            ProcessBoundary(data, m_Penalty, -1);
            CheckDiagonalStiffnessTerm(data);
            log_seconds(*this, "stiffness calculation");
        };
        // The ordering needs only the pattern: it runs while the stiffness is built, if not already since the
        // pattern was begun.
        if (sparse)
            static_cast<kySparseSystem&>(system).OrderWhile(this, stiffness);
        else
            stiffness();

        phase("factorization");
        list_msg("FACTORIZATION", "...");
        factorize(*this, data, -1, false);
        if (sparse)
            sparse_row(*this, "FACTORIZATION", "OK", true);
        else
            list_msg0("FACTORIZATION", "OK");
        if (sparse)
            list_sparse_memory(*this, system);
        log_seconds(*this, "FACTORIZATION");
        phase("pivot check");
        CheckSolutionStability(data);

        // The loads of every linear combination first, so that one pass over the factors solves them all.
        phase("load vectors");
        std::vector<int> linear;
        for (int i = 0; i < nCombs; ++i) {
            if (m_LoadCombs[i].pDelta || m_bNonlinearElements)
                continue;
            linear.push_back(i);
            m_LoadVectors[i].assign(n + 1, double128());
            ProcessNodalAndElementLoads(i, beams);
            ProcessForcedDisplacements(data, m_Penalty, i);
            CheckNonzeroLoadVector(std::span<const double128>(m_LoadVectors[i]));
        }
        phase("solution");
        reduce_and_back_substitute_all(*this, data, linear);
        phase("recovery");
        for (int i : linear) {
            list_msg(comb_title(*this, i), "...");
            list_msg("REDUCTION AND BACK-SUBSTITUTION", "...");
            list_msg0("REDUCTION AND BACK-SUBSTITUTION", "OK");
            log_seconds(*this, "reduction and back-substitution");
            if (!kvsFiniteResults::finite(m_LoadVectors[i])) {
                give_up_comb(*this, i, kNotFinite);
                ends[i] = kyCombEnd::Failed;
                continue;
            }
            Output_All(i, beams);
            log_seconds(*this, "output");
            if (!kvsFiniteResults::finite(m_CombResults[i])) {
                give_up_comb(*this, i, kNotFinite);
                ends[i] = kyCombEnd::Failed;
            }
        }
    }

    if (m_nLinearCombs != nCombs) {
        if (m_nLinearCombs > 0)
            list_msg("", "");
        heading("PROCESS NONLINEAR LOAD COMBINATIONS", "");
        list_msg(kDashes, "");
        for (int i = 0; i < nCombs; ++i) {
            const bool pDelta = m_LoadCombs[i].pDelta != 0;
            if (!pDelta && !m_bNonlinearElements)
                continue;
            if (!sparse)
                list_msg_and_log("", "...");
            heading(comb_title(*this, i), "...");
            InitializeComb(i);
            m_LoadVectors[i].assign(n + 1, double128());
            bool warned = false;
            bool stopped = false;
            bool converged = false;
            const bool tolerate = pDelta && m_nMaxIterations != 1;
            for (int g = 1; g < 10000 && !stopped; ++g) {
                phase("load vectors");
                std::fill(m_LoadVectors[i].begin(), m_LoadVectors[i].end(), double128());
                ProcessNodalAndElementLoads(i, beams);
                phase("zeroing");
                system.Zero();
                heading(kyFormat("************ Iteration %d ************", g), "...");
                m_bNonlinearFailed = 0;
                phase("assembly");
                try {
                    ProcessElementGroupStiffness(data, beams, i);
                } catch (const kyException& e) {
                    give_up_comb(*this, i, e.message);
                    ends[i] = kyCombEnd::Failed;
                    break;
                }
                phase("boundary conditions");
                if (sparse)
                    prepare_sparse(*this, system);
                list_msg("Processing boundary conditions", "...");
                // The sparse run takes the skyline's factor too, so that both solve the same model.
                m_Penalty = double128(ComputeMaxStiffnessTerm(data)) * 10000.0;
                ProcessBoundary(data, m_Penalty, i);
                ProcessForcedDisplacements(data, m_Penalty, i);
                CheckDiagonalStiffnessTerm(data);
                log_seconds(*this, "stiffness calculation");

                phase("factorization");
                list_msg("FACTORIZATION", "...");
                const bool buckledNow = factorize(*this, data, i, tolerate) == 0 && !warned;
                warned = warned || buckledNow;
                list_msg0("FACTORIZATION", warned ? "WARNING" : "OK");
                if (sparse)
                    list_sparse_memory(*this, system);
                // Listed after the row is rewritten, or the rewrite would overwrite the warning.
                if (buckledNow) {
                    const char* text = "structure buckled or excessive p-delta effect, check the results with caution.";
                    show_error(*this, text);
                    list_msg(text, "...");
                    log_line(*this, text);
                }
                log_seconds(*this, "FACTORIZATION");
                phase("pivot check");
                CheckSolutionStability(data);

                const bool zero = CheckNonzeroLoadVector(std::span<const double128>(m_LoadVectors[i]));
                phase("solution");
                reduce_and_back_substitute(*this, data, i);
                phase("recovery");
                // The next iteration would build its stiffness from these displacements.
                if (!kvsFiniteResults::finite(m_LoadVectors[i])) {
                    give_up_comb(*this, i, kNotFinite);
                    ends[i] = kyCombEnd::Failed;
                    break;
                }
                if (zero)
                    stopped = converged = true;
                else
                    stopped = CheckNonlinearStop(g, i, beams, &converged);
            }
            if (ends[i] == kyCombEnd::Failed)
                continue;
            if (!stopped || !converged)
                ends[i] = kyCombEnd::NotConverged;
            else if (warned)
                ends[i] = kyCombEnd::Buckled;
            timer(1);
            phase("recovery");
            Output_All(i, beams);
            log_seconds(*this, "output");
            if (!kvsFiniteResults::finite(m_CombResults[i])) {
                give_up_comb(*this, i, kNotFinite);
                ends[i] = kyCombEnd::Failed;
            }
        }
    }

    phase("envelopes");
    // The design envelopes cover the solved combinations; each one left out is named.
    for (int i = 0; i < nCombs; ++i)
        if (m_LoadCombs[i].concreteDesign && m_CombResults[i].unsolved)
            list_msg_and_log(comb_title(*this, i) + " has no solution and is left out of the design envelopes",
                             "WARNING");
    CalcRcBeamEnvelop();
    CalcRcWoodArmerMoment();
    CalcModalCombinationResult();
    // The global system and its factor go back to the system when the function returns.
    phase("releasing memory");
    return ends;
}

void CkyStruct::ReportStaticEnds(const std::vector<kyCombEnd>& ends, kyClock::time_point start)
{
    const int nCombs = static_cast<int>(ends.size());
    // A combination that was not solved, or whose iteration did not settle, must never pass as completed.
    int failed = 0, unsure = 0, buckled = 0;
    for (int i = 0; i < nCombs; ++i) {
        switch (ends[i]) {
        case kyCombEnd::Failed:
            list_msg_and_log(comb_title(*this, i) + " was not solved", "NOT OK");
            ++failed;
            break;
        case kyCombEnd::NotConverged:
            list_msg_and_log(comb_title(*this, i) + " did not converge", "NOT SURE");
            ++unsure;
            break;
        case kyCombEnd::Buckled:
            list_msg_and_log(comb_title(*this, i) + " buckled or has excessive p-delta effect", "WARNING");
            ++buckled;
            break;
        case kyCombEnd::Converged:
            break;
        }
    }
    const std::string total = kyFormat("total time spent on analysis %d seconds", SecondsSince(start));
    if (failed + unsure + buckled == 0) {
        list_msg(total, "Completed");
    } else {
        list_msg(total, failed ? "NOT OK" : unsure ? "NOT SURE" : "WARNING");
        const std::string text =
            kyFormat("The analysis ended, but %d load combination(s) were not solved, %d did not converge and %d "
                     "buckled or have excessive p-delta effect.\nSee the solver window and the log file for details.",
                     failed, unsure, buckled);
        log_line(*this, text);
        show_error(*this, text);
    }
}

bool CkyStruct::CheckNonlinearStop(int iteration, int comb, CkyBmGroup& beams, bool* converged)
{
    const bool pDelta = m_LoadCombs[comb].pDelta != 0;
    const unsigned g = static_cast<unsigned>(iteration);
    double x = 0.0;
    if ((pDelta || m_bNonlinearElements) && g <= m_nMaxIterations) {
        beams.ProcessStresses(comb);
        x = GetBeamAverageAxialForce(comb);
    }
    AllDisplacement(comb);

    const double tolerance = m_dAxialTolerance / 100.0;
    // Settled by the measures of the iteration, whatever the limit says.
    const bool settled = !m_bNonlinearFailed && (!pDelta || x < tolerance);
    if (converged)
        *converged = settled;

    if (g >= m_nMaxIterations) {
        if (pDelta) {
            const std::string text = kyFormat("Final p-delta axial force tolerance = %.3f%%", 100.0 * x);
            list_msg(text, "NOT SURE");
            log_line(*this, text);
        }
        list_msg("Nonlinear analysis stopped at maximum iterations", "NOT SURE");
        log_line(*this, "Nonlinear analysis stopped at maximum iterations");
        return true;
    }
    if (!pDelta)
        return !m_bNonlinearFailed;
    if (x < tolerance) {
        const std::string text = kyFormat("Final P-Delta axial force tolerance between iterations = %.3f%%", 100.0 * x);
        list_msg(text, "OK");
        log_line(*this, text);
        return !m_bNonlinearFailed && !(m_bNonlinearElements && iteration < 3);
    }
    const std::string text = kyFormat("P-Delta axial force tolerance between iterations = %.3f%%", 100.0 * x);
    list_msg(text, "NOT OK");
    log_line(*this, text);
    return false;
}

double CkyStruct::GetBeamAverageAxialForce(int comb)
{
    const std::vector<kyBmEndVMD>& ends = m_CombResults[comb].memberEndForces;
    const std::size_t count = std::min(ends.size(), m_Members.size());
    std::vector<double> axial(count);
    double largest = 0.0;
    for (std::size_t k = 0; k < count; ++k) {
        axial[k] = (ends[k].endForces.Fx - ends[k].startForces.Fx) / 2.0;
        largest = std::max(largest, std::fabs(axial[k]));
    }
    if (count == 0 || largest == 0.0)
        return 0.0;
    double change = 0.0;
    for (std::size_t k = 0; k < count; ++k) {
        const double old = m_Members[k].axialForce;
        if (std::fabs(old) > 0.0 || std::fabs(axial[k]) > 0.0)
            change = std::max(change, std::fabs(old - axial[k]) / largest);
        m_Members[k].axialForce = axial[k];
    }
    return change;
}
