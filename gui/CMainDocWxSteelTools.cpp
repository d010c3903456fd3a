#include "gui/CMainDocWxSteelTools.h"

#include <memory>

#include "app/commands/kySteelToolDialogs.h"
#include "app/shell/CMainDoc.h"
#include "app/shell/kyCommandRegistry.h"
#include "dialogs/core/commands/kyDataTableCommands.h"
#include "dialogs/wx/CSteelToolDialogs.h"

namespace {

class kyWxSteelToolDialogs : public kySteelToolDialogs {
public:
    explicit kyWxSteelToolDialogs(std::function<wxWindow*()> parent) : m_Parent(std::move(parent)) {}

    int ShowDesignResult(CMainDoc& doc, kySteelResultHandBack& handBack) override
    {
        CSteelDesignResultDlg dialog(m_Parent());
        dialog.m_pStruct = &doc;
        dialog.m_crAltRowColor = TableAltRowColor(doc);
        const int end = dialog.DoModal();
        handBack.m_mapUpdatedSections = dialog.m_mapUpdatedSections;
        handBack.m_bAddToSectionPool = dialog.m_bAddToSectionPool;
        return end;
    }
    int ShowSectionCheck(const CMainDoc& doc, kySteelBeamColumnCheckInput& input) override
    {
        return Show<CSteelBeamColumnCheckDlg>(doc, input);
    }
    int ShowSectionDesign(const CMainDoc& doc, kySteelBeamColumnDesignInput& input) override
    {
        return Show<CSteelBeamColumnDesignDlg>(doc, input);
    }

private:
    template <class Dialog, class Input> int Show(const CMainDoc& doc, Input& input)
    {
        Dialog dialog(m_Parent());
        dialog.m_pInput = &input;
        dialog.m_pUnit = &doc.m_Unit;
        dialog.m_crEvenRow = TableAltRowColor(doc);
        return dialog.DoModal();
    }

    std::function<wxWindow*()> m_Parent;
};

} // namespace

void AddSteelToolDialogs(kyCommandRegistry& commands, std::function<wxWindow*()> parent)
{
    AddSteelToolCommands(commands, std::make_shared<kyWxSteelToolDialogs>(std::move(parent)));
}
