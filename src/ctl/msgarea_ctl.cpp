// msgarea.ctl: keyword lines into message-area records and back.
#include "ctl/msgarea_ctl.h"

#include <algorithm>
#include <array>

#include "ctl/area_codec.h"
#include "ctl/ctl_lines.h"
#include "files/dos_files.h"
#include "records/field_table.h"

namespace qv {

namespace {

using A = LineAction;

// Keywords are known by one or two characters, never by the whole word, so
// "Access Normal" is a MsgAccess line and "AM..." sets Anonymous.
constexpr LineRule kMsgRules[] = {
    {{{1, "%"}}, A::Nothing},
    {{{1, "Aa"}, {2, "Cc"}}, A::Value, QV_MSG_FIELD(MsgAccess), 8},
    {{{1, "Aa"}, {2, "Ll"}}, A::SetFlag, QV_MSG_FIELD(Alias)},
    {{{1, "Aa"}, {2, "Rr"}}, A::Value, QV_MSG_FIELD(AreaName), 6},
    {{{1, "Aa"}, {2, "NnM"}}, A::SetFlag, QV_MSG_FIELD(Anonymous)},
    {{{1, "Aa"}}, A::FileError},
    {{{1, "Bb"}}, A::Nothing},
    {{{1, "Cc"}}, A::FlagAndPath, QV_MSG_FIELD(Conference), 11},
    {{{1, "Ee"}, {2, "Cc"}}, A::FlagAndPath, QV_MSG_FIELD(EchoMail), 9},
    {{{1, "Ee"}, {2, "NnM"}}, A::EndArea},
    {{{1, "Ee"}}, A::Nothing},
    {{{1, "Hh"}}, A::SetFlag, QV_MSG_FIELD(HighBitAllowed)},
    {{{1, "Ll"}}, A::FlagAndPath, QV_MSG_FIELD(Local), 6},
    {{{1, "Mm"}, {4, "Rr"}}, A::FlagAndPath, QV_MSG_FIELD(Matrix), 7},
    {{{1, "Mm"}, {4, "Aa"}}, A::Value, QV_MSG_FIELD(MsgAccess), 10},
    {{{1, "Mm"}, {4, "Bb"}}, A::Value, QV_MSG_FIELD(MsgBarricade), 13},
    {{{1, "Mm"}, {4, "Ii"}}, A::Value, QV_MSG_FIELD(MsgInfo), 8},
    {{{1, "Mm"}, {4, "Mm"}}, A::Value, QV_MSG_FIELD(MsgMenuName), 12},
    {{{1, "Mm"}, {4, "Nn"}}, A::Value, QV_MSG_FIELD(MsgName), 8},
    {{{1, "Mm"}, {4, "Oo"}}, A::Value, QV_MSG_FIELD(MsgOverride), 12},
    {{{1, "Mm"}}, A::Nothing},
    {{{1, "Nn"}}, A::SetFlag, QV_MSG_FIELD(NoRealNameKludge)},
    {{{1, "Oo"}}, A::Value, QV_MSG_FIELD(Origin), 7},
    {{{1, "Pp"}, {2, "Rr"}, {9, "Aa"}}, A::SetFlag, QV_MSG_FIELD(MsgSpareFlag)},
    {{{1, "Pp"}, {2, "Rr"}, {9, "Oo"}}, A::SetFlag, QV_MSG_FIELD(PrivateOnly)},
    {{{1, "Pp"}, {2, "Rr"}}, A::ReportFrom, {0, 0}, 9},
    {{{1, "Pp"}, {2, "Uu"}, {8, "Aa"}}, A::SetFlag, QV_MSG_FIELD(PublicAndPrivate)},
    {{{1, "Pp"}, {2, "Uu"}, {8, "Oo"}}, A::SetFlag, QV_MSG_FIELD(PublicOnly)},
    {{{1, "Pp"}, {2, "Uu"}}, A::ReportFrom, {0, 0}, 8},
    {{{1, "Pp"}}, A::Nothing},
    {{{1, "Rr"}, {7, "Nn"}}, A::SetFlag, QV_MSG_FIELD(ReadOnly)},
    {{{1, "Rr"}, {7, "Dd"}}, A::Value, QV_MSG_FIELD(RenumDays), 11},
    {{{1, "Rr"}, {7, "Mm"}}, A::Value, QV_MSG_FIELD(RenumMax), 10},
    {{{1, "Rr"}}, A::Nothing},
    {{{1, "Tt"}}, A::Value, QV_MSG_FIELD(Type), 5},
    {{{1, "Uu"}}, A::SetFlag, QV_MSG_FIELD(UseRealName)},
    {{{0, nullptr}}, A::ReportLine},
};

// Flag lines are written when the field's first byte is X, Value lines when it is not a blank, and
// Always lines whatever the record holds; Written makes the test.
enum class When { Always, Flag, Value };

struct BlockLine {
  const char* keyword;
  When when;
  FieldRef test;   // the flag or field that decides
  FieldRef value;  // printed after the keyword; width 0 for none
};

// Width 0 is what MsgAreaBlock takes as "print no value", so an opener or a fixed line can carry
// this in place of a real field.
constexpr FieldRef kNone{0, 0};

// The fixed block the writer produces, in the field table's earlier line
// order; the four type lines all print Path.
constexpr std::size_t kWrittenFields =
    std::count_if(kMsgFieldRows.begin(), kMsgFieldRows.end(), [](const FieldRow& f) { return f.earlierLine > 0; });
// Built at compile time by trying each line number in turn, so the block follows earlierLine and
// not the order of the table's rows. The array has two places beyond the counted rows, for the End
// Area line and the empty one; another fixed line needs the size raised with it. The opener
// becomes an Always line, so it is printed even when its field is blank.
constexpr auto kMsgBlock = [] {
  std::array<BlockLine, kWrittenFields + 2> out{};
  std::size_t n = 0;
  for (int line = 1; line <= 255; ++line)
    for (const FieldRow& f : kMsgFieldRows)
      if (f.earlierLine == line)
        out[n++] = {f.earlierWord, f.later == LaterWay::Opener ? When::Always : f.IsFlag() ? When::Flag : When::Value,
                    f.later == LaterWay::Opener ? kNone : f.field, f.earlierValue};
  out[n++] = {"End Area", When::Always, kNone, kNone};
  // The empty keyword comes out as a bare CR LF, which leaves a blank line after each block.
  out[n++] = {"", When::Always, kNone, kNone};
  return out;
}();

// Every field the reader's rules fill is one of the table's, or the spare
// flag that keeps a line the writer never writes.
constexpr bool RulesFillKnownFields() {
  // Rules without a field, such as Nothing or EndArea, have width 0 and are passed over.
  for (const LineRule& r : kMsgRules)
    if (r.field.width && !HasFieldRow(kMsgFieldRows, r.field) && r.field.offset != QV_MSG_FIELD(MsgSpareFlag).offset)
      return false;
  return true;
}
static_assert(RulesFillKnownFields());

// And every field of the table has a rule that fills it; the type lines
// fill the Path.
constexpr bool EveryFieldHasARule() {
  for (const FieldRow& f : kMsgFieldRows) {
    bool filled = false;
    // A rule counts only when offset and width both match. Path is the exception: no rule names
    // it, and the FlagAndPath rules fill it through their action.
    for (const LineRule& r : kMsgRules)
      filled = filled || (r.field.offset == f.field.offset && r.field.width == f.field.width) ||
               (r.action == A::FlagAndPath && f.field.offset == QV_MSG_FIELD(Path).offset);
    if (!filled) return false;
  }
  return true;
}
// With the assertion above, this stops the build when table and rules drift apart; a field written
// but never read would lose its value at the next read.
static_assert(EveryFieldHasARule());

// Looks at one byte only: a value that starts with a blank counts as empty, and a flag holding
// anything but X counts as unset.
bool Written(const MsgAreaRecord& rec, const BlockLine& l) {
  const char* p = reinterpret_cast<const char*>(&rec) + l.test.offset;
  switch (l.when) {
    case When::Always: return true;
    case When::Flag: return *p == 'X';
    case When::Value: return *p != ' ';
  }
  return false;
}

// The number goes into the buffer before the record is stored, so the stored copy carries it.
// Clearing comes last, or the fields of this area would show through in the next one. count refers
// to the list's own count, which the caller reports afterwards.
void StoreMsgArea(MsgAreaList& msgs, const std::string& ctlName) {
  int& count = msgs.count;
  count = NextAreaCount(count, ctlName);
  msgs.buffer.AreaNum.Set(count);
  StoreRecord(msgs, count);
  ClearRecord(msgs);
}

}  // namespace

// Fields gather in the list's buffer line by line, and only an End Area line turns them into a
// record; lines after the last End Area therefore add no area. The count goes on from what the
// list already holds.
std::uint64_t ReadEarlierMsgs(DosFile& file, const std::string& ctlName, MsgAreaList& msgs, CtlReport& report) {
  TextLineReader reader(file);
  MsgAreaRecord& rec = msgs.buffer;
  std::string raw;
  int lineNo = 0;
  while (reader.Next(raw)) {
    // Counted before blank lines are skipped, so the numbers in the report match the lines of the
    // file.
    ++lineNo;
    report.LineRead(lineNo, raw);
    // Rule positions count from the first character that is not a blank, so an indented keyword is
    // matched like any other. The view points into raw and lasts until the next line is read.
    std::string_view line = TrimLeadingBlanks(raw);
    if (line.empty()) continue;
    const LineRule& rule = FindRule<kMsgRules>(line);
    // Record and report are told together, so each field set from a line is also reported with
    // that line's number.
    auto set = [&](FieldRef field, std::string_view value) {
      SetField(rec, field, value);
      report.FieldSet(lineNo, field, value);
    };
    switch (rule.action) {
      case A::Nothing: break;
      case A::SetFlag: set(rule.field, "X"); break;
      case A::Value: set(rule.field, ValueFrom(line, rule.from)); break;
      // All type lines share the one Path. A block with both a Local and an EchoMail line ends
      // with both flags set but only the path of the later line.
      case A::FlagAndPath:
        set(rule.field, "X");
        set(QV_MSG_FIELD(Path), ValueFrom(line, rule.from));
        break;
      case A::EndArea:
        StoreMsgArea(msgs, ctlName);
        report.AreaStored(lineNo, msgs.count);
        break;
      case A::ReportLine: report.LineNotUnderstood(lineNo, line); break;
      case A::ReportFrom:
        // from counts from 1 and substr from 0. "Private Foo" with from 9 reports "Foo"; "Private"
        // alone has 7 characters, where substr(8) would throw, so an empty text is reported
        // instead.
        report.LineNotUnderstood(lineNo, line.size() >= rule.from ? line.substr(rule.from - 1u) : "");
        break;
      case A::FileError: report.FileError(lineNo); break;
    }
  }
  return reader.Hash();
}

std::string MsgAreaBlock(const MsgAreaRecord& rec) {
  std::string out;
  for (const BlockLine& l : kMsgBlock) {
    if (!Written(rec, l)) continue;
    out += l.keyword;
    // Nothing is put between keyword and value, so the blank that parts them has to be in the
    // keyword's own text.
    if (l.value.width) out += GetField(rec, l.value);
    out += "\r\n";
  }
  return out;
}

// Each record is loaded into the list's buffer, so whatever the buffer held before is lost.
// Records whose number is 0 or less are skipped and get no block.
void WriteEarlierMsgs(MsgAreaList& msgs, const std::function<void(std::string_view)>& add) {
  for (int n = 1; n <= msgs.count; ++n) {
    LoadRecord(msgs, n);
    if (msgs.buffer.AreaNum.Get() > 0) add(MsgAreaBlock(msgs.buffer));
  }
}

void ReadMsgAreaCtl(const Config& cfg, MsgAreaList& msgs, CtlReport& report) {
  ReadAreaCtl(cfg, "msgarea.ctl", msgs, report);
}

// The save takes the name without its extension, while the read above takes the full file name.
void SaveMsgAreaCtl(const Config& cfg, MsgAreaList& msgs) { SaveAreaCtl(cfg, "msgarea", msgs); }

}  // namespace qv
