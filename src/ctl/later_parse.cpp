// The later form read into lines, blocks and divisions, every byte kept.
#include <cstring>
#include <limits>
#include <span>
#include <utility>

#include "base/failure.h"
#include "ctl/byte_scan.h"
#include "ctl/indent_count.h"
#include "ctl/later_form.h"
#include "ctl/later_tables.h"

namespace qv {

namespace {

using namespace later;

// Reads the lines one at a time into blocks and divisions. Offsets are in
// the document's bytes; a line is [begin, end), its end not included. Scan
// finds the blanks and words of a line (ctl/byte_scan.h).
template <class Scan>
class Reader {
 public:
  Reader(LaterDocument& doc, Scan& scan)
      : doc_(doc),
        scan_(scan),
        form_(WordsOf(doc.kind)),
        firstWords_(FirstWordsOf(doc.kind)),
        styleWords_(StyleWordTable()),
        secondWords_(SecondWordsOf(doc.kind)),
        d_(doc.bytes.data()),
        size_(doc.bytes.size()),
        openers_(doc.bytes),
        inner_(doc.bytes) {
    doc_.divisions.emplace_back();
    for (std::size_t r = 0; r < form_.rows.size(); ++r)
      if (const char* sub = form_.rows[r].sub) {
        const std::size_t* word = secondWords_.Look(sub, std::strlen(sub), std::strlen(sub));
        subOf_[r] = word ? *word : kNoSub;
      }
  }

  // The next line of the file. Blank lines and comments at the margin, a
  // third of a typical file, are passed over at once.
  void Line(std::size_t begin, std::size_t end) {
    auto i = static_cast<std::uint32_t>(doc_.lines.size());
    doc_.lines.push_back({static_cast<std::uint32_t>(begin), static_cast<std::uint32_t>(end - begin)});
    if (begin != end && !IsCommentStart(d_[begin])) Words(i, begin, end);
  }

  // At the end of the file.
  void Finish() {
    if (open_ >= 0) Unclosed(static_cast<std::uint32_t>(doc_.lines.size() - 1));
    // The values are all in place: each block gets its own, in order.
    const LaterValueLine* v = doc_.values.data();
    for (LaterBlock& b : doc_.blocks) {
      b.values = {v, b.values.size()};
      v += b.values.size();
    }
    doc_.blockIndent = openers_.Most("");
    doc_.fieldIndent = inner_.Most("    ");
  }

 private:
  void Words(std::uint32_t i, std::size_t begin, std::size_t end) {
    scan_.StartLine(begin, end);
    std::size_t at = scan_.Blanks(begin);
    if (at == end || IsCommentStart(d_[at])) return;
    // Two words decide what a line is; the rest are its value.
    std::size_t firstEnd = scan_.WordEnd(at);
    const FirstWord* found = firstWords_.Look(d_ + at, firstEnd - at, size_ - at);
    FirstWord kind = found ? *found : FirstWord{LineWord::Other, 0, 0};
    LineWord what = kind.what;
    if (what == LineWord::Area) return Open(i, begin, end, at, firstEnd);
    if (what == LineWord::End && open_ >= 0) {
      std::size_t second = scan_.Blanks(firstEnd);
      const std::size_t* word = secondWords_.Look(d_ + second, scan_.WordEnd(second) - second, size_ - second);
      if (word && *word == kAreaWord) return Close(i);
    }
    bool divBegin = what == LineWord::DivBegin, divEnd = what == LineWord::DivEnd;
    if (open_ < 0) {
      if (divBegin) {
        std::size_t second = scan_.Blanks(firstEnd);
        Enter(View(second, scan_.WordEnd(second)));
      }
      if (divEnd && !stack_.empty()) stack_.pop_back();
      return;
    }
    LaterBlock& b = doc_.blocks[static_cast<std::size_t>(open_)];
    if (divBegin || divEnd || what == LineWord::Include) {
      Problem(i + 1, std::string(View(at, firstEnd)) + " inside area " + Name(b) +
                     (divBegin || divEnd ? ", before its End " : ", which would split it across files; End ") +
                     form_.area + " first");
    }
    inner_.Add(begin, at - begin);
    Keyword(i, kind, end, at, firstEnd, b);
  }

