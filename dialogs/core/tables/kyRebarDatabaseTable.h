// The rebar databases without their window: the bars of one database at a time in a read-only grid, in the
// model's Dimension unit, and the choice of the model's current database, which OK writes with every database
// to the user's RcSections.ini. The file holds inches whatever the model's units.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "dialogs/core/kyTableBinding.h"
#include "rc/kyBarDatabase.h"

// The databases in the layout of RcSections.ini, diameters in inches and areas in square inches.
void WriteRebarDatabases(std::ostream& os, const std::vector<kyBarDatabase>& databases, int current);
// Replaces the file through a temporary one beside it; false (the file as it was) when that fails.
bool SaveRebarDatabases(const std::string& path, const std::vector<kyBarDatabase>& databases, int current);
// RcSections.ini in the user's data folder, where the program reads it first.
std::string UserRebarDatabasePath();

class kyRebarDatabaseTable : public kyTableBinding {
public:
    // The model's current-database index: read on opening, written on OK once the file is saved.
    int* m_pCurrentDatabase = nullptr;
    // A copy of the model's databases, in inches.
    std::vector<kyBarDatabase> m_databases;
    int m_nDatabase = -1;  // the database shown
    std::string m_strPath; // empty: UserRebarDatabasePath()

    kyTableDesc Describe() const override;
    void Prepare() override;
    int RecordCount() const override;
    void LoadRows() override;
    // No database, or a file that cannot be written, keeps the dialog open with the model as it was.
    std::optional<kyTableFailure> Validate() override;
    void Commit() override;
    void Opened(kyDialogPort& port) override;

    int ChooseDatabase(kyDialogPort& port, int index);
};
