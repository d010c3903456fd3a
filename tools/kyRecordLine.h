// Pieces of the one-line text form that the record stream operators share: the number locale,
// text fields that always read back as one token, and all-or-nothing reading.
#pragma once

#include <cstddef>
#include <istream>
#include <locale>
#include <ostream>
#include <string>
#include <utility>

#include "tools/kvsFieldReader.h"
#include "tools/kvsText.h"

// Numbers of record lines are in the classic locale whatever the stream carries. Only the stream's
// formatting locale is switched; its buffer (and so its code conversion) is left alone.
class kyClassicNumbers {
public:
    explicit kyClassicNumbers(std::ios_base& s) : m_stream(s), m_switched(s.getloc() != std::locale::classic())
    {
        if (m_switched)
            m_saved = s.imbue(std::locale::classic());
    }
    ~kyClassicNumbers()
    {
        if (m_switched)
            m_stream.imbue(m_saved);
    }
    kyClassicNumbers(const kyClassicNumbers&) = delete;
    kyClassicNumbers& operator=(const kyClassicNumbers&) = delete;

private:
    std::ios_base& m_stream;
    bool m_switched;
    std::locale m_saved;
};

inline bool has_line_blank(const std::string& text)
{
    for (char c : text)
        if (c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r')
            return true;
    return false;
}

// A text field followed by its blank. An empty text or one with a blank would shift every later field
// of the line when read back, so the stream is failed instead of writing a line that reads wrong.
inline std::ostream& put_text_field(std::ostream& os, const std::string& text, std::size_t maxChars)
{
    const std::string token = cut_text(text, maxChars);
    if (token.empty() || has_line_blank(token)) {
        os.setstate(std::ios::failbit);
        return os;
    }
    return write_text_token(os, token) << ' ';
}

// Flag texts are indexed character by character by their users, so they must hold exactly
// kFlagChars single-byte characters.
inline bool is_flag_text(const std::string& text)
{
    if (text.size() != kFlagChars)
        return false;
    for (char c : text)
        if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7F)
            return false;
    return true;
}

inline std::ostream& put_flag_field(std::ostream& os, const std::string& flags)
{
    if (!is_flag_text(flags)) {
        os.setstate(std::ios::failbit);
        return os;
    }
    return write_text_token(os, flags) << ' ';
}

inline void set_failed(std::istream& is)
{
    is.setstate(std::ios::failbit);
}
inline void set_failed(kyFieldReader& in)
{
    in.Fail();
}

// S: a std::istream or a kyFieldReader.
template <typename S> S& get_flag_field(S& is, std::string& flags)
{
    std::string token;
    if (read_text_token(is, token, kFlagChars)) {
        if (is_flag_text(token))
            flags = std::move(token);
        else
            set_failed(is);
    }
    return is;
}

// Reads a record's fields into a copy and keeps them only when the whole line read, so a failed
// line never leaves a half-filled record behind.
template <typename R, typename Fields> std::istream& read_record_line(std::istream& is, R& record, Fields&& fields)
{
    kyClassicNumbers numbers(is);
    R copy = record;
    fields(is, copy);
    if (!is.fail())
        record = std::move(copy);
    return is;
}

template <typename R, typename Fields> kyFieldReader& read_record_line(kyFieldReader& in, R& record, Fields&& fields)
{
    R copy = record;
    fields(in, copy);
    if (!in.fail())
        record = std::move(copy);
    return in;
}
