// The later form's codec: between a control file and an area list.
#include "ctl/later_codec.h"

#include <algorithm>
#include <optional>
#include <type_traits>

#include "base/failure.h"
#include "ctl/later_divisions.h"
#include "ctl/later_tables.h"

namespace qv {

namespace {

constexpr std::size_t kPeekBytes = std::size_t{1} << 16;

// The first line from `from` on that is neither blank nor a comment, when
// the bytes hold all of it (whole: they hold the file); from moves past the
// lines looked at. Empty with from at the end when none is there yet.
std::optional<std::string_view> FirstKeywordLine(std::string_view bytes, std::size_t& from, bool whole) {
  while (from < bytes.size()) {
    std::size_t nl = bytes.find('\n', from);
    if (nl == std::string_view::npos && !whole) return std::nullopt;
    std::size_t end = nl == std::string_view::npos ? bytes.size() : nl + 1;
    std::string_view line = bytes.substr(from, end - from);
    from = end;
    std::size_t b = later::SkipBlanks(line, 0);
    if (b < line.size() && line[b] != '\n' && !later::IsCommentStart(line[b])) return line;
  }
  return std::nullopt;
}

// The next chunk of the file at pos appended to bytes; its size, 0 at the end.
std::size_t AppendChunk(DosFile& file, std::uint64_t& pos, std::string& bytes) {
  std::size_t old = bytes.size();
  bytes.resize(old + kPeekBytes);
  std::size_t got = file.ReadAt(pos, bytes.data() + old, kPeekBytes);
  bytes.resize(old + got);
  pos += got;
  return got;
}

// Problems in line order, those of no one line last.
std::vector<LaterProblem> ByLine(std::vector<LaterProblem> problems) {
  std::stable_sort(problems.begin(), problems.end(), [](const LaterProblem& a, const LaterProblem& b) {
    return (a.line == 0 ? INT32_MAX : a.line) < (b.line == 0 ? INT32_MAX : b.line);
  });
  return problems;
}

// The live areas of a list in order, their records read from the work
// file a block at a time as the save asks for them: the records are not
// all held at once beside the document.
template <class Record>
class LiveAreas {
 public:
  explicit LiveAreas(AreaList<Record>& list) : list_(list) {
    for (int n = 1; n <= list.count; n += kPerBlock) {
      Load(n);
      for (std::size_t i = 0; i < block_.size(); ++i)
        if (block_[i].AreaNum.Get() > 0) positions_.push_back(n + static_cast<int>(i));
    }
  }
  const std::vector<int>& Positions() const { return positions_; }
  Record At(std::size_t n) {
    int pos = positions_[n];
    if (pos < first_ || pos >= first_ + static_cast<int>(block_.size())) Load(pos);
    return block_[static_cast<std::size_t>(pos - first_)];
  }

 private:
  // 64 KiB of records a read: the save holds them beside the document.
  static constexpr int kPerBlock = static_cast<int>((std::size_t{1} << 16) / sizeof(Record));
  void Load(int from) {
    int k = std::min(kPerBlock, list_.count - from + 1);
    block_.resize(static_cast<std::size_t>(k));
    list_.work.LoadBlock(from, k, block_.data());
    first_ = from;
  }
  AreaList<Record>& list_;
  std::vector<int> positions_;
  std::vector<Record> block_;
  int first_ = 0;
};

// The save planned once: the new file as pieces of the bytes of the
// document it starts from and its own, and the positions of the live areas
// whose blocks it holds in order. It starts from the list's document, or,
// when divisions were edited, from that document with its division lines
// as edited (staged), which the pieces then name. Refused when the areas
// cannot be kept or a block the save wrote would not read back as its area.
struct PlannedLater {
  LaterPlan plan;
  std::optional<LaterDocument> staged;
  template <class Record>
  std::string& Base(AreaList<Record>& list) { return staged ? staged->bytes : list.later->bytes; }
};

template <class Record>
PlannedLater PlanSave(AreaList<Record>& list, const std::string& file, std::vector<int>& positions) {
  LiveAreas<Record> live(list);
  positions = live.Positions();
  const LaterSlots slots(list.slots, positions);
  const std::function<Record(std::size_t)> at = [&](std::size_t n) { return live.At(n); };
  PlannedLater out;
  // The divisions as edited go into the division lines first; the blocks
  // are then placed among them as ever.
  if (list.divisions.changed) {
    StagedLater staged = StageLaterDivisions(*list.later, list.divisions, slots);
    if (!staged.problems.empty()) throw LaterSaveRefused(std::move(staged.problems), file);
    out.staged = std::move(staged.doc);
  }
  const LaterDocument& from = out.staged ? *out.staged : *list.later;
  out.plan = PlanLaterPieces(from, slots, at);
  if (!out.plan.problems.empty()) throw LaterSaveRefused(std::move(out.plan.problems), file);
  std::vector<LaterProblem> lost = ReadBackProblems(out.plan, from.bytes, LaterKindOf<Record>(), slots, at);
  if (!lost.empty()) throw LaterSaveRefused(std::move(lost), file);
  return out;
}

}  // namespace

bool LaterFormFile(DosFile& file) {
  std::string head;
  std::size_t from = 0;
  for (std::uint64_t pos = 0;;) {
    std::size_t got = AppendChunk(file, pos, head);
    // A long run of comments is looked at once, not again with each chunk.
    if (std::optional<std::string_view> line = FirstKeywordLine(head, from, got == 0)) return IsLaterForm(*line);
    if (got == 0) return false;
    head.erase(0, from);
    from = 0;
  }
}

std::string ReadWholeFile(DosFile& file) {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(file.Status().size) + 1);
  // Read into the room reserved, so that the last read, which finds the
  // end, does not grow the string to twice the file.
  for (std::uint64_t pos = 0;;) {
    const std::size_t old = bytes.size(), room = bytes.capacity() - old;
    const std::size_t want = room == 0 ? kPeekBytes : std::min(room, kPeekBytes);
    bytes.resize(old + want);
    const std::size_t got = file.ReadAt(pos, bytes.data() + old, want);
    bytes.resize(old + got);
    if (got == 0) return bytes;
    pos += got;
  }
}

