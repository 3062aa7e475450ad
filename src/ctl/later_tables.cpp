// The later form's words: the keyword table of each kind and the Style words.
#include "ctl/later_tables.h"

#include <string>
#include <utility>
#include <vector>

#include "records/msg_record.h"

namespace qv::later {

namespace {

// The limits: names 64, descriptions under 60, paths and menu arguments
// as long as a Unix path can sensibly be, Renum numbers of any count of
// digits a board uses.
const KeywordRow kMsgRows[] = {
    {Role::Opener, "MsgArea", nullptr, nullptr, QV_MSG_FIELD(AreaName), false, 64},
    {Role::Value, "ACS", nullptr, nullptr, QV_MSG_FIELD(MsgAccess), false, 64},
    {Role::Value, "Desc", "Description", nullptr, QV_MSG_FIELD(MsgInfo), false, 59},
    {Role::Style, "Style", nullptr, nullptr, {0, 0}, false},
    {Role::Value, "Path", nullptr, nullptr, QV_MSG_FIELD(Path), false, 120},
    {Role::Value, "Tag", nullptr, nullptr, QV_MSG_FIELD(MsgName), false, 64},
    {Role::Value, "Origin", nullptr, nullptr, QV_MSG_FIELD(Origin), false, 100},
    {Role::Value, "Renum", nullptr, "Days", QV_MSG_FIELD(RenumDays), false, 9},
    {Role::Value, "Renum", nullptr, "Max", QV_MSG_FIELD(RenumMax), false, 9},
    {Role::Value, "Barricade", nullptr, nullptr, QV_MSG_FIELD(MsgBarricade), false, 120},
    {Role::Value, "MenuName", nullptr, nullptr, QV_MSG_FIELD(MsgMenuName), false, 80},
    {Role::Value, "Override", nullptr, nullptr, QV_MSG_FIELD(MsgOverride), true, 100},
};

const KeywordRow kFileRows[] = {
    {Role::Opener, "FileArea", nullptr, nullptr, QV_FILE_FIELD(AreaName), false, 64},
    {Role::Value, "ACS", nullptr, nullptr, QV_FILE_FIELD(FileAccess), false, 64},
    {Role::Value, "Desc", "Description", nullptr, QV_FILE_FIELD(FileInfo), false, 59},
    {Role::Value, "Download", nullptr, nullptr, QV_FILE_FIELD(Download), false, 120},
    {Role::Value, "Upload", nullptr, nullptr, QV_FILE_FIELD(Upload), false, 120},
    {Role::Value, "FileList", nullptr, nullptr, QV_FILE_FIELD(FileList), false, 120},
    {Role::Value, "Barricade", nullptr, nullptr, QV_FILE_FIELD(FileBarricade), false, 120},
    {Role::Value, "MenuName", nullptr, nullptr, QV_FILE_FIELD(FileMenuName), false, 80},
    {Role::Value, "Override", nullptr, nullptr, QV_FILE_FIELD(FileOverride), true, 100},
};

static_assert(std::size(kMsgRows) <= kMostRows && std::size(kFileRows) <= kMostRows);

const FormWords kMsgWords{"MsgArea", "MsgDivisionBegin", "MsgDivisionEnd", kMsgRows};
const FormWords kFileWords{"FileArea", "FileDivisionBegin", "FileDivisionEnd", kFileRows};

// The first spelling of a flag is the one a new word takes.
const StyleWord kStyleWords[] = {
    {"Squish", StyleGroup::Storage, {0, 0}, true},
    {"*.MSG", StyleGroup::Storage, {0, 0}, true},
    {"Local", StyleGroup::Flag, QV_MSG_FIELD(Local), true},
    {"Loc", StyleGroup::Flag, QV_MSG_FIELD(Local), false},
    {"Net", StyleGroup::Flag, QV_MSG_FIELD(Matrix), true},
    {"Echo", StyleGroup::Flag, QV_MSG_FIELD(EchoMail), true},
    {"Conf", StyleGroup::Flag, QV_MSG_FIELD(Conference), true},
    {"Pub", StyleGroup::Pub, {0, 0}, true},
    {"Pvt", StyleGroup::Pvt, {0, 0}, true},
    {"Alias", StyleGroup::Flag, QV_MSG_FIELD(Alias), true},
    {"Anon", StyleGroup::Flag, QV_MSG_FIELD(Anonymous), true},
    {"RealName", StyleGroup::Flag, QV_MSG_FIELD(UseRealName), true},
    {"NoNameKludge", StyleGroup::Flag, QV_MSG_FIELD(NoRealNameKludge), true},
    {"ReadOnly", StyleGroup::Flag, QV_MSG_FIELD(ReadOnly), true},
    {"HiBit", StyleGroup::Flag, QV_MSG_FIELD(HighBitAllowed), true},
    {"HighBit", StyleGroup::Flag, QV_MSG_FIELD(HighBitAllowed), false},
};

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
    if (!t.Look(row.word)) t.Put(row.word, FirstWord{LineWord::Keyword, r, rows});
    if (row.alias) t.Put(row.alias, FirstWord{LineWord::Keyword, r, rows});
  }
  return t;
}

// A bit per flag field, by its offset in the record: one look-up for each
// word of every Style line.
struct FlagBits {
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
  const FirstWord* f = FirstWordsOf(&form == &kMsgWords ? LaterKind::Msg : LaterKind::File).Look(word);
  return f ? *f : FirstWord{LineWord::Other, 0};
}

LaterFieldWord LaterWordOf(LaterKind kind, FieldRef field) {
  constexpr FieldRef kType = QV_MSG_FIELD(Type);
  if (kind == LaterKind::Msg && field.offset == kType.offset) return {"Style", kType.width};
  const KeywordRow* row = RowOfField(kind, field);
  if (!row) return {};
  return {row->sub ? std::string(row->word) + " " + row->sub : std::string(row->word),
          row->limit ? row->limit : field.width};
}

std::span<const StyleWord> StyleWords() { return kStyleWords; }

const PackedWords<StyleHit>& StyleWordTable() {
  static const PackedWords<StyleHit> table = [] {
    PackedWords<StyleHit> t;
    for (const StyleWord& s : kStyleWords) t.Put(s.word, StyleHit{&s, s.group == StyleGroup::Flag ? FlagBit(s.flag) : std::uint16_t{0}});
    return t;
  }();
  return table;
}

const StyleWord* FindStyleWord(std::string_view word) {
  const StyleHit* s = StyleWordTable().Look(word);
  return s ? s->word : nullptr;
}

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
  while (NextWord(line, at, w))
    if (const StyleHit* hit = table.Look(line.data() + w.begin, w.size, line.size() - w.begin))
      AddStyleWord(style, *hit, w.begin, w.size);
  return style;
}

void ApplyStyle(MsgAreaRecord& rec, const LaterStyle& style, std::string_view bytes) {
  if (style.typeSize) rec.Type.Set(bytes.substr(style.typeBegin, style.typeSize));
  auto* p = reinterpret_cast<char*>(&rec);
  for (unsigned bits = style.flags; bits; bits &= bits - 1) p[kFlagBits.offsetOf[__builtin_ctz(bits)]] = 'X';
  SetVisibility(rec, {style.pub, style.pvt});
}

void ApplyStyle(MsgAreaRecord& rec, std::string_view line) { ApplyStyle(rec, ReadStyle(line), line); }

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

