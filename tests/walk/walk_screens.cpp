// Telling the screen on view from the image marks and the program's prints.
#include "walk/walk_screens.h"

#include <iterator>
#include <string>
#include <string_view>

#include "shell/board_fixture.h"
#include "support/test_support.h"

namespace qv::walk {

namespace {

using test::TextAt;

constexpr const char* kKindNames[] = {
    "title",          "main menu",       "message browser",    "message list",
    "message form",   "message defaults form", "file browser", "file form",
    "file defaults form", "move list",   "move Where ?",       "jump",
    "field text entry", "area type choice", "insert/kill Yes/No", "flag Yes/No",
    "Save Changes?",  "notice",          "help",               "setup",
    "setup path entry", "entry after Redo", "later-form message browser", "later-form file browser",
    "later-form page", "second page", "division page", "find", "unknown",
};
// This counts the names but cannot see their order, which must follow ScreenKind, since KindName
// uses the kind as the index.
static_assert(std::size(kKindNames) == kScreenKinds, "a name for every kind of screen");

bool RowHas(const Screen& s, int row, std::string_view text) {
  return test::RowText(s, row).find(text) != std::string::npos;
}

bool ScreenHas(const Screen& s, std::string_view text) {
  for (int r = 1; r <= kRows; ++r)
    if (RowHas(s, r, text)) return true;
  return false;
}

// The image whose mark fills most cells; printing covers only part of it.
char MarkOf(const Screen& s) {
  // Stays 0 when no mark is on the screen; with equal counts the earlier entry of kImageMarks is
  // kept.
  char best = 0;
  int bestCount = 0;
  for (const test::ImageMark& m : test::kImageMarks) {
    int n = 0;
    for (const Cell& c : s.cells) n += c.ch == static_cast<std::uint8_t>(m.mark);
    if (n > bestCount) best = m.mark, bestCount = n;
  }
  return best;
}

constexpr std::uint8_t kBoxAttr = MakeAttr(11, 6);
constexpr std::uint8_t kCorner = 0xC9, kBottomCorner = 0xC8;

// The framed box of rows 10 to 12 (one line) or 10 to 13 (two lines); 0 for none.
int BoxLines(const Screen& s) {
  // Glyph and colour must both match at the top corner. A bottom corner on row 12 leaves row 11
  // for text, so one line; on row 13 it leaves rows 11 and 12, so two.
  if (s.at(10, 17).ch != kCorner || s.at(10, 17).attr != kBoxAttr) return 0;
  if (s.at(12, 17).ch == kBottomCorner) return 1;
  if (s.at(13, 17).ch == kBottomCorner) return 2;
  return 0;
}

// Expects lines to be 1 or 2, from BoxLines. A box that no test here names falls to Notice (two
// lines) or TextEntry (one), so a new kind of box needs its test above those returns.
ScreenKind BoxKind(const Screen& s, int lines) {
  if (lines == 2) {
    if (RowHas(s, 11, "Save Changes?")) return ScreenKind::SaveChanges;
    if (TextAt(s, 12, 30, 7) == "  Yes  ") return ScreenKind::YesNo;
    return ScreenKind::Notice;
  }
  if (TextAt(s, 11, 30, 7) == "  Yes  ") return ScreenKind::FlagYesNo;
  if (TextAt(s, 11, 20, 7) == " Local ") return ScreenKind::TypeChoice;
  if (RowHas(s, 11, "Jump")) return ScreenKind::Jump;
  if (TextAt(s, 11, 20, 7) == "Find : ") return ScreenKind::Find;
  if (RowHas(s, 11, "Path to Maximus")) return ScreenKind::SetupPath;
  return ScreenKind::TextEntry;
}

bool FileFieldHighlighted(const Screen& s) {
  // The file browser and the file forms share the image mark 'f'; a cell of the highlight colour
  // in column 24 or 15 is what tells a form.
  for (int r = 2; r <= 18; ++r)
    if (s.at(r, 24).attr == MakeAttr(14, 1) || s.at(r, 15).attr == MakeAttr(14, 1)) return true;
  return false;
}

ScreenKind ImageKind(const Screen& s, char mark) {
  switch (mark) {
    case 'T': return ScreenKind::Title;
    case 'M': return ScreenKind::MainMenu;
    case 'U': return ScreenKind::Setup;
    case 'h': return ScreenKind::Help;
    // The form never prints on row 3; the list does.
    case 'm': return s.at(3, 3).ch == 'm' ? ScreenKind::MsgBrowser : ScreenKind::MsgList;
    case 'e': return RowHas(s, 2, "Default Record") ? ScreenKind::MsgDefaultsForm : ScreenKind::MsgForm;
    // The two move lists differ in where the prompt is printed, column 45 here and 35 for 'w'.
    // Until it is there, the list is still paging.
    case 'v': return TextAt(s, 22, 45, 8) == "Where ? " ? ScreenKind::MoveWhere : ScreenKind::MovePaging;
    case 'w': return TextAt(s, 22, 35, 8) == "Where ? " ? ScreenKind::MoveWhere : ScreenKind::MovePaging;
    case 'f':
      if (!FileFieldHighlighted(s)) return ScreenKind::FileBrowser;
      return RowHas(s, 2, "Default") ? ScreenKind::FileDefaultsForm : ScreenKind::FileForm;
    default: return ScreenKind::Unknown;
  }
}

}  // namespace

const char* KindName(ScreenKind kind) { return kKindNames[static_cast<std::size_t>(kind)]; }

// The order of the tests matters. A box covers only part of an image, whose mark still fills other
// cells, so the box is asked first; the pages named on row 1 also go before the marks.
ScreenKind Recognise(const Screen& s) {
  if (int lines = BoxLines(s)) return BoxKind(s, lines);
  // Entries that asked again scroll their prompt out of its place.
  if (s.cursorVisible && (ScreenHas(s, "Redo from start") || ScreenHas(s, "Overflow")))
    return ScreenHas(s, "Path to Maximus") ? ScreenKind::SetupPath : ScreenKind::Entry;
  // The later form's pages clear the screen; its browsers name it on row 1.
  if (RowHas(s, 1, "Not saved")) return ScreenKind::LaterPage;
  if (RowHas(s, 1, "Second page of area")) return ScreenKind::SecondPage;
  // The division page asks for a number.
  if (RowHas(s, 1, "Division of area")) return ScreenKind::DivisionPage;
  ScreenKind kind = ImageKind(s, MarkOf(s));
  // Only the two browsers change their kind here; another screen with such a heading keeps the
  // kind its mark gave.
  if (RowHas(s, 1, "Later form") || RowHas(s, 1, "Fork TOML")) {
    if (kind == ScreenKind::MsgBrowser) return ScreenKind::LaterMsgBrowser;
    if (kind == ScreenKind::FileBrowser) return ScreenKind::LaterFileBrowser;
  }
  return kind;
}

NoticeKind NoticeOf(const Screen& s) {
  // Two lines alone do not make a notice: the Yes/No and Save Changes boxes have them too, and
  // Recognise rules those out.
  if (BoxLines(s) != 2 || Recognise(s) != ScreenKind::Notice) return NoticeKind::None;
  // Both refusals say "list is full" on row 11; "moved" on row 12 tells the move from the add or
  // insert.
  if (RowHas(s, 11, "list is full")) return RowHas(s, 12, "moved") ? NoticeKind::ListFullMove : NoticeKind::ListFullAdd;
  if (RowHas(s, 11, "holds an area")) return NoticeKind::PositionTaken;
  if (RowHas(s, 11, "Save failed")) return NoticeKind::SaveFailed;
  return NoticeKind::Other;
}

}  // namespace qv::walk
