// The later form saved: the file's own lines where nothing changed, the
// changed fields' lines, and blocks placed where the list puts them.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <optional>
#include <type_traits>

#include "base/failure.h"
#include "ctl/later_blocks.h"
#include "ctl/later_form.h"

namespace qv {

namespace {

using namespace later;
using later::Layout;

template <class Rec>
class Saver {
 public:
  Saver(const LaterDocument& doc, LaterSlots slots, const std::function<Rec(std::size_t)>& at,
        bool write)
      : state_(doc, write), doc_(doc), form_(state_.form), out_(state_.out), slots_(slots), at_(at), block_(state_) {}

  std::vector<LaterProblem> Run() {
    Sources();
    Walk();
    return std::move(state_.problems);
  }
  LaterPieces Take() { return out_->Take(); }
  std::vector<LaterWritten> TakeWritten() { return std::move(written_); }

 private:
  // Where the areas not in place go, in list order.
  struct Anchor {
    std::size_t pos;
    std::uint32_t line;  // they are written before this line of the file
    enum Kind { Before, After, BeforeEnd, BeforeDivision, AfterBegin, AfterEnd } kind;
    int model;           // the block beside them in their division, -1 for none
  };
  // Which block each position comes from; the longest run of them in the
  // file's order stays in place, the others move.
  void Sources() {
    const std::size_t n = slots_.size(), blocks = doc_.blocks.size();
    source_.assign(n, -1);
    std::vector<int> user(blocks, -1);
    for (std::size_t p = 0; p < n; ++p) {
      int s = slots_[p].source;
      if (s == kLaterNewArea) continue;
      if (s < 0 || static_cast<std::size_t>(s) >= blocks) {
        Problem(0, "position " + std::to_string(p + 1) + " names block " + std::to_string(s) + ", which the file lacks");
        continue;
      }
      auto b = static_cast<std::size_t>(s);
      if (user[b] >= 0) {
        Problem(static_cast<int>(doc_.blocks[b].first + 1), "the area of line " + std::to_string(doc_.blocks[b].first + 1) +
                                                             " is at two positions, " + std::to_string(user[b] + 1) +
                                                             " and " + std::to_string(p + 1));
        continue;
      }
      user[b] = static_cast<int>(p);
      source_[p] = s;
    }
    StayInPlace();
    Divisions();
    if (std::find(inPlace_.begin(), inPlace_.end(), false) != inPlace_.end()) Place();
  }

  // The areas not placed by the sysop keep their blocks where they are, as
  // long as they come in the file's order (the longest run of them that
  // does stays); every other area is placed into its division.
  void StayInPlace() {
    const std::size_t n = slots_.size();
    inPlace_.assign(n, false);
    blockPos_.assign(doc_.blocks.size(), -1);
    std::vector<std::size_t> tails, prev(n, n);  // tails: positions ending runs of each length
    for (std::size_t p = 0; p < n; ++p) {
      if (source_[p] < 0 || slots_[p].placed) continue;
      // Mostly the blocks come in the file's order: each then ends the longest run.
      auto it = !tails.empty() && source_[tails.back()] < source_[p]
                    ? tails.end()
                    : std::lower_bound(tails.begin(), tails.end(), source_[p],
                                       [&](std::size_t q, int s) { return source_[q] < s; });
      if (it != tails.begin()) prev[p] = *(it - 1);
      if (it == tails.end()) tails.push_back(p);
      else *it = p;
    }
    for (std::size_t p = tails.empty() ? n : tails.back(); p < n; p = prev[p]) {
      inPlace_[p] = true;
      blockPos_[static_cast<std::size_t>(source_[p])] = static_cast<int>(p);
    }
  }

