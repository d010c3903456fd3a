#include "gui/kyToolkitAssertions.h"

#include <fstream>
#include <iostream>
#include <locale>
#include <map>
#include <mutex>

#include <wx/app.h>
#include <wx/debug.h>
#include <wx/docview.h>
#include <wx/thread.h>

#include "gui/CMainDocWx.h"
#include "tools/kvsPlainFile.h"
#include "tools/kvsText.h"

std::string ToolkitAssertionText(const std::string& file, int line, const std::string& func, const std::string& cond,
                                 const std::string& msg)
{
    std::string text =
        kyFormat("wx assertion \"%s\" failed in %s() at %s:%d", cond.c_str(), func.c_str(), file.c_str(), line);
    if (!msg.empty())
        text += ": " + msg;
    return text + " (the program goes on)";
}

namespace {

constexpr int kSaidPerPlace = 20;

// The log of the model in front: the run's own stream while a run writes it, else the file, appended.
void WriteToFrontModelLog(const std::string& text)
{
    auto* app = wxTheApp;
    wxDocManager* manager = app ? wxDocManager::GetDocumentManager() : nullptr;
    auto* doc = manager ? dynamic_cast<CMainDocWx*>(manager->GetCurrentDocument()) : nullptr;
    if (!doc)
        return;
    CMainDoc& model = doc->Model();
    if (model.m_Log.is_open()) {
        model.m_Log << text << std::endl;
        return;
    }
    if (model.m_strPath.empty())
        return;
    const std::string path = model.m_strPath + ".log";
    // Never into a FIFO, which would block, nor over the model itself.
    if (FileKindOf(path) == kyFileKind::Other || model.NamesModelFile(path))
        return;
    std::ofstream log(path, std::ios::out | std::ios::app);
    log.imbue(std::locale::classic());
    log << text << std::endl;
}

void ReportAssertion(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg)
{
    // Checks of the toolkit fail on other threads too; one is written at a time, and one that fails while it is
    // written is not said again.
    static std::recursive_mutex s_Mutex;
    const std::lock_guard<std::recursive_mutex> lock(s_Mutex);
    static bool s_bBusy = false;
    if (s_bBusy)
        return;
    // A check that fails in a loop would fill the disk with its lines: each place is said a few times only.
    static std::map<std::string, int> s_Said;
    const int said = ++s_Said[kyFormat("%s:%d", file.utf8_string().c_str(), line)];
    if (said > kSaidPerPlace)
        return;
    s_bBusy = true;
    std::string text =
        ToolkitAssertionText(file.utf8_string(), line, func.utf8_string(), cond.utf8_string(), msg.utf8_string());
    if (said == kSaidPerPlace)
        text += kyFormat("; said %d times, it is not written again", kSaidPerPlace);
    std::cerr << "Ostrel: " << text << std::endl;
    // The windows and documents belong to the UI thread.
    if (wxThread::IsMain())
        WriteToFrontModelLog(text);
    s_bBusy = false;
}

} // namespace

void InstallProgramAssertHandler()
{
    wxSetAssertHandler(ReportAssertion);
}
