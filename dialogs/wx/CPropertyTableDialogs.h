// The property and boundary tables as dialogs, and the AISC and timber shape viewers. The caller sets the
// members of the binding (the document's vectors, the unit, the flags) and calls DoModal(); on kyIDOK the
// vector holds the rebuilt records.
#pragma once

#include <functional>

#include <wx/dialog.h>

#include "dialogs/core/tables/kyBoundaryTables.h"
#include "dialogs/core/tables/kyMaterialTables.h"
#include "dialogs/core/tables/kySectionTable.h"
#include "dialogs/core/tables/kyShapeViewers.h"
#include "dialogs/core/tables/kyThicknessTables.h"
#include "dialogs/wx/CkvsFormDialog.h"
#include "dialogs/wx/CkvsGridDialog.h"

class CkvsGridTable;
class wxChoice;
class wxGrid;

#define KY_TABLE_DIALOG(Name, Base)                                                                                    \
    class Name : public CkvsGridDialog, public Base {                                                                  \
    public:                                                                                                            \
        explicit Name(wxWindow* parent = nullptr);                                                                     \
                                                                                                                       \
    protected:                                                                                                         \
        kyTableBinding& Binding() override { return *this; }                                                           \
    }

// Its AISC Table... and NDS Table... buttons open the viewers below.
KY_TABLE_DIALOG(CSectionDlg, kySectionTable);
KY_TABLE_DIALOG(CMaterialDlg, kyMaterialTable);
KY_TABLE_DIALOG(CThickDlg, kyThicknessTable);
KY_TABLE_DIALOG(CLevelDlg, kyLevelTable);
KY_TABLE_DIALOG(CSuptDataDlg, kySupportTable);
KY_TABLE_DIALOG(CSpringDataDlg, kySpringTable);
KY_TABLE_DIALOG(CCoupledSpringDataDlg, kyCoupledSpringTable);
KY_TABLE_DIALOG(CMomentReleasesDataDlg, kyReleaseTable);
#undef KY_TABLE_DIALOG

class CMaterialRcDlg : public CkvsGridDialog, public kyMaterialStrengthTable {
public:
    explicit CMaterialRcDlg(wxWindow* parent = nullptr) : CkvsGridDialog(parent) {}

protected:
    kyTableBinding& Binding() override { return *this; }
};

class CMaterialSteelDlg : public CMaterialRcDlg {
public:
    explicit CMaterialSteelDlg(wxWindow* parent = nullptr) : CMaterialRcDlg(parent) { m_bSteel = true; }
};

class CStandardMaterialDlg : public kyStandardMaterialForm, public CkvsFormDialog {
public:
    explicit CStandardMaterialDlg(wxWindow* parent = nullptr)
        : kyStandardMaterialForm(), CkvsFormDialog(parent, static_cast<kyStandardMaterialForm&>(*this))
    {
    }
};

class CRegularSectionDlg : public kyRegularSectionForm, public CkvsFormDialog {
public:
    explicit CRegularSectionDlg(wxWindow* parent = nullptr)
        : kyRegularSectionForm(), CkvsFormDialog(parent, static_cast<kyRegularSectionForm&>(*this))
    {
    }
};

// A shape viewer's window: the family list, the read-only grid, Print..., Save..., OK and Cancel.
class CkvsShapeViewerDialog : public wxDialog {
public:
    CkvsShapeViewerDialog(wxWindow* parent, const wxString& caption);
    ~CkvsShapeViewerDialog() override;
    int DoModal();
    void Build();
    wxGrid* Grid() { return m_pGrid; }
    wxChoice* Families() { return m_pFamilies; }
    kyWxDialogPort& Port() { return m_Port; }
    // OK as the button does it: true when the dialog ended.
    bool PressOK();
    // Shows another family as the list does.
    void ChooseFamily(int family);

protected:
    virtual kyGridModel& Model() = 0;
    virtual std::vector<std::string> FamilyNames() = 0;
    virtual int& Family() = 0;
    virtual void Refresh() = 0;
    virtual bool Pick() = 0;

private:
    void PushModel();
    void PullSelection();
    kyWxDialogPort m_Port;
    wxChoice* m_pFamilies = nullptr;
    wxGrid* m_pGrid = nullptr;
    CkvsGridTable* m_pTable = nullptr;
    bool m_bBuilt = false;
    bool m_bPushing = false;
};

// One shape (m_section in the Dimension unit), or with m_bMultiPick (CAiscDataDlgEx) several names.
class CAiscDataDlg : public CkvsShapeViewerDialog, public kyAiscShapeViewer {
public:
    explicit CAiscDataDlg(wxWindow* parent = nullptr);

protected:
    kyGridModel& Model() override { return m_Grid; }
    std::vector<std::string> FamilyNames() override;
    int& Family() override { return m_nShapeFamily; }
    void Refresh() override { kyAiscShapeViewer::Refresh(Port()); }
    bool Pick() override { return kyAiscShapeViewer::Pick(Port()); }

private:
    bool m_bOpened = false;
};

// Runs the single-shape picker over parent for a viewer's settings; the pick comes back in the viewer.
std::function<int(kyAiscShapeViewer&)> AiscShapePicker(wxWindow* parent);

class CAiscDataDlgEx : public CAiscDataDlg {
public:
    explicit CAiscDataDlgEx(wxWindow* parent = nullptr) : CAiscDataDlg(parent) { m_bMultiPick = true; }
};

class CNdsDataDlg : public CkvsShapeViewerDialog, public kyNdsShapeViewer {
public:
    explicit CNdsDataDlg(wxWindow* parent = nullptr);

protected:
    kyGridModel& Model() override { return m_Grid; }
    std::vector<std::string> FamilyNames() override { return kyNdsShapeViewer::Families(); }
    int& Family() override { return m_nShapeFamily; }
    void Refresh() override { kyNdsShapeViewer::Refresh(); }
    bool Pick() override { return kyNdsShapeViewer::Pick(Port()); }
};
