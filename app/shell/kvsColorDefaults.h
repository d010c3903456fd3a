// The default colours of the model view: the 54 entity colours (in the order of ColorItemNames) and the
// load-case colours. The colour dialog, a new document and added load cases all take them from here.
#pragma once

#include <cstdint>
#include <vector>

using COLORREF = std::uint32_t; // 0x00BBGGRR

struct CColorDataDlg {
    // Both flags on, the 54 entity colours to their defaults.
    static void GetGeneralDefaults(int& whiteBackground, int& materialColorCue, COLORREF colors[54]);
    // Keeps the size; element i gets the default colour of case i modulo 30.
    static void GetCaseDefaults(std::vector<COLORREF>& colors);
};
