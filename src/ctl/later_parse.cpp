// The later form read into lines, blocks and divisions, every byte kept.
#include <cstring>
#include <limits>
#include <utility>

#include "ctl/later_form.h"
#include "ctl/later_tables.h"
#include "base/failure.h"

namespace qv {

namespace {

using namespace later;

// Counts the indentations seen, for the one most lines use (the first seen
// of those tied). A file of ever new indentations stops counting new ones.
class IndentCount {
 public:
  void Add(std::string_view indent) {
    for (auto& [s, n] : seen_)
      if (SameBytes(s, indent)) {
        ++n;
        return;
      }
    if (seen_.size() < 64) seen_.emplace_back(indent, 1);
  }
  std::string Most(const char* fallback) const {
    const std::pair<std::string_view, int>* best = nullptr;
    for (const auto& p : seen_)
      if (!best || p.second > best->second) best = &p;
    return best ? std::string(best->first) : std::string(fallback);
  }

 private:
  std::vector<std::pair<std::string_view, int>> seen_;
};

void SplitLines(LaterDocument& doc) {
  const std::string& b = doc.bytes;
  std::size_t crlf = 0, lf = 0;
  doc.lines.reserve(b.size() / 8 + 1);  // pages never touched cost nothing
  for (std::size_t at = 0; at < b.size();) {
    auto* found = static_cast<const char*>(std::memchr(b.data() + at, '\n', b.size() - at));
    std::size_t nl = found ? static_cast<std::size_t>(found - b.data()) : std::string::npos;
    LaterLine l{static_cast<std::uint32_t>(at), 0, 0};
    if (nl == std::string::npos) {
      l.size = static_cast<std::uint32_t>(b.size() - at);
      at = b.size();
    } else {
      bool cr = nl > at && b[nl - 1] == '\r';
      l.size = static_cast<std::uint32_t>(nl - at - (cr ? 1 : 0));
      l.endSize = cr ? 2 : 1;
      ++(cr ? crlf : lf);
      at = nl + 1;
    }
    doc.lines.push_back(l);
  }
  doc.lineEnd = crlf > lf ? "\r\n" : "\n";
}

// Reads the lines one at a time into blocks and divisions.
class Reader {
 public:
  explicit Reader(LaterDocument& doc) : doc_(doc), form_(WordsOf(doc.kind)) {
    doc_.divisions.emplace_back();
  }

  void Line(std::uint32_t i) {
    std::string_view line = doc_.Line(i);
    std::size_t at = SkipBlanks(line, 0);
    if (at == line.size() || IsCommentStart(line[at])) return;
    // Two words decide what a line is; the rest are its value.
    Word words[2];
    std::size_t next = at, count = 0;
    while (count < 2 && NextWord(line, next, words[count])) ++count;
    FirstWord kind = ClassifyWord(form_, line.substr(words[0].begin, words[0].size));
    LineWord what = kind.what;
    if (what == LineWord::Area) return Open(i, line, words);
    if (what == LineWord::End && count > 1 && SameWord(line.substr(words[1].begin, words[1].size), form_.area))
      return Close(i);
    bool divBegin = what == LineWord::DivBegin, divEnd = what == LineWord::DivEnd;
    if (open_ < 0) {
      if (divBegin) Enter(count > 1 ? line.substr(words[1].begin, words[1].size) : "");
      if (divEnd && !stack_.empty()) stack_.pop_back();
      return;
    }
    LaterBlock& b = doc_.blocks[static_cast<std::size_t>(open_)];
    if (divBegin || divEnd || what == LineWord::Include) {
      Problem(i + 1, std::string(line.substr(words[0].begin, words[0].size)) + " inside area " + Name(b) +
                     (divBegin || divEnd ? ", before its End " : ", which would split it across files; End ") +
                     form_.area + " first");
    }
    inner_.Add(line.substr(0, at));
    Keyword(i, kind, line, words[0], count > 1 ? &words[1] : nullptr, b);
  }

  void Finish() {
    if (open_ >= 0) Unclosed(static_cast<std::uint32_t>(doc_.lines.size() - 1));
    doc_.blockIndent = openers_.Most("");
    doc_.fieldIndent = inner_.Most("    ");
  }

 private:
  void Open(std::uint32_t i, std::string_view line, const Word* words) {
    if (open_ >= 0) Unclosed(i - 1);
    open_ = static_cast<std::int32_t>(doc_.blocks.size());
    LaterBlock& b = doc_.blocks.emplace_back();
    b.first = b.last = i;
    b.division = stack_.empty() ? 0 : stack_.back();
    b.values.reserve(8);
    b.values.push_back(Value(0, i, line, SkipBlanks(line, words[0].begin + words[0].size)));
    openers_.Add(line.substr(0, words[0].begin));
  }

  void Close(std::uint32_t i) {
    if (open_ < 0) return;  // a stray End stays where it is, in no block
    LaterBlock& b = doc_.blocks[static_cast<std::size_t>(open_)];
    b.last = i;
    b.closed = true;
    open_ = -1;
  }

