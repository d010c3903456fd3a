/*
 * Turns numbers and text into little-endian bytes and back, and moves those bytes through a
 * buffered writer and a bounded reader. Every typed write goes through kyBinaryWriter::bytes,
 * which gathers data in memory and hands it to the stream in large blocks. Every typed read goes
 * through kyBinaryReader::bytes, which checks the length against the bytes left, measured once at
 * construction. The count functions read an integer and check it against that same remainder
 * before a caller sizes anything by it.
 */
#include "app/files/kvsBinaryIO.h"

#include <algorithm>
#include <cstring>
#include <istream>
#include <ostream>

#include "tools/kvsText.h"
#include "tools/kyException.h"

namespace kvsBinary {

void put_i32(unsigned char* p, std::int32_t v)
{
    // Shifting the unsigned value gives the same bytes on any host: -2 becomes 0xFFFFFFFE and is
    // stored as FE FF FF FF.
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(u >> (8 * i));
}

std::int32_t get_i32(const unsigned char* p)
{
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= static_cast<std::uint32_t>(p[i]) << (8 * i);
    return static_cast<std::int32_t>(u);
}

void put_f64(unsigned char* p, double v)
{
    std::uint64_t u = 0;
    static_assert(sizeof u == sizeof v);
    std::memcpy(&u, &v, sizeof u);
    for (int i = 0; i < 8; ++i)
        p[i] = static_cast<unsigned char>(u >> (8 * i));
}

double get_f64(const unsigned char* p)
{
    std::uint64_t u = 0;
    for (int i = 0; i < 8; ++i)
        u |= static_cast<std::uint64_t>(p[i]) << (8 * i);
    double v = 0.0;
    std::memcpy(&v, &u, sizeof v);
    return v;
}

void put_utf16(unsigned char* p, std::size_t units, std::size_t maxUnits, std::string_view utf8)
{
    std::u16string u = utf8_to_utf16(utf8);
    std::size_t n = std::min({u.size(), units, maxUnits});
    // Only a cut can split a pair. With maxUnits 3 and two plain letters followed by a two-unit
    // character, n starts at 3, u[2] is a high surrogate, and n drops to 2.
    if (n > 0 && n < u.size() && u[n - 1] >= 0xD800 && u[n - 1] <= 0xDBFF)
        --n; // keep the pair whole
    for (std::size_t i = 0; i < units; ++i) {
        const char16_t c = i < n ? u[i] : u'\0';
        p[2 * i] = static_cast<unsigned char>(c & 0xFF);
        p[2 * i + 1] = static_cast<unsigned char>(c >> 8);
    }
}

std::string get_utf16(const unsigned char* p, std::size_t units)
{
    std::u16string u;
    for (std::size_t i = 0; i < units; ++i) {
        const auto c = static_cast<char16_t>(p[2 * i] | (p[2 * i + 1] << 8));
        if (c == 0)
            break;
        u += c;
    }
    // A pair cut by the end of the field leaves its first half: drop it rather than show a replacement.
    if (u.size() == units && !u.empty() && u.back() >= 0xD800 && u.back() <= 0xDBFF)
        u.pop_back();
    return utf16_to_utf8(u);
}

} // namespace kvsBinary

namespace {
constexpr std::size_t kFlushBytes = 1 << 20;
}

void kyBinaryWriter::bytes(const void* p, std::size_t n)
{
    m_buffer.append(static_cast<const char*>(p), n);
    m_written += n;
    if (m_buffer.size() >= kFlushBytes)
        flush();
}

void kyBinaryWriter::i32(std::int32_t v)
{
    unsigned char b[4];
    kvsBinary::put_i32(b, v);
    bytes(b, 4);
}

void kyBinaryWriter::f64(double v)
{
    unsigned char b[8];
    kvsBinary::put_f64(b, v);
    bytes(b, 8);
}

bool kyBinaryWriter::flush()
{
    if (!m_buffer.empty() && m_os)
        m_os.write(m_buffer.data(), static_cast<std::streamsize>(m_buffer.size()));
    // Emptied even when the stream has failed, so the buffer cannot grow without bound; the
    // failure stays in the stream's state, which the return value reports.
    m_buffer.clear();
    return static_cast<bool>(m_os);
}

kyBinaryReader::kyBinaryReader(std::istream& is) : m_is(is)
{
    const std::istream::pos_type start = is.tellg();
    // A stream that cannot tell its position keeps m_left at 0, so every read of one byte or more
    // throws.
    if (start == std::istream::pos_type(-1))
        return;
    is.seekg(0, std::ios::end);
    const std::istream::pos_type end = is.tellg();
    is.seekg(start);
    if (end != std::istream::pos_type(-1) && end >= start && is)
        m_left = static_cast<std::uint64_t>(end - start);
}

void kyBinaryReader::bytes(void* p, std::size_t n)
{
    if (n > m_left)
        throw kyException("unexpected end of file");
    if (n > 0 && !m_is.read(static_cast<char*>(p), static_cast<std::streamsize>(n)))
        throw kyException("read error");
    m_left -= n;
}

std::int32_t kyBinaryReader::i32()
{
    unsigned char b[4];
    bytes(b, 4);
    return kvsBinary::get_i32(b);
}

double kyBinaryReader::f64()
{
    unsigned char b[8];
    bytes(b, 8);
    return kvsBinary::get_f64(b);
}

void kyBinaryReader::need(std::size_t count, std::size_t bytesEach) const
{
    // Dividing avoids the overflow that count * bytesEach could have. With 20 bytes left and 8
    // each, 20 / 8 is 2, so a count of 3 throws. A bytesEach of 0 sets no limit.
    if (bytesEach > 0 && count > m_left / bytesEach)
        throw kyException(
            kyFormat("count %zu does not fit in the %llu bytes left", count, static_cast<unsigned long long>(m_left)));
}

std::size_t kyBinaryReader::count(std::size_t bytesEach)
{
    const std::int32_t n = i32();
    // Tested before the cast, which would turn a negative number into a huge size.
    if (n < 0)
        throw kyException(kyFormat("negative count %d", n));
    need(static_cast<std::size_t>(n), bytesEach);
    return static_cast<std::size_t>(n);
}

std::size_t kyBinaryReader::count_equal(std::size_t bytesEach, std::size_t expected)
{
    const std::int32_t n = i32();
    if (n < 0 || static_cast<std::size_t>(n) != expected)
        throw kyException(kyFormat("count %d where %zu are expected", n, expected));
    need(expected, bytesEach);
    return expected;
}

std::size_t kyBinaryReader::count_at_most(std::size_t bytesEach, std::size_t most)
{
    const std::int32_t n = i32();
    if (n < 0 || static_cast<std::size_t>(n) > most)
        throw kyException(kyFormat("count %d where at most %zu are expected", n, most));
    need(static_cast<std::size_t>(n), bytesEach);
    return static_cast<std::size_t>(n);
}
