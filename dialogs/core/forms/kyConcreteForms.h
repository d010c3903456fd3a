// The small concrete design dialogs: pick-assign of beam, column and plate design properties, cracking factors,
// exclusion, the model's concrete design options, the member envelope diagram, the plate envelope contour and
// the concrete report. None changes the model: the caller fills the members and reads them back on kyIDOK.
#pragma once

#include <string>
#include <vector>

#include "dialogs/core/kyFormModel.h"
#include "tools/kyCriteriaRecords.h"
#include "tools/kyLoadRecords.h"

struct kyUnit;

enum kyConcreteFormControl : int {
    kyIDC_RC_USE_ALL = 3006,
    kyIDC_RC_CLEAR_USE = 3011,
    kyIDC_RC_CRITERIA_LIST = 1388,
    kyIDC_RC_USE_CRITERIA = 1389,
    kyIDC_RC_EXCLUSION_LIST = 1390,
    kyIDC_RC_USE_EXCLUSION = 1391,
    kyIDC_RC_USE_CRACKING = 1392,
    kyIDC_RC_ASSIGN_SELECTED = 1376,
    kyIDC_RC_CRACKING = 3439,
    kyIDC_RC_MEMBERS = 3275,
    kyIDC_RC_SHELLS = 3277,
    kyIDC_RC_EXCLUDE_CHOICE = 3440,
    kyIDC_RC_CODE = 3441,
    kyIDC_RC_SUSTAINED = 3444,
};

// The three pick-assign dialogs; the plate dialog alone has a Use box for its criteria.
class kyAssignConcreteForm : public kyFormModel {
public:
    const kyUnit* m_pUnit = nullptr;
    int m_nCriteria = 0; // position in the criteria list
    int m_nExclusion = 0;
    int m_bUseExclusion = 0;
    int m_bAssignToSelected = 1;
    double m_dCrackingFactor = 1.0;
    int m_bUseCrackingFactor = 0;
    int m_bUseCriteria = 0; // plates only

    kyFormDesc Describe() override;
    void Init(kyDialogPort& port) override;
    std::optional<kyFormFailure> Check() override;

    void SetUse(int controlId, int state);
    void SetUses(int state);
    // At least one Use box ticked; beams and columns always assign their criteria.
    bool CheckSetUses() const;

protected:
    kyAssignConcreteForm(const char* caption, bool plate) : m_strCaption(caption), m_bPlate(plate) {}
    virtual std::vector<std::string> CriteriaLines() const = 0;

private:
    std::string m_strCaption;
    bool m_bPlate;
};

class kyAssignConcreteBeamForm : public kyAssignConcreteForm {
public:
    const std::vector<kyBmRcCrit>* m_pCriteria = nullptr;
    kyAssignConcreteBeamForm() : kyAssignConcreteForm("Assign Concrete Beam Design Properties", false) {}

private:
    std::vector<std::string> CriteriaLines() const override;
};

class kyAssignConcreteColumnForm : public kyAssignConcreteForm {
public:
    const std::vector<kyColRcCrit>* m_pCriteria = nullptr;
    kyAssignConcreteColumnForm() : kyAssignConcreteForm("Assign Concrete Column Design Properties", false) {}

private:
    std::vector<std::string> CriteriaLines() const override;
};

class kyAssignConcretePlateForm : public kyAssignConcreteForm {
public:
    const std::vector<kyPlateRcCrit>* m_pCriteria = nullptr;
    kyAssignConcretePlateForm() : kyAssignConcreteForm("Assign Concrete Plate Design Properties", true) {}

private:
    std::vector<std::string> CriteriaLines() const override;
};

class kyElementCrackingFactorForm : public kyFormModel {
public:
    double m_dCrackingFactor = 1.0;
    int m_bMembers = 1;
    int m_bShells = 1;

    kyFormDesc Describe() override;
};

class kyElementExcludeForm : public kyFormModel {
public:
    int m_bMembers = 1;
    int m_bShells = 1;
    int m_nExclusion = 1; // 0 include, 1 exclude

    kyFormDesc Describe() override;
};

// The column reinforcement ratios are fractions outside the dialog and percent inside it.
class kyConcreteDesignOptionsForm : public kyFormModel {
public:
    int m_bModelLocked = 0;
    const std::vector<kyLoadComb>* m_pLoadCombinations = nullptr;
    // Position in the code list: 0 ACI-318 2002 ... 4 ACI-318 2014; -1 ACI-318 1999, listed first only for a
    // model on that edition (m_bLegacyCode), so that it keeps it unless the user picks another.
    int m_nCode = 0;
    int m_bLegacyCode = 0;
    double m_dMinRatio = 0.0;
    double m_dMaxRatio = 0.0;
    unsigned m_nNeutralAxisSteps = 0;
    unsigned m_nAngleSteps = 0;
    unsigned m_nAxialSteps = 0;
    int m_bExcludeDisplaced = 0;
    int m_bCmOne = 0;
    int m_nSustainedComb = -1;
    int m_bIgnoreShearCompression = 0;
    int m_bColumnEndsOnly = 0;
    int m_bMinimumMoment = 1;
    int m_bAutoSupportWidths = 0;
    double m_dSlabBottomMinRatio = 0.18;
    double m_dSlabTopMinRatio = 0.0;

    kyFormDesc Describe() override;
    void Init(kyDialogPort& port) override;
    std::optional<kyFormFailure> Check() override;

private:
    int m_nCodeChoice = 0;
    double m_dMinPercent = 0.0, m_dMaxPercent = 0.0;
};

class kyBeamEnvelopDiagramForm : public kyFormModel {
public:
    int m_nDiagram = 0;
    int m_nDiagramMode = 2;
    int m_bShowValues = 0;
    int m_bShowUnits = 0;
    int m_bCenterValues = 0;
    int m_nPlotScale = 50;

    kyFormDesc Describe() override;
    std::optional<kyFormFailure> Check() override;
};

class kyContourEnvelopForm : public kyFormModel {
public:
    int m_nEnvelopeType = 0;
    int m_nLocation = 0;
    int m_nDisplayMode = 0;
    int m_nColors = 0; // 0: 16 colours, 1: 8
    int m_bGrayScale = 0;
    int m_bSelectedOnly = 0;

    kyFormDesc Describe() override;
};

class kyRcReportForm : public kyFormModel {
public:
    int m_bSelectedOnly = 1;
    int m_bBeamFlexure = 0;
    int m_bColumnAxialFlexure = 0;
    int m_bShear = 0;

    kyFormDesc Describe() override;
    std::optional<kyFormFailure> Check() override;
};
