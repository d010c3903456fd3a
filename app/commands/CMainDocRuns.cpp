// The document's analysis runs: solver window and log, the temporary model changes the engine needs
// (truss releases, freed supports, area loads as line loads), the failure messages, and putting the user's
// input back. The engine runs work on a copy of the model in internal units (kyRunCopy), so a failure reaches
// these runs with the model as it was before the engine started.
#include <array>
#include <exception>
#include <locale>
#include <string>
#include <utility>
#include <vector>

#include "app/analysis/kySpectrumLibrary.h"
#include "app/shell/CMainDoc.h"
#include "app/shell/kvsCommandIds.h"
#include "app/shell/kyRunLog.h"
#include "fem/solvers/CResponseSpectrumManager.h"
#include "fem/system/kyGlobalSystem.h"
#include "tools/kvsGeneralTools.h"
#include "tools/kvsHost.h"
#include "tools/kvsPlainFile.h"
#include "tools/kvsText.h"
#include "tools/kyException.h"

namespace {

const char* const kCaption = "Ostrel";
const char* const kSpectrumCombinationRefusal =
    "The model contains load combinations that have non-zero Response Spectrum Load Factor and require Response "
    "Spectrum Analysis. You must run Response Spectrum Analysis which will run Static Analysis automatically as "
    "well.";

void show(const std::string& text)
{
    GetHost().MessageBox(text, kCaption, kyMB_OK, kyMB_ICONNONE, kyIDOK);
}

bool is_truss(const CkyStruct& m)
{
    return m.m_nModelType == 2 || m.m_nModelType == 3;
}

// What a run replaces in the model for the engine, and puts back afterwards. Copies are taken only after
// the merge that the area-load conversion needs, so that what comes back refers to records that exist.
class kyRunInput {
public:
    explicit kyRunInput(CkyStruct& m) : m_Model(m) {}

    // Merges coincident nodes and duplicate elements once when area loads will be converted.
    void MergeForAreaLoads()
    {
        m_bAreaLoads = m_Model.HasAreaLoads();
        if (m_bAreaLoads)
            m_Model.Merge(0);
    }

    // Truss models: every member pinned so that only axial forces remain.
    void UseTrussReleases()
    {
        if (!is_truss(m_Model))
            return;
        m_Releases = std::move(m_Model.m_Releases);
        m_bReleases = true;
        m_Model.m_Releases.clear();
        m_Model.m_Releases.reserve(m_Model.m_Members.size());
        for (const kyBm& b : m_Model.m_Members) {
            kyRels r(b.number);
            r.end1_Flag = "000111";
            r.end2_Flag = "000011";
            m_Model.m_Releases.push_back(std::move(r));
        }
    }

    // Restrained freedoms leave the equations instead of being held by the penalty stiffness.
    void FreeRestrainedSupports()
    {
        m_Supports = m_Model.m_Supports;
        m_bSupports = true;
        for (kySupt& s : m_Model.m_Supports)
            for (char& c : s.dofFlags)
                if (c == '1')
                    c = '2';
    }

    void ConvertAreaLoads()
    {
        if (!m_bAreaLoads)
            return;
        m_CaseLoads = m_Model.m_CaseLoads;
        m_bCaseLoads = true;
        bool ok = true;
        for (int i = 0; i < static_cast<int>(m_Model.m_CaseLoads.size()); ++i)
            ok = m_Model.ConvertAreaLoads(i, false, false) && ok;
        if (!ok)
            show("Error(s) encountered converting area loads to line loads.\nSee log file for details.");
    }

    // The user's releases, supports and case loads, in this order; the merge stays.
    void Restore()
    {
        if (m_bReleases)
            m_Model.m_Releases = std::move(m_Releases);
        if (m_bSupports)
            m_Model.m_Supports = std::move(m_Supports);
        if (m_bCaseLoads)
            m_Model.m_CaseLoads = std::move(m_CaseLoads);
        m_bReleases = m_bSupports = m_bCaseLoads = false;
    }

