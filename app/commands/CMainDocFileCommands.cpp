// The commands between the model and the files and programs around it: the text report, the log in an
// editor, the captured images, the model's folder.
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/shell/CMainDoc.h"
#include "app/shell/kvsCommandIds.h"
#include "tools/kvsHost.h"
#include "tools/kvsPlainFile.h"
#include "tools/kvsText.h"

namespace {

void show(const std::string& text)
{
    GetHost().MessageBox(text, "Ostrel", kyMB_OK, kyMB_ICONWARNING, kyIDOK);
}

} // namespace

std::string CMainDoc::ModelFilePath() const
{
    return m_strPathName.empty() ? m_strPath + ".kxm" : m_strPathName;
}

bool CMainDoc::RunReport(bool interactive)
{
    if (!interactive) {
        m_Report.SelectAll();
        for (kyLoadCase& c : m_LoadCases)
            c.inReport = 1;
        for (kyLoadComb& c : m_LoadCombs)
            c.inReport = 1;
    }
    m_pStruct = this;
    if (!run_report()) {
        // Open and write failures were said by the writer; a section that failed met damaged model data, or
        // results it could not reduce, which stay for the user to look into.
        if (!LastError().empty()) {
            if (DataDamaged()) {
                RepaireData();
                UpdateAllViews(-1);
            }
            show(LastError() + "\nNo report was written.");
        }
        return false;
    }
    // A batch report of every open model leaves the files beside the models rather than a window for each.
    if (m_bBatchMode || !interactive)
        return true;
    // The frame says itself when it cannot show the report; without one the system's viewer opens it.
    const std::string file = ReportFileName();
    if (m_pFrame)
        m_pFrame->ShowReport(file);
    else
        GetHost().OpenWithDefaultApplication(file);
    return true;
}

void RunBatchReport(const std::vector<CMainDoc*>& documents)
{
    for (CMainDoc* d : documents)
        if (d)
            d->RunReport(false);
}

void CMainDoc::OnViewLogFile()
{
    kyHost& host = GetHost();
    const std::string log = m_strPath + ".log";
    const std::string editor = host.GetProfileString("Preferences", "TextEditorPath", "");
    // The editor is one program and the log one argument, whatever blanks or shell characters the paths hold.
    const bool started = editor.find_first_not_of(" \t") == std::string::npos ? host.OpenWithDefaultApplication(log)
                                                                              : host.StartProgram({editor, log});
    if (!started)
        show(kyFormat("Error opening the file %s.\nMake sure you have rights to access the folder or file.",
                      log.c_str()));
}

void CMainDoc::OnDeleteAllImages()
{
    for (const ViewImageInfo& image : m_ViewImages) {
        // The suffixes come from the model file: only a file beside the model that is not the model itself.
        if (image.suffix.empty() || image.suffix.find('/') != std::string::npos)
            continue;
        const std::string file = m_strPath + image.suffix;
        if (!IsRegularFile(file) || NamesModelFile(file) || IsSameFile(file, ModelFilePath()))
            continue;
        std::error_code ec;
        std::filesystem::remove(file, ec);
    }
    m_ViewImages.clear();
}

void CMainDoc::OnOpenContainingFolder()
{
    const std::string model = ModelFilePath();
    if (m_strPath.empty() || !IsRegularFile(model))
        return;
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::absolute(model, ec).parent_path();
    if (ec)
        folder = std::filesystem::path(model).parent_path();
    GetHost().OpenWithDefaultApplication(folder.string());
}

void AddFileCommands(kyCommandRegistry& commands)
{
    using namespace kvsCmd;
    commands.Add(ID_report, {[](CMainDoc& doc) { doc.RunReport(true); }, {}});
    commands.Add(ID_viewlog, DocCommand(&CMainDoc::OnViewLogFile));
    commands.Add(ID_deletecapture, DocCommand(&CMainDoc::OnDeleteAllImages));
    commands.Add(ID_openfolder, DocCommand(&CMainDoc::OnOpenContainingFolder, [](const CMainDoc& doc) {
                     kyCommandUI ui;
                     ui.enabled = !doc.m_strPath.empty() && IsRegularFile(doc.ModelFilePath());
                     return ui;
                 }));
}
