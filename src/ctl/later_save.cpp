// The later form saved: the file's own lines where nothing changed, the
// changed fields' lines, and blocks placed where the list puts them.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <optional>
#include <type_traits>

#include "ctl/later_form.h"
#include "ctl/later_out.h"
#include "ctl/later_tables.h"
#include "base/failure.h"

namespace qv {

namespace {

using namespace later;

// A line of the block replaced (or removed), and the lines added before its End.
struct LineEdit {
  std::uint32_t line;
  bool remove;
  std::string text;
};
struct BlockPlan {
  std::vector<LineEdit> edits;
  std::vector<std::string> added;
  bool Empty() const { return edits.empty() && added.empty(); }
};

std::string Cut(std::string_view v, std::size_t width) {
  std::string c(v.substr(0, width));
  c.resize(width, ' ');
  return c;
}

bool HoldsLineEnd(std::string_view v) { return v.find_first_of("\r\n") != std::string_view::npos; }

template <class Rec>
class Saver {
 public:
  Saver(const LaterDocument& doc, std::span<const LaterSlot> slots, const std::function<Rec(std::size_t)>& at,
        bool write)
      : doc_(doc), form_(WordsOf(doc.kind)), slots_(slots), at_(at), problems_(doc.problems) {
    if (write) out_.emplace(doc);
  }

  std::vector<LaterProblem> Run() {
    Sources();
    Walk();
    return problems_;
  }
  std::string Take() { return out_->Take(); }
  std::vector<LaterWritten> TakeWritten() { return std::move(written_); }

 private:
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
  }

