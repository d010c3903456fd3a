// The model document: one structural model with its display settings, the inputs of the stand-alone
// calculators, undo and redo, the model file and its companion files, and the runs. It needs no window:
// the program's document/view class wraps it through CMainDocFrame, batch runs use it bare.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "app/analysis/kyAnalysisOptions.h"
#include "app/shell/CViewSetting.h"
#include "app/shell/kvsColorDefaults.h"
#include "app/shell/kyCalculatorInputs.h"
#include "app/shell/kyCommandRegistry.h"
#include "fem/model/CkyStruct.h"
#include "fem/report/CkyReport.h"
#include "shared/CUndo.h"
#include "tools/kvsHost.h"
#include "tools/kyReport.h"

class kyModelFileReader;

// One text comment placed in the model.
struct CommentEntry {
    std::string text; // at most 255 characters
    double x = 0.0, y = 0.0, z = 0.0;
    int alignment = 1; // 0 left, 1 right, 2 center
    bool operator==(const CommentEntry&) const = default;
};

// One captured view image: the suffix that names its file after the base path, and its caption.
struct ViewImageInfo {
    std::string suffix;
    std::string caption;
    bool operator==(const ViewImageInfo&) const = default;
};

// What the document needs of the window system; the batch run and the tests have none.
class CMainDocFrame {
public:
    virtual ~CMainDocFrame() = default;
    virtual void SetTitle(const std::string& title) = 0;
    virtual void UpdateAllViews(int hint) = 0;
    // The display settings of the document's first view, saved with the model; null when there is none.
    virtual const CViewSetting* FirstViewSetting() = 0;
    // The load cases changed: every view resizes its per-case flags (new ones from the case labels).
    virtual void OnLoadCasesChanged() = 0;
    // Every view's own display settings, for an edit that changes what they mean (a change of units).
    virtual void ForEachViewSetting(const std::function<void(CViewSetting&)>& edit) { (void)edit; }
    // Every command that reaches the document, for the command pane's echo: the owner "CMainDoc", the
    // command id and the framework's notification code.
    virtual void EchoCommand(const std::string& /*owner*/, int /*id*/, int /*code*/) {}
    // Every view of the document back in the default select mouse mode.
    virtual void ResetMouseModes() {}
    // Every view of the document waits for a picked point (CMainDoc::RequestPointPick).
    virtual void StartPointPick() {}
    // Another program's model replaced the document's: every view turns to its front view about the model's
    // vertical axis, which may have changed with it, and shows the whole model.
    virtual void OnModelReplaced() {}
    // A run holds the model in internal units from the first to the second: the views repaint what they
    // have and rebuild nothing, and commands that would re-enter the document wait. A run inside a run
    // (the static run of the spectrum analysis) makes no pair of its own.
    virtual void OnRunStarted() {}
    virtual void OnRunEnded() {}
    // The analysis dialogs (analysis/): each edits its values and returns kyIDOK, kyIDCANCEL or 4 (its run
    // button). Without a window the frequency and spectrum runs go ahead on the model's own options, and
    // the options and library dialogs change nothing.
    virtual int ShowAnalysisOptions(kyRunOptions&) { return kyIDCANCEL; }
    virtual int ShowFrequencyOptions(kyFrequencyOptions&, const std::vector<kyLoadComb>&, bool /*locked*/) { return 4; }
    virtual int ShowSpectrumOptions(kySpectrumOptions&, const std::vector<kySpectrum>& /*library*/) { return 4; }
    virtual int ShowSpectraLibrary(const kyUnit&) { return kyIDCANCEL; }
    // The results grid of one result code over the model; its "Show selected only" box writes the model's
    // setting. Without a window nothing is shown.
    virtual void ShowResultsDialog(int /*code*/, CkyStruct& /*model*/, COLORREF /*altRowColor*/) {}
    // The envelope's combinations, edited in the copy given; kyIDOK or kyIDCANCEL.
    virtual int ShowEnvelopeDialog(kyEnvelopeReport&, const std::vector<kyLoadComb>&) { return kyIDCANCEL; }
    // The calculated masses, read-only; kyIDOK is "Convert to Additional Masses".
    virtual int ShowCalculatedMasses() { return kyIDCANCEL; }
    // The system's chooser of one existing file to read, over the wildcard's kinds ("label|pattern|...");
    // empty when cancelled, and always without a window.
    virtual std::string ChooseFileToOpen(const std::string& /*title*/, const std::string& /*wildcard*/) { return {}; }
    // The report just written, in the program's report window or the viewer the profile names; false, said,
    // when it could not be shown.
    virtual bool ShowReport(const std::string& /*file*/) { return false; }
};

inline constexpr int kColorCount = 54;
inline constexpr double kModelFileVersion = 1800.0;

