/*
 * Edits one response spectrum in a grid and manages the library of spectra around it. PrepareTable
 * hands the table a copy of a library entry, or a blank one; LoadRows shows it, Validate builds a
 * new spectrum from the cells into m_Built, and Commit copies that result to m_spectrum. Commit
 * must therefore follow a successful Validate.
 */
#include "dialogs/core/tables/kySpectrumDataTable.h"

#include "dialogs/core/kvsGridRoutines.h"
#include "dialogs/core/kvsStringTable.h"
#include "dialogs/core/kyDialogPort.h"
#include "tools/kvsText.h"

static const kyStringTableEntries s_Strings{{8150, "Response Spectrum Data"}, {8149, "Response Spectra Library"}};

kyTableDesc kySpectrumDataTable::Describe() const
{
    kyTableDesc d;
    d.captionStringId = 8150;
    d.caption = "Response Spectrum Data";
    d.columns = {RealColumn("Period (sec)", 12), RealColumn("Spectral Acceleration (g)", 12),
                 RealColumn(kyFormat("Spectral Acceleration (%s)", AccelerationUnitOf(m_pUnit).text.c_str()), 12)};
    d.entityWord = "spectrum";
    d.rowsByPosition = true;
    d.printTitle = "Response Spectrum Data";
    // A spectrum that is only viewed shows the row buttons disabled.
    d.canAddRows = true;
    d.canCutRows = true;
    return d;
}

void kySpectrumDataTable::LoadRows()
{
    // Columns 2 and 3 show the same acceleration, in g and in the model's unit: with a factor of
    // 386.4, 0.5 g reads 193.200 in column 3.
    const double g = GetAccelerationFactor();
    int row = 0;
    for (const kySpectrumDataPoint& p : m_spectrum.points) {
        ++row;
        m_Grid.SetText(row, 1, kyFormat("%.5f", p.period));
        m_Grid.SetText(row, 2, kyFormat("%.5f", p.acceleration));
        m_Grid.SetText(row, 3, kyFormat("%.3f", p.acceleration * g));
    }
    if (m_bReadOnly)
        for (int r = 1; r <= m_Grid.Rows(); ++r)
            for (int c = 1; c <= 3; ++c)
                m_Grid.SetLocked(r, c, true);
}

void kySpectrumDataTable::CellChanged(kyDialogPort&, int row, int col)
{
    // An edit in one acceleration column can rewrite the other, which keeps the pair in step.
    // Without an update the row stays as typed.
    if (const auto update = ConvertAccelerationCell(col, m_Grid.Text(row, col), GetAccelerationFactor()))
        m_Grid.SetText(row, update->col, update->text);
}

std::optional<kyTableFailure> kySpectrumDataTable::Validate()
{
    // Column 3 is derived and not read back: the points come from columns 1 and 2.
    const int n = CountDataRows(m_Grid, 1, 2);
    if (auto f = FindEmptyCell(m_Grid, n, 1, 2, "spectrum"))
        return f;
    std::vector<kySpectrumDataPoint> points;
    for (int row = 1; row <= n; ++row)
        points.push_back({m_Grid.RealValue(row, 1), m_Grid.RealValue(row, 2)});
    static const std::vector<kySpectrum> none;
    // Starting from the current spectrum keeps whatever BuildSpectrum does not set, and m_spectrum
    // stays untouched if the build fails.
    m_Built = m_spectrum;
    // A failure that reports column 0 is moved to column 1, the first column of the grid.
    if (const auto f = BuildSpectrum(points, m_strName, m_pLibrary ? *m_pLibrary : none, m_nEditing, m_Built))
        return kyTableFailure{f->row, f->col == 0 ? 1 : f->col, f->message};
    return std::nullopt;
}

void kySpectrumDataTable::Commit()
{
    m_spectrum = m_Built;
}

bool kyResponseSpectraLibrary::ConfirmModify(kyDialogPort& port)
{
    return port.AskYesNo("Modifying an existing response spectrum may affect other Ostrel models.\nAre you sure "
                         "to proceed?");
}

void kyResponseSpectraLibrary::PrepareTable(kySpectrumDataTable& table, int index) const
{
    // The table keeps a pointer to the library's own vector, so the library must outlive it.
    table.m_pLibrary = &m_vecSpectra;
    table.m_nEditing = index;
    table.m_nNewRows = 1;
    // An index outside the list starts a new, editable spectrum with no points taken from the
    // library.
    if (index >= 0 && index < static_cast<int>(m_vecSpectra.size())) {
        table.m_spectrum = m_vecSpectra[static_cast<std::size_t>(index)];
        table.m_bReadOnly = IsReadOnly(index) ? 1 : 0;
    } else {
        table.m_spectrum = kySpectrum{};
        table.m_bReadOnly = 0;
    }
    table.m_strName = table.m_spectrum.label;
}

void kyResponseSpectraLibrary::Delete(kyDialogPort& port, const std::vector<int>& selected)
{
    if (!port.AskYesNo("Deleting an existing response spectrum may affect other Ostrel models.\nAre you sure to "
                       "proceed?"))
        return;
    if (DeleteSelected(selected))
        port.Message("You may not delete the first response spectrum.");
}

bool kyResponseSpectraLibrary::OK(kyDialogPort& port)
{
    // The failure is reported here before false is returned, so the caller need not show a message
    // of its own.
    if (SaveFile())
        return true;
    port.Message("Error saving response spectrum data to file");
    return false;
}
