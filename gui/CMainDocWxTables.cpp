#include "CMainDocWxTables.h"

#include <wx/app.h>

#include "CConstraintTableDialogs.h"
#include "CLoadDialogs.h"
#include "CLoadTableDialogs.h"
#include "CMainDocWx.h"
#include "CPropertyTableDialogs.h"
#include "CTableDialogs.h"
#include "CkvsCommandPane.h"
#include "kvsCommandIds.h"
#include "kvsText.h"
#include "kyDataTableCommands.h"

namespace {

using namespace kvsCmd;

// The dialog classes are the bindings themselves.
class kyWxTableHost : public kyTableCommandHost {
public:
    explicit kyWxTableHost(wxWindow* parent) : m_pParent(parent) {}

    std::unique_ptr<kyTableBinding> MakeTable(int id) override
    {
        switch (id) {
        case ID_nodedata:
            return std::make_unique<CNodeDataDlg>(m_pParent);
        case ID_memberdata:
            return std::make_unique<CBeamDataDlg>(m_pParent);
        case ID_shelldata:
            return std::make_unique<CShell4DataDlg>(m_pParent);
        case ID_brickdata:
            return std::make_unique<CBrickDataDlg>(m_pParent);
        case ID_supportdata:
            return std::make_unique<CSuptDataDlg>(m_pParent);
        case ID_nodalspringdata:
        case ID_linespringdata:
        case ID_surfacespringdata:
            return std::make_unique<CSpringDataDlg>(m_pParent);
        case ID_cspringdata:
            return std::make_unique<CCoupledSpringDataDlg>(m_pParent);
        case ID_releasedata:
            return std::make_unique<CMomentReleasesDataDlg>(m_pParent);
        case ID_material:
            return std::make_unique<CMaterialDlg>(m_pParent);
        case ID_section:
            return std::make_unique<CSectionDlg>(m_pParent);
        case ID_thickness:
            return std::make_unique<CThickDlg>(m_pParent);
        case ID_levels:
            return std::make_unique<CLevelDlg>(m_pParent);
        case ID_loadcase:
            return std::make_unique<CLoadCaseDlg>(m_pParent);
        case ID_diaphragmdata:
            return std::make_unique<CDiaphragmDataDlg>(m_pParent);
        case ID_multidofdata:
            return std::make_unique<CMultiDofConstraintDataDlg>(m_pParent);
        case ID_driftnodesdata:
            return std::make_unique<CDriftNodeDataDlg>(m_pParent);
        case ID_nodalloaddata:
            return std::make_unique<CNodalLoadDataDlg>(m_pParent);
        case ID_pointloaddata:
            return std::make_unique<CPointLoadDataDlg>(m_pParent);
        case ID_lineloaddata:
            return std::make_unique<CLineLoadDataDlg>(m_pParent);
        case ID_surfaceloaddata:
            return std::make_unique<CShellLoadDataDlg>(m_pParent);
        case ID_arealoaddata:
            return std::make_unique<CAreaLoadDataDlg>(m_pParent);
        case ID_mthermaldata:
            return std::make_unique<CMemberThermalLoadDataDlg>(m_pParent);
        case ID_sthermaldata:
            return std::make_unique<CShell4ThermalLoadDataDlg>(m_pParent);
        case ID_bthermaldata:
            return std::make_unique<CBrickThermalLoadDataDlg>(m_pParent);
        case ID_massdata:
            return std::make_unique<CNodalMassDataDlg>(m_pParent);
        case ID_commentdata:
            return std::make_unique<CCommentDataDlg>(m_pParent);
        default:
            return nullptr;
        }
    }

    int ShowTable(kyTableBinding& table) override
    {
        auto* dialog = dynamic_cast<CkvsGridDialog*>(&table);
        return dialog ? dialog->DoModal() : kyIDCANCEL;
    }

    int ShowLoadCombinations(std::vector<kyLoadComb>& combs, const std::vector<kyLoadCase>& cases,
                             kyColor altRowColor) override
    {
        CLoadComboDlg dialog(m_pParent);
        dialog.m_pLoadCases = &cases;
        dialog.m_pLoadCombs = &combs;
        dialog.m_crAltRowColor = altRowColor;
        return dialog.DoModal();
    }

private:
    wxWindow* m_pParent;
};

} // namespace

bool IsTableDialogCommand(int id)
{
    return IsDataTableCommand(id);
}

bool RunTableDialogCommand(CMainDocWx& doc, wxWindow* parent, int id)
{
    kyWxTableHost host(parent);
    return RunDataTableCommand(doc.Model(), id, host);
}

int TypedTableCommand(const CkvsCommandPane& pane, const std::string& line)
{
    std::string word = line;
    const std::string prompt = kCommandPrompt;
    if (word.size() >= prompt.size() && EqualNoCase(word.substr(0, prompt.size()), prompt))
        word = word.substr(prompt.size());
    const auto first = word.find_first_not_of(' ');
    const auto last = word.find_last_not_of(' ');
    if (first == std::string::npos)
        return 0;
    word = word.substr(first, last - first + 1);
    CommandEntry entry;
    if (!pane.FindCommand(entry, word) || !IsTableDialogCommand(entry.m_nID))
        return 0;
    return entry.m_nID;
}

int CMainDocWx::ShowCalculatedMasses()
{
    CMainDoc& doc = Model();
    CCombMassDataDlg dialog(wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
    SetTableCommon(dialog, doc);
    dialog.m_pNodes = &doc.m_Nodes;
    dialog.m_pMasses = &doc.m_LoadMasses;
    if (doc.m_nFrequencyComb >= 0 && doc.m_nFrequencyComb < static_cast<int>(doc.m_LoadCombs.size()))
        dialog.m_strCombination = doc.m_LoadCombs[static_cast<std::size_t>(doc.m_nFrequencyComb)].label;
    return dialog.DoModal();
}
