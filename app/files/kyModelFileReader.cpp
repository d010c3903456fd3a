#include "app/files/kyModelFileReader.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <iterator>
#include <locale>

#include "tools/kvsText.h"

kyModelFileReader::kyModelFileReader(std::istream& file) : m_File(file)
{
    m_File.imbue(std::locale::classic());
    m_LineStream.imbue(std::locale::classic());
    if (m_File.good()) {
        const std::streampos start = m_File.tellg();
        if (start != std::streampos(-1) && m_File.seekg(0, std::ios::end)) {
            const std::streampos end = m_File.tellg();
            if (end != std::streampos(-1))
                m_nFileEnd = end;
        }
        m_File.clear();
        if (start != std::streampos(-1))
            m_File.seekg(start);
        else
            m_nFileEnd = -1;
    }
}

std::streamoff kyModelFileReader::RemainingBytes() const
{
    constexpr std::streamoff kUnknownBound = 100'000'000;
    if (!m_File.good())
        return 0;
    if (m_nFileEnd < 0)
        return kUnknownBound;
    const std::streampos at = m_File.tellg();
    if (at == std::streampos(-1)) {
        m_File.clear(m_File.rdstate() & ~std::ios::failbit);
        return kUnknownBound;
    }
    return m_nFileEnd - std::streamoff(at);
}

void kyModelFileReader::CheckLine() const
{
    // The last value of a line may leave the stream at its end; only a failed extraction is an error.
    if (m_LineStream.fail())
        throw kyException("input error");
}

bool kyModelFileReader::NextLine()
{
    CheckLine();
    std::string line;
    if (!std::getline(m_File, line))
        return false;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    ++m_nLine;
    if (line.size() > kMaxLine)
        throw kyException("input error");
    m_strLine = std::move(line);
    m_LineStream.clear();
    m_LineStream.str(m_strLine);
    return true;
}

void kyModelFileReader::RequireLine()
{
    if (NextLine())
        return;
    if (m_pOpenBlock)
        EndedInside(m_pOpenBlock);
    throw kyException("input error");
}

void kyModelFileReader::EndedInside(const char* header) const
{
    // The line that is missing is the one after the last read.
    throw kyException(kyFormat("Error reading block %s, line = %d", header, m_nLine + 1));
}

void kyModelFileReader::DamagedCount() const
{
    if (m_pOpenBlock)
        throw kyException(kyFormat("Error reading block %s, line = %d", m_pOpenBlock, m_nLine));
    throw kyException("input error");
}

void kyModelFileReader::CountBeyondTheFile()
{
    if (m_pOpenBlock) {
        m_File.clear(m_File.rdstate() & ~std::ios::failbit);
        const std::string rest{std::istreambuf_iterator<char>(m_File), std::istreambuf_iterator<char>()};
        const std::string header = m_pOpenBlock;
        bool closed = false;
        for (std::size_t at = rest.find(header); at != std::string::npos && !closed; at = rest.find(header, at + 1)) {
            const std::size_t lineStart = rest.rfind('\n', at);
            const std::size_t from = lineStart == std::string::npos ? 0 : lineStart + 1;
            closed = rest.find("End", from) < at;
        }
        if (!closed)
            EndedInside(m_pOpenBlock);
    }
    DamagedCount();
}

int kyModelFileReader::CheckCount(long long count, int linesPerItem)
{
    if (count < 0 || count > INT_MAX)
        DamagedCount();
    if (count > 0 && RemainingBytes() == 0 && m_pOpenBlock)
        EndedInside(m_pOpenBlock);
    if (count * linesPerItem > RemainingBytes())
        CountBeyondTheFile();
    return static_cast<int>(count);
}

int kyModelFileReader::ReadCount(int linesPerItem)
{
    std::string word;
    if (!(m_LineStream >> word))
        DamagedCount();
    errno = 0;
    char* end = nullptr;
    const long long count = std::strtoll(word.c_str(), &end, 10);
    if (errno == ERANGE || end == word.c_str() || *end != '\0')
        DamagedCount();
    return CheckCount(count, linesPerItem);
}

int kyModelFileReader::ReadCountLine(int linesPerItem)
{
    RequireLine();
    return ReadCount(linesPerItem);
}

bool kyModelFileReader::AtEnd() const
{
    return !m_File.good();
}
