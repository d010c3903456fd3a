// Files the program opens beside a model or in the data folders must be regular files: opening a FIFO
// blocks until someone opens its other end, and a device such as /dev/zero never ends. These checks look
// at the file without opening it, so they never block.
#pragma once

#include <string>

enum class kyFileKind {
    Missing, // nothing of that name (or it cannot be looked at)
    Regular, // a regular file, or a link to one
    Folder,  // a folder, or a link to one
    Other,   // a FIFO, socket or device, or a link to one
};

// Links are followed.
kyFileKind FileKindOf(const std::string& path);
inline bool IsRegularFile(const std::string& path)
{
    return FileKindOf(path) == kyFileKind::Regular;
}

// Added to "Error opening file %s" or "Error writing file %s" when the path names a FIFO, socket or device.
inline constexpr const char* kNotRegularFileNote = "\nIt is not a regular file.";
// Added to "Error opening file %s" when the path names a folder where a file is due.
inline constexpr const char* kFolderNote = "\nIt is a folder, not a file.";

// Whether two paths name the same file: the same file system object when both exist (links and other
// spellings of the path included), else the same path once normalised.
bool IsSameFile(const std::string& a, const std::string& b);
