// The moving keys of every grid of the program on a table of no rows or columns.
#pragma once

class wxGrid;

// The toolkit's grid moves its cursor by row and column positions that an empty table does not have (Ctrl+Up
// there never ends): such a grid takes no moving key, and Tab leaves it. A grid whose cursor is on no cell
// gets it on the first one before a key moves it.
void GuardGridMovingKeys(wxGrid& grid);