  // The division each position's block is in after the save.
  void Divisions() {
    const std::size_t n = slots_.size();
    division_.assign(n, nullptr);
    for (std::size_t p = 0; p < n; ++p) {
      const LaterSlot& s = slots_[p];
      if (s.placed) division_[p] = &s.division;
      else if (inPlace_[p]) division_[p] = &doc_.divisions[doc_.blocks[static_cast<std::size_t>(source_[p])].division];
      // A new area nobody placed, or one out of the file's order that
      // nobody moved, follows the area before it.
      else if (p > 0) division_[p] = division_[p - 1];
    }
    for (std::size_t p = n; p-- > 0;)
      if (!division_[p]) division_[p] = p + 1 < n ? division_[p + 1] : &doc_.divisions[0];
  }

  // Where each area that is not in place goes: before the next area in
  // place when that is in its division, right after the area before it
  // when that one is, else at a point between the two where its division
  // is open (before the division's end line, after its begin line, or
  // before the begin line of a division inside it). The blocks stay in
  // list order either way.
  void Place() {
    const std::size_t n = slots_.size();
    anchors_.clear();
    std::vector<std::size_t> nextInPlace(n + 1, n);
    for (std::size_t p = n; p-- > 0;) nextInPlace[p] = inPlace_[p] ? p : nextInPlace[p + 1];
    std::uint32_t from = 0;  // the first line a placed area may still go to
    for (std::size_t p = 0; p < n; ++p) {
      if (inPlace_[p]) {
        from = doc_.blocks[static_cast<std::size_t>(source_[p])].last + 1;
        continue;
      }
      const std::string& d = *division_[p];
      std::size_t q = p + 1 < n ? nextInPlace[p + 1] : n;
      std::uint32_t to = q < n ? L().Lead(static_cast<std::size_t>(source_[q])) : static_cast<std::uint32_t>(doc_.lines.size());
      Anchor a{p, to, Anchor::Before, -1};
      if (q < n && *division_[q] == d) {
        a.model = source_[q];
      } else if (p > 0 && *division_[p - 1] == d && inPlace_[p - 1]) {
        a = {p, from, Anchor::After, source_[p - 1]};
      } else if (p > 0 && *division_[p - 1] == d && !anchors_.empty() && anchors_.back().pos == p - 1) {
        a = {p, anchors_.back().line, anchors_.back().kind, anchors_.back().model};  // right after the one before
      } else if (!Between(d, from, to, a)) {
        Problem(0, "area " + LaterValue(at_(p).AreaName.Get()) + " (position " + std::to_string(p + 1) +
                       ") cannot go into " + (d.empty() ? std::string("the top level") : "division " + d) +
                       " there: the areas around it are in other divisions. Move it next to one of its division");
        continue;
      }
      from = a.line;
      anchors_.push_back(a);
    }
  }

  // A point in lines [from, to) where division d is open; the last one.
  bool Between(const std::string& d, std::uint32_t from, std::uint32_t to, Anchor& a) const {
    const std::vector<DivisionLine>& lines = L().DivisionLines();
    int want = L().DivisionIndex(d);
    if (want < 0) return false;
    auto w = static_cast<std::uint32_t>(want);
    auto it = std::lower_bound(lines.begin(), lines.end(), from, [](const DivisionLine& l, std::uint32_t v) { return l.line < v; });
    bool found = false;
    for (; it != lines.end() && it->line < to; ++it) {
      if (it->before == w) a.line = it->line, a.kind = it->begin ? Anchor::BeforeDivision : Anchor::BeforeEnd, found = true;
      if (it->after == w) a.line = it->line + 1, a.kind = it->begin ? Anchor::AfterBegin : Anchor::AfterEnd, found = true;
    }
    if (!found && from == 0 && w == 0 && (lines.empty() || lines.front().line >= to)) a.line = from, a.kind = Anchor::Before, found = true;
    a.model = -1;
    return found;
  }

