/*
 * Turns a form's description into a dialog and moves values between its controls and the form.
 * Build lays out the described fields and grids, registers the controls in m_Port by id and fills
 * them. After that, values travel as a map from control id to text: ReadControls collects it, an
 * action, Changed or Apply works on it, and WriteControls shows the result. Grid cells live in
 * their models instead, so PullGrids runs before a button or OK uses them and SyncGrids brings the
 * grids up to date afterwards.
 */
#include "dialogs/wx/CkvsFormDialog.h"

#include <algorithm>
#include <vector>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/fontenum.h>
#include <wx/grid.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include "dialogs/core/kyGridModel.h"
#include "dialogs/wx/CkvsGridTable.h"
#include "dialogs/wx/kyWxGridKeys.h"
#include "tools/kvsWholeNumber.h"

// The title stays empty until Build takes the caption from the form's description.
CkvsFormDialog::CkvsFormDialog(wxWindow* parent, kyFormModel& form)
    : wxDialog(parent, wxID_ANY, wxString()), m_Form(form), m_Port(this)
{
}

namespace {

// The kinds laid out as a row of label, control and unit. Text counts here too, but Build takes
// multi-line text out of the row layout.
bool IsEdit(kyFieldKind k)
{
    return k == kyFieldKind::Real || k == kyFieldKind::Int || k == kyFieldKind::Unsigned || k == kyFieldKind::Text ||
           k == kyFieldKind::Choice || k == kyFieldKind::Font || k == kyFieldKind::Slider;
}

// Characters a number field takes; the exchange checks the number itself.
wxTextValidator NumberValidator(kyFieldKind kind)
{
    wxTextValidator v(wxFILTER_INCLUDE_CHAR_LIST);
    // 1.5e-3 can be typed in a Real field; in a whole number field the point and the e are
    // refused.
    v.SetCharIncludes(kind == kyFieldKind::Real ? "0123456789.-+eE" : "0123456789-+");
    return v;
}

} // namespace

