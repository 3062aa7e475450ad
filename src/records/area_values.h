// A field's value as the control file holds it. A record's text field is
// cut to its width; where the file holds more (a later-form value longer
// than its field), the position keeps the whole value beside the record.
// These functions are the one place that decides which of the two counts:
// the whole value, while the field still holds its cut. An edit that
// changes the field drops the whole value; one that leaves it keeps it.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "records/area_extras.h"
#include "records/area_lists.h"
#include "records/field_table.h"
#include "records/fields.h"
#include "records/later_document.h"

namespace qv {

// A field's text as a line of the file writes it: without the blanks and
// tabs at its ends. Reading a saved file gives each field this, cut to it.
inline std::string LaterValue(std::string_view fieldText) {
  std::size_t b = 0, e = fieldText.size();
  while (b < e && (fieldText[b] == ' ' || fieldText[b] == '\t')) ++b;
  while (e > b && (fieldText[e - 1] == ' ' || fieldText[e - 1] == '\t')) --e;
  return std::string(fieldText.substr(b, e - b));
}

// The whole value the slot keeps for field f while the record's field holds
// its cut; nullptr when the field's own text is the value.
template <class Rec>
const std::string* HeldWhole(const LaterSlot& slot, const Rec& rec, FieldRef f) {
  for (const LaterWholeValue& w : slot.whole) {
    if (w.field.offset != f.offset) continue;
    std::string cut = LaterValue(w.value).substr(0, f.width);
    cut.resize(f.width, ' ');
    if (cut == GetField(rec, f)) return &w.value;
  }
  return nullptr;
}

// The value the file will hold for field f of the area (rec, slot).
template <class Rec>
std::string FileValue(const Rec& rec, const LaterSlot& slot, FieldRef f) {
  const std::string* whole = HeldWhole(slot, rec, f);
  return LaterValue(whole ? std::string_view(*whole) : std::string_view(GetField(rec, f)));
}

// Gives field f the value: the field its cut, the slot the whole value when
// the field cannot hold it.
template <class Rec>
void SetFileValue(Rec& rec, LaterSlot& slot, FieldRef f, std::string_view value) {
  SetField(rec, f, value);
  std::erase_if(slot.whole, [&](const LaterWholeValue& w) { return w.field.offset == f.offset; });
  if (LaterValue(value).size() > f.width) slot.whole.push_back({f, std::string(value)});
}

// The same for the area in the list's buffer.
template <class Record>
std::string FileValue(const AreaList<Record>& list, FieldRef f) {
  return FileValue(list.buffer, list.bufferSlot, f);
}
template <class Record>
void SetFileValue(AreaList<Record>& list, FieldRef f, std::string_view value) {
  SetFileValue(list.buffer, list.bufferSlot, f, value);
}

// The field that the first of an area's Override lines fills; width 0 for
// a kind without one.
template <class Record>
constexpr FieldRef OverrideField() {
  for (const FieldRow& s : FieldRowsOf<Record>())
    if (s.laterRepeats) return s.field;
  return {0, 0};
}

// The second page's entries given to the area in the buffer: each whole
// value and the first Override that is set go to their fields as the file
// will hold them (a field the second page cleared, cleared), every other
// entry is held in the slot for the save.
template <class Record>
void HoldExtras(AreaList<Record>& list, const std::vector<AreaExtra>& entries) {
  auto give = [&](FieldRef f, const std::string& value) {
    if (f.width && FileValue(list, f) != value) SetFileValue(list, f, value);
  };
  std::vector<AreaExtra> held;
  std::string firstOverride;
  bool overrideSeen = false;
  for (const AreaExtra& e : entries) {
    if (e.kind == ExtraKind::Whole) {
      give(e.field, e.on ? e.value : std::string());
    } else if (e.kind == ExtraKind::Override && !overrideSeen && e.on) {
      overrideSeen = true;
      firstOverride = e.value;
    } else if (e.kind != ExtraKind::Override || e.on) {
      held.push_back(e);
    }
  }
  give(OverrideField<Record>(), firstOverride);
  list.bufferSlot.extras = HeldExtras(std::move(held));
}

}  // namespace qv
