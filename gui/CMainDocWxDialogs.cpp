/*
 * Fills a document's command registry with the commands that open dialogs. Groups of them come
 * from the Add functions of other files, and four are run by the functions here. Those four load
 * model values into a dialog, show it modally and leave the model's own fields alone unless it
 * ends with OK. The parent window is passed as the function main_frame, so it is looked up when a
 * command needs it and not while the document is being set up.
 */
#include "gui/CMainDocWxDialogs.h"

#include <string>

#include <wx/app.h>

#include "app/shell/kvsCommandIds.h"
#include "dialogs/wx/CFormDialogs.h"
#include "dialogs/wx/CReportDlg.h"
#include "dialogs/wx/CViewDialogs.h"
#include "gui/CMainDocWx.h"
#include "gui/CMainDocWxConcrete.h"
#include "gui/CMainDocWxConcreteTools.h"
#include "gui/CMainDocWxFileCommands.h"
#include "gui/CMainDocWxLoadGeneration.h"
#include "gui/CMainDocWxProperties.h"
#include "gui/CMainDocWxSelection.h"
#include "gui/CMainDocWxSettings.h"
#include "gui/CMainDocWxSteel.h"
#include "gui/CMainDocWxSteelTools.h"
#include "gui/CMainDocWxTables.h"
#include "gui/CMainFrame.h"
#include "gui/CMainViewEditing.h"
#include "tools/kvsHost.h"

namespace {

// Change masks of the views' display lists.
constexpr int kDataOptionsChanged = 0x3F80000;

// Takes the wx document and not just the model, because the branch that keeps the results updates
// the views itself.
void RunDataOptions(CMainDocWx& wxDoc, wxWindow* parent)
{
    CMainDoc& doc = wxDoc.Model();
    CDataSettingsDlg dlg(parent);
    dlg.m_pUnit = &doc.m_Unit;
    dlg.m_bShowSelectedOnly = doc.m_bShowSelected;
    dlg.m_dDistanceTolerance = doc.m_dTolerance;
    dlg.m_nUndoLevels = static_cast<unsigned>(doc.m_nUndoLevels);
    dlg.m_nStressLocation = doc.m_nStressLocation;
    // Zero, negative and tiny values enter the dialog as 1e-300, so it starts from a positive
    // number: a stored 0 is shown as 1e-300, a stored 1e-12 as it is.
    dlg.m_dRoundOffEpsilon = doc.m_dRoundOff > 1e-300 ? doc.m_dRoundOff : 1e-300;
    dlg.m_dShellOzFactor = doc.m_dDrillingFactor;
    dlg.m_dDiaphragmFactor = doc.m_dDiaphragmFactor;
    dlg.m_bSaveResults = doc.m_bSaveResults;
    if (dlg.DoModal() != kyIDOK)
        return;
    // Must be worked out before the fields below are overwritten, or both sides would be equal.
    // The comparison is exact: a factor going from 100 to 100.5 counts, while a new tolerance or
    // undo depth doesn't.
    const bool stiffnessChanged =
        dlg.m_dShellOzFactor != doc.m_dDrillingFactor || dlg.m_dDiaphragmFactor != doc.m_dDiaphragmFactor;
    doc.m_bShowSelected = dlg.m_bShowSelectedOnly;
    doc.m_dTolerance = dlg.m_dDistanceTolerance;
    doc.m_nUndoLevels = static_cast<int>(dlg.m_nUndoLevels);
    doc.m_nStressLocation = dlg.m_nStressLocation;
    doc.m_dRoundOff = dlg.m_dRoundOffEpsilon;
    doc.m_dDrillingFactor = dlg.m_dShellOzFactor;
    doc.m_dDiaphragmFactor = dlg.m_dDiaphragmFactor;
    doc.m_bSaveResults = dlg.m_bSaveResults;
    // Comes ahead of the CheckPoint below, so the new undo depth is already set when that runs.
    doc.SetUndoLevels(doc.m_nUndoLevels);
    if (stiffnessChanged) {
        doc.NotifyModelEdited(kDataOptionsChanged); // the results no longer hold
    } else {
        // Neither factor changed, so the edit is recorded and flagged without NotifyModelEdited.
        // The mask has bits 19 to 25 set, which limits the rebuild to those display lists, where
        // -1 would ask for all.
        doc.CheckPoint();
        doc.SetModifiedFlag(true);
        wxDoc.UpdateAllViews(kDataOptionsChanged);
    }
}

// OK takes a checkpoint and sets the modified flag even if no text was changed; the views aren't
// updated.
void RunGeneralInfo(CMainDoc& doc, wxWindow* parent)
{
    CGeneralInfo dlg(parent);
    dlg.m_strEngineers = doc.m_strEngineers;
    dlg.m_strModelName = doc.m_strModelName;
    dlg.m_strNotes = doc.m_strNotes;
    dlg.m_strCompany = doc.m_strCompany;
    if (dlg.DoModal() != kyIDOK)
        return;
    doc.m_strEngineers = dlg.m_strEngineers;
    doc.m_strModelName = dlg.m_strModelName;
    doc.m_strNotes = dlg.m_strNotes;
    doc.m_strCompany = dlg.m_strCompany;
    doc.CheckPoint();
    doc.SetModifiedFlag(true);
}

// Settings > Vertical Axis: the model's choice, kept for later runs when asked; nothing is redrawn.
void RunVerticalAxis(CMainDoc& doc, wxWindow* parent)
{
    CVerticalAxisDlg dlg(parent);
    dlg.Load(doc);
    if (dlg.DoModal() == kyIDOK)
        dlg.Store(doc, GetHost());
}

wxWindow* main_frame()
{
    // Null without an application or when the top window isn't a CMainFrame; the dialogs are then
    // created with a null parent.
    return wxTheApp ? dynamic_cast<CMainFrame*>(wxTheApp->GetTopWindow()) : nullptr;
}

// Text Report: what goes into the report first; the flags of the load cases and combinations change on OK only.
void RunTextReport(CMainDoc& doc, wxWindow* parent)
{
    CReportDlg dlg(parent);
    // The report contents are edited as a copy that Cancel drops, whereas the load cases and
    // combinations are reached through pointers into the model.
    dlg.m_Report = doc.m_Report;
    dlg.m_pLoadCases = &doc.m_LoadCases;
    dlg.m_pLoadCombs = &doc.m_LoadCombs;
    if (dlg.DoModal() != kyIDOK)
        return;
    // Stored before the report runs, so that RunReport finds the new contents in the model.
    doc.m_Report = dlg.m_Report;
    doc.RunReport(true);
}

} // namespace

