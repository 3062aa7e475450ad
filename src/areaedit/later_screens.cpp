// The later form on the shared screens.
#include "areaedit/later_screens.h"

#include <algorithm>
#include <type_traits>
#include <vector>

#include "console/boxes.h"
#include "ctl/area_codec.h"
#include "ctl/ctl_lines.h"
#include "ctl/later_form.h"
#include "records/field_table.h"
#include "records/list_ops.h"
#include "terminal/key.h"

namespace qv {

void PutFileText(Console& con, int row, int col, std::string_view text) {
  std::string shown(text.substr(0, static_cast<std::size_t>(std::max(0, kCols - col + 1))));
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 32) c = ' ';
  PlaceCursor(con, row, col);
  PrintText(con, shown, Ending::None);
}

std::string FittedText(std::string_view text, std::size_t width) {
  if (text.size() <= width) return std::string(text);
  std::string out(text.substr(0, width - 1));
  out += kMoreMark;
  return out;
}

namespace {

constexpr char kFrame = '\xCD';   // ═
constexpr char kMiddot = '\xFA';  // ·
constexpr int kDivisionCol = 20;  // on the top frame, right of either form's title
constexpr int kTitleHintCol = 44;  // the hint ends in column 79
constexpr int kBarFg = kBlack, kBarBg = kLightGrey, kKeyFg = kRed;
constexpr int kPageFirstRow = 4, kPageLastRow = 23;

// A field as the list's form names it; the earlier form names none.
template <class Record>
FormWord WordOf(const AreaList<Record>& list, FieldRef f) {
  auto word = CodecOf(list).wordOf;
  return word ? word(f) : FormWord{};
}

template <class Record>
const std::string* BufferWhole(const AreaList<Record>& list, FieldRef f) {
  return HeldWhole(list.bufferSlot, list.buffer, f);
}

constexpr std::string_view kNotAvailable = "(not available)";

// Pages of lines under a title bar, on the form's ground; Space shows the
// next page while there is one, any other key goes back.
void ShowPage(Console& con, std::string_view title, const std::vector<std::string>& lines, std::string_view foot,
              Colours ground) {
  const std::size_t perPage = kPageLastRow - kPageFirstRow + 1;
  for (std::size_t first = 0;; first += perPage) {
    SetColours(con, ground.fg, ground.bg);
    ClearScreen(con);
    SetColours(con, kBarFg, kBarBg);
    PutFileText(con, 1, 1, std::string(title) + std::string(kCols, ' '));
    SetColours(con, ground.fg, ground.bg);
    for (std::size_t i = 0; i < perPage && first + i < lines.size(); ++i)
      PutFileText(con, kPageFirstRow + static_cast<int>(i), 2, FittedText(lines[first + i], kCols - 2));
    bool more = first + perPage < lines.size();
    SetColours(con, kBarFg, kBarBg);
    PutFileText(con, 25, 1, std::string(more ? " Space more   any other key back" : foot) + std::string(kCols, ' '));
    PlaceCursor(con, 25, 1, Cursor::Hidden);
    if (!more || ReadKey(con) != kKeySpace) {
      if (!more) WaitForKey(con);
      return;
    }
  }
}

// Words onto lines of at most width cells, the later ones indented.
void Wrap(std::string_view text, std::size_t width, std::vector<std::string>& out) {
  std::string line;
  while (!text.empty()) {
    std::size_t room = width - line.size();
    if (text.size() <= room) {
      line += text;
      break;
    }
    // One character past the room is searched, so a word that ends exactly at the edge stays
    // whole. At width 10, "alpha beta gamma" finds the blank at 10 and gives "alpha beta", then
    // "gamma" indented.
    std::size_t cut = text.substr(0, room + 1).rfind(' ');
    // A word too long for the room is broken at the edge.
    if (cut == std::string_view::npos || cut == 0) cut = room;
    line += text.substr(0, cut);
    out.push_back(line);
    line = "    ";
    // The blank at the break is dropped, so the next line begins with its word right after the
    // indent.
    text.remove_prefix(std::min(text.size(), cut + (text[cut] == ' ' ? 1 : 0)));
  }
  out.push_back(line);
}

}  // namespace

template <class Record>
std::string ShownField(const AreaList<Record>& list, FieldRef field) {
  if (!WordOf(list, field).held) {
    std::string text(kNotAvailable.substr(0, field.width));
    text.resize(field.width, ' ');
    return text;
  }
  std::string text = GetField(list.buffer, field);
  if (BufferWhole(list, field)) text.back() = kMoreMark;
  return text;
}

