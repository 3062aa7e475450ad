// The fork's TOML tables onto the two area records, and strings as TOML
// writes them.
#include "ctl/toml_values.h"

#include <algorithm>
#include <iterator>

#include "base/cp437.h"

namespace qv {

namespace {

// Turns the entries of a parsed TOML area table into a fixed-layout record, and a record's style
// fields back into the words of a style array. Reading goes through TomlRecord, where RecordOf
// starts from a blank-filled record, sets the mapped entries and hands a message area's style
// array to ApplyWords. The way back is StyleWordsFor, which edits a list of words, so unknown ones
// survive. Both directions recognise words through TypeOf and FlagOf and so accept the same
// spellings. StringIn takes CP437 text and converts it to UTF-8 before quoting.
constexpr const char* kMsgKeys[] = {"name",   "description", "acs",       "menu",  "division",  "tag",       "path",
                                    "owner",  "origin",      "attach_path", "barricade", "style", "renum_max",
                                    "renum_days"};
constexpr const char* kFileKeys[] = {"name",     "description", "acs",      "menu",      "division",
                                     "download", "upload",      "filelist", "barricade", "types"};

}  // namespace

namespace toml {

bool SameWord(std::string_view a, std::string_view b) { return SameLetters(a, b); }

// The counterpart of MeantValue for an entry as read: an empty renum_max or renum_days counts as
// "0", so unset and zero compare equal. The row needs a toml key, because IntegerKey makes a
// string_view of it.
std::string MeantText(const TomlEntry& e, const FieldRow& s) {
  std::string v = LaterValue(e.text);
  return v.empty() && IntegerKey(s.toml) ? "0" : v;
}

// The storage word a style array's word stands for as the Type field holds it.
const char* TypeOf(std::string_view word) {
  if (SameWord(word, kTomlSquish)) return "Squish";
  if (SameWord(word, kTomlMsg) || SameWord(word, "*.MSG")) return "*.MSG";
  return nullptr;
}

// The style flag a word sets; nullptr for the storage, visibility and other words.
const FieldRow* FlagOf(std::string_view word) {
  for (const FieldRow& s : kMsgFieldRows)
    if (s.later == LaterWay::StyleFlag &&
        (SameWord(word, s.toml) || SameWord(word, s.laterWord) || (s.laterAlias && SameWord(word, s.laterAlias))))
      return &s;
  return nullptr;
}

// Flags are only ever set here, so the record must come in with its flag fields blank, as RecordOf
// leaves them. Without a storage word Type keeps its value, while the three visibility fields are
// written on every call.
StyleSays ApplyWords(MsgAreaRecord& rec, const std::vector<std::string>& words) {
  StyleSays says;
  auto* p = reinterpret_cast<char*>(&rec);
  for (const std::string& w : words) {
    if (const char* t = TypeOf(w)) {
      // The first storage word wins; later ones are ignored, as StyleWordsFor also keeps only the
      // first.
      if (!says.type) says.type = t;
    } else if (SameWord(w, "Pub")) {
      says.pub = true;
    } else if (SameWord(w, "Pvt")) {
      says.pvt = true;
    } else if (const FieldRow* f = FlagOf(w)) {
      p[f->field.offset] = 'X';
    }
  }
  if (says.type) rec.Type.Set(says.type);
  // At most one visibility field ends up set: Pub with Pvt gives PublicAndPrivate alone, and
  // neither word leaves all three unset.
  rec.PublicOnly.Set(says.pub && !says.pvt);
  rec.PrivateOnly.Set(says.pvt && !says.pub);
  rec.PublicAndPrivate.Set(says.pub && says.pvt);
  return says;
}

// The text without the blanks and tabs at its ends, as LaterValue gives it.
std::string_view Trimmed(std::string_view v) {
  // The result is a view into the caller's text and lives no longer than it. For " ab\t" b stops
  // at 1 and e at 3, giving "ab"; text of blanks alone gives an empty view.
  std::size_t b = 0, e = v.size();
  while (b < e && (v[b] == ' ' || v[b] == '\t')) ++b;
  while (e > b && (v[e - 1] == ' ' || v[e - 1] == '\t')) --e;
  return v.substr(b, e - b);
}

// The bytes of the style fields, which the save compares as one.
constexpr FieldRef kStyleFields[] = {QV_MSG_FIELD(Type), QV_MSG_FIELD(Local), QV_MSG_FIELD(Matrix),
                                     QV_MSG_FIELD(Conference), QV_MSG_FIELD(EchoMail), QV_MSG_FIELD(Alias),
                                     QV_MSG_FIELD(PublicOnly), QV_MSG_FIELD(Anonymous), QV_MSG_FIELD(PrivateOnly),
                                     QV_MSG_FIELD(UseRealName), QV_MSG_FIELD(PublicAndPrivate),
                                     QV_MSG_FIELD(NoRealNameKludge), QV_MSG_FIELD(ReadOnly),
                                     QV_MSG_FIELD(HighBitAllowed)};

bool SameStyleFields(const MsgAreaRecord& a, const MsgAreaRecord& b) {
  for (FieldRef f : kStyleFields)
    if (LaterValue(GetField(a, f)) != LaterValue(GetField(b, f))) return false;
  return true;
}

std::string BasicString(std::string_view utf8) {
  std::string out = "\"";
  for (char c : utf8) {
    // Unsigned, or on a platform with signed char the bytes of a UTF-8 sequence would compare
    // below 0x20 and be escaped as controls.
    auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20 || u == 0x7F) {
      static const char kHex[] = "0123456789ABCDEF";
      out += "\\u00";
      out += kHex[u >> 4];
      out += kHex[u & 15];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// A literal string has no escapes, so a quote would end it and a control could not be written. Tab
// is refused too, which sends such text to the basic form.
bool LiteralAllows(std::string_view utf8) {
  return std::none_of(utf8.begin(), utf8.end(), [](char c) {
    auto u = static_cast<unsigned char>(c);
    return c == '\'' || u < 0x20 || u == 0x7F;
  });
}

// A string value in the kind it was written in, where the text allows it.
std::string StringIn(TomlValueKind kind, std::string_view cp437) {
  const std::string utf8 = Utf8FromCp437(cp437);
  switch (kind) {
    case TomlValueKind::Literal:
      if (LiteralAllows(utf8)) return "'" + utf8 + "'";
      break;
    case TomlValueKind::MultiLiteral:
      if (LiteralAllows(utf8)) return "'''" + utf8 + "'''";
      break;
    case TomlValueKind::MultiBasic: {
      std::string b = BasicString(utf8);
      // BasicString already brings one quote at each end, so two more make the three of a
      // multi-line string. The text stays on one line, its line breaks escaped.
      return "\"\"" + b + "\"\"";
    }
    default: break;
  }
  return BasicString(utf8);
}

bool Digits(std::string_view v) {
  std::size_t i = !v.empty() && (v[0] == '-' || v[0] == '+') ? 1 : 0;
  // Refuses empty text and a lone sign. Up to 18 digits always fit a signed 64-bit integer.
  if (i >= v.size() || v.size() - i > 18) return false;
  return std::all_of(v.begin() + static_cast<std::ptrdiff_t>(i), v.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string ArrayText(const std::vector<std::string>& words) {
  std::string out = "[";
  // A size above 1 means a word is already in, since even an empty one adds two quotes. No words
  // give "[]".
  for (const std::string& w : words) out += (out.size() > 1 ? ", " : "") + BasicString(w);
  return out + "]";
}

// The style words for the record: those read, less the ones whose flag is
// now clear, and the words of flags now set at the end.
std::vector<std::string> StyleWordsFor(const MsgAreaRecord& rec, std::vector<std::string> words) {
  const std::string type = LaterValue(rec.Type.Get());
  const bool pub = rec.PublicOnly.IsSet() || rec.PublicAndPrivate.IsSet();
  const bool pvt = rec.PrivateOnly.IsSet() || rec.PublicAndPrivate.IsSet();
  const auto* p = reinterpret_cast<const char*>(&rec);
  bool typeSeen = false;
  // The lambda holds typeSeen by reference, so the first storage word is remembered from one word
  // to the next. An empty Type drops every storage word.
  std::erase_if(words, [&](const std::string& w) {
    if (TypeOf(w)) {
      if (typeSeen || type.empty()) return true;
      typeSeen = true;
      return false;
    }
    if (SameWord(w, "Pub")) return !pub;
    if (SameWord(w, "Pvt")) return !pvt;
    if (const FieldRow* f = FlagOf(w)) return p[f->field.offset] != 'X';
    // A word with no known meaning stays where it was.
    return false;
  });
  auto has = [&](auto pred) { return std::any_of(words.begin(), words.end(), pred); };
  // A storage word that already means the record's type keeps its spelling; only a differing one
  // is replaced.
  for (std::string& w : words)
    if (TypeOf(w) && std::string_view(TypeOf(w)) != type) w = type == "*.MSG" ? kTomlMsg : kTomlSquish;
  if (!type.empty() && !has([](const std::string& w) { return TypeOf(w) != nullptr; }))
    words.emplace_back(type == "*.MSG" ? kTomlMsg : kTomlSquish);
  // New words in the order a new Style line of the later form has them.
  std::vector<const FieldRow*> flags;
  for (const FieldRow& s : kMsgFieldRows)
    if (s.later == LaterWay::StyleFlag) flags.push_back(&s);
  std::sort(flags.begin(), flags.end(), [](const FieldRow* a, const FieldRow* b) { return a->laterOrder < b->laterOrder; });
  auto addFlag = [&](const FieldRow* f) {
    // Comparing rows rather than text means a flag already present under its laterWord or alias is
    // not added again.
    if (p[f->field.offset] == 'X' && !has([&](const std::string& w) { return FlagOf(w) == f; }))
      words.emplace_back(f->toml);
  };
  auto addWord = [&](const char* word, bool on) {
    if (on && !has([&](const std::string& w) { return SameWord(w, word); })) words.emplace_back(word);
  };
  for (const FieldRow* f : flags)
    if (f->laterOrder < kPubOrder) addFlag(f);
  // With PublicOnly set and {"Pvt"} read, the erase drops Pvt and this adds Pub; PublicAndPrivate
  // would keep Pvt and add Pub after it.
  addWord("Pub", pub);
  addWord("Pvt", pvt);
  for (const FieldRow* f : flags)
    if (f->laterOrder >= kPubOrder) addFlag(f);
  return words;
}

}  // namespace toml

using namespace toml;

std::string Utf8FromCp437(std::string_view cp437) {
  std::string out;
  // Only a starting size: bytes from 0x80 up can take several bytes in UTF-8, and the string then
  // grows.
  out.reserve(cp437.size());
  for (char c : cp437) {
    auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7F) out += c;
    else if (u < 0x20 || u == 0x7F) out += c;  // a control stays one, for the escapes of a basic string
    else out += Cp437Glyph(u);
  }
  return out;
}

// With no words read before, the result is the storage word, the flags ordered before Pub, the
// visibility words, then the remaining flags.
std::vector<std::string> TomlStyleWords(const MsgAreaRecord& rec) { return StyleWordsFor(rec, {}); }

std::string TomlBasicString(std::string_view utf8) { return BasicString(utf8); }

std::span<const char* const> TomlAreaKeys(LaterKind kind) {
  if (kind == LaterKind::Msg) return kMsgKeys;
  return kFileKeys;
}

bool StandardTomlKey(LaterKind kind, std::string_view key) {
  // An exact comparison, so "Name" is not a standard key.
  for (const char* k : TomlAreaKeys(kind))
    if (key == k) return true;
  return false;
}

bool KnownTomlFileType(std::string_view word) {
  static constexpr const char* kTypes[] = {"Slow",     "Staged",   "NoNew",      "CD",   "DateAuto",  "DateList",
                                           "DateManual", "Free",   "FreeBytes",  "FreeSize", "FreeTime", "Hidden"};
  return std::any_of(std::begin(kTypes), std::end(kTypes), [&](const char* t) { return SameWord(word, t); });
}

bool KnownTomlStyleWord(std::string_view word) {
  return TypeOf(word) || SameWord(word, "Pub") || SameWord(word, "Pvt") || FlagOf(word);
}

// The index a counts from 0 and must be within doc.areas; the record's AreaNum becomes a + 1.
template <class Rec>
Rec TomlRecord(const TomlDocument& doc, std::size_t a) {
  return RecordOf<Rec>(doc.areas[a], a);
}

// Collects the values that the fixed-width record cannot give back whole: those wider than their
// field after trimming, and those whose entry is not marked exact. With a width of 10, a value of
// 12 characters is listed and one of 10 is not, if exact. Each is copied, so the list does not
// depend on the document's text.
template <class Rec>
std::vector<LaterWholeValue> TomlLongValues(const TomlDocument& doc, std::size_t a) {
  std::vector<LaterWholeValue> out;
  const std::span<const FieldRow> fieldRows = FieldRowsOf<Rec>();
  for (const TomlEntry& e : doc.areas[a].entries) {
    // Entries without a field row have no width to measure against, and the negative number must
    // not reach the index below.
    if (e.fieldRow < 0) continue;
    const FieldRow& s = fieldRows[static_cast<std::size_t>(e.fieldRow)];
    std::string_view v = Trimmed(e.text);
    if (v.size() > s.field.width || !e.exact) [[unlikely]]
      out.push_back({s.field, std::string(v)});
  }
  return out;
}


// The template bodies are in this source file, so other sources can link only against the record
// types instantiated here.
template MsgAreaRecord TomlRecord<MsgAreaRecord>(const TomlDocument&, std::size_t);
template FileAreaRecord TomlRecord<FileAreaRecord>(const TomlDocument&, std::size_t);
template std::vector<LaterWholeValue> TomlLongValues<MsgAreaRecord>(const TomlDocument&, std::size_t);
template std::vector<LaterWholeValue> TomlLongValues<FileAreaRecord>(const TomlDocument&, std::size_t);

}  // namespace qv
