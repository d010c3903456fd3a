/*
 * Tests a label one character at a time and words the refusal. Both validators share one check and
 * differ only in whether a comma passes. An empty result means accepted; otherwise it is the end
 * of a sentence, which LabelRefusal completes according to its first word, so the reasons and that
 * test must change together.
 */
#include "tools/kvsLabelRules.h"

#include <clocale>
#include <cwctype>
#include <locale.h>

#include "tools/kvsText.h"

namespace {

// Letters and digits of any script count, whatever the user's locale.
bool is_alnum(char32_t c)
{
    if (c < 0x80)
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    static locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    if (utf8)
        return iswalnum_l(static_cast<wint_t>(c), utf8) != 0;
    // Reached when the system has no C.UTF-8 locale: everything from U+00C0 up passes except the
    // multiplication and division signs.
    return c >= 0xC0 && c != 0xD7 && c != 0xF7;
}

std::string check(const std::string& text, bool allowComma)
{
    if (text.empty())
        return "be empty.";
    if (utf8_length(text) > kLabelChars)
        return kyFormat("exceed %d letters.", static_cast<int>(kLabelChars));
    for (char32_t c : utf8_to_utf16(text)) {
        const bool ok =
            is_alnum(c) || c == '_' || c == '.' || c == '/' || c == '-' || c == '+' || (allowComma && c == ',');
        if (!ok)
            return allowComma ? "contain characters A-Z, 0-9, underscore(_), period(.), slash(/), minus(-) or "
                                "plus(+) or comma(,)."
                              : "contain characters A-Z, 0-9, underscore(_), period(.), slash(/), minus(-) or plus(+).";
    }
    return {};
}

} // namespace

std::string IsValidLabel(const std::string& label)
{
    return check(label, false);
}
std::string IsValidSectionPrefix(const std::string& prefix)
{
    return check(prefix, true);
}

std::string LabelRefusal(const std::string& what, const std::string& reason)
{
    // Only the character rule reads as what the label can do; the other reasons say what it may not.
    const bool charRule = reason.rfind("contain ", 0) == 0;
    // rfind from position 0 can match only at the start, so it works as a prefix test.
    return what + (charRule ? " label can only " : " label cannot ") + reason;
}
