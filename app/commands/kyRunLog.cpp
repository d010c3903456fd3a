// The solver window and the run log that every run of the document shares.
#include "kyRunLog.h"

#include <locale>
#include <string>

#include "CkyStruct.h"
#include "kvsHost.h"
#include "kvsPlainFile.h"
#include "kvsText.h"

namespace {

void show(const std::string& text)
{
    GetHost().MessageBox(text, "Ostrel", kyMB_OK, kyMB_ICONNONE, kyIDOK);
}

} // namespace

// Each run starts with an empty solver window that shows the engine's rows.
void attach_solver_window(CkyStruct& m)
{
    GetHost().ClearSolverWindow();
    m.set_solver_wnds();
}

// Opens the model's run log beside the model; false, after telling the user, when it cannot be opened.
bool open_run_log(CkyStruct& m)
{
    const std::string path = m.m_strPath + ".log";
    if (m.m_Log.is_open())
        m.m_Log.close();
    m.m_Log.clear();
    if (m.CompanionIsModelFile(path))
        return false;
    // Opening a FIFO for writing waits for a reader that never comes.
    const bool regular = FileKindOf(path) != kyFileKind::Other;
    m.m_Log.imbue(std::locale::classic());
    if (regular)
        m.m_Log.open(path, std::ios::out | std::ios::trunc);
    if (!m.m_Log.is_open()) {
        m.m_Log.clear();
        show(kyFormat("Error opening file %s", path.c_str()) +
             (regular ? "\nMake sure you have rights to access the folder or file." : kNotRegularFileNote));
        return false;
    }
    return true;
}

// Closes the run log; a log that did not reach the disk whole is said, since its findings would be missing.
void close_run_log(CkyStruct& m)
{
    if (!m.m_Log.is_open())
        return;
    m.m_Log.close();
    if (m.m_Log.fail()) {
        m.m_Log.clear();
        show(kyFormat("Error writing file %s", (m.m_strPath + ".log").c_str()));
    }
}
