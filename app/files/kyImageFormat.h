// A record's byte image described once: its fields, each named, at its offset in the image. The writer fills
// an image by walking the description and the reader takes the record back by walking the same one, so a field
// is in the image for both or for neither, at the same place and in the same kind.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <tuple>
#include <type_traits>

#include "app/files/kvsBinaryIO.h"

namespace kyImageFormat {

// The offset of a field of a packed image: right after the field before it.
inline constexpr std::size_t kNext = static_cast<std::size_t>(-1);

// A number or a (nested) array of numbers at offset, each in its kind: int as a 32-bit integer, double as
// an IEEE double, bool as one byte 1 or 0 (read back as not 0).
template <typename R, typename T> struct Field {
    const char* name;
    T R::*member;
    std::size_t offset;
};

// UTF-16 text in a field of `units` code units, of which at most maxUnits are written.
template <typename R> struct Text {
    const char* name;
    std::string R::*member;
    std::size_t offset;
    std::size_t units;
    std::size_t maxUnits;
};

// A record with an image of its own, at offset.
template <typename R, typename S> struct Nested {
    const char* name;
    S R::*member;
    std::size_t offset;
};

template <typename R, typename T> constexpr Field<R, T> field(std::size_t offset, const char* name, T R::*member)
{
    return {name, member, offset};
}
template <typename R, typename T> constexpr Field<R, T> field(const char* name, T R::*member)
{
    return {name, member, kNext};
}
template <typename R>
constexpr Text<R> text(std::size_t offset, const char* name, std::string R::*member, std::size_t units,
                       std::size_t maxUnits)
{
    return {name, member, offset, units, maxUnits};
}
template <typename R>
constexpr Text<R> text(const char* name, std::string R::*member, std::size_t units, std::size_t maxUnits)
{
    return {name, member, kNext, units, maxUnits};
}
template <typename R, typename S> constexpr Nested<R, S> nested(std::size_t offset, const char* name, S R::*member)
{
    return {name, member, offset};
}

template <typename R, std::size_t N, typename... E> struct Image {
    static constexpr std::size_t bytes = N;
    std::tuple<E...> fields;
};

// ImageOf<R>::image: the image of R.
template <typename R> struct ImageOf;

template <typename T> struct IsStdArray : std::false_type {
};
template <typename T, std::size_t M> struct IsStdArray<std::array<T, M>> : std::true_type {
};

template <typename T> constexpr std::size_t bytes_of()
{
    if constexpr (std::is_array_v<T>)
        return std::extent_v<T> * bytes_of<std::remove_extent_t<T>>();
    else if constexpr (IsStdArray<T>::value)
        return std::tuple_size_v<T> * bytes_of<typename T::value_type>();
    else if constexpr (std::is_same_v<T, int>)
        return 4;
    else if constexpr (std::is_same_v<T, double>)
        return 8;
    else {
        static_assert(std::is_same_v<T, bool>, "a field of an image is an int, a double, a bool or an array of them");
        return 1;
    }
}

template <typename R, typename T> constexpr std::size_t bytes_of(const Field<R, T>&)
{
    return bytes_of<T>();
}
template <typename R> constexpr std::size_t bytes_of(const Text<R>& t)
{
    return 2 * t.units;
}
template <typename R, typename S> constexpr std::size_t bytes_of(const Nested<R, S>&)
{
    return ImageOf<S>::image.bytes;
}

// An image of N bytes whose fields stand at the offsets given, padding zero. Fields out of the image or over
// one another do not compile.
template <typename R, std::size_t N, typename... E> constexpr Image<R, N, E...> padded(E... fields)
{
    std::size_t end = 0;
    const auto check = [&end](const auto& f) {
        if (f.offset == kNext || f.offset < end || f.offset + bytes_of(f) > N)
            throw "a field of the image is out of order, over another one or out of the image";
        end = f.offset + bytes_of(f);
    };
    (check(fields), ...);
    return {std::tuple<E...>(fields...)};
}

// An image of N bytes whose fields follow one another without padding; they must fill it.
template <typename R, std::size_t N, typename... E> constexpr Image<R, N, E...> packed(E... fields)
{
    std::size_t end = 0;
    ((fields.offset = end, end += bytes_of(fields)), ...);
    if (end != N)
        throw "the fields of the packed image do not fill it";
    return {std::tuple<E...>(fields...)};
}

namespace detail {

template <std::size_t N, typename T> void put_numbers(kyImage<N>& img, std::size_t& off, const T& v)
{
    if constexpr (std::is_array_v<T> || IsStdArray<T>::value) {
        for (const auto& e : v)
            put_numbers(img, off, e);
    } else if constexpr (std::is_same_v<T, int>) {
        img.i32(off, v);
        off += 4;
    } else if constexpr (std::is_same_v<T, double>) {
        img.f64(off, v);
        off += 8;
    } else {
        img.u8(off, v ? 1 : 0);
        off += 1;
    }
}

template <std::size_t N, typename T> void get_numbers(const kyImage<N>& img, std::size_t& off, T& v)
{
    if constexpr (std::is_array_v<T> || IsStdArray<T>::value) {
        for (auto& e : v)
            get_numbers(img, off, e);
    } else if constexpr (std::is_same_v<T, int>) {
        v = img.i32(off);
        off += 4;
    } else if constexpr (std::is_same_v<T, double>) {
        v = img.f64(off);
        off += 8;
    } else {
        v = img.u8(off) != 0;
        off += 1;
    }
}

template <std::size_t N, typename R> void put_fields(kyImage<N>& img, std::size_t base, const R& r);
template <std::size_t N, typename R> void get_fields(const kyImage<N>& img, std::size_t base, R& r);

template <std::size_t N, typename R, typename T>
void put(kyImage<N>& img, std::size_t base, const R& r, const Field<R, T>& f)
{
    std::size_t off = base + f.offset;
    put_numbers(img, off, r.*f.member);
}
template <std::size_t N, typename R> void put(kyImage<N>& img, std::size_t base, const R& r, const Text<R>& t)
{
    img.text(base + t.offset, t.units, t.maxUnits, r.*t.member);
}
template <std::size_t N, typename R, typename S>
void put(kyImage<N>& img, std::size_t base, const R& r, const Nested<R, S>& n)
{
    put_fields(img, base + n.offset, r.*n.member);
}

template <std::size_t N, typename R, typename T>
void get(const kyImage<N>& img, std::size_t base, R& r, const Field<R, T>& f)
{
    std::size_t off = base + f.offset;
    get_numbers(img, off, r.*f.member);
}
template <std::size_t N, typename R> void get(const kyImage<N>& img, std::size_t base, R& r, const Text<R>& t)
{
    r.*t.member = img.text(base + t.offset, t.units);
}
template <std::size_t N, typename R, typename S>
void get(const kyImage<N>& img, std::size_t base, R& r, const Nested<R, S>& n)
{
    get_fields(img, base + n.offset, r.*n.member);
}

template <std::size_t N, typename R> void put_fields(kyImage<N>& img, std::size_t base, const R& r)
{
    std::apply([&](const auto&... f) { (put(img, base, r, f), ...); }, ImageOf<R>::image.fields);
}
template <std::size_t N, typename R> void get_fields(const kyImage<N>& img, std::size_t base, R& r)
{
    std::apply([&](const auto&... f) { (get(img, base, r, f), ...); }, ImageOf<R>::image.fields);
}

} // namespace detail

template <typename R> inline constexpr std::size_t kBytes = ImageOf<R>::image.bytes;

// The image of r; what the description leaves out stays zero.
template <typename R> kyImage<kBytes<R>> put(const R& r)
{
    kyImage<kBytes<R>> img;
    detail::put_fields(img, 0, r);
    return img;
}

// The fields of the description from the image; the others of r are left as they are.
template <typename R> void get(const kyImage<kBytes<R>>& img, R& r)
{
    detail::get_fields(img, 0, r);
}

} // namespace kyImageFormat
