#include "app/shell/kyProfileFile.h"

#include <fstream>

namespace {

constexpr const char* kBlanks = " \t\r\n\f\v";

std::string trim(const std::string& s)
{
    const std::size_t first = s.find_first_not_of(kBlanks);
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

// Names escape their special characters with a backslash.
std::string name_in(const std::string& s)
{
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size())
            ++i;
        out += s[i];
    }
    return out;
}

// A quoted value keeps its blanks; both forms escape the newline, tab, return, backslash and quote.
std::string value_in(const std::string& s)
{
    const bool quoted = !s.empty() && s.front() == '"';
    std::string out;
    for (std::size_t i = quoted ? 1 : 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '\\' && i + 1 < s.size()) {
            switch (s[++i]) {
            case 'n':
                c = '\n';
                break;
            case 't':
                c = '\t';
                break;
            case 'r':
                c = '\r';
                break;
            default:
                c = s[i];
                break;
            }
        } else if (quoted && c == '"' && i + 1 == s.size()) {
            break;
        }
        out += c;
    }
    return out;
}

} // namespace

std::map<std::string, std::string> ReadProfileGroup(const std::filesystem::path& file, const std::string& group)
{
    std::map<std::string, std::string> entries;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return entries;
    bool inGroup = false;
    for (std::string raw; std::getline(in, raw);) {
        const std::string line = trim(raw);
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line[0] == '[') {
            const std::size_t close = line.rfind(']');
            // A nested group "[group/sub]" is another group.
            inGroup = close != std::string::npos && name_in(line.substr(1, close - 1)) == group;
            continue;
        }
        if (!inGroup)
            continue;
        std::size_t eq = 0;
        while (eq < line.size() && line[eq] != '=')
            eq += line[eq] == '\\' ? 2 : 1;
        if (eq >= line.size())
            continue;
        const std::string key = name_in(trim(line.substr(0, eq)));
        if (!key.empty())
            entries[key] = value_in(trim(line.substr(eq + 1)));
    }
    return entries;
}
