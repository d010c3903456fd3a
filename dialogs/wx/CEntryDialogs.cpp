/*
 * Links load, support, spring, release and diaphragm forms to their controls, and lays out the
 * coupled spring matrix by hand. Most handlers follow one path: test which control sent the event,
 * read the controls into a text map, let the form change the map, and write it back. Handlers are
 * bound in the constructors but look controls up only when an event comes. The area load and
 * coupled spring dialogs also need Build() to have run before their values can be shown, and their
 * DoModal() sees to that.
 */
#include "dialogs/wx/CEntryDialogs.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

namespace {

// The direction radio of a load dialog keeps the value's unit label.
template <typename Dialog> void FollowDirection(Dialog& dlg)
{
    // A template, because Control() and Port() come from the dialog and DirectionChosen() from its
    // form. The captured reference cannot dangle, as the handler belongs to the dialog it refers
    // to.
    dlg.Bind(wxEVT_RADIOBOX, [&dlg](wxCommandEvent& e) {
        if (e.GetEventObject() == dlg.Control(kyIDC_DIRECTION))
            dlg.DirectionChosen(dlg.Port(), e.GetSelection());
        e.Skip();
    });
}

} // namespace

CNodalLoadDlg::CNodalLoadDlg(wxWindow* parent)
    : kyNodalLoadForm(), CkvsFormDialog(parent, static_cast<kyNodalLoadForm&>(*this))
{
    FollowDirection(*this);
}

CPtLoadDlg::CPtLoadDlg(wxWindow* parent)
    : kyPointLoadForm(), CkvsFormDialog(parent, static_cast<kyPointLoadForm&>(*this))
{
    FollowDirection(*this);
}

CLnLoadDlg::CLnLoadDlg(wxWindow* parent) : kyLineLoadForm(), CkvsFormDialog(parent, static_cast<kyLineLoadForm&>(*this))
{
    FollowDirection(*this);
    Bind(wxEVT_TEXT, [this](wxCommandEvent& e) {
        // Only the start value drives the end value. Should writing the end value raise a text
        // event, that event fails this test and the chain stops.
        if (e.GetEventObject() == Control(kyIDC_LINE_START_VALUE)) {
            kyFormTexts texts = ReadControls();
            StartValueEdited(texts);
            WriteControls({{kyIDC_LINE_END_VALUE, texts[kyIDC_LINE_END_VALUE]}});
        }
        e.Skip();
    });
}

CSurfaceLoadDlg::CSurfaceLoadDlg(wxWindow* parent)
    : kySurfaceLoadForm(), CkvsFormDialog(parent, static_cast<kySurfaceLoadForm&>(*this))
{
}

// The form belongs to the caller and is kept by reference, so it must outlive the dialog.
CAreaLoadDlg::CAreaLoadDlg(wxWindow* parent, kyAreaLoadForm& held) : CkvsFormDialog(parent, held), m_Held(held)
{
    Bind(wxEVT_RADIOBOX, [this](wxCommandEvent& e) {
        if (e.GetEventObject() == Control(kyIDC_SYSTEM))
            SystemChosen(e.GetSelection());
        e.Skip();
    });
}

int CAreaLoadDlg::DoModal()
{
    Build();
    // No radio event comes for the stored system, so its direction and the enabled items are set
    // here, once the controls exist.
    SystemChosen(m_Held.m_nSystem);
    return CkvsFormDialog::DoModal();
}

void CAreaLoadDlg::SystemChosen(int system)
{
    kyFormTexts texts = ReadControls();
    // The qualified name picks the form's version, which works on the texts; this one carries the
    // result to the controls.
    kyAreaLoadForm::SystemChosen(texts, system);
    WriteControls({{kyIDC_DIRECTION, texts[kyIDC_DIRECTION]}});
    if (auto* radio = dynamic_cast<wxRadioBox*>(Control(kyIDC_DIRECTION)))
        for (unsigned k = 0; k < radio->GetCount(); ++k)
            radio->Enable(k, kyAreaLoadForm::DirectionAllowed(system, static_cast<int>(k)));
}

