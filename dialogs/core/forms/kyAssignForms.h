// The pick-assign dialogs of the model view: entries prepared once and given to the selection, then to each
// entity picked. The view keeps one of each for its life, so every opening shows the last values; each ends
// with the "assign to currently selected" box. Seven are the load and boundary entry dialogs with that box;
// the member and shell property dialogs assign only the fields whose "Use" box is ticked.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "dialogs/core/forms/kyBoundaryEntryForms.h"
#include "dialogs/core/forms/kyLoadEntryForms.h"
#include "dialogs/core/kyFormModel.h"
#include "tools/kyPropertyRecords.h"

enum kyAssignControl : int {
    kyIDC_ASSIGN_SELECTED = 1376,
    kyIDC_ASSIGN_SELECTED_PROPERTIES = 1381,
    kyIDC_USE_ALL = 3006,
    kyIDC_CLEAR_USE = 3011,
    kyIDC_AS_MATERIAL = 1377,
    kyIDC_AS_SECTION = 3213,
    kyIDC_AS_THICKNESS = 1378,
    kyIDC_AS_ANGLE = 3293,
    kyIDC_AS_MAJOR = 3214,
    kyIDC_AS_MINOR = 3215,
    kyIDC_AS_TORSION = 1430,
    kyIDC_AS_NONLINEARITY = 3216,
    kyIDC_AS_START_OFFSET = 3294,
    kyIDC_AS_END_OFFSET = 3295,
    kyIDC_AS_MERGE = 3136,
    kyIDC_AS_ACTIVATION = 1400,
    kyIDC_AS_SELF_WEIGHT = 1402,
    kyIDC_AS_START_UNIT = 1342,
    kyIDC_AS_END_UNIT = 1345,
    // The "Use" boxes.
    kyIDC_USE_MATERIAL = 1376,
    kyIDC_USE_SECTION = 1378,
    kyIDC_USE_THICKNESS = 1379,
    kyIDC_USE_ANGLE = 1380,
    kyIDC_USE_MAJOR = 1379,
    kyIDC_USE_MINOR = 1382,
    kyIDC_USE_TORSION = 1385,
    kyIDC_USE_NONLINEARITY = 1383,
    kyIDC_USE_START_OFFSET = 1384,
    kyIDC_USE_END_OFFSET = 1387,
    kyIDC_USE_ACTIVATION = 1386,
    kyIDC_USE_SELF_WEIGHT = 1388,
    kyIDC_DELETE_LIST = 3205,
    kyIDC_DELETE_SELECT_ALL = 3006,
    kyIDC_DELETE_CLEAR_ALL = 3011,
};

// The member release choices; torsion offers the first three.
extern const char* const kReleaseChoiceNames[4];

class kyAssignSupportForm : public kySupportForm {
public:
    int m_bAssignToSelected = 1;
    kyFormDesc Describe() override;
    void Init(kyDialogPort& port) override;
};

// The box and the OK text follow the spring kind.
class kyAssignSpringForm : public kySpringForm {
public:
    int m_bAssignToSelected = 1;
    kyFormDesc Describe() override;
    void Init(kyDialogPort& port) override;
    void KindChosen(kyFormTexts& texts, kyDialogPort& port, int kind) const;
};

class kyAssignNodalLoadForm : public kyNodalLoadForm {
public:
    int m_bAssignToSelected = 1;
    kyFormDesc Describe() override;
};

class kyAssignPointLoadForm : public kyPointLoadForm {
public:
    int m_bAssignToSelected = 1;
    kyFormDesc Describe() override;
};

class kyAssignLineLoadForm : public kyLineLoadForm {
public:
    int m_bAssignToSelected = 1;
    kyFormDesc Describe() override;
};

class kyAssignSurfaceLoadForm : public kySurfaceLoadForm {
public:
    int m_bAssignToSelected = 1;
    kyFormDesc Describe() override;
};

class kyAssignNodalMassForm : public kyNodalMassForm {
public:
    const std::vector<kyNdLoad>* m_pMasses = nullptr; // set by the view, not read here
    int m_bAssignToSelected = 1;
    kyFormDesc Describe() override;
};

class kyAssignMemberPropertiesForm : public kyFormModel {
public:
    const kyUnit* m_pUnit = nullptr;
    const std::vector<kyMat>* m_pMaterials = nullptr;
    const std::vector<kySect>* m_pSections = nullptr;
    int m_nMaterial = 0;
    int m_nSection = 0;
    double m_dAngle = 0.0; // degrees
    int m_bUseMaterial = 0, m_bUseSection = 0, m_bUseAngle = 0;
    int m_bAssignToSelected = 1;
    int m_nMajorRelease = 0;
    int m_bUseMajorRelease = 0;
    int m_nMinorRelease = 0;
    int m_bUseMinorRelease = 0;
    int m_nTorsionRelease = 0;
    int m_bUseTorsionRelease = 0;
    int m_nNonlinearity = 0;
    int m_bUseNonlinearity = 0;
    double m_dStartOffset = 0.0;
    int m_bUseStartOffset = 0;
    double m_dEndOffset = 0.0;
    int m_bUseEndOffset = 0;
    int m_bMerge = 0;
    int m_nActivation = 0;
    int m_bUseActivation = 0;
    int m_nSelfWeight = 0;
    int m_bUseSelfWeight = 0;

    kyFormDesc Describe() override;
    // A list position past its vector (records deleted since) opens on the first.
    void Init(kyDialogPort& port) override;
    std::optional<kyFormFailure> Check() override;
    // The boxes are those the user sees: `texts` are the controls.
    static bool CheckSetUses(const kyFormTexts& texts);
    static void SetUses(kyFormTexts& texts, int state);
    static void SetUse(kyFormTexts& texts, int id, int state);
    static const std::vector<int>& UseIds();
};

class kyAssignShellPropertiesForm : public kyFormModel {
public:
    const kyUnit* m_pUnit = nullptr;
    const std::vector<kyMat>* m_pMaterials = nullptr;
    const std::vector<kyThick>* m_pThicknesses = nullptr;
    int m_nMaterial = 0;
    int m_nThickness = 0;
    double m_dAngle = 0.0;
    int m_bUseMaterial = 0, m_bUseThickness = 0, m_bUseAngle = 0;
    int m_bAssignToSelected = 1;
    int m_nActivation = 0;
    int m_bUseActivation = 0;
    int m_nSelfWeight = 0;
    int m_bUseSelfWeight = 0;

    kyFormDesc Describe() override;
    void Init(kyDialogPort& port) override;
    std::optional<kyFormFailure> Check() override;
    static bool CheckSetUses(const kyFormTexts& texts);
    static void SetUses(kyFormTexts& texts, int state);
    static const std::vector<int>& UseIds();
};

class kyAssignDeleteForm : public kyFormModel {
public:
    std::array<int, 21> m_bDelete{};
    int m_bAssignToSelected = 1;

    kyFormDesc Describe() override;
    void Init(kyDialogPort& port) override;
    void Changed(int controlId, kyFormTexts& texts, kyDialogPort& port) override;
    // Line `line` of the checks ('0'/'1' per line) was just clicked: its group follows.
    static void LineClicked(std::string& checks, int line);

private:
    std::string m_strShown; // the checks as last seen, to tell which line a click changed
};
