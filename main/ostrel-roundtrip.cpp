// Developer tool: reads a model file and writes it back through the model file writer, so that what the
// reader and the writer keep of a file can be compared with the file itself.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <system_error>
#include <unistd.h>

#include "app/shell/CMainDoc.h"
#include "tools/kyException.h"

namespace {

int Fail(const std::string& message)
{
    std::cerr << "ostrel-roundtrip: " << message << '\n';
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return Fail("usage: ostrel-roundtrip in.kxm out.kxm");
    const std::filesystem::path input = argv[1], output = argv[2];

    CMainDoc doc;
    doc.m_bInteractive = false;
    try {
        std::ifstream in(input, std::ios::binary);
        if (!in)
            return Fail("Error opening file " + input.string());
        doc.ReadModelFile(in, input.string());
    } catch (const kyException& e) {
        return Fail(input.string() + ": " + e.message);
    }

    // The target is replaced only once the whole file has been written.
    std::filesystem::path temp = output;
    temp += ".tmp" + std::to_string(::getpid());
    bool written = false;
    try {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out)
            return Fail("Error opening file " + output.string());
        written = doc.WriteModelFile(out) == 1;
        out.close();
        written = written && !out.fail();
    } catch (const kyException& e) {
        std::error_code ec;
        std::filesystem::remove(temp, ec);
        return Fail(output.string() + ": " + e.message);
    }
    std::error_code ec;
    if (!written) {
        std::filesystem::remove(temp, ec);
        return Fail("Error writing file " + output.string());
    }
    std::filesystem::rename(temp, output, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return Fail("Error writing file " + output.string());
    }
    return 0;
}
