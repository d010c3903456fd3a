// Lookup of records by number in the model's tables, which are sorted ascending by the number in the
// records' first field with no duplicates (not checked here). Binary search only; no index beside them.
#pragma once

#include <algorithm>
#include <vector>

#include "tools/kvsText.h"
#include "tools/kyElementRecords.h"
#include "tools/kyException.h"

namespace kvsRecordLookupDetail {

template <typename T>
typename std::vector<T>::const_iterator lower_bound_number(const std::vector<T>& records, int number)
{
    return std::lower_bound(records.begin(), records.end(), number, [](const T& r, int n) { return r.number < n; });
}

template <typename T> [[noreturn]] void throw_missing(int number)
{
    throw kyException(kyFormat("error finding %s %ld", T::name(), static_cast<long>(number)));
}

} // namespace kvsRecordLookupDetail

// Copies the record numbered `number` into out and returns true. When there is none, out keeps only the
// number sought and the result is false, or kyException "error finding <name> <number>" when bThrow is set.
template <typename T> bool FindRecordById(T& out, const std::vector<T>& records, int number, bool bThrow)
{
    out.number = number;
    const auto it = kvsRecordLookupDetail::lower_bound_number(records, number);
    if (it == records.end() || it->number != number) {
        if (bThrow)
            kvsRecordLookupDetail::throw_missing<T>(number);
        return false;
    }
    out = *it;
    return true;
}

// The largest number in the records, 0 when there are none: new records are numbered after it.
template <typename T> int LastRecordNumber(const std::vector<T>& records)
{
    int last = 0;
    for (const T& r : records)
        last = std::max(last, r.number);
    return last;
}

// As FindRecordById, always throwing when the record is absent.
template <typename T> bool GetRecordById(T& out, const std::vector<T>& records, int number)
{
    return FindRecordById(out, records, number, true);
}

// The end nodes of a member, or the four corners of a shell, in the element's order. A missing node throws
// "error finding node <number>"; the nodes found before it have been written.
void GatherElementNodes(kyNd (&out)[2], const std::vector<kyNd>& nodes, const kyBm& member);
void GatherElementNodes(kyNd (&out)[4], const std::vector<kyNd>& nodes, const kyShell4& shell);
void GatherElementNodes(kyNd (&out)[8], const std::vector<kyNd>& nodes, const kyBrick& brick);

// Adds 1 to newNumber of every node of every element (the caller zeroes it first); an element naming a node
// twice counts it twice, missing nodes are skipped.
void CountNodeReferences(std::vector<kyNd>& nodes, const std::vector<kyBm>& members);
void CountNodeReferences(std::vector<kyNd>& nodes, const std::vector<kyShell3>& shells);
void CountNodeReferences(std::vector<kyNd>& nodes, const std::vector<kyShell4>& shells);
void CountNodeReferences(std::vector<kyNd>& nodes, const std::vector<kyBrick>& bricks);
