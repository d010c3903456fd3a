// The document's analysis runs: solver window and log, the temporary model changes the engine needs
// (truss releases, freed supports, area loads as line loads), the failure messages, and putting the user's
// input back. The engine runs hold the model in internal units themselves (kyInternalUnitsScope), so the
// model is back in the user's units by the time any failure reaches these runs.
#include <array>
#include <exception>
#include <locale>
#include <string>
#include <utility>
#include <vector>

#include "CMainDoc.h"
#include "CResponseSpectrumManager.h"
#include "kvsGeneralTools.h"
#include "kvsHost.h"
#include "kvsPlainFile.h"
#include "kvsText.h"
#include "kyException.h"
#include "kyRunLog.h"

namespace {

const char* const kCaption = "Ostrel";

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
    if (!open_run_log(*this))
        return;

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
    if (m_pFrame)
        m_pFrame->UpdateAllViews(-1);
}

// The options dialog is not built here: without it the model's own options are used, as in batch mode.
void CMainDoc::RunFrequencyAnalysis(bool checkpoint, int option, bool)
{
    const bool massesOnly = option != 0;
    if (!massesOnly)
        attach_solver_window(*this);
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
    if (checkpoint)
        CheckPoint();
    SetModifiedFlag();
    if (m_pFrame)
        m_pFrame->UpdateAllViews(-1);
}

// The spectrum options dialog is not built here: the model's own method, damping, factors and spectra are
// used. A direction whose spectrum is not in the library keeps the model's spectrum.
void CMainDoc::RunResponseSpectrumAnalysis(bool checkpoint)
{
    if (!EigenSolution()) {
        show("You must perform Frequency Analysis before running Response Spectrum Analysis");
        return;
    }

    CResponseSpectrumManager& library = CResponseSpectrumManager::Instance();
    const std::string path = GetSpectrumFileName();
    if (!library.LoadFile(path)) {
        show("Error loading file " + path);
        return;
    }
    std::vector<kySpectrum> spectra = library.GetSpectra();

    std::array<int, 3> index{};
    bool missing = false;
    for (int d = 0; d < 3; ++d) {
        index[d] = library.CheckSpectrum(m_Spectra[d]);
        missing = missing || index[d] == -1;
    }

    if (missing &&
        GetHost().MessageBox("Some spectra in the current file are not part of your spectra library. It is "
                             "recommended that you add these spectra to your spectra library before running the "
                             "spectrum analysis.\nDo you want to add these spectra to your spectra library?",
                             kCaption, kyMB_YESNO, kyMB_ICONQUESTION, kyIDNO) == kyIDYES) {
        std::vector<kySpectrum> list = spectra;
        for (int d = 0; d < 3; ++d) {
            if (index[d] != -1)
                continue;
            const std::string name = library.FindUniqueSpectrumName(list, m_Spectra[d].label);
            if (name.empty())
                continue;
            m_Spectra[d].label = cut_text(name, kLabelChars);
            list.push_back(m_Spectra[d]);
            index[d] = static_cast<int>(list.size()) - 1;
        }
        library.SetSpectra(list);
        library.SaveFile(path);
        if (!library.LoadFile(path)) {
            show("Error loading file " + path);
            return;
        }
        spectra = library.GetSpectra();
    }
    m_nSpectrumIndex = index;

    for (int d = 0; d < 3; ++d)
        if (index[d] >= 0 && index[d] < static_cast<int>(spectra.size()))
            m_Spectra[d] = spectra[static_cast<std::size_t>(index[d])];

    m_bResponseSpectrumRequested = 1;
    run_scope run(*this);
    RunFrequencyAnalysis(checkpoint, 0, true);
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

void CMainDoc::OnStaticAnalysis()
{
    if (HasResponseSpectrumLoadCombination()) {
        show("The model contains load combinations that have non-zero Response Spectrum Load Factor and require "
             "Response Spectrum Analysis. You must run Response Spectrum Analysis which will run Static Analysis "
             "automatically as well.");
        return;
    }
    RunStaticAnalysis(true);
}

void CMainDoc::OnFrequencyAnalysis()
{
    m_bResponseSpectrumRequested = 0;
    RunFrequencyAnalysis(true, 0, true);
}
