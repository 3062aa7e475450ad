// The second page's entries of the later form's blocks and the fork's
// tables, as area_extras.h tells.
#include "ctl/area_extras.h"

#include <algorithm>
#include <iterator>

#include "ctl/later_form.h"
#include "ctl/later_tables.h"
#include "ctl/toml_form.h"
#include "records/area_values.h"
#include "records/field_table.h"

namespace qv {

namespace {

using later::SameWord;

constexpr const char* kStyleOffered[] = {"Attach", "Audit", "Hidden", "NoMailCheck"};
constexpr const char* kTypeOffered[] = {"Slow",       "Staged", "NoNew",     "CD",       "DateAuto", "DateList",
                                        "DateManual", "Free",   "FreeBytes", "FreeSize", "FreeTime", "Hidden"};
// The lines of their own a message area may have, as new lines spell them.
constexpr const char* kMsgLines[] = {"Owner", "AttachPath"};
constexpr const char* kTomlMsgLines[] = {"owner", "attach_path"};

// The words from `from` on in the order the kind offers them, each offered
// word the area lacks among them, not set; the area's other words after.
void OfferWords(std::vector<AreaExtra>& out, std::size_t from, ExtraKind kind, const std::string& keyword, LaterKind k) {
  std::vector<AreaExtra> had(out.begin() + static_cast<std::ptrdiff_t>(from), out.end()), words;
  out.resize(from);
  for (const char* w : OfferedWords(k)) {
    auto it = std::find_if(had.begin(), had.end(), [&](const AreaExtra& e) { return SameWord(e.value, w); });
    if (it == had.end()) {
      words.push_back({kind, keyword, w, false, -1, 0, {0, 0}});
    } else {
      words.push_back(*it);
      had.erase(it);
    }
  }
  out.insert(out.end(), words.begin(), words.end());
  out.insert(out.end(), had.begin(), had.end());
}

// Entries of one kind first in the page's order.
int Rank(ExtraKind k) {
  switch (k) {
    case ExtraKind::Line: return 0;
    case ExtraKind::StyleWord:
    case ExtraKind::TypeWord: return 1;
    case ExtraKind::Override: return 2;
    case ExtraKind::Whole: return 3;
    case ExtraKind::ReadOnly: return 4;
  }
  return 4;
}

template <class Record>
std::uint16_t LimitOf(FieldRef f);

// The held (or read) entries with what the record keeps: the first
// Override before the others (offered, not set, when the area has none),
// and each whole value, named as the form names its field.
template <class Record>
std::vector<AreaExtra> WithFields(const AreaList<Record>& list, std::vector<AreaExtra> base,
                                  std::string (*nameOf)(FieldRef), bool overrides) {
  if (overrides) {
    const FieldRef of = OverrideField<Record>();
    const std::string first = FileValue(list, of);
    const bool more = std::any_of(base.begin(), base.end(), [](const AreaExtra& e) { return e.kind == ExtraKind::Override; });
    if (!first.empty() || !more) base.push_back({ExtraKind::Override, nameOf(of), first, !first.empty(), -1, 0, of});
    for (AreaExtra& e : base)
      if (e.kind == ExtraKind::Override) e.limit = LimitOf<Record>(of);
  }
  // In the field table's order, which an edit does not change.
  for (const FieldRow& s : FieldRowsOf<Record>()) {
    const std::string* whole = HeldWhole(list.bufferSlot, list.buffer, s.field);
    if (!whole || s.laterRepeats) continue;
    base.push_back({ExtraKind::Whole, nameOf(s.field), *whole, true, -1, 0, s.field, LimitOf<Record>(s.field)});
  }
  // The first Override was put last: the stable sort takes it to the front of its kind.
  std::stable_sort(base.begin(), base.end(), [](const AreaExtra& a, const AreaExtra& b) {
    if (Rank(a.kind) != Rank(b.kind)) return Rank(a.kind) < Rank(b.kind);
    return a.kind == ExtraKind::Override && a.field.width && !b.field.width;
  });
  return base;
}

template <class Record>
std::uint16_t LimitOf(FieldRef f) {
  const FieldRow* s = FindFieldRow(FieldRowsOf<Record>(), f);
  return static_cast<std::uint16_t>(s && s->laterLimit ? s->laterLimit : f.width);
}

template <class Record>
std::string LaterNameOf(FieldRef f) {
  return later::LaterWordOf(LaterKindOf<Record>(), f).keyword;
}

template <class Record>
std::string TomlNameOf(FieldRef f) {
  const FieldRow* s = FindFieldRow(FieldRowsOf<Record>(), f);
  return s && s->toml ? s->toml : s && s->laterWord ? s->laterWord : "";
}

bool ValueKey(LaterKind kind, std::string_view key) {
  for (const FieldRow& s : kind == LaterKind::Msg ? kMsgFieldRows : kFileFieldRows)
    if (s.toml && key == s.toml && (s.later == LaterWay::Opener || s.later == LaterWay::Keyword)) return true;
  return false;
}

}  // namespace

std::span<const char* const> OfferedWords(LaterKind kind) {
  if (kind == LaterKind::Msg) return kStyleOffered;
  return kTypeOffered;
}

std::vector<AreaExtra> LaterBlockExtras(const LaterDocument& doc, std::size_t b) {
  const bool msg = doc.kind == LaterKind::Msg;
  const std::vector<LaterNote> none;
  const std::vector<LaterNote>& notes = b < doc.blocks.size() ? doc.blocks[b].notes : none;
  std::vector<AreaExtra> out;
  auto from = [](ExtraKind k, const LaterNote& n, std::string value) {
    return AreaExtra{k, n.keyword, std::move(value), true, n.line - 1, n.line, {0, 0}};
  };
  if (msg)
    for (const char* k : kMsgLines) {
      std::size_t before = out.size();
      for (const LaterNote& n : notes)
        if (SameWord(n.keyword, k)) out.push_back(from(ExtraKind::Line, n, n.text));
      if (out.size() == before) out.push_back({ExtraKind::Line, k, "", false, -1, 0, {0, 0}});
    }
  const char* wordLine = msg ? "Style" : "Type";
  const ExtraKind wordKind = msg ? ExtraKind::StyleWord : ExtraKind::TypeWord;
  const std::size_t words = out.size();
  for (const LaterNote& n : notes) {
    if (!SameWord(n.keyword, wordLine)) continue;
    if (msg) {
      out.push_back(from(wordKind, n, n.text));  // a Style line's word no field owns is a note of its own
      continue;
    }
    std::string_view text = n.text;
    for (std::size_t i = 0; i < text.size();) {
      i = later::SkipBlanks(text, i);
      std::size_t e = later::SkipWord(text, i);
      if (e > i) out.push_back(from(wordKind, n, std::string(text.substr(i, e - i))));
      i = e;
    }
  }
  OfferWords(out, words, wordKind, wordLine, doc.kind);
  for (const LaterNote& n : notes)
    if (SameWord(n.keyword, "Override")) out.push_back(from(ExtraKind::Override, n, n.text));
  for (const LaterNote& n : notes) {
    bool known = SameWord(n.keyword, wordLine) || SameWord(n.keyword, "Override");
    if (msg)
      for (const char* k : kMsgLines) known = known || SameWord(n.keyword, k);
    if (!known) out.push_back(from(ExtraKind::ReadOnly, n, n.text));
  }
  return out;
}

std::vector<AreaExtra> TomlTableExtras(const TomlDocument& doc, std::size_t a) {
  const bool msg = doc.kind == LaterKind::Msg;
  const TomlTable* t = a < doc.areas.size() ? &doc.areas[a] : nullptr;
  std::vector<AreaExtra> out;
  auto index = [&](const TomlEntry* e) { return static_cast<int>(e - t->entries.data()); };
  if (msg)
    for (const char* k : kTomlMsgLines) {
      const TomlEntry* e = t ? t->Find(k) : nullptr;
      // A value without glyphs for every character cannot be typed again: it stays as it is.
      if (e && (!e->exact || e->kind == TomlValueKind::Other || e->kind == TomlValueKind::Array))
        out.push_back({ExtraKind::ReadOnly, k, e->exact ? e->text : e->utf8, true, index(e), static_cast<int>(e->line), {0, 0}});
      else if (e)
        out.push_back({ExtraKind::Line, k, e->text, !e->text.empty(), index(e), static_cast<int>(e->line), {0, 0}});
      else
        out.push_back({ExtraKind::Line, k, "", false, -1, 0, {0, 0}});
    }
  const char* array = msg ? "style" : "types";
  const ExtraKind wordKind = msg ? ExtraKind::StyleWord : ExtraKind::TypeWord;
  const std::size_t words = out.size();
  if (const TomlEntry* e = t ? t->Find(array) : nullptr)
    for (const std::string& w : e->words)
      if (!msg || !KnownTomlStyleWord(w)) out.push_back({wordKind, array, w, true, index(e), static_cast<int>(e->line), {0, 0}});
  OfferWords(out, words, wordKind, array, doc.kind);
  out.push_back({ExtraKind::ReadOnly, "Override", "not available: the fork's files have no key for it", true, -1, 0, {0, 0}});
  if (t)
    for (const TomlEntry& e : t->entries) {
      // The division is the frame's, and its page's to change.
      if (ValueKey(doc.kind, e.key) || e.key == array || e.key == "division") continue;
      if (msg && (e.key == kTomlMsgLines[0] || e.key == kTomlMsgLines[1])) continue;
      out.push_back({ExtraKind::ReadOnly, e.key, e.exact ? e.text : e.utf8, true, index(&e), static_cast<int>(e.line), {0, 0}});
    }
  return out;
}

// The held entries, or those of the area's block or table as read (a new
// area's past the last), with what the record keeps.
template <class Record, class Doc>
std::vector<AreaExtra> EntriesOf(const AreaList<Record>& list, const Doc& doc, std::size_t areas,
                                 std::vector<AreaExtra> (*read)(const Doc&, std::size_t), std::string (*nameOf)(FieldRef),
                                 bool overrides) {
  const LaterSlot& slot = list.bufferSlot;
  std::vector<AreaExtra> base = slot.extras ? *slot.extras : read(doc, slot.source < 0 ? areas : static_cast<std::size_t>(slot.source));
  return WithFields(list, std::move(base), nameOf, overrides);
}

template <class Record>
std::vector<AreaExtra> LaterExtras(const AreaList<Record>& list) {
  return EntriesOf(list, *list.later, list.later->blocks.size(), LaterBlockExtras, LaterNameOf<Record>, true);
}

// The fork's files have no key for Override: the page shows it, kept.
template <class Record>
std::vector<AreaExtra> TomlExtras(const AreaList<Record>& list) {
  return EntriesOf(list, *list.toml, list.toml->areas.size(), TomlTableExtras, TomlNameOf<Record>, false);
}

std::vector<std::string> ExtrasMeaning(std::span<const AreaExtra> entries) {
  std::vector<std::string> out, words;
  auto lower = [](std::string s) {
    for (char& c : s)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
  };
  for (const AreaExtra& e : entries) {
    if (!e.on) continue;
    switch (e.kind) {
      case ExtraKind::Line: out.push_back("line " + lower(e.keyword) + " " + e.value); break;
      case ExtraKind::Override: out.push_back("override " + e.value); break;
      case ExtraKind::StyleWord:
      case ExtraKind::TypeWord: words.push_back("word " + lower(e.keyword) + " " + lower(e.value)); break;
      case ExtraKind::ReadOnly:
        if (e.origin >= 0) out.push_back("kept " + lower(e.keyword) + " " + e.value);
        break;
      case ExtraKind::Whole: break;
    }
  }
  std::sort(words.begin(), words.end());
  out.insert(out.end(), words.begin(), words.end());
  return out;
}

template std::vector<AreaExtra> LaterExtras(const MsgAreaList&);
template std::vector<AreaExtra> LaterExtras(const FileAreaList&);
template std::vector<AreaExtra> TomlExtras(const MsgAreaList&);
template std::vector<AreaExtra> TomlExtras(const FileAreaList&);

}  // namespace qv
