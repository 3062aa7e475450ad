// A report for the control-file readers that checks what they tell it and
// passes it on to the console, as the start of the editor shows it: every
// line is told of at most once and in order, its number within the file;
// areas are stored as one more each time; a line not understood is shown
// as text from the file.
#pragma once

#include <algorithm>
#include <string_view>

#include "areaedit/ctl_screens.h"
#include "console/console.h"
#include "ctl/ctl_lines.h"
#include "fuzz_support.h"

namespace qv::fuzz {

class CheckingReport : public CtlReport {
 public:
  CheckingReport(std::string_view file, int progressFg, const char* bareName)
      : file_(file), lines_(fuzz::LineEnds(file) + 1),
        console_(con_, progressFg, bareName) {}

  void LineNotUnderstood(int lineNo, std::string_view text) override {
    Line(lineNo);
    QV_FUZZ_CHECK(file_.find(text) != std::string_view::npos, "a line not understood is shown as it stands");
    console_.LineNotUnderstood(lineNo, text);
  }
  void FileError(int lineNo) override {
    Line(lineNo);
    console_.FileError(lineNo);
  }
  void AreaStored(int lineNo, int count) override {
    Line(lineNo);
    QV_FUZZ_CHECK(count == ++stored_, "each stored area is one more");
    console_.AreaStored(lineNo, count);
  }

  int Stored() const { return stored_; }

 private:
  void Line(int lineNo) {
    QV_FUZZ_CHECK(lineNo > lastLine_ && lineNo <= lines_, "each line of the file is told of once, in order");
    lastLine_ = lineNo;
  }

  std::string_view file_;
  int lines_;
  int lastLine_ = 0;
  int stored_ = 0;
  Console con_;
  ConsoleReport console_;
};

}  // namespace qv::fuzz
