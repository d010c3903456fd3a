// The dialogs that load whole cases: a fluid pressure varying along one global axis on the selected shells, the
// self-weight case, and the copy of one case's loads into another. They only return values.
#pragma once

#include <vector>

#include "dialogs/core/kyFormModel.h"
#include "tools/kyLoadRecords.h"

struct kyUnit;

class kyFluidLoadForm : public kyFormModel {
public:
    const kyUnit* m_pUnit = nullptr;
    const std::vector<kyLoadCase>* m_pLoadCases = nullptr;
    int m_nLoadCase = 0;
    double m_dStartValue = 0.0, m_dEndValue = 0.0;
    double m_dStartCoordinate = 0.0, m_dEndCoordinate = 0.0;
    int m_nDirection = 1; // global axis of the variation: 0 X, 1 Y, 2 Z

    kyFormDesc Describe() override;
    std::optional<kyFormFailure> Check() override;
};

class kyGravityLoadForm : public kyFormModel {
public:
    const std::vector<kyLoadCase>* m_pLoadCases = nullptr;
    double m_dMultiplier = 0.0;
    int m_nDirection = 1; // 0 Global X, 1 Global Y, 2 Global Z
    int m_nLoadCase = 0;

    kyFormDesc Describe() override;
};

// Made for each opening, so both lists start on the first case and the factor at 0, which OK refuses.
class kyCopyCaseLoadForm : public kyFormModel {
public:
    const std::vector<kyLoadCase>* m_pLoadCases = nullptr;
    int m_nFrom = 0;
    int m_nTo = 0;
    double m_dFactor = 0.0;
    int m_bDeleteExisting = 0;

    kyFormDesc Describe() override;
    std::optional<kyFormFailure> Check() override;
};

// "%d: %s" for each case, numbered from 1.
std::vector<std::string> LoadCaseItems(const std::vector<kyLoadCase>* cases);
