// The text and JSON forms of the check's findings.
#include "commands/check_report.h"

#include "commands/output_text.h"

namespace qv {

// Turns a list of checked files into the report's two printed forms and the tally both end with.
// CheckSummary takes its totals from CountFindings, and the text and JSON printers both close with
// that summary, so the two forms agree on the numbers. Files and findings are walked in the order
// the list holds them; nothing here sorts or changes them.
CheckCounts CountFindings(const std::vector<CheckedFile>& files) {
  CheckCounts c;
  for (const CheckedFile& f : files)
    for (const Finding& x : f.findings) ++(x.note ? c.notes : c.findings);
  return c;
}

std::string CheckSummary(const std::vector<CheckedFile>& files) {
  std::string out;
  for (const CheckedFile& f : files)
    if (f.role == FileRole::Control) out += f.path + ": " + Counted(f.areas, "area", "areas") + ", ";
    else if (f.role == FileRole::Tosser) out += f.path + ": " + Counted(f.areas, "echo", "echoes") + ", ";
  CheckCounts c = CountFindings(files);
  out += Counted(c.findings, "finding", "findings");
  // The count of findings is printed even at zero, while notes are named only when there are some.
  if (c.notes) out += ", " + Counted(c.notes, "note", "notes");
  return out;
}

void PrintCheckText(const std::vector<CheckedFile>& files, std::ostream& out) {
  for (const CheckedFile& f : files)
    for (const Finding& x : f.findings)
      out << f.path << (x.line ? ":" + std::to_string(x.line) : "") << ": " << (x.note ? "note: " : "") << x.message
          << "\n";
  out << CheckSummary(files) << "\n";
}

void PrintCheckJson(const std::vector<CheckedFile>& files, std::ostream& out) {
  out << "{\n  \"files\": [";
  const char* sep = "\n";
  for (const CheckedFile& f : files) {
    // Files of the Other role stay out of this array, but their findings still go into the one
    // below.
    if (f.role == FileRole::Other) continue;
    out << sep << "    {\"file\": " << JsonString(f.path);
    if (f.role == FileRole::Control) out << ", \"areas\": " << f.areas;
    if (f.role == FileRole::Tosser) out << ", \"echoes\": " << f.areas;
    out << ", \"lines\": " << f.lines;
    if (f.role == FileRole::Control) out << ", \"syntax\": \"" << (f.laterSyntax ? "later" : "fixed") << "\"";
    out << "}";
    sep = ",\n";
  }
  out << "\n  ],\n  \"findings\": [";
  sep = "\n";
  for (const CheckedFile& f : files)
    for (const Finding& x : f.findings) {
      out << sep << "    {\"file\": " << JsonString(f.path) << ", \"line\": " << x.line << ", \"kind\": \""
          << x.kind << "\", \"severity\": \"" << (x.note ? "note" : "finding")
          << "\", \"message\": " << JsonString(x.message) << "}";
      sep = ",\n";
    }
  CheckCounts c = CountFindings(files);
  // The separator still holds a bare newline if no finding was printed, so an empty list closes at
  // once as []; after a finding it begins with a comma.
  out << (*sep == ',' ? "\n  " : "") << "],\n  \"counts\": {\"findings\": " << c.findings << ", \"notes\": " << c.notes
      << "},\n  \"summary\": " << JsonString(CheckSummary(files)) << "\n}\n";
}

}  // namespace qv
