// Which labels the data-entry screens accept: one blank-free token of at most 127 characters,
// so that it stays one field of a record line.
#pragma once

#include <string>

// Empty when valid, otherwise the end of a sentence the caller completes ("... label can only %s").
std::string IsValidLabel(const std::string& label);
// The same for a steel section prefix, which may list several prefixes separated by commas.
std::string IsValidSectionPrefix(const std::string& prefix);
