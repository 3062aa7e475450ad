// The later form's words: the keyword table of each kind and the Style words.
#include "ctl/later_tables.h"

#include <string>
#include <utility>
#include <vector>

#include "records/msg_record.h"

namespace qv::later {

namespace {

const KeywordRow kMsgRows[] = {
    {Role::Opener, "MsgArea", nullptr, nullptr, QV_MSG_FIELD(AreaName), false},
    {Role::Value, "ACS", nullptr, nullptr, QV_MSG_FIELD(MsgAccess), false},
    {Role::Value, "Desc", "Description", nullptr, QV_MSG_FIELD(MsgInfo), false},
    {Role::Style, "Style", nullptr, nullptr, {0, 0}, false},
    {Role::Value, "Path", nullptr, nullptr, QV_MSG_FIELD(Path), false},
    {Role::Value, "Tag", nullptr, nullptr, QV_MSG_FIELD(MsgName), false},
    {Role::Value, "Origin", nullptr, nullptr, QV_MSG_FIELD(Origin), false},
    {Role::Value, "Renum", nullptr, "Days", QV_MSG_FIELD(RenumDays), false},
    {Role::Value, "Renum", nullptr, "Max", QV_MSG_FIELD(RenumMax), false},
    {Role::Value, "Barricade", nullptr, nullptr, QV_MSG_FIELD(MsgBarricade), false},
    {Role::Value, "MenuName", nullptr, nullptr, QV_MSG_FIELD(MsgMenuName), false},
    {Role::Value, "Override", nullptr, nullptr, QV_MSG_FIELD(MsgOverride), true},
};

const KeywordRow kFileRows[] = {
    {Role::Opener, "FileArea", nullptr, nullptr, QV_FILE_FIELD(AreaName), false},
    {Role::Value, "ACS", nullptr, nullptr, QV_FILE_FIELD(FileAccess), false},
    {Role::Value, "Desc", "Description", nullptr, QV_FILE_FIELD(FileInfo), false},
    {Role::Value, "Download", nullptr, nullptr, QV_FILE_FIELD(Download), false},
    {Role::Value, "Upload", nullptr, nullptr, QV_FILE_FIELD(Upload), false},
    {Role::Value, "FileList", nullptr, nullptr, QV_FILE_FIELD(FileList), false},
    {Role::Value, "Barricade", nullptr, nullptr, QV_FILE_FIELD(FileBarricade), false},
    {Role::Value, "MenuName", nullptr, nullptr, QV_FILE_FIELD(FileMenuName), false},
    {Role::Value, "Override", nullptr, nullptr, QV_FILE_FIELD(FileOverride), true},
};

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

bool Is(std::string_view line, const Word& w, const char* word) {
  return word && SameWord(line.substr(w.begin, w.size), word);
}

// Words of the tables by length, in lower case: every line's first word
// and every Style word is looked up, so a look-up compares one or two
// words of its length only.
template <class T>
class WordTable {
 public:
  void Put(const char* w, T value) {
    std::string lower(w);
    for (char& c : lower) c = Fold(c);
    if (lower.size() < kLongest) byLength_[lower.size()].push_back({std::move(lower), value});
  }
  const T* Look(std::string_view w) const {
    if (w.size() >= kLongest) return nullptr;
    for (const auto& [lower, value] : byLength_[w.size()]) {
      std::size_t i = 0;
      while (i < w.size() && Fold(w[i]) == lower[i]) ++i;
      if (i == w.size()) return &value;
    }
    return nullptr;
  }

