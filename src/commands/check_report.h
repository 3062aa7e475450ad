// What `quorvel check` found, and its two ways of printing it.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "commands/ctl_survey.h"

namespace qv {

// A control file, with its areas; quorvel.cfg; the tosser's list, with its
// echoes; or a file, or an option, that a note is about as a whole.
enum class FileRole { Control, Configuration, Tosser, Other };

struct CheckedFile {
  std::string path;  // as it lies on the disk, for the sysop to open
  FileRole role = FileRole::Control;
  int areas = 0;  // of a tosser's list: its echoes
  int lines = 0;
  bool laterSyntax = false;
  std::vector<Finding> findings;  // in line order; line 0 for the file as a whole
};

struct CheckCounts {
  int findings = 0;
  int notes = 0;
};

CheckCounts CountFindings(const std::vector<CheckedFile>& files);
// "max/msgarea.ctl: 12 areas, max/filearea.ctl: 5 areas, 3 findings": the
// areas of the control files, the findings and notes of all.
std::string CheckSummary(const std::vector<CheckedFile>& files);

// One finding a line, "FILE:LINE: message" ("FILE:LINE: note: message" for
// a note, "FILE: note: message" for one about the whole file), then the
// summary.
void PrintCheckText(const std::vector<CheckedFile>& files, std::ostream& out);
// One JSON document: files read (the control files with their areas and
// syntax, quorvel.cfg with its lines), findings, counts, summary.
void PrintCheckJson(const std::vector<CheckedFile>& files, std::ostream& out);

}  // namespace qv
