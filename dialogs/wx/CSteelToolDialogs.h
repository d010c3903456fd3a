// The steel beam-column calculators and the steel design result viewer as dialogs. The caller sets the logic's
// members (the calculators' inputs in the document, the result viewer's model), then DoModal().
#pragma once

#include "dialogs/core/forms/kySteelCalculators.h"
#include "dialogs/core/results/kySteelResultViewer.h"
#include "dialogs/wx/CkvsFormDialog.h"
#include "dialogs/wx/CkvsGridDialog.h"

// The calculator is a base constructed before the dialog, which keeps only a reference until Build().
class CSteelBeamColumnCheckDlg : public kySteelCheckCalculator, public CkvsFormDialog {
public:
    explicit CSteelBeamColumnCheckDlg(wxWindow* parent = nullptr);
};

class CSteelBeamColumnDesignDlg : public kySteelDesignCalculator, public CkvsFormDialog {
public:
    explicit CSteelBeamColumnDesignDlg(wxWindow* parent = nullptr);
};

class CSteelDesignResultDlg : public CkvsGridDialog, public kySteelResultViewer {
public:
    explicit CSteelDesignResultDlg(wxWindow* parent = nullptr) : CkvsGridDialog(parent) {}

protected:
    kyTableBinding& Binding() override { return *this; }
};