  std::string_view View(std::size_t from, std::size_t to) const { return {d_ + from, to - from}; }

  void Open(std::uint32_t i, std::size_t begin, std::size_t end, std::size_t at, std::size_t firstEnd) {
    if (open_ >= 0) Unclosed(i - 1);
    open_ = static_cast<std::int32_t>(doc_.blocks.size());
    LaterBlock& b = doc_.blocks.emplace_back();
    b.first = b.last = i;
    b.division = stack_.empty() ? 0 : stack_.back();
    values_[0] = Value(0, i, scan_.Blanks(firstEnd), end);
    valueCount_ = 1;
    rows_ = 1;
    openers_.Add(begin, at - begin);
  }

  // The open block's values go to the document's one array. Until the
  // file is read, the array may yet move: a block's values tell only
  // their number (Finish points them into the array).
  void Done(LaterBlock& b) {
    doc_.values.insert(doc_.values.end(), values_, values_ + valueCount_);
    b.values = {values_, valueCount_};
    open_ = -1;
  }

  void Close(std::uint32_t i) {
    LaterBlock& b = doc_.blocks[static_cast<std::size_t>(open_)];
    b.last = i;
    b.closed = true;
    Done(b);
  }

  void Unclosed(std::uint32_t last) {
    LaterBlock& b = doc_.blocks[static_cast<std::size_t>(open_)];
    b.last = last;
    Problem(b.first + 1, "area " + Name(b) + " has no End " + form_.area + " line");
    Done(b);
  }

  void Enter(std::string_view name) {
    std::string path = stack_.empty() ? std::string() : doc_.divisions[stack_.back()] + ".";
    path += name;
    stack_.push_back(static_cast<std::uint32_t>(doc_.divisions.size()));
    doc_.divisions.push_back(std::move(path));
  }

  void Keyword(std::uint32_t i, FirstWord kind, std::size_t end, std::size_t at, std::size_t firstEnd,
               LaterBlock& b) {
    std::size_t from = scan_.Blanks(firstEnd);
    if (kind.what != LineWord::Keyword) return Note(b, i, at, firstEnd, from, end);
    const KeywordRow* row = &form_.rows[kind.row];
    if (row->sub) {
      // Rows of one keyword stand together ("Renum Days", "Renum Max").
      std::size_t secondEnd = scan_.WordEnd(from);
      const std::size_t* word = secondWords_.Look(d_ + from, secondEnd - from, size_ - from);
      row = nullptr;
      for (std::size_t r = kind.row; r < kind.row + kind.rows && !row; ++r) {
        const KeywordRow& x = form_.rows[r];
        // Words alike (case aside) look up alike: the second word is the
        // row's when it looks up as the row's own does.
        if (!x.sub) row = &x;
        else if (subOf_[r] == kNoSub ? SameWord(View(from, secondEnd), x.sub) : word && *word == subOf_[r])
          row = &x, from = scan_.Blanks(secondEnd);
      }
      if (!row) return Note(b, i, at, firstEnd, scan_.Blanks(firstEnd), end);
    }
    if (row->role == Role::Style) return Style(i, end, at, firstEnd, b, *row);
    auto n = static_cast<std::uint8_t>(row - form_.rows.data());
    if (rows_ & (1u << n)) {
      if (row->repeats) return Note(b, i, at, firstEnd, from, end);
      for (const LaterValueLine& v : std::span(values_, valueCount_))
        if (v.row == n) return Twice(b, i, row->word, v.line);
    }
    rows_ |= 1u << n;
    values_[valueCount_++] = Value(n, i, from, end);
  }

  // Each word looked up as it is found: the style for the record, the words
  // no field owns as notes.
  void Style(std::uint32_t i, std::size_t end, std::size_t at, std::size_t firstEnd, LaterBlock& b,
             const KeywordRow& row) {
    if (b.styleLine >= 0) return Twice(b, i, row.word, static_cast<std::uint32_t>(b.styleLine));
    b.styleLine = static_cast<std::int32_t>(i);
    for (std::size_t w = scan_.Blanks(firstEnd); w < end;) {
      std::size_t e = scan_.WordEnd(w);
      if (const StyleHit* hit = styleWords_.Look(d_ + w, e - w, size_ - w)) AddStyleWord(b.style, *hit, w, e - w);
      else b.notes.push_back({std::string(View(at, firstEnd)), std::string(View(w, e)), static_cast<int>(i + 1)});
      w = scan_.Blanks(e);
    }
  }

