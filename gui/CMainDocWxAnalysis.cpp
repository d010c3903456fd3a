// The analysis dialogs of a model window: each opens over the main frame on the values the document hands
// over and gives back its outcome.
#include <wx/app.h>

#include "dialogs/wx/CAnalysisDialogs.h"
#include "gui/CMainDocWx.h"

namespace {

wxWindow* owner()
{
    return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}

} // namespace

int CMainDocWx::ShowAnalysisOptions(kyRunOptions& options)
{
    CRunOptionDlg dlg(owner());
    static_cast<kyRunOptions&>(dlg) = options;
    const int result = dlg.DoModal();
    if (result != kyIDCANCEL)
        options = dlg;
    return result;
}

int CMainDocWx::ShowFrequencyOptions(kyFrequencyOptions& options, const std::vector<kyLoadComb>& combs, bool locked)
{
    CDynamicDlg dlg(owner());
    static_cast<kyFrequencyOptions&>(dlg) = options;
    dlg.m_pLoadCombs = &combs;
    dlg.m_bModelLocked = locked ? 1 : 0;
    const int result = dlg.DoModal();
    if (result != kyIDCANCEL)
        options = dlg;
    return result;
}

int CMainDocWx::ShowSpectrumOptions(kySpectrumOptions& options, const std::vector<kySpectrum>& library)
{
    CResponseSpectrumAnalysisDlg dlg(owner());
    static_cast<kySpectrumOptions&>(dlg) = options;
    dlg.m_pLibrary = &library;
    const int result = dlg.DoModal();
    if (result != kyIDCANCEL)
        options = dlg;
    return result;
}

int CMainDocWx::ShowSpectraLibrary(const kyUnit& unit)
{
    CResponseSpectraDlg dlg(owner());
    dlg.m_pUnit = &unit;
    return dlg.DoModal();
}
