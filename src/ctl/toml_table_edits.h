// The edits of one save of a fork board's TOML file, table by table: a
// changed value's text, a new key after the table's last, a word of an
// array, a division key, a new table laid out as its neighbours. Internal
// to the save (toml_save.cpp), which decides where each table goes.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/cp437.h"
#include "ctl/area_extras.h"
#include "ctl/toml_form.h"
#include "ctl/toml_values.h"
#include "records/field_table.h"

namespace qv::toml {

// One change to a table's bytes: [begin, end) becomes text.
struct Edit {
  std::uint32_t begin, end;
  std::string text;
};

template <class Rec>
class Planner {
 public:
  explicit Planner(const TomlDocument& doc) : doc_(doc) {}

  std::vector<LaterProblem> problems;

  // The value text of a field for the file, or a problem.
  std::string ValueText(const Rec& rec, const FieldRow& s, const std::string& value, TomlValueKind kind,
                        const std::string& name) {
    if (IntegerKey(s.toml)) {
      if (value.empty()) return "0";
      if (!Digits(value)) problems.push_back({0, name + ": " + s.toml + " must be a whole number, not " + value});
      return value;
    }
    (void)rec;
    return StringIn(kind, value);
  }

  std::string Name(const Rec& rec, std::size_t n) const {
    return "area " + LaterValue(rec.AreaName.Get()) + " (position " + std::to_string(n + 1) + ")";
  }

  void CheckPlaceless(const Rec& rec, std::size_t n) {
    for (const FieldRow& s : FieldRowsOf<Rec>())
      if (!s.toml && s.later == LaterWay::Keyword && !LaterValue(GetField(rec, s.field)).empty())
        problems.push_back({0, Name(rec, n) + ": the fork's files have no place for " + s.laterWord});
    if constexpr (std::is_same_v<Rec, MsgAreaRecord>) {
      std::string type = LaterValue(rec.Type.Get());
      if (!type.empty() && type != "Squish" && type != "*.MSG")
        problems.push_back({0, Name(rec, n) + ": Type " + type + " is no storage word of the fork"});
      if (rec.PublicOnly.IsSet() + rec.PrivateOnly.IsSet() + rec.PublicAndPrivate.IsSet() > 1)
        problems.push_back({0, Name(rec, n) + ": more than one of the visibility flags is set"});
    }
  }

  // The edits that give table t the record's values.
  std::vector<Edit> EditsOf(const TomlTable& t, const Rec& rec, const LaterSlot& slot, std::size_t n) {
    std::vector<Edit> edits;
    const Rec read = RecordOf<Rec>(t, 0);
    const std::string name = Name(rec, n);
    std::string added;
    const std::string indent = Indent(t);
    for (const FieldRow& s : FieldRowsOf<Rec>()) {
      if (!ValueField(s)) continue;
      const std::string now = FileValue(rec, slot, s.field);
      const TomlEntry* e = t.Find(s.toml);
      if (e) {
        if (MeantText(*e, s) == MeantValue(rec, slot, s)) continue;
        edits.push_back({e->valueBegin, e->valueEnd, ValueText(rec, s, now, e->kind, name)});
      } else if (!now.empty()) {
        added += indent + s.toml + " = " + ValueText(rec, s, now, TomlValueKind::Basic, name) + doc_.lineEnd;
      }
    }
    if (slot.extras) ExtraLines(t, *slot.extras, indent, edits, added);
    // A word set that the table lacks, or one it has that is no longer set.
    bool words = slot.extras && std::any_of(slot.extras->begin(), slot.extras->end(), [](const AreaExtra& x) {
                   return (x.kind == ExtraKind::StyleWord || x.kind == ExtraKind::TypeWord) && x.on != (x.origin >= 0);
                 });
    if constexpr (std::is_same_v<Rec, MsgAreaRecord>) words = words || !SameStyleFields(read, rec);
    if (words) {
      const char* array = WordsKey();
      const TomlEntry* e = t.Find(array);
      std::vector<std::string> was = e ? e->words : std::vector<std::string>{};
      std::vector<std::string> now = WordsFor(rec, slot, was);
      if (e && e->kind == TomlValueKind::Array) {
        if (now != was) WordEdits(*e, now, edits);
      } else if (e) {
        problems.push_back({static_cast<int>(e->line), name + ": " + array + " is not an array of words"});
      } else if (!now.empty()) {
        added += indent + array + " = " + ArrayText(now) + doc_.lineEnd;
      }
    }
    if (!added.empty()) {
      if (t.inlineTable) problems.push_back({static_cast<int>(t.line), name + ": a key cannot be added to an inline table"});
      else edits.push_back({t.keysEnd, t.keysEnd, KeysEndFix(t) + added});
    }
    // An insertion before the removal that starts where it does.
    std::stable_sort(edits.begin(), edits.end(),
                     [](const Edit& a, const Edit& b) { return a.begin != b.begin ? a.begin < b.begin : a.end < b.end; });
    return edits;
  }

