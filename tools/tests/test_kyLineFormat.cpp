// Every record line written and read back with extreme values, each field compared to the bit, through both
// readers; the texts a line cannot hold; and a field added to a line's list.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <climits>
#include <cstdint>
#include <limits>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>

#include "tools/kvsFieldReader.h"
#include "tools/kvsText.h"
#include "tools/kyRecordLineFormats.h"

namespace {

using Records = std::tuple<kyMat, kySect, kyThick, kyLevel, kySupt, kySpring, kyCoupledSpring, kyRels, kyNd, kyBm,
                           kyShell3, kyShell4, kyBrick, kyAreaload, kyDiaphragm, kyMultiDofConstraint, kyLoadCase,
                           kyNdLoad, kyPtLoad, kyLnLoad, kyThermalLoad, kyShellLoad, kyNamedView, kyLoadComb,
                           kyLoadCombItem, kyBmRcCrit, kyColRcCrit, kyPlateRcCrit, kySteelCrit>;

// The last literal, 2^53 + 1, has no exact double and is stored as 9007199254740992. -0.0 equals
// 0.0 under ==, so only a comparison of bits tells whether its sign came back.
const double kDoubles[] = {DBL_MAX,
                           -DBL_MAX,
                           DBL_MIN,
                           -DBL_MIN,
                           std::numeric_limits<double>::denorm_min(),
                           -std::numeric_limits<double>::denorm_min(),
                           DBL_MIN - std::numeric_limits<double>::denorm_min(), // largest denormal
                           -0.0,
                           0.0,
                           1.0 / 3.0,
                           -2.5e-300,
                           9007199254740993.0};
const int kInts[] = {INT_MAX, INT_MIN, 0, -1, 1};
// One case per double. The counter that walks the tables starts at the case number, so over the
// twelve cases a double field with no skipped value before it meets the whole table, and such an
// int field meets its five values at least twice.
constexpr int kCases = static_cast<int>(std::size(kDoubles));

// Values the reader replaces on purpose, as lines of the older forms need: they are not sent through it.
template <typename R> bool reader_keeps(std::string_view field, double v)
{
    // Both 0.0 and -0.0 compare equal to zero, so either is skipped for these fields, while the
    // smallest denormal is still sent.
    if constexpr (std::is_same_v<R, kyMat>)
        if (field == "fc" || field == "fy" || field == "fys")
            return v != 0.0;
    if constexpr (std::is_same_v<R, kyBm> || std::is_same_v<R, kyShell4>)
        if (field == "cracking")
            return v != 0.0;
    if constexpr (std::is_same_v<R, kyBm>)
        if (field == "steelCriteria")
            return v != 0.0;
    // Negative values are skipped here as well as zero, unlike the fields above.
    if constexpr (std::is_same_v<R, kySteelCrit>)
        if (field == "maxRatio")
            return v > 0.0;
    return true;
}

// The longest text a field keeps, in one- to four-byte characters; a single character; flags of every kind
// of character they may hold.
template <typename R> std::string text_for(const kyLine::Field<R, std::string>& f, int c)
{
    // Six flags, either ones and zeros or a mix with '!' and '~', the two ends of printable ASCII
    // without the blank. The count matters: refuse_unwritable_texts expects five flags to fail.
    if (f.form == kyLine::Form::Flags)
        return c % 2 ? "!~0Z19" : "111000";
    const char* const chars[] = {"a", "\xc3\xa9", "\xe2\x82\xac", "\xf0\x9f\x98\x80", "/"};
    std::string s;
    // maxChars counts characters, not bytes: five in a row from the table take 11 bytes. Cases 2,
    // 5, 8 and 11 use one character, and as the start moves with c it is three, one, four and two
    // bytes long in turn.
    const std::size_t n = c % 3 == 2 ? 1 : f.maxChars;
    for (std::size_t i = 0; i < n; ++i)
        s += chars[(i + c) % std::size(chars)];
    return s;
}

// Recurses through arrays down to the numbers. k is taken by reference, so one counter runs on
// through elements and fields; neighbours then usually hold different values, and swapped fields
// show up as a mismatch.
template <typename R, typename T> void fill_numbers(T& v, std::string_view field, int& k)
{
    if constexpr (std::is_array_v<T>) {
        for (auto& e : v)
            fill_numbers<R>(e, field, k);
    } else if constexpr (std::is_same_v<T, double>) {
        // Both loops end because each table holds positive values, which every rule in
        // reader_keeps accepts.
        do
            v = kDoubles[k++ % std::size(kDoubles)];
        while (!reader_keeps<R>(field, v));
    } else {
        do
            v = kInts[k++ % std::size(kInts)];
        while (!reader_keeps<R>(field, v));
    }
}

// Case c of record R: every field from the tables above, each field starting elsewhere in them.
template <typename R> R extreme_record(int c)
{
    R r;
    int k = c;
    std::apply(
        [&](const auto&... e) {
            (
                [&](const auto& f) {
                    // Elements of the list that have no form are passed over. The same test guards
                    // the comparison and the refusal below.
                    if constexpr (requires { f.form; }) {
                        using T = std::remove_reference_t<decltype(r.*f.member)>;
                        if constexpr (std::is_same_v<T, std::string>)
                            r.*f.member = text_for(f, c);
                        else
                            fill_numbers<R>(r.*f.member, f.name, k);
                    }
                }(e),
                ...);
        },
        kyLine::LineOf<R>::line.elements);
    return r;
}

template <typename T> void expect_same_bits(const T& a, const T& b, const char* field)
{
    if constexpr (std::is_array_v<T>) {
        for (std::size_t i = 0; i < std::extent_v<T>; ++i)
            expect_same_bits(a[i], b[i], field);
    } else if constexpr (std::is_same_v<T, double>) {
        // The decimal values go into the message because the compared integers say little to a
        // reader.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(a), std::bit_cast<std::uint64_t>(b)) << field << ": " << a << " " << b;
    } else {
        EXPECT_EQ(a, b) << field;
    }
}

template <typename R> void expect_same_fields(const R& a, const R& b)
{
    std::apply(
        [&](const auto&... e) {
            (
                [&](const auto& f) {
                    if constexpr (requires { f.form; })
                        expect_same_bits(a.*f.member, b.*f.member, f.name);
                }(e),
                ...);
        },
        kyLine::LineOf<R>::line.elements);
}

// Through the record's stream operators where it has them; the combination lines are walked by the model
// file's own reader and writer.
template <typename R> void write(std::ostream& os, const R& r)
{
    // Chosen at compile time for each type, so a record that has an operator is tested through it,
    // along with whatever that operator does beyond walking the list.
    if constexpr (requires { os << r; })
        os << r;
    else
        kyLine::write(os, r, kyLine::LineOf<R>::line);
}

template <typename R> bool read(std::istream& is, R& r)
{
    if constexpr (requires { is >> r; })
        return static_cast<bool>(is >> r);
    else
        return static_cast<bool>(kyLine::read(is, r, kyLine::LineOf<R>::line));
}

template <typename R> std::string written(const R& r)
{
    std::ostringstream os;
    // Seventeen significant digits bring any finite double back unchanged. With the stream's
    // default of six, 1.0 / 3.0 would come back as 0.333333.
    os.precision(std::numeric_limits<double>::max_digits10);
    write(os, r);
    // The writer reports a text it cannot hold by failing the stream, so a failure here means that
    // text_for and the field's limits no longer agree.
    EXPECT_FALSE(os.fail());
    return os.str();
}

template <typename R> void round_trip_every_case()
{
    for (int c = 0; c < kCases; ++c) {
        const R r = extreme_record<R>(c);
        const std::string line = written(r);
        SCOPED_TRACE(line);

        // Starts from the defaults, so a field the reader skipped would show up as a difference.
        R back;
        std::istringstream is(line);
        // A failed ASSERT leaves this function: the remaining cases of this record are dropped,
        // but the caller goes on to the next record.
        ASSERT_TRUE(read(is, back));
        expect_same_fields(r, back);

        // Records with a kyFieldReader operator must give the same fields from the same text; the
        // others have the stream check alone.
        if constexpr (requires(kyFieldReader & in, R & x) { in >> x; }) {
            R fromFields;
            kyFieldReader in(line);
            ASSERT_TRUE(in >> fromFields);
            expect_same_fields(r, fromFields);
        }
    }
}

// Every text field of R set to what a line cannot hold: the write fails rather than shift the later fields.
template <typename R> void refuse_unwritable_texts()
{
    std::apply(
        [&](const auto&... e) {
            (
                [&](const auto& f) {
                    if constexpr (requires { f.form; }) {
                        using T = std::remove_reference_t<decltype(R().*f.member)>;
                        if constexpr (std::is_same_v<T, std::string>) {
                            const bool isFlags = f.form == kyLine::Form::Flags;
                            // An empty text written as it stands would leave two separators side
                            // by side, and the reader would take the next value on the line for
                            // it. For flags the third text is one short of six.
                            for (const std::string& bad : {std::string(), std::string(isFlags ? "11 111" : " b"),
                                                           std::string(isFlags ? "11111" : "\tb")}) {
                                // A fresh record and stream for each text: the other fields hold
                                // their defaults, and a failure cannot carry over to the next
                                // text.
                                R r;
                                r.*f.member = bad;
                                std::ostringstream os;
                                write(os, r);
                                EXPECT_TRUE(os.fail()) << typeid(R).name() << " " << f.name << " \"" << bad << "\"";
                            }
                        }
                    }
                }(e),
                ...);
        },
        kyLine::LineOf<R>::line.elements);
}

} // namespace