CThermalLoadDlg::CThermalLoadDlg(wxWindow* parent)
    : kyThermalLoadForm(), CkvsFormDialog(parent, static_cast<kyThermalLoadForm&>(*this))
{
}

CNodalMassDlg::CNodalMassDlg(wxWindow* parent)
    : kyNodalMassForm(), CkvsFormDialog(parent, static_cast<kyNodalMassForm&>(*this))
{
}

CSuptDlg::CSuptDlg(wxWindow* parent) : kySupportForm(), CkvsFormDialog(parent, static_cast<kySupportForm&>(*this))
{
    Bind(wxEVT_RADIOBOX, [this](wxCommandEvent& e) {
        if (e.GetEventObject() == Control(kyIDC_FIXITIES)) {
            kyFormTexts texts = ReadControls();
            FixityChosen(texts, Port(), e.GetSelection());
            // The form may change several texts for one fixity, so the whole map is written back.
            WriteControls(texts);
        }
        e.Skip();
    });
}

CSpringDlg::CSpringDlg(wxWindow* parent) : kySpringForm(), CkvsFormDialog(parent, static_cast<kySpringForm&>(*this))
{
    Bind(wxEVT_RADIOBOX, [this](wxCommandEvent& e) {
        if (e.GetEventObject() == Control(kyIDC_SPRING_KIND)) {
            kyFormTexts texts = ReadControls();
            KindChosen(texts, Port(), e.GetSelection());
            WriteControls(texts);
        }
        e.Skip();
    });
    Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) {
        if (e.GetEventObject() == Control(kyIDC_TYPE_X)) {
            kyFormTexts texts = ReadControls();
            // Unlike KindChosen(), this gets no port: a new type for X can change texts but not
            // the state of the controls.
            XTypeChosen(texts);
            WriteControls(texts);
        }
        e.Skip();
    });
}

CMomentReleasesDlg::CMomentReleasesDlg(wxWindow* parent)
    : kyMomentReleasesForm(), CkvsFormDialog(parent, static_cast<kyMomentReleasesForm&>(*this))
{
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& e) {
        // Both ends share one handler, and the id tells the form which box was clicked.
        for (int id : {kyIDC_TORSION_START, kyIDC_TORSION_END})
            if (e.GetEventObject() == Control(id)) {
                kyFormTexts texts = ReadControls();
                TorsionClicked(texts, Port(), id);
                WriteControls(texts);
            }
        e.Skip();
    });
}

CDiaphragmDlg::CDiaphragmDlg(wxWindow* parent)
    : kyDiaphragmForm(), CkvsFormDialog(parent, static_cast<kyDiaphragmForm&>(*this))
{
    Bind(wxEVT_RADIOBOX, [this](wxCommandEvent& e) {
        if (e.GetEventObject() == Control(kyIDC_DIAPHRAGM_KIND))
            KindChosen(Port(), e.GetSelection());
        e.Skip();
    });
}

// Coupled springs.

CCoupledSpringDlg::CCoupledSpringDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Coupled Springs"), kyCoupledSpringForm(), m_Port(this)
{
}

