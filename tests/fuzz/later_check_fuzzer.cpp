// The first byte picks the kind (odd: msgarea.ctl, even: filearea.ctl);
// the rest is checked as that file in the later form, its paths handed to
// a checker that only looks at what it is given.
//
// Held: every finding names a line of the file, with a kind and a message
// of UTF-8 on one line; every path asked for is not empty and lies on a
// line of the file; the text form is one FILE:LINE: line per finding and a
// summary; the JSON form is well-formed.
#include <algorithm>
#include <sstream>
#include <vector>

#include "commands/later_check.h"
#include "fuzz_support.h"
#include "json_syntax.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const qv::LaterKind kind = (data[0] & 1) ? qv::LaterKind::Msg : qv::LaterKind::File;
  const std::string bytes(qv::fuzz::Bytes(data + 1, size - 1));
  const qv::LaterDocument doc = qv::ParseLaterForm(bytes, kind);
  const int lines = static_cast<int>(doc.lines.size());

  qv::DriveMap drives;
  qv::LaterPaths paths{"board/", drives, [&](const char*, qv::PathKind, const std::string& value, int line) {
                         QV_FUZZ_CHECK(!value.empty(), "an empty path is not looked for");
                         QV_FUZZ_CHECK(line >= 1 && line <= lines, "a path lies on a line of the file");
                       }};
  qv::CheckedFile file;
  file.path = kind == qv::LaterKind::Msg ? "max/msgarea.ctl" : "max/filearea.ctl";
  qv::CheckLaterCtl(doc, paths, file);
  QV_FUZZ_CHECK(file.areas == static_cast<int>(doc.blocks.size()) && file.lines == lines && file.laterSyntax,
                "the file is counted as read");
  for (const qv::Finding& f : file.findings) {
    QV_FUZZ_CHECK(f.line >= 1 && f.line <= lines, "a finding names a line of the file");
    QV_FUZZ_CHECK(*f.kind != '\0' && !f.message.empty(), "a finding has a kind and a message");
    QV_FUZZ_CHECK(f.message.find_first_of("\r\n") == std::string::npos, "a message stays on its line");
    QV_FUZZ_CHECK(qv::fuzz::JsonSyntax::Utf8(f.message), "a message is UTF-8");
  }
  std::stable_sort(file.findings.begin(), file.findings.end(),
                   [](const qv::Finding& a, const qv::Finding& b) { return a.line < b.line; });
  const std::vector<qv::CheckedFile> files = {file};
  std::ostringstream text;
  qv::PrintCheckText(files, text);
  const std::string out = text.str();
  QV_FUZZ_CHECK(std::count(out.begin(), out.end(), '\n') ==
                    static_cast<long>(file.findings.size()) + 1,
                "one text line per finding, then the summary");
  std::ostringstream json;
  qv::PrintCheckJson(files, json);
  QV_FUZZ_CHECK(qv::fuzz::JsonSyntax::Valid(json.str()), "the JSON form is well-formed");
  return 0;
}
