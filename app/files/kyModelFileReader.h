// Line-by-line reading of a model file, held whole in memory: every line read anywhere is counted, so that an
// error names the line that failed. A line's fields are read through its field reader or its line stream, as
// a stream would read them.
#pragma once

#include <istream>
#include <locale>
#include <streambuf>
#include <string>
#include <string_view>

#include "tools/kvsFieldReader.h"
#include "tools/kyException.h"

// A refusal of the file whose message already names the block, the line, the file and the reason.
struct kyModelFileError : kyException {
    using kyException::kyException;
};

class kyModelFileReader {
public:
    // Longest line the file may hold (characters, without the line end).
    static constexpr std::size_t kMaxLine = 2559;

    // Takes the rest of the file into memory.
    explicit kyModelFileReader(std::istream& file);

    // Refuses the file when the last line could not be read as asked.
    void CheckLine() const;
    // CheckLine, then the next line (CR LF or LF stripped) into the line stream, counted.
    // False at the end of the file. A line longer than kMaxLine refuses the file.
    bool NextLine();
    // NextLine that refuses the file at its end.
    void RequireLine();
    // The end of the file came where the open block (or the given one) still had lines due.
    [[noreturn]] void EndedInside(const char* header) const;

    // Every refusal names the block, the line, the file and what was wrong: "Error reading block %s,
    // line = %d of <file>: <reason>." The block is the open one, else the last one read.
    [[noreturn]] void Refuse(const std::string& reason) const;
    [[noreturn]] void RefuseAt(const char* block, int line, const std::string& reason) const;
    // The current line did not read: the file ends inside it when it is the last, else a value is damaged.
    [[noreturn]] void BadLine(const std::string& what) const;
    const std::string& Line() const { return m_strLine; }
    // The line as a stream; it reads the line in place, and each line read starts it again.
    std::istream& Stream() { return m_LineStream; }
    // The line's fields from the start of the line.
    kyFieldReader Fields() const { return kyFieldReader(m_strLine); }
    bool AtEnd() const;
    // The next whitespace-separated number of the file itself (the two design blocks read across lines);
    // the lines it passes are counted. Refuses the file when there is none.
    template <class T> void ReadFromFile(T& value);
    // Bytes of the file not yet read, the bound of every count the file gives (each counted item takes
    // at least one byte); a large fixed bound when the stream cannot tell its size.
    std::streamoff RemainingBytes() const;
    // The file from the next line on, for a reader that looks over many lines before taking them; empty at
    // the end of the file or after a failure.
    std::string_view Rest() const;
    // Passes over the first `bytes` of Rest(), which hold `lines` whole lines, counting them as read.
    void PassLines(std::size_t bytes, int lines);

    // Counts of items that each take at least linesPerItem lines. A count that is not a whole number, is
    // negative, does not fit an int or is more than the rest of the file can hold is damaged: the file is
    // refused naming the count's line and the count, or, when the file was cut inside the block, naming the
    // line that is missing.
    // The next word of the line stream as a count.
    int ReadCount(int linesPerItem = 1);
    // The next line, whose first word is a count.
    int ReadCountLine(int linesPerItem = 1);
    // A count already read from the line stream (the sum of several, say).
    int CheckCount(long long count, int linesPerItem = 1);

    int m_nLine = 0;
    double m_dVersion = 0.0;
    int m_nSideFileMarker = 1;
    // The block whose end line is still due; nullptr between blocks.
    const char* m_pOpenBlock = nullptr;
    // The last block whose header was read: what a line between blocks comes after.
    const char* m_pLastBlock = nullptr;
    // The file's name as the messages give it; may be empty.
    std::string m_strFile;

private:
    int CountLineEnds(std::size_t from, std::size_t length) const;
    [[noreturn]] void DamagedCount(const std::string& reason) const;
    // A count larger than the rest of the file: cut inside the open block when the block's end line is
    // nowhere in the rest, else damaged. Reads the rest of the file.
    [[noreturn]] void CountBeyondTheFile(long long count);

    // Characters read in place by a stream, never written.
    class kyTextBuffer : public std::streambuf {
    public:
        kyTextBuffer() = default;
        kyTextBuffer(const char* first, const char* last) { Reset(first, last); }
        void Reset(const char* first, const char* last)
        {
            char* p = const_cast<char*>(first);
            setg(p, p, const_cast<char*>(last));
        }
        std::size_t Taken() const { return static_cast<std::size_t>(gptr() - eback()); }
    };

    std::string m_Buffer;
    std::size_t m_nPos = 0;
    // The file stream's end-of-file and failure as reading the buffer leaves them.
    bool m_bEof = false;
    bool m_bFail = false;
    // The file could tell its size.
    bool m_bSized = false;
    std::string m_strLine;
    kyTextBuffer m_LineBuffer;
    std::istream m_LineStream{&m_LineBuffer};
};

template <class T> void kyModelFileReader::ReadFromFile(T& value)
{
    bool ok = false;
    if (!m_bEof && !m_bFail) {
        kyTextBuffer rest(m_Buffer.data() + m_nPos, m_Buffer.data() + m_Buffer.size());
        std::istream is(&rest);
        is.imbue(std::locale::classic());
        ok = static_cast<bool>(is >> value);
        const std::size_t taken = rest.Taken();
        m_nLine += CountLineEnds(m_nPos, taken);
        m_nPos += taken;
        m_bEof = is.eof();
        m_bFail = !ok;
    } else {
        m_bFail = true;
    }
    if (!ok) {
        if (m_bEof && m_pOpenBlock)
            EndedInside(m_pOpenBlock);
        // The value stands on the line after the last line end passed.
        RefuseAt(m_pOpenBlock ? m_pOpenBlock : m_pLastBlock, m_nLine + 1, "a value is missing or is not a number");
    }
}
