// The loads of one load case, one kind per table: nodal, point, line, shell surface, area and the three
// thermal loads. A case selector above the grid picks the case shown. The tables edit a working copy of
// every case: changing the case checks the rows shown and keeps them in the copy, and only OK writes the
// model, so Cancel leaves every case as it was. A load whose node or element no longer exists is listed
// with its row marked, and OK refuses it until the row is corrected or cut.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "dialogs/core/forms/kyLoadEntryForms.h"
#include "dialogs/core/kyTableBinding.h"
#include "tools/kyElementRecords.h"
#include "tools/kyLoadRecords.h"

// The case selector is kyIDC_LOAD_CASE, as in the load entry dialogs.
enum kyLoadTableControl : int {
    kyIDC_LOAD_CASE_TEXT = 1065,
    kyIDC_CONVERT_CURRENT = 8083,
    kyIDC_CONVERT_ALL = 8084,
};

// Background of a row whose load names a node or element that does not exist.
inline constexpr kyColor kMissingEntityRow = 0xC8C8FF;

// The shape the load tables share: the case selector, the working copy and Cut Selected Rows; New Rows
// never numbers column 1.
class kyCaseLoadTable : public kyTableBinding {
public:
    std::vector<kyLoadCase>* m_pLoadCases = nullptr;
    std::vector<kyCaseLoad>* m_pCaseLoads = nullptr; // one per load case, same index
    int m_nLoadCase = 0;                             // the case shown; -1 none; read back after OK

    kyTableDesc Describe() const override;
    void Prepare() override;
    std::optional<kyTableFailure> Validate() override;
    void Commit() override;
    void RowsAdded(int first) override;

    // The case selector picked `index`: the rows shown are checked and kept, then the new case is shown; the
    // same case again reloads it, dropping what was typed. Returns the case shown afterwards (the old one,
    // its failure shown, when its rows were refused).
    int SelectCase(kyDialogPort& port, int index);
    int CaseCount() const;
    // The working copy (the model's cases until OK).
    const std::vector<kyCaseLoad>& Working() const { return m_Working; }

protected:
    virtual void DescribeLoads(kyTableDesc& d) const = 0;
    // The checks of the rows shown, before anything is kept; StoreCase then writes them into the case.
    virtual std::optional<kyTableFailure> CheckCase() = 0;
    virtual void StoreCase(kyCaseLoad& target) = 0;
    // The vector this table edits, from the working copy into the model's case.
    virtual void WriteBack(const kyCaseLoad& from, kyCaseLoad& to) const = 0;
    // The working record of the case shown; null when no case is shown.
    const kyCaseLoad* Shown() const;
    kyCaseLoad* Shown();
    void MarkRow(int row);
    // The label of the model's length unit; empty without a unit system.
    std::string LengthUnit() const;

    std::vector<kyCaseLoad> m_Working;
};

// A load table whose rows name one node or element in column 1. Records of type Rec live in the vector
// `Field` of each case; Entity is the record that column 1 names.
template <typename Rec, typename Entity> class kyEntityLoadTable : public kyCaseLoadTable {
public:
    kyTableDesc Describe() const override;
    int RecordCount() const override;
    void LoadRows() override;

protected:
    explicit kyEntityLoadTable(std::vector<Rec> kyCaseLoad::*field) : m_Field(field) {}
    virtual const std::vector<Entity>* Entities() const = 0;
    // The words of the empty-cell message, the lookup message ("Error finding node %d.") and the last column
    // of the values that count rows.
    virtual const char* RecordWord() const = 0;
    virtual const char* EntityWord() const = 0;
    virtual const char* LookupMessage() const = 0;
    virtual int FirstValueColumn() const = 0;
    virtual void FillRow(int row, const Rec& load) = 0;
    // The table's own checks of a row whose entity exists; the message, or nothing when it passes.
    virtual std::optional<std::string> CheckValues(int row, int id) const = 0;
    virtual Rec MakeRecord(int row) const = 0;

    std::optional<kyTableFailure> CheckCase() override;
    void StoreCase(kyCaseLoad& target) override;
    void WriteBack(const kyCaseLoad& from, kyCaseLoad& to) const override { to.*m_Field = from.*m_Field; }
    int DataRows() const;
    bool Exists(int number) const;
    bool Listed(const Rec& load) const;

    std::vector<Rec> kyCaseLoad::*m_Field;
};

