/*
 * Puts members on new section records built from shapes of the AISC table. Candidate names go into
 * the pool first when asked; then each distinct chosen name is looked up, converted to the model's
 * Dimension unit and given a number above the existing ones. Only after every name was found are
 * the records appended and the members pointed at them, with the notification last.
 */
#include "app/commands/kySteelSectionUpdate.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <vector>

#include "app/shell/CMainDoc.h"
#include "tools/kvsConstants.h"
#include "tools/kvsHost.h"
#include "tools/kvsText.h"
#include "tools/sections/kySect_AISC.h"

namespace {

constexpr int kAllViews = -1;

void show(const std::string& text)
{
    GetHost().MessageBox(text, "Ostrel", kyMB_OK, kyMB_ICONNONE, kyIDOK);
}

// The model's Dimension units per inch.
double InchesToModelDimension(const kyUnit& unit)
{
    const int i = unit.unitIndex[UC_DIMENSION];
    // An index outside the table or a zero factor gives 1.0, which leaves the shape's numbers
    // unscaled instead of dividing by zero.
    return i < 0 || i >= kUnitCount || UnitFactors[i] == 0.0 ? 1.0 : 1.0 / UnitFactors[i];
}

} // namespace

bool ApplySteelSectionUpdates(CMainDoc& doc, const std::map<int, std::string>& updated, bool addToPool)
{
    if (addToPool)
        for (const kySteelResult& r : doc.m_SteelResults)
            for (const kySteelSectionResult& c : r.sections)
                doc.m_SectionPool.insert(c.section);
    if (updated.empty()) {
        doc.NotifyModelEdited(kAllViews);
        return true;
    }
    // Case is ignored, so members given "W12X26" and "w12x26" share one new record.
    std::set<std::string, CStringCompareNoCase> names;
    for (const auto& [member, name] : updated)
        names.insert(name);

    const std::string path = GetAiscTablePath().string();
    std::ifstream table(path, std::ios::binary);
    if (!table) {
        show("Error opening file " + path);
        return false;
    }
    // Every shape is read before anything changes, so that a missing one leaves the model as it was.
    std::vector<kySect> added;
    int number = 0;
    for (const kySect& s : doc.m_Sections)
        number = std::max(number, s.number); // gaps in the numbering are kept, never reused
    const double factor = InchesToModelDimension(doc.m_Unit);
    std::map<std::string, int, CStringCompareNoCase> numberOf;
    for (const std::string& name : names) {
        kySect_AISC shape;
        // A search that ran to the end can leave the stream failed, and seekg does nothing then,
        // so clear() comes first.
        table.clear();
        table.seekg(0);
        if (get_aisc_section(shape, table, name) < 0) {
            show(kyFormat("error finding section %s", name.c_str()));
            return false;
        }
        convert_aisc_units(shape, factor);
        // With 7 as the highest number in the model, the new records become 8, 9 and so on.
        kySect sect(++number);
        transform_aisc_to_ostrel_section(sect, shape);
        added.push_back(sect);
        numberOf[name] = sect.number;
    }
    doc.m_Sections.insert(doc.m_Sections.end(), added.begin(), added.end());
    for (kyBm& bm : doc.m_Members)
        if (const auto it = updated.find(bm.number); it != updated.end())
            bm.sect = numberOf[it->second];
    doc.NotifyModelEdited(kAllViews);
    return true;
}