  // The lines of the blocks that go or move away, with the comment lines
  // directly above them and one blank line that parted them from what
  // stays: the one after, where a blank line or a division's begin line
  // stands before; else the one before, where the division ends or the
  // file does after. No blank line is left doubled or dangling.
  void Removed() {
    skip_.assign(doc_.lines.size(), false);
    const std::size_t n = doc_.lines.size();
    for (std::size_t b = 0; b < doc_.blocks.size(); ++b) {
      if (blockPos_[b] >= 0) continue;
      const LaterBlock& blk = doc_.blocks[b];
      std::uint32_t lead = L().Lead(b);
      for (std::uint32_t i = lead; i <= blk.last; ++i) skip_[i] = true;
      std::size_t before = lead, after = blk.last + 1;
      while (before > 0 && skip_[before - 1]) --before;  // past a block just removed
      bool blankBefore = before > 0 && L().BlankLine(before - 1);
      bool opens = before == 0 || (!blankBefore && IsDivisionLine(before - 1, form_.divBegin));
      bool blankAfter = after < n && L().BlankLine(after);
      bool closes = after == n || IsDivisionLine(after, form_.divEnd);
      if (blankAfter && (blankBefore || opens)) skip_[after] = true;
      else if (blankBefore && closes) skip_[before - 1] = true;
    }
  }

  bool IsDivisionLine(std::size_t i, const char* word) const {
    std::string_view l = doc_.Line(i);
    std::size_t at = SkipBlanks(l, 0);
    return SameWord(l.substr(at, SkipWord(l, at) - at), word);
  }

  // The file's lines in order: the blocks in place where they are, the
  // placed areas at their anchors, the lines of blocks gone left out.
  void Walk() {
    const std::size_t n = slots_.size();
    if (!out_) {
      for (std::size_t p = 0; p < n; ++p) Area(p);
      return;
    }
    Removed();
    std::size_t a = 0;
    std::size_t line = 0, end = doc_.lines.size();
    std::size_t b = 0;
    while (true) {
      if (a < anchors_.size() && anchors_[a].line == line) {
        std::size_t z = a;
        while (z < anchors_.size() && anchors_[z].line == line) ++z;
        Group(a, z);
        a = z;
        continue;
      }
      if (line == end) break;
      while (b < doc_.blocks.size() && doc_.blocks[b].last < line) ++b;
      if (b < doc_.blocks.size() && doc_.blocks[b].first == line && blockPos_[b] >= 0) {
        Area(static_cast<std::size_t>(blockPos_[b]));
        line = doc_.blocks[b].last + 1;
        continue;
      }
      // A run of lines up to the next thing that is not copied.
      std::size_t stop = a < anchors_.size() ? anchors_[a].line : end;
      if (b < doc_.blocks.size() && doc_.blocks[b].first >= line) stop = std::min<std::size_t>(stop, doc_.blocks[b].first);
      if (b < doc_.blocks.size() && doc_.blocks[b].first < line) stop = std::min<std::size_t>(stop, doc_.blocks[b].last + 1);
      if (stop <= line) stop = line + 1;
      for (std::size_t i = line; i < stop;) {
        std::size_t j = i;
        while (j < stop && !skip_[j]) ++j;
        out_->Lines(i, j);
        while (j < stop && skip_[j]) ++j;
        i = j;
      }
      line = stop;
    }
  }

  // The areas placed at one line, in list order, with the file's blank
  // lines between blocks around and between them.
  void Group(std::size_t a, std::size_t z) {
    const Anchor& first = anchors_[a];
    // The line written last before them, past the lines left out.
    std::uint32_t prev = first.line;
    while (prev > 0 && skip_[prev - 1]) --prev;
    bool parted = false;
    if (first.kind == Anchor::After || (first.kind == Anchor::BeforeEnd && prev > 0 && EndsBlock(prev - 1))) {
      Gap();
      parted = !L().Gap().empty();
    }
    // A comment right above a block belongs to it: one the file has for
    // something else stays parted from the new block.
    if (!parted && prev > 0 && IsComment(prev - 1)) out_->Text("", doc_.lineEnd);
    for (std::size_t k = a; k < z; ++k) {
      if (k > a) Gap();
      Placed(anchors_[k]);
    }
    if (anchors_[z - 1].kind == Anchor::Before && anchors_[z - 1].line < doc_.lines.size()) Gap();
    else if (anchors_[z - 1].kind == Anchor::BeforeDivision) Gap();
  }

