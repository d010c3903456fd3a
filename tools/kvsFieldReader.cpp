/*
 * Reads numbers and words from one line of text, moving a single position forward and keeping the
 * fail and end flags as a stream would. Each read begins with Start(), which skips blanks and
 * refuses to go on after a failure. A read that stops exactly at the end of the text sets the end
 * flag but still succeeds; it is the next read that fails.
 */
#include "tools/kvsFieldReader.h"

#include <charconv>
#include <climits>
#include <locale>
#include <sstream>
#include <system_error>

#include "tools/kvsText.h"

namespace {

bool is_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

bool kyFieldReader::Start()
{
    // The end flag alone is enough to fail here: after "5" is read whole, a second read ends at
    // this test.
    if (m_bFail || m_bEof) {
        m_bFail = true;
        return false;
    }
    while (m_nPos < m_Text.size() && is_blank(m_Text[m_nPos]))
        ++m_nPos;
    if (m_nPos == m_Text.size()) {
        m_bEof = m_bFail = true;
        return false;
    }
    return true;
}

kyFieldReader& kyFieldReader::operator>>(int& value)
{
    if (!Start())
        return *this;
    const std::size_t n = m_Text.size();
    const bool negative = m_Text[m_nPos] == '-';
    if (negative || m_Text[m_nPos] == '+')
        ++m_nPos;
    const std::size_t digits = m_nPos;
    while (m_nPos < n && is_digit(m_Text[m_nPos]))
        ++m_nPos;
    m_bEof = m_nPos == n;
    if (m_nPos == digits) {
        // A sign without digits, or text such as "abc", stores 0 and fails, as a stream does.
        value = 0;
        m_bFail = true;
        return *this;
    }
    unsigned long long magnitude = 0;
    const auto [end, ec] = std::from_chars(m_Text.data() + digits, m_Text.data() + m_nPos, magnitude);
    // The negative side reaches one further: -2147483648 fits, 2147483648 does not.
    const unsigned long long limit = negative ? 1ULL + INT_MAX : static_cast<unsigned long long>(INT_MAX);
    // Both tests are needed, since from_chars leaves magnitude at 0 when the digits overflow even
    // 64 bits.
    if (ec == std::errc::result_out_of_range || magnitude > limit) {
        // The stream's answer to a number out of range: the nearest end of it, and a failure.
        value = negative ? INT_MIN : INT_MAX;
        m_bFail = true;
        return *this;
    }
    // Negated as long long, because 2147483648 does not fit an int before the sign is applied.
    value = negative ? static_cast<int>(-static_cast<long long>(magnitude)) : static_cast<int>(magnitude);
    return *this;
}

kyFieldReader& kyFieldReader::operator>>(double& value)
{
    if (!Start())
        return *this;
    // The characters the stream takes for a number: a sign, digits with one point, then an exponent (only
    // after a digit) with its own sign and digits.
    const std::size_t n = m_Text.size(), first = m_nPos;
    if (m_Text[m_nPos] == '+' || m_Text[m_nPos] == '-')
        ++m_nPos;
    bool mantissa = false, point = false, exponent = false;
    while (m_nPos < n) {
        const char c = m_Text[m_nPos];
        if (is_digit(c)) {
            mantissa = true;
        } else if (c == '.' && !point && !exponent) {
            point = true;
        } else if ((c == 'e' || c == 'E') && !exponent && mantissa) {
            // The exponent's sign is taken together with its letter, so a sign anywhere later ends
            // the number.
            exponent = true;
            if (m_nPos + 1 < n && (m_Text[m_nPos + 1] == '+' || m_Text[m_nPos + 1] == '-'))
                ++m_nPos;
        } else {
            break;
        }
        ++m_nPos;
    }
    m_bEof = m_nPos == n;
    // from_chars accepts a leading minus but no plus, so the plus is stepped over.
    const char* from = m_Text.data() + first + (m_Text[first] == '+' ? 1 : 0);
    const char* to = m_Text.data() + m_nPos;
    const auto [end, ec] = std::from_chars(from, to, value);
    if (ec == std::errc::result_out_of_range) {
        // Overflow and underflow are told apart as the stream tells them.
        std::istringstream s(std::string(m_Text.substr(first, m_nPos - first)));
        s.imbue(std::locale::classic());
        s >> value;
        // Only this rare case pays for a real stream, whose own verdict becomes the result.
        m_bFail = s.fail();
    } else if (ec != std::errc() || end != to) {
        // Characters taken but not all used count as a failure: for "1e" from_chars stops after
        // the 1, so the value is 0.
        value = 0.0;
        m_bFail = true;
    }
    return *this;
}

bool kyFieldReader::Word(std::string_view& word)
{
    if (!Start())
        return false;
    const std::size_t first = m_nPos;
    while (m_nPos < m_Text.size() && !is_blank(m_Text[m_nPos]))
        ++m_nPos;
    m_bEof = m_nPos == m_Text.size();
    word = m_Text.substr(first, m_nPos - first);
    return true;
}

kyFieldReader& read_text_token(kyFieldReader& in, std::string& out, std::size_t maxChars)
{
    // Without a word left, out keeps its old text and only the reader's state tells of it.
    std::string_view word;
    if (in.Word(word))
        out = token_text(word, maxChars);
    return in;
}
