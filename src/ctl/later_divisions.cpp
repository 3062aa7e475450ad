// Another division for an area, as later_divisions.h tells.
#include "ctl/later_divisions.h"

#include <algorithm>

#include "ctl/later_layout.h"
#include "records/list_ops.h"

namespace qv {

std::vector<std::string> LaterDivisionNames(const LaterDocument& doc) {
  std::vector<std::string> out{""};
  for (std::size_t i = 1; i < doc.divisions.size(); ++i)
    if (std::find(out.begin(), out.end(), doc.divisions[i]) == out.end()) out.push_back(doc.divisions[i]);
  return out;
}

namespace {

bool Inside(const std::string& area, const std::string& division) {
  return division.empty() || area == division || area.starts_with(division + ".");
}

}  // namespace

template <class Record>
void MoveToDivision(AreaList<Record>& list, const std::string& division, int& pos) {
  if (!list.later) return;
  int last = 0;
  for (int p = 1; p <= list.count; ++p) {
    if (p == pos) continue;
    Record r;
    list.work.Load(p, &r);
    if (r.AreaNum.Get() != 0 && Inside(DivisionAt(list, p), division)) last = p;
  }
  int before = last ? last + 1 : list.count + 1;
  if (!last) {
    // An empty division: before the first area the file has past its begin line.
    const LaterDocument& doc = *list.later;
    later::Layout layout(doc);
    int index = layout.DivisionIndex(division);
    std::uint32_t opens = 0;
    for (const later::DivisionLine& l : layout.DivisionLines())
      if (l.begin && static_cast<int>(l.after) == index) opens = l.line;
    for (int p = 1; p <= list.count; ++p) {
      const LaterSlot& s = SlotAt(list, p);
      if (p == pos || s.placed || s.source < 0 || static_cast<std::size_t>(s.source) >= doc.blocks.size()) continue;
      if (doc.blocks[static_cast<std::size_t>(s.source)].first > opens) {
        before = p;
        break;
      }
    }
  }
  MoveAreaBefore(list, before, pos);
  LoadRecord(list, pos);
  list.bufferSlot.placed = true;
  list.bufferSlot.division = division;
  StoreRecord(list, pos);
}

template void MoveToDivision(MsgAreaList&, const std::string&, int&);
template void MoveToDivision(FileAreaList&, const std::string&, int&);

}  // namespace qv
