// The texts every result table shares: unit labels, the categories' number formats and the set-up of a
// table's columns.
#pragma once

#include <string>
#include <vector>

#include "dialogs/core/results/kyResultTables.h"
#include "tools/kyUnit.h"

namespace kyResultFormat {

const char* UnitLabel(const kyUnit& u, int category);
// name + " [" + unit label + "]".
std::string WithUnit(const char* name, const kyUnit& u, int category);
// The category's number format: fixed or exponent notation with 1 to 6 decimals.
std::string Number(const kyUnit& u, int category, double v);
std::string Integer(long n);
// The table is built with these headers, each column `width` wide.
void Start(kyResultTable& t, std::vector<std::string> headers, int width);
inline bool Selected(int status)
{
    return (status & 1) != 0;
}
// "X", "Y", "Z", "OX", "OY", "OZ"; "?" outside 0 to 5.
const char* DofName(int dof);

} // namespace kyResultFormat
