// What a numeric kernel may ask of the run that calls it: rows for the solver window and the log, a look for
// the user's abort, and the node and freedom behind an equation number. The kernels see nothing else of the
// model, and a null control runs them silently.
#pragma once

#include <string>

class kyRunControl {
public:
    virtual void list_msg(const std::string& message, const std::string& status) = 0;
    virtual void list_msg0(const std::string& message, const std::string& status) = 0;
    virtual void status_msg(const std::string& text) = 0;
    // list_msg, then "message;  status" as one line of the log.
    virtual void list_msg_and_log(const std::string& message, const std::string& status) = 0;
    // Throws kyException "SOLUTION ABORTED!" when the user asked to abort; else returns.
    virtual void peek_msg() = 0;
    virtual void progress(int percent) = 0;
    // One line of the run log, ended by a flush; nothing while no log is open.
    virtual void log_row(const std::string& text) = 0;
    // The node and freedom (1..6) of an equation (from 1); both left as they are when the run cannot say.
    virtual void find_equation(int& node, int& dof, int equation) const = 0;

protected:
    kyRunControl() = default;
    kyRunControl(const kyRunControl&) = default;
    kyRunControl& operator=(const kyRunControl&) = default;
    ~kyRunControl() = default;
};