// What a frequency run is asked for.
struct kyFrequencyRequest {
    bool bCheckPoint = false;     // the model is check-pointed after the run
    bool bMassesOnly = false;     // Calculated Masses: the masses are gathered, no modes are sought
    bool bMayShowOptions = false; // an interactive run may show its options dialog first
};

class CMainDoc : public CkyStruct, public CkyReport, public CUndo {
public:
    CMainDoc();
    ~CMainDoc() override;

    // Framework side (shell/CMainDoc.cpp).
    void SetFrame(CMainDocFrame* frame) { m_pFrame = frame; }
    CMainDocFrame* Frame() const { return m_pFrame; }
    // Settings > Units & Precisions converts the model (commands/kyUnitChange.cpp).
    using CkyStruct::ConvertUnits;
    bool OnNewDocument();
    void DeleteContents() override;
    bool OnOpenDocument(const std::string& path);
    bool OnSaveDocument(const std::string& path);
    // File > Save and File > Save As without their dialogs. An unnamed document cannot be saved by
    // OnFileSave: it makes the current data folder the working folder (where the name is asked for) and
    // returns false; the caller then asks for a name and calls OnFileSaveAs.
    bool OnFileSave();
    bool OnFileSaveAs(const std::string& newPath);
    // Application-wide: the number of documents made by OnNewDocument so far, and the folder models are
    // saved to and opened from (empty until set; then read from "Folders"/"Data Folder").
    static int GetNewDocumentCount();
    static const std::string& GetCurrentDataFolder();
    static void SetCurrentDataFolder(const std::string& folder);
    // Reads a model without window or undo checkpoint (batch runs).
    bool OpenModelFile(const std::string& path);
    // Replaces the model by a new one holding what a SAP2000 .s2k file defines, in the model's units (commands/
    // CMainDocImport.cpp). A file that cannot be opened or read is named in a message and leaves the document
    // exactly as it was; false then.
    bool ImportSap2000File(const std::string& path);
    // File > Import from SAP2000 .s2k: the units question, the chooser, then the import.
    void OnFileImportS2k();
    // The model through the model file writer to the base path + ".kxm.kxm".
    bool WriteBackupCopy();
    void SetModifiedFlag(bool modified = true);
    bool IsModified() const { return m_bModified; }
    const std::string& GetTitle() const { return m_strTitle; }
    const std::string& GetPathName() const { return m_strPathName; }
    void SetPathName(const std::string& path) { m_strPathName = path; }
    // Red, green, blue (0..1) and alpha 1 of a load case; nothing written for an index out of range.
    void GetLoadCaseColor(int index, double rgba[4]);
    void NotifyModelEdited(int hint);
    void NotifyFrequencyInputEdited(int hint);
    void NotifyConcreteInputEdited(int hint);
    void NotifySteelInputEdited(int hint);
    // An edit that leaves every result valid (levels, drift nodes): modified, an undo checkpoint and the
    // views updated, no result cleared (commands/CMainDocViewUpdates.cpp).
    void NotifyEditKeepingResults(int hint);
    void UpdateAllViews(int hint);
    // A model error escaped a table dialog: the model data repaired and every view redrawn.
    void RepairAfterTableError();
    // The model's input into and out of an undo state; results stay out of the states.
    int RestoreSnapshot(const CkyStruct* snapshot);
    int StoreSnapshot(CkyStruct* snapshot);
    std::unique_ptr<CUndoSnapshot> MakeSnapshot() override;
    void RestoreFromSnapshot(const CUndoSnapshot& snapshot) override;
    void OnAddMoreLoadCase() override;
    void OnAddMoreLoadCombination() override;
    void GenerateGridPoints();
    // Spans all empty: a new model's, from the profile, else by the length unit in X and the vertical axis; then
    // the grid points.
    void DefaultDrawingGrid();
    // m_ptBoxMin and m_ptBoxMax: the bounds of the nodes and mesh points (of the grid points when those
    // give no extent) turned as a view turns them, by the angles in degrees about X, then Y, then Z
    // (commands/CMainDocViewBounds.cpp).
    void CalcRotatedBoundingBox(double rotX, double rotY, double rotZ);
    // The suppressed degrees of freedom from the structural model type (the model file reader's step).
    void UpdateSuppressedDofs() { FindSuppressedDofs(); }
    // The path without the extension of its last component.
    static std::string BasePathOf(const std::string& path);

    // Model file (files/CMainDocWriter.cpp, files/CMainDocReader.cpp, files/CMainDocSettingsBlocks.cpp).
    // 1 when the whole file reached the stream, 0 when the stream failed. Throws kyException, naming the
    // record, when a value is not a finite number (it would not read back).
    int WriteModelFile(std::ostream& os);
    // Throws kyException "input error" or "Error reading block %s, line = %d"; a stream that is not a model
    // file or that ends before its end line is refused with a message naming fileName.
    int ReadModelFile(std::istream& is, const std::string& fileName = {});

