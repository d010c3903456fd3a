// The AISC and timber shape viewers without their window: one family at a time in a read-only grid, values
// scaled to the model's Dimension unit, and the pick of one shape (its record) or of several (their names).
// The tables are read from the user's data folder when it holds them, else from the program's.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "dialogs/core/kyGridModel.h"
#include "tools/sections/kySect_AISC.h"
#include "tools/sections/kySect_NDS.h"

class kyDialogPort;
struct kyUnit;

// Inches to the Dimension unit of a unit record (1 without one).
double InchesToDimension(const kyUnit* unit);
// "[in^2]" style suffix: " [", the Dimension unit's name, the power ("]" for 1, "^2]" ...).
std::string DimensionSuffix(const kyUnit* unit, int power);

class kyAiscShapeViewer {
public:
    const kyUnit* m_pUnit = nullptr;
    kyColor m_crEvenRow = 0xFFFFFF;
    int m_nShapeFamily = 0;
    // In: a name to select. Out after a single pick: the picked shape in the Dimension unit.
    kySect_AISC m_section;
    // Out after a multi pick: the picked names in row order.
    std::vector<std::string> m_selectedNames;
    bool m_bMultiPick = false;
    kyGridModel m_Grid;
    std::vector<kyAISC_Shape> m_Index;

    // Reads the index; false (empty family list and grid) when it cannot be read.
    bool Open();
    // The family names of the index, in file order.
    std::vector<std::string> Families() const;
    // Rebuilds the grid for m_nShapeFamily; the row of the name in m_section is selected and shown.
    void Refresh(kyDialogPort& port);
    // OK: true when the dialog ends. With no row picked nothing changes and the dialog stays.
    bool Pick(kyDialogPort& port);
};

class kyNdsShapeViewer {
public:
    const kyUnit* m_pUnit = nullptr;
    kyColor m_crEvenRow = 0xFFFFFF;
    int m_nShapeFamily = 0;             // 0 sawn lumber, 1 western, 2 southern glued laminated
    kySect_NDS m_section;               // in: a name to select; out: the picked record in the Dimension unit
    std::vector<kySect_NDS> m_sections; // the whole table, in inches, in file order
    std::map<std::string, kySect_NDS> m_sectionsByName; // a later record of a name replaces an earlier one
    kyGridModel m_Grid;

    static const std::vector<std::string>& Families();
    // Reads the table once per viewer.
    void Open();
    void Refresh();
    bool Pick(kyDialogPort& port);
    // The records of a family, in table order.
    void LoadSections(std::vector<kySect_NDS>& out, int family) const;
};
