// What an area holds beside its form's fields, as the second page of the
// form lists it: lines of their own (Owner, AttachPath), words of a Style or
// Type line no field owns, every Override line, values longer than their
// fields, and what no editor here knows (kept as it is). The list's codec
// gives the entries from the file as read; once the sysop changes one, the
// buffer's slot holds the list, and the save plans its lines from it. Plain
// data: one list whatever the form the file is in.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "records/fields.h"

namespace qv {

enum class ExtraKind : unsigned char {
  Line,      // a keyword and its value, one line (or key) of its own
  StyleWord, // a word of the Style line (style array), set or not
  TypeWord,  // a word of a file area's Type line (types array), set or not
  Override,  // an Override line; the first one is the form's field
  Whole,     // a value longer than its field (or without glyphs), whole
  ReadOnly,  // kept as it is: no editor here knows what it means
};

struct AreaExtra {
  ExtraKind kind = ExtraKind::Line;
  // As the file's form names it: "Owner", "attach_path", "Style", "types",
  // "Override", a whole value's keyword, an unknown line's first word.
  std::string keyword;
  // A line's value; a word's own spelling; a whole value.
  std::string value;
  // A word is set; a line, override or whole value is there. An entry the
  // page offers that the area lacks is one that is not.
  bool on = true;
  // Which line, key or array of the file it was read from (the codec's own
  // numbering; the page shows none of it): -1 for an entry the sysop added
  // or one only offered.
  int origin = -1;
  int line = 0;  // from 1, as the page shows it; 0 for none
  FieldRef field{0, 0};  // a whole value's (and the first Override's) field
  std::uint16_t limit = 0;  // the longest value the board takes; 0 for none known
};

// The entries a slot holds once the sysop changed one: a pointer's room in
// every slot (most never hold any), a copy of its own in each copy.
class HeldExtras {
 public:
  HeldExtras() = default;
  explicit HeldExtras(std::vector<AreaExtra> entries)
      : p_(std::make_unique<const std::vector<AreaExtra>>(std::move(entries))) {}
  HeldExtras(const HeldExtras& o) : p_(o.p_ ? std::make_unique<const std::vector<AreaExtra>>(*o.p_) : nullptr) {}
  HeldExtras& operator=(const HeldExtras& o) {
    if (this != &o) p_ = o.p_ ? std::make_unique<const std::vector<AreaExtra>>(*o.p_) : nullptr;
    return *this;
  }
  HeldExtras(HeldExtras&&) noexcept = default;
  HeldExtras& operator=(HeldExtras&&) noexcept = default;

  explicit operator bool() const { return p_ != nullptr; }
  const std::vector<AreaExtra>& operator*() const { return *p_; }
  const std::vector<AreaExtra>* operator->() const { return p_.get(); }

 private:
  std::unique_ptr<const std::vector<AreaExtra>> p_;
};

}  // namespace qv
