// The later form's findings: one walk over the lines between the blocks
// (stray lines, divisions), then each block on its own (its name, values,
// words, keywords and paths).
#include "commands/later_check.h"

#include <filesystem>
#include <map>

#include "commands/output_text.h"
#include "ctl/later_tables.h"
#include "records/msg_record.h"

namespace qv {

namespace {

using namespace later;

// Turns one later-form control file, already split into blocks, into findings added to the
// caller's CheckedFile. The reader's own problems go in first, then those of the lines between
// blocks, then each block's, so the findings need not be in line order. The steps within a block
// depend on each other: the notes tell whether it has an Owner line, which the Style check needs,
// and the Style check tells whether it is a *.MSG area, which the path checks need. Names and
// paths are remembered from block to block, so that a later one can be matched with an earlier.
constexpr std::size_t kOriginLimit = 60;  // characters at most, of its text after the addresses

// Words and keywords the form knows that no field of the records holds:
// they are shown and kept, and are no finding.
constexpr const char* kOtherStyleWords[] = {"Attach", "Audit", "Hidden", "NoMailCheck"};
// Slow and CD do more than pass as known words: Notes returns true for them, and the area's paths
// are then not checked.
constexpr const char* kTypeWords[] = {"CD",         "Slow", "Staged",    "NoNew",    "DateAuto", "DateList",
                                      "DateManual", "Free", "FreeBytes", "FreeSize", "FreeTime", "Hidden"};
// Known here, but still used: Owner satisfies Style Audit, and AttachPath is checked as a
// directory in Paths.
constexpr const char* kMsgOtherKeywords[] = {"Owner", "AttachPath"};
constexpr const char* kFileOtherKeywords[] = {"Type"};

bool OneOf(std::string_view w, std::span<const char* const> words) {
  for (const char* k : words)
    if (SameWord(w, k)) return true;
  return false;
}

std::string Quoted(std::string_view cp437) { return "\"" + ShownText(cp437) + "\""; }
std::string Num(std::size_t n) { return std::to_string(n); }

// Digits only: an empty value, a sign or a blank inside makes it no number. Nothing is converted,
// so a long run of digits cannot overflow.
bool IsNumber(std::string_view v) {
  if (v.empty()) return false;
  for (char c : v)
    if (c < '0' || c > '9') return false;
  return true;
}

// The offset in the record tells which field it is, so two style words that set one field give the
// same answer.
bool IsDistribution(FieldRef f) {
  for (FieldRef d : {QV_MSG_FIELD(Local), QV_MSG_FIELD(Matrix), QV_MSG_FIELD(EchoMail), QV_MSG_FIELD(Conference)})
    if (d.offset == f.offset) return true;
  return false;
}

std::string_view FirstWordOf(std::string_view text) {
  std::size_t b = SkipBlanks(text, 0);
  return text.substr(b, SkipWord(text, b) - b);
}

// Good for one file and one Run: the names and paths seen are never cleared. It keeps references,
// so the document, the paths and the file must outlive it.
class LaterCheck {
 public:
  LaterCheck(const LaterDocument& doc, const LaterPaths& paths, CheckedFile& file)
      : doc_(doc), form_(WordsOf(doc.kind)), paths_(paths), file_(file) {}

  void Run() {
    for (const LaterProblem& p : doc_.problems) Add(p.line, "structure", ShownText(p.what));
    BetweenBlocks();
    for (std::size_t b = 0; b < doc_.blocks.size(); ++b) Block(b);
  }

 private:
  std::string_view ValueOf(const LaterValueLine& v) const { return std::string_view(doc_.bytes).substr(v.begin, v.size); }
  // Lines are counted from 0 in the document and from 1 in the findings.
  static int LineOf(std::uint32_t index) { return static_cast<int>(index) + 1; }
  void Add(int line, const char* kind, std::string message) { file_.findings.push_back({line, kind, std::move(message)}); }

