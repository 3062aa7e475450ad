// The two tables of field names.
#include "records/field_names.h"

#include <array>

#include "records/field_table.h"

namespace qv {

namespace {

// Keeps the order of the rows, so entry i here is row i of the table, and both tables are built at
// compile time.
template <std::size_t N>
constexpr std::array<NamedField, N> Names(std::span<const FieldRow> fieldRows) {
  std::array<NamedField, N> out{};
  for (std::size_t i = 0; i < N; ++i) out[i] = {fieldRows[i].name, fieldRows[i].field};
  return out;
}

constexpr auto kMsgFields = Names<kMsgNamedFields>(kMsgFieldRows);
constexpr auto kFileFields = Names<kFileNamedFields>(kFileFieldRows);

// Names copies just the first N rows, so without this check a row added without raising its count
// would be dropped silently.
static_assert(kMsgFieldRows.size() == kMsgNamedFields && kFileFieldRows.size() == kFileNamedFields);

}  // namespace

std::span<const NamedField> MsgFieldNames() { return kMsgFields; }
std::span<const NamedField> FileFieldNames() { return kFileFields; }

// The result points into the caller's names; offset and width must both match.
const NamedField* FindNamedField(std::span<const NamedField> names, FieldRef field) {
  for (const NamedField& f : names)
    if (f.field.offset == field.offset && f.field.width == field.width) return &f;
  return nullptr;
}

// Case-sensitive, counting from 0: "MsgInfo" gives 1 among the message names.
int NamedFieldIndex(std::span<const NamedField> names, std::string_view name) {
  for (std::size_t i = 0; i < names.size(); ++i)
    if (name == names[i].name) return static_cast<int>(i);
  return -1;
}

}  // namespace qv
