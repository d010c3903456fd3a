// The menus of the result commands: Analysis Result, Concrete Design > Design Output and File > Statistics.
#pragma once

class wxMenu;

wxMenu* BuildAnalysisResultMenu();
wxMenu* BuildDesignOutputMenu();
// File > Statistics, appended to the menu given.
void AppendStatisticsItem(wxMenu& file);
