// A later-form file held as the editors will hold it: the document, the
// records in list order and a slot per position; and the lines a save
// changed, as a line diff.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "ctl/later_form.h"

namespace qv::test {

template <class Rec>
struct LaterBoard {
  LaterDocument doc;
  std::vector<Rec> recs;
  std::vector<LaterSlot> slots;

  LaterBoard(std::string bytes, LaterKind kind) : doc(ParseLaterForm(std::move(bytes), kind)) {
    for (std::size_t b = 0; b < doc.blocks.size(); ++b) {
      if constexpr (std::is_same_v<Rec, MsgAreaRecord>) recs.push_back(LaterMsgRecord(doc, b));
      else recs.push_back(LaterFileRecord(doc, b));
      slots.push_back({static_cast<int>(b), LaterLongValues(doc, b)});
    }
  }

  std::function<Rec(std::size_t)> At() const {
    return [this](std::size_t n) { return recs[n]; };
  }
  // The tests edit records and slots in place, as a store would: each area
  // that differs from its block as read is marked edited, as its store would
  // have marked it.
  void MarkEdited() {
    for (std::size_t i = 0; i < recs.size(); ++i) {
      LaterSlot& s = slots[i];
      if (s.source < 0 || static_cast<std::size_t>(s.source) >= doc.blocks.size()) continue;
      auto b = static_cast<std::size_t>(s.source);
      Rec read;
      if constexpr (std::is_same_v<Rec, MsgAreaRecord>) read = LaterMsgRecord(doc, b);
      else read = LaterFileRecord(doc, b);
      constexpr std::size_t kFrom = sizeof read.AreaNum;
      bool same = std::memcmp(reinterpret_cast<const char*>(&recs[i]) + kFrom,
                              reinterpret_cast<const char*>(&read) + kFrom, sizeof read - kFrom) == 0;
      std::vector<LaterWholeValue> whole = LaterLongValues(doc, b);
      same = same && whole.size() == s.whole.size() &&
             std::equal(whole.begin(), whole.end(), s.whole.begin(), [](const auto& x, const auto& y) {
               return x.field.offset == y.field.offset && x.value == y.value;
             });
      if (!same) s.edited = true;
    }
  }
  std::vector<LaterProblem> Check() {
    MarkEdited();
    return CheckLaterSave(doc, slots, At());
  }
  std::string Save() {
    MarkEdited();
    return SaveLaterForm(doc, slots, At());
  }

  std::size_t Find(std::string_view name) const {
    for (std::size_t i = 0; i < recs.size(); ++i)
      if (LaterValue(recs[i].AreaName.Get()) == name) return i;
    ADD_FAILURE() << "no area " << name;
    return 0;
  }
  void Kill(std::size_t n) {
    recs.erase(recs.begin() + static_cast<long>(n));
    slots.erase(slots.begin() + static_cast<long>(n));
  }
  void Insert(std::size_t n, const Rec& rec, LaterSlot slot = {}) {
    recs.insert(recs.begin() + static_cast<long>(n), rec);
    slots.insert(slots.begin() + static_cast<long>(n), std::move(slot));
  }
  // As the editor's move: the area takes the division at its new place,
  // the next area's or, at the end, the one before it.
  void Move(std::size_t from, std::size_t to) {
    Rec r = recs[from];
    LaterSlot s = slots[from];
    Kill(from);
    s.placed = true;
    s.division = to < recs.size() ? DivisionOf(to) : to > 0 ? DivisionOf(to - 1) : std::string();
    Insert(to, r, std::move(s));
  }
  std::string DivisionOf(std::size_t n) const {
    const LaterSlot& s = slots[n];
    if (s.placed) return s.division;
    return s.source >= 0 ? LaterDivision(doc, static_cast<std::size_t>(s.source)) : std::string();
  }
};

using LaterMsgBoard = LaterBoard<MsgAreaRecord>;
using LaterFileBoard = LaterBoard<FileAreaRecord>;

// A record of blanks, as a new area starts.
template <class Rec>
Rec BlankRecord() {
  Rec r;
  std::memset(static_cast<void*>(&r), ' ', sizeof r);
  return r;
}

// Lines with their ends, CR and LF shown as \r and \n.
inline std::vector<std::string> ShownLines(std::string_view bytes) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : bytes) {
    if (c == '\r') cur += "\\r";
    else if (c == '\n') cur += "\\n";
    else cur += c;
    if (c == '\n') {
      out.push_back(cur);
      cur.clear();
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

// The lines that differ, by the longest common run of lines: "-N text" for
// line N of before (from 1) that went, "+text" for a line that came, in
// the order of the files.
inline std::vector<std::string> LineDiff(std::string_view before, std::string_view after) {
  std::vector<std::string> a = ShownLines(before), b = ShownLines(after);
  std::vector<std::vector<int>> common(a.size() + 1, std::vector<int>(b.size() + 1, 0));
  for (std::size_t i = a.size(); i-- > 0;)
    for (std::size_t j = b.size(); j-- > 0;)
      common[i][j] = a[i] == b[j] ? common[i + 1][j + 1] + 1 : std::max(common[i + 1][j], common[i][j + 1]);
  std::vector<std::string> out;
  std::size_t i = 0, j = 0;
  while (i < a.size() || j < b.size()) {
    if (i < a.size() && j < b.size() && a[i] == b[j]) {
      ++i, ++j;
    } else if (j < b.size() && (i == a.size() || common[i][j + 1] > common[i + 1][j])) {
      out.push_back("+" + b[j++]);
    } else {
      out.push_back("-" + std::to_string(i + 1) + " " + a[i]);
      ++i;
    }
  }
  return out;
}

}  // namespace qv::test