    bool HadAreaLoads() const { return m_bAreaLoads; }

private:
    CkyStruct& m_Model;
    bool m_bAreaLoads = false;
    bool m_bReleases = false, m_bSupports = false, m_bCaseLoads = false;
    std::vector<kyRels> m_Releases;
    std::vector<kySupt> m_Supports;
    std::vector<kyCaseLoad> m_CaseLoads;
};

// How the engine part of a run ended.
enum class kyRunEnd { Returned, EngineError, OtherError };

// The outermost run's start and end reach the frame once, whichever way the run leaves.
class run_scope {
public:
    explicit run_scope(CMainDoc& doc) : m_Doc(doc) { doc.BeginRun(); }
    ~run_scope() { end(); }
    run_scope(const run_scope&) = delete;
    run_scope& operator=(const run_scope&) = delete;
    void end()
    {
        if (!m_bEnded) {
            m_bEnded = true;
            m_Doc.EndRun();
        }
    }

private:
    CMainDoc& m_Doc;
    bool m_bEnded = false;
};

} // namespace

void CMainDoc::BeginRun()
{
    if (m_nRunDepth++ == 0 && m_pFrame)
        m_pFrame->OnRunStarted();
}

void CMainDoc::EndRun()
{
    if (m_nRunDepth > 0 && --m_nRunDepth == 0 && m_pFrame)
        m_pFrame->OnRunEnded();
}

void CMainDoc::RunStaticAnalysis(bool checkpoint)
{
    attach_solver_window(*this);
    // The sparse factorisation shows its progress in a window of its own for the length of the run.
    const bool sparse = SolverKind(*this) == kySolverKind::Sparse;
    if (sparse)
        GetHost().OpenProgressWindow();
    if (!open_run_log(*this)) {
        if (sparse)
            GetHost().CloseProgressWindow();
        return;
    }

    run_scope run(*this);
    kyRunInput input(*this);
    kyRunEnd end = kyRunEnd::Returned;
    int result = 1;
    try {
        input.MergeForAreaLoads();
        input.UseTrussReleases();
        input.ConvertAreaLoads();
        result = ExecuteStatic();
    } catch (const kyException& e) {
        show(e.message);
        end = kyRunEnd::EngineError;
    } catch (const std::exception& e) {
        show(std::string("*ERROR*: ") + e.what());
        end = kyRunEnd::OtherError;
    } catch (...) {
        show("Static Solver terminated abnormally.");
        end = kyRunEnd::OtherError;
    }

    input.Restore();
    // Repairing the user's own input (not the run's temporary one) leaves nothing that refers to a record
    // the repair removed; a run that stopped at the input check repaired the temporary input only.
    if (end == kyRunEnd::EngineError || (result == 0 && input.HadAreaLoads()))
        RepaireData();
    else if (end == kyRunEnd::OtherError)
        ClearStaticResult();

    close_run_log(*this);
    run.end();
    if (checkpoint)
        CheckPoint();
    if (sparse)
        GetHost().CloseProgressWindow();
    if (m_pFrame)
        m_pFrame->UpdateAllViews(-1);
}

void CMainDoc::RunFrequencyAnalysis(const kyFrequencyRequest& request)
{
    const bool massesOnly = request.bMassesOnly;
    if (!massesOnly) {
        // The spectrum run has set its options already; batch runs take the model's.
        if (m_bResponseSpectrumRequested == 0 && !m_bBatchMode) {
            kyFrequencyOptions options = kyFrequencyOptions::FromModel(*this);
            int result = 4;
            if (request.bMayShowOptions && m_pFrame) {
                result = m_pFrame->ShowFrequencyOptions(options, m_LoadCombs, IsLocked());
                if (result == kyIDCANCEL)
                    return;
            }
            options.ToModel(*this);
            if (result == kyIDOK) {
                NotifyFrequencyInputEdited(0);
                return;
            }
        }
        attach_solver_window(*this);
    }
    if (!open_run_log(*this))
        return;

    run_scope run(*this);
    kyRunInput input(*this);
    kyRunEnd end = kyRunEnd::Returned;
    try {
        input.MergeForAreaLoads();
        input.UseTrussReleases();
        input.FreeRestrainedSupports();
        input.ConvertAreaLoads();
        ExecuteFrequency(massesOnly);
    } catch (const kyException& e) {
        show(e.message);
        end = kyRunEnd::EngineError;
    } catch (const std::exception& e) {
        ClearFrequencyResult();
        show(std::string("*ERROR*: ") + e.what());
    } catch (...) {
        ClearFrequencyResult();
        show("Frequency Solver terminated abnormally.");
    }

    input.Restore();
    if (end == kyRunEnd::EngineError)
        RepaireData();

    close_run_log(*this);
    run.end();
    if (request.bCheckPoint)
        CheckPoint();
    SetModifiedFlag();
    if (m_pFrame)
        m_pFrame->UpdateAllViews(-1);
}

