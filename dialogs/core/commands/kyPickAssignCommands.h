// The Assign menu and the design menus' assign commands of the model view: each shows its dialog (the view
// keeps one of each, so that the entries persist), gives the entries to the current selection when asked,
// and puts the view in the dialog's pick mode, where every pick receives the same entries as an edit of its
// own. The fourteen apply operations give a dialog's entries to the selected entities of its kinds.
#pragma once

#include "app/view/kyPickAssign.h"
#include "dialogs/core/forms/kyAssignForms.h"
#include "dialogs/core/forms/kyConcreteForms.h"
#include "dialogs/core/forms/kySteelDesignForms.h"

class CMainDoc;
struct CViewSetting;

// The entries of every assign dialog, by mode.
struct kyAssignTemplates {
    kyAssignSupportForm supports;
    kyAssignSpringForm springs;
    kyAssignMemberPropertiesForm members;
    kyAssignShellPropertiesForm shells;
    kyAssignNodalLoadForm nodalLoads;
    kyAssignPointLoadForm pointLoads;
    kyAssignLineLoadForm lineLoads;
    kyAssignSurfaceLoadForm surfaceLoads;
    kyAssignNodalMassForm masses;
    kyAssignDeleteForm deletion;
    kyAssignSteelDesignForm steel;
    kyAssignConcreteBeamForm beam;
    kyAssignConcreteColumnForm column;
    kyAssignConcretePlateForm plate;

    // Null for a mode that is none of them.
    kyFormModel* Form(int mode);
    int AssignToSelected(int mode);
};

// The mode of an Assign command id (kvsCmd::ID_asupport ... ID_acplate); 0 for any other id.
int AssignModeOfCommand(int commandId);

class kyPickAssignHost {
public:
    virtual ~kyPickAssignHost() = default;
    // The mode's dialog over its entries, modally: kyIDOK or kyIDCANCEL.
    virtual int ShowAssignForm(int mode, kyFormModel& form) = 0;
};

// The command of a mode: the dialog, then the entries to the selection or the selection cleared. True when
// the view is to enter the mode (the dialog was confirmed).
bool RunAssignCommand(int mode, kyAssignTemplates& templates, CMainDoc& doc, const CViewSetting& view,
                      kyPickAssignHost& host);

// The mode's entries to the selected entities of its kinds.
void ApplyPickAssign(int mode, kyAssignTemplates& templates, CMainDoc& doc, const CViewSetting& view);

// A press of the mode once its band is done, on a model whose selection was cleared at the press: the pick,
// then, when it selected something, the entries. The pick's hint, 0 when nothing was picked.
int DispatchPickAssign(int mode, kyAssignTemplates& templates, CMainDoc& doc, const CViewSetting& view,
                       const std::vector<kyNd>& projected, bool dragged, const kyPickRect& rect);

void ApplySupportsToSelection(const kyAssignSupportForm& dlg, CMainDoc& doc);
void ApplySpringsToSelection(const kyAssignSpringForm& dlg, CMainDoc& doc);
void ApplyMemberPropertiesToSelection(const kyAssignMemberPropertiesForm& dlg, CMainDoc& doc);
void ApplyShellPropertiesToSelection(const kyAssignShellPropertiesForm& dlg, CMainDoc& doc);
void ApplyNodalLoadsToSelection(const kyAssignNodalLoadForm& dlg, CMainDoc& doc);
void ApplyNodalMassesToSelection(const kyAssignNodalMassForm& dlg, CMainDoc& doc);
void ApplyPointLoadsToSelection(const kyAssignPointLoadForm& dlg, CMainDoc& doc);
void ApplyLineLoadsToSelection(const kyAssignLineLoadForm& dlg, CMainDoc& doc);
void ApplySurfaceLoadsToSelection(const kyAssignSurfaceLoadForm& dlg, CMainDoc& doc);
void ApplyDeletionToSelection(const kyAssignDeleteForm& dlg, CMainDoc& doc, const CViewSetting& view);
void ApplySteelDesignToSelection(const kyAssignSteelDesignForm& dlg, CMainDoc& doc);
void ApplyConcreteBeamDesignToSelection(const kyAssignConcreteBeamForm& dlg, CMainDoc& doc);
void ApplyConcreteColumnDesignToSelection(const kyAssignConcreteColumnForm& dlg, CMainDoc& doc);
void ApplyConcretePlateDesignToSelection(const kyAssignConcretePlateForm& dlg, CMainDoc& doc);
