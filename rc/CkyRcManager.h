// Concrete column design manager, and the reader of the rebar database file that goes with it.
#pragma once

#include <string>
#include <vector>

#include "kyBarDatabase.h"

class CkyRcManager {
public:
    // Reads every rebar set of the file and the index of the one in use. False, with a message box and
    // nothing changed, when the file cannot be opened. Throws kyException "RC input error" on a line that
    // does not read or a count or index the file cannot stand behind; nothing is changed then either.
    // A file with no sets gives an empty list and current -1.
    static bool bLoadBarDatabase(std::vector<kyBarDatabase>& databases, int& current, const std::string& path);

    // Index of the first bar whose designation "#n" equals the name, case ignored; -1 when none does.
    static int FindBarIndex(const kyBarDatabase* database, const std::string& name);
};
