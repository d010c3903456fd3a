#include "app/shell/kvsReplaceFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <locale>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tools/kvsHost.h"
#include "tools/kvsPlainFile.h"

namespace {

// File names have at most 255 bytes; the stem leaves room for ".XXXXXX".
constexpr std::size_t kMaxTempStem = 200;
constexpr std::size_t kTempSuffixChars = 6;

// The file that a write of target replaces: a link's target.
std::string ReplacedPath(const std::string& target)
{
    std::error_code ec;
    if (std::filesystem::is_symlink(target, ec)) {
        const std::filesystem::path resolved = std::filesystem::weakly_canonical(target, ec);
        if (!ec)
            return resolved.string();
    }
    return target;
}

// The temporary file's name without the six characters that mkstemp fills in: longer than the target's, so a
// target name near the limit gets a shorter one.
std::string TempStem(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    if (path.size() - nameStart > kMaxTempStem)
        return path.substr(0, nameStart + kMaxTempStem) + ".";
    return path + ".";
}

bool IsTempSuffix(std::string_view s)
{
    return s.size() == kTempSuffixChars && std::all_of(s.begin(), s.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
           });
}

// Whether path is a plain file that no write holds (a write keeps its file locked until it is renamed or
// removed); with remove, it is unlinked while the lock is held.
bool IsUnused(const std::string& path, bool remove)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat opened {
    }, named{};
    bool unused = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
                  ::lstat(path.c_str(), &named) == 0 && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
    if (unused && remove)
        unused = ::unlink(path.c_str()) == 0;
    ::close(fd);
    return unused;
}

// The names of the temporary pattern of target in its folder.
std::vector<std::string> TempNamesOf(const std::string& target)
{
    const std::filesystem::path stem = TempStem(ReplacedPath(target));
    const std::string prefix = stem.filename().string();
    const std::filesystem::path folder = stem.has_parent_path() ? stem.parent_path() : std::filesystem::path(".");
    std::vector<std::string> found;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() == prefix.size() + kTempSuffixChars && name.compare(0, prefix.size(), prefix) == 0 &&
            IsTempSuffix(std::string_view(name).substr(prefix.size())))
            found.push_back(it->path().string());
    }
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace

std::string WriteFailureNote(int cause)
{
    return cause == 0 ? std::string() : std::string(": ") + std::strerror(cause);
}

void RemoveReplaceLeftovers(const std::string& target)
{
    for (const std::string& path : TempNamesOf(target))
        IsUnused(path, true);
}

std::vector<std::string> FindReplaceLeftovers(const std::string& target)
{
    std::vector<std::string> found;
    for (const std::string& path : TempNamesOf(target))
        if (IsUnused(path, false))
            found.push_back(path);
    return found;
}

bool RemoveReplaceLeftover(const std::string& path)
{
    return IsUnused(path, true);
}

kyReplaceResult ReplaceFile(const std::string& target, bool removeOnFailure,
                            const std::function<kyReplaceBody(std::ostream&)>& body, bool followLinks)
{
    const std::string path = followLinks ? ReplacedPath(target) : target;
    // A FIFO or a device in the target's place is the user's, not a file of ours to replace.
    if (FileKindOf(path) == kyFileKind::Other)
        return kyReplaceResult::NotRegular;

    std::string temp = TempStem(path) + "XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return kyReplaceResult::OpenFailed; // errno says why

    // Held until the file is renamed or removed: a leftover of a write that was killed is no longer locked.
    struct Held {
        int fd;
        ~Held() { ::close(fd); }
    } held{fd};
    ::flock(fd, LOCK_EX);
    // The new file keeps the old one's permissions; a new one gets what the user's umask allows.
    struct stat st {};
    mode_t mode;
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    bool ok = ::fchmod(fd, mode) == 0;
    // What the system said of the step that failed, for the caller's message; 0 when the body refused.
    int cause = ok ? 0 : errno;

    kyReplaceBody said = kyReplaceBody::Failed;
    if (ok) {
        errno = 0;
        std::ofstream os(temp, std::ios::binary | std::ios::trunc);
        os.imbue(std::locale::classic());
        ok = os.is_open();
        if (!ok)
            cause = errno;
        if (ok) {
            try {
                said = body(os);
            } catch (...) {
                os.close();
                ::unlink(temp.c_str());
                throw;
            }
            errno = 0;
            os.close();
            // A full disk fails the stream at a write or at the last flush; errno tells which failure it was.
            if (os.fail())
                cause = errno;
            ok = said != kyReplaceBody::Failed && !os.fail();
        }
    }
    if (ok && said == kyReplaceBody::NothingToKeep) {
        ::unlink(temp.c_str());
        std::remove(path.c_str());
        return kyReplaceResult::Removed;
    }
    // Waits for the disk: named apart, since no thread can make it shorter.
    GetHost().RunPhase("writing to disk");
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        cause = errno;
    }
    if (ok) {
        if (std::rename(temp.c_str(), path.c_str()) == 0)
            return kyReplaceResult::Replaced;
        cause = errno;
    }
    ::unlink(temp.c_str());
    if (removeOnFailure)
        std::remove(path.c_str());
    errno = cause;
    return kyReplaceResult::WriteFailed;
}
