// The later form's words: the keyword table of each kind and the Style words.
#include "ctl/later_tables.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "records/field_table.h"
#include "records/msg_record.h"

namespace qv::later {

namespace {

// A new block's lines in the field table's later order: the opener, the
// keyword lines and, where the kind has a storage word, the Style line.
template <std::size_t N>
constexpr auto KeywordRows(std::span<const FieldRow> fieldRows) {
  // Goes through the whole table once per order number, so rows of the same order keep their table
  // order. N has to be what CountRows gives: too few places would not compile, and a counted row
  // with an order outside 1 to 255 would leave an empty row at the end.
  std::array<KeywordRow, N> out{};
  std::size_t n = 0;
  for (int order = 1; order <= 255; ++order)
    for (const FieldRow& f : fieldRows) {
      if (f.laterOrder != order) continue;
      if (f.later == LaterWay::Storage)
        out[n++] = {Role::Style, "Style", nullptr, nullptr, {0, 0}, false};
      else if (f.later == LaterWay::Opener || f.later == LaterWay::Keyword)
        out[n++] = {f.later == LaterWay::Opener ? Role::Opener : Role::Value, f.laterWord, f.laterAlias, f.laterSub,
                    f.field, f.laterRepeats, f.laterLimit};
    }
  return out;
}

constexpr std::size_t CountRows(std::span<const FieldRow> fieldRows) {
  std::size_t n = 0;
  for (const FieldRow& f : fieldRows)
    n += f.later == LaterWay::Opener || f.later == LaterWay::Keyword || f.later == LaterWay::Storage;
  return n;
}

constexpr auto kMsgRows = KeywordRows<CountRows(kMsgFieldRows)>(kMsgFieldRows);
constexpr auto kFileRows = KeywordRows<CountRows(kFileFieldRows)>(kFileFieldRows);

static_assert(kMsgRows.size() <= kMostRows && kFileRows.size() <= kMostRows);
// The opener must be row 0, since FirstWords and SecondWordsOf start their keyword rows at 1.
static_assert(kMsgRows[0].role == Role::Opener && kFileRows[0].role == Role::Opener);

const FormWords kMsgWords{"MsgArea", "MsgDivisionBegin", "MsgDivisionEnd", kMsgRows};
const FormWords kFileWords{"FileArea", "FileDivisionBegin", "FileDivisionEnd", kFileRows};

// The Style words in the order a new line writes them: the storage words,
// the flags by the field table's later order with Pub and Pvt among them.
// The first spelling of a flag is the one a new word takes.
constexpr auto kStyleWords = [] {
  // A flag takes one place, or two with an alias; the four more are the two storage words, Pub and
  // Pvt. Three flags, one of them with an alias, make 4 + 4 = 8 entries.
  constexpr std::size_t kFlags = [] {
    std::size_t n = 0;
    for (const FieldRow& f : kMsgFieldRows) n += f.later == LaterWay::StyleFlag ? 1 + (f.laterAlias != nullptr) : 0;
    return n;
  }();
  std::array<StyleWord, kFlags + 4> out{};
  std::size_t n = 0;
  // Storage has to come first: the edit of a Style line handles the type when it meets entry 0.
  out[n++] = {"Squish", StyleGroup::Storage, {0, 0}, true};
  out[n++] = {"*.MSG", StyleGroup::Storage, {0, 0}, true};
  for (int order = 1; order <= 255; ++order) {
    if (order == kPubOrder) out[n++] = {"Pub", StyleGroup::Pub, {0, 0}, true};
    if (order == kPvtOrder) out[n++] = {"Pvt", StyleGroup::Pvt, {0, 0}, true};
    for (const FieldRow& f : kMsgFieldRows) {
      if (f.later != LaterWay::StyleFlag || f.laterOrder != order) continue;
      out[n++] = {f.laterWord, StyleGroup::Flag, f.field, true};
      // An alias is not canonical, so an edit that walks the canonical words handles its flag
      // once.
      if (f.laterAlias) out[n++] = {f.laterAlias, StyleGroup::Flag, f.field, false};
    }
  }
  return out;
}();

PackedWords<FirstWord> FirstWords(const FormWords& form) {
  PackedWords<FirstWord> t;
  t.Put(form.area, FirstWord{LineWord::Area, 0});
  t.Put("End", FirstWord{LineWord::End, 0});
  t.Put(form.divBegin, FirstWord{LineWord::DivBegin, 0});
  t.Put(form.divEnd, FirstWord{LineWord::DivEnd, 0});
  t.Put("Include", FirstWord{LineWord::Include, 0});
  for (std::size_t r = 1; r < form.rows.size(); ++r) {
    const KeywordRow& row = form.rows[r];
    // Rows of one keyword stand together.
    std::size_t rows = 1;
    while (r + rows < form.rows.size() && SameWord(form.rows[r + rows].word, row.word)) ++rows;
    // Only the first row of a run enters the keyword, with the full count. For rows 3 to 5 of one
    // word, row 3 enters a count of 3; rows 4 and 5 count 2 and 1 but find the word there already.
    if (!t.Look(row.word)) t.Put(row.word, FirstWord{LineWord::Keyword, r, rows});
    if (row.alias) t.Put(row.alias, FirstWord{LineWord::Keyword, r, rows});
  }
  return t;
}

// A bit per flag field, by its offset in the record: one look-up for each
// word of every Style line.
struct FlagBits {
  // Zero means no bit given yet, so an alias shares the bit of its flag's first spelling. The mask
  // and offsetOf have room for 16 flags.
  std::uint16_t bit[sizeof(MsgAreaRecord)] = {};
  std::uint16_t offsetOf[16] = {};  // per bit, from the lowest
  std::size_t count = 0;
  FlagBits() {
    for (const StyleWord& s : kStyleWords)
      if (s.group == StyleGroup::Flag && !bit[s.flag.offset]) {
        bit[s.flag.offset] = static_cast<std::uint16_t>(1u << count);
        offsetOf[count++] = s.flag.offset;
      }
  }
};
const FlagBits kFlagBits;

std::uint16_t FlagBit(FieldRef f) { return kFlagBits.bit[f.offset]; }

}  // namespace

std::string_view TrimBlanks(std::string_view s) {
  std::size_t b = SkipBlanks(s, 0), e = s.size();
  while (e > b && IsBlank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// Positions count from the start of s even when `from` is not 0: "Style Pub" gives {0, 5} and {6,
// 3}.
std::vector<Word> Words(std::string_view s, std::size_t from) {
  std::vector<Word> out;
  for (std::size_t i = SkipBlanks(s, from); i < s.size(); i = SkipBlanks(s, i)) {
    std::size_t e = SkipWord(s, i);
    out.push_back({i, e - i});
    i = e;
  }
  return out;
}

const FormWords& WordsOf(LaterKind kind) { return kind == LaterKind::Msg ? kMsgWords : kFileWords; }

const KeywordRow* RowOfField(LaterKind kind, FieldRef field) {
  for (const KeywordRow& row : WordsOf(kind).rows)
    if (row.role != Role::Style && row.field.offset == field.offset && row.field.width == field.width) return &row;
  return nullptr;
}

const PackedWords<FirstWord>& FirstWordsOf(LaterKind kind) {
  static const PackedWords<FirstWord> msg = FirstWords(kMsgWords), file = FirstWords(kFileWords);
  return kind == LaterKind::Msg ? msg : file;
}

const PackedWords<std::size_t>& SecondWordsOf(LaterKind kind) {
  auto words = [](const FormWords& form) {
    PackedWords<std::size_t> t;
    t.Put(form.area, kAreaWord);
    for (std::size_t r = 1; r < form.rows.size(); ++r)
      if (form.rows[r].sub) t.Put(form.rows[r].sub, r);
    return t;
  };
  static const PackedWords<std::size_t> msg = words(kMsgWords), file = words(kFileWords);
  return kind == LaterKind::Msg ? msg : file;
}

FirstWord ClassifyWord(const FormWords& form, std::string_view word) {
  // The form is told by its address, so it must be the object WordsOf returns: a copy of the
  // message words would be looked up among the file words.
  const FirstWord* f = FirstWordsOf(&form == &kMsgWords ? LaterKind::Msg : LaterKind::File).Look(word);
  return f ? *f : FirstWord{LineWord::Other, 0};
}

LaterFieldWord LaterWordOf(LaterKind kind, FieldRef field) {
  constexpr FieldRef kType = QV_MSG_FIELD(Type);
  // The Style line carries the type, so it is answered before the look-up by row, which passes
  // over Style rows.
  if (kind == LaterKind::Msg && field.offset == kType.offset) return {"Style", kType.width};
  const KeywordRow* row = RowOfField(kind, field);
  if (!row) return {};
  // A limit of 0 means none: width 80 with limit 60 gives 60, with limit 0 it gives 80.
  return {row->sub ? std::string(row->word) + " " + row->sub : std::string(row->word),
          row->limit ? row->limit : field.width};
}

std::span<const StyleWord> StyleWords() { return kStyleWords; }

const PackedWords<StyleHit>& StyleWordTable() {
  static const PackedWords<StyleHit> table = [] {
    PackedWords<StyleHit> t;
    // Hits point into kStyleWords, which lives as long as the program, so what FindStyleWord
    // returns can be kept.
    for (const StyleWord& s : kStyleWords) t.Put(s.word, StyleHit{&s, s.group == StyleGroup::Flag ? FlagBit(s.flag) : std::uint16_t{0}});
    return t;
  }();
  return table;
}

const StyleWord* FindStyleWord(std::string_view word) {
  const StyleHit* s = StyleWordTable().Look(word);
  return s ? s->word : nullptr;
}

// At most one of the three comes out set: pub and pvt together give PublicAndPrivate alone, and
// neither gives none.
void SetVisibility(MsgAreaRecord& rec, Visibility v) {
  rec.PublicOnly.Set(v.pub && !v.pvt);
  rec.PrivateOnly.Set(v.pvt && !v.pub);
  rec.PublicAndPrivate.Set(v.pub && v.pvt);
}

LaterStyle ReadStyle(std::string_view line) {
  LaterStyle style;
  const PackedWords<StyleHit>& table = StyleWordTable();
  Word w{0, 0};
  std::size_t at = 0;
  NextWord(line, at, w);  // the keyword
  // Words the table lacks are passed over. Positions in the style count from the start of the
  // line, so ApplyStyle and SameStyle need the same bytes again.
  while (NextWord(line, at, w))
    if (const StyleHit* hit = table.Look(line.data() + w.begin, w.size, line.size() - w.begin))
      AddStyleWord(style, *hit, w.begin, w.size);
  return style;
}

// Turns option flags on but clears none, and leaves Type alone when the line has no storage word.
// A record meant to hold just this line's style must start blank, as StyleEdit's does.
void ApplyStyle(MsgAreaRecord& rec, const LaterStyle& style, std::string_view bytes) {
  if (style.typeSize) rec.Type.Set(bytes.substr(style.typeBegin, style.typeSize));
  auto* p = reinterpret_cast<char*>(&rec);
  // Takes the lowest set bit each turn: 0b101 marks the fields of bits 0 and 2, then stops at 0,
  // for which __builtin_ctz is undefined.
  for (unsigned bits = style.flags; bits; bits &= bits - 1) p[kFlagBits.offsetOf[__builtin_ctz(bits)]] = 'X';
  SetVisibility(rec, {style.pub, style.pvt});
}

void ApplyStyle(MsgAreaRecord& rec, std::string_view line) { ApplyStyle(rec, ReadStyle(line), line); }

// Compares in place, without building a second record. A flag byte must be exactly X or a blank,
// so any other byte counts as a difference. The visibility tests repeat SetVisibility's rules and
// have to change with them.
bool SameStyle(const LaterStyle& style, std::string_view bytes, const MsgAreaRecord& rec) {
  std::string_view type = style.typeSize ? bytes.substr(style.typeBegin, style.typeSize) : std::string_view();
  if (!HoldsCut(rec, QV_MSG_FIELD(Type), type)) return false;
  const auto* p = reinterpret_cast<const char*>(&rec);
  for (std::size_t i = 0; i < kFlagBits.count; ++i)
    if (p[kFlagBits.offsetOf[i]] != (style.flags & (1u << i) ? 'X' : ' ')) return false;
  auto holds = [&](FieldRef f, bool on) { return p[f.offset] == (on ? 'X' : ' '); };
  return holds(QV_MSG_FIELD(PublicOnly), style.pub && !style.pvt) &&
         holds(QV_MSG_FIELD(PrivateOnly), style.pvt && !style.pub) &&
         holds(QV_MSG_FIELD(PublicAndPrivate), style.pub && style.pvt);
}

}  // namespace qv::later

