// The later form's words: the keyword table of each kind and the Style words.
#include "ctl/later_tables.h"

#include "platform/dos_files.h"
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
  return word && SameLetters(line.substr(w.begin, w.size), word);
}

}  // namespace

std::size_t SkipBlanks(std::string_view s, std::size_t i) {
  while (i < s.size() && IsBlank(s[i])) ++i;
  return i;
}

std::size_t SkipWord(std::string_view s, std::size_t i) {
  while (i < s.size() && !IsBlank(s[i])) ++i;
  return i;
}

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

const KeywordRow* FindRow(const FormWords& form, std::string_view line, const std::vector<Word>& words,
                          std::size_t& valueFrom) {
  for (const KeywordRow& r : form.rows.subspan(1)) {
    if (!Is(line, words[0], r.word) && !Is(line, words[0], r.alias)) continue;
    if (r.sub && !(words.size() > 1 && Is(line, words[1], r.sub))) continue;
    const Word& last = r.sub ? words[1] : words[0];
    valueFrom = SkipBlanks(line, last.begin + last.size);
    return &r;
  }
  return nullptr;
}

std::span<const StyleWord> StyleWords() { return kStyleWords; }

const StyleWord* FindStyleWord(std::string_view word) {
  for (const StyleWord& s : kStyleWords)
    if (SameLetters(word, s.word)) return &s;
  return nullptr;
}

void SetVisibility(MsgAreaRecord& rec, Visibility v) {
  rec.PublicOnly.Set(v.pub && !v.pvt);
  rec.PrivateOnly.Set(v.pvt && !v.pub);
  rec.PublicAndPrivate.Set(v.pub && v.pvt);
}

void ApplyStyle(MsgAreaRecord& rec, std::string_view line, const std::vector<Word>& words) {
  Visibility vis;
  bool typed = false;
  for (std::size_t i = 1; i < words.size(); ++i) {
    std::string_view w = line.substr(words[i].begin, words[i].size);
    const StyleWord* s = FindStyleWord(w);
    if (!s) continue;
    switch (s->group) {
      case StyleGroup::Storage:
        if (!typed) rec.Type.Set(w);
        typed = true;
        break;
      case StyleGroup::Flag: SetField(rec, s->flag, "X"); break;
      case StyleGroup::Pub: vis.pub = true; break;
      case StyleGroup::Pvt: vis.pvt = true; break;
    }
  }
  SetVisibility(rec, vis);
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