  static constexpr const char* WordsKey() { return std::is_same_v<Rec, MsgAreaRecord> ? "style" : "types"; }

  // The style or types words an area's table should hold: those read, the
  // second page's words removed or added (a new one at the end), and for a
  // message area the words of its fields.
  static std::vector<std::string> WordsFor(const Rec& rec, const LaterSlot& slot, std::vector<std::string> words) {
    auto each = [&](bool on, auto&& act) {
      if (slot.extras)
        for (const AreaExtra& x : *slot.extras)
          if ((x.kind == ExtraKind::StyleWord || x.kind == ExtraKind::TypeWord) && x.on == on)
            act(x.value, std::find_if(words.begin(), words.end(), [&](const std::string& w) { return SameWord(w, x.value); }));
    };
    each(false, [&](const std::string&, auto it) {
      if (it != words.end()) words.erase(it);
    });
    if constexpr (std::is_same_v<Rec, MsgAreaRecord>) words = StyleWordsFor(rec, std::move(words));
    else (void)rec;
    // The fields' words first: a word the sysop adds goes at the end.
    each(true, [&](const std::string& w, auto it) {
      if (it == words.end()) words.push_back(w);
    });
    return words;
  }

  // The second page's lines (owner, attach_path): a changed value edited in
  // place, a new one added after the table's keys, a removed one emptied
  // where the table writes every key (as the shipped files do), its line
  // gone where it does not.
  void ExtraLines(const TomlTable& t, const std::vector<AreaExtra>& extras, const std::string& indent,
                  std::vector<Edit>& edits, std::string& added) const {
    for (const AreaExtra& x : extras) {
      if (x.kind != ExtraKind::Line) continue;
      const std::string want = x.on ? x.value : std::string();
      const TomlEntry* e = t.Find(x.keyword);
      if (!e) {
        if (!want.empty()) added += indent + x.keyword + " = " + BasicString(Utf8FromCp437(want)) + doc_.lineEnd;
      } else if (want != LaterValue(e->text)) {
        if (!want.empty() || EveryKey(t)) {
          edits.push_back({e->valueBegin, e->valueEnd, StringIn(e->kind, want)});
        } else {
          std::size_t from = doc_.bytes.rfind('\n', e->valueBegin);
          edits.push_back({static_cast<std::uint32_t>(from == std::string::npos ? 0 : from + 1), e->lineEnd, ""});
        }
      }
    }
  }

  bool EveryKey(const TomlTable& t) const {
    for (const char* k : TomlAreaKeys(doc_.kind))
      if (!t.Find(k)) return false;
    return true;
  }

  // The array's elements edited one by one, so its layout and comments stay:
  // a word that goes takes its comma with it, a new one follows the last.
  void WordEdits(const TomlEntry& e, const std::vector<std::string>& words, std::vector<Edit>& edits) const {
    std::vector<bool> kept(e.words.size(), false);
    std::size_t w = 0;  // words keeps the order of the ones read, then the new
    std::vector<std::string> added;
    for (const std::string& word : words) {
      while (w < e.words.size() && !SameWord(e.words[w], word) &&
             !(TypeOf(e.words[w]) && TypeOf(word)))
        ++w;
      if (w < e.words.size()) {
        kept[w] = true;
        if (e.words[w] != word) edits.push_back({e.wordSpans[w].begin, e.wordSpans[w].end, BasicString(word)});
        ++w;
      } else {
        added.push_back(word);
      }
    }
    if (std::find(kept.begin(), kept.end(), true) == kept.end()) {
      // Nothing of it stays: the array written anew.
      edits.push_back({e.valueBegin, e.valueEnd, ArrayText(words)});
      return;
    }
    for (std::size_t i = 0; i < e.words.size(); ++i) {
      if (kept[i]) continue;
      // To the next word's start; the last one from the end of the word before.
      std::size_t next = i + 1;
      if (next < e.words.size()) {
        edits.push_back({e.wordSpans[i].begin, e.wordSpans[next].begin, ""});
      } else {
        std::size_t prev = i;
        while (prev > 0 && !kept[prev - 1]) --prev;
        std::uint32_t from = prev > 0 ? e.wordSpans[prev - 1].end : e.wordSpans[i].begin;
        // The words between prev and i went with their own edits: this one
        // takes the comma after the last word kept.
        edits.push_back({from, e.wordSpans[i].end, ""});
        for (std::size_t j = prev; j < i; ++j)
          std::erase_if(edits, [&](const Edit& x) { return x.begin == e.wordSpans[j].begin && x.text.empty(); });
      }
    }
    if (!added.empty()) {
      std::size_t last = e.words.size();
      while (last > 0 && !kept[last - 1]) --last;
      std::string text;
      for (const std::string& word : added) text += ", " + BasicString(word);
      std::uint32_t at = e.wordSpans[last - 1].end;
      // After the removed tail's edit, which starts at the same place.
      edits.push_back({at, at, text});
    }
  }

