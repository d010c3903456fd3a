// Area loads of a load case become member line loads.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "fem/model/CkyStruct.h"
#include "fem/model/kvsAreaLoad.h"
#include "tools/kyException.h"

// Converts the area loads of one load case into member line loads, appended to the case in a
// single step after the loop. Returns false for an index out of range, and also when a load
// converted with a warning; in that second case the line loads are still added. A kyException is
// rethrown with the load case label in front of its message, before the case has been touched.
bool CkyStruct::ConvertAreaLoads(int caseIndex, bool removeAreaLoads, bool mergeFirst)
{
    // Runs before the reference into m_CaseLoads is taken, so the merge cannot leave that
    // reference stale. It also takes place when the index is then refused.
    if (mergeFirst)
        Merge(0);
    if (caseIndex < 0 || caseIndex >= static_cast<int>(m_CaseLoads.size()))
        return false;
    const size_t index = static_cast<size_t>(caseIndex);
    // The label serves the messages only, so a case without an entry in m_LoadCases still
    // converts, with an empty label.
    const std::string caseLabel = index < m_LoadCases.size() ? m_LoadCases[index].label : std::string();
    kyCaseLoad& caseLoad = m_CaseLoads[index];

    bool result = true;
    // Nothing reaches the case until every area load has converted, so a failure leaves its loads as they were.
    std::vector<kyLnLoad> pending;
    try {
        double c[kUnitCategoryCount];
        GetConversionFactors(c, m_Unit, kyUnit());
        // A pressure times a length is a force per length; k makes up for model units in which
        // that product does not come out directly in the line load unit.
        const double k = c[UC_LENGTH] * c[UC_SURFACE_PRESSURE] / c[UC_LINEAR_FORCE];
        const int lengthUnit = m_Unit.unitIndex[UC_LENGTH];
        const char* unitName = is_unit_of_category(UC_LENGTH, lengthUnit) ? UnitNames[lengthUnit] : "";

        kvsAreaLoad converter(k);
        for (const kyAreaload& areaLoad : caseLoad.areaLoads) {
            list_msg_and_log(kyFormat("CONVERTING AREA LOAD (%d, %d, %d, %d) in load case %s", areaLoad.node1,
                                      areaLoad.node2, areaLoad.node3, areaLoad.node4, caseLabel.c_str()),
                             "...");
            converter.Setup(this, areaLoad);
            std::vector<kvsAreaLoad::SubArea> subAreas;
            converter.BuildSubAreas(subAreas);
            // Starts again for each area load because it is compared with that load's own
            // footprint, while pending keeps growing over all of them.
            double loaded = 0.0;
            for (const kvsAreaLoad::SubArea& subArea : subAreas)
                converter.DistributeSubArea(pending, loaded, subArea);

            std::string status = "OK";
            // The tolerance is 0.1 % of the footprint: for an area of 200 a loaded area of 199.9
            // passes and 199.7 warns. Written as a negated <= so that a NaN area warns too.
            if (!(std::fabs(converter.footprintArea - loaded) <= 0.001 * converter.footprintArea)) {
                status = "WARNING";
                result = false;
            }
            list_msg_and_log(kyFormat("  area load footprint: %.4g %s^2, actual loaded area: %.4g %s^2",
                                      converter.footprintArea, unitName, loaded, unitName),
                             status);
            list_msg_and_log(kyFormat("  %d enclosed subarea(s) generated", static_cast<int>(subAreas.size())), "");
            if (converter.openSubArea) {
                list_msg_and_log("  open sub-area(s) detected within the footprint of area load", "WARNING");
                result = false;
            }
            if (converter.duplicateNode) {
                list_msg_and_log("  duplicate node detected while constructing subareas", "WARNING");
                result = false;
            }
        }
    } catch (const kyException& e) {
        throw kyException(
            kyFormat("Error converting area loads in load case %s.\n%s", caseLabel.c_str(), e.message.c_str()));
    }

    // Also reached after warnings, so the area loads can be gone although the method returns
    // false.
    if (removeAreaLoads)
        caseLoad.areaLoads.clear();
    caseLoad.lnLoads.insert(caseLoad.lnLoads.end(), pending.begin(), pending.end());
    // Being stable, the sort keeps loads that compare equal in their order, those already in the
    // case ahead of the converted ones.
    std::stable_sort(caseLoad.lnLoads.begin(), caseLoad.lnLoads.end());
    return result;
}