class kyNodalLoadTable : public kyEntityLoadTable<kyNdLoad, kyNd> {
public:
    std::vector<kyNd>* m_pNodes = nullptr;

    kyNodalLoadTable() : kyEntityLoadTable(&kyCaseLoad::ndLoads) { m_nLoadCase = -1; }

protected:
    void DescribeLoads(kyTableDesc& d) const override;
    const std::vector<kyNd>* Entities() const override { return m_pNodes; }
    const char* RecordWord() const override { return "nodal load"; }
    const char* EntityWord() const override { return "Node"; }
    const char* LookupMessage() const override { return "Error finding node %d."; }
    int FirstValueColumn() const override { return 3; }
    void FillRow(int row, const kyNdLoad& load) override;
    std::optional<std::string> CheckValues(int row, int id) const override;
    kyNdLoad MakeRecord(int row) const override;
};

class kyPointLoadTable : public kyEntityLoadTable<kyPtLoad, kyBm> {
public:
    std::vector<kyBm>* m_pMembers = nullptr;

    kyPointLoadTable() : kyEntityLoadTable(&kyCaseLoad::ptLoads) {}

protected:
    void DescribeLoads(kyTableDesc& d) const override;
    const std::vector<kyBm>* Entities() const override { return m_pMembers; }
    const char* RecordWord() const override { return "point load"; }
    const char* EntityWord() const override { return "Member"; }
    const char* LookupMessage() const override { return "Error finding member %d."; }
    int FirstValueColumn() const override { return 4; }
    void FillRow(int row, const kyPtLoad& load) override;
    std::optional<std::string> CheckValues(int row, int id) const override;
    kyPtLoad MakeRecord(int row) const override;
};

class kyLineLoadTable : public kyEntityLoadTable<kyLnLoad, kyBm> {
public:
    std::vector<kyBm>* m_pMembers = nullptr;

    kyLineLoadTable() : kyEntityLoadTable(&kyCaseLoad::lnLoads) {}

protected:
    void DescribeLoads(kyTableDesc& d) const override;
    const std::vector<kyBm>* Entities() const override { return m_pMembers; }
    const char* RecordWord() const override { return "linear load"; }
    const char* EntityWord() const override { return "Member"; }
    const char* LookupMessage() const override { return "Error finding member %d."; }
    int FirstValueColumn() const override { return 4; }
    void FillRow(int row, const kyLnLoad& load) override;
    std::optional<std::string> CheckValues(int row, int id) const override;
    kyLnLoad MakeRecord(int row) const override;
};

// Uniform surface loads on four-node shells.
class kyShellLoadTable : public kyEntityLoadTable<kyShellLoad, kyShell4> {
public:
    std::vector<kyShell4>* m_pShells = nullptr;

    kyShellLoadTable() : kyEntityLoadTable(&kyCaseLoad::shell4Loads) {}
    void Opened(kyDialogPort& port) override;

protected:
    void DescribeLoads(kyTableDesc& d) const override;
    const std::vector<kyShell4>* Entities() const override { return m_pShells; }
    const char* RecordWord() const override { return "surface load"; }
    const char* EntityWord() const override { return "Shell"; }
    const char* LookupMessage() const override { return "Error finding shell %d."; }
    int FirstValueColumn() const override { return 4; }
    void FillRow(int row, const kyShellLoad& load) override;
    std::optional<std::string> CheckValues(int row, int id) const override;
    kyShellLoad MakeRecord(int row) const override;
};

