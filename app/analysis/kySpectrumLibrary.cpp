#include "app/analysis/kySpectrumLibrary.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "fem/solvers/CResponseSpectrumManager.h"
#include "tools/kvsGeneralTools.h"
#include "tools/kvsHost.h"
#include "tools/kvsText.h"
#include "tools/kvsWholeNumber.h"
#include "tools/kyUnit.h"

namespace {

std::string trim_blanks(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

} // namespace

std::string SpectrumLibraryReadPath()
{
    return GetSpectrumFileName();
}

std::string SpectrumLibraryWritePath()
{
    return (GetHost().UserDataFolder() / "spectra.dat").string();
}

bool kySpectrumLibrary::LoadFile()
{
    m_vecSpectra.clear();
    CResponseSpectrumManager& manager = CResponseSpectrumManager::Instance();
    if (!manager.LoadFile(SpectrumLibraryReadPath()))
        return false;
    m_vecSpectra = manager.GetSpectra();
    return true;
}

bool kySpectrumLibrary::SaveFile()
{
    const std::string path = SpectrumLibraryWritePath();
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    CResponseSpectrumManager& manager = CResponseSpectrumManager::Instance();
    // The manager keeps what the file holds: a failed write leaves it as it was.
    const std::vector<kySpectrum> before = manager.GetSpectra();
    manager.SetSpectra(m_vecSpectra);
    if (manager.SaveFile(path))
        return true;
    manager.SetSpectra(before);
    return false;
}

std::vector<kySpectrumLibrary::Row> kySpectrumLibrary::Rows() const
{
    std::vector<Row> rows;
    for (const kySpectrum& s : m_vecSpectra)
        rows.push_back({s.label, kyFormat("%d", static_cast<int>(s.points.size()))});
    return rows;
}

bool kySpectrumLibrary::IsReadOnly(int index) const
{
    return index == 0 || (index > 0 && index < static_cast<int>(m_vecSpectra.size()) &&
                          m_vecSpectra[static_cast<std::size_t>(index)].generated != 0);
}

bool kySpectrumLibrary::DeleteSelected(const std::vector<int>& selected)
{
    const std::set<int> doomed(selected.begin(), selected.end());
    std::vector<kySpectrum> kept;
    for (int i = 0; i < static_cast<int>(m_vecSpectra.size()); ++i)
        if (i == 0 || !doomed.count(i))
            kept.push_back(std::move(m_vecSpectra[static_cast<std::size_t>(i)]));
    m_vecSpectra = std::move(kept);
    return doomed.count(0) != 0;
}

kyAccelerationUnit AccelerationUnitOf(const kyUnit* unit)
{
    if (unit && unit->unitIndex[UC_LENGTH] >= 2)
        return {"m/sec^2", 9.80665};
    return {"in/sec^2", 386.09};
}

std::optional<kyCellUpdate> ConvertAccelerationCell(int col, const std::string& text, double g)
{
    const auto typed = read_whole_real(text);
    if (!typed)
        return std::nullopt;
    const double value = *typed;
    if (col == 2)
        return kyCellUpdate{3, kyFormat("%.3f", value * g)};
    if (col == 3)
        return kyCellUpdate{2, kyFormat("%.5f", value / g)};
    return std::nullopt;
}

std::optional<kySpectrumFailure> BuildSpectrum(const std::vector<kySpectrumDataPoint>& points, const std::string& name,
                                               const std::vector<kySpectrum>& library, int editing,
                                               kySpectrum& spectrum)
{
    if (points.size() <= 1)
        return kySpectrumFailure{0, 0, "You must have at least two valid rows of data"};
    for (std::size_t i = 0; i < points.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        // NaN is no period either.
        if (!(points[i].period >= 0.0))
            return kySpectrumFailure{row, 1, "Invalid period"};
        if (!(points[i].acceleration >= 0.0))
            return kySpectrumFailure{row, 2, "Invalid spectral acceleration"};
    }
    const std::string label = cut_text(trim_blanks(name), kLabelChars);
    if (label.empty())
        return kySpectrumFailure{0, 0, "You must give a valid spetrum name"};
    // Unique in the list being edited, saved or not; the spectrum's own name stays its own.
    for (std::size_t i = 0; i < library.size(); ++i)
        if (static_cast<int>(i) != editing && EqualNoCase(library[i].label, label))
            return kySpectrumFailure{0, 0, "Duplicate spectrum name is not allowed."};

    spectrum.label = label;
    spectrum.points = points;
    std::stable_sort(spectrum.points.begin(), spectrum.points.end());
    return std::nullopt;
}
