// The first byte picks the kind (odd, as "m": msgarea.ctl; even, as "f":
// filearea.ctl); the rest is read as that file in the later form.
//
// Held: the lines give back every byte; blocks lie in order inside the file.
// Saving the areas as read finds no problem the file does not have, and
// when it has none gives the same bytes; when it has some, the save refuses.
// Then a few edits drawn from the input (values, flags, kills, inserts,
// moves, inserts at a place, division changes): a save that is not refused
// reads back without problems to the edited areas, each field as written (a
// field not written again exactly, one written again without its outer
// blanks), a whole value whole, the lines outside blocks as they were (but
// blank lines and the comments that belong to a block), and every area not
// edited, moved or added with the same full name and the same lines.
#include <cstring>
#include <functional>
#include <span>
#include <type_traits>
#include <string>
#include <vector>

#include "ctl/later_divisions.h"
#include "ctl/later_form.h"
#include "ctl/later_tables.h"
#include "fuzz_support.h"
#include "base/failure.h"

namespace {

using qv::FieldRef;
using qv::LaterDocument;
using qv::LaterKind;
using qv::LaterSlot;

// A small generator, seeded from the input, so an input replays its edits.
struct Draw {
  std::uint64_t s;
  explicit Draw(std::string_view bytes) : s(1469598103934665603ull) {
    for (unsigned char c : bytes) s = (s ^ c) * 1099511628211ull;
  }
  std::size_t Below(std::size_t n) {
    s ^= s << 13, s ^= s >> 7, s ^= s << 17;
    return n ? static_cast<std::size_t>(s % n) : 0;
  }
};

const char* const kValues[] = {
    "",  "x", "New value", "MsgDivisionBegin a b . c", "End MsgArea", "% not a comment", " blank\tfirst ",
    "A value that is well beyond the thirty characters of a field", "9999", "*.MSG", "\xB0\xB1 cp437",
};

const FieldRef kMsgText[] = {
    QV_MSG_FIELD(AreaName),    QV_MSG_FIELD(MsgAccess), QV_MSG_FIELD(MsgInfo),   QV_MSG_FIELD(Path),
    QV_MSG_FIELD(MsgName),     QV_MSG_FIELD(Origin),    QV_MSG_FIELD(RenumDays), QV_MSG_FIELD(RenumMax),
    QV_MSG_FIELD(MsgBarricade), QV_MSG_FIELD(MsgMenuName), QV_MSG_FIELD(MsgOverride),
};
const FieldRef kMsgFlags[] = {
    QV_MSG_FIELD(Alias),    QV_MSG_FIELD(Anonymous), QV_MSG_FIELD(Conference),       QV_MSG_FIELD(EchoMail),
    QV_MSG_FIELD(Local),    QV_MSG_FIELD(Matrix),    QV_MSG_FIELD(NoRealNameKludge), QV_MSG_FIELD(ReadOnly),
    QV_MSG_FIELD(UseRealName), QV_MSG_FIELD(HighBitAllowed),
};
const FieldRef kVisibility[] = {QV_MSG_FIELD(PublicOnly), QV_MSG_FIELD(PrivateOnly), QV_MSG_FIELD(PublicAndPrivate)};
const char* const kTypes[] = {"", "Squish", "*.msg"};
const FieldRef kFileText[] = {
    QV_FILE_FIELD(AreaName),      QV_FILE_FIELD(FileAccess),   QV_FILE_FIELD(FileInfo),
    QV_FILE_FIELD(Download),      QV_FILE_FIELD(Upload),       QV_FILE_FIELD(FileList),
    QV_FILE_FIELD(FileBarricade), QV_FILE_FIELD(FileMenuName), QV_FILE_FIELD(FileOverride),
};

template <class Rec>
struct Traits;
template <>
struct Traits<qv::MsgAreaRecord> {
  static constexpr std::span<const FieldRef> kText = kMsgText;
  static qv::MsgAreaRecord Read(const LaterDocument& d, std::size_t b) { return qv::LaterMsgRecord(d, b); }
  static void EditStyle(qv::MsgAreaRecord& r, Draw& draw) {
    switch (draw.Below(3)) {
      case 0: {
        FieldRef f = kMsgFlags[draw.Below(std::size(kMsgFlags))];
        qv::SetField(r, f, qv::GetField(r, f) == "X" ? " " : "X");
        break;
      }
      case 1: {
        std::size_t v = draw.Below(4);  // one of the three, or none
        for (std::size_t i = 0; i < 3; ++i) qv::SetField(r, kVisibility[i], i == v ? "X" : " ");
        break;
      }
      default: r.Type.Set(kTypes[draw.Below(std::size(kTypes))]);
    }
  }
};
template <>
struct Traits<qv::FileAreaRecord> {
  static constexpr std::span<const FieldRef> kText = kFileText;
  static qv::FileAreaRecord Read(const LaterDocument& d, std::size_t b) { return qv::LaterFileRecord(d, b); }
  static void EditStyle(qv::FileAreaRecord&, Draw&) {}
};

void CheckShape(const LaterDocument& doc, std::string_view bytes) {
  std::string joined;
  for (std::size_t i = 0; i < doc.lines.size(); ++i) {
    const qv::LaterLine& l = doc.lines[i];
    QV_FUZZ_CHECK(doc.EndSize(i) > 0 || i + 1 == doc.lines.size(), "only the last line lacks an end");
    joined.append(doc.bytes, l.begin, l.size + doc.EndSize(i));
  }
  QV_FUZZ_CHECK(joined == bytes, "the lines give back every byte");
  std::uint32_t next = 0;
  for (const qv::LaterBlock& b : doc.blocks) {
    QV_FUZZ_CHECK(b.first >= next && b.first <= b.last && b.last < doc.lines.size(), "blocks lie in order");
    next = b.last + 1;
  }
}

// Each line in no block that is not blank, with the index of the block
// after it (blocks.size() past the last), in order.
template <class Fn>
void EachOutside(const LaterDocument& doc, Fn fn) {
  std::size_t b = 0;
  for (std::size_t i = 0; i < doc.lines.size(); ++i) {
    while (b < doc.blocks.size() && doc.blocks[b].last < i) ++b;
    if (b < doc.blocks.size() && doc.blocks[b].first <= i) continue;
    std::string_view l = doc.Line(i);
    std::size_t at = l.find_first_not_of(" \t\r");
    if (at != std::string_view::npos) fn(i, l, at, b);
  }
}

// The lines in no block, without their ends (the last line may gain one):
// blank lines left out, and the comment lines directly above a block, which
// go with it when it moves.
std::vector<std::string> Outside(const LaterDocument& doc) {
  std::vector<std::string> out;
  EachOutside(doc, [&](std::size_t i, std::string_view l, std::size_t at, std::size_t b) {
    if (qv::later::IsCommentStart(l[at]) && b < doc.blocks.size()) {
      // A comment run that reaches the next block belongs to it.
      std::size_t k = i;
      while (k < doc.blocks[b].first) {
        std::string_view m = doc.Line(k);
        std::size_t a = m.find_first_not_of(" \t\r");
        if (a == std::string_view::npos || !qv::later::IsCommentStart(m[a])) break;
        ++k;
      }
      if (k == doc.blocks[b].first) return;
    }
    out.emplace_back(l);
  });
  return out;
}

std::string FullName(const LaterDocument& doc, std::size_t b) {
  const std::string& d = qv::LaterDivision(doc, b);
  std::string name(doc.bytes.substr(doc.blocks[b].values[0].begin, doc.blocks[b].values[0].size));
  return d.empty() ? name : d + "." + name;
}

// The division an area goes to at position p, as the editor's move and
// insert place it: the next area's, or at the end the one before it.
std::string DivisionAt(const LaterDocument& doc, const std::vector<LaterSlot>& slots, std::size_t p) {
  auto known = [&](std::size_t i) { return slots[i].placed || slots[i].source >= 0; };
  auto of = [&](std::size_t i) {
    return slots[i].placed ? slots[i].division : qv::LaterDivision(doc, static_cast<std::size_t>(slots[i].source));
  };
  if (p >= slots.size()) return {};
  if (known(p)) return of(p);
  // A new area nobody placed follows the area before it, the first one's at the top.
  for (std::size_t i = p; i-- > 0;)
    if (known(i)) return of(i);
  for (std::size_t i = p + 1; i < slots.size(); ++i)
    if (known(i)) return of(i);
  return {};
}

void Place(const LaterDocument& doc, std::vector<LaterSlot>& slots, std::size_t p) {
  std::string d = p + 1 < slots.size() ? DivisionAt(doc, slots, p + 1) : p > 0 ? DivisionAt(doc, slots, p - 1) : "";
  slots[p].placed = true;
  slots[p].division = d;
}

template <class Rec>
void CheckReadBack(const std::vector<Rec>& recs, const std::vector<LaterSlot>& slots, const LaterDocument& before,
                   const std::string& saved, LaterKind kind) {
  LaterDocument again = qv::ParseLaterForm(saved, kind);
  QV_FUZZ_CHECK(again.problems.empty(), "a saved file reads without problems");
  QV_FUZZ_CHECK(again.blocks.size() == recs.size(), "a saved file holds every area");
  QV_FUZZ_CHECK(Outside(again) == Outside(before), "the lines outside blocks stay");
  for (std::size_t i = 0; i < recs.size(); ++i) {
    const LaterSlot& s = slots[i];
    QV_FUZZ_CHECK(qv::LaterDivision(again, i) == DivisionAt(before, slots, i), "each area is in the division it was given");
    if (s.source < 0 || s.edited || s.placed) continue;
    const qv::LaterBlock &was = before.blocks[static_cast<std::size_t>(s.source)], &now = again.blocks[i];
    QV_FUZZ_CHECK(FullName(again, i) == FullName(before, static_cast<std::size_t>(s.source)),
                  "an untouched area keeps its full name");
    bool same = was.last - was.first == now.last - now.first;
    for (std::uint32_t k = 0; same && k <= was.last - was.first; ++k) same = before.Line(was.first + k) == again.Line(now.first + k);
    QV_FUZZ_CHECK(same, "an untouched area keeps its lines");
  }
  for (std::size_t i = 0; i < recs.size(); ++i) {
    Rec got = Traits<Rec>::Read(again, i);
    for (FieldRef f : Traits<Rec>::kText) {
      std::string want = qv::GetField(recs[i], f), have = qv::GetField(got, f);
      std::string trimmed = qv::LaterValue(want);
      trimmed.resize(f.width, ' ');
      QV_FUZZ_CHECK(have == want || have == trimmed, "a field reads back as it was saved");
    }
    if constexpr (std::is_same_v<Rec, qv::MsgAreaRecord>) {
      for (FieldRef f : kMsgFlags) QV_FUZZ_CHECK(qv::GetField(got, f) == qv::GetField(recs[i], f), "a flag reads back");
      for (FieldRef f : kVisibility) QV_FUZZ_CHECK(qv::GetField(got, f) == qv::GetField(recs[i], f), "visibility reads back");
      QV_FUZZ_CHECK(got.Type.Get() == recs[i].Type.Get(), "the type reads back");
    }
    for (const qv::LaterWholeValue& w : slots[i].whole) {
      std::string v = qv::LaterValue(w.value);
      std::string cut = v.substr(0, w.field.width);
      cut.resize(w.field.width, ' ');
      if (v.size() <= w.field.width || cut != qv::GetField(recs[i], w.field)) continue;
      bool whole = false;
      for (const qv::LaterWholeValue& r : qv::LaterLongValues(again, i)) whole = whole || (r.field.offset == w.field.offset && r.value == v);
      QV_FUZZ_CHECK(whole, "a whole value is saved whole");
    }
  }
}

// The lines outside blocks that are neither blank nor a division line, in
// order: division edits move no block, so a comment above a block is one
// of them wherever it belongs.
std::vector<std::string> OutsideButDivisions(const LaterDocument& doc) {
  const qv::later::FormWords& form = qv::later::WordsOf(doc.kind);
  std::vector<std::string> out;
  EachOutside(doc, [&](std::size_t, std::string_view l, std::size_t at, std::size_t) {
    std::string_view w = l.substr(at, qv::later::SkipWord(l, at) - at);
    if (!qv::later::SameWord(w, form.divBegin) && !qv::later::SameWord(w, form.divEnd)) out.emplace_back(l);
  });
  return out;
}

// Divisions created, renamed and removed (an empty one) in the model, then
// written into the division lines: every block keeps its lines and takes
// its division's new name, the lines that are no division line stay.
// Returns the document the areas are then saved into.
LaterDocument EditDivisions(const LaterDocument& doc, std::span<const LaterSlot> slots, Draw& draw) {
  static const char* const kNames[] = {"net", "fido", "x", "retro"};
  qv::AreaDivisions divs = qv::LaterDivisionModel(doc);
  for (std::size_t edits = draw.Below(4); edits-- > 0;) {
    const std::size_t n = divs.all.size();
    const int d = n ? static_cast<int>(draw.Below(n)) : -1;
    switch (draw.Below(3)) {
      case 0: {
        qv::AreaDivision v{.name = kNames[draw.Below(std::size(kNames))], .parent = d, .acs = "Normal"};
        if (!qv::DivisionNameProblem(divs, v.name, v.parent, -1).empty() || (d >= 0 && divs.all[static_cast<std::size_t>(d)].removed)) break;
        v.key = v.name;
        divs.all.push_back(v);
        divs.changed = true;
        break;
      }
      case 1: {
        if (d < 0 || divs.all[static_cast<std::size_t>(d)].removed) break;
        const char* name = kNames[draw.Below(std::size(kNames))];
        if (!qv::DivisionNameProblem(divs, name, divs.all[static_cast<std::size_t>(d)].parent, d).empty()) break;
        divs.all[static_cast<std::size_t>(d)].name = name;
        divs.all[static_cast<std::size_t>(d)].edited = divs.changed = divs.renamed = true;
        break;
      }
      default: {
        if (d < 0) break;
        bool empty = true;
        for (std::size_t i = 0; i < n; ++i) empty = empty && (divs.all[i].removed || divs.all[i].parent != d);
        const std::string whole = divs.Whole(d);
        for (std::size_t b = 0; b < doc.blocks.size(); ++b) {
          const std::string now = divs.Now(qv::LaterDivision(doc, b));
          empty = empty && now != whole && !now.starts_with(whole + ".");
        }
        if (!empty) break;
        divs.all[static_cast<std::size_t>(d)].removed = divs.changed = true;
      }
    }
  }
  if (!divs.changed) return doc;
  qv::StagedLater staged = qv::StageLaterDivisions(doc, divs, slots);
  if (!staged.doc) {
    for (const qv::LaterProblem& p : staged.problems)
      QV_FUZZ_CHECK(p.what.find("no end line") != std::string::npos || p.what.find("needs an ACS") != std::string::npos ||
                        p.what.find("one word") != std::string::npos || p.what.find("would hold a blank") != std::string::npos ||
                        p.what.find("read back") != std::string::npos,
                    "only the refusals division edits can meet");
    return doc;
  }
  const LaterDocument& now = *staged.doc;
  QV_FUZZ_CHECK(now.blocks.size() == doc.blocks.size(), "division edits keep every block");
  QV_FUZZ_CHECK(OutsideButDivisions(now) == OutsideButDivisions(doc), "division edits keep every other line");
  for (std::size_t b = 0; b < doc.blocks.size() && b < now.blocks.size(); ++b) {
    const qv::LaterBlock &was = doc.blocks[b], &is = now.blocks[b];
    bool same = was.last - was.first == is.last - is.first;
    for (std::uint32_t k = 0; same && k <= was.last - was.first; ++k) same = doc.Line(was.first + k) == now.Line(is.first + k);
    QV_FUZZ_CHECK(same, "a block keeps its lines through division edits");
    QV_FUZZ_CHECK(qv::LaterDivision(now, b) == divs.Now(qv::LaterDivision(doc, b)), "an area takes its division's new name");
  }
  return std::move(*staged.doc);
}

template <class Rec>
void Run(std::string_view bytes, LaterKind kind, Draw& draw) {
  LaterDocument doc = qv::ParseLaterForm(std::string(bytes), kind);
  CheckShape(doc, bytes);
  std::vector<Rec> recs;
  std::vector<LaterSlot> slots;
  for (std::size_t b = 0; b < doc.blocks.size(); ++b) {
    recs.push_back(Traits<Rec>::Read(doc, b));
    slots.push_back({static_cast<int>(b), qv::LaterLongValues(doc, b)});
  }
  std::function<Rec(std::size_t)> at = [&](std::size_t n) { return recs[n]; };
  QV_FUZZ_CHECK(qv::CheckLaterSave(doc, slots, at).size() == doc.problems.size(), "an unchanged save adds no problem");
  if (!doc.problems.empty()) {
    bool refused = false;
    try {
      qv::SaveLaterForm(doc, slots, at);
    } catch (const qv::Failure&) {
      refused = true;
    }
    QV_FUZZ_CHECK(refused, "a file with problems is not saved");
    return;
  }
  QV_FUZZ_CHECK(qv::SaveLaterForm(doc, slots, at) == bytes, "an unchanged save gives the same bytes");
  if (draw.Below(2)) doc = EditDivisions(doc, slots, draw);

  for (std::size_t edits = 1 + draw.Below(4); edits-- > 0;) {
    std::size_t n = recs.size();
    switch (n ? draw.Below(7) : 3) {
      case 0:
      case 1: {
        std::size_t i = draw.Below(n);
        FieldRef f = Traits<Rec>::kText[draw.Below(Traits<Rec>::kText.size())];
        // As the field entry does: the value typed replaces any whole value
        // the field had, and the store marks the area edited.
        qv::SetFileValue(recs[i], slots[i], f, kValues[draw.Below(std::size(kValues))]);
        slots[i].edited = true;
        break;
      }
      case 2: {
        std::size_t i = draw.Below(n);
        Traits<Rec>::EditStyle(recs[i], draw);
        slots[i].edited = true;
        break;
      }
      case 3: {
        Rec r;  // a copy of an area, or blank
        std::memset(static_cast<void*>(&r), ' ', sizeof r);
        if (n) r = recs[draw.Below(n)];
        qv::SetField(r, Traits<Rec>::kText[0], kValues[draw.Below(std::size(kValues))]);
        std::size_t p = draw.Below(n + 1);
        recs.insert(recs.begin() + static_cast<long>(p), r);
        slots.insert(slots.begin() + static_cast<long>(p), LaterSlot{});
        if (draw.Below(2)) Place(doc, slots, p);  // as the editor's insert and append
        break;
      }
      case 4: {
        std::size_t p = draw.Below(n);
        recs.erase(recs.begin() + static_cast<long>(p));
        slots.erase(slots.begin() + static_cast<long>(p));
        break;
      }
      case 5: {
        // Another division chosen for an area where it stands.
        std::size_t i = draw.Below(n);
        slots[i].placed = true;
        slots[i].division = doc.divisions[draw.Below(doc.divisions.size())];
        break;
      }
      default: {
        std::size_t from = draw.Below(n), to = draw.Below(n);
        Rec r = recs[from];
        LaterSlot s = slots[from];
        recs.erase(recs.begin() + static_cast<long>(from));
        slots.erase(slots.begin() + static_cast<long>(from));
        recs.insert(recs.begin() + static_cast<long>(to), r);
        slots.insert(slots.begin() + static_cast<long>(to), s);
        Place(doc, slots, to);
      }
    }
  }
  std::vector<qv::LaterProblem> problems = qv::CheckLaterSave(doc, slots, at);
  if (!problems.empty()) {
    // The only refusals these edits can meet: the first of several Override
    // lines cleared, a value read with a lone CR copied into a new block, an
    // area's name cleared or a new one left without, and an area given a
    // division that is not open where it stands.
    for (const qv::LaterProblem& p : problems)
      QV_FUZZ_CHECK(p.what.find("Override line cannot go") != std::string::npos ||
                        p.what.find("holds a line end") != std::string::npos ||
                        p.what.find("has no name: a block needs its name") != std::string::npos ||
                        p.what.find("cannot go into") != std::string::npos,
                    "only the refusals the edits can meet");
    return;
  }
  CheckReadBack(recs, slots, doc, qv::SaveLaterForm(doc, slots, at), kind);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::string_view all = qv::fuzz::Bytes(data, size);
  Draw draw(all);
  if (data[0] % 2 == 1) Run<qv::MsgAreaRecord>(all.substr(1), LaterKind::Msg, draw);
  else Run<qv::FileAreaRecord>(all.substr(1), LaterKind::File, draw);
  return 0;
}
