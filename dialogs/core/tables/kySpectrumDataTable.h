// The spectrum library dialog and its data table without a window. The table edits one spectrum: its name
// and (period, acceleration in g) rows, the acceleration also shown in length per second squared. The
// library keeps a working list that reaches the library file only on OK.
#pragma once

#include <string>
#include <vector>

#include "app/analysis/kySpectrumLibrary.h"
#include "dialogs/core/kyTableBinding.h"
#include "tools/kySpectrum.h"

class kySpectrumDataTable : public kyTableBinding {
public:
    kySpectrum m_spectrum;
    int m_bReadOnly = 0;
    std::string m_strName; // the name field, kept up to date by the dialog
    // The working list the name must be unique in, and the index of the spectrum edited (-1: a new one).
    const std::vector<kySpectrum>* m_pLibrary = nullptr;
    int m_nEditing = -1;

    // g in the model's length unit per second squared.
    double GetAccelerationFactor() const { return AccelerationUnitOf(m_pUnit).g; }

    kyTableDesc Describe() const override;
    int RecordCount() const override { return static_cast<int>(m_spectrum.points.size()); }
    void LoadRows() override;
    std::optional<kyTableFailure> Validate() override;
    void Commit() override;
    // An acceleration typed in one unit is written in the other.
    void CellChanged(kyDialogPort& port, int row, int col) override;

private:
    kySpectrum m_Built;
};

class kyResponseSpectraLibrary : public kySpectrumLibrary {
public:
    // After the question; false when the user said No.
    static bool ConfirmModify(kyDialogPort& port);
    // The data table over spectrum `index` (-1: a new one), read-only for the first and generated ones.
    void PrepareTable(kySpectrumDataTable& table, int index) const;
    // After the question: the selected spectra but the first go; the first stays, and says so.
    void Delete(kyDialogPort& port, const std::vector<int>& selected);
    // The working list to the file; a failed write is said and the dialog stays open (false).
    bool OK(kyDialogPort& port);
};
