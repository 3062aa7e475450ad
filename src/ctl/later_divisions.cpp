// The later form's divisions, as later_divisions.h tells.
#include "ctl/later_divisions.h"

#include <algorithm>
#include <unordered_map>

#include "ctl/later_form.h"
#include "ctl/later_layout.h"
#include "ctl/later_tables.h"

namespace qv {

using later::Layout;

namespace {

// A begin line's words: keyword, name, ACS, display file, then the
// description, the rest of the line less its closing blanks. Each as
// [begin, end) in the line; begin == end where the line stops before it.
struct BeginWords {
  std::size_t at[4][2] = {};
  std::size_t descBegin = 0, descEnd = 0;
  std::string_view Word(std::string_view line, int k) const { return line.substr(at[k][0], at[k][1] - at[k][0]); }
};

BeginWords SplitBegin(std::string_view line) {
  BeginWords w;
  std::size_t i = 0;
  for (int k = 0; k < 4; ++k) {
    i = later::SkipBlanks(line, i);
    w.at[k][0] = i;
    i = later::SkipWord(line, i);
    w.at[k][1] = i;
  }
  w.descBegin = later::SkipBlanks(line, i);
  w.descEnd = line.size();
  while (w.descEnd > w.descBegin && later::IsBlank(line[w.descEnd - 1])) --w.descEnd;
  return w;
}

std::string DisplayOf(std::string_view word) { return word == "." ? std::string() : std::string(word); }

// The lines that hold each read division's begin and end lines.
struct Spans {
  std::vector<std::uint32_t> begins, ends;
};

}  // namespace

AreaDivisions LaterDivisionModel(const LaterDocument& doc) {
  AreaDivisions divs;
  divs.present = true;
  divs.rules = {.nests = true, .blanksInNames = false, .acsRequired = true};
  if (doc.divisions.size() <= 1) return divs;
  const Layout layout(doc);
  for (const later::DivisionLine& l : layout.DivisionLines()) {
    if (!l.begin || l.after >= doc.divisions.size()) continue;
    const std::string& whole = doc.divisions[l.after];
    if (divs.FindId(whole) >= 0) continue;  // opened again further on
    // A begin line without a name makes no division an editor could name;
    // it and those inside it stay as the file has them.
    if (whole.empty() || whole.front() == '.' || whole.back() == '.' || whole.find("..") != std::string::npos) continue;
    AreaDivision d;
    d.source = static_cast<int>(l.after);
    d.id = whole;
    std::size_t dot = whole.rfind('.');
    d.name = dot == std::string::npos ? whole : whole.substr(dot + 1);
    d.parent = dot == std::string::npos ? -1 : divs.FindId(whole.substr(0, dot));
    if (dot != std::string::npos && d.parent < 0) continue;  // a period in a name of the file: not ours to edit
    std::string_view line = doc.Line(l.line);
    BeginWords w = SplitBegin(line);
    d.acs = std::string(w.Word(line, 2));
    d.displayFile = DisplayOf(w.Word(line, 3));
    d.description = std::string(line.substr(w.descBegin, w.descEnd - w.descBegin));
    divs.all.push_back(std::move(d));
  }
  return divs;
}

namespace {

class Stager {
 public:
  Stager(const LaterDocument& doc, const AreaDivisions& divs, const LaterSlots& slots)
      : doc_(doc), divs_(divs), slots_(slots), layout_(doc), form_(later::WordsOf(doc.kind)) {}

