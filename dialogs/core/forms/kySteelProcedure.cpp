/*
 * Produces the HTML report of a steel check and puts beside it what its relative links need.
 * WriteProcedureFile creates the user's folder, lets the caller's body stream the text through
 * ReplaceFile, and after a successful replacement brings the style sheet and pictures over from
 * the program's data folder. That copying is best effort: a failure there is not reported and does
 * not change the returned result.
 */
#include "dialogs/core/forms/kySteelProcedure.h"

#include <ctime>
#include <fstream>
#include <iomanip>
#include <locale>
#include <ostream>
#include <sstream>

#include "app/shell/kvsReplaceFile.h"
#include "dialogs/core/kyDialogPort.h"
#include "tools/kvsHost.h"

namespace fs = std::filesystem;

// Leaves the html and body elements open, so the code that writes the rest has to close them.
void WriteProcedureHead(std::ostream& os)
{
    os << "<html>\n";
    os << "<head>\n";
    os << "<title> steel design report</title>\n";
    os << "<meta http-equiv=Content-Type content=\"text/html; charset=ansi\">\n";
    os << "<link rel=\"stylesheet\" type=\"text/css\" href=\"procedure.css\" />\n";
    os << "</head>\n";
    os << "<body>\n";
}

std::string ProcedureTimeStamp()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::ostringstream os;
    // The classic locale keeps the stamp's form the same whatever locale the program runs in.
    os.imbue(std::locale::classic());
    os << std::put_time(&local, "%c");
    return os.str();
}

namespace {

// A plain file of ours that is missing or differs from the installed one; links are never written through.
bool NeedsCopy(const fs::path& from, const fs::path& to)
{
    std::error_code ec;
    // symlink_status looks at a link itself, so a link at the target counts as not regular and is
    // replaced even when it points to an up-to-date file.
    const fs::file_status st = fs::symlink_status(to, ec);
    if (ec || !fs::exists(st))
        return true;
    if (!fs::is_regular_file(st))
        return true; // replaced by the copy, not followed
    // A copy of equal size that is at least as new as the installed file is left alone.
    return fs::file_size(from, ec) != fs::file_size(to, ec) ||
           fs::last_write_time(from, ec) > fs::last_write_time(to, ec);
}

void CopyPlain(const fs::path& from, const fs::path& to)
{
    if (!NeedsCopy(from, to))
        return;
    std::ifstream in(from, std::ios::binary);
    if (!in)
        return;
    ReplaceFile(
        to.string(), false,
        [&in](std::ostream& os) {
            os << in.rdbuf();
            return in.bad() ? kyReplaceBody::Failed : kyReplaceBody::Keep;
        },
        false);
}

// The style sheet and the equation pictures that the procedure names relatively.
void CopyProcedureCompanions(const fs::path& user)
{
    const fs::path data = GetHost().ProgramDataFolder();
    std::error_code ec;
    // There is nothing to bring over when both are the same folder. If the comparison itself fails
    // it yields false, and the copying goes on.
    if (fs::equivalent(data, user, ec))
        return;
    CopyPlain(data / "procedure.css", user / "procedure.css");
    const fs::path images = data / "Images";
    if (!fs::is_directory(images, ec))
        return;
    const fs::path target = user / "Images";
    const fs::file_status st = fs::symlink_status(target, ec);
    if (!fs::exists(st))
        fs::create_directory(target, ec);
    else if (!fs::is_directory(st))
        return; // not a folder of ours: nothing is written through it
    // An iteration error ends the loop and leaves the pictures copied so far.
    for (fs::directory_iterator it(images, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec))
            CopyPlain(it->path(), target / it->path().filename());
}

} // namespace

std::optional<kyProcedureFile>
WriteProcedureFile(kyDialogPort& port, const std::function<bool(std::ostream&, const std::string& path)>& body)
{
    const fs::path folder = GetHost().UserDataFolder();
    const fs::path path = folder / kProcedureFileName;
    std::error_code ec;
    fs::create_directories(folder, ec);
    bool complete = false;
    const kyReplaceResult result = ReplaceFile(
        path.string(), false,
        [&](std::ostream& os) {
            complete = body(os, path.string());
            return kyReplaceBody::Keep; // an unfinished procedure keeps what it has, but is not shown
        },
        false);
    if (result != kyReplaceResult::Replaced) {
        port.Message("Error opening file qTally.htm", kyMB_OK, kyMB_ICONNONE);
        return std::nullopt;
    }
    CopyProcedureCompanions(folder);
    return kyProcedureFile{path, complete};
}
