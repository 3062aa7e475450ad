// What is done to a directory's entries rather than to a file's bytes:
// renaming, replacing, linking and removing names, and putting a
// directory's names on the disk. Failures are Failure with the DOS texts.
#pragma once

#include <string_view>

#include "files/file_errors.h"

namespace qv {

void RenameDosFile(std::string_view from, std::string_view to);  // "File not found" when missing
// Renames from over an existing to in one step, so that at every moment to
// names its old file or the new one; to must not be a directory.
void ReplaceDosFile(std::string_view from, std::string_view to);
// Gives an existing file a second name (a hard link), which must be free.
// Fails with kNoLinks where the file system has no such links (FAT, many
// network shares).
void LinkDosFile(std::string_view existing, std::string_view newName);
void RemoveDosFile(std::string_view dosName);  // "File not found" when missing
// Puts the directory holding dosName on the disk (fsync of the directory),
// so that the names a rename or link gave or took there survive a power
// cut; the files' own bytes need their own Flush. A file system that cannot
// sync a directory is no failure.
void SyncDirectoryOf(std::string_view dosName);

}  // namespace qv