  StagedLater Run() {
    const std::size_t n = doc_.lines.size();
    drop_.assign(n, false);
    before_.assign(n + 1, {});
    Learn();
    for (std::size_t i = 0; i < divs_.all.size(); ++i) {
      const AreaDivision& d = divs_.all[i];
      if (d.source < 0) continue;
      if (d.removed) Remove(static_cast<int>(i));
      else if (d.edited) Rewrite(static_cast<int>(i));
    }
    for (std::size_t i = 0; i < divs_.all.size(); ++i) {
      const AreaDivision& d = divs_.all[i];
      if (d.source < 0 && !d.removed && (d.parent < 0 || divs_.all[static_cast<std::size_t>(d.parent)].source >= 0)) Add(static_cast<int>(i));
    }
    StagedLater out;
    out.problems = std::move(problems_);
    if (!out.problems.empty()) return out;
    LaterDocument staged = ParseLaterForm(Bytes(), doc_.kind);
    ReadBack(staged);
    out.problems = std::move(problems_);
    if (out.problems.empty()) out.doc = std::move(staged);
    return out;
  }

 private:
  // Where each read division's lines are, and how the file writes them.
  void Learn() {
    spans_.assign(doc_.divisions.size(), {});
    for (const later::DivisionLine& l : layout_.DivisionLines()) {
      if (l.begin && l.after < spans_.size()) spans_[l.after].begins.push_back(l.line);
      if (!l.begin && l.before < spans_.size()) spans_[l.before].ends.push_back(l.line);
      std::string_view line = doc_.Line(l.line);
      std::size_t at = later::SkipBlanks(line, 0);
      std::string word(line.substr(at, later::SkipWord(line, at) - at));
      // The depth the line itself stands at: outside the division it ends.
      std::size_t depth = Layout::Depth(doc_.divisions[l.begin ? l.before : l.after]);
      if (indentAt_.size() <= depth) indentAt_.resize(depth + 1, "\x01");
      if (indentAt_[depth] == "\x01") indentAt_[depth] = std::string(line.substr(0, at));
      std::string& spelled = l.begin ? beginWord_ : endWord_;
      if (spelled.empty()) spelled = word;
    }
    if (beginWord_.empty()) beginWord_ = form_.divBegin;
    if (endWord_.empty()) endWord_ = form_.divEnd;
  }

  std::vector<std::size_t> SourcesOf(int d) const {
    std::vector<std::size_t> out;
    for (std::size_t k = 1; k < doc_.divisions.size(); ++k)
      if (doc_.divisions[k] == divs_.all[static_cast<std::size_t>(d)].id) out.push_back(k);
    return out;
  }

  std::string Name(int d) const { return "division " + divs_.Whole(d); }

  void Rewrite(int d) {
    const AreaDivision& m = divs_.all[static_cast<std::size_t>(d)];
    // Only what the sysop changed, from the values the first line gave:
    // the other lines of a division opened again keep the rest of theirs.
    const AreaDivision first = Read(d);
    for (std::size_t k : SourcesOf(d))
      for (std::uint32_t line : spans_[k].begins) Replace(line, Rewritten(d, first, m, line));
  }

  std::string Rewritten(int d, const AreaDivision& first, const AreaDivision& m, std::uint32_t line) {
    std::string_view l = doc_.Line(line);
    BeginWords w = SplitBegin(l);
    const bool hadDesc = w.descEnd > w.descBegin;
    std::string want[3] = {first.name != m.name ? m.name : std::string(w.Word(l, 1)),
                           first.acs != m.acs ? m.acs : std::string(w.Word(l, 2)),
                           first.displayFile != m.displayFile ? (m.displayFile.empty() ? "." : m.displayFile)
                                                              : std::string(w.Word(l, 3))};
    std::string desc = first.description != m.description ? m.description
                                                           : std::string(l.substr(w.descBegin, w.descEnd - w.descBegin));
    // What the line holds already stays as it is; what the sysop gave must fit it.
    const std::pair<const std::string*, const std::string*> words[3] = {
        {&first.name, &m.name}, {&first.acs, &m.acs}, {&first.displayFile, &m.displayFile}};
    for (const auto& [was, now] : words)
      if (*was != *now && now->find_first_of(" \t\r\n") != std::string::npos)
        Problem(line + 1, Name(d) + ": a word of its line would hold a blank");
    if (first.description != m.description && m.description.find_first_of("\r\n") != std::string::npos)
      Problem(line + 1, Name(d) + ": its description holds a line end");
    if (want[1].empty() && (!want[2].empty() || !desc.empty())) Problem(line + 1, Name(d) + ": its line needs an ACS");
    if (want[2].empty() && !desc.empty()) want[2] = ".";
    // Each word after the separator the line has before it; a word the
    // line lacks after one blank.
    std::string out(l.substr(0, w.at[0][1]));
    std::size_t cur = w.at[0][1];
    for (int k = 0; k < 3; ++k) {
      std::size_t b = w.at[k + 1][0], e = w.at[k + 1][1];
      if (want[k].empty()) continue;
      out += b < e ? std::string(l.substr(cur, b - cur)) : std::string(" ");
      out += want[k];
      if (b < e) cur = e;
    }
    std::string_view tail = hadDesc ? l.substr(w.descEnd) : l.substr(std::min(cur, l.size()));
    if (!desc.empty()) out += (hadDesc && w.descBegin > cur ? std::string(l.substr(cur, w.descBegin - cur)) : " ") + desc;
    out += tail;
    return out;
  }

