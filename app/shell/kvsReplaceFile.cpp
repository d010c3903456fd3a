#include "kvsReplaceFile.h"

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <locale>
#include <sys/stat.h>
#include <unistd.h>

#include "kvsPlainFile.h"

namespace {
// File names have at most 255 bytes; the stem leaves room for ".XXXXXX".
constexpr std::size_t kMaxTempStem = 200;
} // namespace

kyReplaceResult ReplaceFile(const std::string& target, bool removeOnFailure,
                            const std::function<kyReplaceBody(std::ostream&)>& body)
{
    std::error_code ec;
    std::string path = target;
    if (std::filesystem::is_symlink(target, ec)) {
        const std::filesystem::path resolved = std::filesystem::weakly_canonical(target, ec);
        if (!ec)
            path = resolved.string();
    }
    // A FIFO or a device in the target's place is the user's, not a file of ours to replace.
    if (FileKindOf(path) == kyFileKind::Other)
        return kyReplaceResult::NotRegular;

    // The temporary name is longer than the target's; a target name near the limit gets a shorter one.
    std::string temp = path + ".XXXXXX";
    const std::size_t slash = path.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    if (path.size() - nameStart > kMaxTempStem)
        temp = path.substr(0, nameStart + kMaxTempStem) + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return kyReplaceResult::OpenFailed;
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
    ::close(fd);

    kyReplaceBody said = kyReplaceBody::Failed;
    if (ok) {
        std::ofstream os(temp, std::ios::binary | std::ios::trunc);
        os.imbue(std::locale::classic());
        ok = os.is_open();
        if (ok) {
            try {
                said = body(os);
            } catch (...) {
                os.close();
                ::unlink(temp.c_str());
                throw;
            }
            os.close();
            ok = said != kyReplaceBody::Failed && !os.fail();
        }
    }
    if (ok && said == kyReplaceBody::NothingToKeep) {
        ::unlink(temp.c_str());
        std::remove(path.c_str());
        return kyReplaceResult::Removed;
    }
    if (ok) {
        const int sync = ::open(temp.c_str(), O_RDONLY);
        ok = sync >= 0 && ::fsync(sync) == 0;
        if (sync >= 0)
            ::close(sync);
    }
    if (ok && std::rename(temp.c_str(), path.c_str()) == 0)
        return kyReplaceResult::Replaced;
    ::unlink(temp.c_str());
    if (removeOnFailure)
        std::remove(path.c_str());
    return kyReplaceResult::WriteFailed;
}
