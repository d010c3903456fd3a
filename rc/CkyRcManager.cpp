#include "rc/CkyRcManager.h"

#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <istream>
#include <locale>
#include <sstream>

#include "tools/kvsHost.h"
#include "tools/kvsPlainFile.h"
#include "tools/kvsText.h"
#include "tools/kyException.h"

namespace {

constexpr std::size_t kRcLineBytes = 255;
// Longer lines are cut to kRcLineBytes; past this bound (the model file's) a line is no rebar record and
// reading it further would never end on a stream without line ends.
constexpr std::size_t kRcMaxLineBytes = 2559;
// Shortest lines that can parse: "a 0" for a set's header, "3 1 1" for a bar.
constexpr std::uintmax_t kMinHeaderBytes = 3;
constexpr std::uintmax_t kMinBarBytes = 5;
// Stands in for the file size when the stream cannot tell it (a pipe).
constexpr std::uintmax_t kUnknownSizeBound = std::uintmax_t(1) << 26;

[[noreturn]] void throw_input_error()
{
    throw kyException("RC input error");
}

bool is_c_space(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Lines of the file, each cut to kRcLineBytes; past the end every line is empty, so a file shorter than
// its counts announce fails on the first missing record.
class RcLineReader {
public:
    explicit RcLineReader(std::istream& file) : m_file(file)
    {
        const std::istream::pos_type end = m_file.seekg(0, std::ios::end).tellg();
        m_file.seekg(0, std::ios::beg);
        if (end == std::istream::pos_type(-1) || !m_file) {
            m_file.clear();
            m_size = kUnknownSizeBound;
        } else {
            m_size = static_cast<std::uintmax_t>(static_cast<std::streamoff>(end));
        }
    }

    std::string next()
    {
        std::string line;
        std::size_t length = 0;
        std::streambuf* sb = m_file.rdbuf();
        for (;;) {
            const int c = sb->sbumpc();
            if (c == std::char_traits<char>::eof())
                break;
            ++m_read;
            if (c == '\n')
                break;
            if (c == '\r' && sb->sgetc() == '\n')
                continue;
            if (++length > kRcMaxLineBytes)
                throw_input_error();
            if (line.size() < kRcLineBytes)
                line += static_cast<char>(c);
        }
        return line;
    }

    std::uintmax_t remaining() const { return m_read < m_size ? m_size - m_read : 0; }

private:
    std::istream& m_file;
    std::uintmax_t m_size = 0;
    std::uintmax_t m_read = 0;
};

// atoi of a whole line (leading blanks, a sign, digits; anything else ends the number and no digits give 0),
// except that a value beyond int is an error instead of undefined.
int line_to_int(const std::string& line)
{
    std::size_t i = 0;
    while (i < line.size() && is_c_space(line[i]))
        ++i;
    bool negative = false;
    if (i < line.size() && (line[i] == '+' || line[i] == '-'))
        negative = line[i++] == '-';
    long long value = 0;
    for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i) {
        value = value * 10 + (line[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1)
            throw_input_error();
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        throw_input_error();
    return static_cast<int>(value);
}

std::istringstream line_parser(const std::string& line)
{
    std::istringstream is(line);
    is.imbue(std::locale::classic());
    return is;
}

} // namespace

bool CkyRcManager::bLoadBarDatabase(std::vector<kyBarDatabase>& databases, int& current, const std::string& path)
{
    // A FIFO would block the open and a device such as /dev/zero never ends: only a regular file is read.
    const kyFileKind kind = FileKindOf(path);
    std::ifstream file;
    if (kind == kyFileKind::Regular)
        file.open(path, std::ios::in | std::ios::binary);
    if (!file.is_open()) {
        GetHost().MessageBox(kyFormat("Error opening file %s.", path.c_str()) +
                                 (kind == kyFileKind::Other ? kNotRegularFileNote : ""),
                             "", kyMB_OK, kyMB_ICONERROR, kyIDOK);
        return false;
    }

    // Read into locals so that a bad file leaves the caller's sets as they were.
    RcLineReader reader(file);
    const int count = line_to_int(reader.next());
    int index = line_to_int(reader.next());
    if (count < 0 || static_cast<std::uintmax_t>(count) > reader.remaining() / kMinHeaderBytes)
        throw_input_error();
    if (count == 0)
        index = -1;
    else if (index < 0 || index >= count)
        throw_input_error();

    std::vector<kyBarDatabase> sets;
    for (int i = 0; i < count; ++i) {
        kyBarDatabase set;
        int bars = -1;
        std::istringstream header = line_parser(reader.next());
        read_text_token(header, set.name, kLabelChars) >> bars;
        if (!header || bars < 0 || static_cast<std::uintmax_t>(bars) > reader.remaining() / kMinBarBytes)
            throw_input_error();
        for (int b = 0; b < bars; ++b) {
            kyBar bar;
            std::istringstream line = line_parser(reader.next());
            line >> bar.number >> bar.diameter >> bar.area;
            // A bar without size would divide by zero in every spacing and count of the design.
            if (!line || !(bar.diameter > 0.0) || !(bar.area > 0.0))
                throw_input_error();
            set.bars.push_back(bar);
        }
        sets.push_back(std::move(set));
    }

    databases = std::move(sets);
    current = index;
    return true;
}

int CkyRcManager::FindBarIndex(const kyBarDatabase* database, const std::string& name)
{
    if (!database)
        return -1;
    for (std::size_t i = 0; i < database->bars.size(); ++i)
        if (EqualNoCase(kyFormat("#%d", database->bars[i].number), name))
            return static_cast<int>(i);
    return -1;
}
