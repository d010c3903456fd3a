// Solver window rows, the solver log and the Escape abort of long runs.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fem/model/CkyModelData.h"
#include "fem/model/CkyStruct.h"
#include "tools/kvsHost.h"
#include "tools/kyException.h"

// Rows are dropped without notice while m_bSolverWnds is off, so a row that must survive goes
// through list_msg_and_log or log_row.
void CkyModelData::list_msg(const std::string& message, const std::string& status)
{
    if (m_bSolverWnds)
        GetHost().ListMessage(message, status);
}

void CkyModelData::list_msg0(const std::string& message, const std::string& status)
{
    if (m_bSolverWnds)
        GetHost().ListMessage0(message, status);
}

void CkyModelData::status_msg(const std::string& text)
{
    if (m_bSolverWnds)
        GetHost().StatusMessage(text);
}

void CkyModelData::list_msg_and_log(const std::string& message, const std::string& status)
{
    // The window flag and the log are tested separately, so a run without solver windows still
    // writes its log.
    list_msg(message, status);
    // A closed log would only collect a failed state that a later open has to clear.
    if (m_Log.is_open())
        m_Log << message << ";  " << status << std::endl;
}

void CkyModelData::progress(int percent)
{
    if (m_bSolverWnds)
        GetHost().Progress(percent);
}

void CkyModelData::log_row(const std::string& text)
{
    if (m_Log.is_open())
        m_Log << text << std::endl;
}

// Returns normally unless Escape was pressed and the user answers yes; then it throws, so a caller
// must leave its data fit for unwinding at each call.
void CkyModelData::peek_msg()
{
    kyHost& host = GetHost();
    if (!host.PollEscape())
        return;
    if (host.MessageBox("Do you want to abort the solution?", "", kyMB_YESNO, kyMB_ICONQUESTION, kyIDNO) != kyIDYES)
        return;
    list_msg("SOLUTION ABORTED!", "");
    status_msg("SOLUTION ABORTED!");
    throw kyException("SOLUTION ABORTED!");
}

void DebugTrace(const char* fmt, ...)
{
    // The presence of the variable switches tracing on; its value is not looked at.
    if (!std::getenv("OSTREL_DEBUG"))
        return;
    constexpr std::size_t kLimit = 25600; // longer traces are cut
    std::string text(kLimit, '\0');
    va_list args;
    va_start(args, fmt);
    const int n = std::vsnprintf(text.data(), text.size(), fmt, args);
    va_end(args);
    if (n < 0)
        return;
    // vsnprintf returns the length the full text needed, not what it stored: for 30000 the buffer
    // holds 25599 characters and the terminator, hence kLimit - 1.
    text.resize(std::min<std::size_t>(static_cast<std::size_t>(n), kLimit - 1));
    if (text.empty() || text.back() != '\n')
        text += '\n';
    std::fputs(text.c_str(), stderr);
}