  // The model's values as the file gave them: a fresh read of its lines.
  const AreaDivision& Read(int d) {
    if (!read_) read_ = LaterDivisionModel(doc_);
    int r = read_->FindId(divs_.all[static_cast<std::size_t>(d)].id);
    return r >= 0 ? read_->all[static_cast<std::size_t>(r)] : divs_.all[static_cast<std::size_t>(d)];
  }

  void Remove(int d) {
    const std::vector<std::size_t> sources = SourcesOf(d);
    for (std::size_t k : sources) {
      const Spans& s = spans_[k];
      for (std::size_t j = 0; j < s.begins.size(); ++j) {
        std::uint32_t begin = s.begins[j];
        std::uint32_t end = j < s.ends.size() ? s.ends[j] : static_cast<std::uint32_t>(doc_.lines.size() - 1);
        if (j >= s.ends.size()) {
          Problem(begin + 1, Name(d) + " has no end line: it cannot be removed");
          continue;
        }
        StillInside(d, begin, end);
        bool onlyBlank = true;
        for (std::uint32_t i = begin + 1; i < end; ++i) onlyBlank = onlyBlank && (drop_[i] || layout_.BlankLine(i));
        drop_[begin] = drop_[end] = true;
        // Comments inside stay where they stand, parted from what is around
        // them as they were; an empty division goes with one blank line.
        if (!onlyBlank) continue;
        for (std::uint32_t i = begin + 1; i < end; ++i) drop_[i] = true;
        OneBlankLess(begin, end);
      }
    }
  }

  // A block that stays in its place inside a division that goes would
  // change its full name: the sysop moves it out first.
  void StillInside(int d, std::uint32_t begin, std::uint32_t end) {
    std::vector<bool> staying(doc_.blocks.size(), false);
    for (std::size_t p = 0; p < slots_.size(); ++p)
      if (const LaterSlot& s = slots_[p]; s.source >= 0 && static_cast<std::size_t>(s.source) < staying.size() && !s.placed)
        staying[static_cast<std::size_t>(s.source)] = true;
    for (std::size_t b = 0; b < doc_.blocks.size(); ++b)
      if (staying[b] && doc_.blocks[b].first > begin && doc_.blocks[b].last < end)
        Problem(doc_.blocks[b].first + 1, Name(d) + " cannot be removed while an area of it stays inside it");
  }

