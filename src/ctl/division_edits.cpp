// The divisions edited, as division_edits.h tells.
#include "ctl/division_edits.h"

#include "ctl/later_layout.h"
#include "records/list_ops.h"

namespace qv {

namespace {

template <class Record>
bool LiveAt(const AreaList<Record>& list, int pos) {
  Record r;
  const_cast<WorkFile&>(list.work).Load(pos, &r);  // reads only; the buffer stays as it is
  return r.AreaNum.Get() != 0;
}

// How the save names the division of the area at pos: a later-form list by
// its whole name, a fork board's by its key.
template <class Record>
int IndexOf(const AreaList<Record>& list, const LaterSlot& slot, int pos) {
  const AreaDivisions& divs = list.divisions;
  if (list.later) return divs.FindWhole(DivisionOf(list, slot, pos));
  if (!list.toml) return -1;
  if (slot.placed) return divs.FindId(slot.division);
  const auto areas = list.toml->areas.size();
  if (slot.source >= 0 && static_cast<std::size_t>(slot.source) < areas)
    return divs.FindId(list.toml->DivisionOf(static_cast<std::size_t>(slot.source)));
  // A new area nobody placed joins the area before it (the first one's, at the top).
  for (int p = pos - 1; p >= 1; --p)
    if (const LaterSlot& s = SlotAt(list, p); (s.placed || s.source >= 0) && LiveAt(list, p)) return IndexOf(list, s, p);
  for (int p = pos + 1; p <= list.count; ++p)
    if (const LaterSlot& s = SlotAt(list, p); (s.placed || s.source >= 0) && LiveAt(list, p)) return IndexOf(list, s, p);
  return -1;
}

bool OneWord(const std::string& v) { return v.find_first_of(" \t") == std::string::npos; }

}  // namespace

std::string DivisionValuesProblem(const AreaDivisions& divs, const AreaDivision& v, int self) {
  std::string problem = DivisionNameProblem(divs, v.name, v.parent, self);
  if (!problem.empty()) return problem;
  for (const std::string* s : {&v.acs, &v.displayFile, &v.description})
    for (char c : *s)
      if (static_cast<unsigned char>(c) < 32) return "A value cannot hold a control character.";
  if (divs.rules.acsRequired && v.acs.empty()) return "A division needs its ACS here.";
  if (!divs.rules.blanksInNames && (!OneWord(v.acs) || !OneWord(v.displayFile)))
    return "ACS and display file are one word each here.";
  if (v.parent >= 0 && (!divs.rules.nests || static_cast<std::size_t>(v.parent) >= divs.all.size() ||
                        divs.all[static_cast<std::size_t>(v.parent)].removed || (self >= 0 && divs.Inside(v.parent, self))))
    return "A division cannot go there.";
  return {};
}

template <class Record>
int DivisionIndexAt(const AreaList<Record>& list, int pos) {
  return IndexOf(list, SlotAt(list, pos), pos);
}

template <class Record>
int AreasInside(const AreaList<Record>& list, int d) {
  int n = 0;
  for (int p = 1; p <= list.count; ++p)
    if (LiveAt(list, p) && list.divisions.Inside(DivisionIndexAt(list, p), d)) ++n;
  return n;
}

template <class Record>
int EndOfDivision(const AreaList<Record>& list, int d, int pos) {
  const AreaDivisions& divs = list.divisions;
  // Where an area names its division by a key, its place in the list says
  // nothing of it: the area keeps its place, and its table its text but
  // the key.
  if (divs.rules.keyed) return pos;
  int last = 0;
  for (int p = 1; p <= list.count; ++p)
    if (p != pos && LiveAt(list, p) && divs.Inside(DivisionIndexAt(list, p), d)) last = p;
  if (last) return last + 1;
  if (d < 0) return list.count + 1;
  const AreaDivision& div = divs.all[static_cast<std::size_t>(d)];
  if (div.source < 0) return EndOfDivision(list, div.parent, pos);  // written at the end of its parent
  // An empty division of the file: before the first area whose block
  // comes after its begin line.
  if (list.later) {
    const LaterDocument& doc = *list.later;
    const later::Layout layout(doc);
    std::uint32_t opens = 0;
    for (const later::DivisionLine& l : layout.DivisionLines())
      if (l.begin && l.after < doc.divisions.size() && doc.divisions[l.after] == div.id) {
        opens = l.line;
        break;
      }
    for (int p = 1; p <= list.count; ++p) {
      const LaterSlot& s = SlotAt(list, p);
      if (p == pos || s.placed || s.source < 0 || static_cast<std::size_t>(s.source) >= doc.blocks.size()) continue;
      if (doc.blocks[static_cast<std::size_t>(s.source)].first > opens) return p;
    }
  }
  return list.count + 1;
}

template <class Record>
std::string CreateDivision(AreaList<Record>& list, AreaDivision values) {
  AreaDivisions& divs = list.divisions;
  if (!divs.present) return "This file has no divisions.";
  std::string problem = DivisionValuesProblem(divs, values, -1);
  if (!problem.empty()) return problem;
  values.source = -1;
  values.id.clear();
  values.key = values.name;
  values.edited = values.removed = false;
  divs.all.push_back(std::move(values));
  divs.changed = true;
  return {};
}

template <class Record>
std::string ChangeDivision(AreaList<Record>& list, int d, const AreaDivision& values) {
  AreaDivisions& divs = list.divisions;
  if (d < 0 || static_cast<std::size_t>(d) >= divs.all.size() || divs.all[static_cast<std::size_t>(d)].removed)
    return "No such division.";
  AreaDivision& div = divs.all[static_cast<std::size_t>(d)];
  AreaDivision check = values;
  check.parent = div.parent;
  std::string problem = DivisionValuesProblem(divs, check, d);
  if (!problem.empty()) return problem;
  if (values.name == div.name && values.acs == div.acs && values.displayFile == div.displayFile &&
      values.description == div.description)
    return {};
  const std::string old = divs.Ref(d);
  const bool rename = values.name != div.name;
  div.name = values.name;
  div.acs = values.acs;
  div.displayFile = values.displayFile;
  div.description = values.description;
  div.edited = true;
  // A new division takes its key from its name until it is saved.
  if (div.source < 0) div.key = div.name;
  divs.changed = true;
  if (!rename) return {};
  divs.renamed = true;
  // Areas placed into it, or into one inside it, follow it: by its whole
  // name, or by the key a new one takes from its name.
  const std::string now = divs.Ref(d);
  if (now == old) return {};
  auto follow = [&](LaterSlot& s) {
    if (!s.placed) return;
    if (s.division == old) s.division = now;
    else if (divs.rules.nests && s.division.starts_with(old + ".")) s.division = now + s.division.substr(old.size());
  };
  for (LaterSlot& s : list.slots) follow(s);
  follow(list.bufferSlot);
  return {};
}

template <class Record>
std::string RemovalProblem(const AreaList<Record>& list, int d) {
  const AreaDivisions& divs = list.divisions;
  if (d < 0 || static_cast<std::size_t>(d) >= divs.all.size() || divs.all[static_cast<std::size_t>(d)].removed)
    return "No such division.";
  for (const AreaDivision& o : divs.all)
    if (!o.removed && o.parent == d) return "It holds division " + o.name + ": remove that first.";
  if (int n = AreasInside(list, d); n > 0)
    return "It holds " + std::to_string(n) + (n == 1 ? " area: move it out first." : " areas: move them out first.");
  return {};
}

template <class Record>
std::string RemoveDivision(AreaList<Record>& list, int d) {
  std::string problem = RemovalProblem(list, d);
  if (!problem.empty()) return problem;
  list.divisions.all[static_cast<std::size_t>(d)].removed = true;
  list.divisions.changed = true;
  return {};
}

template <class Record>
void MoveToDivision(AreaList<Record>& list, int d, int& pos) {
  if (!list.keepsSlots) return;
  const AreaDivisions& divs = list.divisions;
  const int before = EndOfDivision(list, d, pos);
  MoveAreaBefore(list, before, pos);
  LoadRecord(list, pos);
  list.bufferSlot.placed = true;
  list.bufferSlot.division = divs.Ref(d);
  StoreRecord(list, pos);
}

#define QV_DIVISION_EDITS_FOR(Record)                                              \
  template int DivisionIndexAt(const AreaList<Record>&, int);                     \
  template int AreasInside(const AreaList<Record>&, int);                         \
  template int EndOfDivision(const AreaList<Record>&, int, int);                  \
  template std::string CreateDivision(AreaList<Record>&, AreaDivision);           \
  template std::string ChangeDivision(AreaList<Record>&, int, const AreaDivision&); \
  template std::string RemovalProblem(const AreaList<Record>&, int);              \
  template std::string RemoveDivision(AreaList<Record>&, int);                    \
  template void MoveToDivision(AreaList<Record>&, int, int&);

QV_DIVISION_EDITS_FOR(MsgAreaRecord)
QV_DIVISION_EDITS_FOR(FileAreaRecord)

#undef QV_DIVISION_EDITS_FOR

}  // namespace qv
