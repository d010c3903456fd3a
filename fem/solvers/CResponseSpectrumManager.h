// The user's library of design response spectra, shared by every open model, and its file "spectra.dat".
// Labels compare without regard to case. Nothing loads the library implicitly: users load it before use.
#pragma once

#include <string>
#include <vector>

#include "tools/kySpectrum.h"

class CResponseSpectrumManager {
public:
    static CResponseSpectrumManager& Instance() { return m_Manager; }

    CResponseSpectrumManager(const CResponseSpectrumManager&) = default;
    CResponseSpectrumManager& operator=(const CResponseSpectrumManager&) = default;

    // Replaces the list by the file's spectra: 1 on success. On failure (0) the list is left as it was;
    // only a file that cannot be opened is reported here.
    int LoadFile(const std::string& path);
    // Writes the list through a temporary file renamed over path: 1 on success, 0 (reported, the old file
    // kept) when it cannot be written.
    int SaveFile(const std::string& path) const;

    const std::vector<kySpectrum>& GetSpectra() const { return m_Spectra; }
    void SetSpectra(const std::vector<kySpectrum>& spectra);

    // Spectral value at period: linear between points, held at the end values outside them; 0 with fewer
    // than two points or when the period falls in no interval (periods not ascending, NaN).
    double GetValue(const kySpectrum& spectrum, double period) const;
    // The same for the library's spectrum at index; 0 for an index out of range.
    double GetValue(int index, double period) const;

    // Copies the spectrum at index into spectrum; false (spectrum untouched) for an index out of range.
    bool FindSpectrum(kySpectrum& spectrum, int index) const;
    // Index of the first spectrum labelled name; -1 when none.
    int FindSpectrum(const std::string& name) const;
    // Index of the library spectrum with the same label and points (relative tolerance 5e-7), -1 when none;
    // 0 for a spectrum without label.
    int CheckSpectrum(const kySpectrum& spectrum) const;
    // name, else name_1, name_2 ... up to name_9999, whichever no spectrum of the list carries; empty when all
    // are taken. Long names are cut so that the candidate fits a label.
    std::string FindUniqueSpectrumName(const std::vector<kySpectrum>& spectra, const std::string& name) const;

private:
    CResponseSpectrumManager() = default;

    static CResponseSpectrumManager m_Manager;

    std::vector<kySpectrum> m_Spectra;
};
