// The auto-mesh dialogs over their forms: regions, holes, trees and internal points to add, edit, delete and
// activate, and the mesh generator's limits. The caller fills the members, calls DoModal() and reads them back
// on kyIDOK (or 4, "Generate Mesh").
#pragma once

#include "dialogs/core/forms/kyAutoMeshForms.h"
#include "dialogs/wx/CkvsFormDialog.h"

#define KY_FORM_DIALOG(Name, Form)                                                                                     \
    class Name : public Form, public CkvsFormDialog {                                                                  \
    public:                                                                                                            \
        explicit Name(wxWindow* parent = nullptr) : Form(), CkvsFormDialog(parent, static_cast<Form&>(*this)) {}       \
    }

KY_FORM_DIALOG(CMeshActivateRegionsDlg, kyMeshActivateRegionsForm);
KY_FORM_DIALOG(CMeshAddRegionDlg, kyMeshAddRegionForm);
KY_FORM_DIALOG(CMeshAddHoleDlg, kyMeshAddHoleForm);
KY_FORM_DIALOG(CMeshAddTreeDlg, kyMeshAddTreeForm);
KY_FORM_DIALOG(CMeshAddInternalPointsDlg, kyMeshAddInternalPointsForm);
KY_FORM_DIALOG(CMeshDeleteRegionDlg, kyMeshDeleteRegionForm);
KY_FORM_DIALOG(CMeshDeleteHoleDlg, kyMeshDeleteHoleForm);
KY_FORM_DIALOG(CMeshDeleteTreeDlg, kyMeshDeleteTreeForm);
KY_FORM_DIALOG(CMeshDeleteInternalPointsDlg, kyMeshDeleteInternalPointsForm);
KY_FORM_DIALOG(CMeshEditRegionDlg, kyMeshEditRegionForm);
KY_FORM_DIALOG(CMeshEditHoleDlg, kyMeshEditHoleForm);
KY_FORM_DIALOG(CMeshEditTreeDlg, kyMeshEditTreeForm);
KY_FORM_DIALOG(CMeshEditInternalPointsDlg, kyMeshEditInternalPointsForm);
KY_FORM_DIALOG(CMeshGenerationDlg, kyMeshGenerationForm);

#undef KY_FORM_DIALOG
