/*
 * Holds the cancelling defaults of the steel tool windows, the comparisons that tell whether a
 * calculator's inputs were edited, and the update that moves members to new sections. The
 * comparisons share one check of the common member fields and add what is particular to each
 * calculator. The update collects all new records from the AISC table before it touches the
 * section list or a member, so a failed lookup returns with both as they were.
 */
#include "app/commands/kySteelToolDialogs.h"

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
    return i < 0 || i >= kUnitCount || UnitFactors[i] == 0.0 ? 1.0 : 1.0 / UnitFactors[i];
}

// Loads are compared by position and without tolerance: the same loads in another order count as a
// change. The sizes must be compared first, since the loop indexes b by the length of a.
bool SameLoads(const std::vector<kySteelLoad>& a, const std::vector<kySteelLoad>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].Pu != b[i].Pu || a[i].Mux != b[i].Mux || a[i].Muy != b[i].Muy || a[i].Cmx != b[i].Cmx ||
            a[i].Cmy != b[i].Cmy || a[i].Vux != b[i].Vux || a[i].Vuy != b[i].Vuy)
            return false;
    return true;
}

// Covers the fields both calculators have in common. A field added to kySteelMemberInput has to be
// compared here too, or an edit of it alone would go unnoticed.
bool SameMember(const kySteelMemberInput& a, const kySteelMemberInput& b)
{
    return a.code == b.code && a.bDirectDesign == b.bDirectDesign && a.bMomentMagnification == b.bMomentMagnification &&
           a.length == b.length && a.Lux == b.Lux && a.Kx == b.Kx && a.Luy == b.Luy && a.Ky == b.Ky && a.Luz == b.Luz &&
           a.Kz == b.Kz && a.Cb == b.Cb && a.connectorDistance == b.connectorDistance && a.Fy == b.Fy && a.Lb == b.Lb &&
           SameLoads(a.loads, b.loads);
}

} // namespace

// The defaults leave their arguments untouched; a program with windows overrides them.
int kySteelToolDialogs::ShowDesignResult(CMainDoc&, kySteelResultHandBack&)
{
    return kyIDCANCEL;
}

int kySteelToolDialogs::ShowSectionCheck(const CMainDoc&, kySteelBeamColumnCheckInput&)
{
    return kyIDCANCEL;
}

int kySteelToolDialogs::ShowSectionDesign(const CMainDoc&, kySteelBeamColumnDesignInput&)
{
    return kyIDCANCEL;
}

bool SameCalculatorInput(const kySteelBeamColumnCheckInput& a, const kySteelBeamColumnCheckInput& b)
{
    return SameMember(a, b) && a.section == b.section;
}

bool SameCalculatorInput(const kySteelBeamColumnDesignInput& a, const kySteelBeamColumnDesignInput& b)
{
    return SameMember(a, b) && a.prefixes == b.prefixes && a.minDepth == b.minDepth && a.maxDepth == b.maxDepth &&
           a.minWidth == b.minWidth && a.maxWidth == b.maxWidth && a.maxCandidates == b.maxCandidates &&
           a.shape == b.shape;
}

bool ApplySteelSectionUpdates(CMainDoc& doc, const std::map<int, std::string>& updated, bool addToPool)
{
    if (addToPool)
        for (const kySteelResult& r : doc.m_SteelResults)
            for (const kySteelSectionResult& c : r.sections)
                doc.m_SectionPool.insert(c.section);
    // With no member to change the table is not opened, so an unreadable one does not matter here.
    if (updated.empty()) {
        doc.NotifyModelEdited(kAllViews);
        return true;
    }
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
    // Uses the same case-blind order as names, so the spelling held in the map finds its record
    // even when another member's spelling was the one inserted.
    std::map<std::string, int, CStringCompareNoCase> numberOf;
    for (const std::string& name : names) {
        kySect_AISC shape;
        table.clear();
        table.seekg(0);
        // The search starts from the top of the file for each name, since the names come in sorted
        // order, not in the table's.
        if (get_aisc_section(shape, table, name) < 0) {
            show(kyFormat("error finding section %s", name.c_str()));
            return false;
        }
        convert_aisc_units(shape, factor);
        kySect sect(++number);
        transform_aisc_to_ostrel_section(sect, shape);
        added.push_back(sect);
        numberOf[name] = sect.number;
    }
    doc.m_Sections.insert(doc.m_Sections.end(), added.begin(), added.end());
    // Members the map does not name keep their section. The lookup in numberOf finds an entry each
    // time, because the loop above stored one for every name in the map.
    for (kyBm& bm : doc.m_Members)
        if (const auto it = updated.find(bm.number); it != updated.end())
            bm.sect = numberOf[it->second];
    doc.NotifyModelEdited(kAllViews);
    return true;
}
