// Which labels the data-entry screens accept: one blank-free token of at most 127 characters,
// so that it stays one field of a record line.
#pragma once

#include <string>

// Empty when valid, otherwise the end of a sentence the caller completes ("... label can only %s").
std::string IsValidLabel(const std::string& label);
// The same for a steel section prefix, which may list several prefixes separated by commas.
std::string IsValidSectionPrefix(const std::string& prefix);

// The refusal of a label for the reason IsValidLabel gave: "<what> label can only contain ..." for a character
// outside the set, "<what> label cannot be empty." and "<what> label cannot exceed 127 letters." otherwise.
std::string LabelRefusal(const std::string& what, const std::string& reason);
