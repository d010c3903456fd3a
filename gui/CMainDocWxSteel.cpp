#include "gui/CMainDocWxSteel.h"

#include <memory>

#include <wx/app.h>

#include "app/commands/kySteelDesignDialogs.h"
#include "app/shell/CMainDoc.h"
#include "app/shell/kvsCommandIds.h"
#include "dialogs/core/commands/kyDataTableCommands.h"
#include "dialogs/wx/CPropertyTableDialogs.h"
#include "dialogs/wx/CSteelDesignDialogs.h"
#include "gui/kvsWxCommandIds.h"

namespace {

wxWindow* parent_window()
{
    return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}

class kyWxSteelDialogs : public kySteelDesignDialogs {
public:
    int ShowSteelMaterials(const CMainDoc& doc, std::vector<kyMat>& materials) override
    {
        CMaterialSteelDlg dialog(parent_window());
        SetTableCommon(dialog, doc, false);
        dialog.m_pMaterials = &materials;
        return dialog.DoModal();
    }

    int ShowDesignOptions(const CMainDoc& doc, kySteelDesignOptions& options) override
    {
        CSteelDesignOptionsDlg dialog(parent_window());
        static_cast<kySteelDesignOptions&>(dialog) = options;
        dialog.m_pUnit = &doc.m_Unit;
        dialog.m_bModelLocked = doc.IsLocked() ? 1 : 0;
        const int end = dialog.DoModal();
        if (end == kyIDOK)
            options = dialog;
        return end;
    }

    int ShowDesignCriteria(const CMainDoc& doc, kySteelCriteriaEdit& edit) override
    {
        CSteelDesignCriteriaDlg dialog(parent_window());
        SetTableCommon(dialog, doc, false);
        dialog.m_pCriteria = edit.m_pCriteria;
        dialog.m_nActiveCriteria = edit.m_nActiveCriteria;
        const int end = dialog.DoModal();
        edit.m_nActiveCriteria = dialog.m_nActiveCriteria;
        edit.m_bAssignToSelected = dialog.m_bAssignToSelected;
        return end;
    }

    int ShowSectionPool(const CMainDoc& doc, kySectionPoolEdit& edit) override
    {
        CSteelSectionPoolDlg dialog(parent_window());
        static_cast<kySectionPoolEdit&>(dialog) = edit;
        dialog.m_pUnit = &doc.m_Unit;
        dialog.m_crEvenRow = TableAltRowColor(doc);
        dialog.m_bModelLocked = doc.IsLocked() ? 1 : 0;
        const int end = dialog.DoModal();
        if (end == kyIDOK)
            edit = dialog;
        return end;
    }

    int ShowExcludeElements(const CMainDoc&, int& exclusion) override
    {
        CElementExcludeSteelDesignDlg dialog(parent_window());
        dialog.m_nExclusion = exclusion;
        const int end = dialog.DoModal();
        if (end == kyIDOK)
            exclusion = dialog.m_nExclusion;
        return end;
    }

    int ShowMemberInput(const CMainDoc& doc, std::vector<kyBm>& members) override
    {
        CSteelMemberDataDlg dialog(parent_window());
        SetTableCommon(dialog, doc);
        dialog.m_pMembers = &members;
        dialog.m_pCriteria = &doc.m_SteelCrits;
        return dialog.DoModal();
    }
};

} // namespace

void AddSteelDesignDialogs(kyCommandRegistry& commands)
{
    AddSteelDesignCommands(commands, std::make_shared<kyWxSteelDialogs>());
}
