// Every record image of the result side files written and read back with extreme values, each field compared
// to the bit.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <climits>
#include <cstdint>
#include <limits>
#include <sstream>
#include <string>
#include <tuple>
#include <type_traits>

#include "app/files/kvsBinaryIO.h"
#include "app/files/kySideFileImages.h"

namespace {

using Records = std::tuple<kyResult6Val, kyMultiDofConstraintForce, kyShellStress, kyBrickStress, kyFEM, kyVMD,
                           kyBmEndVMD, kyBmVMD, kyEigenResult, kyResponseSpectrumResult, kyBmRcResult, kyBmReinf,
                           kyRcShearResult, kyShearReinf, P_M, kyRcPoint, kyLineBar, kyColRcResult, kyPlateRcResult,
                           kyConcreteSection, kySteelSectionResult, kySteelResult>;

// The images keep every bit of a double, payloads of NaNs included.
const double kDoubles[] = {DBL_MAX,
                           -DBL_MAX,
                           DBL_MIN,
                           std::numeric_limits<double>::denorm_min(),
                           -std::numeric_limits<double>::denorm_min(),
                           DBL_MIN - std::numeric_limits<double>::denorm_min(),
                           -0.0,
                           std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(),
                           std::bit_cast<double>(std::uint64_t{0x7FF80000DEADBEEF}),
                           std::bit_cast<double>(std::uint64_t{0xFFF0000000000001}),
                           1.0 / 3.0};
// A running index picks the value, so over the twelve cases a field at a fixed place in its record
// meets each of these four three times.
const int kInts[] = {INT_MAX, INT_MIN, 0, -1};
// Twelve cases, one for each entry of kDoubles. As round_trip_every_case starts its index at the
// case number, each double field takes each entry once.
constexpr int kCases = static_cast<int>(std::size(kDoubles));

// The longest text the field keeps, in characters of one and two UTF-16 units; none; one character.
std::string text_for(std::size_t maxUnits, int c)
{
    if (c % 3 == 1)
        return {};
    // The euro sign: three bytes in UTF-8 but one UTF-16 unit, so counting bytes instead of units
    // would show.
    if (c % 3 == 2)
        return "\xe2\x82\xac";
    std::string s;
    std::size_t units = 0;
    // Starting at c shifts the pattern, so the end of the field falls on a different character
    // from case to case. With c = 0 and 64 units, twelve rounds of a, é, a, pair give 60 units,
    // then a, é, a give 63.
    for (int i = c; units < maxUnits; ++i) {
        // A pair that would pass the limit is replaced by a single "a", which fills the field
        // exactly: 63 + 2 is over 64, so the 64th unit is an "a".
        if (i % 4 == 3 && units + 2 <= maxUnits) {
            s += "\xf0\x9f\x98\x80"; // a surrogate pair
            units += 2;
        } else {
            s += i % 4 == 1 ? "\xc3\xa9" : "a";
            units += 1;
        }
    }
    return s;
}

// Arrays are walked down to their elements, and k moves on by one for each number, so neighbouring
// fields get different values.
template <typename T> void fill_numbers(T& v, int& k)
{
    if constexpr (std::is_array_v<T> || kyImageFormat::IsStdArray<T>::value) {
        for (auto& e : v)
            fill_numbers(e, k);
    } else if constexpr (std::is_same_v<T, double>) {
        v = kDoubles[k++ % std::size(kDoubles)];
    } else if constexpr (std::is_same_v<T, int>) {
        v = kInts[k++ % std::size(kInts)];
    } else {
        v = k++ % 2 == 0;
    }
}

template <typename R> void fill(R& r, int c, int& k)
{
    std::apply(
        [&](const auto&... f) {
            (
                [&](const auto& e) {
                    using T = std::remove_reference_t<decltype(r.*e.member)>;
                    // Text is recognised by the units member of its field entry and tested first;
                    // a nested record is one that has an image of its own. Texts take nothing from
                    // k. The comma fold runs left to right, so k follows the field order.
                    if constexpr (requires { e.units; })
                        r.*e.member = text_for(e.maxUnits, c);
                    else if constexpr (requires { kyImageFormat::ImageOf<T>::image; })
                        fill(r.*e.member, c, k);
                    else
                        fill_numbers(r.*e.member, k);
                }(f),
                ...);
        },
        kyImageFormat::ImageOf<R>::image.fields);
}

template <typename T> void expect_same_bits(const T& a, const T& b, const char* field)
{
    if constexpr (std::is_array_v<T> || kyImageFormat::IsStdArray<T>::value) {
        for (std::size_t i = 0; i < std::size(a); ++i)
            expect_same_bits(a[i], b[i], field);
    } else if constexpr (std::is_same_v<T, double>) {
        // Compared as integers, because == would call two equal NaNs different and would take -0.0
        // for 0.0.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(a), std::bit_cast<std::uint64_t>(b)) << field;
    } else {
        EXPECT_EQ(a, b) << field;
    }
}

// Walks the same fields tuple as fill, so what is compared is what was set there. Nested records
// recurse, and texts end in the plain EXPECT_EQ of expect_same_bits.
template <typename R> void expect_same_fields(const R& a, const R& b)
{
    std::apply(
        [&](const auto&... f) {
            (
                [&](const auto& e) {
                    using T = std::remove_cvref_t<decltype(a.*e.member)>;
                    if constexpr (requires { kyImageFormat::ImageOf<T>::image; })
                        expect_same_fields(a.*e.member, b.*e.member);
                    else
                        expect_same_bits(a.*e.member, b.*e.member, e.name);
                }(f),
                ...);
        },
        kyImageFormat::ImageOf<R>::image.fields);
}

// Through the side files' writer and reader, as a list element of the file.
template <typename R> void round_trip_every_case()
{
    constexpr std::size_t bytes = kyImageFormat::kBytes<R>;
    for (int c = 0; c < kCases; ++c) {
        SCOPED_TRACE(testing::Message() << typeid(R).name() << " case " << c);
        R r;
        int k = c;
        fill(r, c, k);

        std::stringstream file(std::ios::in | std::ios::out | std::ios::binary);
        {
            kyBinaryWriter w(file);
            w.image(kyImageFormat::put(r));
            // A failed ASSERT leaves this function only; the fold in the test still goes on to the
            // next record type.
            ASSERT_TRUE(w.flush());
            ASSERT_EQ(w.written(), bytes);
        }
        kyBinaryReader rd(file);
        kyImage<bytes> img;
        rd.image(img);
        // Nothing left over means that the reader took precisely the bytes that were written.
        EXPECT_EQ(rd.left(), 0u);
        R back;
        kyImageFormat::get(img, back);
        expect_same_fields(r, back);
    }
}

} // namespace

TEST(SideFileImages, EveryRecordImageBringsBackExtremeValuesToTheBit)
{
    // The tuple only carries the types: its default-made records are never read, and each
    // argument's type picks one instantiation.
    std::apply([](const auto&... r) { (round_trip_every_case<std::decay_t<decltype(r)>>(), ...); }, Records{});
}

TEST(SideFileImages, TextsLongerThanTheirFieldAreCutBetweenCharacters)
{
    kyColRcResult col;
    col.section = std::string(126, 'a') + "\xf0\x9f\x98\x80" + "b"; // the pair would take units 127 and 128
    kyColRcResult back;
    kyImageFormat::get(kyImageFormat::put(col), back);
    EXPECT_EQ(back.section, std::string(126, 'a'));

    kyConcreteSection s;
    s.name = std::string(70, 'x');
    kyConcreteSection sectionBack;
    kyImageFormat::get(kyImageFormat::put(s), sectionBack);
    EXPECT_EQ(sectionBack.name, std::string(64, 'x'));
}
