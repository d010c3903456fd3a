/*
 * Builds the field descriptions of a form and moves values between the bound members and the texts
 * of the controls. Texts turns members into texts for showing; Apply takes the edited texts back,
 * storing them field by field through Exchange and then running the form's own Check. Both
 * directions go through FieldText and StoreFieldText, which must agree on the text form of each
 * field kind. The fields hold pointers to the members, so storing a text changes the form's data
 * at once.
 */
#include "dialogs/core/kyFormModel.h"

#include <cmath>

#include "dialogs/core/kvsGridRoutines.h"
#include "tools/kvsText.h"
#include "tools/kvsWholeNumber.h"

// The field keeps the pointer and no copy of the value, so the value must outlive the field. The
// other makers that take a pointer do the same.
kyFormField RealField(int id, const std::string& label, double* value, const std::string& unit)
{
    kyFormField f;
    f.kind = kyFieldKind::Real, f.controlId = id, f.label = label, f.unit = unit, f.pReal = value;
    return f;
}

kyFormField IntField(int id, const std::string& label, int* value, const std::string& unit)
{
    kyFormField f;
    f.kind = kyFieldKind::Int, f.controlId = id, f.label = label, f.unit = unit, f.pInt = value;
    return f;
}

// Differs from an integer field only in its kind; the text and the checks are those of an integer.
kyFormField SliderField(int id, const std::string& label, int* value)
{
    kyFormField f = IntField(id, label, value);
    f.kind = kyFieldKind::Slider;
    return f;
}

kyFormField UnsignedField(int id, const std::string& label, unsigned* value, const std::string& unit)
{
    kyFormField f;
    f.kind = kyFieldKind::Unsigned, f.controlId = id, f.label = label, f.unit = unit, f.pUnsigned = value;
    return f;
}

kyFormField TextField(int id, const std::string& label, std::string* value, std::size_t maxChars)
{
    kyFormField f;
    f.kind = kyFieldKind::Text, f.controlId = id, f.label = label, f.pText = value, f.maxChars = maxChars;
    return f;
}

kyFormField FlagField(int id, const std::string& label, int* value)
{
    kyFormField f;
    f.kind = kyFieldKind::Flag, f.controlId = id, f.label = label, f.pInt = value;
    return f;
}

kyFormField ChoiceField(int id, const std::string& label, int* value, std::vector<std::string> items)
{
    kyFormField f;
    f.kind = kyFieldKind::Choice, f.controlId = id, f.label = label, f.pInt = value, f.items = std::move(items);
    return f;
}

kyFormField RadioField(int id, const std::string& label, int* value, std::vector<std::string> items)
{
    kyFormField f = ChoiceField(id, label, value, std::move(items));
    f.kind = kyFieldKind::Radio;
    return f;
}

// Here the pointer is the start of an array with at least one int per item, since reading and
// storing index it up to the number of items.
kyFormField CheckListField(int id, const std::string& label, int* flags, std::vector<std::string> items)
{
    kyFormField f = ChoiceField(id, label, flags, std::move(items));
    f.kind = kyFieldKind::CheckList;
    return f;
}

kyFormField LabelField(const std::string& text, int id)
{
    kyFormField f;
    f.kind = kyFieldKind::Label, f.controlId = id, f.label = text;
    return f;
}

kyFormField GroupField(const std::string& label)
{
    kyFormField f;
    f.kind = kyFieldKind::Group, f.label = label;
    return f;
}

kyFormField EndGroupField()
{
    kyFormField f;
    f.kind = kyFieldKind::EndGroup;
    return f;
}

kyFormField ColumnField()
{
    kyFormField f;
    f.kind = kyFieldKind::Column;
    return f;
}

kyFormField ButtonField(int id, const std::string& label, std::function<void(kyFormTexts&, kyDialogPort&)> action)
{
    kyFormField f;
    f.kind = kyFieldKind::Button, f.controlId = id, f.label = label, f.action = std::move(action);
    return f;
}