void AddDocumentDialogs(CMainDocWx& wxDoc)
{
    kyCommandRegistry& commands = wxDoc.Model().Commands();
    AddTableDialogs(commands, main_frame);
    AddSelectionDialogs(commands, main_frame);
    AddModelFileDialogs(commands, main_frame);
    AddPropertyDialogs(commands, main_frame);
    AddDocumentEditDialogs(commands, main_frame);
    AddLoadGenerationDialogs(commands, main_frame);
    AddConcreteDialogs(commands, main_frame);
    AddSteelDesignDialogs(commands);
    AddSteelToolDialogs(commands, main_frame);
    AddConcreteToolDialogs(commands, main_frame);
    AddSettingsDialogs(commands, main_frame);
    // This command keeps a reference to the wx document, so it must not run once that document is
    // gone; the three below use the model they are handed.
    commands.Add(kvsCmd::ID_dataoption, {[&wxDoc](CMainDoc&) { RunDataOptions(wxDoc, main_frame()); }, {}});
    commands.Add(kvsCmd::ID_generalinfo, {[](CMainDoc& doc) { RunGeneralInfo(doc, main_frame()); }, {}});
    commands.Add(kvsCmd::ID_report, {[](CMainDoc& doc) { RunTextReport(doc, main_frame()); }, {}});
    commands.Add(kvsCmd::ID_verticalaxis, {[](CMainDoc& doc) { RunVerticalAxis(doc, main_frame()); }, {}});
}
