// Later-form blocks onto the two area records.
#include <cstring>

#include "ctl/later_form.h"
#include "ctl/later_tables.h"

namespace qv {

namespace {

using namespace later;

std::string_view ValueOf(const LaterDocument& doc, const LaterValueLine& v) {
  return std::string_view(doc.bytes).substr(v.begin, v.size);
}

// Every byte a blank, then each value line into its field.
template <class Rec>
Rec BlockRecord(const LaterDocument& doc, std::size_t b) {
  Rec rec;
  std::memset(static_cast<void*>(&rec), ' ', sizeof rec);
  rec.AreaNum.Set(static_cast<int>(b + 1));
  const FormWords& form = WordsOf(doc.kind);
  for (const LaterValueLine& v : doc.blocks[b].values) SetField(rec, form.rows[v.row].field, ValueOf(doc, v));
  return rec;
}

}  // namespace

MsgAreaRecord LaterMsgRecord(const LaterDocument& doc, std::size_t b) {
  MsgAreaRecord rec = BlockRecord<MsgAreaRecord>(doc, b);
  SetVisibility(rec, {});
  std::int32_t style = doc.blocks[b].styleLine;
  if (style >= 0) {
    ApplyStyle(rec, doc.Line(static_cast<std::size_t>(style)));
  }
  return rec;
}

FileAreaRecord LaterFileRecord(const LaterDocument& doc, std::size_t b) { return BlockRecord<FileAreaRecord>(doc, b); }

std::vector<LaterWholeValue> LaterLongValues(const LaterDocument& doc, std::size_t b) {
  const FormWords& form = WordsOf(doc.kind);
  std::vector<LaterWholeValue> out;
  for (const LaterValueLine& v : doc.blocks[b].values) {
    FieldRef f = form.rows[v.row].field;
    if (v.size > f.width) out.push_back({f, std::string(ValueOf(doc, v))});
  }
  return out;
}

}  // namespace qv