// Temperature increases of one element kind; the three tables differ only in their words.
template <typename Entity> class kyThermalLoadTable : public kyEntityLoadTable<kyThermalLoad, Entity> {
protected:
    using Base = kyEntityLoadTable<kyThermalLoad, Entity>;
    explicit kyThermalLoadTable(std::vector<kyThermalLoad> kyCaseLoad::*field) : Base(field) {}
    virtual const char* Caption() const = 0;
    virtual const char* IdHeader() const = 0;
    void DescribeLoads(kyTableDesc& d) const override;
    int FirstValueColumn() const override { return 2; }
    void FillRow(int row, const kyThermalLoad& load) override;
    std::optional<std::string> CheckValues(int, int) const override { return std::nullopt; }
    kyThermalLoad MakeRecord(int row) const override;
};

class kyMemberThermalLoadTable : public kyThermalLoadTable<kyBm> {
public:
    std::vector<kyBm>* m_pMembers = nullptr;
    kyMemberThermalLoadTable() : kyThermalLoadTable(&kyCaseLoad::memberThermalLoads) {}

protected:
    const std::vector<kyBm>* Entities() const override { return m_pMembers; }
    const char* Caption() const override { return "Member Thermal Load Data"; }
    const char* IdHeader() const override { return "Member Id"; }
    const char* RecordWord() const override { return "Member Thermal Load"; }
    const char* EntityWord() const override { return "Member"; }
    const char* LookupMessage() const override { return "Error finding member %d."; }
};

class kyShell4ThermalLoadTable : public kyThermalLoadTable<kyShell4> {
public:
    std::vector<kyShell4>* m_pShells = nullptr;
    kyShell4ThermalLoadTable() : kyThermalLoadTable(&kyCaseLoad::shell4ThermalLoads) {}

protected:
    const std::vector<kyShell4>* Entities() const override { return m_pShells; }
    const char* Caption() const override { return "Shell4 Thermal Load Data"; }
    const char* IdHeader() const override { return "Shell Id"; }
    const char* RecordWord() const override { return "Shell4 Thermal Load"; }
    const char* EntityWord() const override { return "Shell"; }
    const char* LookupMessage() const override { return "Error finding shell %d."; }
};

class kyBrickThermalLoadTable : public kyThermalLoadTable<kyBrick> {
public:
    std::vector<kyBrick>* m_pBricks = nullptr;
    kyBrickThermalLoadTable() : kyThermalLoadTable(&kyCaseLoad::brickThermalLoads) {}

protected:
    const std::vector<kyBrick>* Entities() const override { return m_pBricks; }
    const char* Caption() const override { return "Brick Thermal Load Data"; }
    const char* IdHeader() const override { return "Brick Id"; }
    const char* RecordWord() const override { return "Brick Thermal Load"; }
    const char* EntityWord() const override { return "Brick"; }
    const char* LookupMessage() const override { return "Error finding brick %d."; }
};

// Pressures on an area of four corner nodes, carried by the members around it. Rows keep their order, every
// load of the case is listed also when only selected entities are shown, and two buttons end the dialog
// asking the caller to turn the area loads into member line loads.
class kyAreaLoadTable : public kyCaseLoadTable {
public:
    std::vector<kyNd>* m_pNodes = nullptr;
    bool m_bConvertCurrentCase = false; // out
    bool m_bConvertAllCases = false;    // out

    void Prepare() override;
    int RecordCount() const override;
    void LoadRows() override;
    void Opened(kyDialogPort& port) override;
    // The two conversion buttons: OK, then the request; false when the rows were refused.
    bool ConvertCurrentCase(kyDialogPort& port);
    bool ConvertAllCases(kyDialogPort& port);

protected:
    void DescribeLoads(kyTableDesc& d) const override;
    std::optional<kyTableFailure> CheckCase() override;
    void StoreCase(kyCaseLoad& target) override;
    void WriteBack(const kyCaseLoad& from, kyCaseLoad& to) const override { to.areaLoads = from.areaLoads; }
    int DataRows() const;
};

// The distribution choices of the area load table, in index order.
const std::vector<std::string>& AreaLoadDistributions();