    // Result side files (files/CMainDocSideFiles.cpp).
    bool WriteStaticResultFile(const std::string& path, double version);
    bool ReadStaticResultFile(const std::string& path, double version);
    bool WriteFrequencyResultFile(const std::string& path, double version);
    bool ReadFrequencyResultFile(const std::string& path, double version);
    bool WriteConcreteResultFile(const std::string& path, double version);
    bool ReadConcreteResultFile(const std::string& path, double version);
    bool WriteSteelResultFile(const std::string& path, double version);
    bool ReadSteelResultFile(const std::string& path, double version);

    // Batch text results (files/CMainDocTextResults.cpp). False when there are no results (no file is
    // left) or the file could not be written (said).
    bool WriteStaticResultsText(const std::string& fileName);
    bool WriteEigenResultsText(const std::string& fileName);
    // The text itself; false, with only the count line written, when there are no results.
    bool WriteStaticResultsText(std::ostream& os) const;
    bool WriteEigenResultsText(std::ostream& os) const;

    // Contour ranges of the view and its legend (view/CMainDocContourRange.cpp), over every result point of
    // the kind, drawn or not; both 0 when there is nothing. Plate kind 0 Wood-Armer moments, 1 plate
    // reinforcement; a Wood-Armer record of a missing shell throws kyException.
    void GetContourRange(int item, int comb, int surface, double& min, double& max) const;
    void GetPlateRcRange(int kind, int item, double& min, double& max) const;

    // Analysis runs (commands/CMainDocRuns.cpp).
    void RunStaticAnalysis(bool checkpoint);
    void RunFrequencyAnalysis(const kyFrequencyRequest& request);
    void RunResponseSpectrumAnalysis(bool checkpoint);
    // Analysis > Static Analysis: a model whose combinations need the spectrum analysis is refused before
    // anything changes. Analysis > Frequency Analysis: the modes only, without the spectrum step.
    void OnStaticAnalysis();
    void OnFrequencyAnalysis();
    // Design runs over the whole model (commands/CMainDocDesignRuns.cpp): an undo checkpoint every time, the
    // results of the kind cleared when the engine fails.
    void RunConcreteDesign();
    void RunSteelDesign();
    // Analysis > Analysis Options (with its run), Response Spectra Library and Response Spectrum Analysis.
    void OnAnalysisOptions();
    void OnSpectraLibrary();
    void OnResponseSpectrumAnalysis();
    // True from the start of a run to its end.
    bool IsRunning() const { return m_nRunDepth > 0; }
    // Tells the frame when the outermost run starts and ends (commands/CMainDocRuns.cpp).
    void BeginRun();
    void EndRun();

