// A CtlReport that collects what a reader meets in one control file instead
// of showing it: the lines it reports, the values it cuts, the lines that
// land in another area or in none, the lines a save would drop, and the
// signs of the later MsgArea / FileArea syntax.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "ctl/ctl_lines.h"
#include "records/field_names.h"

namespace qv {

struct Finding {
  int line = 0;
  const char* kind = "";  // "reported", "cut", "merged", ... (the JSON's kind)
  std::string message;    // UTF-8
  bool note = false;      // told, but nothing wrong: not counted as found
};

// Lines of the file that a save from the editor does not write again.
struct DroppedLines {
  int comments = 0;
  int blanks = 0;   // a blank line right after an end of area is written again
  int unknown = 0;  // reported, passed over, or held only in a spare field
  int firstLine = 0;
  int Total() const { return comments + blanks + unknown; }
};

class CtlSurvey : public CtlReport {
 public:
  // bareName as the reader's file error names it; names the fields that are
  // shown and written, AreaName first.
  CtlSurvey(const char* bareName, std::span<const NamedField> names);

  void LineNotUnderstood(int lineNo, std::string_view text) override;
  void FileError(int lineNo) override;
  void AreaStored(int lineNo, int count) override;
  void LineRead(int lineNo, std::string_view raw) override;
  void FieldSet(int lineNo, FieldRef field, std::string_view value) override;
  // After the reader has returned: the last line and the last stretch.
  void Finish();

  // Reports, cut values, lines given to another area or to none; line order.
  std::vector<Finding> LineFindings() const;
  const DroppedLines& Dropped() const { return dropped_; }
  // Its section lines outnumber its Area lines, or it has neither and uses
  // the later keywords.
  bool LaterSyntax() const {
    return sections_ > areaLines_ || (sections_ == 0 && areaLines_ == 0 && laterKeywords_ > 0);
  }
  int LaterSyntaxLine() const { return sections_ > 0 ? firstSection_ : firstLaterKeyword_; }
  int Reported() const { return reported_; }  // lines the start shows as errors
  int LinesRead() const { return lastLine_; }
  // The line that gave names[field] to stored area n (1, 2, ...); 0 if none did.
  int FieldLine(int n, int field) const;

 private:
  void CloseLine();
  void Drop(int& count, int lineNo);
  void EndStretch(int storedAt);
  void Add(int line, const char* kind, std::string message) { findings_.push_back({line, kind, std::move(message)}); }

  const char* bareName_;
  std::span<const NamedField> names_;
  std::vector<Finding> findings_;
  DroppedLines dropped_;
  int reported_ = 0;

  // The line being read: whether a hook took it, and what it was.
  int lastLine_ = 0;
  std::string lastText_;
  bool handled_ = true;
  int storedOn_ = -1;  // the line that last stored an area

  // The later syntax: section lines, its keywords, the old Area lines.
  int sections_ = 0, firstSection_ = 0, laterKeywords_ = 0, firstLaterKeyword_ = 0, areaLines_ = 0;

  // The stretch since the last stored area.
  int stretchStart_ = 0;       // its first field line; 0 while it has none
  int areaLine_ = 0;           // its first Area line
  std::string areaName_;       // as that line gave it
  std::vector<std::pair<int, const char*>> stray_;  // field lines before its Area line
  std::vector<int> current_;   // the line of each named field
  std::vector<int> lines_;     // current_ of every stored area, one after the other
};

// The findings of one file as a whole. In the later syntax they are one
// finding in place of all the others; otherwise the line findings and, when
// a save would drop lines, one note that counts them.
std::vector<Finding> FileFindings(const CtlSurvey& survey, const char* bareName, int areas);

}  // namespace qv
