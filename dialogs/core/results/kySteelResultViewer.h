// The steel design results of the last run, one row per designed member: the Section column lists the member's
// candidates (its analysis section first) and choosing one refills the row with that candidate's check. The
// active row's calculation procedure opens in the browser; Update Sections hands back the chosen sections of
// the rows whose choice is not the analysis section. The model itself is never changed here.
#pragma once

#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "dialogs/core/kyTableBinding.h"

class CkyStruct;
struct kySteelResult;

enum kySteelResultControl : int {
    kyIDC_SR_PROCEDURE = 3,
    kyIDC_SR_ADD_TO_POOL = 1376,
};

class kySteelResultViewer : public kyTableBinding {
public:
    CkyStruct* m_pStruct = nullptr;
    int m_bAddToSectionPool = 0;
    // Out after Update Sections: member number to the chosen section name.
    std::map<int, std::string> m_mapUpdatedSections;

    kyTableDesc Describe() const override;
    int RecordCount() const override;
    void Prepare() override;
    void LoadRows() override;
    void Opened(kyDialogPort& port) override;
    std::optional<kyTableFailure> Validate() override { return std::nullopt; }
    bool ConfirmOK(kyDialogPort& port) override;
    void Commit() override;
    void CellChanged(kyDialogPort& port, int row, int col) override;

    // Row `row` from candidate `index` of its member's result.
    void ComboSelChange(int row, int index);
    // Show Calculation Procedure... of the active row's member and chosen candidate.
    void ShowProcedure(kyDialogPort& port);
    // One candidate's check written into the open procedure; false when the shape has no check.
    bool Calculate(std::ostream& os, const kySteelResult& result, int index, kyDialogPort& port) const;

private:
    const kySteelResult* ResultOfRow(int row) const;
    std::vector<int> m_RowResults; // the result index of each row
    bool m_bDeflectionControlled = false;
};