  bool IsComment(std::size_t i) const {
    std::string_view l = doc_.Line(i);
    std::size_t at = SkipBlanks(l, 0);
    return at < l.size() && IsCommentStart(l[at]);
  }

  // Line i is a block's End line (or the last line of one without).
  bool EndsBlock(std::size_t i) const {
    auto it = std::lower_bound(doc_.blocks.begin(), doc_.blocks.end(), i,
                               [](const LaterBlock& b, std::size_t v) { return b.last < v; });
    return it != doc_.blocks.end() && it->last == i;
  }

  void Gap() {
    for (const std::string& l : L().Gap()) out_->Text(l, doc_.lineEnd);
  }

  // The indentation an area placed at the anchor opens with.
  std::string IndentAt(const Anchor& a) const {
    if (a.model >= 0) return L().OpenerIndentOf(static_cast<std::size_t>(a.model));
    return L().OpenerIndent(Layout::Depth(*division_[a.pos]));
  }

  // A model for a new block: the anchor's, else a block of the same
  // division, else of the same depth, else the file's first.
  int ModelFor(const Anchor& a) const {
    if (a.model >= 0) return a.model;
    const std::string& d = *division_[a.pos];
    int depth = -1;
    for (std::size_t b = 0; b < doc_.blocks.size(); ++b) {
      const std::string& bd = doc_.divisions[doc_.blocks[b].division];
      if (bd == d) return static_cast<int>(b);
      if (depth < 0 && Layout::Depth(bd) == Layout::Depth(d)) depth = static_cast<int>(b);
    }
    return depth >= 0 ? depth : doc_.blocks.empty() ? -1 : 0;
  }

  void Placed(const Anchor& a) {
    const std::size_t p = a.pos;
    const std::string indent = IndentAt(a);
    const Rec rec = at_(p);
    block_.Begin(rec, p, 0);
    if (source_[p] < 0) {
      std::size_t begin = out_->Offset();
      block_.NewBlock(rec, slots_[p], indent, ModelFor(a));
      written_.push_back({p, begin, out_->Offset()});
      return;
    }
    const LaterBlock& b = doc_.blocks[static_cast<std::size_t>(source_[p])];
    const std::string old = L().OpenerIndentOf(static_cast<std::size_t>(source_[p]));
    block_.Begin(rec, p, static_cast<int>(b.first + 1));
    BlockPlan plan = slots_[p].edited ? block_.Plan(b, rec, slots_[p]) : BlockPlan();
    bool reindent = old != indent;
    if (plan.Empty() && !reindent) {
      out_->Lines(L().Lead(static_cast<std::size_t>(source_[p])), b.last + 1);
      return;
    }
    for (std::uint32_t i = L().Lead(static_cast<std::size_t>(source_[p])); i < b.first; ++i)
      out_->Text(Reindented(doc_.Line(i), old, indent), out_->EndOf(i));
    std::size_t begin = out_->Offset();
    block_.Emit(b, plan, old, indent);
    written_.push_back({p, begin, out_->Offset()});
  }

  void Area(std::size_t p) {
    const Rec rec = at_(p);
    block_.Begin(rec, p, 0);
    const LaterBlock* b = source_[p] < 0 ? nullptr : &doc_.blocks[static_cast<std::size_t>(source_[p])];
    // Most areas of a save are as read: their blocks are copied whole.
    if (b && !slots_[p].edited) {
      if (out_) out_->Lines(b->first, b->last + 1);
      return;
    }
    // The others' lines are the save's own: where they land is kept for the
    // read-back.
    std::size_t begin = out_ ? out_->Offset() : 0;
    if (!b) {
      block_.NewBlock(rec, slots_[p], doc_.blockIndent, -1);
    } else {
      block_.Begin(rec, p, static_cast<int>(b->first + 1));
      BlockPlan plan = block_.Plan(*b, rec, slots_[p]);
      if (out_) block_.Emit(*b, plan, {}, {});
    }
    if (out_) written_.push_back({p, begin, out_->Offset()});
  }

