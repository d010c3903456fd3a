// The dialogs of the selection commands (by coordinates, ids, property lists and unity check ratios) and
// of the two freeze commands. They return the range or the checked lines and the selection mode; the
// commands change the flags.
#pragma once

#include <string>
#include <vector>

#include "dialogs/core/kyFormModel.h"
#include "tools/kyCriteriaRecords.h"
#include "tools/kyLoadRecords.h"
#include "tools/kyPropertyRecords.h"

struct kyUnit;

// The label of the unit record's length unit; empty without one.
std::string LengthUnitLabel(const kyUnit* unit);
// "Select", "Unselect", "Reverse Select".
const std::vector<std::string>& SelectModeItems();

class kySelect3dForm : public kyFormModel {
public:
    const kyUnit* m_pUnit = nullptr;
    double m_dMinX = 0.0, m_dMaxX = 0.0, m_dMinY = 0.0, m_dMaxY = 0.0, m_dMinZ = 0.0, m_dMaxZ = 0.0;
    int m_nSelectMode = 0;
    int m_bApplyToNodes = 1, m_bApplyToMembers = 1, m_bApplyToShells = 1, m_bApplyToBricks = 1;

    kyFormDesc Describe() override;
    std::optional<kyFormFailure> Check() override;
};

class kySelectByIDsForm : public kyFormModel {
public:
    int m_nType = 0; // 0 nodes, 1 members, 3 shell4s, 4 bricks
    unsigned m_nDelta = 0, m_nFrom = 0, m_nTo = 0;
    int m_nSelectMode = 0;

    kyFormDesc Describe() override;
    std::optional<kyFormFailure> Check() override;
};

class kySelectByUnityRatiosForm : public kyFormModel {
public:
    double m_dMinRatio = 0.0, m_dMaxRatio = 0.0;
    int m_nSelectMode = 0;

    kyFormDesc Describe() override;
    std::optional<kyFormFailure> Check() override;
};

class kyFreezeAllExceptPlaneForm : public kyFormModel {
public:
    const kyUnit* m_pUnit = nullptr;
    double m_dCoordinate = 0.0;
    int m_nPlane = 0; // 0 XZ, 1 YZ, 2 XY

    kyFormDesc Describe() override;
    static std::string CoordinateLabel(int plane);
};

class kyFreezeAllExceptLevelForm : public kyFormModel {
public:
    const kyUnit* m_pUnit = nullptr;
    const std::vector<kyLevel>* m_pLevels = nullptr;
    int m_nLevel = 0;

    kyFormDesc Describe() override;
    void Init(kyDialogPort& port) override;
    // "Elevation = %g %s" of the level at the index; empty when there is none.
    std::string ElevationText(int index) const;
};

// One check list over a property table, chosen by m_nType (the kinds of kyPropertyKind): the caller points
// at the table of the kind; OK returns the 1-based positions of the checked lines, ascending.
class kySelectByPropertiesModel {
public:
    int m_nType = 0;
    int m_nLineCount = 0;
    const std::vector<kySect>* m_pSections = nullptr;
    const std::vector<kyThick>* m_pThicknesses = nullptr;
    const std::vector<kyMat>* m_pMaterials = nullptr;
    const std::vector<kyNamedSelection>* m_pNamedSelections = nullptr;
    const std::vector<kyBmRcCrit>* m_pBeamRcCrit = nullptr;
    const std::vector<kyColRcCrit>* m_pColumnRcCrit = nullptr;
    const std::vector<kyPlateRcCrit>* m_pPlateRcCrit = nullptr;
    const std::vector<kySteelCrit>* m_pSteelCrit = nullptr;
    std::vector<int> m_arrChecked;
    int m_nSelectMode = 0;

    virtual ~kySelectByPropertiesModel() = default;
    std::string Caption() const;
    std::string Prompt() const;
    // The lines of the list; sets m_nLineCount.
    std::vector<std::string> Lines();
    // OK over the ticks of the lines.
    void StoreChecked(const std::vector<bool>& ticks);
};
