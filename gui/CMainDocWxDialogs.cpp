#include "CMainDocWxDialogs.h"

#include <string>

#include "CFormDialogs.h"
#include "CMainDocWx.h"
#include "CTableDialogs.h"
#include "kvsCommandIds.h"
#include "kvsLabelTables.h"

namespace {

// The document colour "Spreadsheet Alternate BackColor".
kyColor AltRowColor(const CMainDoc& doc)
{
    for (std::size_t i = 0; i < ColorItemNames.size() && i < doc.m_Colors.size(); ++i)
        if (std::string(ColorItemNames[i]) == "Spreadsheet Alternate BackColor")
            return doc.m_Colors[i];
    return 0xFFFFFF;
}

void SetCommon(kyTableBinding& table, CMainDoc& doc)
{
    table.m_pUnit = &doc.m_Unit;
    table.m_crAltRowColor = AltRowColor(doc);
    table.m_bShowSelectedOnly = doc.m_bShowSelected;
    table.m_bModelLocked = doc.IsLocked() ? 1 : 0;
}

// Change masks of the views' display lists.
constexpr int kNodesChanged = -1;
constexpr int kMembersChanged = 0x4434C2;
constexpr int kShellsChanged = 0x4250C;
constexpr int kBricksChanged = 0x40410;
constexpr int kDataOptionsChanged = 0x3F80000;

} // namespace

bool IsDocumentDialog(int id)
{
    switch (id) {
    case kvsCmd::ID_nodedata:
    case kvsCmd::ID_memberdata:
    case kvsCmd::ID_shelldata:
    case kvsCmd::ID_brickdata:
    case kvsCmd::ID_dataoption:
    case kvsCmd::ID_generalinfo:
        return true;
    default:
        return false;
    }
}

bool RunDocumentDialog(CMainDocWx& wxDoc, wxWindow* parent, int id)
{
    CMainDoc& doc = wxDoc.Model();
    switch (id) {
    case kvsCmd::ID_nodedata: {
        CNodeDataDlg dlg(parent);
        SetCommon(dlg, doc);
        dlg.m_pNodes = &doc.m_Nodes;
        dlg.m_dEpsilon = doc.m_dRoundOff;
        if (dlg.DoModal() == kyIDOK)
            doc.NotifyModelEdited(kNodesChanged);
        return true;
    }
    case kvsCmd::ID_memberdata: {
        CBeamDataDlg dlg(parent);
        SetCommon(dlg, doc);
        dlg.m_pNodes = &doc.m_Nodes;
        dlg.m_pMembers = &doc.m_Members;
        dlg.m_pSections = &doc.m_Sections;
        dlg.m_pMaterials = &doc.m_Materials;
        if (dlg.DoModal() == kyIDOK)
            doc.NotifyModelEdited(kMembersChanged);
        return true;
    }
    case kvsCmd::ID_shelldata: {
        CShell4DataDlg dlg(parent);
        SetCommon(dlg, doc);
        dlg.m_pNodes = &doc.m_Nodes;
        dlg.m_pShells = &doc.m_Shell4s;
        dlg.m_pThicknesses = &doc.m_Thicknesses;
        dlg.m_pMaterials = &doc.m_Materials;
        if (dlg.DoModal() == kyIDOK)
            doc.NotifyModelEdited(kShellsChanged);
        return true;
    }
    case kvsCmd::ID_brickdata: {
        CBrickDataDlg dlg(parent);
        SetCommon(dlg, doc);
        dlg.m_pNodes = &doc.m_Nodes;
        dlg.m_pBricks = &doc.m_Bricks;
        dlg.m_pMaterials = &doc.m_Materials;
        if (dlg.DoModal() == kyIDOK)
            doc.NotifyModelEdited(kBricksChanged);
        return true;
    }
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
