// The one entry to every result table: (model, result code, combination or mode, entity) gives the table,
// and the frame around it (caption, combination list, which controls show) comes from the same code.
// Codes 0-57 as the Analysis Result menu opens them; 29-32 are the information lines of one entity.
#pragma once

#include <string>
#include <vector>

#include "dialogs/core/results/kyResultTables.h"

class CkyStruct;
class kyGridModel;

// What the results window shows around the table of one code.
struct kyResultFrame {
    std::string comboLabel;           // "Load Combination:" or "Mode Shape:"
    std::vector<std::string> entries; // "1: Dead", or "Mode-1: (Period=0.5 sec)"
    std::string caption;              // the window text before the first table
    bool showCombo = true;            // the label and the combination box
    bool showSelectedOnly = true;     // the "Show selected only" check box
    bool compact = false;             // information and statistics: narrower, taller, buttons above the grid
    bool followsSelection = true;     // choosing another entry rebuilds the table
};
kyResultFrame ResultFrame(const CkyStruct& m, int code);

// "Nodal Displacements - [Dead]" and the like; empty for the codes that keep the window's own caption.
std::string ResultCaption(const CkyStruct& m, int code, int comb);

// The table; not built when the code has no table, the selection is -1 for a table that follows it, or
// there are no results. Missing records throw kyException ("error finding %s %ld").
kyResultTable BuildResultTable(const CkyStruct& m, int code, int comb, int entity = 0);

// The table into a read-only grid: headers, design widths, texts and red cells.
void FillResultGrid(kyGridModel& grid, const kyResultTable& table);
// Tab-separated text: the headers, then one line per row.
std::string ResultTableToTsv(const kyResultTable& table);
