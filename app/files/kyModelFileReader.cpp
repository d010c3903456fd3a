#include "app/files/kyModelFileReader.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <iterator>
#include <locale>
#include <string_view>

#include "fem/system/kySolverThreads.h"
#include "tools/kvsParallel.h"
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
            // The pages of a large file's copy are faulted in by the threads, the copy then made by one.
            m_Buffer.reserve(static_cast<std::size_t>(end - start));
            PrefaultTogether(m_Buffer.data(), m_Buffer.capacity(), ProfileSolverThreads());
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

std::string_view kyModelFileReader::Rest() const
{
    if (m_bEof || m_bFail)
        return {};
    return std::string_view(m_Buffer).substr(m_nPos);
}

void kyModelFileReader::PassLines(std::size_t bytes, int lines)
{
    m_nPos += bytes;
    m_nLine += lines;
}

void kyModelFileReader::CheckLine() const
{
    // The last value of a line may leave the stream at its end; only a failed extraction is an error.
    if (m_LineStream.fail())
        BadLine("a value is missing or is not a number");
}

void kyModelFileReader::RefuseAt(const char* block, int line, const std::string& reason) const
{
    // Lines read outside every block come only from a block's reader used on its own.
    std::string text =
        block ? kyFormat("Error reading block %s, line = %d", block, line) : kyFormat("Error reading line %d", line);
    if (!m_strFile.empty())
        text += " of " + m_strFile;
    throw kyModelFileError(text + ": " + reason + ".");
}

void kyModelFileReader::Refuse(const std::string& reason) const
{
    RefuseAt(m_pOpenBlock ? m_pOpenBlock : m_pLastBlock, m_nLine, reason);
}

void kyModelFileReader::BadLine(const std::string& what) const
{
    // A last line cut short is the file ending inside its block, not a damaged record.
    if (AtEnd() && m_pOpenBlock)
        RefuseAt(m_pOpenBlock, m_nLine, "the file ends inside the block");
    Refuse(what);
}

int kyModelFileReader::CountLineEnds(std::size_t from, std::size_t length) const
{
    int n = 0;
    for (std::size_t i = from; i < from + length && i < m_Buffer.size(); ++i)
        n += m_Buffer[i] == '\n';
    return n;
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
        Refuse(kyFormat("the line is longer than %d characters", static_cast<int>(kMaxLine)));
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
    EndedInside(m_pOpenBlock ? m_pOpenBlock : m_pLastBlock);
}

void kyModelFileReader::EndedInside(const char* header) const
{
    // The line that is missing is the one after the last read.
    RefuseAt(header, m_nLine + 1, "the file ends inside the block");
}

void kyModelFileReader::DamagedCount(const std::string& reason) const
{
    Refuse(reason);
}

void kyModelFileReader::CountBeyondTheFile(long long count)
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
    DamagedCount(kyFormat("the count %lld is more than the rest of the file holds", count));
}

int kyModelFileReader::CheckCount(long long count, int linesPerItem)
{
    if (count < 0)
        DamagedCount(kyFormat("the count %lld is negative", count));
    if (count > INT_MAX)
        DamagedCount(kyFormat("the count %lld is too large", count));
    if (count > 0 && RemainingBytes() == 0 && m_pOpenBlock)
        EndedInside(m_pOpenBlock);
    if (count * linesPerItem > RemainingBytes())
        CountBeyondTheFile(count);
    return static_cast<int>(count);
}

int kyModelFileReader::ReadCount(int linesPerItem)
{
    std::string word;
    if (!(Stream() >> word))
        DamagedCount("a count is missing");
    errno = 0;
    char* end = nullptr;
    const long long count = std::strtoll(word.c_str(), &end, 10);
    // Said as the file has it, cut short: the text may be anything.
    const std::string shown = cut_text(file_text_to_utf8(word), 40);
    if (end == word.c_str() || *end != '\0')
        DamagedCount(kyFormat("the count %s is not a whole number", shown.c_str()));
    if (errno == ERANGE)
        DamagedCount(kyFormat(count < 0 ? "the count %s is negative" : "the count %s is too large", shown.c_str()));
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
