// The dialogs of the Steel Design menu as the document's commands see them: each is given the model (for its
// units, grid colour and lock) and what it edits, and answers kyIDOK or kyIDCANCEL. The program shows its
// windows; without one every dialog is cancelled, so a command changes nothing.
#pragma once

#include <string>
#include <vector>

#include "tools/kyCriteriaRecords.h"
#include "tools/kyElementRecords.h"
#include "tools/kyPropertyRecords.h"

class CMainDoc;
class CkyStruct;

// The model-wide steel design options as the options dialog edits them.
struct kySteelDesignOptions {
    int m_nCode = 0;
    int m_bCmOne = 0;
    int m_bColumnEndsOnly = 0;
    double m_dConnectorDistance = 0.0; // Length
    int m_bMomentMagnification = 0;
    int m_nMaxCandidates = 0;
    double m_dTotalDeflectionDenominator = 0.0;
    double m_dLiveDeflectionDenominator = 0.0;
    int m_bDirectDesign = 0;
    int m_bPoolOnly = 0;
    int m_bAdjustDeflection = 1;
};

// The model's options into the dialog's values (the code always at its only entry), and back.
kySteelDesignOptions SteelDesignOptionsOf(const CkyStruct& model);
void StoreSteelDesignOptions(CkyStruct& model, const kySteelDesignOptions& options);

// The criteria table edits the vector in place. In: the 1-based row made active; out: the row active at
// Apply (-1 when it names no record and the assignment was asked for) and whether to assign it.
struct kySteelCriteriaEdit {
    std::vector<kySteelCrit>* m_pCriteria = nullptr;
    int m_nActiveCriteria = 0;
    int m_bAssignToSelected = 0;
};

// The section pool as one name a line, and the option to design with pool sections only.
struct kySectionPoolEdit {
    std::string m_strPool;
    int m_bPoolOnly = 0;
};

class kySteelDesignDialogs {
public:
    virtual ~kySteelDesignDialogs() = default;
    // Fy and Fu of every material, edited in place.
    virtual int ShowSteelMaterials(const CMainDoc& doc, std::vector<kyMat>& materials);
    virtual int ShowDesignOptions(const CMainDoc& doc, kySteelDesignOptions& options);
    virtual int ShowDesignCriteria(const CMainDoc& doc, kySteelCriteriaEdit& edit);
    virtual int ShowSectionPool(const CMainDoc& doc, kySectionPoolEdit& edit);
    // 0 include, 1 exclude the selected members.
    virtual int ShowExcludeElements(const CMainDoc& doc, int& exclusion);
    // Criteria and exclusion of every member, edited in place; the criteria are the model's.
    virtual int ShowMemberInput(const CMainDoc& doc, std::vector<kyBm>& members);
    // An OK box; the program's host by default.
    virtual void Message(const std::string& text);
};

// The section pool as the pool dialog shows it: every name followed by CR LF, in the pool's order.
std::string SectionPoolText(const CkyStruct& model);
// The dialog's text back into the pool: one name a line; runs of line breaks, empty lines and the blanks
// around a name go, and a name that differs only in case from an earlier one keeps the earlier spelling.
void ReadSectionPoolText(CkyStruct& model, const std::string& text);

// Change masks of the steel commands' notifications.
namespace kySteelHint {
inline constexpr int kMemberInput = 0x4434C2;
inline constexpr int kCriteria = 0x440002;
inline constexpr int kOptions = 0x3F80000;
} // namespace kySteelHint