// Takes and returns the field by value, so it can wrap a maker call directly. Both limits belong
// to the allowed range.
kyFormField Ranged(kyFormField field, double low, double high)
{
    field.hasRange = true;
    field.low = low;
    field.high = high;
    return field;
}

kyFormField ReadOnly(kyFormField field)
{
    field.readOnly = true;
    return field;
}

namespace {

// Returns nothing when the value is allowed or the field has no range. NaN fails both comparisons,
// so a field with a range refuses it.
std::optional<std::string> RangeFailure(const kyFormField& f, double value)
{
    if (!f.hasRange || (value >= f.low && value <= f.high))
        return std::nullopt;
    if (f.kind == kyFieldKind::Real)
        return RealRangeMessage(f.low, f.high);
    return IntRangeMessage(static_cast<long>(f.low), static_cast<long>(f.high));
}

} // namespace

// A field without a member gives an empty text. A check list gives one digit per item, with any
// nonzero flag as 1: flags 1, 0, 5 become "101".
std::string FieldText(const kyFormField& f)
{
    switch (f.kind) {
    case kyFieldKind::Real:
        return f.pReal ? kyFormat("%.15g", *f.pReal) : std::string();
    case kyFieldKind::Int:
    case kyFieldKind::Slider:
    case kyFieldKind::Flag:
    case kyFieldKind::Choice:
    case kyFieldKind::Radio:
        return f.pInt ? kyFormat("%d", *f.pInt) : std::string();
    case kyFieldKind::Unsigned:
        return f.pUnsigned ? kyFormat("%u", *f.pUnsigned) : std::string();
    case kyFieldKind::CheckList: {
        std::string checks;
        for (std::size_t i = 0; f.pInt && i < f.items.size(); ++i)
            checks += f.pInt[i] ? '1' : '0';
        return checks;
    }
    case kyFieldKind::Text:
    case kyFieldKind::Font:
    case kyFieldKind::Label:
        return f.pText ? *f.pText : std::string();
    default:
        return std::string();
    }
}

