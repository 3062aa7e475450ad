#include "records/later_document.h"

#include <utility>

namespace qv {

// Member by member, as the default would: a new member goes here too.
LaterDocument::LaterDocument(const LaterDocument& o)
    : kind(o.kind),
      bytes(o.bytes),
      lines(o.lines),
      blocks(o.blocks),
      values(o.values),
      divisions(o.divisions),
      problems(o.problems),
      lineEnd(o.lineEnd),
      blockIndent(o.blockIndent),
      fieldIndent(o.fieldIndent) {
  // The blocks copied still point into o's values.
  for (LaterBlock& b : blocks)
    if (!b.values.empty()) b.values = {values.data() + (b.values.data() - o.values.data()), b.values.size()};
}

LaterDocument& LaterDocument::operator=(const LaterDocument& o) {
  if (this != &o) *this = LaterDocument(o);
  return *this;
}

}  // namespace qv
