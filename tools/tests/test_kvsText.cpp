/*
 * Checks the text helpers byte for byte: formatting, UTF-8 and UTF-16 conversion, bounded token
 * reading, markup escaping and comparison without regard to case. Non-ASCII input is spelled in
 * hex escapes, so the bytes don't depend on the encoding of the source. The tests share no state,
 * but the reads in a token test continue from one stream position and depend on their order.
 */
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "tools/kvsText.h"
#include "tools/kyException.h"

TEST(TextFormat, PrintfFormatsAsTheyStand)
{
    EXPECT_EQ(kyFormat("error finding %s %ld", "node", 42L), "error finding node 42");
    EXPECT_EQ(kyFormat("P%d", 7), "P7");
    EXPECT_EQ(kyFormat("%.3f", 1.0 / 3.0), "0.333");
    EXPECT_EQ(kyFormat("%s", std::string(10000, 'x').c_str()).size(), 10000u); // no fixed buffer
    EXPECT_EQ(kyFormat("%s", ""), "");
}

TEST(TextUtf8, CutNeverSplitsACharacter)
{
    // The literal is split before the b because a hex escape takes in all hex digits that follow
    // it, and b is one. The seven bytes, 1 + 2 + 3 + 1, make four characters.
    const std::string s = "a\xC3\xA4\xE2\x82\xAC"
                          "b"; // a, a-umlaut, euro sign, b
    EXPECT_EQ(utf8_length(s), 4u);
    struct Case {
        std::size_t n;
        const char* expected;
    };
    // n counts characters, not bytes: n = 2 keeps the three bytes of a and a-umlaut. A limit past
    // the end, 9 for four characters, gives the text back whole.
    const Case cases[] = {{0, ""}, {1, "a"}, {2, "a\xC3\xA4"}, {3, "a\xC3\xA4\xE2\x82\xAC"}, {9, s.c_str()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(cut_text(s, c.n), c.expected);
    }
}

TEST(TextUtf8, ValidityAndCp1252Fallback)
{
    EXPECT_TRUE(is_valid_utf8("Stahl\xC3\xA4"));
    // In UTF-8 \xE4 opens a three-byte sequence, and nothing follows it here. That makes the text
    // invalid and sends it to the code page 1252 reading below.
    EXPECT_FALSE(is_valid_utf8("Stahl\xE4"));
    EXPECT_FALSE(is_valid_utf8("\xC0\x80"));     // overlong NUL
    EXPECT_FALSE(is_valid_utf8("\xED\xA0\x80")); // surrogate
    EXPECT_EQ(file_text_to_utf8("Stahl\xE4"), "Stahl\xC3\xA4");
    EXPECT_EQ(file_text_to_utf8("\x80 \x93x\x94"), "\xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D"); // euro and quotes
    EXPECT_EQ(file_text_to_utf8("Stahl\xC3\xA4"), "Stahl\xC3\xA4");                           // UTF-8 kept
}

TEST(TextUtf16, RoundTripIncludingSupplementaryPlane)
{
    const std::string s = "M\xC3\xBC"
                          "ller \xF0\x9F\x8F\x97 \xE6\xA2\x81";
    const std::u16string w = utf8_to_utf16(s);
    EXPECT_EQ(w.size(), 11u); // six letters, space, surrogate pair, space, one BMP ideograph
    EXPECT_EQ(utf16_to_utf8(w), s);
    EXPECT_EQ(utf16_to_utf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD"); // lone surrogate
}

TEST(TextToken, ReadsOneBoundedTokenAndCutsIt)
{
    std::istringstream in("  Beam_1 \xE4x  " + std::string(100000, 'L') + " next");
    std::string a, b, c, d;
    read_text_token(in, a, kLabelChars);
    read_text_token(in, b, kLabelChars);
    read_text_token(in, c, kLabelChars);
    read_text_token(in, d, kLabelChars);
    EXPECT_EQ(a, "Beam_1");
    EXPECT_EQ(b, "\xC3\xA4x");
    EXPECT_EQ(c, std::string(127, 'L'));
    EXPECT_EQ(d, "next"); // the rest of the long token was skipped, not left in the stream
    // A read at the end of the stream reports failure and has to leave the old text of its target
    // in place.
    std::string e = "kept";
    EXPECT_FALSE(read_text_token(in, e, kLabelChars));
    EXPECT_EQ(e, "kept");
}

TEST(TextToken, UnicodeLabelRoundTripsByteExact)
{
    const std::string label = "Tr\xC3\xA4ger-\xE6\xA2\x81";
    std::ostringstream out;
    write_text_token(out, label) << ' ';
    std::istringstream in(out.str());
    std::string back;
    read_text_token(in, back, kLabelChars);
    EXPECT_EQ(back, label);
}

TEST(TextMarkup, EscapesWhatWouldEndTextOrAnAttribute)
{
    struct Case {
        std::string text;
        const char* expected;
    };
    // The control-character case passes its length, 6, because its text holds a NUL at which a
    // plain C string would end. An ampersand is escaped even where it already starts an entity, so
    // escaping twice differs from escaping once.
    const Case cases[] = {
        {"W14X90", "W14X90"},
        {"a<b>&\"c\"", "a&lt;b&gt;&amp;&quot;c&quot;"},
        {"&amp;", "&amp;amp;"},
        {"l1\nl2\tx\r", "l1&#10;l2&#9;x\r"},
        {std::string("a\x01\x1F"
                     "b\0c",
                     6),
         "abc"},
        {"\xC3\xA4\xE2\x82\xAC", "\xC3\xA4\xE2\x82\xAC"}, // UTF-8 passes whole
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(kvsHtmlEscape(c.text), c.expected);
    }
}

TEST(TextCompare, CaseInsensitiveNames)
{
    EXPECT_EQ(CompareNoCase("Default", "default"), 0);
    EXPECT_LT(CompareNoCase("abc", "ABD"), 0);
    EXPECT_LT(CompareNoCase("ab", "ABC"), 0);
    EXPECT_EQ(CompareNoCase("\xC3\x84rger", "\xC3\xA4RGER"), 0); // Latin-1 letters fold too
    std::map<std::string, int, CStringCompareNoCase> m;
    m["default"] = 1;
    // Finds the entry made as "default", so 2 overwrites 1 and the map keeps one entry.
    m["Default"] = 2;
    EXPECT_EQ(m.size(), 1u);
    EXPECT_EQ(m["DEFAULT"], 2);
}

TEST(Exception, MessageIsCutToItsCapacity)
{
    const kyException e(std::string(3000, 'e'));
    EXPECT_EQ(e.message.size(), kMessageChars);
    EXPECT_STREQ(kyException("SOLUTION ABORTED!").what(), "SOLUTION ABORTED!");
}