  // Lines outside every block: divisions opened and closed, stray End
  // lines, keywords that belong to no area.
  void BetweenBlocks() {
    std::string area(form_.area), begin(form_.divBegin), end(form_.divEnd);
    std::vector<std::pair<int, std::string>> open;  // the divisions entered: line, name
    std::size_t next = 0;
    for (std::size_t i = 0; i < doc_.lines.size(); ++i) {
      if (next < doc_.blocks.size() && i == doc_.blocks[next].first) {
        i = doc_.blocks[next++].last;
        continue;
      }
      std::string_view line = doc_.Line(i);
      std::size_t at = SkipBlanks(line, 0);
      // Past this point the line has at least one word, so first is never empty; second is when
      // the line has only one.
      if (at == line.size() || IsCommentStart(line[at])) continue;
      Word w[2];
      std::size_t count = 0;
      while (count < 2 && NextWord(line, at, w[count])) ++count;
      std::string_view first = line.substr(w[0].begin, w[0].size);
      std::string_view second = count > 1 ? line.substr(w[1].begin, w[1].size) : std::string_view();
      int n = LineOf(static_cast<std::uint32_t>(i));
      switch (ClassifyWord(form_, first).what) {
        // The open divisions are a stack: an end line closes the one entered last, and what
        // remains after the last line was never closed.
        case LineWord::DivBegin: open.emplace_back(n, std::string(second)); break;
        case LineWord::DivEnd:
          if (open.empty()) Add(n, "structure", end + " without a " + begin + " before it");
          else open.pop_back();
          break;
        case LineWord::Include: break;
        case LineWord::End:
          if (SameWord(second, form_.area)) {
            Add(n, "structure", "End " + area + " without a " + area + " line before it");
            break;
          }
          // An End of something other than an area is told of like any other stray line.
          [[fallthrough]];
        default: Add(n, "outside-area", Quoted(first) + " line outside any " + area + " block");
      }
    }
    for (const auto& [n, name] : open)
      Add(n, "structure", begin + (name.empty() ? "" : " " + ShownText(name)) + " has no " + end +
                              " before the end of the file");
  }

  // values[0] is the area's own line with its name; the keyword lines follow from 1. Notes must
  // come before Style, and Style before Paths, as each leaves a member the next one reads.
  void Block(std::size_t b) {
    const LaterBlock& blk = doc_.blocks[b];
    Name(blk, ValueOf(blk.values[0]), LaterDivision(doc_, b));
    for (std::size_t v = 1; v < blk.values.size(); ++v) Limits(form_.rows[blk.values[v].row], blk.values[v]);
    bool slow = Notes(blk, ValueOf(blk.values[0]));
    if (doc_.kind == LaterKind::Msg) {
      Style(blk);
    }
    if (!slow) Paths(blk);
  }

  void Name(const LaterBlock& blk, std::string_view name, const std::string& division) {
    int n = LineOf(blk.first);
    std::string area(form_.area);
    // A nameless area stops here and is not remembered, so two of them are not called duplicates
    // of each other.
    if (name.empty()) return Add(n, "limit", area + " line without a name");
    for (char c : name)
      if (IsBlank(c)) {
        // One finding for the name, however many blanks it holds.
        Add(n, "limit", "area name " + Quoted(name) + " holds a blank: a name is one word");
        break;
      }
    if (name.find('"') != std::string_view::npos)
      Add(n, "limit", "area name " + Quoted(name) + " holds a double quote, which is no part of a name");
    if (std::size_t limit = form_.rows[0].limit; name.size() > limit)
      Add(n, "limit", "area name " + Quoted(name) + " has " + Num(name.size()) + " characters: " + Num(limit) +
                          " at most");
    // The board tells areas apart by the whole name, the case aside.
    std::string whole = division.empty() ? std::string(name) : division + "." + std::string(name);
    auto [it, fresh] = names_.emplace(UpperAscii(whole), n);
    if (!fresh)
      Add(n, "duplicate", "area name " + Quoted(whole) + " is already used by the area of line " + Num(it->second));
  }

  void Limits(const KeywordRow& row, const LaterValueLine& v) {
    std::string_view value = ValueOf(v);
    int n = LineOf(v.line);
    std::string_view word = row.word;
    if (word == "Tag" && value.find_first_of("\" \t") != std::string_view::npos)
      Add(n, "limit", "tag " + Quoted(value) + " holds a double quote or a blank: a tag is one word");
    // The limit is the longest length allowed, so the message gives one more: were it 79, a text
    // of 80 would be told "fewer than 80".
    if (word == "Desc" && value.size() > row.limit)
      Add(n, "limit", "description of " + Num(value.size()) + " characters: fewer than " + Num(row.limit + 1u));
    if (word == "Origin") {
      // ADDRESS SEENBY then the text.
      std::size_t at = 0;
      // The two words themselves are not looked at, only where they end. When either is missing,
      // no text is left and the length check passes.
      Word w{0, 0};
      NextWord(value, at, w);
      NextWord(value, at, w);
      std::string_view text = TrimBlanks(value.substr(at));
      if (text.size() > kOriginLimit)
        Add(n, "limit", "origin text of " + Num(text.size()) + " characters: " + Num(kOriginLimit) + " at most");
    }
    if (word == "Renum" && !IsNumber(value))
      Add(n, "not-number", "Renum " + std::string(row.sub) + " " + Quoted(value) + " is not a number");
  }