// Goes through the fields once, in their order, and keeps three pieces of layout state: the stack
// of open containers, the grid of the current run of edits and the row of the current run of
// buttons.
void CkvsFormDialog::Build()
{
    if (m_bBuilt)
        return;
    m_bBuilt = true;
    // Taken once and kept: m_Fields and the event handlers hold pointers to the fields in it, so
    // its field list must not be replaced or resized while the dialog lives.
    m_Desc = m_Form.Describe();
    SetTitle(wxString::FromUTF8(m_Desc.caption));
    const int gap = FromDIP(5);

    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    struct Container {
        wxSizer* sizer;
        wxWindow* parent;
    };
    // The last entry is the container that new controls go into. Entry 0 is the current column,
    // and each open group adds one: a group inside a group gives three entries, and its EndGroup
    // leads back to the outer group.
    std::vector<Container> stack;
    auto* column = new wxBoxSizer(wxVERTICAL);
    columns->Add(column, 0, wxEXPAND | wxALL, gap);
    stack.push_back({column, this});
    wxFlexGridSizer* grid = nullptr;
    wxBoxSizer* buttonRow = nullptr;
    auto here = [&]() -> Container& { return stack.back(); };
    // Neighbouring edits share one grid so that their labels and units line up, and neighbouring
    // buttons share one row. Ending the runs makes the next edit or button start a new one below
    // whatever came between.
    auto endRuns = [&] { grid = nullptr, buttonRow = nullptr; };

    for (const kyFormField& f : m_Desc.fields) {
        m_Fields[f.controlId] = &f;
        if (f.kind == kyFieldKind::Column) {
            endRuns();
            // A new column closes any group still open, since only entry 0 is kept and then
            // replaced.
            stack.resize(1);
            column = new wxBoxSizer(wxVERTICAL);
            columns->Add(column, 0, wxEXPAND | wxALL, gap);
            stack[0] = {column, this};
            continue;
        }
        if (f.kind == kyFieldKind::Group) {
            endRuns();
            auto* box = new wxStaticBoxSizer(wxVERTICAL, here().parent, wxString::FromUTF8(f.label));
            // GTK does not widen a box for its title: a narrow group would cut it.
            box->SetMinSize(
                wxSize(box->GetStaticBox()->GetTextExtent(wxString::FromUTF8(f.label)).x + FromDIP(24), -1));
            here().sizer->Add(box, 0, wxEXPAND | wxBOTTOM, gap);
            // Controls in the group become children of its static box, the parent wxWidgets
            // expects for what lies in a wxStaticBoxSizer.
            stack.push_back({box, box->GetStaticBox()});
            continue;
        }
        if (f.kind == kyFieldKind::EndGroup) {
            endRuns();
            // The column entry is never popped, so an extra EndGroup does nothing and here()
            // always has an entry to return.
            if (stack.size() > 1)
                stack.pop_back();
            continue;
        }
        wxWindow* parent = here().parent;
        wxWindow* control = nullptr;
        // Single-line edits go into the three-column grid. Multi-line text falls through to the
        // last branch, where it gets the full width with its label above.
        if (IsEdit(f.kind) && !(f.kind == kyFieldKind::Text && f.multiLine)) {
            buttonRow = nullptr;
            if (!grid) {
                grid = new wxFlexGridSizer(3, gap, gap);
                grid->AddGrowableCol(1, 1);
                here().sizer->Add(grid, 0, wxEXPAND | wxALL, gap);
            }
            auto* label = new wxStaticText(parent, wxID_ANY, wxString::FromUTF8(f.label));
            if (f.labelId != 0)
                m_Port.Register(f.labelId, label);
            grid->Add(label, 0, wxALIGN_CENTER_VERTICAL);
            wxWindow* after = nullptr;
            if (f.kind == kyFieldKind::Choice) {
                auto* choice = new wxChoice(parent, wxID_ANY);
                for (const std::string& item : f.items)
                    choice->Append(wxString::FromUTF8(item));
                // A list with an action updates the other fields when its choice changes.
                if (f.action) {
                    const kyFormField* field = &f;
                    choice->Bind(wxEVT_CHOICE, [this, field](wxCommandEvent&) {
                        kyFormTexts texts = ReadControls();
                        field->action(texts, m_Port);
                        WriteControls(texts);
                    });
                }
                control = choice;
            } else if (f.kind == kyFieldKind::Font) {
                auto* choice = new wxChoice(parent, wxID_ANY);
                wxArrayString faces = wxFontEnumerator::GetFacenames();
                faces.Sort();
                choice->Append(faces);
                control = choice;
            } else if (f.kind == kyFieldKind::Slider) {
                // Starts at the low end; WriteControls sets the real position at the end of Build.
                auto* slider = new wxSlider(parent, wxID_ANY, static_cast<int>(f.low), static_cast<int>(f.low),
                                            static_cast<int>(f.high), wxDefaultPosition, FromDIP(wxSize(200, -1)),
                                            wxSL_HORIZONTAL | wxSL_AUTOTICKS);
                // About ten ticks over the range, and at least one unit apart: 0 to 100 gives a
                // tick every 10, while 0 to 5 gives 5 / 10 = 0, which is raised to 1.
                slider->SetTickFreq(std::max(1, static_cast<int>(f.high - f.low) / 10));
                control = slider;
            } else {
                const bool number = f.kind != kyFieldKind::Text;
                auto* edit = number ? new wxTextCtrl(parent, wxID_ANY, wxString(), wxDefaultPosition,
                                                     FromDIP(wxSize(110, -1)), 0, NumberValidator(f.kind))
                                    : new wxTextCtrl(parent, wxID_ANY, wxString(), wxDefaultPosition,
                                                     FromDIP(wxSize(f.browse ? 260 : 200, -1)));
                if (f.maxChars > 0)
                    edit->SetMaxLength(f.maxChars);
                if (f.action) {
                    const kyFormField* field = &f;
                    edit->Bind(wxEVT_TEXT, [this, field](wxCommandEvent&) {
                        // The action gets all the current texts, not just this one, so it can work
                        // out other fields from them. WriteControls sets edits without sending
                        // text events, so this handler does not call itself.
                        kyFormTexts texts = ReadControls();
                        field->action(texts, m_Port);
                        texts.erase(field->controlId); // the text being typed stays as it is
                        WriteControls(texts);
                    });
                }
                if (f.readOnly)
                    edit->SetEditable(false);
                control = edit;
                if (f.browse) {
                    auto* browse =
                        new wxButton(parent, wxID_ANY, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
                    const kyFileRequest request = *f.browse;
                    browse->Bind(wxEVT_BUTTON, [this, edit, request](wxCommandEvent&) {
                        // A fresh copy for each press, because the name filled in below must not
                        // stay in the stored request. For a folder the search starts from what the
                        // edit holds now.
                        kyFileRequest r = request;
                        if (r.chooseFolder)
                            r.initialName = edit->GetValue().utf8_string();
                        // Without a chosen name the edit keeps its text.
                        if (const auto chosen = m_Port.ChooseFile(r))
                            edit->ChangeValue(wxString::FromUTF8(*chosen));
                    });
                    after = browse;
                }
            }
            // Numbers keep their own width; texts and lists take the column's.
            const bool stretch =
                f.kind == kyFieldKind::Text || f.kind == kyFieldKind::Choice || f.kind == kyFieldKind::Font;
            grid->Add(control, 1, (stretch ? wxEXPAND : 0) | wxALIGN_CENTER_VERTICAL);
            // The third cell holds a browse button or a unit, with the button taking precedence. A
            // field with a unitId gets its text control even while the unit is empty, so that
            // there is a control to set later.
            if (!after && (!f.unit.empty() || f.unitId != 0)) {
                after = new wxStaticText(parent, wxID_ANY, wxString::FromUTF8(f.unit));
                if (f.unitId != 0)
                    m_Port.Register(f.unitId, after);
            }
            // The grid fills its cells in order, three to a row. Without the empty cell the next
            // field's label would land in the third column of this row.
            if (after)
                grid->Add(after, 0, wxALIGN_CENTER_VERTICAL);
            else
                grid->AddSpacer(0);
        } else if (f.kind == kyFieldKind::Button) {
            grid = nullptr;
            if (!buttonRow) {
                buttonRow = new wxBoxSizer(wxHORIZONTAL);
                here().sizer->Add(buttonRow, 0, wxALL, gap);
            }
            auto* button = new wxButton(parent, wxID_ANY, wxString::FromUTF8(f.label));
            const kyFormField* field = &f;
            button->Bind(wxEVT_BUTTON, [this, field](wxCommandEvent&) {
                // A cell still being edited is stored first, so that the action or Apply sees it
                // in the model.
                PullGrids();
                // A button with an end code works like OK: it closes the dialog with that code if
                // Apply accepts the values, and otherwise leaves it open. The other buttons run
                // their action and show the new texts and grids.
                if (field->endCode != 0) {
                    if (m_Form.Apply(ReadControls(), m_Port))
                        EndModal(field->endCode);
                    return;
                }
                kyFormTexts texts = ReadControls();
                if (field->action)
                    field->action(texts, m_Port);
                WriteControls(texts);
                SyncGrids();
            });
            buttonRow->Add(button, 0, wxRIGHT, gap);
            control = button;
        } else {
            endRuns();
            if (f.kind == kyFieldKind::Flag) {
                control = new wxCheckBox(parent, wxID_ANY, wxString::FromUTF8(f.label));
            } else if (f.kind == kyFieldKind::Radio) {
                wxArrayString items;
                for (const std::string& item : f.items)
                    items.Add(wxString::FromUTF8(item));
                // The final 1 is the number of columns, so the buttons stand one below the other.
                control = new wxRadioBox(parent, wxID_ANY, wxString::FromUTF8(f.label), wxDefaultPosition,
                                         wxDefaultSize, items, 1);
                if (f.action) {
                    const kyFormField* field = &f;
                    control->Bind(wxEVT_RADIOBOX, [this, field](wxCommandEvent&) {
                        kyFormTexts texts = ReadControls();
                        field->action(texts, m_Port);
                        WriteControls(texts);
                    });
                }
            } else if (f.kind == kyFieldKind::CheckList) {
                if (!f.label.empty())
                    here().sizer->Add(new wxStaticText(parent, wxID_ANY, wxString::FromUTF8(f.label)), 0,
                                      wxLEFT | wxRIGHT | wxTOP, gap);
                // Room for a few lines even when empty: some lists are refilled when another choice changes.
                const int lines = std::max<int>(4, f.items.size());
                // The height follows the number of lines up to a limit, before scaling: 4 lines
                // give 22 * 4 + 8 = 96, while 30 would give 668 and are cut to 420, beyond which
                // the list scrolls.
                auto* list = new wxCheckListBox(parent, wxID_ANY, wxDefaultPosition,
                                                FromDIP(wxSize(300, std::min<int>(420, 22 * lines + 8))));
                for (const std::string& item : f.items)
                    list->Append(wxString::FromUTF8(item));
                control = list;
            } else if (f.kind == kyFieldKind::Text) { // multi-line
                if (!f.label.empty())
                    here().sizer->Add(new wxStaticText(parent, wxID_ANY, wxString::FromUTF8(f.label)), 0,
                                      wxLEFT | wxRIGHT | wxTOP, gap);
                auto* edit = new wxTextCtrl(parent, wxID_ANY, wxString(), wxDefaultPosition, FromDIP(wxSize(420, 160)),
                                            wxTE_MULTILINE);
                control = edit;
            } else { // a label
                auto* text = new wxStaticText(parent, wxID_ANY, wxString::FromUTF8(f.label));
                // Long texts are wrapped so that they do not set the width of the whole dialog.
                text->Wrap(FromDIP(440));
                control = text;
            }
            // Multi-line texts and check lists share the spare height of their container; the
            // other controls keep their own.
            here().sizer->Add(control, f.kind == kyFieldKind::Text || f.kind == kyFieldKind::CheckList ? 1 : 0,
                              wxEXPAND | wxALL, gap);
        }
        if (control && f.controlId != 0) {
            m_Port.Register(f.controlId, control);
            const int id = f.controlId;
            // Edits without a browse button, flags, check lists and choices report to
            // ControlChanged. A radio box is not among them and reports through its action alone.
            if (f.kind == kyFieldKind::Real || f.kind == kyFieldKind::Int || f.kind == kyFieldKind::Unsigned ||
                (f.kind == kyFieldKind::Text && !f.browse))
                control->Bind(wxEVT_TEXT, [this, id](wxCommandEvent& e) {
                    // Handlers bound later run first, so this one comes before the action handler
                    // bound above. Skip passes the event on; without it the field's own action
                    // would not run.
                    e.Skip();
                    ControlChanged(id);
                });
            else if (f.kind == kyFieldKind::Flag)
                control->Bind(wxEVT_CHECKBOX, [this, id](wxCommandEvent& e) {
                    e.Skip();
                    ControlChanged(id);
                });
            else if (f.kind == kyFieldKind::CheckList)
                control->Bind(wxEVT_CHECKLISTBOX, [this, id](wxCommandEvent& e) {
                    e.Skip();
                    ControlChanged(id);
                });
            else if (f.kind == kyFieldKind::Choice)
                control->Bind(wxEVT_CHOICE, [this, id](wxCommandEvent& e) {
                    e.Skip();
                    ControlChanged(id);
                });
        }
    }

    auto* top = new wxBoxSizer(wxVERTICAL);
    // Spare height goes to the grids when there are any, otherwise to the columns of fields.
    top->Add(columns, m_Desc.grids.empty() ? 1 : 0, wxEXPAND | wxALL, gap);
    BuildGrids(top);
    auto* okCancel = new wxStdDialogButtonSizer;
    auto* ok = new wxButton(this, wxID_OK, wxString::FromUTF8(m_Desc.okLabel));
    if (m_Desc.okApplies)
        ok->SetDefault(); // a calculator's Enter never closes it
    okCancel->AddButton(ok);
    m_Port.Register(kyIDC_OK, ok);
    if (m_Desc.hasCancel) {
        auto* cancel = new wxButton(this, wxID_CANCEL, wxString::FromUTF8(m_Desc.cancelLabel));
        okCancel->AddButton(cancel);
        m_Port.Register(kyIDC_CANCEL, cancel);
    } else {
        // With no Cancel button, Escape acts as a press of OK.
        SetEscapeId(wxID_OK);
    }
    okCancel->Realize();
    top->Add(okCancel, 0, wxEXPAND | wxALL, 2 * gap);
    SetSizer(top);

    // The order matters: Init gets a port in which the controls are already registered, and Texts
    // and the grids are read after it so that they show what it has set up. SizeGrids follows,
    // before the dialog is fitted around its contents.
    m_Form.Init(m_Port);
    WriteControls(m_Form.Texts());
    SyncGrids();
    SizeGrids();
    // The click travels up from the button to the dialog. This handler is found before wxDialog's
    // own and does not skip the event, so a failed Apply keeps the dialog open.
    Bind(wxEVT_BUTTON, &CkvsFormDialog::OnButton, this, wxID_OK);
    // The window manager cuts a title wider than the window, in a font larger than the dialog's and beside
    // its own buttons: the window is made wide enough for the whole title.
    top->SetMinSize(wxSize(TitleWidth(), -1));
    top->SetSizeHints(this);
    CentreOnParent();
}

int CkvsFormDialog::TitleWidth() const
{
    wxFont font = GetFont();
    font.MakeBold();
    int width = 0, height = 0;
    // Measured in bold, then widened by a quarter and a fixed margin: a title of 200 pixels gives
    // 200 * 5 / 4 + 120 = 370 at normal scaling.
    GetTextExtent(GetTitle(), &width, &height, nullptr, nullptr, &font);
    return width * 5 / 4 + FromDIP(120);
}

// Gives each value as text: flags as 0 or 1, radio boxes, sliders and ordinary choices as a
// number, fonts by name. Labels and buttons are left out, and so is a field whose id has no
// control.
kyFormTexts CkvsFormDialog::ReadControls() const
{
    kyFormTexts texts;
    for (const kyFormField& f : m_Desc.fields) {
        wxWindow* w = m_Port.Control(f.controlId);
        if (!w || f.kind == kyFieldKind::Label || f.kind == kyFieldKind::Button)
            continue;
        if (auto* list = dynamic_cast<wxCheckListBox*>(w)) {
            // One character per item, in list order: with the first and third of three items
            // checked, the text is 101.
            std::string checks;
            for (unsigned i = 0; i < list->GetCount(); ++i)
                checks += list->IsChecked(i) ? '1' : '0';
            texts[f.controlId] = checks;
        } else if (auto* edit = dynamic_cast<wxTextCtrl*>(w))
            texts[f.controlId] = edit->GetValue().utf8_string();
        else if (auto* box = dynamic_cast<wxCheckBox*>(w))
            texts[f.controlId] = std::string(1, box->GetValue() ? '1' : '0');
        else if (auto* radio = dynamic_cast<wxRadioBox*>(w))
            texts[f.controlId] = std::to_string(radio->GetSelection());
        else if (auto* slider = dynamic_cast<wxSlider*>(w))
            texts[f.controlId] = std::to_string(slider->GetValue());
        else if (auto* choice = dynamic_cast<wxChoice*>(w)) {
            if (f.kind == kyFieldKind::Font) {
                // No font chosen keeps the name as it was.
                if (choice->GetSelection() != wxNOT_FOUND)
                    texts[f.controlId] = choice->GetStringSelection().utf8_string();
            } else {
                // With nothing chosen GetSelection is -1. A field that may be unchosen reports -1,
                // any other reports 0, its first item.
                texts[f.controlId] =
                    std::to_string(f.mayBeUnchosen ? choice->GetSelection() : std::max(choice->GetSelection(), 0));
            }
        }
    }
    return texts;
}

// Touches only the controls whose ids are in the map, so a caller leaves a control alone by
// leaving its id out. Edits are set with ChangeValue, which sends no wxEVT_TEXT and so does not
// lead back into ControlChanged.
void CkvsFormDialog::WriteControls(const kyFormTexts& texts)
{
    for (const auto& [id, text] : texts) {
        wxWindow* w = m_Port.Control(id);
        if (!w)
            continue;
        if (auto* list = dynamic_cast<wxCheckListBox*>(w)) {
            // Stops at the shorter of list and text; items beyond the end of the text keep their
            // state.
            for (unsigned i = 0; i < list->GetCount() && i < text.size(); ++i)
                list->Check(i, text[i] == '1');
            continue;
        }
        // Text without a whole number counts as 0. An index out of range is treated differently by
        // the two lists: with three items, 7 selects the last button of a radio box but changes
        // nothing in a choice.
        const long index = read_whole_int(text).value_or(0);
        if (auto* edit = dynamic_cast<wxTextCtrl*>(w))
            edit->ChangeValue(wxString::FromUTF8(text));
        else if (auto* box = dynamic_cast<wxCheckBox*>(w))
            box->SetValue(text == "1");
        else if (auto* slider = dynamic_cast<wxSlider*>(w))
            slider->SetValue(static_cast<int>(index));
        else if (auto* radio = dynamic_cast<wxRadioBox*>(w))
            radio->SetSelection(std::clamp<int>(index, 0, std::max<int>(radio->GetCount() - 1, 0)));
        else if (auto* choice = dynamic_cast<wxChoice*>(w)) {
            // Both kinds are wxChoice controls, so the field's kind tells whether the text is a
            // font name or an index.
            const auto it = m_Fields.find(id);
            if (it != m_Fields.end() && it->second->kind == kyFieldKind::Font) {
                // A font this system lacks is still shown as the one chosen.
                if (!text.empty() && choice->FindString(wxString::FromUTF8(text)) == wxNOT_FOUND)
                    choice->Append(wxString::FromUTF8(text));
                choice->SetStringSelection(wxString::FromUTF8(text));
            } else if (index >= 0 && index < static_cast<long>(choice->GetCount()))
                choice->SetSelection(index);
        } else if (auto* label = dynamic_cast<wxStaticText*>(w)) {
            label->SetLabel(wxString::FromUTF8(text));
        }
    }
}

bool CkvsFormDialog::PressOK()
{
    // A form whose OK does not apply is simply closed, with the Cancel code and without a call to
    // Apply.
    if (!m_Desc.okApplies) {
        EndModal(wxID_CANCEL);
        return true;
    }
    // Must come before Apply, which would otherwise miss the cell still being edited. If Apply
    // then refuses, the dialog stays open and the result is false.
    PullGrids();
    if (!m_Form.Apply(ReadControls(), m_Port))
        return false;
    EndModal(wxID_OK);
    return true;
}

void CkvsFormDialog::OnButton(wxCommandEvent&)
{
    PressOK();
}

int CkvsFormDialog::DoModal()
{
    Build();
    return EndCodeOf(ShowModal());
}

void CkvsFormDialog::BuildGrids(wxSizer* top)
{
    for (const kyFormGrid& g : m_Desc.grids) {
        // A grid without a model gets no control, and FormGrid returns null for its id.
        if (!g.model)
            continue;
        // Unlike the other controls, a grid has its logic id as its wx id too; FormGrid searches
        // by it.
        auto* grid = new wxGrid(this, g.controlId);
        GuardGridMovingKeys(*grid);
        auto* table = new CkvsGridTable(*g.model);
        // The grid takes ownership of the table through the true. The table pointer kept in
        // m_Grids is therefore valid only as long as the grid is.
        grid->SetTable(table, true, wxGrid::wxGridSelectCells);
        table->Sync();
        const int id = g.controlId;
        grid->Bind(wxEVT_GRID_CELL_CHANGED, [this, id](wxGridEvent& e) {
            // Model cells count from 1, so grid cell (0, 0) is reported as (1, 1).
            m_Form.GridChanged(id, e.GetRow() + 1, e.GetCol() + 1, m_Port);
            // All grids are synchronised, since the form may have changed others as well. With
            // false the cursor stays where the user has moved it.
            SyncGrids(false);
            e.Skip();
        });
        m_Port.Register(g.controlId, grid);
        m_Grids.push_back({grid, table, g.model, g.visibleRows});
        top->Add(grid, 1, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(10));
    }
}

void CkvsFormDialog::SizeGrids()
{
    for (const ShownGrid& g : m_Grids) {
        wxGrid* grid = g.grid;
        const int rowHeight = grid->GetCharHeight() + FromDIP(6);
        // The true applies the height to existing rows too, not just to those added later.
        grid->SetDefaultRowSize(rowHeight, true);
        grid->SetColLabelSize(2 * rowHeight + FromDIP(4)); // two-line headers
        grid->SetRowLabelSize(FromDIP(5 * grid->GetCharWidth()));
        grid->SetColLabelAlignment(wxALIGN_CENTER, wxALIGN_CENTER);
        grid->SetTabBehaviour(wxGrid::Tab_Wrap);
        grid->DisableDragRowSize();
        wxClientDC dc(grid);
        dc.SetFont(grid->GetLabelFont());
        int width = grid->GetRowLabelSize() + FromDIP(24);
        for (int c = 0; c < g.model->Cols(); ++c) {
            const kyGridColumn& column = g.model->Column(c + 1);
            int header = 0;
            // A header may have several lines, and the widest one counts.
            for (const wxString& line : wxSplit(wxString::FromUTF8(column.header), '\n'))
                header = std::max(header, dc.GetTextExtent(line).x);
            // The column's width is in characters. With 8 characters of 7 pixels it asks for 56; a
            // header 70 pixels wide needs 70 + 10 = 80 at normal scaling, so the column gets 80.
            const int size = std::max(column.width * grid->GetCharWidth(), header + FromDIP(10));
            grid->SetColSize(c, size);
            width += size;
        }
        // Wide tables stop at the limit and scroll sideways; the height shows the headers and the
        // number of rows the form asked for.
        grid->SetInitialSize(
            wxSize(std::min(width, FromDIP(1300)), grid->GetColLabelSize() + g.visibleRows * rowHeight));
    }
}

// Brings the models up to the state of the screen: an open cell editor is saved and closed, and
// the cursor becomes the model's active cell. Without a cursor the grid reports -1 and the model
// keeps the active cell it had.
void CkvsFormDialog::PullGrids()
{
    for (ShownGrid& g : m_Grids) {
        if (g.grid->IsCellEditControlEnabled())
            g.grid->SaveEditControlValue(), g.grid->DisableCellEditControl();
        const int row = g.grid->GetGridCursorRow(), col = g.grid->GetGridCursorCol();
        if (row >= 0 && col >= 0)
            g.model->SetActiveCell(row + 1, col + 1);
    }
}

// The reverse of PullGrids. With showActive the cursor goes to the model's active cell, so (3, 2)
// becomes grid cell (2, 1). If that cell is out of range, the model's shown row is scrolled into
// view and the cursor is not moved.
void CkvsFormDialog::SyncGrids(bool showActive)
{
    for (ShownGrid& g : m_Grids) {
        g.table->Sync();
        if (!showActive)
            continue;
        const kyGridModel& model = *g.model;
        if (model.ActiveRow() >= 1 && model.ActiveRow() <= model.Rows() && model.ActiveCol() >= 1 &&
            model.ActiveCol() <= model.Cols()) {
            g.grid->SetGridCursor(model.ActiveRow() - 1, model.ActiveCol() - 1);
            g.grid->MakeCellVisible(model.ActiveRow() - 1, model.ActiveCol() - 1);
        } else if (model.ShownRow() >= 1 && model.ShownRow() <= model.Rows()) {
            g.grid->MakeCellVisible(model.ShownRow() - 1, 0);
        }
    }
}

// Null before Build and for an id without a grid, so callers have to check the result.
wxGrid* CkvsFormDialog::FormGrid(int controlId)
{
    for (ShownGrid& g : m_Grids)
        if (g.grid->GetId() == controlId)
            return g.grid;
    return nullptr;
}

void CkvsFormDialog::ControlChanged(int controlId)
{
    if (!m_bBuilt)
        return;
    // Kept as the state to compare with, since the form changes the other copy.
    const kyFormTexts before = ReadControls();
    kyFormTexts texts = before;
    m_Form.Changed(controlId, texts, m_Port);
    // Only what the rule changed is written back: rewriting the edit being typed in would move its caret.
    kyFormTexts changed;
    // An id missing from the first reading counts as changed. Labels are never read, so a label
    // text set by the form is always written.
    for (const auto& [id, text] : texts) {
        const auto it = before.find(id);
        if (it == before.end() || it->second != text)
            changed[id] = text;
    }
    WriteControls(changed);
    // The cursor is not moved, because the user is working in another control.
    SyncGrids(false);
}