template <class Record>
void DrawLaterLabels(AreaEditor<Record>& ed) {
  Console& con = ed.con;
  const AreaForm<Record>& form = ed.kind.form;
  SetColours(con, form.labelFg, form.colours.bg);
  for (const LaterLabel& l : form.laterLabels) {
    std::string name = CodecOf(ed.list).labelOf(l.name);
    std::size_t width = std::max(name.size(), static_cast<std::size_t>(l.width));
    std::string pad(width - name.size(), ' ');
    PutFileText(con, l.row, l.alignRight ? l.col + l.width - static_cast<int>(width) : l.col,
          l.alignRight ? pad + name : name + pad);
  }
  SetColours(con, form.colours.fg, form.colours.bg);
}

template <class Record>
void EnterLaterDefault(AreaEditor<Record>& ed, const FormRow& r) {
  const FormWord word = WordOf(ed.list, r.field);
  const std::string label = !word.keyword.empty() ? word.keyword + " : " : std::string(r.label);
  // quorvel.cfg holds each default at its field's width; the later form's
  // limit counts where it is the smaller.
  const std::size_t limit = !word.keyword.empty() ? std::min<std::size_t>(word.limit, r.field.width) : r.field.width;
  std::string answer = AskTextInBox(ed.con, label, GetField(ed.list.buffer, r.field), 20 + static_cast<int>(label.size()));
  // An empty answer is how the operator cancels.
  if (answer.empty()) return;
  std::string value(TrimLeadingBlanks(answer));
  value.resize(std::min(value.size(), limit));
  SetField(ed.list.buffer, r.field, value);
}

namespace {

// The image's key line names the control file a save writes; on a fork
// board the save writes its TOML file, so the line names that instead, in
// the line's own colours.
template <class Record>
void NameSavedFile(AreaEditor<Record>& ed) {
  const std::string ctl = std::string(ed.kind.ctlStem) + ".ctl";
  const std::string file = AreaFileLabel(ed.list, ed.kind.ctlStem);
  if (file == ctl) return;
  Console& con = ed.con;
  const std::string said = "save " + ctl + ")";
  for (int row = 1; row <= kRows; ++row) {
    std::string text;
    for (int col = 1; col <= kCols; ++col) text += static_cast<char>(con.screen.cells[static_cast<std::size_t>((row - 1) * kCols + col - 1)].ch);
    const std::size_t at = text.find(said);
    if (at == std::string::npos) continue;
    const std::uint8_t attr = con.screen.cells[static_cast<std::size_t>((row - 1) * kCols) + at].attr;
    const int fg = con.fg, bg = con.bg;
    SetColours(con, attr & 0x0F, (attr >> 4) & 0x07);
    std::string rest = "save " + file + text.substr(at + said.size() - 1);
    rest.resize(kCols - at, ' ');
    PutFileText(con, row, static_cast<int>(at) + 1, rest);
    SetColours(con, fg, bg);
  }
}

}  // namespace

template <class Record>
void DrawLaterParts(AreaEditor<Record>& ed, int pos) {
  Console& con = ed.con;
  const AreaForm<Record>& form = ed.kind.form;
  const int bg = form.colours.bg;
  NameSavedFile(ed);
  DrawLaterLabels(ed);
  SetColours(con, form.frameFg, bg);
  PutFileText(con, 3, kDivisionCol, std::string(kCols - kDivisionCol, kFrame));
  // As the next save writes it: a new, moved or inserted area's division
  // is the one at its place, shown before the save.
  std::string division = DivisionOf(ed.list, ed.list.bufferSlot, pos);
  const LaterSlot& slot = ed.list.bufferSlot;
  const bool placed = slot.source < 0 || slot.placed;
  if (!division.empty() || placed) {
    // A new or moved area shows at once where the save will write it, with
    // the full name it then has.
    std::string name = LaterValue(ed.list.buffer.AreaName.Get());
    std::string where = division.empty() ? " Top level" : " Division " + division;
    if (placed) where += ": " + (division.empty() ? name : division + "." + name);
    const char* mark = slot.source < 0 ? " (new) " : slot.placed ? " (moved) " : " ";
    SetColours(con, form.titleFg, bg);
    // Up to column 79: the frame's corner stays.
    PutFileText(con, 3, kDivisionCol + 1, FittedText(where, 58 - std::string_view(mark).size()) + mark);
  }
  SetColours(con, kBarFg, kBarBg);
  PutFileText(con, 1, kTitleHintCol, std::string(CodecOf(ed.list).hint) + kMiddot + "  ");
  SetColours(con, kKeyFg, kBarBg);
  PrintText(con, "r", Ending::None);
  SetColours(con, kBarFg, kBarBg);
  PrintText(con, " second page", Ending::None);
  SetColours(con, form.colours.fg, bg);
}

