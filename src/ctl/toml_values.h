// What the fork's TOML values are to the records and the save: the words
// of a style array, a value as the file means it, the records a table
// gives, and strings written as TOML writes them. Inside ctl only, for the
// mapping (toml_values.cpp) and the save (toml_save.cpp).
#pragma once

#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "ctl/later_form.h"
#include "ctl/toml_form.h"
#include "records/area_values.h"
#include "records/field_table.h"

namespace qv::toml {

bool SameWord(std::string_view a, std::string_view b);

// A field held by a key of its own (not a word of the style array).
constexpr bool ValueField(const FieldRow& s) {
  return s.toml && (s.later == LaterWay::Opener || s.later == LaterWay::Keyword);
}
constexpr bool IntegerKey(std::string_view key) { return key == "renum_max" || key == "renum_days"; }

// A field's value as the file means it: the fork writes 0 for a number not set.
template <class Rec>
std::string MeantValue(const Rec& rec, const LaterSlot& slot, const FieldRow& s) {
  std::string v = FileValue(rec, slot, s.field);
  return v.empty() && IntegerKey(s.toml) ? "0" : v;
}
std::string MeantText(const TomlEntry& e, const FieldRow& s);

// The storage word a style array's word stands for as the Type field holds it.
const char* TypeOf(std::string_view word);

// The style flag a word sets; nullptr for the storage, visibility and other words.
const FieldRow* FlagOf(std::string_view word);

struct StyleSays {
  const char* type = nullptr;
  bool pub = false, pvt = false;
};

StyleSays ApplyWords(MsgAreaRecord& rec, const std::vector<std::string>& words);

// The text without the blanks and tabs at its ends, as LaterValue gives it.
std::string_view Trimmed(std::string_view v);

template <class Rec>
Rec RecordOf(const TomlTable& t, std::size_t a) {
  Rec rec;
  std::memset(static_cast<void*>(&rec), ' ', sizeof rec);
  rec.AreaNum.Set(static_cast<int>(a + 1));
  const std::span<const FieldRow> fieldRows = FieldRowsOf<Rec>();
  for (const TomlEntry& e : t.entries) {
    if (e.fieldRow >= 0) SetField(rec, fieldRows[static_cast<std::size_t>(e.fieldRow)].field, Trimmed(e.text));
    if constexpr (std::is_same_v<Rec, MsgAreaRecord>)
      if (e.kind == TomlValueKind::Array && e.key == "style") ApplyWords(rec, e.words);
  }
  return rec;
}

// The record's style fields (type, flags, visibility) say the same.
bool SameStyleFields(const MsgAreaRecord& a, const MsgAreaRecord& b);

// Strings as TOML writes them: a basic string with its escapes, whether a
// literal one can hold the text, a string in the kind it was written in
// where the text allows it, an array of basic strings.
std::string BasicString(std::string_view utf8);
bool LiteralAllows(std::string_view utf8);
std::string StringIn(TomlValueKind kind, std::string_view cp437);
bool Digits(std::string_view v);
std::string ArrayText(const std::vector<std::string>& words);

// The style words for the record: those read, less the ones whose flag is
// now clear, and the words of flags now set at the end.
std::vector<std::string> StyleWordsFor(const MsgAreaRecord& rec, std::vector<std::string> words);

}  // namespace qv::toml