  // As a removed block does: no blank line left doubled or dangling.
  void OneBlankLess(std::uint32_t begin, std::uint32_t end) {
    const std::size_t n = doc_.lines.size();
    std::size_t before = begin, after = end + 1;
    while (before > 0 && drop_[before - 1]) --before;
    while (after < n && drop_[after] && !layout_.BlankLine(after)) ++after;
    bool blankBefore = before > 0 && layout_.BlankLine(before - 1);
    bool opens = before == 0 || (!blankBefore && IsWord(before - 1, form_.divBegin));
    bool blankAfter = after < n && layout_.BlankLine(after) && !drop_[after];
    bool closes = after == n || IsWord(after, form_.divEnd);
    if (blankAfter && (blankBefore || opens)) drop_[after] = true;
    else if (blankBefore && closes) drop_[before - 1] = true;
  }

  bool IsWord(std::size_t i, const char* word) const {
    std::string_view l = doc_.Line(i);
    std::size_t at = later::SkipBlanks(l, 0);
    return later::SameWord(l.substr(at, later::SkipWord(l, at) - at), word);
  }

  // A new division's lines, and those of the new ones inside it.
  void Lines(int d, std::size_t depth, std::vector<std::string>& out) const {
    const AreaDivision& m = divs_.all[static_cast<std::size_t>(d)];
    const std::string indent = IndentAt(depth);
    out.push_back(indent + beginWord_ + " " + m.name + " " + m.acs + " " + (m.displayFile.empty() ? "." : m.displayFile) +
                  (m.description.empty() ? "" : " " + m.description));
    bool first = true;
    for (std::size_t i = 0; i < divs_.all.size(); ++i)
      if (divs_.all[i].parent == d && !divs_.all[i].removed && divs_.all[i].source < 0) {
        if (!first) Gap(out);
        first = false;
        Lines(static_cast<int>(i), depth + 1, out);
      }
    out.push_back(indent + endWord_);
  }

  void Gap(std::vector<std::string>& out) const {
    for (const std::string& g : layout_.Gap()) out.push_back(g);
  }

  // Division lines at a depth are indented as the file's there, or as its
  // areas at that depth.
  std::string IndentAt(std::size_t depth) const {
    if (depth < indentAt_.size() && indentAt_[depth] != "\x01") return indentAt_[depth];
    return layout_.OpenerIndent(depth);
  }

  void Add(int d) {
    const AreaDivision& m = divs_.all[static_cast<std::size_t>(d)];
    if (m.acs.empty() || m.acs.find_first_of(" \t") != std::string::npos || m.name.find_first_of(" \t.") != std::string::npos ||
        m.displayFile.find_first_of(" \t") != std::string::npos)
      Problem(0, "new " + Name(d) + ": its name, ACS and display file must each be one word");
    std::size_t depth = m.parent < 0 ? 0 : static_cast<std::size_t>(divs_.Depth(m.parent));
    std::vector<std::string> lines;
    std::size_t at = doc_.lines.size();
    bool gapBefore = true, gapAfter = false;
    if (m.parent >= 0) {
      // Before the end line of its parent's last part.
      std::vector<std::size_t> sources = SourcesOf(m.parent);
      std::uint32_t end = 0;
      bool found = false;
      for (std::size_t k : sources)
        for (std::uint32_t e : spans_[k].ends) end = std::max(end, e), found = true;
      if (!found) return Problem(0, "new " + Name(d) + ": its parent has no end line to go before");
      at = end;
      std::size_t prev = at;
      while (prev > 0 && drop_[prev - 1]) --prev;
      gapBefore = prev > 0 && !IsWord(prev - 1, form_.divBegin) && !layout_.BlankLine(prev - 1);
    } else {
      at = TopLevelEnd();
      gapBefore = at > 0 && !layout_.BlankLine(at - 1);
      gapAfter = at < doc_.lines.size() && !layout_.BlankLine(at);
    }
    if (gapBefore || !before_[at].empty()) Gap(lines);
    Lines(d, depth, lines);
    if (gapAfter) Gap(lines);
    for (std::string& l : lines) before_[at].push_back(std::move(l));
  }