template <class Record>
void EnterWholeValue(AreaEditor<Record>& ed, const FormRow& r) {
  AreaList<Record>& list = ed.list;
  const FormWord word = WordOf(list, r.field);
  if (!word.held) return;  // nothing to edit: the file keeps no such value
  const std::string label = !word.keyword.empty() ? word.keyword + " : " : std::string(r.label);
  const std::size_t limit = !word.keyword.empty() ? word.limit : r.field.width;
  const std::string* whole = BufferWhole(list, r.field);
  const std::string now = whole ? *whole : LaterValue(GetField(list.buffer, r.field));
  const int entryCol = 20 + static_cast<int>(label.size());
  // The whole value to edit, not to type again: a later-form value may be
  // longer than the box shows, and a line keeps its commas and quotes as
  // written, so nothing is read from them.
  std::string answer = EditTextInBox(ed.con, label, now, entryCol);
  std::string value(TrimTrailingBlanks(TrimLeadingBlanks(answer)));
  // Emptied (Esc, or every character erased) keeps the value, as an empty
  // entry does on the earlier form; so does the value given back unchanged.
  if (value.empty() || value == now) return;
  value.resize(std::min(value.size(), limit));
  SetFileValue(list, r.field, value);
}

void PrintLaterHelp(Console& con, bool divisionKey) {
  SetColours(con, kWhite, kBlue);
  PutFileText(con, 18, 3,
              divisionKey ? "r  the form's second page    d  divisions: move it, new, edit, rename, remove"
                          : "r  the form's second page");
}

void ShowSaveRefused(Console& con, std::string_view file, std::span<const LaterProblem> problems) {
  std::vector<std::string> lines;
  Wrap(std::string("Nothing was written to ") + std::string(file) +
           ": the save could not keep what follows, and a save never loses anything.",
       kCols - 2, lines);
  lines.emplace_back();
  for (const LaterProblem& p : problems)
    Wrap((p.line ? "line " + std::to_string(p.line) + ": " : std::string()) + p.what, kCols - 2, lines);
  lines.emplace_back();
  Wrap("Undo the change named, or mend the file (quorvel check lists what it holds); the areas stay as edited.",
       kCols - 2, lines);
  std::string title = std::string(" Quorvel  ") + kMiddot + "  Not saved";
  ShowPage(con, title, lines, " Any key", {kWhite, kBlue});
}

void ShowFormRefused(Console& con, std::string_view file, std::string_view fileForm, std::string_view listForm) {
  std::vector<std::string> lines;
  Wrap("Nothing was written to " + std::string(file) + ".", kCols - 2, lines);
  lines.emplace_back();
  Wrap("That file is in " + std::string(fileForm) + ".", kCols - 2, lines);
  Wrap("The areas you edited are in " + std::string(listForm) + ".", kCols - 2, lines);
  lines.emplace_back();
  Wrap("A save in one form over a file in the other would replace all of it, every comment and line of its own, "
       "so it is never made. Point the Maximus path in Setup back at the board the areas were read from; the areas "
       "stay as edited.",
       kCols - 2, lines);
  std::string title = std::string(" Quorvel  ") + kMiddot + "  Not saved: the file is in the other form";
  ShowPage(con, title, lines, " Any key", {kWhite, kBlue});
}

#define QV_LATER_FOR(Record)                                                 \
  template std::string ShownField(const AreaList<Record>&, FieldRef);       \
  template void DrawLaterParts(AreaEditor<Record>&, int);                   \
  template void DrawLaterLabels(AreaEditor<Record>&);                       \
  template void EnterLaterDefault(AreaEditor<Record>&, const FormRow&);     \
  template void EnterWholeValue(AreaEditor<Record>&, const FormRow&);       \


QV_LATER_FOR(MsgAreaRecord)
QV_LATER_FOR(FileAreaRecord)

#undef QV_LATER_FOR

}  // namespace qv
