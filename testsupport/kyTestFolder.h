// A fresh folder under the system's temporary folder for one test, removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

class kyTestFolder {
public:
    kyTestFolder()
    {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "ostrel_test_" + std::to_string(::getpid());
        if (info)
            name += std::string("_") + info->test_suite_name() + "_" + info->name();
        for (char& c : name)
            if (c == '/')
                c = '_';
        m_Path = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(m_Path);
        std::filesystem::create_directories(m_Path);
    }
    ~kyTestFolder()
    {
        std::error_code ec;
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
};
