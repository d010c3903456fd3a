// A fresh folder under the system's temporary folder for one test, removed afterwards. Each folder is a folder of
// its own, also for two of one test, and the program's working folder never stays in one that is gone: the
// document moves it into the folder of a model saved there, and every later test of the process, and each
// program it starts, would find no working folder at all.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

class kyTestFolder {
public:
    kyTestFolder()
    {
        static int made = 0;
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "ostrel_test_" + std::to_string(::getpid()) + "_" + std::to_string(++made);
        if (info)
            name += std::string("_") + info->test_suite_name() + "_" + info->name();
        for (char& c : name)
            if (c == '/')
                c = '_';
        m_Path = std::filesystem::temp_directory_path() / name;
        std::error_code ec;
        m_Before = std::filesystem::current_path(ec);
        std::filesystem::remove_all(m_Path);
        std::filesystem::create_directories(m_Path);
    }
    ~kyTestFolder()
    {
        std::error_code ec;
        const std::filesystem::path now = std::filesystem::current_path(ec);
        if (!ec) {
            const auto inside = std::mismatch(m_Path.begin(), m_Path.end(), now.begin(), now.end());
            if (inside.first == m_Path.end()) {
                std::error_code back;
                std::filesystem::current_path(m_Before.empty() ? std::filesystem::temp_directory_path() : m_Before,
                                              back);
                if (back)
                    std::filesystem::current_path(std::filesystem::temp_directory_path(), back);
            }
        }
        std::filesystem::remove_all(m_Path, ec);
    }
    kyTestFolder(const kyTestFolder&) = delete;
    kyTestFolder& operator=(const kyTestFolder&) = delete;

    const std::filesystem::path& path() const { return m_Path; }

    std::filesystem::path write(const std::string& name, const std::string& text) const
    {
        const std::filesystem::path p = m_Path / name;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }

    static std::string read(const std::filesystem::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::filesystem::path m_Path;
    std::filesystem::path m_Before; // the working folder when the folder was made
};