  void StayInPlace() {
    const std::size_t n = slots_.size();
    inPlace_.assign(n, false);
    blockPos_.assign(doc_.blocks.size(), -1);
    std::vector<std::size_t> tails, prev(n, n);  // tails: positions ending runs of each length
    for (std::size_t p = 0; p < n; ++p) {
      if (source_[p] < 0) continue;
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

  // The file's lines in order; each block stays, goes, or has the areas
  // placed after it written right behind it.
  void Walk() {
    const std::size_t n = slots_.size();
    std::size_t next = 0, pos = 0;
    bool anyInPlace = std::find(inPlace_.begin(), inPlace_.end(), true) != inPlace_.end();
    for (std::size_t b = 0; b < doc_.blocks.size(); ++b) {
      const LaterBlock& block = doc_.blocks[b];
      if (out_) out_->Lines(next, block.first);
      next = block.last + 1;
      if (blockPos_[b] >= 0) {
        auto p = static_cast<std::size_t>(blockPos_[b]);
        while (pos <= p) Area(pos++);
        while (pos < n && !inPlace_[pos]) Area(pos++);
      } else if (!anyInPlace && b == 0) {
        while (pos < n) Area(pos++);
      }
    }
    if (out_) out_->Lines(next, doc_.lines.size());
    while (pos < n) Area(pos++);
  }

  void Area(std::size_t p) {
    const Rec rec = at_(p);
    rec_ = &rec;
    pos_ = p;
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
      NewBlock(rec, slots_[p]);
    } else {
      line_ = static_cast<int>(b->first + 1);
      BlockPlan plan = Plan(*b, rec, slots_[p]);
      if (out_) Emit(*b, plan);
    }
    if (out_) written_.push_back({p, begin, out_->Offset()});
  }

  // The value a line should say, and whether it is a whole value.
  struct Wanted {
    std::string value;
    bool whole = false;
  };
  static Wanted WantedValue(const Rec& rec, FieldRef f, const LaterSlot& slot) {
    const std::string* whole = HeldWhole(slot, rec, f);
    return {FileValue(rec, slot, f), whole != nullptr};
  }

  BlockPlan Plan(const LaterBlock& b, const Rec& rec, const LaterSlot& slot) {
    BlockPlan plan;
    const LaterValueLine* lineOf[kMostRows] = {};
    for (const LaterValueLine& l : b.values) lineOf[l.row] = &l;
    for (std::size_t r = 0; r < form_.rows.size(); ++r) {
      const KeywordRow& row = form_.rows[r];
      if (row.role == Role::Style) {
        if constexpr (std::is_same_v<Rec, MsgAreaRecord>) Style(b, rec, plan);
        continue;
      }
      const LaterValueLine* v = lineOf[r];
      std::string_view read = v ? std::string_view(doc_.bytes).substr(v->begin, v->size) : std::string_view();
      if (slot.whole.empty() && HoldsCut(rec, row.field, read)) continue;  // the common case, without copies
      Wanted want = WantedValue(rec, row.field, slot);
      if (want.whole ? want.value == read : Cut(read, row.field.width) == GetField(rec, row.field)) continue;
      if (!Writable(row, want.value)) continue;
      if (want.value.empty() && row.repeats && Repeated(b, row)) {
        Problem(line_, Label() + ": its first " + row.word + " line cannot go while further ones stay; clear those first");
        continue;
      }
      if (v && (row.role == Role::Opener || !want.value.empty())) {
        plan.edits.push_back({v->line, false, Replaced(*v, want.value)});
      } else if (v) {
        plan.edits.push_back({v->line, true, {}});
      } else if (!want.value.empty()) {
        plan.added.push_back(Indent(b) + KeywordOf(row) + " " + want.value);
      }
    }
    std::sort(plan.edits.begin(), plan.edits.end(), [](const LineEdit& x, const LineEdit& y) { return x.line < y.line; });
    return plan;
  }

  void Style(const LaterBlock& b, const MsgAreaRecord& rec, BlockPlan& plan) {
    bool has = b.styleLine >= 0;
    if (SameStyle(b.style, doc_.bytes, rec)) return;
    std::string problem;
    StyleChange c = PlanStyle(has ? doc_.Line(static_cast<std::size_t>(b.styleLine)) : std::string_view(), rec, problem);
    if (!problem.empty()) return Problem(line_, Label() + ": " + problem);
    if (!c.changed) return;
    if (has) plan.edits.push_back({static_cast<std::uint32_t>(b.styleLine), c.text.empty(), c.text});
    else if (!c.text.empty()) plan.added.push_back(Indent(b) + "Style " + c.text);
  }

  void NewBlock(const Rec& rec, const LaterSlot& slot) {
    line_ = 0;
    std::vector<std::string> lines;
    for (const KeywordRow& row : form_.rows) {
      if (row.role == Role::Style) {
        if constexpr (std::is_same_v<Rec, MsgAreaRecord>) {
          std::string problem;
          StyleChange c = PlanStyle({}, rec, problem);
          if (!problem.empty()) Problem(0, Label() + ": " + problem);
          if (!c.text.empty()) lines.push_back(doc_.fieldIndent + "Style " + c.text);
        }
        continue;
      }
      std::string v = WantedValue(rec, row.field, slot).value;
      if (!Writable(row, v)) continue;
      if (row.role == Role::Opener) lines.push_back(doc_.blockIndent + row.word + (v.empty() ? "" : " " + v));
      else if (!v.empty()) lines.push_back(doc_.fieldIndent + KeywordOf(row) + " " + v);
    }
    lines.push_back(doc_.blockIndent + "End " + form_.area);
    if (out_)
      for (const std::string& l : lines) out_->Text(l, doc_.lineEnd);
  }

  void Emit(const LaterBlock& b, const BlockPlan& plan) {
    if (plan.Empty()) return out_->Lines(b.first, b.last + 1);
    std::size_t k = 0;
    for (std::uint32_t i = b.first; i <= b.last; ++i) {
      if (i == b.last && b.closed)
        for (const std::string& l : plan.added) out_->Text(l, doc_.lineEnd);
      if (k < plan.edits.size() && plan.edits[k].line == i) {
        const LineEdit& e = plan.edits[k++];
        if (!e.remove) out_->Text(e.text, out_->EndOf(i));
        continue;
      }
      out_->Lines(i, i + 1);
    }
    if (!b.closed)
      for (const std::string& l : plan.added) out_->Text(l, doc_.lineEnd);
  }

  // The line with its value replaced; indentation, keyword and separator as
  // they are, and the blanks after the value too.
  std::string Replaced(const LaterValueLine& v, const std::string& value) const {
    const LaterLine& l = doc_.lines[v.line];
    std::string_view line = doc_.Line(v.line);
    std::string prefix(line.substr(0, v.begin - l.begin));
    std::string_view suffix = line.substr(v.begin - l.begin + v.size);
    if (value.empty()) {
      while (!prefix.empty() && IsBlank(prefix.back())) prefix.pop_back();
    } else if (prefix.empty() || !IsBlank(prefix.back())) {
      prefix += ' ';
    }
    return prefix + value + std::string(suffix);
  }

  // Indented as most of the block's own keyword lines (the first of those
  // tied), else as the file's.
  std::string Indent(const LaterBlock& b) const {
    std::vector<std::pair<std::string_view, int>> seen;
    for (std::uint32_t i = b.first + 1; i < b.last; ++i) {
      std::string_view line = doc_.Line(i);
      std::size_t at = SkipBlanks(line, 0);
      if (at == line.size() || IsCommentStart(line[at])) continue;
      auto it = std::find_if(seen.begin(), seen.end(), [&](const auto& s) { return s.first == line.substr(0, at); });
      if (it != seen.end()) ++it->second;
      else if (seen.size() < 64) seen.emplace_back(line.substr(0, at), 1);
    }
    auto best = std::max_element(seen.begin(), seen.end(), [](const auto& x, const auto& y) { return x.second < y.second; });
    return best == seen.end() ? doc_.fieldIndent : std::string(best->first);
  }

  static std::string KeywordOf(const KeywordRow& row) {
    return row.sub ? std::string(row.word) + " " + row.sub : std::string(row.word);
  }

  bool Repeated(const LaterBlock& b, const KeywordRow& row) const {
    for (const LaterNote& n : b.notes)
      if (SameWord(n.keyword, row.word)) return true;
    return false;
  }

  bool Writable(const KeywordRow& row, const std::string& v) {
    // A bare opening line is no area the board reads.
    if (row.role == Role::Opener && v.empty()) {
      Problem(line_, "the area at position " + std::to_string(pos_ + 1) + " has no name: a block needs its name");
      return false;
    }
    if (!HoldsLineEnd(v)) return true;
    Problem(line_, Label() + ": its " + row.word + " value holds a line end");
    return false;
  }

  void Problem(int line, std::string what) { problems_.push_back({line, std::move(what)}); }
  // The area being planned, as problems name it.
  std::string Label() const {
    return "area " + LaterValue(rec_->AreaName.Get()) + " (position " + std::to_string(pos_ + 1) + ")";
  }

  const LaterDocument& doc_;
  const FormWords& form_;
  std::span<const LaterSlot> slots_;
  const std::function<Rec(std::size_t)>& at_;
  std::vector<LaterProblem> problems_;
  std::optional<Out> out_;
  std::vector<int> source_;      // per position: its block, -1 when written new
  std::vector<bool> inPlace_;    // per position
  std::vector<int> blockPos_;    // per block: the position it stays at, -1 when it goes or moves
  const Rec* rec_ = nullptr;     // the area being planned, and its position
  std::size_t pos_ = 0;
  int line_ = 0;                 // its block's first line, 0 for a new one
  std::vector<LaterWritten> written_;
};

template <class Rec>
LaterSave Plan(const LaterDocument& doc, std::span<const LaterSlot> slots, const std::function<Rec(std::size_t)>& at) {
  Saver<Rec> saver(doc, slots, at, true);
  LaterSave plan;
  plan.problems = saver.Run();
  if (plan.problems.empty()) {
    plan.bytes = saver.Take();
    plan.written = saver.TakeWritten();
  }
  return plan;
}

template <class Rec>
std::string Save(const LaterDocument& doc, std::span<const LaterSlot> slots, const std::function<Rec(std::size_t)>& at) {
  LaterSave plan = Plan<Rec>(doc, slots, at);
  if (!plan.problems.empty()) {
    const LaterProblem& p = plan.problems.front();
    Fail((p.line ? "line " + std::to_string(p.line) + ": " : std::string()) + p.what);
  }
  return std::move(plan.bytes);
}

}  // namespace

LaterSave PlanLaterSave(const LaterDocument& doc, std::span<const LaterSlot> slots, const LaterMsgAt& recordAt) {
  return Plan<MsgAreaRecord>(doc, slots, recordAt);
}

LaterSave PlanLaterSave(const LaterDocument& doc, std::span<const LaterSlot> slots, const LaterFileAt& recordAt) {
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
