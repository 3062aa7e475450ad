/*
 * Joins the reading and saving of the control files to the console. Each reader hands a
 * ConsoleReport to the overload that takes one, which calls it back for errors and stored areas,
 * and then returns the two counts the report gathered. Each save runs inside SaveShowingFailure,
 * which turns a thrown failure into a notice and false.
 */
#include "areaedit/ctl_screens.h"

#include <string>

#include "areaedit/later_screens.h"
#include "base/failure.h"
#include "console/boxes.h"
#include "ctl/area_codec.h"
#include "ctl/filearea_ctl.h"
#include "ctl/later_codec.h"
#include "ctl/msgarea_ctl.h"

namespace qv {

std::string NoticeName(const std::string& name) {
  constexpr std::size_t kNoticeWidth = 47;
  if (name.size() <= kNoticeWidth) return name;
  // The three dots count towards the 47: a name of 60 characters shows as the dots and its last
  // 44.
  return "..." + name.substr(name.size() - (kNoticeWidth - 3));
}

void ConsoleReport::LineNotUnderstood(int, std::string_view text) {
  ++reported_;
  PrintText(con_, text, Ending::Zone);
  PrintText(con_, "error", Ending::Line);
}

void ConsoleReport::FileError(int) {
  ++reported_;
  PrintText(con_, std::string(" error in ") + bareName_ + " file", Ending::Line);
}

void ConsoleReport::AreaStored(int, int) {
  // Colour and place are set anew for every block, since a report in between may have moved the
  // cursor.
  SetColours(con_, fg_, kBlack);
  PlaceCursor(con_, 24, column_);
  PrintText(con_, "\xB1", Ending::None);
  if (++column_ > kCols) column_ = 1;
}

void ConsoleReport::CannotKeep(int lineNo, std::string_view what) {
  ++refused_;
  std::string where = bareName_ + (lineNo ? " line " + std::to_string(lineNo) : std::string()) + ": ";
  PrintText(con_, where, Ending::None);
  PrintText(con_, what, Ending::Line);
}

StartReports ReadMsgAreaCtl(Console& con, const Config& cfg, MsgAreaList& msgs) {
  ConsoleReport report(con, kLightRed, AreaFileLabel(cfg.MaximusPath, "msgarea"));
  ReadMsgAreaCtl(cfg, msgs, report);
  return {report.Reported(), report.Refused()};
}

StartReports ReadFileAreaCtl(Console& con, const Config& cfg, FileAreaList& files) {
  ConsoleReport report(con, kYellow, AreaFileLabel(cfg.MaximusPath, "filearea"));
  ReadFileAreaCtl(cfg, files, report);
  return {report.Reported(), report.Refused()};
}

bool SaveShowingFailure(Console& con, const SavePlan& plan, const std::function<void()>& save) {
  try {
    save();
    return true;
  } catch (const LaterSaveRefused& e) {
    ShowSaveRefused(con, NoticeName(e.file.empty() ? plan.target : e.file), e.problems);
    return false;
  } catch (const Failure& e) {
    // A failure that names no file is shown under the plan's target; exceptions of unrelated types
    // pass on to the caller.
    std::string name = e.file.empty() ? plan.target : e.file;
    ShowNotice(con, "Save failed: " + e.text, NoticeName(name));
    return false;
  }
}

bool WriteMsgAreaCtl(Console& con, const Config& cfg, MsgAreaList& msgs) {
  return SaveShowingFailure(con, AreaSavePlan(cfg.MaximusPath, "msgarea"), [&] { SaveMsgAreaCtl(cfg, msgs); });
}

bool WriteFileAreaCtl(Console& con, const Config& cfg, FileAreaList& files) {
  return SaveShowingFailure(con, AreaSavePlan(cfg.MaximusPath, "filearea"), [&] { SaveFileAreaCtl(cfg, files); });
}

}  // namespace qv
