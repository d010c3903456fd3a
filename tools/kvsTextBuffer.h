// Text built in memory and written in one piece: numbers as printf formats them, at a fraction of the cost,
// and pieces of a long text built on threads but handed out in their order.
#pragma once

#include <algorithm>
#include <charconv>
#include <concepts>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

class kyTextBuffer {
public:
    void put(char c)
    {
        room(1);
        m_Text[m_nUsed++] = c;
    }
    void put(std::string_view s)
    {
        room(s.size());
        s.copy(m_Text.data() + m_nUsed, s.size());
        m_nUsed += s.size();
    }
    // printf's "%.6e" in the "C" locale, character for character ("-0.000000e+00", "inf", "-nan").
    void put_e6(double v)
    {
        room(kNumberRoom);
        char* at = m_Text.data() + m_nUsed;
        m_nUsed = static_cast<std::size_t>(
            std::to_chars(at, at + kNumberRoom, v, std::chars_format::scientific, 6).ptr - m_Text.data());
    }
    template <std::integral T> void put_int(T v)
    {
        room(kNumberRoom);
        char* at = m_Text.data() + m_nUsed;
        m_nUsed = static_cast<std::size_t>(std::to_chars(at, at + kNumberRoom, v).ptr - m_Text.data());
    }

    std::string_view view() const { return {m_Text.data(), m_nUsed}; }
    std::size_t size() const { return m_nUsed; }
    void clear() { m_nUsed = 0; }

private:
    static constexpr std::size_t kNumberRoom = 32; // "-1.234567e+308", or a 64-bit integer

    void room(std::size_t n)
    {
        if (m_nUsed + n > m_Text.size())
            m_Text.resize(std::max(2 * m_Text.size(), m_nUsed + n + 4096));
    }

    std::string m_Text; // m_nUsed characters of it hold the text
    std::size_t m_nUsed = 0;
};

// Builds pieces 0..count-1 with build(i, text) on up to `threads` threads and hands each to take(text) in the
// order of i, on the calling thread. At most a few pieces a thread are held at a time, so the memory does not
// grow with the text. An exception of build or take stops the work and is raised again here.
void BuildTextInOrder(std::size_t count, int threads, const std::function<void(std::size_t, kyTextBuffer&)>& build,
                      const std::function<void(std::string_view)>& take);
