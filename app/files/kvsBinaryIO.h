// Little-endian binary fields for the result side files: fixed-size record images filled at their byte
// offsets, a buffered writer, and a reader that always knows how many bytes the file has left, so that no
// count read from a file can size anything the file cannot hold.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kvsBinary {

void put_i32(unsigned char* p, std::int32_t v);
std::int32_t get_i32(const unsigned char* p);
void put_f64(unsigned char* p, double v);
double get_f64(const unsigned char* p);

// UTF-16LE text in a field of `units` code units: at most maxUnits units are stored (a surrogate pair is
// never split), the rest of the field is zero.
void put_utf16(unsigned char* p, std::size_t units, std::size_t maxUnits, std::string_view utf8);
// The text of a field of `units` code units, ended by the first zero or by the field's end; a surrogate
// left alone by the cut or by the file becomes U+FFFD or is dropped, never read past.
std::string get_utf16(const unsigned char* p, std::size_t units);

} // namespace kvsBinary

// The byte image of one record: fields at their offsets, padding zero.
template <std::size_t N> struct kyImage {
    static constexpr std::size_t size = N;
    std::array<unsigned char, N> bytes{};

    void i32(std::size_t off, std::int32_t v) { kvsBinary::put_i32(at(off, 4), v); }
    void f64(std::size_t off, double v) { kvsBinary::put_f64(at(off, 8), v); }
    void u8(std::size_t off, unsigned char v) { *at(off, 1) = v; }
    void text(std::size_t off, std::size_t units, std::size_t maxUnits, std::string_view utf8)
    {
        kvsBinary::put_utf16(at(off, 2 * units), units, maxUnits, utf8);
    }
    std::int32_t i32(std::size_t off) const { return kvsBinary::get_i32(at(off, 4)); }
    double f64(std::size_t off) const { return kvsBinary::get_f64(at(off, 8)); }
    unsigned char u8(std::size_t off) const { return *at(off, 1); }
    std::string text(std::size_t off, std::size_t units) const
    {
        return kvsBinary::get_utf16(at(off, 2 * units), units);
    }

private:
    unsigned char* at(std::size_t off, std::size_t n)
    {
        check(off, n);
        return bytes.data() + off;
    }
    const unsigned char* at(std::size_t off, std::size_t n) const
    {
        check(off, n);
        return bytes.data() + off;
    }
    static void check(std::size_t off, std::size_t n);
};

// Writes through a buffer into a binary stream; good() tells whether everything reached the stream.
class kyBinaryWriter {
public:
    explicit kyBinaryWriter(std::ostream& os) : m_os(os) {}
    ~kyBinaryWriter() { flush(); }
    kyBinaryWriter(const kyBinaryWriter&) = delete;
    kyBinaryWriter& operator=(const kyBinaryWriter&) = delete;

    void bytes(const void* p, std::size_t n);
    void i32(std::int32_t v);
    void f64(double v);
    template <std::size_t N> void image(const kyImage<N>& img) { bytes(img.bytes.data(), N); }
    // Bytes handed to the writer so far.
    std::uint64_t written() const { return m_written; }
    // Flushes the buffer; false when the stream failed at any point.
    bool flush();

private:
    std::ostream& m_os;
    std::string m_buffer;
    std::uint64_t m_written = 0;
};

// Reads a binary stream from its current position to its end. Every read that would go past the end,
// and every count that is negative or needs more bytes than are left, throws kyException; nothing is read
// or sized then.
class kyBinaryReader {
public:
    explicit kyBinaryReader(std::istream& is);

    std::uint64_t left() const { return m_left; }
    void bytes(void* p, std::size_t n);
    std::int32_t i32();
    double f64();
    template <std::size_t N> void image(kyImage<N>& img) { bytes(img.bytes.data(), N); }
    // A count of records that each take at least bytesEach bytes of what is left.
    std::size_t count(std::size_t bytesEach);
    // The same, and it must equal `expected`.
    std::size_t count_equal(std::size_t bytesEach, std::size_t expected);
    // The same, and it must not exceed `most`.
    std::size_t count_at_most(std::size_t bytesEach, std::size_t most);
    // Throws unless count records of bytesEach bytes each are left.
    void need(std::size_t count, std::size_t bytesEach) const;

private:
    std::istream& m_is;
    std::uint64_t m_left = 0;
};

template <std::size_t N> void kyImage<N>::check(std::size_t off, std::size_t n)
{
    // Offsets are constants of the layouts; one past the image is a programming error, never file data.
    if (off > N || n > N - off)
        throw std::out_of_range("record image field outside the image");
}
