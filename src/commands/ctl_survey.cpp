// The collecting report and the findings of a whole file.
#include "commands/ctl_survey.h"

#include <algorithm>

#include "commands/output_text.h"
#include "files/dos_files.h"

namespace qv {

namespace {

// Turns a reader's callbacks into findings about one control file. LineRead opens a line and first
// closes the one before it; a hook that takes the line sets handled_, so a line still unhandled at
// its close was passed over and is counted as dropped. FieldSet gathers one stretch of field
// lines, and AreaStored moves their line numbers into lines_ and clears the stretch. Finish must
// follow the last line, as it settles the line and the stretch still open; FileFindings reads the
// totals after that.
enum class Sign { None, Section, Keyword, OldArea };

struct SignWord {
  const char* word;
  Sign sign;
};

// First words of a line that tell the two syntaxes apart. The later one
// opens and closes its blocks with "MsgArea NAME" / "End MsgArea" (and the
// FileArea twins) and uses keywords the fixed form does not have.
constexpr SignWord kSignWords[] = {
    {"MsgArea", Sign::Section}, {"FileArea", Sign::Section}, {"Desc", Sign::Keyword},
    {"ACS", Sign::Keyword},     {"Style", Sign::Keyword},    {"Area", Sign::OldArea},
};

std::string_view FirstWord(std::string_view text) {
  text = TrimBlanksAndTabs(text);
  return text.substr(0, std::min(text.find_first_of(" \t"), text.size()));
}

// "End MsgArea" is looked up by its second word. A lone "End" leaves an empty word.
Sign SignOf(std::string_view raw) {
  std::string_view line = TrimBlanksAndTabs(raw);
  std::string_view word = FirstWord(line);
  bool end = SameLetters(word, "End");
  if (end) word = FirstWord(line.substr(word.size()));
  // After "End" just the section words count: "End MsgArea" is a Section like its opening line,
  // while "End Area" gives None. So areaLines_ counts openings alone, and one MsgArea block adds 2
  // to sections_.
  for (const SignWord& s : kSignWords)
    if (SameLetters(word, s.word)) return !end || s.sign == Sign::Section ? s.sign : Sign::None;
  return Sign::None;
}

std::string Quoted(std::string_view cp437) { return "\"" + ShownText(cp437) + "\""; }

std::string LaterSyntaxMessage(const CtlSurvey& s, int areas) {
  return "the file holds the later form's keywords but opens with no MsgArea, FileArea or division line, so "
         "the editor reads it in the Area ... End Area form: its start reports " +
         std::to_string(s.Reported()) + " of its " + Counted(s.LinesRead(), "line", "lines") +
         " as errors, and a save from the editor would replace the file with the " +
         Counted(areas, "area", "areas") + " it makes of it";
}

// At least one count must be above zero, since parts[0] is read unasked; FileFindings tests
// Total() first. Three parts join as "a, b and c", two as "a and b".
std::string DroppedMessage(const DroppedLines& d, const char* bareName) {
  std::vector<std::string> parts;
  if (d.comments) parts.push_back(Counted(d.comments, "comment line", "comment lines"));
  if (d.blanks) parts.push_back(Counted(d.blanks, "blank line", "blank lines"));
  if (d.unknown) parts.push_back(Counted(d.unknown, "line not understood", "lines not understood"));
  std::string list = parts[0];
  for (std::size_t i = 1; i < parts.size(); ++i) list += (i + 1 == parts.size() ? " and " : ", ") + parts[i];
  std::string bak(bareName);
  // "msgarea.ctl" is cut at its last dot and becomes "msgarea.bak"; a name without a dot is kept
  // whole before the ".bak".
  bak = bak.substr(0, bak.rfind('.')) + ".bak";
  return "a save from the editor drops " + list + ": it rewrites the file in the fixed Area ... End Area "
         "form and keeps the old one as " + bak;
}

}  // namespace

CtlSurvey::CtlSurvey(const char* bareName, std::span<const NamedField> names)
    : bareName_(bareName), names_(names), current_(names.size(), 0) {}

// The line counts twice on purpose: as a finding, and among the unknown lines a save would drop.
// Setting handled_ keeps CloseLine from dropping it again.
void CtlSurvey::LineNotUnderstood(int lineNo, std::string_view text) {
  handled_ = true;
  ++reported_;
  Drop(dropped_.unknown, lineNo);
  Add(lineNo, "reported", ShownText(text) + " error");
}

void CtlSurvey::FileError(int lineNo) {
  handled_ = true;
  ++reported_;
  Drop(dropped_.unknown, lineNo);
  Add(lineNo, "reported", std::string("error in ") + bareName_ + " file");
}

void CtlSurvey::LineRead(int lineNo, std::string_view raw) {
  // Must come before lastLine_ and lastText_ are overwritten, as it judges the line they still
  // hold.
  CloseLine();
  lastLine_ = lineNo;
  lastText_ = raw;
  handled_ = false;
  switch (SignOf(raw)) {
    case Sign::Section:
      // The count is zero just for the first section line, so firstSection_ keeps that line's
      // number.
      if (!sections_++) firstSection_ = lineNo;
      break;
    case Sign::Keyword:
      if (!laterKeywords_++) firstLaterKeyword_ = lineNo;
      break;
    case Sign::OldArea: ++areaLines_; break;
    case Sign::None: break;
  }
}

// A line no hook took was passed over by the reader.
void CtlSurvey::CloseLine() {
  // handled_ starts out true, so the first LineRead has no line before it to close.
  if (handled_) return;
  handled_ = true;
  std::string_view t = TrimLeadingBlanks(lastText_);
  if (t.empty() && storedOn_ == lastLine_ - 1) return;  // the writer's own blank line
  Drop(t.empty() ? dropped_.blanks : t[0] == '%' ? dropped_.comments : dropped_.unknown, lastLine_);
}

// count is one of dropped_'s own counters. A line is closed before the next one's hooks run, so
// the first drop is also the lowest line, and 0 can mean none yet.
void CtlSurvey::Drop(int& count, int lineNo) {
  ++count;
  if (!dropped_.firstLine) dropped_.firstLine = lineNo;
}

void CtlSurvey::FieldSet(int lineNo, FieldRef field, std::string_view value) {
  handled_ = true;
  const NamedField* named = FindNamedField(names_, field);
  // Returning here leaves stretchStart_ alone, so a stretch of nothing but spare fields brings no
  // "no-end" finding.
  if (!named) {
    Drop(dropped_.unknown, lineNo);  // a spare: read, but never shown or written
    return;
  }
  if (!stretchStart_) stretchStart_ = lineNo;
  // The slot is the field's position in names_, so FindNamedField has to return a pointer into
  // that span. When a field is given twice in one stretch, the later line wins.
  current_[static_cast<std::size_t>(named - names_.data())] = lineNo;
  // Padding is no loss: for a width of 8, "ABC" and ten blanks passes, while "ABCDEFGHIJ" is
  // reported as kept to "ABCDEFGH".
  std::string_view kept = TrimTrailingBlanks(value);
  if (kept.size() > field.width)
    Add(lineNo, "cut",
        std::string(named->name) + " is longer than its " + std::to_string(field.width) +
            " characters: the editor keeps " + Quoted(kept.substr(0, field.width)));
  if (named != &names_[0]) {
    // Held back because the finding names the Area line these fields end up with, which is not
    // known yet.
    if (!areaLine_) stray_.emplace_back(lineNo, named->name);
    return;
  }
  // A second Area line in one stretch. areaLine_ and areaName_ stay with the first, so further
  // findings still point to it.
  if (areaLine_) {
    Add(lineNo, "merged",
        "area " + Quoted(areaName_) + " of line " + std::to_string(areaLine_) +
            " has no End Area line before this Area line: the editor merges the two into one area named " +
            Quoted(TrimTrailingBlanks(value.substr(0, std::min<std::size_t>(value.size(), field.width)))));
    return;
  }
  areaLine_ = lineNo;
  areaName_ = TrimTrailingBlanks(value.substr(0, std::min<std::size_t>(value.size(), field.width)));
  // lines_ is empty until an area has been stored, which tells the two wordings apart.
  for (const auto& [line, name] : stray_)
    Add(line, "stray",
        std::string(name) + " line " + (lines_.empty() ? "before the first Area line" : "between End Area and Area") +
            ": the editor gives it to the area of line " + std::to_string(areaLine_));
  stray_.clear();
}

void CtlSurvey::AreaStored(int lineNo, int) {
  handled_ = true;
  storedOn_ = lineNo;
  // The stray lines of such an area get no findings of their own: EndStretch clears them, and this
  // one stands for them.
  if (!areaLine_)
    Add(lineNo, "no-area", "area without an Area line: the editor keeps it with a blank name");
  EndStretch(lineNo);
}

// A storedAt of 0 throws the stretch away. Otherwise lines_ grows by exactly names_.size()
// entries, the layout FieldLine relies on.
void CtlSurvey::EndStretch(int storedAt) {
  if (storedAt) lines_.insert(lines_.end(), current_.begin(), current_.end());
  std::fill(current_.begin(), current_.end(), 0);
  stretchStart_ = areaLine_ = 0;
  areaName_.clear();
  stray_.clear();
}

void CtlSurvey::Finish() {
  CloseLine();
  if (stretchStart_)
    Add(stretchStart_, "no-end",
        areaLine_ ? "area " + Quoted(areaName_) +
                        " reaches the end of the file without an End Area line: the editor drops it"
                  : std::string("these lines reach the end of the file without an End Area line: the editor drops them"));
  EndStretch(0);
}

std::vector<Finding> CtlSurvey::LineFindings() const {
  std::vector<Finding> out = findings_;
  // Stray findings are added when their Area line arrives, after findings of later lines, hence
  // the sort. Being stable, it keeps findings of one line in the order they were made.
  std::stable_sort(out.begin(), out.end(), [](const Finding& a, const Finding& b) { return a.line < b.line; });
  return out;
}

int CtlSurvey::FieldLine(int n, int field) const {
  // With 20 names, field 3 of area 2 is at 1 * 20 + 3 = 23. An n below 1 would wrap around here,
  // but it is turned away before the index is used.
  std::size_t at = static_cast<std::size_t>(n - 1) * names_.size() + static_cast<std::size_t>(field);
  return n >= 1 && at < lines_.size() ? lines_[at] : 0;
}

std::vector<Finding> FileFindings(const CtlSurvey& survey, const char* bareName, int areas) {
  if (survey.LaterSyntax()) return {{survey.LaterSyntaxLine(), "later-syntax", LaterSyntaxMessage(survey, areas)}};
  std::vector<Finding> out = survey.LineFindings();
  const DroppedLines& d = survey.Dropped();
  if (d.Total() > 0) {
    // A note: the lines are the sysop's, and nothing is wrong with them.
    Finding f{d.firstLine, "dropped", DroppedMessage(d, bareName), true};
    // upper_bound needs the line order LineFindings gives, and puts the note after the findings of
    // its own line.
    out.insert(std::upper_bound(out.begin(), out.end(), f,
                                [](const Finding& a, const Finding& b) { return a.line < b.line; }),
               f);
  }
  return out;
}

}  // namespace qv