  void Problem(int line, std::string what) { state_.Problem(line, std::move(what)); }
  const Layout& L() const { return state_.L(); }

  SaveState state_;
  const LaterDocument& doc_;
  const FormWords& form_;
  std::optional<Out>& out_;
  LaterSlots slots_;
  const std::function<Rec(std::size_t)>& at_;
  BlockWriter<Rec> block_;
  std::vector<int> source_;      // per position: its block, -1 when written new
  std::vector<bool> inPlace_;    // per position
  std::vector<int> blockPos_;    // per block: the position it stays at, -1 when it goes or moves
  std::vector<LaterWritten> written_;
  std::vector<const std::string*> division_;  // per position
  std::vector<Anchor> anchors_;
  std::vector<bool> skip_;                    // per line: left out
};

template <class Rec>
LaterPlan Plan(const LaterDocument& doc, LaterSlots slots, const std::function<Rec(std::size_t)>& at) {
  Saver<Rec> saver(doc, slots, at, true);
  LaterPlan plan;
  plan.problems = saver.Run();
  if (plan.problems.empty()) {
    plan.pieces = saver.Take();
    plan.written = saver.TakeWritten();
  }
  return plan;
}

template <class Rec>
LaterSave Whole(const LaterDocument& doc, LaterSlots slots, const std::function<Rec(std::size_t)>& at) {
  LaterPlan plan = Plan<Rec>(doc, slots, at);
  return {std::move(plan.problems), plan.pieces.Bytes(doc.bytes), std::move(plan.written)};
}

template <class Rec>
std::string Save(const LaterDocument& doc, LaterSlots slots, const std::function<Rec(std::size_t)>& at) {
  LaterSave plan = Whole<Rec>(doc, slots, at);
  if (!plan.problems.empty()) {
    const LaterProblem& p = plan.problems.front();
    Fail((p.line ? "line " + std::to_string(p.line) + ": " : std::string()) + p.what);
  }
  return std::move(plan.bytes);
}

}  // namespace

LaterSave PlanLaterSave(const LaterDocument& doc, std::span<const LaterSlot> slots, const LaterMsgAt& recordAt) {
  return Whole<MsgAreaRecord>(doc, slots, recordAt);
}

LaterSave PlanLaterSave(const LaterDocument& doc, std::span<const LaterSlot> slots, const LaterFileAt& recordAt) {
  return Whole<FileAreaRecord>(doc, slots, recordAt);
}

LaterPlan PlanLaterPieces(const LaterDocument& doc, LaterSlots slots, const LaterMsgAt& recordAt) {
  return Plan<MsgAreaRecord>(doc, slots, recordAt);
}

LaterPlan PlanLaterPieces(const LaterDocument& doc, LaterSlots slots, const LaterFileAt& recordAt) {
  return Plan<FileAreaRecord>(doc, slots, recordAt);
}

std::vector<LaterProblem> CheckLaterSave(const LaterDocument& doc, std::span<const LaterSlot> slots,
                                         const LaterMsgAt& recordAt) {
  return Saver<MsgAreaRecord>(doc, slots, recordAt, false).Run();
}

std::vector<LaterProblem> CheckLaterSave(const LaterDocument& doc, std::span<const LaterSlot> slots,
                                         const LaterFileAt& recordAt) {
  return Saver<FileAreaRecord>(doc, slots, recordAt, false).Run();
}

std::string SaveLaterForm(const LaterDocument& doc, std::span<const LaterSlot> slots, const LaterMsgAt& recordAt) {
  return Save<MsgAreaRecord>(doc, slots, recordAt);
}

std::string SaveLaterForm(const LaterDocument& doc, std::span<const LaterSlot> slots, const LaterFileAt& recordAt) {
  return Save<FileAreaRecord>(doc, slots, recordAt);
}

}  // namespace qv
