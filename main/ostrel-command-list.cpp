// Developer tool: writes what the command rows make and the source tree keeps, so that none of it is kept by
// hand: the identifiers' header, the alias file beside the program and the typed-command list of the user's
// manual (between its marker lines). Needs no display:
//   ostrel-command-list app/shell/kvsCommandIds.h data/cmds.txt docs/manual/09-keyboard-and-commands.md
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "app/shell/kvsCommandDocs.h"

namespace {

int Fail(const std::string& message)
{
    std::cerr << "ostrel-command-list: " << message << '\n';
    return 1;
}

bool ReadFile(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

bool WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
        return Fail("usage: ostrel-command-list kvsCommandIds.h cmds.txt chapter.md");
    std::string chapter;
    if (!ReadFile(argv[3], chapter))
        return Fail(std::string("cannot read ") + argv[3]);
    if (!ReplaceManualCommandList(chapter))
        return Fail(std::string(argv[3]) + " has no marker lines of the command list");
    const std::pair<const char*, std::string> outputs[] = {
        {argv[1], CommandIdsHeader()},
        {argv[2], CommandAliasFile()},
        {argv[3], chapter},
    };
    for (const auto& [path, text] : outputs)
        if (!WriteFile(path, text))
            return Fail(std::string("cannot write ") + path);
    return 0;
}
