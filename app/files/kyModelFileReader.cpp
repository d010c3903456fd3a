#include "app/files/kyModelFileReader.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <iterator>
#include <locale>
#include <string_view>

#include "tools/kvsText.h"

kyModelFileReader::kyModelFileReader(std::istream& file)
{
    m_LineStream.imbue(std::locale::classic());
    if (!file.good()) {
        m_bEof = file.eof();
        m_bFail = true;
        return;
    }
    const std::streampos start = file.tellg();
    if (start != std::streampos(-1) && file.seekg(0, std::ios::end)) {
        const std::streampos end = file.tellg();
        file.clear();
        if (end != std::streampos(-1) && end >= start && file.seekg(start)) {
            m_bSized = true;
            m_Buffer.resize(static_cast<std::size_t>(end - start));
            file.read(m_Buffer.data(), static_cast<std::streamsize>(m_Buffer.size()));
            m_Buffer.resize(static_cast<std::size_t>(file.gcount()));
        }
    }
    file.clear();
    // What could not be sized is read to its end as it comes.
    m_Buffer.append(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::streamoff kyModelFileReader::RemainingBytes() const
{
    constexpr std::streamoff kUnknownBound = 100'000'000;
    if (m_bEof || m_bFail)
        return 0;
    if (!m_bSized)
        return kUnknownBound;
    return static_cast<std::streamoff>(m_Buffer.size() - m_nPos);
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
    // As std::getline of the file: a last line without its end leaves the file at its end.
    if (m_bEof || m_bFail) {
        m_bFail = true;
        return false;
    }
    if (m_nPos == m_Buffer.size()) {
        m_bEof = m_bFail = true;
        return false;
    }
    std::size_t end = m_Buffer.find('\n', m_nPos);
    std::size_t next = end + 1;
    if (end == std::string::npos) {
        end = next = m_Buffer.size();
        m_bEof = true;
    }
    std::size_t length = end - m_nPos;
    if (length > 0 && m_Buffer[end - 1] == '\r')
        --length;
    ++m_nLine;
    if (length > kMaxLine) {
        m_nPos = next;
        throw kyException("input error");
    }
    m_strLine.assign(m_Buffer, m_nPos, length);
    m_nPos = next;
    m_LineBuffer.Reset(m_strLine.data(), m_strLine.data() + m_strLine.size());
    m_LineStream.clear();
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
        const std::string_view rest = std::string_view(m_Buffer).substr(m_nPos);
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
    if (!(Stream() >> word))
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
    return m_bEof || m_bFail;
}
