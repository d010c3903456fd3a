// The member section table: one row per section, rows filled by typing, from a regular shape, from the AISC
// or timber shape tables, or made the single rigid-link section; the AISC table's text export and import.
#pragma once

#include <functional>
#include <vector>

#include "dialogs/core/kyFormModel.h"
#include "dialogs/core/kyTableBinding.h"
#include "dialogs/core/tables/kyShapeViewers.h"
#include "tools/kyPropertyRecords.h"

enum kySectionTableControl : int {
    kyIDC_SECT_REGULAR = 8007,
    kyIDC_SECT_AISC = 8008,
    kyIDC_SECT_NDS = 8010,
    kyIDC_SECT_RIGID = 8011,
    kyIDC_SECT_IMPORT = 8012,
    kyIDC_SECT_EXPORT = 8013,
    kyIDC_ASSIGN = 8018,
};

enum kyRegularShape : int { kyREG_RECTANGLE = 0, kyREG_ROUND = 1, kyREG_WIDE_FLANGE = 2, kyREG_TEE = 3 };

// A section of a regular shape with its properties (a round section's diameter in b).
kySect MakeRegularSection(int shape, double b, double d, double tf, double tw);

class kyRegularSectionForm : public kyFormModel {
public:
    const kyUnit* m_pUnit = nullptr;
    int m_nType = kyREG_RECTANGLE;
    double m_dB = 0.0, m_dD = 0.0, m_dTf = 0.0, m_dTw = 0.0;

    kyFormDesc Describe() override;
    void Init(kyDialogPort& port) override;
    std::optional<kyFormFailure> Check() override;
    // Labels and enabling of the four edits for a shape; unused edits read "0.0001".
    void ShowType(int type, kyFormTexts& texts, kyDialogPort& port);
};

class kySectionTable : public kyTableBinding {
public:
    std::vector<kySect>* m_pSections = nullptr;
    int m_nActiveRow = 0;     // in: row made active; out: the active row at OK, or -1
    int m_bTablesChanged = 0; // out: an AISC table was imported
    int m_bAssign = 0;
    // The shape pickers; the wx dialog opens its viewers here, tests script them. kyIDOK after a pick.
    std::function<int(kyAiscShapeViewer&)> m_runAiscViewer;
    std::function<int(kyNdsShapeViewer&)> m_runNdsViewer;

    kyTableDesc Describe() const override;
    int RecordCount() const override;
    void LoadRows() override;
    void Opened(kyDialogPort& port) override;
    std::optional<kyTableFailure> Validate() override;
    void Commit() override;
    void Committed(kyDialogPort& port) override;

    void FillOneRow(const kySect& section, int row);
    void AddRegular(kyDialogPort& port);
    void AddAisc(kyDialogPort& port);
    void AddNds(kyDialogPort& port);
    void AddRigidLink(kyDialogPort& port);
    void ExportAiscTable(kyDialogPort& port);
    void ImportAiscTable(kyDialogPort& port);

private:
    // The row a fill goes to (row 1 is never overwritten), 0 when the user keeps the row's section.
    int TargetRow(kyDialogPort& port, bool isShapeName);
    std::vector<double> m_Cw; // the column-less warping constant of each row
    bool m_bInvalidActive = false;
};
