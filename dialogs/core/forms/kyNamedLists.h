// The logic of the two list-managing dialogs: named selections (groups of nodes and elements to select again)
// and named views (stored cameras). Both edit the document's vector in place; names are unique without regard
// to case and checked as labels. The wx dialogs show the list and pass the focused and selected lines.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "tools/kyElementRecords.h"
#include "tools/kyLoadRecords.h"

class kyDialogPort;

class kyNamedListModel {
public:
    static constexpr std::size_t kNameChars = 31;

    std::string m_strName;

    virtual ~kyNamedListModel() = default;
    // "Selection Name", "View Name": the start of the messages.
    virtual std::string What() const = 0;
    virtual std::vector<std::string> Names() const = 0;

    // Each refusal says why and changes nothing; the name field keeps its text.
    // The index of the new last line, or -1 when refused.
    int Add(kyDialogPort& port);
    // The focused line takes the name; false when refused or no line is focused (-1).
    bool Modify(int focused, kyDialogPort& port);
    // Removes the records of the lines; the others keep their order.
    void Remove(std::vector<int> lines);

protected:
    virtual void Append(const std::string& name) = 0;
    virtual void Rename(int index, const std::string& name) = 0;
    virtual void Erase(int index) = 0;

private:
    // The refusal of the name, the record at `skip` left out of the duplicate check.
    bool Refused(int skip, kyDialogPort& port) const;
};

class kyNamedSelectionModel : public kyNamedListModel {
public:
    const std::vector<kyNd>* m_pNodes = nullptr;
    const std::vector<kyBm>* m_pMembers = nullptr;
    const std::vector<kyShell4>* m_pShells = nullptr;
    const std::vector<kyBrick>* m_pBricks = nullptr;
    std::vector<kyNamedSelection>* m_pNamedSelections = nullptr;

    std::string What() const override { return "Selection Name"; }
    std::vector<std::string> Names() const override;

protected:
    // A new record takes the numbers of everything selected now.
    void Append(const std::string& name) override;
    void Rename(int index, const std::string& name) override;
    void Erase(int index) override;
};

class kyNamedViewModel : public kyNamedListModel {
public:
    // Tx, Ty, Rx, Ry, Rz, zoom: the current view on entry, the recalled one after Recall.
    std::array<double, 6> m_dView{0.0, 0.0, 0.0, 0.0, 0.0, 1.0};
    std::vector<kyNamedView>* m_pNamedViews = nullptr;

    std::string What() const override { return "View Name"; }
    std::vector<std::string> Names() const override;
    // The focused record's view into m_dView; false, said, when no line is focused.
    bool Recall(int focused, kyDialogPort& port);

protected:
    void Append(const std::string& name) override;
    void Rename(int index, const std::string& name) override;
    void Erase(int index) override;
};
