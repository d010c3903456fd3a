// The frequency run: the stiffness of the mass load combination (iterated first when it is nonlinear), the
// lumped masses from its loads and the additional masses, then the modes and, on request, their spectrum
// response. Also the read-only table of masses calculated from loads.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "fem/elements/CkyBmGroup.h"
#include "fem/model/CkyStruct.h"
#include "fem/model/kyRunCopy.h"
#include "fem/solvers/ModalResults.h"
#include "fem/solvers/kvsFiniteResults.h"
#include "fem/solvers/kvsRunSteps.h"
#include "fem/system/SkylineKernels.h"
#include "fem/system/kyGlobalSystem.h"
#include "fem/system/kySolutionData.h"
#include "fem/system/kySolverThreads.h"
#include "tools/kvsGeneralTools.h"
#include "tools/kvsHost.h"
#include "tools/kyException.h"

namespace {

using double128 = kvsDouble128NS::double128;

using kvsRunSteps::factorize;
using kvsRunSteps::kDofNames;
using kvsRunSteps::log_line;
using kvsRunSteps::log_seconds;
using kvsRunSteps::show_error;

// Every solver setting but 0 runs the 128-bit arrays (the sparse setting too: the modes need the skyline).
bool wide(const CkyStruct& m)
{
    return SolverKind(m) != kySolverKind::Skyline64;
}

std::string no_mass_text(const CkyStruct& m, bool validComb)
{
    if (!validComb)
        return "No masses are defined.\nThe frequency load combination does not exist; choose one from menu Run | "
               "Frequency Analysis.";
    if (m.m_bLoadsToMasses) {
        const int axis = std::clamp(m.m_nGravityAxis, 0, 2);
        return kyFormat("No masses are defined.\nNo gravity [%s-direction] loads in load combination [%s] can be "
                        "converted to masses.",
                        kDofNames[axis], m.m_LoadCombs[static_cast<std::size_t>(m.m_nFrequencyComb)].label.c_str()) +
               "\nTo change the gravity direction and self weight multiplier, go to menu Loads | Self Weights.  Also "
               "make sure element self weights are not excluded.";
    }
    return "No masses are defined.\nMasses may be converted from the frequency load combination from menu Run | "
           "Frequency Analysis.\nAlternatively, masses may be assigned from menu Loads | Additional Masses.";
}

} // namespace

int CkyStruct::ExecuteFrequency(bool massesOnly)
{
    // Three-node shells are not analysed: modes without their stiffness and mass would be wrong.
    if (!m_Shell3s.empty()) {
        const char* text = "Shell and brick elements are not supported by this version yet.";
        list_msg(text, "NOT OK");
        log_line(*this, text);
        throw kyException(text);
    }
    const kyClock::time_point start = GetClock().Now();
    timer(1);

    // The model is left alone until the run hands its results back; a throw leaves it as it was.
    kyRunCopy run(*this, massesOnly ? kyRunKind::FrequencyMassesOnly : kyRunKind::Frequency);
    CkyStruct& copy = run.Model();
    if (!kvsRunSteps::input_is_valid(copy, 1)) {
        run.ReturnCheckedInput();
        RepaireData();
        return 0;
    }
    log_line(copy, "\nSolving...\n");
    {
        const int cpus = GetNumberOfCPUs(), threads = ProfileSolverThreads(cpus);
        kySkylineKernels::LimitThreads(threads);
        log_line(copy, kyFormat("Solver: %s eigen, up to %d thread%s (out of %d)", wide(copy) ? "128-bit" : "64-bit",
                                threads, threads == 1 ? "" : "s", cpus));
    }

    run.ToInternalUnits();
    const kyModesEnd end = copy.SolveFrequency(massesOnly);
    run.HandBack();
    if (end == kyModesEnd::NoMasses)
        return 0;

    const std::string total = kyFormat("total time spent on analysis %d seconds", SecondsSince(start));
    // Modes of a mass combination whose iteration did not settle, or that buckled, are not a clean result.
    if (end == kyModesEnd::NotSettled) {
        list_msg("The mass load combination did not converge; the modes use the stiffness of its last iteration",
                 "NOT SURE");
        list_msg(total, "NOT SURE");
    } else if (end == kyModesEnd::Buckled) {
        list_msg(total, "WARNING");
    } else {
        list_msg(total, "Completed");
    }

    if (GetHost().GetProfileInt("Preferences", "LockModel", 0) == 1)
        m_bLocked = 1;
    return 1;
}