  // A file whose last key line has no end gets one before a new key.
  std::string KeysEndFix(const TomlTable& t) const {
    return t.keysEnd > 0 && t.keysEnd == doc_.bytes.size() && doc_.bytes.back() != '\n' ? doc_.lineEnd : "";
  }

  std::string Indent(const TomlTable& t) const {
    if (t.entries.empty() || t.inlineTable) return {};
    std::uint32_t b = t.entries.front().valueBegin;
    std::size_t ls = doc_.bytes.rfind('\n', b);
    ls = ls == std::string::npos ? 0 : ls + 1;
    std::size_t e = ls;
    while (e < b && (doc_.bytes[e] == ' ' || doc_.bytes[e] == '\t')) ++e;
    return doc_.bytes.substr(ls, e - ls);
  }

  // The table's division key made the one its area is given, where it
  // differs: its value's text, or a key line after the table's last.
  void DivisionEdit(const TomlTable& t, const std::string& division, std::vector<Edit>& edits) {
    const TomlEntry* e = t.Find("division");
    if (e ? e->text == division : division.empty()) return;
    if (e && e->kind != TomlValueKind::Other && e->kind != TomlValueKind::Integer && e->kind != TomlValueKind::Array)
      edits.push_back({e->valueBegin, e->valueEnd, StringIn(e->kind, division)});
    else if (e) problems.push_back({static_cast<int>(e->line), "division is not a string"});
    else if (t.inlineTable) problems.push_back({static_cast<int>(t.line), "a key cannot be added to an inline table"});
    else edits.push_back({t.keysEnd, t.keysEnd, KeysEndFix(t) + Indent(t) + "division = " + StringIn(TomlValueKind::Basic, division) + doc_.lineEnd});
    std::stable_sort(edits.begin(), edits.end(),
                     [](const Edit& a, const Edit& b) { return a.begin != b.begin ? a.begin < b.begin : a.end < b.end; });
  }

  std::string Applied(const TomlTable& t, const std::vector<Edit>& edits) const {
    std::string out;
    std::uint32_t cur = t.begin;
    for (const Edit& e : edits) {
      if (e.begin > cur) out.append(doc_.bytes, cur, e.begin - cur);
      out += e.text;
      cur = std::max(cur, e.end);
    }
    out.append(doc_.bytes, cur, t.end - cur);
    return out;
  }

  // A new area's table, laid out as the template's (the table of an area
  // near it) or, without one, as the shipped files write every key.
  std::string NewTable(const Rec& rec, const LaterSlot& slot, const std::string& division, const TomlTable* tmpl,
                       std::size_t n) {
    std::span<const char* const> standard = TomlAreaKeys(LaterKindOf<Rec>());
    std::vector<std::string> order;
    if (tmpl)
      for (const TomlEntry& e : tmpl->entries)
        if (std::find(standard.begin(), standard.end(), std::string_view(e.key)) != standard.end()) order.push_back(e.key);
    for (const char* k : standard)
      if (std::find(order.begin(), order.end(), k) == order.end()) order.emplace_back(k);
    const std::string name = Name(rec, n);
    const std::string indent = tmpl ? Indent(*tmpl) : std::string();
    std::string out = "[[area]]" + doc_.lineEnd;
    for (const std::string& key : order) {
      const bool templated = !tmpl || tmpl->Find(key);
      std::string value;
      bool empty = true;
      if (key == "division") {
        value = BasicString(Utf8FromCp437(division)), empty = division.empty();
      } else if (key == WordsKey()) {
        std::vector<std::string> words = WordsFor(rec, slot, {});
        value = ArrayText(words), empty = words.empty();
      } else if (const AreaExtra* x = ExtraLine(slot, key)) {
        value = BasicString(Utf8FromCp437(x->value)), empty = false;
      } else if (const FieldRow* s = RowOfKey(key)) {
        const std::string now = FileValue(rec, slot, s->field);
        value = ValueText(rec, *s, now, TomlValueKind::Basic, name), empty = now.empty();
      } else {
        value = "\"\"";
      }
      if (templated || !empty) out += indent + key + " = " + value + doc_.lineEnd;
    }
    return out;
  }

  // The second page's line of that key, when it is set.
  static const AreaExtra* ExtraLine(const LaterSlot& slot, std::string_view key) {
    if (slot.extras)
      for (const AreaExtra& x : *slot.extras)
        if (x.kind == ExtraKind::Line && x.on && !x.value.empty() && x.keyword == key) return &x;
    return nullptr;
  }

  static const FieldRow* RowOfKey(std::string_view key) {
    for (const FieldRow& s : FieldRowsOf<Rec>())
      if (ValueField(s) && key == s.toml) return &s;
    return nullptr;
  }

 private:
  const TomlDocument& doc_;
};

}  // namespace qv::toml
