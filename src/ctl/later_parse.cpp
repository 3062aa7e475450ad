// The later form read into lines, blocks and divisions, every byte kept.
#include <bit>
#include <span>
#include <cstring>
#include <limits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <utility>

#include "ctl/later_form.h"
#include "ctl/later_tables.h"
#include "base/failure.h"

namespace qv {

namespace {

using namespace later;

// What the reader needs to know of a byte: one table load in place of the
// comparisons of IsBlank and IsCommentStart.
enum : std::uint8_t { kWordByte = 0, kBlankByte = 1, kCommentByte = 2 };
struct ByteClasses {
  std::uint8_t of[256] = {};
  constexpr ByteClasses() {
    for (int c = 0; c < 256; ++c)
      of[c] = IsBlank(static_cast<char>(c)) ? kBlankByte : IsCommentStart(static_cast<char>(c)) ? kCommentByte : kWordByte;
  }
};
constexpr ByteClasses kClasses;

// Of a 64-bit word loaded from memory: the bits of its first n bytes (n <= 8).
std::uint64_t FirstBytes(std::size_t n) {
  std::uint64_t all = ~std::uint64_t{0};
  if (n >= 8) return all;
  return std::endian::native == std::endian::little ? ~(all << (8 * n)) : ~(all >> (8 * n));
}

// The 64 bytes at p: a bit for each blank, and for each LF, the first lowest.
struct Bits64 {
  std::uint64_t blank = 0, lf = 0;
};
Bits64 ScanBits(const char* p) {
  Bits64 out;
#if defined(__SSE2__)
  const __m128i space = _mm_set1_epi8(' '), tab = _mm_set1_epi8('\t'), cr = _mm_set1_epi8('\r'),
                newline = _mm_set1_epi8('\n');
  for (int k = 0; k < 4; ++k) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
    __m128i blank = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, space), _mm_cmpeq_epi8(v, tab)), _mm_cmpeq_epi8(v, cr));
    out.blank |= static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(blank))) << (16 * k);
    out.lf |= static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, newline)))) << (16 * k);
  }
#else
  for (int k = 0; k < 64; ++k) {
    out.blank |= static_cast<std::uint64_t>(IsBlank(p[k])) << k;
    out.lf |= static_cast<std::uint64_t>(p[k] == '\n') << k;
  }
#endif
  return out;
}

// Counts the indentations seen, for the one most lines use (the first seen
// of those tied). A file of ever new indentations stops counting new ones.
class IndentCount {
 public:
  explicit IndentCount(std::string_view bytes) : bytes_(bytes) {}
  void Add(std::size_t begin, std::size_t size) {
    std::uint64_t key = Key(begin, size);
    // Found by a hash of the key: a scan of the ones seen would branch on
    // which it is, and files alternate (a tab here, eight blanks there).
    std::size_t h = static_cast<std::size_t>((key ^ size) * 0x9E3779B97F4A7C15ull >> 57);
    for (; slot_[h]; h = (h + 1) % kSlots) {
      Seen& s = seen_[slot_[h] - 1];
      if (Same(s, begin, size, key)) {
        ++s.count;
        return;
      }
    }
    if (seen_.size() < kMost) {
      seen_.push_back({begin, size, key, 1});
      slot_[h] = static_cast<std::uint8_t>(seen_.size());
    }
  }
  std::string Most(const char* fallback) const {
    const Seen* best = nullptr;
    for (const Seen& s : seen_)
      if (!best || s.count > best->count) best = &s;
    return best ? std::string(bytes_.substr(best->begin, best->size)) : std::string(fallback);
  }

