// The text form of the AISC shape table: an export to comma-separated text that a spreadsheet edits, and an
// import that checks every shape and replaces both table files only when all of them pass.
#pragma once

#include <filesystem>
#include <string>

#include "tools/sections/kySect_AISC.h"

// The property check of one shape of a family: empty when it passes, else "Errors in section ..." with
// the failed checks.
std::string check_aisc_properties(const kySect_AISC& shape, int family);

// Imports the text file into the user's data folder, which the readers search first. Every failure is
// shown to the user and leaves the tables as they were. False after a failure.
bool ascii_binary(const std::string& path);
// The same into the given folder (the build of the program's own tables).
bool ascii_binary(const std::filesystem::path& path, const std::filesystem::path& folder);

// Exports the table that the readers read (GetAiscTableFolder) to a text file at the path.
bool binary_ascii(const std::string& path);
// Exports the table of the given folder.
bool binary_ascii(const std::filesystem::path& path, const std::filesystem::path& folder);

// The header line of the text file (its alpha is the single byte 0xE0).
const std::string& AiscTextHeader();