  void Unclosed(std::uint32_t last) {
    LaterBlock& b = doc_.blocks[static_cast<std::size_t>(open_)];
    b.last = last;
    Problem(b.first + 1, "area " + Name(b) + " has no End " + form_.area + " line");
    open_ = -1;
  }

  void Enter(std::string_view name) {
    std::string path = stack_.empty() ? std::string() : doc_.divisions[stack_.back()] + ".";
    path += name;
    stack_.push_back(static_cast<std::uint32_t>(doc_.divisions.size()));
    doc_.divisions.push_back(std::move(path));
  }

  void Keyword(std::uint32_t i, FirstWord kind, std::string_view line, const Word& first, const Word* second,
               LaterBlock& b) {
    std::size_t from = 0;
    const KeywordRow* row = FindRow(form_, kind, line, first, second, from);
    if (!row) return Note(b, i, line, first, SkipBlanks(line, first.begin + first.size));
    if (row->role == Role::Style) {
      if (b.styleLine >= 0) return Twice(b, i, row->word, static_cast<std::uint32_t>(b.styleLine));
      b.styleLine = static_cast<std::int32_t>(i);
      Word w{0, 0};
      for (std::size_t at = first.begin + first.size; NextWord(line, at, w);)
        if (!FindStyleWord(line.substr(w.begin, w.size)))
          b.notes.push_back({std::string(line.substr(first.begin, first.size)), std::string(line.substr(w.begin, w.size)),
                             static_cast<int>(i + 1)});
      return;
    }
    auto n = static_cast<std::uint8_t>(row - form_.rows.data());
    for (const LaterValueLine& v : b.values) {
      if (v.row != n) continue;
      if (row->repeats) return Note(b, i, line, first, from);
      return Twice(b, i, row->word, v.line);
    }
    b.values.push_back(Value(n, i, line, from));
  }

  LaterValueLine Value(std::uint8_t row, std::uint32_t i, std::string_view line, std::size_t from) {
    std::string_view v = TrimBlanks(line.substr(from));
    std::size_t begin = v.empty() ? line.size() : from;
    return {row, i, static_cast<std::uint32_t>(doc_.lines[i].begin + begin), static_cast<std::uint32_t>(v.size())};
  }

  void Note(LaterBlock& b, std::uint32_t i, std::string_view line, const Word& keyword, std::size_t from) {
    b.notes.push_back({std::string(line.substr(keyword.begin, keyword.size)), std::string(TrimBlanks(line.substr(from))),
                       static_cast<int>(i + 1)});
  }

  void Twice(const LaterBlock& b, std::uint32_t i, const char* keyword, std::uint32_t earlier) {
    Problem(i + 1, std::string(keyword) + " given twice in area " + Name(b) + " (lines " +
                       std::to_string(earlier + 1) + " and " + std::to_string(i + 1) + ")");
  }

  std::string Name(const LaterBlock& b) const {
    const LaterValueLine& v = b.values[0];
    return std::string(std::string_view(doc_.bytes).substr(v.begin, v.size)) + " (line " + std::to_string(b.first + 1) +
           ")";
  }

  void Problem(std::uint32_t line, std::string what) { doc_.problems.push_back({static_cast<int>(line), std::move(what)}); }

  LaterDocument& doc_;
  const FormWords& form_;
  std::int32_t open_ = -1;
  std::vector<std::uint32_t> stack_;  // the divisions entered, innermost last
  IndentCount openers_, inner_;
};

}  // namespace

bool IsLaterForm(std::string_view bytes) {
  static constexpr const char* kOpeners[] = {"MsgArea", "FileArea", "MsgDivisionBegin", "FileDivisionBegin"};
  for (std::size_t at = 0; at < bytes.size();) {
    std::size_t nl = bytes.find('\n', at);
    std::string_view line = bytes.substr(at, nl == std::string_view::npos ? std::string_view::npos : nl - at);
    at = nl == std::string_view::npos ? bytes.size() : nl + 1;
    std::size_t b = SkipBlanks(line, 0);
    if (b == line.size() || IsCommentStart(line[b])) continue;
    std::string_view word = line.substr(b, SkipWord(line, b) - b);
    for (const char* w : kOpeners)
      if (SameWord(word, w)) return true;
    return false;
  }
  return false;
}

LaterDocument ParseLaterForm(std::string bytes, LaterKind kind) {
  if (bytes.size() >= std::numeric_limits<std::uint32_t>::max()) Fail("File too large");
  LaterDocument doc;
  doc.kind = kind;
  doc.bytes = std::move(bytes);
  SplitLines(doc);
  Reader reader(doc);
  for (std::uint32_t i = 0; i < doc.lines.size(); ++i) reader.Line(i);
  reader.Finish();
  return doc;
}

}  // namespace qv