  // The lines the records do not hold: words and keywords the form does
  // not know. True for a file area the board does not look into (Slow, CD).
  bool Notes(const LaterBlock& blk, std::string_view name) {
    bool slow = false;
    // Cleared for each block, or an Owner line in one area would satisfy Style Audit in the next.
    owner_ = false;
    std::span<const char* const> others =
        doc_.kind == LaterKind::Msg ? std::span<const char* const>(kMsgOtherKeywords) : kFileOtherKeywords;
    for (const LaterNote& note : blk.notes) {
      const std::string& key = note.keyword;
      if (doc_.kind == LaterKind::Msg && SameWord(key, "Style")) {
        // A Style note's text is compared whole, as one word, while a Type note's is split into
        // its words below.
        if (!OneOf(note.text, kOtherStyleWords))
          Add(note.line, "unknown-word", "Style word " + Quoted(note.text) + " is not one the form knows");
        continue;
      }
      if (doc_.kind == LaterKind::File && SameWord(key, "Type")) {
        for (const Word& w : Words(note.text)) {
          std::string_view t = std::string_view(note.text).substr(w.begin, w.size);
          if (!OneOf(t, kTypeWords)) Add(note.line, "unknown-word", "Type word " + Quoted(t) + " is not one the form knows");
          // Gathered over all the words and Type lines of the area, so one Slow or CD anywhere is
          // enough.
          slow |= SameWord(t, "Slow") || SameWord(t, "CD");
        }
        continue;
      }
      // Must stand before the skip below, which passes over Owner as a known keyword.
      if (SameWord(key, "Owner")) owner_ = true;
      if (OneOf(key, others)) continue;
      LineWord what = ClassifyWord(form_, key).what;
      if (what == LineWord::DivBegin || what == LineWord::DivEnd || what == LineWord::Include)
        continue;  // the reader's problem already tells of it
      if (SameWord(key, "End")) {
        Add(note.line, "structure",
            Quoted("End " + note.text) + " does not close area " + ShownText(name) + ": End " + form_.area + " does");
        continue;
      }
      Unknown(note);
    }
    return slow;
  }

  // A keyword of the records with a second word it does not take ("Renum
  // Weeks"), a second line of one that may repeat, or one unknown.
  void Unknown(const LaterNote& note) {
    // Collects the second words the form has for this keyword: rows with A and B give "wants A or
    // B". A keyword that may repeat is left without a finding.
    std::string subs;
    for (const KeywordRow& row : form_.rows) {
      if (!SameWord(note.keyword, row.word)) continue;
      if (row.repeats) return;
      if (row.sub) subs += std::string(subs.empty() ? "" : " or ") + row.sub;
    }
    if (!subs.empty()) {
      std::string_view second = FirstWordOf(note.text);
      Add(note.line, "unknown-keyword",
          ShownText(note.keyword) + " wants " + subs + (second.empty() ? "" : ", not " + Quoted(second)));
      return;
    }
    Add(note.line, "unknown-keyword", "keyword " + Quoted(note.keyword) + " is not one the form knows");
  }

  void Style(const LaterBlock& blk) {
    if (blk.styleLine < 0) return;
    std::string_view line = doc_.Line(static_cast<std::size_t>(blk.styleLine));
    int n = LineOf(static_cast<std::uint32_t>(blk.styleLine));
    std::vector<std::string_view> storages, distributions;
    std::vector<const StyleWord*> seen;
    bool attach = false, audit = false, dotMsg = false;
    std::vector<Word> words = Words(line);
    // Word 0 is the keyword Style itself.
    for (std::size_t i = 1; i < words.size(); ++i) {
      std::string_view w = line.substr(words[i].begin, words[i].size);
      // Noted before the lookup, since a word that FindStyleWord does not know is passed over
      // right after it.
      attach |= SameWord(w, "Attach");
      audit |= SameWord(w, "Audit");
      const StyleWord* s = FindStyleWord(w);
      if (!s) continue;
      bool again = false;
      // A word given twice, or two flag words for the same field, counts once, so a repeated
      // distribution is not told as two. Storage words count as the same only when they are the
      // same table entry.
      for (const StyleWord* o : seen)
        again |= o == s || (s->group == StyleGroup::Flag && o->group == StyleGroup::Flag && o->flag.offset == s->flag.offset);
      if (again) continue;
      seen.push_back(s);
      if (s->group == StyleGroup::Storage) {
        // With several storages the first decides whether the area is treated as *.MSG, here and
        // in the path checks.
        if (storages.empty()) dotMsg = std::string_view(s->word) == "*.MSG";
        storages.push_back(w);
      }
      if (s->group == StyleGroup::Flag && IsDistribution(s->flag)) distributions.push_back(w);
    }
    if (storages.size() > 1) Add(n, "style", "Style gives two storages, " + Listed(storages) + ": an area has one");
    if (distributions.size() > 1)
      Add(n, "style", "Style gives " + Num(distributions.size()) + " distributions, " + Listed(distributions) +
                          ": an area has one");
    if (dotMsg && attach) Add(n, "style", "Style Attach needs a Squish area; this one is *.MSG");
    if (dotMsg && audit) Add(n, "style", "Style Audit needs a Squish area; this one is *.MSG");
    if (audit && !owner_) Add(n, "style", "Style Audit needs an Owner line in the area");
    // Left for Paths and Shared, which run next for this block.
    dotMsg_ = dotMsg;
  }

