// Writing a file that replaces one of the user's: a temporary file in the same folder is written, closed and
// synced, and only then renamed over the target, so a full disk or a failed write never destroys what was there.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

enum class kyReplaceResult {
    Replaced,    // the target now holds what the body wrote
    Removed,     // the body had nothing to keep: the target is gone
    OpenFailed,  // no temporary file could be made beside the target
    WriteFailed, // the body or the stream failed
    NotRegular,  // the target is a folder, FIFO or device: left alone, nothing written
};

// What the body says of the stream it was given.
enum class kyReplaceBody { Keep, NothingToKeep, Failed };

// The stream is binary and in the classic locale. A target that is a link keeps pointing at the file it
// names, which is the one replaced. With removeOnFailure the old target goes too when writing fails (results
// that might pass for the new ones); otherwise it stays as it was. Exceptions of the body pass on after the
// temporary file is removed. Without followLinks a link in the target's place is itself replaced by the new
// file, so a planted link never makes the write land somewhere else. After OpenFailed and WriteFailed errno
// holds the system's cause (a full disk: ENOSPC), 0 when the body itself failed.
kyReplaceResult ReplaceFile(const std::string& target, bool removeOnFailure,
                            const std::function<kyReplaceBody(std::ostream&)>& body, bool followLinks = true);

// ": " and the system's text of a cause taken from errno ("No space left on device"); nothing for 0. Added
// to "Error writing file %s".
std::string WriteFailureNote(int cause);

// Removes the temporary files that writes of target killed before they ended left beside it: only names of
// the temporary pattern of that target, only plain files, and none that a write in progress holds.
void RemoveReplaceLeftovers(const std::string& target);
// The same leftovers, found and not removed: the plain files of the temporary pattern that no write holds.
std::vector<std::string> FindReplaceLeftovers(const std::string& target);
// Removes one such leftover unless a write holds it; true when it is gone.
bool RemoveReplaceLeftover(const std::string& path);
