// What `quorvel check` found, and its two ways of printing it.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "commands/ctl_survey.h"

namespace qv {

struct CheckedFile {
  std::string path;  // as it lies on the disk, for the sysop to open
  int areas = 0;
  int lines = 0;
  bool laterSyntax = false;
  std::vector<Finding> findings;  // in line order
};

struct CheckCounts {
  int findings = 0;
  int notes = 0;
};

CheckCounts CountFindings(const std::vector<CheckedFile>& files);
// "max/msgarea.ctl: 12 areas, max/filearea.ctl: 5 areas, 3 findings"
std::string CheckSummary(const std::vector<CheckedFile>& files);

// One finding a line, "FILE:LINE: message" ("FILE:LINE: note: message" for
// a note), then the summary.
void PrintCheckText(const std::vector<CheckedFile>& files, std::ostream& out);
// One JSON document: files, findings, counts, summary.
void PrintCheckJson(const std::vector<CheckedFile>& files, std::ostream& out);

}  // namespace qv