 private:
  struct Seen {
    std::size_t begin, size;
    std::uint64_t key;
    int count;
  };
  // Up to eight bytes as one number, so that most indentations compare at once.
  std::uint64_t Key(std::size_t begin, std::size_t size) const {
    std::uint64_t key = 0;
    if (begin + 8 <= bytes_.size()) {
      std::memcpy(&key, bytes_.data() + begin, 8);
      key &= FirstBytes(size);
    } else {
      std::memcpy(&key, bytes_.data() + begin, size < 8 ? size : 8);
    }
    return key;
  }
  bool Same(const Seen& s, std::size_t begin, std::size_t size, std::uint64_t key) const {
    return s.size == size && s.key == key && (size <= 8 || SameBytes(bytes_.substr(s.begin, size), bytes_.substr(begin, size)));
  }

  static constexpr std::size_t kMost = 64, kSlots = 128;  // slots to spare: a free one ends each search
  std::string_view bytes_;
  std::vector<Seen> seen_;
  std::uint8_t slot_[kSlots] = {};  // an index into seen_, from 1; 0 for none
};

// Reads the lines one at a time into blocks and divisions. Offsets are in
// the document's bytes; a line is [begin, end), its end not included.
class Reader {
 public:
  explicit Reader(LaterDocument& doc)
      : doc_(doc),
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

  // Blank lines and comments at the margin, a third of a typical file, cost
  // a test in the loop; the other lines take the call.
  [[gnu::always_inline]] void Line(std::uint32_t i, std::size_t begin, std::size_t end) {
    if (begin != end && Class(begin) != kCommentByte) Words(i, begin, end);
  }