    // Document commands. The framework's routing calls OnCmdMsg for every command with its notification
    // code: the command is echoed, and code 0 (the command itself) runs the document's handler. True when the
    // document handles id; a command that GetCommandUI disables is handled by doing nothing, so a typed word
    // cannot run what the menu refuses (commands/CMainDocCommandRouting.cpp).
    bool OnCmdMsg(int id, int code = 0);
    kyCommandUI GetCommandUI(int id) const;
    // The commands OnCmdMsg and GetCommandUI look up; the program adds its dialogs to them.
    kyCommandRegistry& Commands() { return m_Commands; }
    bool IsLocked() const { return m_bLocked != 0; }
    // Lock, undo and clearing commands (commands/CMainDocLockUndo.cpp).
    void OnLockModel();
    void OnUndo();
    void OnRedo();
    void OnClearUndoRedo();
    void OnClearResults();
    void OnClearEverything();
    void OnModelIntegrity();
    void OnToggleShowSelected();
    // Report, log and file-side commands (commands/CMainDocFileCommands.cpp).
    // Writes "<base>.htm" with m_Report and shows it; non-interactive: every section, load case and combination
    // as plain text, not shown. False, with the reason said, when no complete report was written; nothing is
    // shown then.
    bool RunReport(bool interactive);
    void OnViewLogFile();
    void OnDeleteAllImages();
    void OnOpenContainingFolder();
    // Result commands (commands/CMainDocResultCommands.cpp): a table of Analysis Result or Design Output in
    // the results grid, the base shears, the shell4 group resultants and the calculated masses.
    void OnResultTable(int id);
    // Opens the results grid with the code; a changed "Show selected only" marks the model modified.
    void ShowResults(int code);
    void OnBaseShears();
    void OnShell4GroupResultants();
    void OnCalculatedMasses();
    // The model file as the folder command and its enabling see it.
    std::string ModelFilePath() const;
    // The node within the distance tolerance of (x, y, z), else a new node appended there. Fills nd, sets
    // added, and returns 0 when the node found repeats the last node of the pending chain, else 1
    // (commands/CMainDocTypedNodes.cpp).
    int FindOrAddNode(kyNd& nd, bool& added, double x, double y, double z);
    // A command asks for a point of the model: the next left click in a view puts a node's position (else a
    // grid point's) into m_ptBasePoint and then calls `picked` once (commands/CMainDocTypedNodes.cpp).
    void RequestPointPick(std::function<void()> picked);
    // Shell and member local axes (commands/CMainDocLocalAxes.cpp): corner orders and angles of the selected
    // elements; no node moves. Each returns how many elements it changed and notifies with -1 when there were
    // any; a missing corner node throws "error finding node %ld" before anything has changed.
    // The selected shells' normals turned to within 45 degrees of the source's (which need not be selected).
    // A step of a larger command passes notify false and notifies once at its end.
    int MatchShellZAxes(kyShell4 source, bool clearSelection, bool notify = true);
    // The selected shells' angles so that their local x follows the source's.
    int MatchShellXAxes(const kyShell4& source);
    // Normals toward the point; local y away from it.
    int AlignShellZAxesWithPoint(kyPoint point);
    int AlignShellYAxesWithPoint(kyPoint point);
    // Each selected, unfrozen member's angle so that its local z is normal to the plane of its ends and the
    // third point; notifies with -1 even when no member changed.
    int OrientSelectedMembers(kyPoint third);

public:
    int m_bBatchMode = 0;
    CViewSetting m_ViewSetting;
    std::array<double, 3> m_ptBoxMin{}, m_ptBoxMax{};
    kyComputeKInput m_ComputeKDlg;
    kyComputeRectAsInput m_ComputeRectAsDlg;
    kyComputeTeeAsInput m_ComputeTeeAsDlg;
    kySteelBeamColumnCheckInput m_SteelBeamColumnCheckDlg;
    kySteelBeamColumnDesignInput m_SteelBeamColumnDesignDlg;
    int m_nPrintBackground = 1;
    int m_bUseMaterialColorCue = 1;
    std::array<COLORREF, kColorCount> m_Colors{};
    std::vector<COLORREF> m_LoadCaseColors;
    std::vector<CommentEntry> m_Comments;
    std::vector<ViewImageInfo> m_ViewImages;
    std::string m_strLastCommand;
    std::string m_strCurrentCommand;
    std::string m_strPrompt = "Command: ";
    std::vector<std::string> m_CommandHistory;
    std::vector<kyNd> m_EnteredNodes;
    // What each area drawn in the area-load mode gets from the area-load dialog: system, direction,
    // distribution and value. It goes to the current load case.
    kyAreaload m_AreaLoadEntry;
    std::array<double, 3> m_ptLastPoint{};
    std::string m_strCreator;
    std::array<double, 2> m_dUnityRange{0.0, 1.0};
    std::string m_strMeshSelectionName;
    std::array<double, 3> m_ptBasePoint{};
    // Called once a view's point pick has put the picked point in m_ptBasePoint.
    std::function<void()> m_fnPointPicked;

private:
    void NotifyEdited(int hint, bool resultsShown, void (CkyStruct::*clear)());
    void RunDesign(int (CkyStruct::*execute)(), void (CkyStruct::*clear)(), const char* abnormal);
    // The spectrum run once its spectra are in the model: modes with the spectrum step, the inertia forces
    // as loads, and the static run of every combination.
    void RunSpectrumSteps(bool checkpoint);

    CMainDocFrame* m_pFrame = nullptr;
    kyCommandRegistry m_Commands;
    int m_nRunDepth = 0;
    bool m_bModified = false;
    std::string m_strPathName; // the model file; empty until opened or saved
    std::string m_strTitle;
};

// The application's batch design commands: each open model in turn, its solver window hidden after its run.
void RunBatchDesign(const std::vector<CMainDoc*>& documents, bool concrete);
// File > Batch Run's analyses over every open model (commands/CMainDocRuns.cpp): each with a checkpoint and its
// solver window hidden afterwards; the frequency runs without their options dialog, and a static run is
// refused, with its message, for a model whose combinations need the spectrum analysis.
void RunBatchAnalysis(const std::vector<CMainDoc*>& documents, bool frequency);
// File > Batch Run's text report (commands/CMainDocFileCommands.cpp): the report of every open model, with every
// section, load case and combination, without the report dialog.
void RunBatchReport(const std::vector<CMainDoc*>& documents);

// The program's name and version, as the model file's program line.
const char* OstrelProgramName();
