/*
 * Loads the AISC section table into a map keyed by label, collects candidate sections by size or
 * label prefix, and builds the design check that fits a section's family. Instance creates the
 * shared object and fills the map on first use. Name lookups and CreateAiscDesign rely on that
 * map, while the candidate searches read the table again through ReadFamily. Only the search by
 * list text keeps its results, in a cache that ReloadAllSections empties.
 */
#include "steel/CSteelDesignManager.h"

#include <algorithm>
#include <fstream>
#include <memory>

#include "steel/CAiscDesign2L.h"
#include "steel/CAiscDesignChannel.h"
#include "steel/CAiscDesignI.h"
#include "steel/CAiscDesignL.h"
#include "steel/CAiscDesignRoundHss.h"
#include "steel/CAiscDesignT.h"
#include "tools/kvsHost.h"
#include "tools/kvsListText.h"

CSteelDesignManager* CSteelDesignManager::_instance = nullptr;

namespace {

// The stable sort keeps sections of equal area in the order they were collected, so results are
// repeatable.
void sort_by_area(std::vector<kySect_AISC>& out)
{
    std::stable_sort(out.begin(), out.end(), [](const kySect_AISC& a, const kySect_AISC& b) { return a.A < b.A; });
}

bool starts_no_case(const std::string& name, const std::string& prefix)
{
    return name.size() >= prefix.size() && EqualNoCase(std::string_view(name).substr(0, prefix.size()), prefix);
}

} // namespace

CSteelDesignManager* CSteelDesignManager::Instance()
{
    if (!_instance) {
        _instance = new CSteelDesignManager;
        _instance->LoadAllSections(); // a table that failed to open leaves an empty map until a reload
    }
    return _instance;
}

// Pointers obtained earlier from Instance dangle after this; the next call to Instance builds a
// new object and loads the table again.
void CSteelDesignManager::ResetInstance()
{
    delete _instance;
    _instance = nullptr;
}

// The cache goes first because its lists hold copies of records from the previous load.
void CSteelDesignManager::ReloadAllSections()
{
    m_CandidateCache.clear();
    LoadAllSections();
}

bool CSteelDesignManager::ReadFamily(std::vector<kySect_AISC>& records, int type) const
{
    const std::filesystem::path path = GetAiscTablePath();
    std::ifstream table(path, std::ios::binary);
    if (!table.is_open()) {
        GetHost().MessageBox("Error opening file " + path.string(), "", kyMB_OK, kyMB_ICONNONE, kyIDOK);
        return false;
    }
    get_aisc_section(records, table, type);
    return true;
}

// The table is opened before the map is cleared, so a reload that cannot open it keeps the
// sections already loaded. If a label occurs twice, the later record replaces the earlier one.
bool CSteelDesignManager::LoadAllSections()
{
    const std::filesystem::path path = GetAiscTablePath();
    std::ifstream table(path, std::ios::binary);
    if (!table.is_open()) {
        GetHost().MessageBox("Error opening file " + path.string(), "", kyMB_OK, kyMB_ICONNONE, kyIDOK);
        return false;
    }
    m_ShapeMap.clear();
    std::vector<kyAISC_Shape> index;
    if (!get_shape_index(index))
        return true;
    for (int type = 0; type < kAiscFamilyCount && static_cast<std::size_t>(type) < index.size(); ++type) {
        // A read that ran into the end of the file leaves the stream in a failed state, and the
        // seek for the next family would fail without this reset.
        table.clear();
        // Both factors are widened before multiplying, so the byte offset is not limited to 32
        // bits. Binary mode keeps such offsets equal to real file positions.
        table.seekg(static_cast<std::streamoff>(index[type].First) * static_cast<std::streamoff>(kAiscRecordBytes));
        kySect_AISC s;
        for (std::int32_t i = 0; i < index[type].Count && read_aisc_record(table, s); ++i)
            m_ShapeMap[s.AISC_Manual_Label] = {type, s};
    }
    return true;
}

bool CSteelDesignManager::IsValidAiscSection(const std::string& name) const
{
    return m_ShapeMap.count(name) != 0;
}

bool CSteelDesignManager::GetAiscSection(kySect_AISC& section, const std::string& name) const
{
    const auto it = m_ShapeMap.find(name);
    if (it == m_ShapeMap.end())
        return false;
    section = it->second.section;
    return true;
}

// One matching prefix is enough, ignoring case; an empty list matches nothing.
bool CSteelDesignManager::CheckSectionPrefix(const std::vector<std::string>& prefixes, const std::string& name) const
{
    return std::any_of(prefixes.begin(), prefixes.end(), [&](const std::string& p) { return starts_no_case(name, p); });
}