TEST(LineFormat, EveryRecordLineBringsBackExtremeValuesToTheBit)
{
    // The tuple only carries the types, which must be default constructible. A new record type is
    // covered once it is in Records and has a LineOf list.
    std::apply([](const auto&... r) { (round_trip_every_case<std::decay_t<decltype(r)>>(), ...); }, Records{});
}

TEST(LineFormat, TextsThatWouldShiftTheLineAreNotWritten)
{
    std::apply([](const auto&... r) { (refuse_unwritable_texts<std::decay_t<decltype(r)>>(), ...); }, Records{});
}

TEST(LineFormat, ALabelLongerThanItsFieldIsCutToIt)
{
    kyMat m(3);
    // The first character past the limit has two bytes, so a cut one byte late would leave half of
    // it in the label. The test does not say whether writer or reader does the cutting.
    m.label = std::string(kLabelChars, 'x') + "\xc3\xa9yz";
    kyMat back;
    std::istringstream is(written(m));
    ASSERT_TRUE(is >> back);
    EXPECT_EQ(back.label, std::string(kLabelChars, 'x'));
}

namespace {

struct Probe {
    int number = 0;
    // Differs from the 2.5 written below, so a reader that leaves it alone can be told from one
    // that fills it.
    double added = -1.0;
    std::string label = "p";
};

constexpr auto kProbe = kyLine::fields<Probe>(kyLine::number("number", &Probe::number),
                                              kyLine::text("label", &Probe::label, kLabelChars), kyLine::reserved(2));
// Differs from kProbe by one entry between number and label. The struct is the same, so the two
// lists describe two layouts for one type.
constexpr auto kProbeWithAdded =
    kyLine::fields<Probe>(kyLine::number("number", &Probe::number), kyLine::number("added", &Probe::added),
                          kyLine::text("label", &Probe::label, kLabelChars), kyLine::reserved(2));

} // namespace

