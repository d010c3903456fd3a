// The fields of one record line read as a std::istream in the classic locale reads them (the same characters
// taken, the same values, the same failures and the same end-of-text state), with std::from_chars in place of
// the stream's locale-driven parsing. As on a stream, nothing more is read once a field has failed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class kyFieldReader {
public:
    explicit kyFieldReader(std::string_view text = {}) : m_Text(text) {}

    kyFieldReader& operator>>(int& value);
    kyFieldReader& operator>>(double& value);
    // The next blank-delimited word as operator>> of a std::string takes it; false (and failed) when none is
    // left.
    bool Word(std::string_view& word);

    bool fail() const { return m_bFail; }
    bool eof() const { return m_bEof; }
    explicit operator bool() const { return !m_bFail; }
    bool operator!() const { return m_bFail; }
    void Fail() { m_bFail = true; }
    // Characters taken so far.
    std::size_t Position() const { return m_nPos; }

private:
    // The stream's sentry: skips blanks; false, and failed, after a failure or at the end of the text.
    bool Start();

    std::string_view m_Text;
    std::size_t m_nPos = 0;
    bool m_bFail = false;
    bool m_bEof = false;
};

// read_text_token and get_flag_field of a field reader.
kyFieldReader& read_text_token(kyFieldReader& in, std::string& out, std::size_t maxChars);
