// The HTML calculation procedure of a steel check: its fixed head, and the file "qTally.htm" in the user's data
// folder beside the style sheet and equation images of the installed data folder, which it names relatively.
#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

class kyDialogPort;

inline constexpr const char* kProcedureFileName = "qTally.htm";

// The seven opening lines, each ending with a line feed.
void WriteProcedureHead(std::ostream& os);
// The current local date and time as the producer lines show it.
std::string ProcedureTimeStamp();

// Writes the procedure into the user's data folder through body, which returns true when the check ran and
// the file is complete. The file is made afresh beside its target and renamed over it, so a link planted in
// its place is replaced, never followed. It cannot be written: "Error opening file qTally.htm" and nothing;
// otherwise the path, with complete telling whether body finished.
struct kyProcedureFile {
    std::filesystem::path path;
    bool complete = false;
};
std::optional<kyProcedureFile>
WriteProcedureFile(kyDialogPort& port, const std::function<bool(std::ostream&, const std::string& path)>& body);
