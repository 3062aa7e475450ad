// What the three tosser-list targets hold, each for its own form. The input
// is the list named, and after a first NUL byte the file "inc" it may
// include; both are read from memory.
//
// Held: every area and every problem is at a line of a file that was read;
// an area's words are the words of its line, its tag the word the form puts
// it in; the comparison with a board made from the list points at areas
// that exist; its findings print as well-formed JSON, each at a line of its
// file. Lines planned for new echoes go into files of the list after lines
// they have; the files with them hold every byte they held, in order, and
// read back with the old areas as they were and each new one where the
// plan put it, with its tag and storage.
#pragma once

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "commands/check_report.h"
#include "commands/tosser_check.h"
#include "fuzz_support.h"
#include "json_syntax.h"
#include "tosser/tosser_lines.h"

namespace qv::fuzz {

inline TosserList ReadFromMemory(TosserFormat format, const std::map<std::string, std::string>& files) {
  return ReadTosserList(format, "list", [&](const std::string& name) -> std::optional<std::string> {
    auto it = files.find(name);
    if (it == files.end()) return std::nullopt;
    return it->second;
  });
}

inline void CheckAreasAtTheirLines(const TosserList& list) {
  for (const TosserArea& a : list.areas) {
    QV_FUZZ_CHECK(a.file < list.files.size(), "an area is in a file that was read");
    const TosserFile& f = list.files[a.file];
    QV_FUZZ_CHECK(a.line >= 1 && static_cast<std::size_t>(a.line) <= f.lines.size(), "an area is at a line of its file");
    std::string_view line = f.Line(static_cast<std::size_t>(a.line - 1));
    QV_FUZZ_CHECK(a.words.size() >= 2, "an area's line has its words");
    for (const TosserWord& w : a.words)
      QV_FUZZ_CHECK(line.substr(w.begin, w.text.size()) == w.text, "each word stands in the line where it says");
    const std::string& tagWord = a.words[1].text;
    QV_FUZZ_CHECK(a.tag == tagWord, "the tag is the second word");
    QV_FUZZ_CHECK(a.flagsAt <= a.words.size() && a.nodesAt <= a.words.size(), "flags and nodes are among the words");
  }
  for (const TosserProblem& p : list.problems) {
    QV_FUZZ_CHECK(p.file < list.files.size(), "a problem is in a file that was read");
    QV_FUZZ_CHECK(p.line >= 0 && static_cast<std::size_t>(p.line) <= list.files[p.file].lines.size(),
                  "a problem is at a line of its file");
  }
}

// A board of every other area's tag, every third of them at another place,
// and one echo area the list lacks.
inline std::vector<BoardEcho> BoardOf(const TosserList& list) {
  std::vector<BoardEcho> board;
  for (std::size_t i = 0; i < list.areas.size(); i += 2) {
    BoardEcho e;
    e.tag = e.name = list.areas[i].tag;
    e.path = list.areas[i].path;
    e.host = (i % 3 ? "/else/" : "/h/") + e.path;
    e.storage = i % 4 ? Storage::Msg : Storage::Squish;
    e.echo = true;
    e.line = e.tagLine = e.pathLine = e.styleLine = static_cast<int>(board.size() + 1);
    board.push_back(std::move(e));
  }
  BoardEcho only;
  only.tag = only.name = "BOARDONLY";
  only.host = "/h/msg/boardonly";
  only.echo = true;
  only.line = only.tagLine = only.pathLine = only.styleLine = static_cast<int>(board.size() + 1);
  board.push_back(only);
  return board;
}

inline void CheckFindings(TosserSide& side) {
  for (const TosserArea& a : side.list.areas) side.hosts.push_back(a.passthrough ? "" : "/h/" + a.path);
  side.matches = CompareWithTosser(side.board.areas, side.list, side.hosts);
  for (const TosserMatch& m : side.matches) {
    QV_FUZZ_CHECK(m.board < static_cast<int>(side.board.areas.size()), "a match names a board area that exists");
    QV_FUZZ_CHECK(m.tosser < static_cast<int>(side.list.areas.size()), "a match names a list area that exists");
    QV_FUZZ_CHECK(m.board >= 0 || m.tosser >= 0, "a match names one side at least");
  }
  std::vector<CheckedFile> files = TosserFindings(side);
  for (std::size_t f = 0; f < files.size(); ++f) {
    int lines = f < side.list.files.size() ? static_cast<int>(side.list.files[f].lines.size())
                                           : static_cast<int>(side.board.areas.size());
    for (const Finding& x : files[f].findings) QV_FUZZ_CHECK(x.line >= 0 && x.line <= lines, "a finding is at a line");
  }
  std::ostringstream json;
  PrintCheckJson(files, json);
  QV_FUZZ_CHECK(JsonSyntax::Valid(json.str()), "the findings print as well-formed JSON");
}

inline void CheckAddedLines(const TosserList& list, const std::map<std::string, std::string>& files) {
  const std::vector<NewTosserEcho> echoes = {
      {"NEWA", "/h/msg/newa", Storage::Squish, "A new one"},
      {"newb", "/h/msg/newb", Storage::Msg, ""},
      {"NEWC", "/h/msg/newc", Storage::Jam, "Jam \"quoted\""},
  };
  TosserLinePlan plan = PlanTosserLines(list, echoes);
  std::map<std::string, std::string> after = files;
  for (std::size_t f = 0; f < list.files.size(); ++f) {
    const TosserFile& file = list.files[f];
    std::string bytes = WithAddedLines(file, f, plan.lines);
    // Without the new lines (and the end a last line may have gained) the
    // bytes are the old ones.
    std::string left;
    std::size_t at = 0;
    int lineNo = 0;
    while (at < bytes.size()) {
      std::size_t end = bytes.find('\n', at);
      std::size_t next = end == std::string::npos ? bytes.size() : end + 1;
      ++lineNo;
      bool added = false;
      for (const AddedTosserLine& l : plan.lines) added |= l.file == f && l.line == lineNo;
      if (!added) left.append(bytes, at, next - at);
      at = next;
    }
    std::string_view gained = std::string_view(left).substr(std::min(left.size(), file.bytes.size()));
    QV_FUZZ_CHECK(left.starts_with(file.bytes) && (gained.empty() || gained == file.lineEnd || gained == "\r\n"),
                  "every old byte is kept, in order");
    after[file.name] = bytes;
  }
  for (const AddedTosserLine& l : plan.lines) {
    QV_FUZZ_CHECK(l.file < list.files.size(), "a new line goes into a file of the list");
    QV_FUZZ_CHECK(l.after >= 0 && static_cast<std::size_t>(l.after) <= list.files[l.file].lines.size(),
                  "a new line follows a line the file has");
  }
  TosserList again = ReadFromMemory(list.format, after);
  QV_FUZZ_CHECK(again.areas.size() == list.areas.size() + plan.lines.size(), "each new line reads as one area");
  for (const AddedTosserLine& l : plan.lines) {
    const NewTosserEcho& e = echoes[static_cast<std::size_t>(l.echo)];
    const TosserArea* found = nullptr;
    for (const TosserArea& a : again.areas)
      if (a.file == l.file && a.line == l.line) found = &a;
    QV_FUZZ_CHECK(found != nullptr, "a new line is an area where the plan puts it");
    QV_FUZZ_CHECK(found->tag == e.tag, "a new area has its tag");
    QV_FUZZ_CHECK(found->storage == e.storage, "a new area has its storage");
    QV_FUZZ_CHECK(!found->passthrough && found->kind == TosserKind::Echo, "a new area is an echo with a base");
  }
  std::size_t k = 0;
  for (const TosserArea& a : again.areas) {
    bool added = false;
    for (const AddedTosserLine& l : plan.lines) added |= a.file == l.file && a.line == l.line;
    if (added) continue;
    QV_FUZZ_CHECK(k < list.areas.size(), "no more old areas than there were");
    const TosserArea& old = list.areas[k++];
    QV_FUZZ_CHECK(old.tag == a.tag && old.path == a.path && old.storage == a.storage, "an old area reads as it did");
  }
}

inline void CheckList(TosserFormat format, const std::uint8_t* data, std::size_t size) {
  std::string_view all = Bytes(data, size);
  std::size_t nul = all.find('\0');
  std::map<std::string, std::string> files{{"list", std::string(all.substr(0, nul))}};
  if (nul != std::string_view::npos) files["inc"] = std::string(all.substr(nul + 1));
  TosserSide side;
  side.list = ReadFromMemory(format, files);
  QV_FUZZ_CHECK(!side.list.files.empty() && side.list.files[0].bytes == files["list"], "the list named is read first");
  CheckAreasAtTheirLines(side.list);
  side.board.ctl = "msgarea.ctl";
  side.board.areas = BoardOf(side.list);
  CheckFindings(side);
  CheckAddedLines(side.list, files);
}

}  // namespace qv::fuzz
