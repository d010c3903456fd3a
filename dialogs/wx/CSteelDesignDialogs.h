// The steel design input dialogs: the criteria and member input tables, the model's options, the section
// pool, the assignment of design properties and the exclusion of members. The caller sets the members of the
// table or form and calls DoModal(); on kyIDOK it reads them back (the tables have rewritten their vectors).
#pragma once

#include "dialogs/core/forms/kySteelDesignForms.h"
#include "dialogs/core/tables/kySteelDesignTables.h"
#include "dialogs/wx/CkvsFormDialog.h"
#include "dialogs/wx/CkvsGridDialog.h"

class CSteelDesignCriteriaDlg : public CkvsGridDialog, public kySteelCriteriaTable {
public:
    explicit CSteelDesignCriteriaDlg(wxWindow* parent = nullptr) : CkvsGridDialog(parent) {}

protected:
    kyTableBinding& Binding() override { return *this; }
};

class CSteelMemberDataDlg : public CkvsGridDialog, public kySteelMemberTable {
public:
    explicit CSteelMemberDataDlg(wxWindow* parent = nullptr) : CkvsGridDialog(parent) {}

protected:
    kyTableBinding& Binding() override { return *this; }
};

class CSteelDesignOptionsDlg : public kySteelDesignOptionsForm, public CkvsFormDialog {
public:
    explicit CSteelDesignOptionsDlg(wxWindow* parent = nullptr)
        : kySteelDesignOptionsForm(), CkvsFormDialog(parent, static_cast<kySteelDesignOptionsForm&>(*this))
    {
    }
};

// Its AISC Table... button opens the AISC shapes to pick several names from.
class CSteelSectionPoolDlg : public kySteelSectionPoolForm, public CkvsFormDialog {
public:
    explicit CSteelSectionPoolDlg(wxWindow* parent = nullptr);
};

class CAssignSteelMemberDesignPropertiesDlg : public kyAssignSteelDesignForm, public CkvsFormDialog {
public:
    explicit CAssignSteelMemberDesignPropertiesDlg(wxWindow* parent = nullptr)
        : kyAssignSteelDesignForm(), CkvsFormDialog(parent, static_cast<kyAssignSteelDesignForm&>(*this))
    {
    }
};

class CElementExcludeSteelDesignDlg : public kyExcludeSteelDesignForm, public CkvsFormDialog {
public:
    explicit CElementExcludeSteelDesignDlg(wxWindow* parent = nullptr)
        : kyExcludeSteelDesignForm(), CkvsFormDialog(parent, static_cast<kyExcludeSteelDesignForm&>(*this))
    {
    }
};