CkyStruct::kyModesEnd CkyStruct::SolveFrequency(bool massesOnly)
{
    const int nCombs = static_cast<int>(m_LoadCombs.size());
    m_LoadVectors.assign(static_cast<std::size_t>(nCombs), {});
    m_CombResults.resize(static_cast<std::size_t>(nCombs));
    if (m_nMaxIterations < 1)
        m_nMaxIterations = 1;

    AutoRenumberNodesAndElements();
    CkyBmGroup beams(this);
    kySolutionData data;
    data.bSkylineRequired = 1;
    const int terms = ProcessElementConnectivity(data);
    const int comb = m_nFrequencyComb;
    const bool validComb = comb >= 0 && comb < nCombs;
    // A mass combination iterated for its modes factorises its stiffness on each pass and keeps a copy for the
    // modes; one solved once hands its stiffness itself to them.
    const bool iterated =
        !massesOnly && validComb && (m_LoadCombs[static_cast<std::size_t>(comb)].pDelta != 0 || m_bNonlinearElements);
    AllocateStiffnessMemory(data, iterated ? 1 : 2, terms);
    const int n = m_nEquations;

    // Masses or modes that overflowed are no answer: said, emptied, and the run ends as a failed one.
    const auto refuse_not_finite = [this, massesOnly](const std::string& text) {
        list_msg(text, "NOT OK");
        log_line(*this, text);
        m_LoadMasses.clear();
        if (!massesOnly) {
            m_EigenResults.clear();
            m_SpectrumResults.clear();
        }
        throw kyException(text);
    };
    const std::string tooLarge = "numbers too large to be analysed (infinite or not a number).\nCheck the loads, "
                                 "densities, masses, combination factors and properties of the model.";

    int massDofs = 0;
    bool warned = false, settled = true;
    if (validComb) {
        const std::size_t c = static_cast<std::size_t>(comb);
        const bool pDelta = m_LoadCombs[c].pDelta != 0;
        const int limit = pDelta || m_bNonlinearElements ? 10000 : 2;
        const bool tolerate = pDelta && m_nMaxIterations != 1;
        list_msg(kyFormat("PROCESS MASS LOAD COMBINATION (%s)", m_LoadCombs[c].label.c_str()), "...");
        InitializeComb(comb);
        std::vector<double128>& load = m_LoadVectors[c];
        load.assign(static_cast<std::size_t>(n) + 1, double128());
        for (int i = 1; i < limit; ++i) {
            std::fill(load.begin(), load.end(), double128());
            ProcessNodalAndElementLoads(comb, beams);
            GlobalSystem(*this, data).Zero();
            if (limit > 2)
                list_msg(kyFormat("************ Iteration %d ************", i), "...");
            m_bNonlinearFailed = 0;
            try {
                ProcessElementGroupStiffness(data, beams, comb);
            } catch (const kyException& e) {
                // The stiffness and masses of an earlier pass belong to another state of the structure:
                // modes from them would be wrong without a word, so the run stops here.
                const std::string text = kyFormat("Error in solving mass load combination\n%s", e.message.c_str());
                show_error(*this, text);
                list_msg(text, "...");
                log_line(*this, text);
                m_CombResults[c].clear();
                m_CombResults[c].unsolved = true;
                throw kyException(text);
            }
            list_msg("Processing boundary conditions", "...");
            m_Penalty = double128(ComputeMaxStiffnessTerm(data)) * 10000.0;
            ProcessBoundary(data, m_Penalty, comb);
            CheckDiagonalStiffnessTerm(data);
            log_seconds(*this, "stiffness calculation");

            // Masses come from the loads alone: the penalty terms of imposed displacements, added next for the
            // static solution, would otherwise turn into huge masses at the supports.
            // Nothing changes the stiffness after its last pass: the modes take it as it stands.
            const bool last = i + 1 == limit || massesOnly;
            if (wide(*this)) {
                if (last)
                    data.eigenStiffness128.swap(data.stiffness128);
                else
                    data.eigenStiffness128 = data.stiffness128;
                massDofs = BuildMassVector(data.mass128, m_LoadMasses, m_Masses, m_bLoadsToMasses, m_Nodes, n,
                                           m_ppEquationNumbers, load, m_nGravityAxis);
            } else {
                if (last)
                    data.eigenStiffness.swap(data.stiffness);
                else
                    data.eigenStiffness = data.stiffness;
                massDofs = BuildMassVector(data.mass, m_LoadMasses, m_Masses, m_bLoadsToMasses, m_Nodes, n,
                                           m_ppEquationNumbers, load, m_nGravityAxis);
            }
            if (!(wide(*this) ? kvsFiniteResults::finite(data.mass128) : kvsFiniteResults::finite(data.mass)))
                refuse_not_finite(kyFormat("Error in solving mass load combination\nThe masses of load "
                                           "combination [%s] hold ",
                                           m_LoadCombs[c].label.c_str()) +
                                  tooLarge);
            ProcessForcedDisplacements(data, m_Penalty, comb);
            if (last)
                break;

            list_msg("FACTORIZATION", "...");
            const bool buckledNow = factorize(*this, data, comb, tolerate) == 0 && !warned;
            warned = warned || buckledNow;
            list_msg0("FACTORIZATION", warned ? "WARNING" : "OK");
            if (buckledNow) {
                const char* text = "structure buckled or excessive p-delta effect, check the results with caution.";
                show_error(*this, text);
                list_msg(text, "...");
                log_line(*this, text);
            }
            log_seconds(*this, "FACTORIZATION");
            CheckSolutionStability(data);

            kvsRunSteps::reduce_and_back_substitute(*this, data, comb);
            if (!kvsFiniteResults::finite(load))
                refuse_not_finite(kyFormat("Error in solving mass load combination\nThe solution of load "
                                           "combination [%s] holds ",
                                           m_LoadCombs[c].label.c_str()) +
                                  tooLarge);
            bool converged = false;
            const bool stop = CheckNonlinearStop(i, comb, beams, &converged);
            if (stop) {
                settled = converged;
                break;
            }
            settled = false;
        }
    }

    if (!massesOnly) {
        if (massDofs == 0) {
            const std::string text = no_mass_text(*this, validComb);
            show_error(*this, text);
            list_msg(text, "...");
            return kyModesEnd::NoMasses;
        }
        if (massDofs < m_nModes) {
            m_nModes = massDofs;
            list_msg("Number of eigen modes requested is greater than mass DOFs", "WARNING");
        }
        // The options dialog never lets fewer vectors than modes through, but a model file can hold them; the
        // run then takes the count the dialog proposes, since so few vectors rarely converge every mode.
        int vectors = m_nIterationVectors;
        if (vectors < m_nModes) {
            vectors = std::max(8, std::min(2 * m_nModes, m_nModes + 8));
            list_msg_and_log(kyFormat("Number of iteration vectors %d is less than the number of modes %d; %d are used",
                                      m_nIterationVectors, m_nModes, vectors),
                             "WARNING");
        }
        kyEigenSettings s;
        s.NC = std::min(massDofs, std::max({vectors, m_nModes, 8}));
        s.NROOT = std::min(s.NC, m_nModes);
        s.RTOL = m_dEigenTolerance;
        s.NITEM = m_nMaxSubspaceIterations;
        s.IFSS = 1;
        list_msg(kyFormat("Number of mass degrees of freedom: %d", massDofs), "OK");
        list_msg(kyFormat("Number of eigen modes to be solved for: %d", s.NROOT), "OK");
        list_msg(kyFormat("Number of subspace iteration vectors used: %d", s.NC), "OK");
        for (int d = 0; d < 3; ++d) {
            const double f = m_dDirectionFactor[static_cast<std::size_t>(d)];
            s.directions[static_cast<std::size_t>(d)] = f != 0.0 || std::isnan(f) ? 1 : 0;
        }
        s.spectrum = m_bResponseSpectrumRequested;
        std::vector<double> errorNorms;
        if (wide(*this))
            SolveModesAndSpectrum(*this, m_EigenResults, m_SpectrumResults, m_Nodes, m_ppEquationNumbers,
                                  data.eigenStiffness128, data.mass128, data.maxa, n, terms, s, errorNorms, m_Spectra);
        else
            SolveModesAndSpectrum(*this, m_EigenResults, m_SpectrumResults, m_Nodes, m_ppEquationNumbers,
                                  data.eigenStiffness, data.mass, data.maxa, n, terms, s, errorNorms, m_Spectra);
        if (!kvsFiniteResults::finite(m_EigenResults) || !kvsFiniteResults::finite(m_SpectrumResults))
            refuse_not_finite("The modes hold " + tooLarge);
    }
    return !settled ? kyModesEnd::NotSettled : warned ? kyModesEnd::Buckled : kyModesEnd::Completed;
}