// Returns the message to show, or nothing on success. The member is written only after every check
// of its kind has passed, so a refused text leaves it as it was. Without a member the text is
// still checked but stored nowhere.
std::optional<std::string> StoreFieldText(const kyFormField& f, const std::string& text)
{
    switch (f.kind) {
    case kyFieldKind::Real: {
        // A member of 1.0/3 is shown as 0.333333333333333, and reading those 15 digits back would
        // give a slightly different number. An infinite or NaN member does not take this shortcut;
        // its text has to pass the reader like a typed one.
        double v = 0.0;
        // A text left as it was shown keeps the member's full value, not the value of its digits.
        if (f.pReal && text == FieldText(f) && std::isfinite(*f.pReal))
            v = *f.pReal;
        else if (const auto typed = read_whole_real(text))
            v = *typed;
        else
            return std::string("Please enter a number.");
        // The range also applies to a text left unchanged, so a member that was out of range
        // before the form opened is refused here.
        if (auto failure = RangeFailure(f, v))
            return failure;
        if (f.pReal)
            *f.pReal = v;
        return std::nullopt;
    }
    case kyFieldKind::Int:
    case kyFieldKind::Slider: {
        const auto v = read_whole_int(text);
        if (!v)
            return std::string("Please enter an integer.");
        if (auto failure = RangeFailure(f, static_cast<double>(*v)))
            return failure;
        if (f.pInt)
            *f.pInt = *v;
        return std::nullopt;
    }
    case kyFieldKind::Unsigned: {
        // The bounds keep the number within 32 bits, so the cast to unsigned below cannot wrap a
        // negative or larger number into a valid one.
        const auto v = read_whole_integer(text, 0, UINT32_MAX);
        if (!v)
            return std::string("Please enter a positive integer.");
        if (auto failure = RangeFailure(f, static_cast<double>(*v)))
            return failure;
        if (f.pUnsigned)
            *f.pUnsigned = static_cast<unsigned>(*v);
        return std::nullopt;
    }
    case kyFieldKind::Flag:
    case kyFieldKind::Choice:
    case kyFieldKind::Radio: {
        // The control's index or state; a text that is none would silently pick the first item.
        const auto v = read_whole_int(text);
        if (!v)
            return std::string(f.kind == kyFieldKind::Flag ? "Please check or clear the box."
                                                           : "Please select an item.");
        if (f.pInt)
            *f.pInt = *v;
        return std::nullopt;
    }
    case kyFieldKind::CheckList:
        // Accepts only the form FieldText writes: with three items "101" passes, while "10" and
        // "1x1" are refused. The length test also keeps text[i] below within the text.
        if (text.size() != f.items.size() || text.find_first_not_of("01") != std::string::npos)
            return std::string("Please check or clear the items.");
        for (std::size_t i = 0; f.pInt && i < f.items.size(); ++i)
            f.pInt[i] = text[i] == '1';
        return std::nullopt;
    case kyFieldKind::Text:
    case kyFieldKind::Font:
        // A limit of 0 means no limit. The length is counted in UTF-8 characters, not bytes, so
        // accented letters do not use up the limit faster.
        if (f.maxChars > 0 && utf8_length(text) > f.maxChars)
            return kyFormat("Enter no more than %zu characters.", f.maxChars);
        if (f.pText)
            *f.pText = text;
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

// Fields without a member, such as groups, columns and buttons, get no entry. Read-only fields do
// get one, though Exchange will not store it back.
kyFormTexts kyFormModel::Texts()
{
    kyFormTexts texts;
    for (const kyFormField& f : Describe().fields)
        if (f.pReal || f.pInt || f.pUnsigned || f.pText)
            texts[f.controlId] = FieldText(f);
    return texts;
}

// Check runs after the exchange because it takes no texts and so has to judge the stored members.
// When it refuses, the members keep the new values; nothing is rolled back.
bool kyFormModel::Apply(const kyFormTexts& texts, kyDialogPort& port)
{
    if (!Exchange(texts, port))
        return false;
    if (auto failure = Check()) {
        port.Message(failure->message, kyMB_OK, kyMB_ICONWARNING);
        // A control id of 0 means the failure belongs to no single control, so the focus stays
        // where it is.
        if (failure->controlId)
            port.FocusItem(failure->controlId);
        return false;
    }
    return true;
}

bool kyFormModel::Exchange(const kyFormTexts& texts, kyDialogPort& port)
{
    // The description is held in a local for the whole function because the order list below
    // points into its fields.
    const kyFormDesc desc = Describe();
    std::vector<const kyFormField*> order;
    // A given order also selects: with fields 5, 6, 7 and the order 7, 5, field 7 is stored first,
    // then 5, and 6 not at all. The order decides which of several bad fields is reported.
    for (int id : desc.exchangeOrder)
        for (const kyFormField& f : desc.fields)
            if (f.controlId == id)
                order.push_back(&f);
    // Without a given order the fields are taken as described.
    if (desc.exchangeOrder.empty())
        for (const kyFormField& f : desc.fields)
            order.push_back(&f);
    for (const kyFormField* pf : order) {
        const kyFormField& f = *pf;
        const auto it = texts.find(f.controlId);
        // A control missing from the texts leaves its member unchanged rather than counting as
        // empty.
        if (it == texts.end() || f.kind == kyFieldKind::Label || f.readOnly ||
            !(f.pReal || f.pInt || f.pUnsigned || f.pText))
            continue;
        // The first refused field ends the exchange, so one message is shown at a time. Fields
        // stored before it keep their new values.
        if (auto failure = StoreFieldText(f, it->second)) {
            port.Message(*failure, kyMB_OK, kyMB_ICONWARNING);
            port.FocusItem(f.controlId);
            return false;
        }
    }
    return true;
}
