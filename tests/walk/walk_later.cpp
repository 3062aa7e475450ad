// The areas a walk left alone, followed through a later-form or fork list
// from one save to the next.
#include "walk/walk_later.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <type_traits>
#include <utility>

#include "ctl/later_form.h"
#include "ctl/toml_form.h"
#include "walk/walk_checks.h"

namespace qv::walk {

namespace {

// What the track asks of either lossless form's document, one overload each.
std::size_t AreasIn(const LaterDocument& doc) { return doc.blocks.size(); }
std::size_t AreasIn(const TomlDocument& doc) { return doc.areas.size(); }

// The pointer parameter is there only so that its type picks the record type. AsItWasRead passes a
// null one, so no overload may read through it.
MsgAreaRecord AsRead(const LaterDocument& doc, std::size_t b, const MsgAreaRecord*) { return LaterMsgRecord(doc, b); }
FileAreaRecord AsRead(const LaterDocument& doc, std::size_t b, const FileAreaRecord*) { return LaterFileRecord(doc, b); }
template <class Record>
Record AsRead(const TomlDocument& doc, std::size_t a, const Record*) { return TomlRecord<Record>(doc, a); }

std::vector<LaterWholeValue> LongValues(const LaterDocument& doc, std::size_t b, bool) { return LaterLongValues(doc, b); }
// With no record parameter to pick by, msg says which record type to ask the TOML form for. The
// later-form overload ignores it, since there the document and block are enough.
std::vector<LaterWholeValue> LongValues(const TomlDocument& doc, std::size_t a, bool msg) {
  return msg ? TomlLongValues<MsgAreaRecord>(doc, a) : TomlLongValues<FileAreaRecord>(doc, a);
}

// Pairs compare by offset first and then by value, so two lists holding the same values in a
// different order come out equal.
std::vector<std::pair<std::size_t, std::string>> Sorted(const std::vector<LaterWholeValue>& whole) {
  std::vector<std::pair<std::size_t, std::string>> out;
  for (const LaterWholeValue& w : whole) out.emplace_back(w.field.offset, w.value);
  std::sort(out.begin(), out.end());
  return out;
}

// The area holds what its block or table gave when it was read: its record
// (the position aside) and its whole values.
template <class Record, class Doc>
bool AsItWasRead(const Doc& doc, std::size_t b, const Record& rec, const LaterSlot& slot) {
  const Record read = AsRead(doc, b, static_cast<const Record*>(nullptr));
  // The comparison starts just past AreaNum, because moving or renumbering an area changes that
  // number without editing the area. The skip is right only while AreaNum is the record's first
  // field, which the assertion below holds to.
  constexpr std::size_t kFrom = sizeof rec.AreaNum;
  static_assert(offsetof(Record, AreaNum) == 0);
  if (std::memcmp(reinterpret_cast<const char*>(&rec) + kFrom, reinterpret_cast<const char*>(&read) + kFrom,
                  sizeof rec - kFrom) != 0)
    return false;
  return Sorted(slot.whole) == Sorted(LongValues(doc, b, std::is_same_v<Record, MsgAreaRecord>));
}

// The block's first value is taken as its name, so the block must have at least one. Block B in
// division d gives "d.B"; at the top level it gives plain "B".
std::string WholeName(const LaterDocument& doc, std::size_t b) {
  const LaterValueLine& v = doc.blocks[b].values[0];
  std::string name = doc.bytes.substr(v.begin, v.size);
  const std::string& division = LaterDivision(doc, b);
  return division.empty() ? name : division + "." + name;
}

// The view covers the bytes right after the line's text and is empty when the line has no end. It
// points into doc.bytes, so the document must outlive it.
std::string_view EndOf(const LaterDocument& doc, std::size_t i) {
  return std::string_view(doc.bytes).substr(doc.lines[i].begin + doc.lines[i].size, doc.EndSize(i));
}

}  // namespace

template <class Record>
void LaterTrack::Observe(const AreaList<Record>& list, const std::vector<char>& records) {
  if (list.later) return Observe(*list.later, list, records);
  if (list.toml) return Observe(*list.toml, list, records);
  // With neither form loaded there is nothing to hold a save to. The empty base_ makes both checks
  // return -1 until a document is observed again.
  base_.clear();
  order_.clear();
  touched_.clear();
}

template <class Doc, class Record>
void LaterTrack::Observe(const Doc& doc, const AreaList<Record>& list, const std::vector<char>& records) {
  // While the bytes stay the same, touched_ only grows, so an area changed and later put back
  // still counts as touched until a new document arrives.
  const bool fresh = doc.bytes != base_;  // read at a start, or saved
  if (fresh) {
    base_ = doc.bytes;
    touched_.clear();
  }
  std::vector<int> now;
  std::vector<std::optional<std::string>> placed;
  for (int n = 1; n <= list.count && records.size() >= sizeof(Record) * static_cast<std::size_t>(n); ++n) {
    Record rec;
    std::memcpy(&rec, records.data() + sizeof(Record) * static_cast<std::size_t>(n - 1), sizeof rec);
    // Empty slots are left out so that entry k of the order stands for the k-th area a save
    // writes. With records 1 and 3 in use and 2 empty, entry 1 is record 3.
    if (rec.AreaNum.Get() == 0) continue;
    const LaterSlot& slot = SlotAt(list, n);
    // A negative source marks an area with no block in this document. It still takes a place in
    // the order, because a save writes a block for it too.
    now.push_back(slot.source);
    // A moved area, or one given another division, is placed: its block
    // goes where the list puts it, into the division its slot names.
    placed.push_back(slot.placed ? std::optional<std::string>(slot.division) : std::nullopt);
    auto b = static_cast<std::size_t>(slot.source);
    // The second page's entries are held once the walk changed one.
    if (slot.source >= 0 && b < AreasIn(doc) && (slot.placed || slot.extras || !AsItWasRead(doc, b, rec, slot)))
      touched_.insert(slot.source);
  }
  placed_ = std::move(placed);
  // Sources are indexes into the current document. After a fresh one the old order refers to other
  // blocks, so it is replaced and not compared.
  if (fresh) order_ = std::move(now);
  else Reorder(std::move(now));
}

// The areas whose place among the others changed count as moved. Kills
// only take blocks away; one move takes one block elsewhere, and where more
// than one could be it (two neighbours swapped), each counts.
void LaterTrack::Reorder(std::vector<int> now) {
  auto blocksOf = [](const std::vector<int>& order) {
    std::vector<int> out;
    for (int s : order)
      if (s >= 0) out.push_back(s);
    return out;
  };
  std::vector<int> was = blocksOf(order_), is = blocksOf(now);
  order_ = std::move(now);
  std::set<int> left(is.begin(), is.end());
  // Blocks no longer in the list are dropped from the old order first, so a kill alone marks
  // nothing: 0 1 2 3 becoming 0 2 3 compares equal.
  std::erase_if(was, [&](int s) { return !left.contains(s); });
  if (was == is) return;
  auto without = [](std::vector<int> order, int s) {
    std::erase(order, s);
    return order;
  };
  bool found = false;
  // A block is the moved one if both orders agree once it is taken out. For 0 1 2 3 becoming 0 2 3
  // 1, only removing 1 leaves 0 2 3 on both sides.
  for (int s : is)
    if (without(was, s) == without(is, s)) touched_.insert(s), found = true;
  if (found) return;
  // No single move explains the change, so each block standing at a differing position is marked.
  // For 0 1 2 3 becoming 1 0 3 2 that is all four.
  for (std::size_t i = 0; i < is.size(); ++i)
    if (i >= was.size() || was[i] != is[i]) touched_.insert(is[i]);
}

// Returns how many untouched areas were compared and found whole, or -1 when before is not the
// document last observed. It leaves the track as it is; the next Observe with the saved document
// starts the new base.
int LaterTrack::CheckSave(const std::string& before, const std::string& after, bool msg) const {
  if (base_.empty() || before != base_) return -1;
  const LaterKind kind = msg ? LaterKind::Msg : LaterKind::File;
  const LaterDocument was = ParseLaterForm(before, kind), now = ParseLaterForm(after, kind);
  // Block k of the save is matched with order_[k] below, so the counts must agree before anything
  // is indexed.
  if (now.blocks.size() != order_.size())
    throw WalkFault("a later-form save wrote " + std::to_string(now.blocks.size()) + " blocks for " +
                    std::to_string(order_.size()) + " areas");
  int held = 0;
  for (std::size_t k = 0; k < order_.size(); ++k) {
    // A placed area is in the division the editor showed for it.
    if (k < placed_.size() && placed_[k] && LaterDivision(now, k) != *placed_[k])
      throw WalkFault("area " + std::to_string(k + 1) + ", " + WholeName(now, k) + ", was placed in " +
                      (placed_[k]->empty() ? std::string("the top level") : "division " + *placed_[k]) +
                      " and came back in " + (LaterDivision(now, k).empty() ? std::string("the top level") : LaterDivision(now, k)));
    const int s = order_[k];
    if (s < 0 || touched_.contains(s) || static_cast<std::size_t>(s) >= was.blocks.size()) continue;
    const LaterBlock &a = was.blocks[static_cast<std::size_t>(s)], &b = now.blocks[k];
    const std::string area = "area " + std::to_string(k + 1) + ", left alone since the last save, ";
    const std::string nameWas = WholeName(was, static_cast<std::size_t>(s)), nameNow = WholeName(now, k);
    if (nameWas != nameNow) throw WalkFault(area + "was " + nameWas + " and came back as " + nameNow);
    if (a.last - a.first != b.last - b.first)
      throw WalkFault(area + nameNow + ", had " + std::to_string(a.last - a.first + 1) + " lines and came back with " +
                      std::to_string(b.last - b.first + 1));
    for (std::uint32_t i = 0; i <= a.last - a.first; ++i) {
      const std::size_t x = a.first + i, y = b.first + i;
      // The file's last line may gain an end when areas follow it now.
      const bool endKept = EndOf(was, x).empty() || EndOf(was, x) == EndOf(now, y);
      if (was.Line(x) != now.Line(y) || !endKept)
        throw WalkFault(area + nameNow + ": its line " + std::to_string(x + 1) + " came back other than it was, as line " +
                        std::to_string(y + 1));
    }
    ++held;
  }
  return held;
}

// Works as CheckSave does, but compares each table's bytes as one piece, so a changed blank or
// comment within its range counts too. Divisions of placed areas are not checked separately here.
int LaterTrack::CheckTomlSave(const std::string& before, const std::string& after, bool msg) const {
  if (base_.empty() || before != base_) return -1;
  const LaterKind kind = msg ? LaterKind::Msg : LaterKind::File;
  const TomlDocument was = ParseTomlAreas(before, kind, "before"), now = ParseTomlAreas(after, kind, "after");
  if (now.areas.size() != order_.size())
    throw WalkFault("a TOML save wrote " + std::to_string(now.areas.size()) + " [[area]] tables for " +
                    std::to_string(order_.size()) + " areas");
  auto text = [](const TomlDocument& doc, std::size_t a) {
    return std::string_view(doc.bytes).substr(doc.areas[a].begin, doc.areas[a].end - doc.areas[a].begin);
  };
  int held = 0;
  for (std::size_t k = 0; k < order_.size(); ++k) {
    const int s = order_[k];
    if (s < 0 || touched_.contains(s) || static_cast<std::size_t>(s) >= was.areas.size()) continue;
    const std::string area = "area " + std::to_string(k + 1) + ", left alone since the last save, ";
    const std::string nameWas = was.FullName(static_cast<std::size_t>(s)), nameNow = now.FullName(k);
    if (nameWas != nameNow) throw WalkFault(area + "was " + nameWas + " and came back as " + nameNow);
    if (text(was, static_cast<std::size_t>(s)) != text(now, k))
      throw WalkFault(area + nameNow + ": its table at line " + std::to_string(was.areas[static_cast<std::size_t>(s)].line) +
                      " came back other than it was, at line " + std::to_string(now.areas[k].line));
    ++held;
  }
  return held;
}

// The template's body is in this source file, so other files can link only to the record types
// instantiated here. Another record type needs its own line.
template void LaterTrack::Observe(const MsgAreaList&, const std::vector<char>&);
template void LaterTrack::Observe(const FileAreaList&, const std::vector<char>&);

}  // namespace qv::walk
