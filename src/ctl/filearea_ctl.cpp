// filearea.ctl: keyword lines into file-area records and back.
#include "ctl/filearea_ctl.h"

#include <array>

#include "ctl/area_codec.h"
#include "ctl/ctl_lines.h"
#include "files/dos_files.h"
#include "records/field_table.h"

namespace qv {

namespace {

using A = LineAction;

// Unlike the message areas, any line beginning with E ends an area and an A
// line not understood is reported as a whole.
constexpr LineRule kFileRules[] = {
    {{{1, "%"}}, A::Nothing},
    {{{1, "Aa"}, {2, "Cc"}}, A::Value, QV_FILE_FIELD(FileSpare1), 8},
    {{{1, "Aa"}, {2, "Rr"}}, A::Value, QV_FILE_FIELD(AreaName), 6},
    {{{1, "Aa"}}, A::ReportLine},
    {{{1, "Bb"}}, A::Value, QV_FILE_FIELD(FileSpare2), 10},
    {{{1, "Ee"}}, A::EndArea},
    {{{1, "Dd"}}, A::Value, QV_FILE_FIELD(Download), 9},
    {{{1, "Ff"}, {5, "Aa"}}, A::Value, QV_FILE_FIELD(FileAccess), 11},
    {{{1, "Ff"}, {5, "Bb"}}, A::Value, QV_FILE_FIELD(FileBarricade), 14},
    {{{1, "Ff"}, {5, "Ii"}}, A::Value, QV_FILE_FIELD(FileInfo), 9},
    {{{1, "Ff"}, {5, "Mm"}}, A::Value, QV_FILE_FIELD(FileMenuName), 13},
    {{{1, "Ff"}, {5, "Ll"}}, A::Value, QV_FILE_FIELD(FileList), 9},
    {{{1, "Ff"}, {5, "Oo"}}, A::Value, QV_FILE_FIELD(FileOverride), 13},
    {{{1, "Ff"}}, A::Nothing},
    {{{1, "Uu"}}, A::Value, QV_FILE_FIELD(Upload), 7},
    {{{0, nullptr}}, A::ReportLine},
};

struct BlockLine {
  const char* keyword;
  FieldRef value;  // printed after the keyword; width 0 for none
  bool always;     // otherwise only when the value holds one
};

// The fixed block the writer produces, in the field table's earlier line
// order; Area is written even when blank.
constexpr auto kFileBlock = [] {
  std::array<BlockLine, kFileFieldRows.size() + 2> out{};
  std::size_t n = 0;
  for (int line = 1; line <= 255; ++line)
    for (const FieldRow& f : kFileFieldRows)
      if (f.earlierLine == line) out[n++] = {f.earlierWord, f.earlierValue, f.later == LaterWay::Opener};
  out[n++] = {"End Area", {0, 0}, true};
  out[n++] = {"", {0, 0}, true};
  return out;
}();

// Every field the reader's rules fill is one of the table's, or a spare
// that keeps a line the writer never writes.
constexpr bool RulesFillKnownFields() {
  for (const LineRule& r : kFileRules)
    if (r.field.width && !HasFieldRow(kFileFieldRows, r.field) && r.field.offset != QV_FILE_FIELD(FileSpare1).offset &&
        r.field.offset != QV_FILE_FIELD(FileSpare2).offset)
      return false;
  return true;
}
static_assert(RulesFillKnownFields());

// And every field of the table has a rule that fills it.
constexpr bool EveryFieldHasARule() {
  for (const FieldRow& f : kFileFieldRows) {
    bool filled = false;
    for (const LineRule& r : kFileRules) filled = filled || (r.field.offset == f.field.offset && r.field.width == f.field.width);
    if (!filled) return false;
  }
  return true;
}
static_assert(EveryFieldHasARule());

void StoreFileArea(FileAreaList& files, const std::string& ctlName) {
  int& count = files.count;
  count = NextAreaCount(count, ctlName);
  files.buffer.AreaNum.Set(count);
  StoreRecord(files, count);
  ClearRecord(files);
}

}  // namespace

std::uint64_t ReadEarlierFiles(DosFile& file, const std::string& ctlName, FileAreaList& files, CtlReport& report) {
  TextLineReader reader(file);
  std::string raw;
  int lineNo = 0;
  while (reader.Next(raw)) {
    ++lineNo;
    report.LineRead(lineNo, raw);
    std::string_view line = TrimLeadingBlanks(TrimTrailingBlanks(raw));
    if (line.empty()) continue;
    const LineRule& rule = FindRule<kFileRules>(line);
    switch (rule.action) {
      case A::Value: {
        std::string_view value = ValueFrom(line, rule.from);
        SetField(files.buffer, rule.field, value);
        report.FieldSet(lineNo, rule.field, value);
        break;
      }
      case A::EndArea:
        StoreFileArea(files, ctlName);
        report.AreaStored(lineNo, files.count);
        break;
      case A::ReportLine: report.LineNotUnderstood(lineNo, line); break;
      default: break;  // comments and lines passed over
    }
  }
  return reader.Hash();
}

std::string FileAreaBlock(const FileAreaRecord& rec) {
  std::string out;
  for (const BlockLine& l : kFileBlock) {
    std::string value = GetField(rec, l.value);
    if (!l.always && value[0] == ' ') continue;
    out += l.keyword;
    out += value;
    out += "\r\n";
  }
  return out;
}

void WriteEarlierFiles(FileAreaList& files, const std::function<void(std::string_view)>& add) {
  for (int n = 1; n <= files.count; ++n) {
    LoadRecord(files, n);
    if (files.buffer.AreaNum.Get() > 0) add(FileAreaBlock(files.buffer));
  }
}

void ReadFileAreaCtl(const Config& cfg, FileAreaList& files, CtlReport& report) {
  ReadAreaCtl(cfg, "filearea.ctl", files, report);
}

void SaveFileAreaCtl(const Config& cfg, FileAreaList& files) { SaveAreaCtl(cfg, "filearea", files); }

}  // namespace qv