void CCoupledSpringDlg::Build()
{
    if (m_bBuilt)
        return;
    m_bBuilt = true;
    const kyFormDesc desc = Describe();
    SetTitle(wxString::FromUTF8(desc.caption));
    const int gap = FromDIP(5);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8(desc.fields[0].label)), 0, wxALL, 2 * gap);
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, "Spring constants");
    auto* legend = new wxStaticText(box->GetStaticBox(), wxID_ANY, wxString::FromUTF8(UnitLegend()));
    m_Port.Register(kyIDC_COUPLED_LEGEND, legend);
    box->Add(legend, 0, wxALL, gap);
    // Seven columns: one for the row's name and six for the constants. The spacer fills the
    // corner, so the six headings line up with the edits.
    auto* grid = new wxFlexGridSizer(7, gap, gap);
    static const char* const kNames[6] = {"Kx", "Ky", "Kz", "Kox", "Koy", "Koz"};
    grid->AddSpacer(0);
    for (const char* name : kNames)
        grid->Add(new wxStaticText(box->GetStaticBox(), wxID_ANY, name), 0, wxALIGN_CENTER);
    // The filter checks characters, not the form of the number, so an unfinished 1e- can be typed.
    // Each edit gets its own copy of the validator.
    wxTextValidator number(wxFILTER_INCLUDE_CHAR_LIST);
    number.SetCharIncludes("0123456789.-+eE");
    for (int r = 0; r < 6; ++r) {
        grid->Add(new wxStaticText(box->GetStaticBox(), wxID_ANY, kNames[r]), 0, wxALIGN_CENTER_VERTICAL);
        for (int c = 0; c < 6; ++c) {
            auto* edit = new wxTextCtrl(box->GetStaticBox(), wxID_ANY, wxString(), wxDefaultPosition,
                                        FromDIP(wxSize(80, -1)), 0, number);
            edit->SetToolTip(wxString::Format("%s_%s", kNames[r], kNames[c]));
            m_pEdits[r][c] = edit;
            m_Port.Register(EditId(r, c), edit);
            // Only edits above the diagonal drive a mirror: typing in row 0, column 2 (Kx_Kz)
            // updates row 2, column 0 (Kz_Kx). The mirror may not exist yet when this is bound,
            // but it does by the time the user types.
            if (c > r)
                edit->Bind(wxEVT_TEXT, [this, r, c](wxCommandEvent&) {
                    kyFormTexts texts = ReadEdits();
                    Edited(texts, EditId(r, c));
                    // ChangeValue() raises no text event, unlike SetValue().
                    m_pEdits[c][r]->ChangeValue(wxString::FromUTF8(texts[EditId(c, r)]));
                });
            grid->Add(edit, 0);
        }
    }
    box->Add(grid, 0, wxALL, gap);
    top->Add(box, 0, wxEXPAND | wxLEFT | wxRIGHT, 2 * gap);
    auto* okCancel = new wxStdDialogButtonSizer;
    auto* ok = new wxButton(this, wxID_OK, wxString::FromUTF8(desc.okLabel));
    ok->SetDefault();
    okCancel->AddButton(ok);
    okCancel->AddButton(new wxButton(this, wxID_CANCEL, "Cancel"));
    okCancel->Realize();
    m_Port.Register(kyIDC_OK, ok);
    top->Add(okCancel, 0, wxEXPAND | wxALL, 2 * gap);
    SetSizer(top);
    // The values into the upper edits and their mirrors.
    for (const auto& [id, text] : Texts())
        for (int r = 0; r < 6; ++r)
            for (int c = r; c < 6; ++c)
                if (EditId(r, c) == id) {
                    // Filled once all 36 edits exist, since each text also goes to its mirror. On
                    // the diagonal both lines hit the same edit.
                    m_pEdits[r][c]->ChangeValue(wxString::FromUTF8(text));
                    m_pEdits[c][r]->ChangeValue(wxString::FromUTF8(text));
                }
    // The event is not skipped, so a refused OK leaves the dialog open.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { PressOK(); }, wxID_OK);
    top->SetSizeHints(this);
    CentreOnParent();
}

kyFormTexts CCoupledSpringDlg::ReadEdits() const
{
    kyFormTexts texts;
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 6; ++c)
            if (m_pEdits[r][c])
                texts[EditId(r, c)] = m_pEdits[r][c]->GetValue().utf8_string();
    return texts;
}

bool CCoupledSpringDlg::PressOK()
{
    // Apply() gets the texts of all edits, mirrors included. The result tells a direct caller
    // whether the dialog was ended; EndModal() needs the modal loop to be running.
    if (!Apply(ReadEdits(), m_Port))
        return false;
    EndModal(wxID_OK);
    return true;
}

int CCoupledSpringDlg::DoModal()
{
    Build();
    // The wx result is translated, so callers compare with kyIDOK and not with wxID_OK.
    return EndCodeOf(ShowModal());
}
