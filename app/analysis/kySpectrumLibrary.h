// The spectrum library as its dialog edits it: a working copy of the library's spectra that reaches the
// library file only when the user confirms, and the rules of one spectrum's data table: its acceleration in
// g and in length per second squared, and the checks of its name and points.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/kySpectrum.h"

struct kyUnit;

// Where the library is read (the user's copy first, else the one beside the program) and where it is
// written (always the user's data folder: the program's folder is not the user's to change).
std::string SpectrumLibraryReadPath();
std::string SpectrumLibraryWritePath();

class kySpectrumLibrary {
public:
    std::vector<kySpectrum> m_vecSpectra;

    // The library file into the working list: false (list empty) when it cannot be read; the manager has
    // said why when it could not be opened.
    bool LoadFile();
    // The working list into the manager and the file: false when it could not be written (the old file is
    // kept and the manager has said why).
    bool SaveFile();

    // The list's rows: label and number of points.
    struct Row {
        std::string name, points;
    };
    std::vector<Row> Rows() const;

    // The first spectrum and generated ones are only viewed.
    bool IsReadOnly(int index) const;
    // Removes the selected spectra but the first; true when the first was among them (it stays).
    bool DeleteSelected(const std::vector<int>& selected);
};

// The acceleration unit of the data table: metric lengths (mm, cm, m) give "m/sec^2" and 9.80665, inches and
// feet "in/sec^2" and 386.09.
struct kyAccelerationUnit {
    std::string text;
    double g = 386.09;
};
kyAccelerationUnit AccelerationUnitOf(const kyUnit* unit);

// Column 2 (g) or 3 (length/sec^2) was typed: the other column's new text, or nothing for other columns
// and for a text that is not a whole number (which OK then refuses).
struct kyCellUpdate {
    int col;
    std::string text;
};
std::optional<kyCellUpdate> ConvertAccelerationCell(int col, const std::string& text, double g);

struct kySpectrumFailure {
    int row = 0; // 0: the failure is the name's
    int col = 0;
    std::string message;
};

// The data table's OK after the empty-cell check: `points` are rows 1 to n (period, acceleration in g),
// `name` the name field, `library` the working list and `editing` the index of the spectrum edited there
// (-1 for a new one). The first failure, else nothing and `spectrum` holds the name (cut to a label) and the
// points sorted by period.
std::optional<kySpectrumFailure> BuildSpectrum(const std::vector<kySpectrumDataPoint>& points, const std::string& name,
                                               const std::vector<kySpectrum>& library, int editing,
                                               kySpectrum& spectrum);
