// A message area's Style line after an edit of its type, distribution,
// visibility or option flags: the words the record owns set or removed, the
// others left where they stand.
#include <cstring>
#include <optional>

#include "ctl/later_tables.h"

namespace qv::later {

namespace {

struct StyleToken {
  Word word;                        // in the line; size 0 for an added word
  std::optional<std::string> text;  // the new spelling, or the added word
  bool removed = false;
};

class StyleEdit {
 public:
  StyleEdit(std::string_view line, const MsgAreaRecord& rec) : line_(line), rec_(rec) {
    std::memset(static_cast<void*>(&read_), ' ', sizeof read_);
    if (!line.empty()) {
      std::vector<Word> words = Words(line);
      ApplyStyle(read_, line);
      keyword_ = words[0];
      for (std::size_t i = 1; i < words.size(); ++i) tokens_.push_back({words[i], std::nullopt, false});
    }
  }

  // Walks the table once: storage at its first row, each flag and each of
  // Pub and Pvt at its own spelling.
  bool Plan(std::string& problem) {
    for (const StyleWord& s : StyleWords()) {
      if (!s.canonical) continue;
      switch (s.group) {
        case StyleGroup::Storage:
          if (&s == &StyleWords()[0]) Storage(problem);
          break;
        case StyleGroup::Flag:
          if (GetField(rec_, s.flag) != GetField(read_, s.flag)) Owned(s, GetField(rec_, s.flag) == "X");
          break;
        case StyleGroup::Pub:
        case StyleGroup::Pvt: Visibility(s, problem); break;
      }
    }
    return changed_;
  }

  // The edited line: empty when no word is left. A kept word keeps the
  // blanks before it; the first takes those after the keyword; added words
  // follow the last with one blank, before the line's trailing blanks.
  std::string Line() const {
    std::size_t keywordEnd = keyword_.begin + keyword_.size, lastEnd = keywordEnd;
    for (const StyleToken& t : tokens_)
      if (t.word.size) lastEnd = t.word.begin + t.word.size;
    std::string_view firstSep = !tokens_.empty() && tokens_[0].word.size ? Before(0) : std::string_view(" ");
    std::string out(line_.substr(0, keywordEnd));
    bool any = false;
    for (std::size_t i = 0; i < tokens_.size(); ++i) {
      const StyleToken& t = tokens_[i];
      if (t.removed) continue;
      out += !any ? firstSep : t.word.size ? Before(i) : std::string_view(" ");
      out += t.text ? std::string_view(*t.text) : line_.substr(t.word.begin, t.word.size);
      any = true;
    }
    if (!any) return {};
    out += line_.substr(lastEnd);
    return out;
  }

  // The words of a line yet to be written.
  std::string NewWords() const {
    std::string out;
    for (const StyleToken& t : tokens_)
      if (!t.removed) out += (out.empty() ? "" : " ") + *t.text;
    return out;
  }

 private:
  // The blanks before the word, as the line has them.
  std::string_view Before(std::size_t i) const {
    std::size_t from = i == 0 ? keyword_.begin + keyword_.size : tokens_[i - 1].word.begin + tokens_[i - 1].word.size;
    return line_.substr(from, tokens_[i].word.begin - from);
  }

  const StyleWord* Of(const StyleToken& t) const {
    return t.word.size ? FindStyleWord(line_.substr(t.word.begin, t.word.size)) : nullptr;
  }

  void Storage(std::string& problem) {
    if (rec_.Type.Get() == read_.Type.Get()) return;
    changed_ = true;
    std::string type = LaterValue(rec_.Type.Get());
    const StyleWord* s = FindStyleWord(type);
    if (!type.empty() && (!s || s->group != StyleGroup::Storage)) {
      problem = "Type " + type + " is no Style word: Squish or *.MSG";
      return;
    }
    bool placed = type.empty();
    for (StyleToken& t : tokens_) {
      const StyleWord* w = Of(t);
      if (!w || w->group != StyleGroup::Storage) continue;
      if (placed) t.removed = true;
      else t.text = type;
      placed = true;
    }
    if (!placed) tokens_.push_back({{0, 0}, type, false});
  }

  // Sets or clears every word of the flag (or of Pub, Pvt).
  void Owned(const StyleWord& s, bool on) {
    changed_ = true;
    bool present = false;
    for (StyleToken& t : tokens_) {
      const StyleWord* w = Of(t);
      if (!w || w->group != s.group || (s.group == StyleGroup::Flag && w->flag.offset != s.flag.offset))
        continue;
      if (on) present = true;
      else t.removed = true;
    }
    if (on && !present) tokens_.push_back({{0, 0}, std::string(s.word), false});
  }

  void Visibility(const StyleWord& s, std::string& problem) {
    bool po = rec_.PublicOnly.IsSet(), pv = rec_.PrivateOnly.IsSet(), both = rec_.PublicAndPrivate.IsSet();
    if (po == read_.PublicOnly.IsSet() && pv == read_.PrivateOnly.IsSet() && both == read_.PublicAndPrivate.IsSet())
      return;
    if (po + pv + both > 1) {
      changed_ = true;
      problem = "Public Only, Private Only and Public and Private: a Style line says one of them at most";
      return;
    }
    bool pub = po || both, pvt = pv || both;
    bool want = s.group == StyleGroup::Pub ? pub : pvt;
    bool had = s.group == StyleGroup::Pub ? (read_.PublicOnly.IsSet() || read_.PublicAndPrivate.IsSet())
                                          : (read_.PrivateOnly.IsSet() || read_.PublicAndPrivate.IsSet());
    if (want != had) Owned(s, want);
  }

  std::string_view line_;
  const MsgAreaRecord& rec_;
  MsgAreaRecord read_;
  Word keyword_{0, 0};
  std::vector<StyleToken> tokens_;
  bool changed_ = false;
};

}  // namespace

StyleChange PlanStyle(std::string_view line, const MsgAreaRecord& rec, std::string& problem) {
  StyleEdit edit(line, rec);
  if (!edit.Plan(problem) || !problem.empty()) return {};
  return {true, line.empty() ? edit.NewWords() : edit.Line()};
}

}  // namespace qv::later