LaterSaveRefused::LaterSaveRefused(std::vector<LaterProblem> p, std::string file)
    : Failure(p.empty() ? std::string("Not saved") : "Not saved: " + (p.front().line ? "line " + std::to_string(p.front().line) + ": " : std::string()) + p.front().what,
              std::move(file)),
      problems(std::move(p)) {}

template <class Record>
std::uint64_t ReadLaterCtl(DosFile& file, const std::string& ctlName, AreaList<Record>& list, CtlReport& report) {
  std::string bytes = ReadWholeFile(file);
  const std::uint64_t hash = ContentHash(bytes);
  LaterDocument doc = ParseLaterForm(std::move(bytes), LaterKindOf<Record>());
  const std::vector<LaterProblem> problems = ByLine(doc.problems);
  list.slots.reserve(static_cast<std::size_t>(list.count) + doc.blocks.size());
  list.slots.resize(static_cast<std::size_t>(list.count));
  std::size_t p = 0, b = 0;
  for (std::size_t i = 0; i < doc.lines.size(); ++i) {
    const int lineNo = static_cast<int>(i + 1);
    report.LineRead(lineNo, doc.Line(i));
    for (; p < problems.size() && problems[p].line == lineNo; ++p) report.CannotKeep(lineNo, problems[p].what);
    for (; b < doc.blocks.size() && doc.blocks[b].last <= i; ++b) {
      list.buffer = LaterRecord<Record>(doc, b);
      list.count = NextAreaCount(list.count, ctlName);
      list.buffer.AreaNum.Set(list.count);
      StoreRecord(list, list.count);
      SlotFor(list, list.count) = {static_cast<int>(b), LaterLongValues(doc, b)};
      report.AreaStored(lineNo, list.count);
    }
  }
  for (; p < problems.size(); ++p) report.CannotKeep(problems[p].line, problems[p].what);
  ClearRecord(list);
  list.bufferSlot = {};
  list.divisions = LaterDivisionModel(doc);
  list.later = std::move(doc);
  return hash;
}

template <class Record>
std::string PlannedLaterSave(AreaList<Record>& list, const std::string& file) {
  std::vector<int> positions;
  PlannedLater planned = PlanSave(list, file, positions);
  return planned.plan.pieces.Bytes(planned.Base(list));
}

template <class Record>
void SaveLaterCtl(const SavePlan& plan, const std::string& maximusPath, AreaList<Record>& list) {
  std::vector<int> positions;
  // Planned and read back before the safe save starts: a refused save
  // writes nothing.
  PlannedLater planned = PlanSave(list, plan.target, positions);
  SaveCtlFile(plan, maximusPath, list.readFrom, [&](ChunkWriter& w) {
    planned.plan.pieces.Each(planned.Base(list), [&](std::string_view s) { w.Add(s); });
  });
  // The file as saved is what the next save keeps: its blocks are the live
  // areas in list order, none of them edited since. The old document's
  // tables and the slots (which name its blocks) go before the new bytes
  // are put together, and its bytes before the new ones are read, so the
  // two documents are never held at once.
  std::string old = std::move(planned.Base(list));
  list.later.reset();
  planned.staged.reset();
  std::vector<LaterSlot>().swap(list.slots);
  std::string bytes = planned.plan.pieces.Bytes(old);
  std::string().swap(old);
  planned = {};
  LaterDocument saved = ParseLaterForm(std::move(bytes), LaterKindOf<Record>());
  list.slots.assign(static_cast<std::size_t>(list.count), LaterSlot{});
  for (std::size_t k = 0; k < positions.size() && k < saved.blocks.size(); ++k)
    SlotFor(list, positions[k]) = {static_cast<int>(k), LaterLongValues(saved, k)};
  list.divisions = LaterDivisionModel(saved);
  list.later = std::move(saved);
}

template std::uint64_t ReadLaterCtl(DosFile&, const std::string&, MsgAreaList&, CtlReport&);
template std::uint64_t ReadLaterCtl(DosFile&, const std::string&, FileAreaList&, CtlReport&);
template std::string PlannedLaterSave(MsgAreaList&, const std::string&);
template std::string PlannedLaterSave(FileAreaList&, const std::string&);
template void SaveLaterCtl(const SavePlan&, const std::string&, MsgAreaList&);
template void SaveLaterCtl(const SavePlan&, const std::string&, FileAreaList&);

}  // namespace qv
