// The steel design result viewer and the two calculators of Steel Tools as the document's commands see them,
// and what Update Sections does to the model. The program shows the windows; without one each is cancelled.
#pragma once

#include <map>
#include <string>

#include "app/shell/kyCalculatorInputs.h"

class CMainDoc;

// What the result viewer hands back on Update Sections: member number to the chosen section, and whether the
// candidates go into the section pool.
struct kySteelResultHandBack {
    std::map<int, std::string> m_mapUpdatedSections;
    int m_bAddToSectionPool = 0;
};

class kySteelToolDialogs {
public:
    virtual ~kySteelToolDialogs() = default;
    // kyIDOK is Update Sections; the model itself is not changed by the viewer.
    virtual int ShowDesignResult(CMainDoc& doc, kySteelResultHandBack& handBack);
    // The calculators edit the inputs the document keeps.
    virtual int ShowSectionCheck(const CMainDoc& doc, kySteelBeamColumnCheckInput& input);
    virtual int ShowSectionDesign(const CMainDoc& doc, kySteelBeamColumnDesignInput& input);
};

// The candidates of every member into the pool when asked, then each member of the map on a new section
// record of its chosen shape, read from the AISC table. Every result is cleared, also when the map is empty,
// since the sections analysed may no longer be the model's. The table not readable, or a chosen shape not in
// it: said, and no section changes.
bool ApplySteelSectionUpdates(CMainDoc& doc, const std::map<int, std::string>& updated, bool addToPool);
// Whether a calculator's inputs changed, so that the model, which carries them, is marked modified.
bool SameCalculatorInput(const kySteelBeamColumnCheckInput& a, const kySteelBeamColumnCheckInput& b);
bool SameCalculatorInput(const kySteelBeamColumnDesignInput& a, const kySteelBeamColumnDesignInput& b);
