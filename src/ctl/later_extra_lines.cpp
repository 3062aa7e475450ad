// The second page's entries onto a later-form block, as later_extra_lines.h
// tells.
#include "ctl/later_extra_lines.h"

#include <algorithm>

#include "ctl/later_tables.h"

namespace qv::later {

namespace {

bool IsWord(const AreaExtra& e) { return e.kind == ExtraKind::StyleWord || e.kind == ExtraKind::TypeWord; }

// The held entry read from that line (words aside), nullptr for none.
const AreaExtra* HeldLine(const std::vector<AreaExtra>& held, int line) {
  for (const AreaExtra& e : held)
    if (!IsWord(e) && e.origin == line) return &e;
  return nullptr;
}

// The held word read from that line, nullptr when it is gone.
const AreaExtra* HeldWord(const std::vector<AreaExtra>& held, int line, std::string_view word) {
  for (const AreaExtra& e : held)
    if (IsWord(e) && e.origin == line && e.value == word) return &e;
  return nullptr;
}

// The note's line with another value: its indentation, keyword and the
// blanks after it kept, and those after the value too.
std::string WithValue(std::string_view line, std::string_view value) {
  std::size_t at = SkipBlanks(line, 0), keyEnd = SkipWord(line, at), from = SkipBlanks(line, keyEnd);
  std::size_t to = line.size();
  while (to > from && IsBlank(line[to - 1])) --to;
  std::string out(line.substr(0, from));
  if (from == keyEnd) out += ' ';
  return out + std::string(value) + std::string(line.substr(to));
}

std::vector<std::string> WordsOfText(std::string_view text) {
  std::vector<std::string> out;
  for (const Word& w : Words(text)) out.emplace_back(text.substr(w.begin, w.size));
  return out;
}

// A keyword (or a word of a Style or Type line) as the file's other
// blocks write it, the first found; as given when none has it.
std::string Spelled(const LaterDocument& doc, const std::string& word, bool lineWord, const char* wordLine) {
  for (const LaterBlock& b : doc.blocks)
    for (const LaterNote& n : b.notes) {
      if (!lineWord && SameWord(n.keyword, word.c_str())) return n.keyword;
      if (lineWord && SameWord(n.keyword, wordLine))
        for (const std::string& w : WordsOfText(n.text))
          if (SameWord(w, word.c_str())) return w;
    }
  return word;
}

}  // namespace

std::string EditLineWords(std::string_view line, const std::vector<std::string>& gone,
                          const std::vector<std::string>& added) {
  std::vector<Word> words = Words(line);
  if (words.empty()) return {};
  std::vector<bool> removed(words.size(), false);
  for (const std::string& g : gone)
    for (std::size_t i = 1; i < words.size(); ++i)
      if (!removed[i] && SameWord(line.substr(words[i].begin, words[i].size), g.c_str())) {
        removed[i] = true;
        break;
      }
  const std::size_t keyEnd = words[0].begin + words[0].size;
  std::size_t lastEnd = keyEnd;
  for (std::size_t i = 1; i < words.size(); ++i) lastEnd = words[i].begin + words[i].size;
  std::string out(line.substr(0, keyEnd));
  bool any = false;
  auto end = [&](std::size_t i) { return words[i].begin + words[i].size; };
  for (std::size_t i = 1; i < words.size(); ++i) {
    if (removed[i]) continue;
    // The first kept word takes the blanks after the keyword, the others their own.
    std::size_t from = any ? end(i - 1) : keyEnd, to = any ? words[i].begin : words[1].begin;
    out += line.substr(from, to - from);
    out += line.substr(words[i].begin, words[i].size);
    any = true;
  }
  for (const std::string& a : added) {
    out += ' ';
    out += a;
    any = true;
  }
  if (!any) return {};
  return out + std::string(line.substr(lastEnd));
}

bool FurtherOverrides(const std::vector<AreaExtra>& held) {
  return std::any_of(held.begin(), held.end(), [](const AreaExtra& e) { return e.kind == ExtraKind::Override && e.on; });
}

ExtraLines PlanExtraLines(const LaterDocument& doc, std::size_t b, const std::vector<AreaExtra>& held) {
  ExtraLines out;
  const bool msg = doc.kind == LaterKind::Msg;
  std::vector<std::string> typeAdded;
  const char* wordLine = msg ? "Style" : "Type";
  // New lines and words take the file's spelling.
  for (const AreaExtra& e : held) {
    if (!e.on || e.origin >= 0) continue;
    if (IsWord(e)) (msg ? out.styleAdded : typeAdded).push_back(Spelled(doc, e.value, true, wordLine));
    else if ((e.kind == ExtraKind::Line || e.kind == ExtraKind::Override) && !e.value.empty())
      out.added.emplace_back(Spelled(doc, e.keyword, false, wordLine), e.value);
  }
  if (b < doc.blocks.size())
    for (const LaterNote& n : doc.blocks[b].notes) {
      const int line = n.line - 1;
      const auto at = static_cast<std::uint32_t>(line);
      if (msg && SameWord(n.keyword, wordLine)) {
        if (const AreaExtra* w = HeldWord(held, line, n.text); !w || !w->on) out.styleGone.push_back(n.text);
      } else if (SameWord(n.keyword, wordLine)) {
        std::vector<std::string> gone;
        for (const std::string& w : WordsOfText(n.text))
          if (const AreaExtra* h = HeldWord(held, line, w); !h || !h->on) gone.push_back(w);
        // New words go onto the block's first Type line, after its own.
        if (!gone.empty() || !typeAdded.empty()) out.changed.emplace_back(at, EditLineWords(doc.Line(at), gone, typeAdded));
        typeAdded.clear();
      } else if (const AreaExtra* e = HeldLine(held, line); !e || !e->on) {
        out.changed.emplace_back(at, std::string());
      } else if (e->kind != ExtraKind::ReadOnly && e->value != n.text) {
        out.changed.emplace_back(at, WithValue(doc.Line(at), e->value));
      }
    }
  if (!typeAdded.empty()) out.typeKeyword = Spelled(doc, "Type", false, wordLine);
  out.typeAdded = std::move(typeAdded);
  return out;
}

}  // namespace qv::later
