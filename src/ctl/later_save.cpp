// The later form saved: the file's own lines where nothing changed, the
// changed fields' lines, and blocks placed where the list puts them.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <optional>
#include <type_traits>

#include "ctl/later_form.h"
#include "ctl/later_layout.h"
#include "ctl/later_out.h"
#include "ctl/later_tables.h"
#include "base/failure.h"

namespace qv {

namespace {

using namespace later;
using later::Layout;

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
    rec_ = &rec;
    pos_ = p;
    if (source_[p] < 0) {
      std::size_t begin = out_->Offset();
      NewBlock(rec, slots_[p], indent, ModelFor(a));
      written_.push_back({p, begin, out_->Offset()});
      return;
    }
    const LaterBlock& b = doc_.blocks[static_cast<std::size_t>(source_[p])];
    const std::string old = L().OpenerIndentOf(static_cast<std::size_t>(source_[p]));
    line_ = static_cast<int>(b.first + 1);
    BlockPlan plan = slots_[p].edited ? Plan(b, rec, slots_[p]) : BlockPlan();
    bool reindent = old != indent;
    if (plan.Empty() && !reindent) {
      out_->Lines(L().Lead(static_cast<std::size_t>(source_[p])), b.last + 1);
      return;
    }
    for (std::uint32_t i = L().Lead(static_cast<std::size_t>(source_[p])); i < b.first; ++i)
      out_->Text(Reindented(doc_.Line(i), old, indent), out_->EndOf(i));
    std::size_t begin = out_->Offset();
    Emit(b, plan, old, indent);
    written_.push_back({p, begin, out_->Offset()});
  }

  // A line carried to another depth: the block's old indentation replaced
  // by the new one. A line indented otherwise than the opening line keeps
  // its own, deepened only when the block goes deeper; blank lines stay.
  static std::string Reindented(std::string_view line, const std::string& from, const std::string& to) {
    if (from == to || SkipBlanks(line, 0) == line.size()) return std::string(line);
    if (line.starts_with(from)) return to + std::string(line.substr(from.size()));
    if (to.starts_with(from)) return to.substr(from.size()) + std::string(line);
    return std::string(line);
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
      NewBlock(rec, slots_[p], doc_.blockIndent, -1);
    } else {
      line_ = static_cast<int>(b->first + 1);
      BlockPlan plan = Plan(*b, rec, slots_[p]);
      if (out_) Emit(*b, plan, {}, {});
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
        std::size_t bi = Index(b);
        plan.added.push_back(L().SeparatorOf(bi).Line(L().FieldIndentOf(bi), L().Spelled(r, row), want.value));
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
    if (has) {
      std::string_view old = doc_.Line(static_cast<std::size_t>(b.styleLine));
      plan.edits.push_back({static_cast<std::uint32_t>(b.styleLine), c.text.empty(), L().SpelledStyle(c.text, old)});
    } else if (!c.text.empty()) {
      std::size_t bi = Index(b);
      plan.added.push_back(L().SeparatorOf(bi).Line(L().FieldIndentOf(bi), L().Spelled(StyleRow(), form_.rows[StyleRow()]),
                                                    L().SpelledStyle(c.text)));
    }
  }

