// The stand-alone steel beam-column calculators: the check of one AISC shape for a list of factored load rows,
// with its calculation procedure, and the search of a shape family for the lightest shapes that carry them.
// Inputs are in ft, kip, kip-ft and ksi whatever the model's units; the inputs live in the document, so they
// are there again at the next showing and in the model file.
#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/shell/kyCalculatorInputs.h"
#include "dialogs/core/kyFormModel.h"
#include "dialogs/core/kyGridModel.h"

class kyAiscShapeViewer;
struct kyUnit;

enum kySteelCalcControl : int {
    kyIDC_SC_PROCEDURE = 3,
    kyIDC_SC_LOADS = 1348,
    kyIDC_SC_SECTION = 1349,
    kyIDC_SC_LENGTH = 1350,
    kyIDC_SC_LUX = 1351,
    kyIDC_SC_LUY = 1352,
    kyIDC_SC_LUZ = 1353,
    kyIDC_SC_KX = 1354,
    kyIDC_SC_KY = 1355,
    kyIDC_SC_KZ = 1356,
    kyIDC_SC_LB = 1357,
    kyIDC_SC_CB = 1358,
    kyIDC_SC_CONNECTOR = 1359,
    kyIDC_SC_MIN_DEPTH = 1360,
    kyIDC_SC_MAGNIFY = 1361,
    kyIDC_SC_MAX_DEPTH = 1362,
    kyIDC_SC_DIRECT = 1365,
    kyIDC_SC_CODE = 1366,
    kyIDC_SC_PREFIXES = 1367,
    kyIDC_SC_MIN_WIDTH = 1368,
    kyIDC_SC_MAX_WIDTH = 1369,
    kyIDC_SC_DETAIL = 1372,
    kyIDC_SC_RESULTS = 1373,
    kyIDC_SC_FY = 3437,
    kyIDC_SC_MAX_CANDIDATES = 3438,
    kyIDC_SC_AISC = 8008,
    kyIDC_SC_SHAPE = 8064,
    kyIDC_SC_COMPUTE = 8101,
};

// The first broken rule of the member data, in the order the calculators check it, on its control.
std::optional<kyFormFailure> CheckSteelMemberInput(const kySteelMemberInput& input);

// The load grid's rules: no empty cell in columns 1-7 of the rows up to the last with text, every cell a
// number, Cmx and Cmy within [0.2, 1.0]. The first failure is shown with its row made active.
bool CheckSteelLoadRows(kyGridModel& grid, kyDialogPort& port);
// The load rows of the grid: rows 1 to the last with text, at least one; an empty Cm counts as 1.0.
std::vector<kySteelLoad> ReadSteelLoadRows(const kyGridModel& grid);

class kySteelCheckCalculator : public kyFormModel {
public:
    // The inputs edited; null: the calculator's own (a Detail Check's one showing).
    kySteelBeamColumnCheckInput* m_pInput = nullptr;
    const kyUnit* m_pUnit = nullptr;
    kyColor m_crEvenRow = 0xFFFFFF;
    // The AISC shape picker; empty: the section comes only from typing.
    std::function<int(kyAiscShapeViewer&)> m_runAiscViewer;
    kyGridModel m_Grid;

    kyFormDesc Describe() override;
    void Init(kyDialogPort& port) override;
    std::optional<kyFormFailure> Check() override;
    void Changed(int controlId, kyFormTexts& texts, kyDialogPort& port) override;
    void GridChanged(int gridId, int row, int col, kyDialogPort& port) override;

    kySteelBeamColumnCheckInput& Input() { return m_pInput ? *m_pInput : m_Own; }
    // Compute: the exchange, the rules, the procedure file and the check of every load row; true when it ran.
    bool Run(const kyFormTexts& texts, kyDialogPort& port);
    // Show Procedure: Run, then the procedure in the browser.
    bool ShowProcedure(const kyFormTexts& texts, kyDialogPort& port);
    // AISC Table...: the picked shape's name into the section text.
    void PickSection(kyFormTexts& texts, kyDialogPort& port);
    void ClearResults();
    // The check of every load row into the grid and the procedure stream (null: none).
    bool Calculate(std::ostream* os, kyDialogPort& port);

    // The procedure file of the last Run.
    std::string m_strProcedure;

private:
    kySteelBeamColumnCheckInput m_Own;
};

class kySteelDesignCalculator : public kyFormModel {
public:
    kySteelBeamColumnDesignInput* m_pInput = nullptr;
    const kyUnit* m_pUnit = nullptr;
    kyColor m_crEvenRow = 0xFFFFFF;
    std::function<int(kyAiscShapeViewer&)> m_runAiscViewer; // handed to Detail Check
    // Detail Check's dialog; empty: the port's form.
    std::function<int(kySteelCheckCalculator&)> m_runCheck;
    // After each listed candidate, so that the list grows while the search runs.
    std::function<void()> m_onListed;
    kyGridModel m_Grid;    // load rows
    kyGridModel m_Results; // section, critical ratio, critical load row
    std::vector<std::string> m_Families;

    kyFormDesc Describe() override;
    void Init(kyDialogPort& port) override;
    std::optional<kyFormFailure> Check() override;
    void Changed(int controlId, kyFormTexts& texts, kyDialogPort& port) override;
    void GridChanged(int gridId, int row, int col, kyDialogPort& port) override;

    kySteelBeamColumnDesignInput& Input() { return m_pInput ? *m_pInput : m_Own; }
    // Compute: the passing shapes of the family, lightest first, up to the maximum count.
    bool Run(const kyFormTexts& texts, kyDialogPort& port);
    void SetupResultGrid();
    // The family's candidates in ascending area, by prefixes when any are given, else by the size limits.
    std::vector<std::string> GenerateSections() const;
    // The worst load row of one shape: false when the shape has no check.
    bool Calculate(double& ratio, int& criticalLoad, const std::string& name, kyDialogPort& port);
    void DetailCheck(kyDialogPort& port);

private:
    kySteelBeamColumnDesignInput m_Own;
    bool m_bIndexRead = false;
    bool m_bInvalidShown = false;
};
