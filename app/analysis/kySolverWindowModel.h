// What the solver window shows, without the window: the list of messages with their status, the message
// line (the last message added) and the status line. The program's host writes the engine's rows here and
// the window repaints from it.
#pragma once

#include <string>
#include <vector>

class kySolverWindowModel {
public:
    struct Row {
        std::string message, status;
    };

    // A new run: the list and both lines empty, so that nothing of the last run passes for this one's.
    void Clear();
    // A row at the end, which becomes the message line.
    void Append(const std::string& message, const std::string& status);
    // Progress lines update the last row in place (a first row when there is none).
    void ReplaceLast(const std::string& message, const std::string& status);
    void SetStatus(const std::string& text);
    // The run is over, and the step that was under way no longer is: the status line keeps an abort, else
    // shows the last row's verdict ("Completed", "NOT OK", ...), or nothing when the run stopped in a step.
    void EndRun();

    const std::vector<Row>& Rows() const { return m_Rows; }
    const std::string& MessageLine() const { return m_strMessage; }
    const std::string& StatusLine() const { return m_strStatus; }
    // Grows with every change, so that a window repaints only what changed since it last looked.
    unsigned Revision() const { return m_nRevision; }

private:
    std::vector<Row> m_Rows;
    std::string m_strMessage, m_strStatus;
    unsigned m_nRevision = 0;
};
