#include "CMainDocWxDialogs.h"

#include <string>

#include "CFormDialogs.h"
#include "CMainDocWx.h"
#include "CMainDocWxTables.h"
#include "kvsCommandIds.h"

namespace {

// Change masks of the views' display lists.
constexpr int kDataOptionsChanged = 0x3F80000;

} // namespace

bool IsDocumentDialog(int id)
{
    if (IsTableDialogCommand(id))
        return true;
    switch (id) {
    case kvsCmd::ID_dataoption:
    case kvsCmd::ID_generalinfo:
        return true;
    default:
        return false;
    }
}

bool RunDocumentDialog(CMainDocWx& wxDoc, wxWindow* parent, int id)
{
    if (IsTableDialogCommand(id))
        return RunTableDialogCommand(wxDoc, parent, id);
    CMainDoc& doc = wxDoc.Model();
    switch (id) {
    case kvsCmd::ID_dataoption: {
        CDataSettingsDlg dlg(parent);
        dlg.m_pUnit = &doc.m_Unit;
        dlg.m_bShowSelectedOnly = doc.m_bShowSelected;
        dlg.m_dDistanceTolerance = doc.m_dTolerance;
        dlg.m_nUndoLevels = static_cast<unsigned>(doc.m_nUndoLevels);
        dlg.m_nStressLocation = doc.m_nStressLocation;
        dlg.m_dRoundOffEpsilon = doc.m_dRoundOff > 1e-300 ? doc.m_dRoundOff : 1e-300;
        dlg.m_dShellOzFactor = doc.m_dDrillingFactor;
        dlg.m_dDiaphragmFactor = doc.m_dDiaphragmFactor;
        dlg.m_bSaveResults = doc.m_bSaveResults;
        if (dlg.DoModal() != kyIDOK)
            return true;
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
        doc.SetUndoLevels(doc.m_nUndoLevels);
        if (stiffnessChanged) {
            doc.NotifyModelEdited(kDataOptionsChanged); // the results no longer hold
        } else {
            doc.CheckPoint();
            doc.SetModifiedFlag(true);
            wxDoc.UpdateAllViews(kDataOptionsChanged);
        }
        return true;
    }
    case kvsCmd::ID_generalinfo: {
        CGeneralInfo dlg(parent);
        dlg.m_strEngineers = doc.m_strEngineers;
        dlg.m_strModelName = doc.m_strModelName;
        dlg.m_strNotes = doc.m_strNotes;
        dlg.m_strCompany = doc.m_strCompany;
        if (dlg.DoModal() != kyIDOK)
            return true;
        doc.m_strEngineers = dlg.m_strEngineers;
        doc.m_strModelName = dlg.m_strModelName;
        doc.m_strNotes = dlg.m_strNotes;
        doc.m_strCompany = dlg.m_strCompany;
        doc.CheckPoint();
        doc.SetModifiedFlag(true);
        return true;
    }
    default:
        return false;
    }
}