// A bound of 0 means no limit on that side, and the other bounds are inclusive: minimum 10 with
// maximum 0 accepts 10 and everything wider.
bool CSteelDesignManager::CheckSectionWidthHeight(double width, double height, double minWidth, double maxWidth,
                                                  double minHeight, double maxHeight) const
{
    return (minWidth == 0 || width >= minWidth) && (maxWidth == 0 || width <= maxWidth) &&
           (minHeight == 0 || height >= minHeight) && (maxHeight == 0 || height <= maxHeight);
}

void CSteelDesignManager::GenerateSections(std::vector<kySect_AISC>& out, int type, double minWidth, double maxWidth,
                                           double minHeight, double maxHeight) const
{
    std::vector<kySect_AISC> records;
    if (!ReadFamily(records, type))
        return;
    for (const kySect_AISC& s : records) {
        double w, h;
        // The range tests depend on the order of the family constants, so a constant inserted
        // between W and MC or between WT and ST would be treated as a flanged shape.
        if ((type >= kyAISC_W && type <= kyAISC_MC) || (type >= kyAISC_WT && type <= kyAISC_ST)) {
            w = s.bf, h = s.d;
        } else if (type == kyAISC_HSS) {
            w = s.b, h = s.Ht;
        } else if (type == kyAISC_L || type == kyAISC_2L) {
            w = s.d, h = s.b;
        } else if (type == kyAISC_HSSP || type == kyAISC_PIPE) {
            w = h = s.OD;
        } else {
            continue;
        }
        if (CheckSectionWidthHeight(w, h, minWidth, maxWidth, minHeight, maxHeight))
            out.push_back(s);
    }
    sort_by_area(out);
}

void CSteelDesignManager::GenerateSections(std::vector<kySect_AISC>& out, int type, const std::string& prefixes) const
{
    std::vector<kySect_AISC> records;
    if (!ReadFamily(records, type))
        return;
    std::vector<std::string> items;
    ParseList(items, prefixes);
    for (const kySect_AISC& s : records)
        if (CheckSectionPrefix(items, s.AISC_Manual_Label))
            out.push_back(s);
    sort_by_area(out);
}

// The key is the raw list text, so the same items in another order make a separate entry. Pass out
// empty: a miss appends to it and caches the whole vector, while a hit replaces its contents.
// Overlapping items such as W12 and W12X26 add the same section twice.
void CSteelDesignManager::GenerateSections(std::vector<kySect_AISC>& out, const std::string& list)
{
    if (const auto it = m_CandidateCache.find(list); it != m_CandidateCache.end()) {
        out = it->second;
        return;
    }
    std::vector<std::string> items;
    ParseList(items, list);
    for (const std::string& item : items) {
        const int type = get_shape(item);
        if (type >= 0) {
            GenerateSections(out, type, item);
        } else if (starts_no_case(item, "HSS")) {
            // An HSS item that get_shape does not assign to one family is searched in both the
            // rectangular and the round one.
            GenerateSections(out, kyAISC_HSS, item);
            GenerateSections(out, kyAISC_HSSP, item);
        }
    }
    sort_by_area(out);
    m_CandidateCache[list] = out;
}

// Returns null for a name not in the map and for a family without a check. Otherwise the caller
// owns the object and should hand it back to DeleteAiscDesign.
CAiscDesign* CSteelDesignManager::CreateAiscDesign(const std::string& name) const
{
    const auto it = m_ShapeMap.find(name);
    if (it == m_ShapeMap.end())
        return nullptr;
    CAiscDesign* design = nullptr;
    switch (it->second.type) {
    case kyAISC_W:
    case kyAISC_M:
    case kyAISC_S:
    case kyAISC_HP:
        design = new CAiscDesignI;
        break;
    case kyAISC_C:
    case kyAISC_MC:
        design = new CAiscDesignChannel;
        break;
    case kyAISC_L:
        design = new CAiscDesignL;
        break;
    case kyAISC_WT:
    case kyAISC_MT:
    case kyAISC_ST:
        design = new CAiscDesignT;
        break;
    case kyAISC_2L:
        design = new CAiscDesign2L;
        break;
    case kyAISC_HSS:
        design = new CAiscDesignRectHss;
        break;
    case kyAISC_HSSP:
    case kyAISC_PIPE:
        design = new CAiscDesignRoundHss;
        break;
    default: // TS has no check
        return nullptr;
    }
    // Held until its section is set: that can fail, and the check would be lost with nobody to delete it.
    std::unique_ptr<CAiscDesign> held(design);
    held->SetSection(name);
    return held.release();
}

void CSteelDesignManager::DeleteAiscDesign(CAiscDesign* design) const
{
    delete design;
}
