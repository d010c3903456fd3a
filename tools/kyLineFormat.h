// A record line described once: its fields in file order, each named, with the text form of those that are
// text, and the reserved zeros that close it. The line's writer and its reader both walk the description, so a
// field is on the line for both or for neither, and both take it in the same form.
#pragma once

#include <cstddef>
#include <istream>
#include <ostream>
#include <string>
#include <tuple>
#include <type_traits>

#include "tools/kvsFieldReader.h"
#include "tools/kvsText.h"
#include "tools/kyRecordLine.h"

namespace kyLine {

// Numbers as the stream writes them; text as one token of at most maxChars characters; flags as the fixed
// flag text.
enum class Form { Number, Text, Flags };

template <typename R, typename T> struct Field {
    const char* name;
    T R::*member;
    Form form;
    std::size_t maxChars;
};

// An int or a double, or an array of them written one after another.
template <typename R, typename T> constexpr Field<R, T> number(const char* name, T R::*member)
{
    using E = std::remove_all_extents_t<T>;
    static_assert(std::is_same_v<E, int> || std::is_same_v<E, double>);
    return {name, member, Form::Number, 0};
}

template <typename R>
constexpr Field<R, std::string> text(const char* name, std::string R::*member, std::size_t maxChars)
{
    return {name, member, Form::Text, maxChars};
}

template <typename R> constexpr Field<R, std::string> flags(const char* name, std::string R::*member)
{
    return {name, member, Form::Flags, kFlagChars};
}

// Lines of an older form stop after this field, the rest being reserved zeros: when it reads as zero, the
// reading ends there and the field takes `value` instead. The writer always writes the current form.
template <typename R> struct OlderFormEnd {
    double R::*member;
    double value;
};

template <typename R> constexpr OlderFormEnd<R> older_form_ends_at_zero(double R::*member, double value)
{
    return {member, value};
}

// The " 0" fields that close a line, and whether one more blank follows them.
struct Reserved {
    int count;
    bool blankAfter;
};

constexpr Reserved reserved(int count)
{
    return {count, false};
}
constexpr Reserved reserved_then_blank(int count)
{
    return {count, true};
}

// A repair applied to a line read whole in the current form.
template <typename R> struct AfterRead {
    void (*repair)(R&);
};

template <typename R> constexpr AfterRead<R> after_read(void (*repair)(R&))
{
    return {repair};
}

// The elements of a line in order.
template <typename R, typename... E> struct Line {
    std::tuple<E...> elements;
};

template <typename R, typename... E> constexpr Line<R, E...> fields(E... elements)
{
    return {std::tuple<E...>(elements...)};
}

// LineOf<R>::line: the line of R.
template <typename R> struct LineOf;

namespace detail {

template <typename T> void put_number(std::ostream& os, const T& v)
{
    if constexpr (std::is_array_v<T>) {
        for (const auto& e : v)
            put_number(os, e);
    } else {
        os << v << ' ';
    }
}

template <typename R, typename T> void put(std::ostream& os, const R& r, const Field<R, T>& f)
{
    if constexpr (std::is_same_v<T, std::string>) {
        if (f.form == Form::Flags)
            put_flag_field(os, r.*f.member);
        else
            put_text_field(os, r.*f.member, f.maxChars);
    } else {
        put_number(os, r.*f.member);
    }
}

template <typename R> void put(std::ostream&, const R&, const OlderFormEnd<R>&) {}
template <typename R> void put(std::ostream&, const R&, const AfterRead<R>&) {}
template <typename R> void put(std::ostream& os, const R&, const Reserved& z)
{
    for (int i = 0; i < z.count; ++i)
        os << " 0";
    if (z.blankAfter)
        os << ' ';
}

// S: a std::istream or a kyFieldReader.
template <typename S, typename T> void get_number(S& in, T& v)
{
    if constexpr (std::is_array_v<T>) {
        for (auto& e : v)
            get_number(in, e);
    } else {
        in >> v;
    }
}

// False when the reading of the line ends here. Nothing more is read once a field has failed: a stream
// reads nothing more either, so its state is the same.
template <typename S, typename R, typename T> bool get(S& in, R& r, const Field<R, T>& f)
{
    if constexpr (std::is_same_v<T, std::string>) {
        if (f.form == Form::Flags)
            get_flag_field(in, r.*f.member);
        else
            read_text_token(in, r.*f.member, f.maxChars);
    } else {
        get_number(in, r.*f.member);
    }
    return !in.fail();
}

template <typename S, typename R> bool get(S&, R& r, const OlderFormEnd<R>& e)
{
    if (r.*e.member != 0.0)
        return true;
    r.*e.member = e.value;
    return false;
}

template <typename S, typename R> bool get(S&, R& r, const AfterRead<R>& a)
{
    a.repair(r);
    return true;
}

// The reserved zeros are not read: what stands there is no business of the reader.
template <typename S, typename R> bool get(S&, R&, const Reserved&)
{
    return true;
}

} // namespace detail

template <typename R, typename... E> std::ostream& write(std::ostream& os, const R& r, const Line<R, E...>& line)
{
    kyClassicNumbers numbers(os);
    std::apply([&](const auto&... e) { (detail::put(os, r, e), ...); }, line.elements);
    return os << std::endl;
}

// All or nothing: a line that does not read leaves the record as it was.
template <typename S, typename R, typename... E> S& read(S& in, R& r, const Line<R, E...>& line)
{
    read_record_line(in, r, [&line](auto& s, R& c) {
        bool go = true;
        std::apply([&](const auto&... e) { ((go = go && detail::get(s, c, e)), ...); }, line.elements);
    });
    return in;
}

} // namespace kyLine
