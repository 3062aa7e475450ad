// msgarea.ctl or filearea.ctl as any bytes (bit 0 of the first byte picks
// which; the rest is the file), read with the check's collecting report,
// then its findings built and printed as the check prints them.
//
// Held: every finding names a line of the file and they come in line order,
// each with a kind and a message in UTF-8 on one line; the lines the report
// gives each stored field lie within the file; the reader stops only at a
// full list; a save that drops lines has its one finding, unless the file is
// in the later syntax, which is one finding alone; the text form is one
// FILE:LINE: line per finding and a summary; the JSON form is well-formed.
#include <algorithm>
#include <filesystem>
#include <sstream>
#include <vector>

#include "base/failure.h"
#include "commands/check_report.h"
#include "commands/ctl_survey.h"
#include "config/config.h"
#include "ctl/filearea_ctl.h"
#include "ctl/msgarea_ctl.h"
#include "fuzz_support.h"
#include "json_syntax.h"
#include "records/area_lists.h"

namespace {

// The board in the scratch directory, both work files kept open and
// emptied for each read.
struct Board {
  qv::Config cfg;
  qv::MsgAreaList msgs;
  qv::FileAreaList files;

  Board() {
    qv::fuzz::EnterScratchDir();
    std::filesystem::create_directory("max");
    cfg.MaximusPath = "max\\";
    msgs.work.Open(qv::kMsgWorkFile, qv::kMsgRecordSize);
    files.work.Open(qv::kFileWorkFile, qv::kFileRecordSize);
  }

  // The areas read; the survey finished.
  int Read(bool msg, std::string_view ctl, qv::CtlSurvey& survey) {
    const char* work = msg ? qv::kMsgWorkFile : qv::kFileWorkFile;
    int& count = msg ? msgs.count : files.count;
    qv::fuzz::PutFile(msg ? "max/msgarea.ctl" : "max/filearea.ctl", ctl);
    if (::truncate(work, 0) != 0) std::abort();
    count = 0;
    try {
      if (msg) qv::ReadMsgAreaCtl(cfg, msgs, survey);
      else qv::ReadFileAreaCtl(cfg, files, survey);
    } catch (const qv::Failure&) {
      QV_FUZZ_CHECK(count == qv::kMaxAreas, "the reader stops only at a full list");
    }
    survey.Finish();
    return count;
  }
};

void CheckFindings(const std::vector<qv::Finding>& findings, const qv::CtlSurvey& survey, int lines) {
  int last = 0;
  bool dropped = false;
  for (const qv::Finding& f : findings) {
    QV_FUZZ_CHECK(f.line >= 1 && f.line <= lines, "a finding names a line of the file");
    QV_FUZZ_CHECK(f.line >= last, "findings come in line order");
    last = f.line;
    QV_FUZZ_CHECK(*f.kind != '\0' && !f.message.empty(), "a finding has a kind and a message");
    QV_FUZZ_CHECK(f.message.find_first_of("\r\n") == std::string::npos, "a message stays on its line");
    QV_FUZZ_CHECK(qv::fuzz::JsonSyntax::Utf8(f.message), "a message is UTF-8");
    dropped = dropped || std::string_view(f.kind) == "dropped";
  }
  if (survey.LaterSyntax())
    QV_FUZZ_CHECK(findings.size() == 1, "the later syntax is one finding alone");
  else
    QV_FUZZ_CHECK(dropped == (survey.Dropped().Total() > 0), "lines a save drops have their finding");
}

void CheckOutput(const qv::CheckedFile& file) {
  const std::vector<qv::CheckedFile> files = {file};
  std::ostringstream text;
  qv::PrintCheckText(files, text);
  std::string out = text.str();
  std::size_t at = 0;
  for (const qv::Finding& f : file.findings) {
    std::string head = file.path + ":" + std::to_string(f.line) + ": ";
    QV_FUZZ_CHECK(out.compare(at, head.size(), head) == 0, "a text line begins FILE:LINE:");
    at = out.find('\n', at) + 1;
  }
  QV_FUZZ_CHECK(out.compare(at, std::string::npos, qv::CheckSummary(files) + "\n") == 0,
                "one text line per finding, then the summary");
  std::ostringstream json;
  qv::PrintCheckJson(files, json);
  QV_FUZZ_CHECK(qv::fuzz::JsonSyntax::Valid(json.str()), "the JSON form is well-formed");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Board board;
  if (size == 0) return 0;
  const bool msg = (data[0] & 1) == 0;
  const std::string_view ctl = qv::fuzz::Bytes(data + 1, size - 1);
  const int lines = qv::fuzz::LineEnds(ctl) + 1;
  const char* bareName = msg ? "msgarea.ctl" : "filearea.ctl";
  const std::span<const qv::NamedField> names = msg ? qv::MsgFieldNames() : qv::FileFieldNames();

  qv::CtlSurvey survey(bareName, names);
  const int areas = board.Read(msg, ctl, survey);
  QV_FUZZ_CHECK(survey.LinesRead() <= lines, "the reader reads no line the file lacks");
  for (int n = 1; n <= areas; ++n)
    for (std::size_t f = 0; f < names.size(); ++f) {
      int line = survey.FieldLine(n, static_cast<int>(f));
      QV_FUZZ_CHECK(line >= 0 && line <= lines, "a field's line lies within the file");
    }

  qv::CheckedFile file;
  file.path = std::string("max/") + bareName;
  file.areas = areas;
  file.lines = survey.LinesRead();
  file.laterSyntax = survey.LaterSyntax();
  file.findings = qv::FileFindings(survey, bareName, areas);
  CheckFindings(file.findings, survey, lines);
  CheckOutput(file);
  return 0;
}