  // Three words come out as "A", "B" and "C", two as "A" and "B", each in its quotes.
  static std::string Listed(const std::vector<std::string_view>& words) {
    std::string out;
    for (std::size_t i = 0; i < words.size(); ++i)
      out += (i == 0 ? "" : i + 1 == words.size() ? " and " : ", ") + Quoted(words[i]);
    return out;
  }

  void Paths(const LaterBlock& blk) {
    for (std::size_t v = 1; v < blk.values.size(); ++v) {
      const KeywordRow& row = form_.rows[blk.values[v].row];
      std::string_view word = row.word;
      // A message area's Path is a Squish base unless its Style said *.MSG, so an area without a
      // Style line is checked as Squish. The kind is worked out for every row but used only for
      // the four words let through below.
      PathKind kind = word == "FileList"                                   ? PathKind::File
                      : word == "Path" && doc_.kind == LaterKind::Msg && !dotMsg_ ? PathKind::SquishBase
                                                                                  : PathKind::Directory;
      if (word != "Path" && word != "Download" && word != "Upload" && word != "FileList") continue;
      std::string value(ValueOf(blk.values[v]));
      if (value.empty()) continue;
      int n = LineOf(blk.values[v].line);
      paths_.check(row.word, kind, value, n);
      if (word == "Path") Shared(value, n, ValueOf(blk.values[0]));
    }
    for (const LaterNote& note : blk.notes)
      if (SameWord(note.keyword, "AttachPath") && !note.text.empty())
        paths_.check("AttachPath", PathKind::Directory, note.text, note.line);
    // Style returns early for an area without a Style line and leaves this as it was, so a value
    // kept from here would make that area *.MSG.
    dotMsg_ = false;
  }

  // Two *.MSG areas in one directory, or two Squish areas on one base,
  // would write each other's messages.
  void Shared(const std::string& value, int line, std::string_view name) {
    ResolvedPath r = ResolveBoardPath(value, paths_.boardDir, paths_.drives, PathKind::Directory);
    // A path that does not resolve is compared by its own text.
    std::string p = r.host.empty() ? value : r.host;
    for (char& c : p)
      if (c == '\\') c = '/';
    // Takes out "." and ".." by the text alone, without following links on the disk. The final
    // slashes go next, so /msg/a/ and /msg/a are one place, while a bare "/" stays.
    if (!r.host.empty()) p = std::filesystem::absolute(p).lexically_normal().string();
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    // One map for each storage: a *.MSG area and a Squish area on the same path are not told as
    // sharing it.
    auto& seen = dotMsg_ ? msgDirs_ : squishBases_;
    // Compared in capitals, so paths that differ only in case count as one. The first area stays
    // in the map, and each later one is reported against it.
    auto [it, fresh] = seen.emplace(UpperAscii(p), std::make_pair(line, std::string(name)));
    if (fresh) return;
    Add(line, "shared-path",
        "Path " + Quoted(value) + (dotMsg_ ? " is the directory" : " is the Squish base") + " of area " +
            ShownText(it->second.second) + " (line " + Num(it->second.first) + ") too: two " +
            (dotMsg_ ? "*.MSG areas cannot share one directory" : "Squish areas cannot share one base"));
  }

  const LaterDocument& doc_;
  const FormWords& form_;
  const LaterPaths& paths_;
  CheckedFile& file_;
  std::map<std::string, int> names_;  // whole names in capitals -> the line
  std::map<std::string, std::pair<int, std::string>> msgDirs_, squishBases_;  // -> line, area name
  bool owner_ = false;   // of the block at hand
  bool dotMsg_ = false;  // of the block at hand
};

}  // namespace

// The counts are set whatever the walk finds. A new LaterCheck for each call keeps the names and
// paths of one file from being compared with another's.
void CheckLaterCtl(const LaterDocument& doc, const LaterPaths& paths, CheckedFile& file) {
  file.areas = static_cast<int>(doc.blocks.size());
  file.lines = static_cast<int>(doc.lines.size());
  file.laterSyntax = true;
  LaterCheck(doc, paths, file).Run();
}

}  // namespace qv
