#include "app/analysis/kySolverWindowModel.h"

void kySolverWindowModel::Clear()
{
    m_Rows.clear();
    m_strMessage.clear();
    m_strStatus.clear();
    ++m_nRevision;
}

void kySolverWindowModel::Append(const std::string& message, const std::string& status)
{
    m_Rows.push_back({message, status});
    m_strMessage = message;
    ++m_nRevision;
}

void kySolverWindowModel::ReplaceLast(const std::string& message, const std::string& status)
{
    if (m_Rows.empty()) {
        Append(message, status);
        return;
    }
    m_Rows.back() = {message, status};
    ++m_nRevision;
}

void kySolverWindowModel::SetStatus(const std::string& text)
{
    m_strStatus = text;
    ++m_nRevision;
}

void kySolverWindowModel::EndRun()
{
    // The engine's one last word of its own; the rows after it are its steps giving up.
    if (m_strStatus == "SOLUTION ABORTED!")
        return;
    const std::string verdict = m_Rows.empty() ? std::string() : m_Rows.back().status;
    m_strStatus = verdict == "..." ? std::string() : verdict;
    ++m_nRevision;
}
