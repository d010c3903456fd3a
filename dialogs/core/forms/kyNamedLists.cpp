/*
 * Adds, renames, removes and recalls named records in vectors that the caller owns. The base class
 * holds the checks and the index rules and reaches the records only through Names, Append, Rename
 * and Erase, which the selection and view models supply. Add and Modify pass the typed name
 * through Refused before they touch the vector.
 */
#include "dialogs/core/forms/kyNamedLists.h"

#include <algorithm>
#include <functional>

#include "dialogs/core/kyDialogPort.h"
#include "tools/kvsLabelRules.h"
#include "tools/kvsText.h"

namespace {

// Bit 0 of status marks a selected record. A null vector counts as nothing selected.
template <typename R> std::vector<int> SelectedNumbers(const std::vector<R>* records)
{
    std::vector<int> numbers;
    if (records)
        for (const R& r : *records)
            if (r.status & 1)
                numbers.push_back(r.number);
    return numbers;
}

} // namespace

// Length, label rule and duplicates are tested in that order, and only the first failure is
// reported.
bool kyNamedListModel::Refused(int skip, kyDialogPort& port) const
{
    if (utf8_length(m_strName) > kNameChars) {
        port.Message(kyFormat("Enter no more than %zu characters.", kNameChars), kyMB_OK, kyMB_ICONWARNING);
        return true;
    }
    const std::string reason = IsValidLabel(m_strName);
    if (!reason.empty()) {
        // The character rule reads "... label can only contain ..."; an empty name says so plainly.
        port.Message(LabelRefusal(What(), reason), kyMB_OK, kyMB_ICONWARNING);
        return true;
    }
    // Add passes -1, which matches no index, so every name is compared. Modify passes its own
    // line, so "front" can become "Front" without clashing with itself.
    const std::vector<std::string> names = Names();
    for (int i = 0; i < static_cast<int>(names.size()); ++i)
        if (i != skip && EqualNoCase(names[i], m_strName)) {
            port.Message(What() + " is already used.", kyMB_OK, kyMB_ICONWARNING);
            return true;
        }
    return false;
}

int kyNamedListModel::Add(kyDialogPort& port)
{
    if (Refused(-1, port))
        return -1;
    Append(m_strName);
    return static_cast<int>(Names().size()) - 1;
}

// The range test comes first, so a missing line returns false without a message and never reaches
// Rename.
bool kyNamedListModel::Modify(int focused, kyDialogPort& port)
{
    if (focused < 0 || focused >= static_cast<int>(Names().size()) || Refused(focused, port))
        return false;
    Rename(focused, m_strName);
    return true;
}

void kyNamedListModel::Remove(std::vector<int> lines)
{
    // Erasing from the highest line down keeps the remaining indices valid: {1, 3, 3} becomes 3,
    // 1. Without unique, the second 3 would erase the record that had moved up into that place.
    std::sort(lines.begin(), lines.end(), std::greater<int>());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    const int n = static_cast<int>(Names().size());
    for (int line : lines)
        if (line >= 0 && line < n)
            Erase(line);
}

std::vector<std::string> kyNamedSelectionModel::Names() const
{
    std::vector<std::string> names;
    if (m_pNamedSelections)
        for (const kyNamedSelection& s : *m_pNamedSelections)
            names.push_back(s.label);
    return names;
}

void kyNamedSelectionModel::Append(const std::string& name)
{
    // The record keeps the numbers as they are at this moment; selecting something else later does
    // not change it.
    kyNamedSelection s(name);
    s.nodes = SelectedNumbers(m_pNodes);
    s.members = SelectedNumbers(m_pMembers);
    s.shell4s = SelectedNumbers(m_pShells);
    s.bricks = SelectedNumbers(m_pBricks);
    m_pNamedSelections->push_back(std::move(s));
}

void kyNamedSelectionModel::Rename(int index, const std::string& name)
{
    (*m_pNamedSelections)[index].label = name;
}

void kyNamedSelectionModel::Erase(int index)
{
    m_pNamedSelections->erase(m_pNamedSelections->begin() + index);
}

std::vector<std::string> kyNamedViewModel::Names() const
{
    std::vector<std::string> names;
    if (m_pNamedViews)
        for (const kyNamedView& v : *m_pNamedViews)
            names.push_back(v.label);
    return names;
}

bool kyNamedViewModel::Recall(int focused, kyDialogPort& port)
{
    if (!m_pNamedViews || focused < 0 || focused >= static_cast<int>(m_pNamedViews->size())) {
        port.Message("Invalid named view to recall", kyMB_OK, kyMB_ICONWARNING);
        return false;
    }
    const kyNamedView& v = (*m_pNamedViews)[focused];
    // The order must match the indices that Append reads, or a recalled view stored again would
    // have its values swapped.
    m_dView = {v.Tx, v.Ty, v.Rx, v.Ry, v.Rz, v.Zoom};
    return true;
}

void kyNamedViewModel::Append(const std::string& name)
{
    kyNamedView v;
    v.label = name;
    v.Tx = m_dView[0], v.Ty = m_dView[1], v.Rx = m_dView[2], v.Ry = m_dView[3], v.Rz = m_dView[4], v.Zoom = m_dView[5];
    m_pNamedViews->push_back(v);
}

void kyNamedViewModel::Rename(int index, const std::string& name)
{
    (*m_pNamedViews)[index].label = name;
}

void kyNamedViewModel::Erase(int index)
{
    m_pNamedViews->erase(m_pNamedViews->begin() + index);
}
