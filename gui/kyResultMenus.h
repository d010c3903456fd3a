// The menus of the result commands: Analysis Result, Concrete Design > Design Output, and the items of the
// File and Input Data menus that show results.
#pragma once

class wxMenu;

wxMenu* BuildAnalysisResultMenu();
wxMenu* BuildDesignOutputMenu();
// File > Statistics and Input Data > Calculated Masses (Read-Only), appended to the menus given.
void AppendStatisticsItem(wxMenu& file);
void AppendCalculatedMassesItem(wxMenu& input);