  // A new area's block, laid out as the model block beside it: its
  // keyword lines' indentation and separator, its keywords' order, the
  // file's spelling of each keyword and Style word.
  void NewBlock(const Rec& rec, const LaterSlot& slot, const std::string& indent, int model) {
    line_ = 0;
    std::string fieldIndent = Rebased(model >= 0 ? L().FieldIndentOf(static_cast<std::size_t>(model)) : doc_.fieldIndent,
                                      model >= 0 ? L().OpenerIndentOf(static_cast<std::size_t>(model)) : doc_.blockIndent,
                                      indent);
    const Separator sep = L().SeparatorOf(model >= 0 ? static_cast<std::size_t>(model) : doc_.blocks.size());
    std::vector<std::pair<int, std::string>> lines;  // rank, text
    std::vector<int> rank = Ranks(model);
    for (std::size_t r = 0; r < form_.rows.size(); ++r) {
      const KeywordRow& row = form_.rows[r];
      if (row.role == Role::Style) {
        if constexpr (std::is_same_v<Rec, MsgAreaRecord>) {
          std::string problem;
          StyleChange c = PlanStyle({}, rec, problem);
          if (!problem.empty()) Problem(0, Label() + ": " + problem);
          if (!c.text.empty()) lines.emplace_back(rank[r], sep.Line(fieldIndent, L().Spelled(r, row), L().SpelledStyle(c.text)));
        }
        continue;
      }
      std::string v = WantedValue(rec, row.field, slot).value;
      if (!Writable(row, v)) continue;
      if (row.role == Role::Opener) lines.emplace_back(-1, indent + L().Spelled(r, row) + (v.empty() ? "" : " " + v));
      else if (!v.empty()) lines.emplace_back(rank[r], sep.Line(fieldIndent, L().Spelled(r, row), v));
    }
    std::stable_sort(lines.begin(), lines.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    std::string end = indent + "End " + form_.area;
    if (model >= 0 && doc_.blocks[static_cast<std::size_t>(model)].closed) {
      std::string_view last = doc_.Line(doc_.blocks[static_cast<std::size_t>(model)].last);
      end = indent + std::string(last.substr(SkipBlanks(last, 0)));
    }
    if (out_) {
      for (const auto& l : lines) out_->Text(l.second, doc_.lineEnd);
      out_->Text(end, doc_.lineEnd);
    }
  }

  // Each row's place among the model block's lines; rows it lacks follow
  // in the table's order.
  std::vector<int> Ranks(int model) const {
    std::vector<int> rank(form_.rows.size());
    for (std::size_t r = 0; r < rank.size(); ++r) rank[r] = 1000 + static_cast<int>(r);
    if (model < 0) return rank;
    const LaterBlock& b = doc_.blocks[static_cast<std::size_t>(model)];
    std::vector<std::pair<std::uint32_t, std::size_t>> at;  // line, row
    for (const LaterValueLine& v : b.values) at.emplace_back(v.line, v.row);
    if (b.styleLine >= 0) at.emplace_back(static_cast<std::uint32_t>(b.styleLine), StyleRow());
    std::sort(at.begin(), at.end());
    for (std::size_t k = 0; k < at.size(); ++k)
      if (rank[at[k].second] >= 1000) rank[at[k].second] = static_cast<int>(k);
    return rank;
  }

  std::size_t StyleRow() const {
    for (std::size_t r = 0; r < form_.rows.size(); ++r)
      if (form_.rows[r].role == Role::Style) return r;
    return 0;
  }

  std::size_t Index(const LaterBlock& b) const { return static_cast<std::size_t>(&b - doc_.blocks.data()); }

  static std::string Rebased(const std::string& field, const std::string& from, const std::string& to) {
    return field.starts_with(from) ? to + field.substr(from.size()) : field;
  }

  // The block's lines, the planned ones changed, carried from one
  // indentation to another when they differ.
  void Emit(const LaterBlock& b, const BlockPlan& plan, const std::string& from, const std::string& to) {
    const bool same = from == to;
    if (plan.Empty() && same) return out_->Lines(b.first, b.last + 1);
    auto text = [&](std::string_view l, std::string_view end) { out_->Text(same ? std::string(l) : Reindented(l, from, to), end); };
    std::size_t k = 0;
    for (std::uint32_t i = b.first; i <= b.last; ++i) {
      if (i == b.last && b.closed)
        for (const std::string& l : plan.added) text(l, doc_.lineEnd);
      if (k < plan.edits.size() && plan.edits[k].line == i) {
        const LineEdit& e = plan.edits[k++];
        if (!e.remove) text(e.text, out_->EndOf(i));
        continue;
      }
      if (same) out_->Lines(i, i + 1);
      else text(doc_.Line(i), out_->EndOf(i));
    }
    if (!b.closed)
      for (const std::string& l : plan.added) text(l, doc_.lineEnd);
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
  std::vector<const std::string*> division_;  // per position
  std::vector<Anchor> anchors_;
  std::vector<bool> skip_;                    // per line: left out
  mutable std::optional<Layout> layout_;      // learnt when a save places or adds lines
  const Layout& L() const {
    if (!layout_) layout_.emplace(doc_);
    return *layout_;
  }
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