namespace {

const char* const kMissingSpectraQuestion =
    "Some spectra in the current file are not part of your spectra library. It is recommended that you add "
    "these spectra to your spectra library before running the spectrum analysis.\nDo you want to add these "
    "spectra to your spectra library?";

// The library's spectra and the library index of each of the model's three (-1 when it has none). Spectra
// the user agrees to add go into the library under names of their own. False, after saying why, when the
// library cannot be read or written.
bool find_library_spectra(CkyStruct& m, std::vector<kySpectrum>& spectra, std::array<int, 3>& index)
{
    CResponseSpectrumManager& library = CResponseSpectrumManager::Instance();
    const std::string path = SpectrumLibraryReadPath();
    if (!library.LoadFile(path)) {
        show("Error loading file " + path);
        return false;
    }
    spectra = library.GetSpectra();

    bool missing = false;
    for (int d = 0; d < 3; ++d) {
        index[d] = library.CheckSpectrum(m.m_Spectra[d]);
        missing = missing || index[d] == -1;
    }
    if (!missing ||
        GetHost().MessageBox(kMissingSpectraQuestion, kCaption, kyMB_YESNO, kyMB_ICONQUESTION, kyIDNO) != kyIDYES)
        return true;

    std::vector<kySpectrum> list = spectra;
    for (int d = 0; d < 3; ++d) {
        if (index[d] != -1)
            continue;
        const std::string name = library.FindUniqueSpectrumName(list, m.m_Spectra[d].label);
        if (name.empty())
            continue;
        m.m_Spectra[d].label = cut_text(name, kLabelChars);
        list.push_back(m.m_Spectra[d]);
        index[d] = static_cast<int>(list.size()) - 1;
    }
    kySpectrumLibrary user;
    user.m_vecSpectra = list;
    // The user's copy is what is read from now on; a failed write has been reported and adds nothing.
    if (!user.SaveFile())
        return false;
    const std::string written = SpectrumLibraryWritePath();
    if (!library.LoadFile(written)) {
        show("Error loading file " + written);
        return false;
    }
    spectra = library.GetSpectra();
    return true;
}

bool inside(int index, const std::vector<kySpectrum>& spectra)
{
    return index >= 0 && index < static_cast<int>(spectra.size());
}

} // namespace

// Without the options dialog: the model's own method, damping, factors and spectra are used, and a
// direction whose spectrum is not in the library keeps the model's spectrum.
void CMainDoc::RunResponseSpectrumAnalysis(bool checkpoint)
{
    if (!EigenSolution()) {
        show("You must perform Frequency Analysis before running Response Spectrum Analysis");
        return;
    }
    std::vector<kySpectrum> spectra;
    std::array<int, 3> index{};
    if (!find_library_spectra(*this, spectra, index))
        return;
    m_nSpectrumIndex = index;
    for (int d = 0; d < 3; ++d)
        if (inside(index[d], spectra))
            m_Spectra[d] = spectra[static_cast<std::size_t>(index[d])];
    RunSpectrumSteps(checkpoint);
}

void CMainDoc::RunSpectrumSteps(bool checkpoint)
{
    m_bResponseSpectrumRequested = 1;
    run_scope run(*this);
    RunFrequencyAnalysis({.bCheckPoint = checkpoint, .bMayShowOptions = true});
    // Without modal spectrum results there is nothing to turn into inertia loads; the frequency run has
    // already said why.
    if (ResponseSpectrumSolution()) {
        ConvertInertiaForces();
        RunStaticAnalysis(false);
    }
    run.end();
    SetModifiedFlag();
    if (checkpoint)
        CheckPoint();
    if (m_pFrame)
        m_pFrame->UpdateAllViews(-1);
}

