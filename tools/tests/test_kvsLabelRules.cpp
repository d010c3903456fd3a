#include <gtest/gtest.h>

#include "tools/kvsLabelRules.h"

namespace {
const std::string kChars = "contain characters A-Z, 0-9, underscore(_), period(.), slash(/), minus(-) or plus(+).";
const std::string kCharsComma =
    "contain characters A-Z, 0-9, underscore(_), period(.), slash(/), minus(-) or plus(+) or comma(,).";
} // namespace

TEST(LabelRules, LabelsAndPrefixes)
{
    struct Case {
        std::string text;
        std::string label;
        std::string prefix;
    };
    const Case cases[] = {
        {"W12x26", "", ""},
        {"L4-1/2", "", ""},
        {"1.2D+1.6L", "", ""},
        {"Tr\xC3\xA4ger", "", ""}, // letters of other scripts are letters
        {"", "be empty.", "be empty."},
        {"Beam 1", kChars, kCharsComma},
        {"W12,W14", kChars, ""},
        {"a;b", kChars, kCharsComma},
        {std::string(127, 'A'), "", ""},
        {std::string(128, 'A'), "exceed 127 letters.", "exceed 127 letters."},
        {std::string(127, 'A') + " ", "exceed 127 letters.", "exceed 127 letters."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsValidLabel(c.text), c.label);
        EXPECT_EQ(IsValidSectionPrefix(c.text), c.prefix);
    }
}

TEST(LabelRules, RefusalsReadAsSentences)
{
    EXPECT_EQ(LabelRefusal("Load case", IsValidLabel("")), "Load case label cannot be empty.");
    EXPECT_EQ(LabelRefusal("Load case", IsValidLabel(std::string(128, 'A'))),
              "Load case label cannot exceed 127 letters.");
    EXPECT_EQ(LabelRefusal("Load combination", IsValidLabel("a b")), "Load combination label can only " + kChars);
}
