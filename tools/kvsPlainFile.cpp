/*
 * Classifies paths and compares them through stat, which follows links and opens nothing.
 */
#include "tools/kvsPlainFile.h"

#include <filesystem>
#include <sys/stat.h>

kyFileKind FileKindOf(const std::string& path)
{
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0)
        return kyFileKind::Missing;
    if (S_ISREG(st.st_mode))
        return kyFileKind::Regular;
    return S_ISDIR(st.st_mode) ? kyFileKind::Folder : kyFileKind::Other;
}

bool IsSameFile(const std::string& a, const std::string& b)
{
    if (a.empty() || b.empty())
        return false;
    struct stat sa {
    }, sb{};
    if (::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    // Reached when either stat fails, as for a file not yet written. Only the spelling is
    // compared, so out/../a.txt equals a.txt; ec keeps a failing lookup from throwing.
    std::error_code ec;
    const std::filesystem::path pa = std::filesystem::absolute(a, ec).lexically_normal();
    const std::filesystem::path pb = std::filesystem::absolute(b, ec).lexically_normal();
    return pa == pb;
}