void CMainDoc::OnResponseSpectrumAnalysis()
{
    if (!EigenSolution()) {
        show("You must perform Frequency Analysis before running Response Spectrum Analysis");
        return;
    }
    std::vector<kySpectrum> spectra;
    std::array<int, 3> index{};
    if (!find_library_spectra(*this, spectra, index))
        return;
    m_nSpectrumIndex = index;

    kySpectrumOptions options = kySpectrumOptions::FromModel(*this);
    const int result = m_pFrame ? m_pFrame->ShowSpectrumOptions(options, spectra) : 4;
    if (result == kyIDCANCEL)
        return;
    options.ToModel(*this);
    if (result == kyIDOK) {
        if (HasResponseSpectrumLoadCombination()) {
            NotifyModelEdited(0);
        } else {
            m_bEmptyDocument = false;
            SetModifiedFlag();
            CheckPoint();
            ClearResponseSpectrumResult();
            if (m_pFrame)
                m_pFrame->UpdateAllViews(0);
        }
        return;
    }
    if (!inside(m_nSpectrumIndex[0], spectra) || !inside(m_nSpectrumIndex[1], spectra) ||
        !inside(m_nSpectrumIndex[2], spectra)) {
        show("Invalid spectrum was specified");
        return;
    }
    for (int d = 0; d < 3; ++d)
        m_Spectra[d] = spectra[static_cast<std::size_t>(m_nSpectrumIndex[d])];
    RunSpectrumSteps(true);
}

void CMainDoc::OnAnalysisOptions()
{
    kyRunOptions options = kyRunOptions::FromModel(*this);
    const int result = m_pFrame ? m_pFrame->ShowAnalysisOptions(options) : kyIDCANCEL;
    if (result == kyIDCANCEL)
        return;
    options.ToModel(*this);
    FindSuppressedDofs();
    NotifyModelEdited(66584576);
    if (result != 4)
        return;
    if (HasResponseSpectrumLoadCombination()) {
        show(kSpectrumCombinationRefusal);
        return;
    }
    RunStaticAnalysis(false);
}

void CMainDoc::OnSpectraLibrary()
{
    if (m_pFrame && m_pFrame->ShowSpectraLibrary(m_Unit) == kyIDOK)
        NotifyModelEdited(66584576);
}

void CMainDoc::OnStaticAnalysis()
{
    if (HasResponseSpectrumLoadCombination()) {
        show(kSpectrumCombinationRefusal);
        return;
    }
    RunStaticAnalysis(true);
}

void CMainDoc::OnFrequencyAnalysis()
{
    m_bResponseSpectrumRequested = 0;
    RunFrequencyAnalysis({.bCheckPoint = true, .bMayShowOptions = true});
}

void RunBatchAnalysis(const std::vector<CMainDoc*>& documents, bool frequency)
{
    for (CMainDoc* d : documents) {
        if (!d)
            continue;
        if (frequency) {
            d->RunFrequencyAnalysis({.bCheckPoint = true});
        } else if (d->HasResponseSpectrumLoadCombination()) {
            show(kSpectrumCombinationRefusal);
            continue;
        } else {
            d->RunStaticAnalysis(true);
        }
        GetHost().HideSolverWindow();
    }
}

void AddRunCommands(kyCommandRegistry& commands)
{
    using namespace kvsCmd;
    commands.Add(ID_run, DocCommand(&CMainDoc::OnStaticAnalysis));
    commands.Add(ID_frequency, DocCommand(&CMainDoc::OnFrequencyAnalysis));
    commands.Add(ID_spectrumanalysis, DocCommand(&CMainDoc::OnResponseSpectrumAnalysis));
    commands.Add(ID_runoption, DocCommand(&CMainDoc::OnAnalysisOptions));
    commands.Add(ID_spectra, DocCommand(&CMainDoc::OnSpectraLibrary));
}
