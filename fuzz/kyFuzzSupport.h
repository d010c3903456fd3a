// What the fuzz targets share: a host that shows nothing, asks nothing and points every data folder at a
// private temporary folder, and a file in that folder for the readers that take a path. Nothing outside
// that folder is read or written.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/kvsHost.h"

class kyFuzzHost : public kyHeadlessHost {
public:
    int MessageBox(const std::string&, const std::string&, int, int, int nonInteractive) override
    {
        return nonInteractive;
    }
    std::filesystem::path ProgramDataFolder() override { return Folder(); }
    std::filesystem::path UserDataFolder() override { return Folder(); }

    // Made once per process, removed at its end.
    static const std::filesystem::path& Folder()
    {
        static const std::filesystem::path folder = [] {
            const std::string pattern = (std::filesystem::temp_directory_path() / "ostrel-fuzz-XXXXXX").string();
            if (pattern.size() >= sizeof m_szFolder)
                std::abort();
            pattern.copy(m_szFolder, pattern.size());
            if (!::mkdtemp(m_szFolder))
                std::abort();
            // Plain characters, so that the removal does not depend on the order statics are destroyed in.
            std::atexit([] {
                std::error_code ec;
                std::filesystem::remove_all(m_szFolder, ec);
            });
            return std::filesystem::path(m_szFolder);
        }();
        return folder;
    }

private:
    static inline char m_szFolder[4096] = {};
};

// The host for the whole run, installed before the first input.
inline kyFuzzHost& FuzzHost()
{
    static kyFuzzHost host;
    static const kyScopedHost scope(host);
    return host;
}

// The input as the file name (in the private folder) that a path-taking reader is given.
inline std::string FuzzFile(const std::uint8_t* data, std::size_t size, const char* name)
{
    const std::filesystem::path p = kyFuzzHost::Folder() / name;
    std::ofstream(p, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return p.string();
}
