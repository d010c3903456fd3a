// The process-wide keeper of the AISC shape table of the steel design: every shape by name, the candidate
// lists for sizing (by size, by name prefixes, or from a list text, cached), and the factory of the member
// check that fits a shape's family.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/kvsText.h"
#include "tools/sections/kySect_AISC.h"

class CAiscDesign;

struct kyDesignSect_AISC {
    int type = -1;
    kySect_AISC section;
};

// Names and list texts match whatever their case.
struct CStringCompareNoCaseLessThan {
    bool operator()(const std::string& a, const std::string& b) const { return CompareNoCase(a, b) < 0; }
};

class CSteelDesignManager {
public:
    static CSteelDesignManager* Instance();
    static void ResetInstance();

    CSteelDesignManager(const CSteelDesignManager&) = default;
    CSteelDesignManager& operator=(const CSteelDesignManager&) = default;
    CSteelDesignManager(CSteelDesignManager&&) = default;
    CSteelDesignManager& operator=(CSteelDesignManager&&) = default;
    ~CSteelDesignManager() = default;

    // Drops the cached candidate lists and reads the table again (after the table files were replaced).
    void ReloadAllSections();
    bool IsValidAiscSection(const std::string& name) const;
    bool GetAiscSection(kySect_AISC& section, const std::string& name) const;
    // The shapes of one family within width and height limits (0: no limit), lightest area first.
    void GenerateSections(std::vector<kySect_AISC>& out, int type, double minWidth, double maxWidth, double minHeight,
                          double maxHeight) const;
    // The shapes of one family whose names begin with one of the comma-separated prefixes.
    void GenerateSections(std::vector<kySect_AISC>& out, int type, const std::string& prefixes) const;
    // The shapes of a list of names and prefixes of any families; each list text is answered once.
    void GenerateSections(std::vector<kySect_AISC>& out, const std::string& list);

    // The member check of the shape's family with its section set, or null (not in the table, or a TS).
    CAiscDesign* CreateAiscDesign(const std::string& name) const;
    void DeleteAiscDesign(CAiscDesign* design) const;

    std::size_t GetShapeCount() const { return m_ShapeMap.size(); }

private:
    CSteelDesignManager() = default;
    bool LoadAllSections();
    bool CheckSectionPrefix(const std::vector<std::string>& prefixes, const std::string& name) const;
    bool CheckSectionWidthHeight(double width, double height, double minWidth, double maxWidth, double minHeight,
                                 double maxHeight) const;
    // All records of one family from the table file; false (shown to the user) when it cannot be opened.
    bool ReadFamily(std::vector<kySect_AISC>& records, int type) const;

    std::map<std::string, kyDesignSect_AISC, CStringCompareNoCaseLessThan> m_ShapeMap;
    std::map<std::string, std::vector<kySect_AISC>, CStringCompareNoCaseLessThan> m_CandidateCache;

    static CSteelDesignManager* _instance;
};
