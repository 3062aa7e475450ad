// DOS-style files over the Unix file system. Every file operation of the
// program goes through the file layer: a backslash separates directories,
// each part of a name is matched against what exists without regard to
// letter case, a new file takes the name as given, and failures throw
// Failure with the DOS texts ("File not found", "Path not found", "Disk
// full", ...). This header brings the whole layer at once; each part has
// its own:
//   dos_names.h        DOS names to host paths
//   file_errors.h      errno told as the DOS texts
//   dos_file.h         DosFile, FileStatus, FileIdentity, ReadDosFile
//   text_lines.h       TextLineReader
//   dir_ops.h          rename, replace, link, remove, sync of a directory
//   dos_file_checks.h  what a save asks before it writes
//   file_faults.h      the tests' seam for failing any operation
#pragma once

#include "files/dir_ops.h"
#include "files/dos_file.h"
#include "files/dos_file_checks.h"
#include "files/dos_names.h"
#include "files/file_errors.h"
#include "files/file_faults.h"
#include "files/text_lines.h"
