// The model document in the framework: a wxDocument around the toolkit-free CMainDoc. The model keeps its
// title and modified flag; this class only shows them.
#pragma once

#include <functional>
#include <string>

#include <wx/docview.h>

#include "app/shell/CMainDoc.h"
#include "app/shell/kvsCommandEcho.h"
#include "dialogs/core/forms/kyLoadEntryForms.h"

// The hint of UpdateAllViews: the mask of the display lists to rebuild, -1 for all.
class kyViewHint : public wxObject {
public:
    explicit kyViewHint(int mask) : m_nMask(mask) {}
    int m_nMask;
};

class CMainDocWx : public wxDocument, public CMainDocFrame {
public:
    CMainDocWx();
    ~CMainDocWx() override;

    CMainDoc& Model() { return m_Doc; }
    const CMainDoc& Model() const { return m_Doc; }
    // The area-load dialog's values, kept from one opening to the next (CAreaLoadDlg works on it).
    kyAreaLoadForm m_dlgAreaLoad;

    bool OnNewDocument() override;
    bool OnOpenDocument(const wxString& path) override;
    bool OnSaveDocument(const wxString& path) override;
    // Its report windows close with it.
    bool OnCloseDocument() override;
    bool OnSaveModified() override;
    bool Save() override;
    // The dialog starts in the model's folder, else the data folder.
    bool SaveAs() override;
    bool IsModified() const override { return m_Doc.IsModified(); }
    void Modify(bool modified) override;
    wxString GetUserReadableName() const override;
    // The untouched empty model of a start-up or File > New, which an opened model replaces.
    bool IsUntouchedEmpty() const;

    // CMainDocFrame.
    void SetTitle(const std::string& title) override;
    void UpdateAllViews(int hint) override;
    const CViewSetting* FirstViewSetting() override;
    void OnLoadCasesChanged() override {}
    void ForEachViewSetting(const std::function<void(CViewSetting&)>& edit) override;
    void OnRunStarted() override;
    void OnRunEnded() override;
    void EchoCommand(const std::string& owner, int id, int code) override;
    void ResetMouseModes() override;
    void StartPointPick() override;
    void OnModelReplaced() override;
    // The result commands' windows (CMainDocWxResults.cpp).
    void ShowResultsDialog(int code, CkyStruct& model, COLORREF altRowColor) override;
    int ShowEnvelopeDialog(kyEnvelopeReport& report, const std::vector<kyLoadComb>& combs) override;
    // The report window of this model, or the desktop's browser when the profile asks.
    bool ShowReport(const std::string& file) override;
    std::string ChooseFileToOpen(const std::string& title, const std::string& wildcard) override;
    // Tests pick the file here instead of in the system's dialog; empty: the real one.
    static std::function<std::string(const std::string& title, const std::string& wildcard)> s_TestChooser;
    // The analysis dialogs (CMainDocWxAnalysis.cpp).
    int ShowAnalysisOptions(kyRunOptions& options) override;
    int ShowFrequencyOptions(kyFrequencyOptions& options, const std::vector<kyLoadComb>& combs, bool locked) override;
    int ShowSpectrumOptions(kySpectrumOptions& options, const std::vector<kySpectrum>& library) override;
    int ShowSpectraLibrary(const kyUnit& unit) override;
    // The masses the frequency run derived from its combination, read-only (CMainDocWxTables.cpp).
    int ShowCalculatedMasses() override;

protected:
    bool TryBefore(wxEvent& event) override;

private:
    void ShowTitle();
    // The model is read or made: each model view takes its camera and builds its lists.
    void InitialUpdateViews();

    CMainDoc m_Doc;
    wxDECLARE_DYNAMIC_CLASS_NO_COPY(CMainDocWx);
};
