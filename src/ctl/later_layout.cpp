// The file's own layout, as later_layout.h tells.
#include "ctl/later_layout.h"

#include <algorithm>
#include <map>

#include "ctl/later_tables.h"

namespace qv::later {

namespace {

// Enough blocks to learn how a file writes its lines from.
constexpr std::size_t kSample = 512;

// The most common of a few strings, the first seen among those tied.
class Tally {
 public:
  // Past 64 different strings new ones are dropped, while those already held go on counting.
  // Entries keep the order they came in, which Most relies on for ties.
  void Add(std::string_view s) {
    auto it = std::find_if(seen_.begin(), seen_.end(), [&](const auto& x) { return x.first == s; });
    if (it != seen_.end()) ++it->second;
    else if (seen_.size() < 64) seen_.emplace_back(std::string(s), 1);
  }
  bool Empty() const { return seen_.empty(); }
  // Must not be called on an empty tally, as there is no entry to return; the callers test Empty
  // or a count of their own first. max_element gives the first of equal maxima, so a tie goes to
  // the string seen first.
  const std::string& Most() const {
    auto best = std::max_element(seen_.begin(), seen_.end(), [](const auto& x, const auto& y) { return x.second < y.second; });
    return best->first;
  }

 private:
  std::vector<std::pair<std::string, int>> seen_;
};

std::string_view LeadingBlanks(std::string_view line) { return line.substr(0, SkipBlanks(line, 0)); }

// The column a line's byte at starts at, tabs to the next multiple of 8.
int ColumnOf(std::string_view line, std::size_t at) {
  int col = 0;
  // Columns count from 0: in "\tab" the tab takes the column from 0 to 8, so the b starts at 9.
  for (std::size_t i = 0; i < at && i < line.size(); ++i) col = line[i] == '\t' ? (col / 8 + 1) * 8 : col + 1;
  return col;
}

int ColumnOf(std::string_view text) { return ColumnOf(text, text.size()); }

// The canonical word of a flag's Style word: aliases share the flag and one
// of them is canonical. A storage word is the record's Type as written, so
// it is never respelled.
const StyleWord* CanonicalOf(const StyleWord* w) {
  if (!w || w->group == StyleGroup::Storage) return nullptr;
  if (w->canonical) return w;
  // Two words mean the same flag when group, offset and width all agree; without a canonical one
  // among them the word stands for itself.
  for (const StyleWord& s : StyleWords())
    if (s.canonical && s.group == w->group && s.flag.offset == w->flag.offset && s.flag.width == w->flag.width) return &s;
  return w;
}

}  // namespace

// A keyword without a value gets no separator, so the line has no trailing blanks.
std::string Separator::Line(std::string_view indent, std::string_view keyword, std::string_view value) const {
  std::string out = std::string(indent) + std::string(keyword);
  if (value.empty()) return out;
  switch (kind) {
    case Kind::Tab: out += tab; break;
    case Kind::Column: {
      int at = ColumnOf(out);
      // At least one blank is put in even when the keyword reaches the column. With column 16, a
      // keyword ending at 10 gets 6 blanks; one ending at 18 goes to 24 with tabStops, else to 19.
      int to = at < column ? column : tabStops ? (at / 8 + 1) * 8 : at + 1;
      out.append(static_cast<std::size_t>(to - at), ' ');
      break;
    }
    case Kind::Blank: out += ' '; break;
  }
  return out + std::string(value);
}

Layout::Layout(const LaterDocument& doc) : doc_(doc) {
  const FormWords& form = WordsOf(doc.kind);
  // Division lines stand between blocks; the k-th Begin line opens the k-th
  // division, as the reader counts them.
  std::vector<std::uint32_t> stack;
  std::uint32_t next = 1;
  std::map<std::string, int> gaps;
  std::vector<std::string> gapOf;
  std::size_t line = 0;
  // One pass more than there are blocks: the last reads the lines after the final block, where
  // division ends may still stand.
  for (std::size_t b = 0; b <= doc.blocks.size(); ++b) {
    std::size_t to = b < doc.blocks.size() ? doc.blocks[b].first : doc.lines.size();
    // Lines before the first block or after the last are no gap between two blocks and must not be
    // counted as one.
    bool onlyBlank = b > 0 && b < doc.blocks.size();
    std::string gap;
    for (; line < to; ++line) {
      std::string_view l = doc.Line(line);
      std::size_t at = SkipBlanks(l, 0);
      if (at == l.size()) {
        // The blank lines are joined into one map key, each closed by a line end, so gaps with
        // different blanks in them count apart. Only the sample's gaps are gathered, but the scan
        // goes on through the file because divisionLines_ has to hold every division line.
        if (b <= kSample) gap.append(l).push_back('\n');
        continue;
      }
      onlyBlank = false;
      std::string_view word = l.substr(at, SkipWord(l, at) - at);
      std::uint32_t before = stack.empty() ? 0 : stack.back();
      if (SameWord(word, form.divBegin)) {
        stack.push_back(next++);
        divisionLines_.push_back({static_cast<std::uint32_t>(line), true, before, stack.back()});
      } else if (SameWord(word, form.divEnd)) {
        // An end line with nothing open is still recorded, with 0, the top level, on both sides.
        if (!stack.empty()) stack.pop_back();
        divisionLines_.push_back({static_cast<std::uint32_t>(line), false, before, stack.empty() ? 0 : stack.back()});
      }
    }
    if (onlyBlank && b <= kSample) ++gaps[gap];
    if (b < doc.blocks.size()) line = doc.blocks[b].last + 1;
  }
  // Blocks that follow each other with nothing between count as a gap of none.
  int most = 0;
  // Only a higher count replaces the best, and the map is sorted with the empty key first: if two
  // gaps are "" and two are "\n", gap_ stays empty.
  for (const auto& [g, n] : gaps)
    if (n > most) {
      most = n;
      gap_.clear();
      for (std::size_t i = 0, e; i < g.size(); i = e + 1) {
        e = g.find('\n', i);
        gap_.push_back(g.substr(i, e - i));
      }
    }

  std::vector<Tally> depths;
  for (std::size_t b = 0; b < doc.blocks.size(); ++b) {
    std::size_t d = Depth(doc.divisions[doc.blocks[b].division]);
    if (depths.size() <= d) depths.resize(d + 1);
    depths[d].Add(LeadingBlanks(doc.Line(doc.blocks[b].first)));
  }
  // Depths skipped by the resize have empty tallies. They are marked unknown, since an empty
  // indent is also a valid answer for a known depth.
  for (const Tally& t : depths) {
    depthKnown_.push_back(!t.Empty());
    depthIndent_.push_back(t.Empty() ? std::string() : t.Most());
  }

}

// The spellings, learnt from the file's first blocks when first asked:
// a file writes its keywords one way throughout.
void Layout::LearnSpellings() const {
  if (spellingsKnown_) return;
  spellingsKnown_ = true;
  const FormWords& form = WordsOf(doc_.kind);
  std::vector<Tally> spelled(form.rows.size());
  std::vector<std::pair<const StyleWord*, Tally>> style;
  for (std::size_t k = 0; k < doc_.blocks.size() && k < kSample; ++k) {
    const LaterBlock& blk = doc_.blocks[k];
    for (const LaterValueLine& v : blk.values) {
      std::string_view l = doc_.Line(v.line);
      std::size_t at = SkipBlanks(l, 0);
      // Only the line's first word is counted; a row's second word is added by Spelled from the
      // table.
      spelled[v.row].Add(l.substr(at, SkipWord(l, at) - at));
    }
    if (blk.styleLine < 0) continue;
    std::string_view l = doc_.Line(static_cast<std::size_t>(blk.styleLine));
    std::vector<Word> words = Words(l);
    for (std::size_t i = 1; i < words.size(); ++i) {
      std::string_view w = l.substr(words[i].begin, words[i].size);
      const StyleWord* canon = CanonicalOf(FindStyleWord(w));
      if (!canon) continue;
      auto it = std::find_if(style.begin(), style.end(), [&](const auto& s) { return s.first == canon; });
      if (it == style.end()) it = style.insert(style.end(), {canon, Tally()});
      it->second.Add(w);
    }
    std::size_t at = SkipBlanks(l, 0);
    for (std::size_t r = 0; r < form.rows.size(); ++r)
      if (form.rows[r].role == Role::Style) spelled[r].Add(l.substr(at, SkipWord(l, at) - at));
  }
  // One entry for each row, so the row number stays the index; an empty one means the sample has
  // no such line.
  for (const Tally& t : spelled) spelling_.push_back(t.Empty() ? std::string() : t.Most());
  for (auto& [w, t] : style) styleSpelling_.emplace_back(w, t.Most());
}

// Entry 0 is the top level and answers only to the empty name; -1 means the file has no division
// of that name. Of equal names the first counts.
int Layout::DivisionIndex(std::string_view name) const {
  for (std::size_t i = 1; i < doc_.divisions.size(); ++i)
    if (doc_.divisions[i] == name) return static_cast<int>(i);
  return name.empty() ? 0 : -1;
}

bool Layout::BlankLine(std::size_t i) const {
  std::string_view l = doc_.Line(i);
  return SkipBlanks(l, 0) == l.size();
}

// The comment lines right above a block go with it. A blank line, other text or the end of the
// block before stops the climb: with the block at 10, comments at 8 and 9 and a blank line at 7,
// the result is 8.
std::uint32_t Layout::Lead(std::size_t b) const {
  std::uint32_t first = doc_.blocks[b].first;
  std::uint32_t floor = b > 0 ? doc_.blocks[b - 1].last + 1 : 0;
  while (first > floor) {
    std::string_view l = doc_.Line(first - 1);
    std::size_t at = SkipBlanks(l, 0);
    if (at == l.size() || !IsCommentStart(l[at])) break;
    --first;
  }
  return first;
}

std::string Layout::OpenerIndent(std::size_t depth) const {
  if (depth < depthKnown_.size() && depthKnown_[depth]) return depthIndent_[depth];
  if (depth == 0) return {};
  // A depth no block has yet: one step in from the depth above, the step
  // being the file's between two depths where it shows one.
  std::string step = "    ";
  // Only neighbouring known depths can show the step, and the deeper indent must begin with the
  // shallower one, or cutting off the front would give a wrong rest.
  for (std::size_t d = 1; d < depthKnown_.size(); ++d)
    if (depthKnown_[d] && depthKnown_[d - 1] && depthIndent_[d].size() > depthIndent_[d - 1].size() &&
        depthIndent_[d].starts_with(depthIndent_[d - 1])) {
      step = depthIndent_[d].substr(depthIndent_[d - 1].size());
      break;
    }
  // Ends at the nearest known depth or at 0. With depth 1 known as two blanks, depth 0 as none and
  // depth 3 asked for, the step is two blanks and the result six.
  return OpenerIndent(depth - 1) + step;
}

std::string Layout::OpenerIndentOf(std::size_t b) const {
  return std::string(LeadingBlanks(doc_.Line(doc_.blocks[b].first)));
}

std::string Layout::FieldIndentOf(std::size_t b) const {
  const LaterBlock& blk = doc_.blocks[b];
  Tally t;
  // The block's first and last lines are left out, as they stand at the opener's indent rather
  // than the fields'.
  for (std::uint32_t i = blk.first + 1; i < blk.last; ++i) {
    std::string_view l = doc_.Line(i);
    std::size_t at = SkipBlanks(l, 0);
    if (at == l.size() || IsCommentStart(l[at])) continue;
    t.Add(l.substr(0, at));
  }
  return t.Empty() ? doc_.fieldIndent : t.Most();
}

// Takes the block's own habit if it has a line with a value to show one, else that of the first
// block in the file that does. A position past the last block goes straight to the others.
Separator Layout::SeparatorOf(std::size_t b) const {
  auto of = [&](const LaterBlock& blk) {
    Separator s;
    int tabs = 0, blanks = 0, columns = 0;
    Tally tab, column;
    bool stops = true;
    for (std::size_t k = 1; k < blk.values.size(); ++k) {
      const LaterValueLine& v = blk.values[k];
      if (v.size == 0) continue;
      std::string_view l = doc_.Line(v.line);
      // The value's begin is an offset in the whole file, so the line's own begin is taken off
      // before it indexes the line.
      std::size_t at = v.begin - doc_.lines[v.line].begin, from = at;
      while (from > 0 && IsBlank(l[from - 1])) --from;
      std::string_view sep = l.substr(from, at - from);
      // A tab anywhere makes it a tab separator, two or more blanks an aligned column, and a
      // single blank a plain one.
      if (sep.find('\t') != std::string_view::npos) {
        ++tabs;
        tab.Add(sep);
      } else if (sep.size() > 1) {
        ++columns;
      } else {
        ++blanks;
      }
      int col = ColumnOf(l, at);
      if (sep.size() > 1 || sep.find('\t') != std::string_view::npos) {
        // Tab lines vote for the column too, since their values also line up; one value off a
        // multiple of 8 clears stops.
        column.Add(std::to_string(col));
        stops = stops && col % 8 == 0;
      }
    }
    if (tabs + columns + blanks == 0) return std::pair{false, s};
    // Tabs win a tie with columns, but neither wins a tie with single blanks. Tabs 2, columns 2,
    // blanks 1 gives Tab; tabs 2, columns 3, blanks 1 gives Column; tabs 3, columns 2, blanks 3
    // leaves the default kind.
    if (tabs >= columns && tabs > blanks) {
      s.kind = Separator::Kind::Tab;
      s.tab = tab.Most();
    } else if (columns > blanks) {
      s.kind = Separator::Kind::Column;
      s.column = std::stoi(column.Most());
      s.tabStops = stops;
    }
    return std::pair{true, s};
  };
  if (b < doc_.blocks.size())
    if (auto [known, s] = of(doc_.blocks[b]); known) return s;
  for (const LaterBlock& blk : doc_.blocks)
    if (auto [known, s] = of(blk); known) return s;
  return {};
}

std::string Layout::Spelled(std::size_t row, const KeywordRow& r) const {
  LearnSpellings();
  // The table's own word serves when the sample showed none for this row.
  std::string word = row < spelling_.size() && !spelling_[row].empty() ? spelling_[row] : std::string(r.word);
  return r.sub ? word + " " + r.sub : word;
}

// Rewrites each word to the file's spelling of its flag and copies the blanks between as they are.
// A word that stands in keep in exactly the same letters is left alone, so words already on a line
// do not change case or alias.
std::string Layout::SpelledStyle(std::string_view words, std::string_view keep) const {
  LearnSpellings();
  std::vector<Word> kept = Words(keep);
  std::string out;
  for (std::size_t i = 0; i < words.size();) {
    std::size_t b = SkipBlanks(words, i);
    out += words.substr(i, b - i);
    if (b == words.size()) break;
    std::size_t e = SkipWord(words, b);
    std::string_view w = words.substr(b, e - b);
    bool stays = std::any_of(kept.begin(), kept.end(), [&](const Word& k) { return keep.substr(k.begin, k.size) == w; });
    const StyleWord* canon = stays ? nullptr : CanonicalOf(FindStyleWord(w));
    // A null canon matches no entry, as only words with a canonical form were learnt, so storage
    // and unknown words pass through unchanged.
    auto it = std::find_if(styleSpelling_.begin(), styleSpelling_.end(), [&](const auto& s) { return s.first == canon; });
    out += canon && it != styleSpelling_.end() ? std::string_view(it->second) : w;
    i = e;
  }
  return out;
}

}  // namespace qv::later
