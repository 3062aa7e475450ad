// The fork's TOML area files between a file and an area list.
#include "ctl/toml_codec.h"

#include <algorithm>
#include <type_traits>

#include "ctl/later_codec.h"
#include "ctl/later_form.h"
#include "ctl/toml_divisions.h"
#include "ctl/toml_form.h"
#include "records/list_ops.h"

namespace qv {

namespace {

// The live areas in list order, with their positions' slots.
template <class Record>
TomlSave Plan(AreaList<Record>& list, const std::string& file, std::vector<int>& positions) {
  std::vector<Record> recs;
  std::vector<LaterSlot> slots;
  // At least one whole record has to fit in a block: with 0 here the loop below would never
  // advance.
  const int perBlock = static_cast<int>(kShiftBlockBytes / sizeof(Record));
  std::vector<Record> block;
  for (int n = 1; n <= list.count; n += perBlock) {
    // The last block may be short: with 100 records to a block and a count of 250, the blocks
    // start at 1, 101 and 201 and hold 100, 100 and 50.
    const int k = std::min(perBlock, list.count - n + 1);
    block.resize(static_cast<std::size_t>(k));
    list.work.LoadBlock(n, k, block.data());
    for (int i = 0; i < k; ++i) {
      // Skipped areas enter none of the three vectors, so one index means the same area in all of
      // them. With position 2 of 3 not live, positions is {1, 3}.
      if (block[static_cast<std::size_t>(i)].AreaNum.Get() <= 0) continue;
      recs.push_back(block[static_cast<std::size_t>(i)]);
      positions.push_back(n + i);
      slots.push_back(SlotAt(list, n + i));
    }
  }
  // Holds recs by reference, so it may be used only until Plan returns; k is the index among live
  // areas, from 0.
  const TomlAt<Record> at = [&](std::size_t k) { return recs[k]; };
  // The division tables as edited first; the areas are then saved into them.
  StagedToml staged;
  // The list must already have a document here, from ReadTomlAreas or StartEmptyToml. Refusals are
  // thrown while still planning, before a byte is written.
  if (list.divisions.changed) {
    staged = StageTomlDivisions(*list.toml, list.divisions, slots, file);
    if (!staged.problems.empty()) throw LaterSaveRefused(std::move(staged.problems), file);
  }
  TomlSave save = PlanTomlSave<Record>(staged.doc ? *staged.doc : *list.toml, slots, at, file);
  if (!save.problems.empty()) throw LaterSaveRefused(std::move(save.problems), file);
  // Areas unchanged, the file is the staged one as read.
  if (staged.doc && !save.saved) save.saved = std::move(staged.doc);
  return save;
}

template <class Record>
void SlotsFrom(AreaList<Record>& list, const TomlDocument& doc, const std::vector<int>& positions) {
  // Every slot is reset first, so positions without a live area keep an empty one. The k-th live
  // area is taken to be the k-th area of the document: with positions {1, 3}, position 3 gets
  // source 1.
  list.slots.assign(static_cast<std::size_t>(list.count), LaterSlot{});
  for (std::size_t k = 0; k < positions.size() && k < doc.areas.size(); ++k)
    SlotFor(list, positions[k]) = {static_cast<int>(k), TomlLongValues<Record>(doc, k)};
}

}  // namespace

template <class Record>
std::uint64_t ReadTomlAreas(DosFile& file, const std::string& name, AreaList<Record>& list, CtlReport& report) {
  std::string bytes = ReadWholeFile(file);
  // The hash is taken first because the next line moves the bytes away.
  const std::uint64_t hash = ContentHash(bytes);
  TomlDocument doc = ParseTomlAreas(std::move(bytes), LaterKindOf<Record>(), name);
  // Such problems are only reported; the areas are still read.
  for (const LaterProblem& p : doc.problems) report.CannotKeep(p.line, p.what);
  for (std::size_t a = 0; a < doc.areas.size(); ++a) {
    list.buffer = TomlRecord<Record>(doc, a);
    // The count is raised before the record and its slot are stored, as both are placed by it.
    list.count = NextAreaCount(list.count, name);
    list.buffer.AreaNum.Set(list.count);
    StoreRecord(list, list.count);
    SlotFor(list, list.count) = {static_cast<int>(a), TomlLongValues<Record>(doc, a)};
    report.AreaStored(static_cast<int>(doc.areas[a].line), list.count);
  }
  ClearRecord(list);
  list.bufferSlot = {};
  // The model is made from doc before doc is moved into the list.
  list.divisions = TomlDivisionModel(doc);
  list.toml = std::move(doc);
  return hash;
}

template <class Record>
std::string PlannedTomlSave(AreaList<Record>& list, const std::string& file) {
  std::vector<int> positions;
  // Only the bytes are used; the planned document is dropped and the list keeps its present one.
  return Plan(list, file, positions).bytes;
}

template <class Record>
void SaveTomlAreas(const SavePlan& plan, const std::string& maximusPath, AreaList<Record>& list) {
  std::vector<int> positions;
  TomlSave save = Plan(list, plan.target, positions);
  // The list is brought up to date only after the file is written. If this throws, its document,
  // slots and divisions have not been replaced by the planned ones.
  SaveCtlFile(plan, maximusPath, list.readFrom, [&](ChunkWriter& w) { w.Add(save.bytes); });
  // Unchanged, the file is the document as read.
  if (save.saved) list.toml = std::move(*save.saved);
  // Removed areas shift the indexes of those after them, so slots and divisions are both made anew
  // from the saved document.
  SlotsFrom(list, *list.toml, positions);
  list.divisions = TomlDivisionModel(*list.toml);
}

template <class Record>
void StartEmptyToml(AreaList<Record>& list) {
  list.toml = TomlDocument{};
  // A new document has no file to take its kind from, and parsing a staged text back needs it.
  list.toml->kind = LaterKindOf<Record>();
  list.divisions = TomlDivisionModel(*list.toml);
}

// The templates are defined in this source file, so each record type used elsewhere has to be
// instantiated here; a further template needs its own line in the macro.
#define QV_TOML_CTL_FOR(Record)                                                                   \
  template std::uint64_t ReadTomlAreas(DosFile&, const std::string&, AreaList<Record>&, CtlReport&); \
  template std::string PlannedTomlSave(AreaList<Record>&, const std::string&);                   \
  template void SaveTomlAreas(const SavePlan&, const std::string&, AreaList<Record>&);          \
  template void StartEmptyToml(AreaList<Record>&);

QV_TOML_CTL_FOR(MsgAreaRecord)
QV_TOML_CTL_FOR(FileAreaRecord)

#undef QV_TOML_CTL_FOR

}  // namespace qv
