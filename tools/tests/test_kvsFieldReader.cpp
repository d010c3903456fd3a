// The field reader against the stream it stands in for: every field and every record line reads to the same
// values, the same failures and the same end state as through a std::istringstream in the classic locale.
#include <gtest/gtest.h>

#include <cstring>
#include <locale>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "tools/kvsFieldReader.h"
#include "tools/kyElementRecords.h"
#include "tools/kyLoadRecords.h"
#include "tools/kyPropertyRecords.h"

namespace {

// Reads `kinds` in turn ('i' int, 'd' double, 'w' word) and says what each read gave and where it stopped.
template <typename Reader, typename Taken> std::string read_all(Reader& in, const std::string& kinds, Taken taken)
{
    std::string out;
    for (char k : kinds) {
        if (k == 'i') {
            int v = -12345;
            in >> v;
            out += "i" + std::to_string(v);
        } else if (k == 'd') {
            double v = -12345.0;
            in >> v;
            unsigned long long bits;
            std::memcpy(&bits, &v, sizeof bits);
            out += "d" + std::to_string(bits);
        } else {
            std::string v = "?";
            read_text_token(in, v, 40);
            out += "w" + v;
        }
        out += in.fail() ? " fail" : " ok";
        out += in.eof() ? " eof" : "";
        out += " @" + std::to_string(taken(in)) + "; ";
    }
    return out;
}

std::string by_stream(const std::string& text, const std::string& kinds)
{
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    return read_all(in, kinds, [](std::istringstream& s) {
        return static_cast<long long>(s.rdbuf()->pubseekoff(0, std::ios::cur, std::ios::in));
    });
}

std::string by_fields(const std::string& text, const std::string& kinds)
{
    kyFieldReader in(text);
    return read_all(in, kinds, [](kyFieldReader& f) { return static_cast<long long>(f.Position()); });
}

} // namespace

TEST(kyFieldReader, FieldsReadAsTheStreamReadsThem)
{
    struct Case {
        const char* text;
        const char* kinds;
    };
    const Case cases[] = {
        {"12 -7 +3", "iii"},
        {"  42", "ii"},
        {"", "i"},
        {"   \t ", "d"},
        {"1.5 2", "iii"},    // an int stops at the point; the rest is the next field's
        {"0x1A 017", "iwi"}, // no base prefixes; leading zeros are decimal
        {"2147483647 2147483648", "ii"},
        {"-2147483648 -2147483649", "ii"},
        {"99999999999999999999999 5", "ii"},
        {"- + -x +5", "iiii"},
        {"1.5 -0.0 +2.5e3 .5 5.", "ddddd"},
        {". -. 1e", "ddd"},
        {"1e+ 7", "dd"},
        {"1e-5x 1E5", "dwd"},
        {"1e999 -1e999 1e-400 2.4703282292062327e-324", "dddd"},
        {"0x1p3 inf nan", "ddd"},
        {"00012.5 1.2.3 1e5e5", "dddddd"},
        {"--5 +-5 1,5", "dwdwdd"},
        {"0.1 0.30000000000000004 1.7976931348623157e308 4.9e-324", "dddd"},
        {"abc 7", "iwi"},
        {"label\xc3\xa9 x", "ww"},
        {"3\r", "ii"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(by_fields(c.text, c.kinds), by_stream(c.text, c.kinds));
    }

    // Texts of number characters at random, each read as every kind in turn.
    std::mt19937 random(57);
    const std::string alphabet = "0123456789012345678901234567890123456789+-.eE  \tx";
    for (int n = 0; n < 20000; ++n) {
        std::string text;
        const int length = static_cast<int>(random() % 24);
        for (int k = 0; k < length; ++k)
            text += alphabet[random() % alphabet.size()];
        const std::string kinds = n % 3 == 0 ? "iiii" : n % 3 == 1 ? "dddd" : "idwd";
        ASSERT_EQ(by_fields(text, kinds), by_stream(text, kinds)) << "'" << text << "' " << kinds;
    }
}

namespace {

// Reads the line into a record of the default number both ways; says whether each read and what it holds.
template <typename R> void expect_same_record(const std::string& line)
{
    SCOPED_TRACE(line);
    R a, b;
    std::istringstream in(line);
    in >> a;
    kyFieldReader fields(line);
    fields >> b;
    ASSERT_EQ(fields.fail(), in.fail());
    std::ostringstream wa, wb;
    wa.precision(17);
    wb.precision(17);
    wa << a;
    wb << b;
    EXPECT_EQ(wb.str(), wa.str());
}

} // namespace

TEST(kyFieldReader, RecordLinesReadAsTheStreamReadsThem)
{
    const char* nodes[] = {"1 0 15.5 -2e3 0 0  0 0 0 0 0",
                           "7 1 2",
                           "7 1 2 3",
                           "x 1 2 3 0 0",
                           "1 1.5e 2 3 0 0",
                           "2147483648 0 0 0 0 0",
                           "3 1 2 3 0.5 0",
                           "4 1e999 0 0 0 0",
                           ""};
    for (const char* l : nodes)
        expect_same_record<kyNd>(l);
    const char* members[] = {"1 1 2 1 1 0 0 1 1 C 0 0 1 0 0 0  0 0 0", "2 1 2 1 1 0 0.5 0 0 0", "3 1 2 1 1 0 0 1 1",
                             "4 1 2 1 1 0 0 1 1 C 0 2 1 0 1", "5 1 2 1 1 0 0 1 1 C 0 0 0 0 0 0"};
    for (const char* l : members)
        expect_same_record<kyBm>(l);
    const char* shells[] = {"1 1 2 3 4 1 1 0 0 1 1 0 0 0  0 0 0", "2 1 2 3 4 1 1 0 0 0 1 1", "3 1 2 3 4 1 1 0 0 1 1 0",
                            "4 1 2 3 4 1 1 0 -0.25 0.5 2 1 1 1"};
    for (const char* l : shells)
        expect_same_record<kyShell4>(l);
    expect_same_record<kyBrick>("1 1 2 3 4 5 6 7 8 1 0 0 0  0 0 0");
    expect_same_record<kyBrick>("1 1 2 3 4 5 6 7 8 1 0 0");
    const char* supports[] = {"1 111111 0 0 0 0 0 0", "2 11111 0 0 0 0 0 0", "3 111111 0 0 0.5 0 0",
                              "4 1111111 0 0 0 0 0 0", "5 111000 1e-3 0 0 0 0 -2.5 0 0"};
    for (const char* l : supports)
        expect_same_record<kySupt>(l);
    expect_same_record<kyRels>("1 000011 000111 0 0");
    expect_same_record<kyRels>("1 000011");
    expect_same_record<kySpring>("1 100000 1e3 0 0 0 0 0");
    const char* loads[] = {"1 1 -10.5", "1 1", "1 x -3", "2 7 1e5 0 0"};
    for (const char* l : loads)
        expect_same_record<kyNdLoad>(l);
    expect_same_record<kyShellLoad>("3 1 2 -0.001");
    expect_same_record<kyShellLoad>("3 1 2");
    expect_same_record<kyLnLoad>("4 1 0 1 0 120 -2 -3.5 0 0");
    expect_same_record<kyLnLoad>("4 1 0 1 0 120 -2");
    expect_same_record<kyPtLoad>("5 1 0 1 60 -1000");
    expect_same_record<kyThermalLoad>("6 30.5");
    expect_same_record<kyLoadCase>("1 DEAD 0 1 0 0");
    expect_same_record<kyLoadCase>("1");
}
