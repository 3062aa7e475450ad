// The fields of the two area records by their record names, in the order the
// default records of quorvel.cfg hold them: the fields that are shown and
// written, and no others.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "records/fields.h"

namespace qv {

struct NamedField {
  const char* name;
  FieldRef field;
  bool IsFlag() const { return field.width == 1; }
};

inline constexpr std::size_t kMsgNamedFields = 25, kFileNamedFields = 9;
std::span<const NamedField> MsgFieldNames();
std::span<const NamedField> FileFieldNames();

// The entry for the field at that place; nullptr for a field that is never
// shown or written (the spares).
const NamedField* FindNamedField(std::span<const NamedField> names, FieldRef field);
int NamedFieldIndex(std::span<const NamedField> names, std::string_view name);  // -1 when unknown

// A field's value as the lists and reports show it: text without its
// trailing blanks, a flag as "X" or "".
template <class Rec>
std::string FieldText(const Rec& rec, const NamedField& f) {
  std::string v = GetField(rec, f.field);
  if (f.IsFlag()) return v == "X" ? v : std::string();
  v.erase(v.find_last_not_of(' ') + 1);
  return v;
}

}  // namespace qv
