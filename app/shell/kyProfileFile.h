// The interactive program's profile file, read without the toolkit that writes it, for batch runs.
#pragma once

#include <filesystem>
#include <map>
#include <string>

// The entries of one group of a profile in the toolkit's file form ("[group]", "key=value", values in quotes
// where they keep blanks or escapes), by key; a later entry of a key replaces an earlier one. Empty when the
// file cannot be read. Nothing is ever written back.
std::map<std::string, std::string> ReadProfileGroup(const std::filesystem::path& file, const std::string& group);
