#include "kySolverWindowModel.h"

void kySolverWindowModel::Clear()
{
    m_Rows.clear();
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
