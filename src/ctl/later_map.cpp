// Later-form blocks onto the two area records.
#include <cstring>

#include "ctl/byte_scan.h"
#include "ctl/later_form.h"
#include "ctl/later_tables.h"

namespace qv {

namespace {

using namespace later;

std::string_view ValueOf(const LaterDocument& doc, const LaterValueLine& v) {
  return std::string_view(doc.bytes).substr(v.begin, v.size);
}

// Every byte a blank, then each value line's bytes into its field: a block
// fills each field once at most, so what the value leaves stays blank.
template <class Rec>
Rec BlockRecord(const LaterDocument& doc, std::size_t b) {
  Rec rec;
  std::memset(static_cast<void*>(&rec), ' ', sizeof rec);
  rec.AreaNum.Set(static_cast<int>(b + 1));
  const KeywordRow* rows = WordsOf(doc.kind).rows.data();
  auto* p = reinterpret_cast<char*>(&rec);
  const char* bytes = doc.bytes.data();
  for (const LaterValueLine& v : doc.blocks[b].values) {
    FieldRef f = rows[v.row].field;
    scan::CopyShort(p + f.offset, bytes + v.begin, v.size < f.width ? v.size : f.width);
  }
  return rec;
}

}  // namespace

MsgAreaRecord LaterMsgRecord(const LaterDocument& doc, std::size_t b) {
  MsgAreaRecord rec = BlockRecord<MsgAreaRecord>(doc, b);
  ApplyStyle(rec, doc.blocks[b].style, doc.bytes);  // with no Style line: no type, no flags, neither Pub nor Pvt
  return rec;
}

FileAreaRecord LaterFileRecord(const LaterDocument& doc, std::size_t b) { return BlockRecord<FileAreaRecord>(doc, b); }

std::vector<LaterWholeValue> LaterLongValues(const LaterDocument& doc, std::size_t b) {
  const KeywordRow* rows = WordsOf(doc.kind).rows.data();
  std::vector<LaterWholeValue> out;
  for (const LaterValueLine& v : doc.blocks[b].values)
    if (v.size > rows[v.row].field.width) [[unlikely]]
      out.push_back({rows[v.row].field, std::string(ValueOf(doc, v))});
  return out;
}

}  // namespace qv
