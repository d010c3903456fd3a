// The design codes' standard load combinations and the generator that turns ticked rows into model
// combinations of every load case of each load type.
#pragma once

#include <string>
#include <vector>

#include "tools/kyLoadRecords.h"

class kyDialogPort;

// One row of a code table: its label and the factors by load type (Dead, Live, RoofLive, Snow, Wind,
// Earthquake, Rain; 0 = type not used).
struct kyStdComb {
    const char* name;
    double factors[7];
};

struct kyStdCombTable {
    const char* listItem; // the "Design code:" item
    const char* prefix;   // every row name begins with it
    const kyStdComb* rows;
    int count;
};

inline constexpr int kStdCombCodes = 8;
const kyStdCombTable& StdCombTable(int code); // code 0 to 7

// "IBC-2015_Eq16-3g:  1.2D + 1.6Lr - 0.5W".
std::string StdCombLine(const kyStdComb& row);

// Appends, for every case whose type text is one of the three names (ignoring case), an item of factor.
void GetCombItemByLoadType(const std::vector<kyLoadCase>& cases, std::vector<kyLoadCombItem>& items, double factor,
                           const char* name1, const char* name2, const char* name3);

// False, adding nothing, when a combination's label already begins with the table's prefix.
bool GenerateStandardCombinations(const std::vector<kyLoadCase>& cases, std::vector<kyLoadComb>& combs,
                                  const kyStdCombTable& table, const std::vector<int>& selected, int pdelta);

// The message of a refused run of a code.
std::string StdCombExistsMessage(int code);

// The code and row picker: one tick per row of the code shown.
class kyStdComboPicker {
public:
    int m_nCode = 0;
    int m_bPDelta = 0;
    std::vector<int> m_vecSelected;
    std::vector<std::string> m_Lines;

    void Open() { ResetCheckList(); }
    // After a change of m_nCode: the lines of its table, none ticked.
    void ResetCheckList();
    void SelectAll();
    void ClearAll();
};

// "Generate Std..." after the picker's OK: generates, or shows the code's message.
bool GenerateFromPicker(kyDialogPort& port, const kyStdComboPicker& picker, const std::vector<kyLoadCase>& cases,
                        std::vector<kyLoadComb>& combs);
