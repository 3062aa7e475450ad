// One block of a later-form save, as later_blocks.h tells.
#include "ctl/later_blocks.h"

#include <algorithm>
#include <type_traits>

#include "ctl/later_extra_lines.h"
#include "records/area_values.h"

namespace qv::later {

namespace {

std::string Cut(std::string_view v, std::size_t width) {
  std::string c(v.substr(0, width));
  c.resize(width, ' ');
  return c;
}

bool HoldsLineEnd(std::string_view v) { return v.find_first_of("\r\n") != std::string_view::npos; }

std::string Rebased(const std::string& field, const std::string& from, const std::string& to) {
  return field.starts_with(from) ? to + field.substr(from.size()) : field;
}

}  // namespace

SaveState::SaveState(const LaterDocument& d, bool write) : doc(d), form(WordsOf(d.kind)), problems(d.problems) {
  if (write) out.emplace(d);
}

std::string Reindented(std::string_view line, const std::string& from, const std::string& to) {
  if (from == to || SkipBlanks(line, 0) == line.size()) return std::string(line);
  if (line.starts_with(from)) return to + std::string(line.substr(from.size()));
  if (to.starts_with(from)) return to.substr(from.size()) + std::string(line);
  return std::string(line);
}

// The value a line should say, and whether it is a whole value.
template <class Rec>
struct BlockWriter<Rec>::Wanted {
  std::string value;
  bool whole = false;
};

template <class Rec>
typename BlockWriter<Rec>::Wanted BlockWriter<Rec>::WantedValue(const Rec& rec, FieldRef f, const LaterSlot& slot) {
  const std::string* whole = HeldWhole(slot, rec, f);
  return {FileValue(rec, slot, f), whole != nullptr};
}

template <class Rec>
BlockPlan BlockWriter<Rec>::Plan(const LaterBlock& b, const Rec& rec, const LaterSlot& slot) {
  BlockPlan plan;
  const LaterValueLine* lineOf[kMostRows] = {};
  for (const LaterValueLine& l : b.values) lineOf[l.row] = &l;
  std::optional<ExtraLines> extra;
  if (slot.extras) extra = PlanExtraLines(doc_, Index(b), *slot.extras);
  for (std::size_t r = 0; r < form_.rows.size(); ++r) {
    const KeywordRow& row = form_.rows[r];
    if (row.role == Role::Style) {
      if constexpr (std::is_same_v<Rec, MsgAreaRecord>) Style(b, rec, plan, extra ? &*extra : nullptr);
      continue;
    }
    const LaterValueLine* v = lineOf[r];
    std::string_view read = v ? std::string_view(doc_.bytes).substr(v->begin, v->size) : std::string_view();
    if (slot.whole.empty() && HoldsCut(rec, row.field, read)) continue;  // the common case, without copies
    Wanted want = WantedValue(rec, row.field, slot);
    if (want.whole ? want.value == read : Cut(read, row.field.width) == GetField(rec, row.field)) continue;
    if (!Writable(row, want.value)) continue;
    if (want.value.empty() && row.repeats && Repeated(b, row, slot)) {
      s_.Problem(line_, Label() + ": its first " + row.word + " line cannot go while further ones stay; clear those first");
      continue;
    }
    // The first of several lines removed on the second page: the next one,
    // now first, keeps its line, and the first line goes.
    if (v && row.repeats && extra && TakesNext(b, row, *extra, want.value)) {
      plan.edits.push_back({v->line, true, {}});
      continue;
    }
    if (v && (row.role == Role::Opener || !want.value.empty())) {
      plan.edits.push_back({v->line, false, Replaced(*v, want.value)});
    } else if (v) {
      plan.edits.push_back({v->line, true, {}});
    } else if (!want.value.empty()) {
      std::size_t bi = Index(b);
      plan.added.push_back(s_.L().SeparatorOf(bi).Line(s_.L().FieldIndentOf(bi), s_.L().Spelled(r, row), want.value));
    }
  }
  if (extra) Extras(b, *extra, plan);
  std::sort(plan.edits.begin(), plan.edits.end(), [](const LineEdit& x, const LineEdit& y) { return x.line < y.line; });
  return plan;
}

// The second page's changes among the block's: its lines changed or gone,
// new lines before End laid out as the block's other keyword lines.
template <class Rec>
void BlockWriter<Rec>::Extras(const LaterBlock& b, const ExtraLines& x, BlockPlan& plan) {
  for (const auto& [line, text] : x.changed) plan.edits.push_back({line, text.empty(), text});
  const std::size_t bi = Index(b);
  for (const std::string& l : ExtraLineTexts(x, s_.L().SeparatorOf(bi), s_.L().FieldIndentOf(bi))) plan.added.push_back(l);
}

// New lines of the second page's: each keyword as the file spells it
// where the form knows it (Override), the Type words no line holds on one.
template <class Rec>
std::vector<std::string> BlockWriter<Rec>::ExtraLineTexts(const ExtraLines& x, const Separator& sep,
                                                          const std::string& indent) const {
  std::vector<std::string> out;
  for (const auto& [keyword, value] : x.added) {
    std::string spelled = keyword;
    for (std::size_t r = 0; r < form_.rows.size(); ++r)
      if (form_.rows[r].repeats && SameWord(keyword, form_.rows[r].word)) spelled = s_.L().Spelled(r, form_.rows[r]);
    out.push_back(sep.Line(indent, spelled, value));
  }
  if (!x.typeAdded.empty()) {
    std::string words;
    for (const std::string& w : x.typeAdded) words += (words.empty() ? "" : " ") + w;
    out.push_back(sep.Line(indent, x.typeKeyword, words));
  }
  return out;
}

// The first further line of a repeated keyword goes on the second page
// while its value becomes the field's: that line stays instead.
template <class Rec>
bool BlockWriter<Rec>::TakesNext(const LaterBlock& b, const KeywordRow& row, ExtraLines& x,
                                 const std::string& value) const {
  for (const LaterNote& n : b.notes) {
    if (!SameWord(n.keyword, row.word)) continue;
    auto it = std::find_if(x.changed.begin(), x.changed.end(), [&](const auto& c) {
      return c.first == static_cast<std::uint32_t>(n.line - 1) && c.second.empty();
    });
    if (it == x.changed.end() || n.text != value) return false;
    x.changed.erase(it);
    return true;
  }
  return false;
}

// The Style line for the record's flags and the second page's words: the
// words each owns changed, the others where they stand; created where the
// block has none, removed when no word is left.
template <class Rec>
void BlockWriter<Rec>::Style(const LaterBlock& b, const MsgAreaRecord& rec, BlockPlan& plan, const ExtraLines* x) {
  bool has = b.styleLine >= 0;
  const bool words = x && (!x->styleGone.empty() || !x->styleAdded.empty());
  const bool same = SameStyle(b.style, doc_.bytes, rec);
  if (same && !words) return;
  StyleChange c;
  if (!same) {
    std::string problem;
    c = PlanStyle(has ? doc_.Line(static_cast<std::size_t>(b.styleLine)) : std::string_view(), rec, problem);
    if (!problem.empty()) return s_.Problem(line_, Label() + ": " + problem);
  }
  if (!c.changed && !words) return;
  if (has) {
    std::string_view old = doc_.Line(static_cast<std::size_t>(b.styleLine));
    std::string text = !c.changed ? std::string(old) : c.text.empty() ? std::string(old.substr(0, SkipWord(old, SkipBlanks(old, 0))))
                                                                      : s_.L().SpelledStyle(c.text, old);
    if (words) text = EditLineWords(text, x->styleGone, x->styleAdded);
    else if (c.text.empty()) text.clear();
    plan.edits.push_back({static_cast<std::uint32_t>(b.styleLine), text.empty(), text});
  } else if (std::string text = NewStyleWords(c.text, x); !text.empty()) {
    std::size_t bi = Index(b);
    plan.added.push_back(s_.L().SeparatorOf(bi).Line(s_.L().FieldIndentOf(bi), s_.L().Spelled(StyleRow(), form_.rows[StyleRow()]), text));
  }
}

// A new Style line's words: the record's in the file's spelling, then the
// second page's.
template <class Rec>
std::string BlockWriter<Rec>::NewStyleWords(const std::string& recordWords, const ExtraLines* x) const {
  std::string text = recordWords.empty() ? std::string() : s_.L().SpelledStyle(recordWords);
  if (x)
    for (const std::string& w : x->styleAdded) text += (text.empty() ? "" : " ") + w;
  return text;
}

// A new area's block, laid out as the model block beside it: its
// keyword lines' indentation and separator, its keywords' order, the
// file's spelling of each keyword and Style word.
template <class Rec>
void BlockWriter<Rec>::NewBlock(const Rec& rec, const LaterSlot& slot, const std::string& indent, int model) {
  line_ = 0;
  std::string fieldIndent = Rebased(model >= 0 ? s_.L().FieldIndentOf(static_cast<std::size_t>(model)) : doc_.fieldIndent,
                                    model >= 0 ? s_.L().OpenerIndentOf(static_cast<std::size_t>(model)) : doc_.blockIndent,
                                    indent);
  const Separator sep = s_.L().SeparatorOf(model >= 0 ? static_cast<std::size_t>(model) : doc_.blocks.size());
  std::vector<std::pair<int, std::string>> lines;  // rank, text
  std::vector<int> rank = Ranks(model);
  std::optional<ExtraLines> extra;
  if (slot.extras) extra = PlanExtraLines(doc_, doc_.blocks.size(), *slot.extras);
  for (std::size_t r = 0; r < form_.rows.size(); ++r) {
    const KeywordRow& row = form_.rows[r];
    if (row.role == Role::Style) {
      if constexpr (std::is_same_v<Rec, MsgAreaRecord>) {
        std::string problem;
        StyleChange c = PlanStyle({}, rec, problem);
        if (!problem.empty()) s_.Problem(0, Label() + ": " + problem);
        if (std::string text = NewStyleWords(c.text, extra ? &*extra : nullptr); !text.empty())
          lines.emplace_back(rank[r], sep.Line(fieldIndent, s_.L().Spelled(r, row), text));
      }
      continue;
    }
    std::string v = WantedValue(rec, row.field, slot).value;
    if (!Writable(row, v)) continue;
    if (row.role == Role::Opener) lines.emplace_back(-1, indent + s_.L().Spelled(r, row) + (v.empty() ? "" : " " + v));
    else if (!v.empty()) lines.emplace_back(rank[r], sep.Line(fieldIndent, s_.L().Spelled(r, row), v));
  }
  if (extra)
    for (std::string& l : ExtraLineTexts(*extra, sep, fieldIndent)) lines.emplace_back(2000, std::move(l));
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
template <class Rec>
std::vector<int> BlockWriter<Rec>::Ranks(int model) const {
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

template <class Rec>
std::size_t BlockWriter<Rec>::StyleRow() const {
  for (std::size_t r = 0; r < form_.rows.size(); ++r)
    if (form_.rows[r].role == Role::Style) return r;
  return 0;
}

template <class Rec>
void BlockWriter<Rec>::Emit(const LaterBlock& b, const BlockPlan& plan, const std::string& from, const std::string& to) {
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
template <class Rec>
std::string BlockWriter<Rec>::Replaced(const LaterValueLine& v, const std::string& value) const {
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

template <class Rec>
bool BlockWriter<Rec>::Repeated(const LaterBlock& b, const KeywordRow& row, const LaterSlot& slot) const {
  if (slot.extras) return FurtherOverrides(*slot.extras);
  for (const LaterNote& n : b.notes)
    if (SameWord(n.keyword, row.word)) return true;
  return false;
}

template <class Rec>
bool BlockWriter<Rec>::Writable(const KeywordRow& row, const std::string& v) {
  // A bare opening line is no area the board reads.
  if (row.role == Role::Opener && v.empty()) {
    s_.Problem(line_, "the area at position " + std::to_string(pos_ + 1) + " has no name: a block needs its name");
    return false;
  }
  if (!HoldsLineEnd(v)) return true;
  s_.Problem(line_, Label() + ": its " + row.word + " value holds a line end");
  return false;
}

// The area being planned, as problems name it.
template <class Rec>
std::string BlockWriter<Rec>::Label() const {
  return "area " + LaterValue(rec_->AreaName.Get()) + " (position " + std::to_string(pos_ + 1) + ")";
}

template class BlockWriter<MsgAreaRecord>;
template class BlockWriter<FileAreaRecord>;

}  // namespace qv::later
