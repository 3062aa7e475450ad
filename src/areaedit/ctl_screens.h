// The control files on the screen: the start's reports and progress row,
// and the saves that tell the operator of a failure in a box.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "config/config.h"
#include "console/console.h"
#include "ctl/ctl_lines.h"
#include "records/area_lists.h"

namespace qv {

// The reports on the console as the start shows them: the text, the next
// print zone (or a line end), then "error"; and one block per stored area on
// row 24 in the colour given, wrapping after column 80.
class ConsoleReport : public CtlReport {
 public:
  ConsoleReport(Console& con, int progressFg, std::string fileLabel)
      : con_(con), fg_(progressFg), bareName_(std::move(fileLabel)) {}
  void LineNotUnderstood(int lineNo, std::string_view text) override;
  void FileError(int lineNo) override;
  void AreaStored(int lineNo, int count) override;
  void CannotKeep(int lineNo, std::string_view what) override;
  int Reported() const { return reported_; }  // lines shown as errors
  int Refused() const { return refused_; }    // later-form problems shown

 private:
  Console& con_;
  int fg_;
  std::string bareName_;  // the file as the lines reported name it
  int column_ = 1;
  int reported_ = 0;
  int refused_ = 0;
};

// What the start showed of the control files: lines not understood (a save
// of the earlier form drops them) and what a later-form save could not keep
// (its saves are refused).
struct StartReports {
  int notUnderstood = 0;
  int cannotKeep = 0;
  StartReports& operator+=(const StartReports& o) {
    notUnderstood += o.notUnderstood;
    cannotKeep += o.cannotKeep;
    return *this;
  }
};

// The start's reading of each control file, its reports on the console;
// returns what it reported.
StartReports ReadMsgAreaCtl(Console& con, const Config& cfg, MsgAreaList& msgs);
StartReports ReadFileAreaCtl(Console& con, const Config& cfg, FileAreaList& files);

// A file's name as a notice line shows it: a long path keeps its end,
// where the file name is.
std::string NoticeName(const std::string& name);

// Runs a save and shows a failure to the operator, who presses a key; false
// then. Either way the work file keeps the areas.
bool SaveShowingFailure(Console& con, const SavePlan& plan, const std::function<void()>& save);

// The saves of the browsers' Esc: the control file written from the list,
// the old one kept as the backup; a failure is shown in a box, false then.
bool WriteMsgAreaCtl(Console& con, const Config& cfg, MsgAreaList& msgs);
bool WriteFileAreaCtl(Console& con, const Config& cfg, FileAreaList& files);

}  // namespace qv