 private:
  static char Fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
  static constexpr std::size_t kLongest = 24;
  std::vector<std::pair<std::string, T>> byLength_[kLongest];
};

WordTable<FirstWord> FirstWords(const FormWords& form) {
  WordTable<FirstWord> t;
  t.Put(form.area, FirstWord{LineWord::Area, 0});
  t.Put("End", FirstWord{LineWord::End, 0});
  t.Put(form.divBegin, FirstWord{LineWord::DivBegin, 0});
  t.Put(form.divEnd, FirstWord{LineWord::DivEnd, 0});
  t.Put("Include", FirstWord{LineWord::Include, 0});
  for (std::size_t r = 1; r < form.rows.size(); ++r) {
    const KeywordRow& row = form.rows[r];
    if (!t.Look(row.word)) t.Put(row.word, FirstWord{LineWord::Keyword, r});
    if (row.alias) t.Put(row.alias, FirstWord{LineWord::Keyword, r});
  }
  return t;
}

const WordTable<FirstWord>& FirstWordsOf(const FormWords& form) {
  static const WordTable<FirstWord> msg = FirstWords(kMsgWords), file = FirstWords(kFileWords);
  return &form == &kMsgWords ? msg : file;
}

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

FirstWord ClassifyWord(const FormWords& form, std::string_view word) {
  const FirstWord* f = FirstWordsOf(form).Look(word);
  return f ? *f : FirstWord{LineWord::Other, 0};
}

const KeywordRow* FindRow(const FormWords& form, FirstWord kind, std::string_view line, const Word& first,
                          const Word* second, std::size_t& valueFrom) {
  if (kind.what != LineWord::Keyword) return nullptr;
  // Rows of one keyword stand together ("Renum Days", "Renum Max").
  for (std::size_t r = kind.row; r < form.rows.size(); ++r) {
    const KeywordRow& row = form.rows[r];
    if (r > kind.row && !SameWord(row.word, form.rows[kind.row].word)) break;
    if (row.sub && !(second && Is(line, *second, row.sub))) continue;
    const Word& last = row.sub ? *second : first;
    valueFrom = SkipBlanks(line, last.begin + last.size);
    return &row;
  }
  return nullptr;
}

std::span<const StyleWord> StyleWords() { return kStyleWords; }

const StyleWord* FindStyleWord(std::string_view word) {
  static const WordTable<const StyleWord*> table = [] {
    WordTable<const StyleWord*> t;
    for (const StyleWord& s : kStyleWords) t.Put(s.word, &s);
    return t;
  }();
  const StyleWord* const* s = table.Look(word);
  return s ? *s : nullptr;
}

void SetVisibility(MsgAreaRecord& rec, Visibility v) {
  rec.PublicOnly.Set(v.pub && !v.pvt);
  rec.PrivateOnly.Set(v.pvt && !v.pub);
  rec.PublicAndPrivate.Set(v.pub && v.pvt);
}

namespace {

// What a Style line says, as flag bits in the table's order of fields.
struct StyleRead {
  std::string_view type;
  bool typed = false;
  std::uint32_t flags = 0;
  Visibility vis;
};

// A bit per flag field, by its offset in the record: one look-up for each
// word of every Style line.
struct FlagBits {
  std::uint32_t bit[sizeof(MsgAreaRecord)] = {};
  FlagBits() {
    std::uint32_t next = 1;
    for (const StyleWord& s : kStyleWords)
      if (s.group == StyleGroup::Flag && !bit[s.flag.offset]) bit[s.flag.offset] = next, next <<= 1;
  }
};
const FlagBits kFlagBits;

std::uint32_t FlagBit(FieldRef f) { return kFlagBits.bit[f.offset]; }

StyleRead ReadStyle(std::string_view line) {
  StyleRead r;
  Word w{0, 0};
  std::size_t at = 0;
  NextWord(line, at, w);  // the keyword
  while (NextWord(line, at, w)) {
    std::string_view word = line.substr(w.begin, w.size);
    const StyleWord* s = FindStyleWord(word);
    if (!s) continue;
    switch (s->group) {
      case StyleGroup::Storage:
        if (!r.typed) r.type = word;
        r.typed = true;
        break;
      case StyleGroup::Flag: r.flags |= FlagBit(s->flag); break;
      case StyleGroup::Pub: r.vis.pub = true; break;
      case StyleGroup::Pvt: r.vis.pvt = true; break;
    }
  }
  return r;
}

}  // namespace

void ApplyStyle(MsgAreaRecord& rec, std::string_view line) {
  StyleRead r = ReadStyle(line);
  if (r.typed) rec.Type.Set(r.type);
  for (const StyleWord& s : kStyleWords)
    if (s.group == StyleGroup::Flag && (r.flags & FlagBit(s.flag))) SetField(rec, s.flag, "X");
  SetVisibility(rec, r.vis);
}

bool SameStyle(std::string_view line, const MsgAreaRecord& rec) {
  StyleRead r = ReadStyle(line);
  if (!HoldsCut(rec, QV_MSG_FIELD(Type), r.type)) return false;
  auto holds = [&](FieldRef f, bool on) { return reinterpret_cast<const char*>(&rec)[f.offset] == (on ? 'X' : ' '); };
  for (const StyleWord& s : kStyleWords)
    if (s.group == StyleGroup::Flag && s.canonical && !holds(s.flag, r.flags & FlagBit(s.flag))) return false;
  return holds(QV_MSG_FIELD(PublicOnly), r.vis.pub && !r.vis.pvt) &&
         holds(QV_MSG_FIELD(PrivateOnly), r.vis.pvt && !r.vis.pub) &&
         holds(QV_MSG_FIELD(PublicAndPrivate), r.vis.pub && r.vis.pvt);
}

}  // namespace qv::later

namespace qv {

std::string LaterValue(std::string_view fieldText) {
  std::size_t b = 0, e = fieldText.size();
  while (b < e && (fieldText[b] == ' ' || fieldText[b] == '\t')) ++b;
  while (e > b && (fieldText[e - 1] == ' ' || fieldText[e - 1] == '\t')) --e;
  return std::string(fieldText.substr(b, e - b));
}

}  // namespace qv
