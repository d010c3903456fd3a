// Option dialogs as descriptions: each field binds a member to a control with its label, unit label, range or
// length limit; groups and columns shape the layout. The wx form dialog (CkvsFormDialog) builds its window
// from the description; Apply() is its exchange: fields in order, the first that fails its parse or range
// shows its message and keeps the focus there, then the form's own checks.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/core/kyDialogPort.h"

class kyGridModel;

enum class kyFieldKind {
    Real,     // double through a text edit
    Int,      // int through a text edit
    Unsigned, // unsigned through a text edit
    Text,     // std::string through an edit (multi-line when asked), optional browse button
    Flag,     // int 0/1 as a check box
    Choice,   // int index of a drop-down list
    Radio,    // int index of a radio group
    Font,     // std::string: a font name chosen from the system's fonts
    Label,    // static text
    Group,    // starts a labelled box; EndGroup closes it
    EndGroup,
    Column,    // starts a new column of the layout
    Button,    // runs its action over the fields' texts, or ends the dialog with endCode after the exchange
    CheckList, // one int 0/1 per item from pInt on; its text is a '0'/'1' character per item
    Slider,    // int through a slider over its range, a tick every tenth
};

using kyFormTexts = std::map<int, std::string>; // control id -> text ("0"/"1" for flags, index for lists)

struct kyFormField {
    kyFieldKind kind = kyFieldKind::Label;
    int controlId = 0;
    std::string label; // before the control (a check box's own text)
    std::string unit;  // after the control
    int unitId = 0;    // the id of the unit label, when the logic rewrites it
    int labelId = 0;   // the id of the label before the control, when the logic rewrites it
    double* pReal = nullptr;
    int* pInt = nullptr;
    unsigned* pUnsigned = nullptr;
    std::string* pText = nullptr;
    bool hasRange = false;
    double low = 0.0, high = 0.0;
    std::size_t maxChars = 0; // 0: no limit
    bool multiLine = false;
    bool readOnly = false;          // shown and rewritten by the form's buttons, never exchanged
    std::vector<std::string> items; // choices and radio buttons
    std::optional<kyFileRequest> browse;
    // Buttons; lists, radio groups and edits run theirs when their choice or text changes.
    std::function<void(kyFormTexts&, kyDialogPort&)> action;
    bool mayBeUnchosen = false; // a list with nothing chosen reads -1, not its first item
    int endCode = 0;            // buttons: end the dialog with this code
};

// A spreadsheet of the form's own below its fields (the load rows of a calculator).
struct kyFormGrid {
    int controlId = 0;
    kyGridModel* model = nullptr;
    int visibleRows = 10;
};

struct kyFormDesc {
    std::string caption;
    int captionStringId = 0; // 0: the caption as it stands
    std::vector<kyFormField> fields;
    std::vector<int> exchangeOrder; // control ids in the order of the exchange; empty: the field order
    std::string okLabel = "OK";
    bool hasCancel = true;
    // False: OK only closes the dialog (a calculator's Close), without the exchange.
    bool okApplies = true;
    std::vector<kyFormGrid> grids;
    std::string cancelLabel = "Cancel";
};

// Builders of fields.
kyFormField RealField(int id, const std::string& label, double* value, const std::string& unit = std::string());
kyFormField IntField(int id, const std::string& label, int* value, const std::string& unit = std::string());
// Give it its range with Ranged.
kyFormField SliderField(int id, const std::string& label, int* value);
kyFormField UnsignedField(int id, const std::string& label, unsigned* value, const std::string& unit = std::string());
kyFormField TextField(int id, const std::string& label, std::string* value, std::size_t maxChars = 0);
kyFormField FlagField(int id, const std::string& label, int* value);
kyFormField ChoiceField(int id, const std::string& label, int* value, std::vector<std::string> items);
kyFormField RadioField(int id, const std::string& label, int* value, std::vector<std::string> items);
// `flags` holds one int per item.
kyFormField CheckListField(int id, const std::string& label, int* flags, std::vector<std::string> items);
kyFormField LabelField(const std::string& text, int id = 0);
kyFormField GroupField(const std::string& label);
kyFormField EndGroupField();
kyFormField ColumnField();
kyFormField ButtonField(int id, const std::string& label, std::function<void(kyFormTexts&, kyDialogPort&)> action);
// A range of an edit field: low to high, both included.
kyFormField Ranged(kyFormField field, double low, double high);
// An edit that shows a result.
kyFormField ReadOnly(kyFormField field);

struct kyFormFailure {
    int controlId = 0;
    std::string message;
};

class kyFormModel {
public:
    virtual ~kyFormModel() = default;

    virtual kyFormDesc Describe() = 0;
    // After the window is built and filled (OnInitDialog's own steps).
    virtual void Init(kyDialogPort& port) { (void)port; }
    // The checks that follow a successful exchange, in order; the first failure is shown.
    virtual std::optional<kyFormFailure> Check() { return std::nullopt; }
    // The user changed a control's text (texts: every control, writable back) or a cell of a form grid.
    virtual void Changed(int controlId, kyFormTexts& texts, kyDialogPort& port)
    {
        (void)controlId, (void)texts, (void)port;
    }
    virtual void GridChanged(int gridId, int row, int col, kyDialogPort& port)
    {
        (void)gridId, (void)row, (void)col, (void)port;
    }

    // The members as control texts.
    kyFormTexts Texts();
    // Exchange with validation, then Check(); false (message shown, focus on the field) on the first failure.
    // A text missing from `texts` keeps the member as it is.
    bool Apply(const kyFormTexts& texts, kyDialogPort& port);
    // The exchange alone, as a button that computes from the fields does it.
    bool Exchange(const kyFormTexts& texts, kyDialogPort& port);
};

// The text of a field's member, and its parse: the message of the framework's checks when it fails.
std::string FieldText(const kyFormField& field);
std::optional<std::string> StoreFieldText(const kyFormField& field, const std::string& text);
