// The texts made from the command rows that are kept in the source tree: the identifiers' header, the alias
// file beside the program and the manual's list of typed commands. ostrel-command-list writes them; a test
// makes them again and compares, so that none of them is edited by hand or left behind.
#pragma once

#include <string>

// app/shell/kvsCommandIds.h.
std::string CommandIdsHeader();
// data/cmds.txt: one line "short form % word" a typed command.
std::string CommandAliasFile();
// The manual's tables of typed words: one a menu, in the menu bar's order, then the toolbar's drop-down
// menus, then the words that no menu carries.
std::string ManualCommandList();
// The chapter with the text between its marker lines replaced by ManualCommandList(); false when the
// chapter has no marker lines.
bool ReplaceManualCommandList(std::string& chapter);