  // Past the file's last block or division line: a comment after it
  // belongs to nothing and stays last.
  std::size_t TopLevelEnd() const {
    std::size_t last = 0;
    bool any = false;
    if (!doc_.blocks.empty()) last = doc_.blocks.back().last, any = true;
    if (!layout_.DivisionLines().empty()) last = std::max<std::size_t>(last, layout_.DivisionLines().back().line), any = true;
    return any ? last + 1 : doc_.lines.size();
  }

  void Replace(std::uint32_t line, std::string text) { replace_[line] = std::move(text); }

  std::string Bytes() const {
    std::string out;
    out.reserve(doc_.bytes.size() + 256);
    const std::size_t n = doc_.lines.size();
    for (std::size_t i = 0; i <= n; ++i) {
      for (const std::string& l : before_[i]) {
        // A file whose last line has no end gets one before the new lines;
        // a CR it ends with stays a byte of it.
        if (i == n && n > 0 && doc_.EndSize(n - 1) == 0 && !out.empty() && out.back() != '\n')
          out += out.back() == '\r' ? "\r\n" : doc_.lineEnd;
        out += l + doc_.lineEnd;
      }
      if (i == n) break;
      if (drop_[i]) continue;
      auto r = replace_.find(static_cast<std::uint32_t>(i));
      out += r != replace_.end() ? std::string_view(r->second) : doc_.Line(i);
      out.append(doc_.bytes, std::size_t{doc_.lines[i].begin} + doc_.lines[i].size, doc_.EndSize(i));
    }
    return out;
  }

  // The lines written read back as meant: every division there with its
  // values, each block in the division it is meant to be in.
  void ReadBack(const LaterDocument& staged) {
    if (staged.blocks.size() != doc_.blocks.size()) {
      return Problem(0, "the division lines would read back with " + std::to_string(staged.blocks.size()) +
                            " areas, not " + std::to_string(doc_.blocks.size()));
    }
    AreaDivisions back = LaterDivisionModel(staged);
    for (std::size_t i = 0; i < divs_.all.size(); ++i) {
      const AreaDivision& m = divs_.all[i];
      if (m.removed) continue;
      int b = back.FindId(divs_.Whole(static_cast<int>(i)));
      if (b < 0) {
        Problem(0, Name(static_cast<int>(i)) + " would not read back");
        continue;
      }
      const AreaDivision& got = back.all[static_cast<std::size_t>(b)];
      if (got.acs != m.acs || got.displayFile != m.displayFile || got.description != m.description)
        Problem(0, Name(static_cast<int>(i)) + " would read back with other values");
    }
    for (std::size_t b = 0; b < doc_.blocks.size(); ++b) {
      const std::string want = divs_.Now(doc_.divisions[doc_.blocks[b].division]);
      const bool gone = divs_.FindWhole(want) < 0 && !want.empty();
      if (!gone && staged.divisions[staged.blocks[b].division] != want)
        Problem(doc_.blocks[b].first + 1, "the area of this line would read back in another division");
    }
  }

  void Problem(std::uint32_t line, std::string what) { problems_.push_back({static_cast<int>(line), std::move(what)}); }
  void Problem(int line, std::string what) { problems_.push_back({line, std::move(what)}); }

  const LaterDocument& doc_;
  const AreaDivisions& divs_;
  const LaterSlots& slots_;
  const Layout layout_;
  const later::FormWords& form_;
  std::vector<Spans> spans_;          // per division of the document
  std::vector<std::string> indentAt_;  // per depth: the file's division lines' indentation
  std::string beginWord_, endWord_;
  std::unordered_map<std::uint32_t, std::string> replace_;  // per line: its text now
  std::vector<bool> drop_;
  std::vector<std::vector<std::string>> before_;  // new lines before line i (n: at the end)
  std::optional<AreaDivisions> read_;
  std::vector<LaterProblem> problems_;
};

}  // namespace

StagedLater StageLaterDivisions(const LaterDocument& doc, const AreaDivisions& divs, const LaterSlots& slots) {
  return Stager(doc, divs, slots).Run();
}

}  // namespace qv