  // from is past the blanks after the keyword, so only the end is trimmed.
  LaterValueLine Value(std::uint8_t row, std::uint32_t i, std::size_t from, std::size_t end) const {
    while (end > from && IsBlank(d_[end - 1])) --end;
    return {row, i, static_cast<std::uint32_t>(from), static_cast<std::uint32_t>(end - from)};
  }

  void Note(LaterBlock& b, std::uint32_t i, std::size_t at, std::size_t firstEnd, std::size_t from, std::size_t end) {
    b.notes.push_back({std::string(View(at, firstEnd)), std::string(TrimBlanks(View(from, end))), static_cast<int>(i + 1)});
  }

  void Twice(const LaterBlock& b, std::uint32_t i, const char* keyword, std::uint32_t earlier) {
    Problem(i + 1, std::string(keyword) + " given twice in area " + Name(b) + " (lines " +
                       std::to_string(earlier + 1) + " and " + std::to_string(i + 1) + ")");
  }

  // The open block, as problems name it.
  std::string Name(const LaterBlock& b) const {
    const LaterValueLine& v = values_[0];
    return std::string(View(v.begin, v.begin + v.size)) + " (line " + std::to_string(b.first + 1) + ")";
  }

  void Problem(std::uint32_t line, std::string what) { doc_.problems.push_back({static_cast<int>(line), std::move(what)}); }

  LaterDocument& doc_;
  Scan& scan_;
  const FormWords& form_;
  const PackedWords<FirstWord>& firstWords_;
  const PackedWords<StyleHit>& styleWords_;
  const PackedWords<std::size_t>& secondWords_;
  static constexpr std::size_t kNoSub = kAreaWord - 1;  // a sub word the table could not take
  std::size_t subOf_[kMostRows] = {};                          // per row: its sub word as secondWords_ gives it
  const char* d_;
  std::size_t size_;
  std::int32_t open_ = -1;
  // The open block's values: a row gives one at most.
  LaterValueLine values_[kMostRows];
  std::size_t valueCount_ = 0;
  std::uint32_t rows_ = 0;              // the open block's rows with a value, a bit each
  std::vector<std::uint32_t> stack_;    // the divisions entered, innermost last
  IndentCount openers_, inner_;
};

// Splits the bytes into lines and reads each as its end is found, while it
// is in the cache.
template <class Scan>
void ReadLines(LaterDocument& doc) {
  const char* d = doc.bytes.data();
  const std::size_t size = doc.bytes.size();
  // Pages never touched cost nothing: enough for most files, at once.
  doc.lines.reserve(size / 8 + 1);
  doc.blocks.reserve(size / 128 + 1);
  doc.values.reserve(size / 32 + 1);
  Scan scan(doc.bytes);
  Reader<Scan> reader(doc, scan);
  std::size_t at = 0, crlf = 0, lf = 0;
  scan.EachLineEnd([&](std::size_t nl) {
    bool cr = nl > at && d[nl - 1] == '\r';
    ++(cr ? crlf : lf);
    reader.Line(at, nl - (cr ? 1 : 0));
    at = nl + 1;
  });
  if (at < size) reader.Line(at, size);
  doc.lineEnd = crlf > lf ? "\r\n" : "\n";
  reader.Finish();
}

template <class Scan>
LaterDocument Parse(std::string bytes, LaterKind kind) {
  if (bytes.size() >= std::numeric_limits<std::uint32_t>::max()) Fail("File too large");
  LaterDocument doc;
  doc.kind = kind;
  doc.bytes = std::move(bytes);
  ReadLines<Scan>(doc);
  return doc;
}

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
  return Parse<scan::FastScan>(std::move(bytes), kind);
}

LaterDocument ParseLaterFormPlain(std::string bytes, LaterKind kind) {
  return Parse<scan::PlainScan>(std::move(bytes), kind);
}

}  // namespace qv
