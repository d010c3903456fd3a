// The material tables: the general table (modulus, Poisson ratio, density, thermal coefficient) with the
// standard material picker, the concrete and reinforcement strengths, and the steel strengths, all over the
// one vector of materials, in the document's units. A material's number is its row.
#pragma once

#include <map>
#include <vector>

#include "dialogs/core/kyFormModel.h"
#include "dialogs/core/kyTableBinding.h"
#include "tools/kyPropertyRecords.h"

enum kyMaterialTableControl : int { kyIDC_STD_MATERIAL = 8007, kyIDC_MAT_ASSIGN = 8018 };

// A psi value in the document's modulus unit.
double ConvertModulusFromPsiDocumentUnit(const kyUnit* unit, double value);

class kyStandardMaterialForm : public kyFormModel {
public:
    const kyUnit* m_pUnit = nullptr;
    std::vector<kyMat> m_StdMaterials; // in inches and pounds until the form first describes itself
    int m_nStdMaterial = 0;
    double m_dUnitDensity = 0.0;

    kyStandardMaterialForm();
    kyFormDesc Describe() override;
    // Confirms the choice: a concrete gets its strength, a label and a modulus from the density.
    std::optional<kyFormFailure> Check() override;

private:
    void ToDocumentUnits();
    bool m_bConverted = false;
};

class kyMaterialTable : public kyTableBinding {
public:
    std::vector<kyMat>* m_pMaterials = nullptr;
    int m_nActiveRow = 0;
    std::map<int, kyMat> m_mapStdMaterials; // chosen during this opening, by row id
    int m_bAssign = 0;

    kyTableDesc Describe() const override;
    int RecordCount() const override;
    void LoadRows() override;
    void Opened(kyDialogPort& port) override;
    std::optional<kyTableFailure> Validate() override;
    void Commit() override;
    void Committed(kyDialogPort& port) override;

    void FillOneRow(const kyMat& m, int row);
    void StdMaterial(kyDialogPort& port);
    // Run in place of the picker dialog when set (tests).
    std::function<int(kyStandardMaterialForm&)> m_runPicker;

private:
    bool m_bInvalidActive = false;
};

// The concrete (fc, fy, fys) or steel (Fy, Fu: the same fy, fys) strengths of every material.
class kyMaterialStrengthTable : public kyTableBinding {
public:
    std::vector<kyMat>* m_pMaterials = nullptr;
    bool m_bSteel = false;

    kyTableDesc Describe() const override;
    int RecordCount() const override;
    void LoadRows() override;
    void Opened(kyDialogPort& port) override;
    std::optional<kyTableFailure> Validate() override;
    void Commit() override;
};
