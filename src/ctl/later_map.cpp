// Later-form blocks onto the two area records.
#include <cstring>

#include "ctl/area_extras.h"
#include "ctl/byte_scan.h"
#include "ctl/later_form.h"
#include "ctl/later_tables.h"

namespace qv {

namespace {

using namespace later;

// The view points into doc.bytes, so it holds only while doc lives unchanged; LaterLongValues
// copies it into a string for that reason.
std::string_view ValueOf(const LaterDocument& doc, const LaterValueLine& v) {
  return std::string_view(doc.bytes).substr(v.begin, v.size);
}

// Every byte a blank, then each value line's bytes into its field: a block
// fills each field once at most, so what the value leaves stays blank.
template <class Rec>
Rec BlockRecord(const LaterDocument& doc, std::size_t b) {
  Rec rec;
  std::memset(static_cast<void*>(&rec), ' ', sizeof rec);
  // This has to follow the memset, which would blank the number again. Numbers count from 1: block
  // 0 becomes area 1.
  rec.AreaNum.Set(static_cast<int>(b + 1));
  // Each value's row indexes this table, and the offsets found there are applied to Rec, so
  // doc.kind must be the kind that Rec stands for.
  const KeywordRow* rows = WordsOf(doc.kind).rows.data();
  auto* p = reinterpret_cast<char*>(&rec);
  const char* bytes = doc.bytes.data();
  for (const LaterValueLine& v : doc.blocks[b].values) {
    FieldRef f = rows[v.row].field;
    // The smaller size wins: 50 bytes for a 40-byte field copy 40, and 10 bytes leave 30 blanks.
    // What is cut here is kept whole by LaterLongValues.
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

// The values BlockRecord had to cut, each whole and with its field. A value exactly as wide as its
// field fits and is not listed.
std::vector<LaterWholeValue> LaterLongValues(const LaterDocument& doc, std::size_t b) {
  const KeywordRow* rows = WordsOf(doc.kind).rows.data();
  std::vector<LaterWholeValue> out;
  for (const LaterValueLine& v : doc.blocks[b].values)
    if (v.size > rows[v.row].field.width) [[unlikely]]
      out.push_back({rows[v.row].field, std::string(ValueOf(doc, v))});
  return out;
}

}  // namespace qv

namespace qv {

namespace {

using namespace later;

// Each block the save wrote, read on its own: a block's values do not
// depend on what stands around it. bytes(w) gives the lines of w.
template <class Rec, class Bytes>
std::vector<LaterProblem> ReadBack(const std::vector<LaterWritten>& written, const Bytes& bytes, LaterKind kind,
                                   LaterSlots slots, const std::function<Rec(std::size_t)>& at) {
  std::vector<LaterProblem> problems;
  const FormWords& form = WordsOf(kind);
  for (const LaterWritten& w : written) {
    // w.pos counts from 0 and picks both the record and its slot, so slots must reach every
    // position written.
    const Rec rec = at(w.pos);
    const LaterSlot& slot = slots[w.pos];
    const std::string name = "area " + LaterValue(rec.AreaName.Get()) + " (position " + std::to_string(w.pos + 1) + ")";
    LaterDocument saved = ParseLaterForm(bytes(w), kind);
    // The comparison below reads block 0, so anything but one block without problems is reported
    // here and goes no further.
    if (saved.blocks.size() != 1 || !saved.problems.empty()) {
      problems.push_back({0, name + " would not read back as one block"});
      continue;
    }
    // Read alone, the block is number 0 and its AreaNum is 1 whatever w.pos is; the records are
    // therefore compared row by row, not as whole bytes.
    const Rec back = LaterRecord<Rec>(saved, 0);
    // The uncut values go along with the record, since its fields hold no more than their width.
    const LaterSlot backSlot{0, LaterLongValues(saved, 0)};
    const char* lost = nullptr;
    for (const KeywordRow& row : form.rows) {
      if (row.role == Role::Style) {
        // A style is compared as a whole, through SameStyle, and only for message records; a file
        // record passes over such a row.
        if constexpr (std::is_same_v<Rec, MsgAreaRecord>)
          if (!SameStyle(saved.blocks[0].style, saved.bytes, rec)) lost = "Style";
        continue;
      }
      if (FileValue(rec, slot, row.field) != FileValue(back, backSlot, row.field)) lost = row.word;
    }
    // The second page's lines and words, as its entries say them.
    if (slot.extras && ExtrasMeaning(*slot.extras) != ExtrasMeaning(LaterBlockExtras(saved, 0))) lost = "second-page";
    if (lost) problems.push_back({0, name + " would read back with another " + lost + " value"});
  }
  return problems;
}

template <class Rec>
std::vector<LaterProblem> ReadBack(const LaterSave& plan, LaterKind kind, LaterSlots slots,
                                   const std::function<Rec(std::size_t)>& at) {
  // begin and end are offsets into the plan's own bytes, end not included.
  auto bytes = [&](const LaterWritten& w) { return plan.bytes.substr(w.begin, w.end - w.begin); };
  return ReadBack<Rec>(plan.written, bytes, kind, slots, at);
}

template <class Rec>
std::vector<LaterProblem> ReadBack(const LaterPlan& plan, std::string_view file, LaterKind kind, LaterSlots slots,
                                   const std::function<Rec(std::size_t)>& at) {
  // Pieces may stand for runs of the old file not yet copied, so file must be the same bytes the
  // plan was made from.
  auto bytes = [&](const LaterWritten& w) { return plan.pieces.Bytes(file, w.begin, w.end); };
  return ReadBack<Rec>(plan.written, bytes, kind, slots, at);
}

}  // namespace

std::vector<LaterProblem> ReadBackProblems(const LaterSave& plan, LaterKind kind, std::span<const LaterSlot> slots,
                                           const LaterMsgAt& recordAt) {
  return ReadBack<MsgAreaRecord>(plan, kind, slots, recordAt);
}

std::vector<LaterProblem> ReadBackProblems(const LaterSave& plan, LaterKind kind, std::span<const LaterSlot> slots,
                                           const LaterFileAt& recordAt) {
  return ReadBack<FileAreaRecord>(plan, kind, slots, recordAt);
}

std::vector<LaterProblem> ReadBackProblems(const LaterPlan& plan, std::string_view file, LaterKind kind,
                                           LaterSlots slots, const LaterMsgAt& recordAt) {
  return ReadBack<MsgAreaRecord>(plan, file, kind, slots, recordAt);
}

std::vector<LaterProblem> ReadBackProblems(const LaterPlan& plan, std::string_view file, LaterKind kind,
                                           LaterSlots slots, const LaterFileAt& recordAt) {
  return ReadBack<FileAreaRecord>(plan, file, kind, slots, recordAt);
}

}  // namespace qv
