#include "gui/CMainDocWxTables.h"

#include <wx/app.h>

#include "app/shell/CkvsCommandPane.h"
#include "app/shell/kvsCommandIds.h"
#include "dialogs/core/commands/kyDataTableCommands.h"
#include "dialogs/wx/CConstraintTableDialogs.h"
#include "dialogs/wx/CLoadDialogs.h"
#include "dialogs/wx/CLoadTableDialogs.h"
#include "dialogs/wx/CPropertyTableDialogs.h"
#include "dialogs/wx/CTableDialogs.h"
#include "gui/CMainDocWx.h"
#include "tools/kvsText.h"

namespace {

using namespace kvsCmd;

template <typename D> std::unique_ptr<kyTableBinding> Dialog(wxWindow* parent)
{
    return std::make_unique<D>(parent);
}

// The dialog class of each table command.
struct kyTableDialog {
    int id;
    std::unique_ptr<kyTableBinding> (*make)(wxWindow* parent);
};
constexpr kyTableDialog kTableDialogs[] = {
    {ID_nodedata, Dialog<CNodeDataDlg>},
    {ID_memberdata, Dialog<CBeamDataDlg>},
    {ID_shelldata, Dialog<CShell4DataDlg>},
    {ID_brickdata, Dialog<CBrickDataDlg>},
    {ID_supportdata, Dialog<CSuptDataDlg>},
    {ID_nodalspringdata, Dialog<CSpringDataDlg>},
    {ID_linespringdata, Dialog<CSpringDataDlg>},
    {ID_surfacespringdata, Dialog<CSpringDataDlg>},
    {ID_cspringdata, Dialog<CCoupledSpringDataDlg>},
    {ID_releasedata, Dialog<CMomentReleasesDataDlg>},
    {ID_material, Dialog<CMaterialDlg>},
    {ID_section, Dialog<CSectionDlg>},
    {ID_thickness, Dialog<CThickDlg>},
    {ID_levels, Dialog<CLevelDlg>},
    {ID_loadcase, Dialog<CLoadCaseDlg>},
    {ID_diaphragmdata, Dialog<CDiaphragmDataDlg>},
    {ID_multidofdata, Dialog<CMultiDofConstraintDataDlg>},
    {ID_driftnodesdata, Dialog<CDriftNodeDataDlg>},
    {ID_nodalloaddata, Dialog<CNodalLoadDataDlg>},
    {ID_pointloaddata, Dialog<CPointLoadDataDlg>},
    {ID_lineloaddata, Dialog<CLineLoadDataDlg>},
    {ID_surfaceloaddata, Dialog<CShellLoadDataDlg>},
    {ID_arealoaddata, Dialog<CAreaLoadDataDlg>},
    {ID_mthermaldata, Dialog<CMemberThermalLoadDataDlg>},
    {ID_sthermaldata, Dialog<CShell4ThermalLoadDataDlg>},
    {ID_bthermaldata, Dialog<CBrickThermalLoadDataDlg>},
    {ID_massdata, Dialog<CNodalMassDataDlg>},
    {ID_commentdata, Dialog<CCommentDataDlg>},
};

// The dialog classes are the bindings themselves.
class kyWxTableHost : public kyTableCommandHost {
public:
    explicit kyWxTableHost(wxWindow* parent) : m_pParent(parent) {}

    std::unique_ptr<kyTableBinding> MakeTable(int id) override
    {
        for (const kyTableDialog& d : kTableDialogs)
            if (d.id == id)
                return d.make(m_pParent);
        return nullptr;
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

void AddTableDialogs(kyCommandRegistry& commands, std::function<wxWindow*()> parent)
{
    AddTableCommands(commands, [parent] { return std::make_unique<kyWxTableHost>(parent()); });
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