 private:
  [[gnu::noinline]] void Words(std::uint32_t i, std::size_t begin, std::size_t end) {
    Mask(begin, end);
    std::size_t at = Blanks(begin, end);
    if (at == end || Class(at) == kCommentByte) return;
    // Two words decide what a line is; the rest are its value.
    std::size_t firstEnd = WordEnd(at, end);
    const FirstWord* found = firstWords_.Look(d_ + at, firstEnd - at, size_ - at);
    FirstWord kind = found ? *found : FirstWord{LineWord::Other, 0, 0};
    LineWord what = kind.what;
    if (what == LineWord::Area) return Open(i, begin, end, at, firstEnd);
    if (what == LineWord::End && open_ >= 0) {
      std::size_t second = Blanks(firstEnd, end);
      const std::size_t* word = secondWords_.Look(d_ + second, WordEnd(second, end) - second, size_ - second);
      if (word && *word == kAreaWord) return Close(i);
    }
    bool divBegin = what == LineWord::DivBegin, divEnd = what == LineWord::DivEnd;
    if (open_ < 0) {
      if (divBegin) {
        std::size_t second = Blanks(firstEnd, end);
        Enter(View(second, WordEnd(second, end)));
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

 public:
  // The lines ending in the 64 bytes at `at` come next; blank holds their blanks.
  void Chunk(std::size_t at, std::uint64_t blank) {
    blank_[0] = chunk_ + 64 == at ? blank_[1] : 0;
    blank_[1] = blank;
    chunk_ = at;
  }
  void NoChunk() { chunk_ = kNoChunk; }

  // At the end of the file; last is its last line.
  void Finish(std::uint32_t last) {
    if (open_ >= 0) Unclosed(last);
    doc_.blockIndent = openers_.Most("");
    doc_.fieldIndent = inner_.Most("    ");
  }

 private:
  std::uint8_t Class(std::size_t at) const { return kClasses.of[static_cast<unsigned char>(d_[at])]; }
  std::string_view View(std::size_t from, std::size_t to) const { return {d_ + from, to - from}; }

  // The blanks of the line's first 64 bytes, found once: the words and the
  // gaps between them are then found with a shift and a count of zeros.
  // Past the 64th byte the bytes are tested one at a time.
  void Mask(std::size_t begin, std::size_t end) {
    begin_ = begin;
    length_ = end - begin;
    known_ = length_ < 64 ? length_ : 64;
    std::uint64_t bits;
    if (chunk_ != kNoChunk && begin + 64 > chunk_) {
      // The line began in this chunk or the one before: its 64 bits from
      // the two, picked without a branch (a quarter of the lines straddle).
      std::size_t shift = begin + 64 - chunk_, s = shift & 63;  // 1 to 127
      std::uint64_t low = shift >= 64 ? blank_[1] : blank_[0], high = shift >= 64 ? 0 : blank_[1];
      bits = low >> s | (high << 1) << (63 - s);
    } else if (begin + 64 <= size_) {
      bits = ScanBits(d_ + begin).blank;
    } else {
      char tail[64] = {};  // the file's last bytes; NULs are no blanks
      std::memcpy(tail, d_ + begin, size_ - begin);
      bits = ScanBits(tail).blank;
    }
    std::uint64_t beyond = known_ < 64 ? ~std::uint64_t{0} << known_ : 0;
    lineBlank_ = bits & ~beyond;
    stop_ = bits | beyond;
  }
  // Past the blanks at `at`, end at most.
  std::size_t Blanks(std::size_t at, std::size_t end) const {
    std::size_t k = at - begin_;
    if (k < known_) {
      if (std::uint64_t other = ~lineBlank_ >> k) {
        std::size_t p = k + static_cast<std::size_t>(__builtin_ctzll(other));
        if (p < known_) return begin_ + p;
      }
      if (known_ == length_) return end;
      at = begin_ + 64;
    }
    while (at < end && Class(at) == kBlankByte) ++at;
    return at;
  }
  // The end of the word at `at`: the next blank or the line's end.
  std::size_t WordEnd(std::size_t at, std::size_t end) const {
    std::size_t k = at - begin_;
    if (k < known_) {
      if (std::uint64_t stop = stop_ >> k) {
        std::size_t p = k + static_cast<std::size_t>(__builtin_ctzll(stop));
        if (p < known_) return begin_ + p;
      }
      if (known_ == length_) return end;
      at = begin_ + 64;
    }
    while (at < end && Class(at) != kBlankByte) ++at;
    return at;
  }

  void Open(std::uint32_t i, std::size_t begin, std::size_t end, std::size_t at, std::size_t firstEnd) {
    if (open_ >= 0) Unclosed(i - 1);
    open_ = static_cast<std::int32_t>(doc_.blocks.size());
    LaterBlock& b = doc_.blocks.emplace_back();
    b.first = b.last = i;
    b.division = stack_.empty() ? 0 : stack_.back();
    values_[0] = Value(0, i, Blanks(firstEnd, end), end);
    valueCount_ = 1;
    rows_ = 1;
    openers_.Add(begin, at - begin);
  }

  // The open block's values go to it in one allocation of their number.
  void Done(LaterBlock& b) {
    b.values.assign(values_, values_ + valueCount_);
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
    std::size_t from = Blanks(firstEnd, end);
    if (kind.what != LineWord::Keyword) return Note(b, i, at, firstEnd, from, end);
    const KeywordRow* row = &form_.rows[kind.row];
    if (row->sub) {
      // Rows of one keyword stand together ("Renum Days", "Renum Max").
      std::size_t secondEnd = WordEnd(from, end);
      const std::size_t* word = secondWords_.Look(d_ + from, secondEnd - from, size_ - from);
      row = nullptr;
      for (std::size_t r = kind.row; r < kind.row + kind.rows && !row; ++r) {
        const KeywordRow& x = form_.rows[r];
        // Words alike (case aside) look up alike: the second word is the
        // row's when it looks up as the row's own does.
        if (!x.sub) row = &x;
        else if (subOf_[r] == kNoSub ? SameWord(View(from, secondEnd), x.sub) : word && *word == subOf_[r])
          row = &x, from = Blanks(secondEnd, end);
      }
      if (!row) return Note(b, i, at, firstEnd, Blanks(firstEnd, end), end);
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
    for (std::size_t w = Blanks(firstEnd, end); w < end;) {
      std::size_t e = WordEnd(w, end);
      if (const StyleHit* hit = styleWords_.Look(d_ + w, e - w, size_ - w)) AddStyleWord(b.style, *hit, w, e - w);
      else b.notes.push_back({std::string(View(at, firstEnd)), std::string(View(w, e)), static_cast<int>(i + 1)});
      w = Blanks(e, end);
    }
  }

  // from is past the blanks after the keyword, so only the end is trimmed.
  LaterValueLine Value(std::uint8_t row, std::uint32_t i, std::size_t from, std::size_t end) const {
    while (end > from && Class(end - 1) == kBlankByte) --end;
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
  const FormWords& form_;
  const PackedWords<FirstWord>& firstWords_;
  const PackedWords<StyleHit>& styleWords_;
  const PackedWords<std::size_t>& secondWords_;
  static constexpr std::size_t kNoSub = kAreaWord - 1;  // a sub word the table could not take
  std::size_t subOf_[kMostRows] = {};                          // per row: its sub word as secondWords_ gives it
  const char* d_;
  std::size_t size_;
  // The line being read: where it begins, its length, how many of its bytes
  // the masks hold, its blanks and where its words stop (a blank or past them).
  std::size_t begin_ = 0, length_ = 0, known_ = 0;
  std::uint64_t lineBlank_ = 0, stop_ = 0;
  // The blanks of the 64-byte chunk whose line ends are being read, and of
  // the chunk before it; kNoChunk past the last whole chunk.
  static constexpr std::size_t kNoChunk = ~std::size_t{0};
  std::size_t chunk_ = kNoChunk;
  std::uint64_t blank_[2] = {0, 0};
  std::int32_t open_ = -1;
  // The open block's values: a row gives one at most.
  LaterValueLine values_[kMostRows];
  std::size_t valueCount_ = 0;
  std::uint32_t rows_ = 0;              // the open block's rows with a value, a bit each
  std::vector<std::uint32_t> stack_;    // the divisions entered, innermost last
  IndentCount openers_, inner_;
};

// Splits the bytes into lines and reads each as its end is found, while it
// is in the cache. The ends and the blanks are found 64 bytes at a time.
void ReadLines(LaterDocument& doc) {
  const char* d = doc.bytes.data();
  const std::size_t size = doc.bytes.size();
  doc.lines.reserve(size / 8 + 1);  // pages never touched cost nothing
  doc.blocks.reserve(size / 128 + 1);
  Reader reader(doc);
  std::size_t at = 0, crlf = 0, lf = 0;
  auto line = [&](std::size_t nl) {
    bool cr = nl > at && d[nl - 1] == '\r';
    std::size_t end = nl - (cr ? 1 : 0);
    auto i = static_cast<std::uint32_t>(doc.lines.size());
    doc.lines.push_back({static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(end - at)});
    ++(cr ? crlf : lf);
    reader.Line(i, at, end);
    at = nl + 1;
  };
  std::size_t scanned = 0;
  for (; scanned + 64 <= size; scanned += 64) {
    Bits64 bits = ScanBits(d + scanned);
    reader.Chunk(scanned, bits.blank);
    for (std::uint64_t ends = bits.lf; ends; ends &= ends - 1)
      line(scanned + static_cast<std::size_t>(__builtin_ctzll(ends)));
  }
  reader.NoChunk();
  while (const void* found = scanned < size ? std::memchr(d + scanned, '\n', size - scanned) : nullptr) {
    line(static_cast<std::size_t>(static_cast<const char*>(found) - d));
    scanned = at;
  }
  if (at < size) {
    auto i = static_cast<std::uint32_t>(doc.lines.size());
    doc.lines.push_back({static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(size - at)});
    reader.Line(i, at, size);
  }
  doc.lineEnd = crlf > lf ? "\r\n" : "\n";
  reader.Finish(static_cast<std::uint32_t>(doc.lines.size() - 1));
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
  if (bytes.size() >= std::numeric_limits<std::uint32_t>::max()) Fail("File too large");
  LaterDocument doc;
  doc.kind = kind;
  doc.bytes = std::move(bytes);
  ReadLines(doc);
  return doc;
}

}  // namespace qv