TEST(LineFormat, AFieldAddedToTheListIsWrittenAndReadAtItsPlace)
{
    const Probe p{7, 2.5, "beam"};
    std::ostringstream os, osAdded;
    kyLine::write(os, p, kProbe);
    kyLine::write(osAdded, p, kProbeWithAdded);
    // The zeros are the reserved places. The comparison is exact, down to the double blank before
    // them and the newline.
    EXPECT_EQ(os.str(), "7 beam  0 0\n");
    EXPECT_EQ(osAdded.str(), "7 2.5 beam  0 0\n");

    Probe back;
    std::istringstream is(osAdded.str());
    ASSERT_TRUE(kyLine::read(is, back, kProbeWithAdded));
    EXPECT_EQ(back.number, 7);
    EXPECT_EQ(back.added, 2.5);
    EXPECT_EQ(back.label, "beam");

    // The shorter list neither writes nor reads it: its line reads the added value as the label.
    Probe shorter;
    // The line "7 2.5 beam  0 0" meets number, label and two reserved places: 7 is the number, 2.5
    // the label, and beam falls on a reserved place. The read still succeeds, so a list that does
    // not match its line is not reported as a failure.
    const std::string addedLine = osAdded.str();
    kyFieldReader in(addedLine);
    ASSERT_TRUE(kyLine::read(in, shorter, kProbe));
    EXPECT_EQ(shorter.added, -1.0);
    EXPECT_EQ(shorter.label, "2.5");
}
