// The framed boxes at rows 10 to 13 and the prompts drawn in them.
#include "console/boxes.h"

#include <algorithm>
#include <string>

#include "terminal/key.h"

namespace qv {

namespace {

// Draws framed boxes over whatever is on the screen and runs the small prompts inside them. Each
// prompt draws its box first, which also sets the colours and hides the cursor, then writes its
// text and waits for keys. What lay under a box is not kept, so the caller has to redraw the
// screen afterwards.
constexpr int kBoxTop = 10;
constexpr int kBoxLeft = 17;
constexpr int kBoxRight = 67;
constexpr int kInterior = kBoxRight - kBoxLeft - 1;  // 49 columns, 18 to 66
constexpr int kBoxFg = kLightCyan, kBoxBg = kBrown;

constexpr char kTopLeft = '\xC9', kTopRight = '\xBB', kBottomLeft = '\xC8',
               kBottomRight = '\xBC', kHorizontal = '\xCD', kVertical = '\xBA';

constexpr int kQuestionRow = 11, kQuestionCol = 37;
constexpr std::size_t kMaxQuestion = kBoxRight - kQuestionCol;  // up to column 66
constexpr int kYesCol = 30, kOrCol = 40, kNoCol = 50;
constexpr int kButtonFg = kLightCyan, kChosenBg = kRed;

// The frame cell by cell, each with the cursor placed (and hidden) first;
// the interior rows are given whole, each exactly 49 characters.
void DrawBox(Console& con, const std::string* interior, int interiorRows) {
  SetColours(con, kBoxFg, kBoxBg);
  PlaceCursor(con, kBoxTop, kBoxLeft, Cursor::Hidden);
  PrintText(con, std::string(1, kTopLeft));
  for (int c = kBoxLeft + 1; c < kBoxRight; ++c) {
    // PrintText ends the line by default, so the cursor has to be placed again for each cell.
    PlaceCursor(con, kBoxTop, c, Cursor::Hidden);
    PrintText(con, std::string(1, kHorizontal));
  }
  PlaceCursor(con, kBoxTop, kBoxRight, Cursor::Hidden);
  PrintText(con, std::string(1, kTopRight));
  for (int i = 0; i < interiorRows; ++i) {
    PlaceCursor(con, kBoxTop + 1 + i, kBoxLeft, Cursor::Hidden);
    PrintText(con, kVertical + interior[i] + kVertical);
  }
  int bottom = kBoxTop + 1 + interiorRows;
  PlaceCursor(con, bottom, kBoxLeft, Cursor::Hidden);
  PrintText(con, std::string(1, kBottomLeft));
  for (int c = kBoxLeft + 1; c < kBoxRight; ++c) {
    PlaceCursor(con, bottom, c, Cursor::Hidden);
    // Without a line end the cursor stays in the row: after column 66 it stands at 67, where the
    // corner goes with no placement of its own.
    PrintText(con, std::string(1, kHorizontal), Ending::None);
  }
  PrintText(con, std::string(1, kBottomRight));
}

// Both buttons are drawn each time, so the red background leaves the old choice as it reaches the
// new one.
void DrawButtons(Console& con, int row, Answer answer) {
  PlaceCursor(con, row, kYesCol);
  SetColours(con, kButtonFg, answer == Answer::Yes ? kChosenBg : kBoxBg);
  PrintText(con, "  Yes  ");
  PlaceCursor(con, row, kOrCol);
  SetColours(con, kButtonFg, kBoxBg);
  PrintText(con, " or ");
  PlaceCursor(con, row, kNoCol);
  SetColours(con, kButtonFg, answer == Answer::No ? kChosenBg : kBoxBg);
  PrintText(con, "  No  ");
}

// Waits for a key that toggles the answer or ends the prompt; anything
// else is passed over without drawing. True when the prompt ends, Esc
// leaving the answer escAnswer when one is given.
bool NextYesNoKey(Console& con, Answer& answer, const Answer* escAnswer = nullptr) {
  for (;;) {
    int key = ReadKey(con);
    if (key == kKeyEsc && escAnswer) answer = *escAnswer;
    if (key == kKeyEnter || key == kKeyEsc) return true;
    if (key == kKeyRight || key == kKeyLeft) {
      answer = answer == Answer::Yes ? Answer::No : Answer::Yes;
      return false;
    }
  }
}

}  // namespace

void DrawTwoLineBox(Console& con) {
  const std::string blank(kInterior, ' ');
  const std::string rows[2] = {blank, blank};
  DrawBox(con, rows, 2);
}

void DrawOneLineBox(Console& con) {
  const std::string rows[1] = {std::string(kInterior, ' ')};
  DrawBox(con, rows, 1);
}

namespace {

Answer AskQuestion(Console& con, std::string_view question, Answer answer, const Answer* escAnswer) {
  DrawTwoLineBox(con);
  // A longer question would run over the frame.
  std::string_view shown = question.substr(0, kMaxQuestion);
  for (;;) {
    PlaceCursor(con, kQuestionRow, kQuestionCol);
    SetColours(con, kBoxFg, kBoxBg);
    PrintText(con, shown);
    DrawButtons(con, kBoxTop + 2, answer);
    if (NextYesNoKey(con, answer, escAnswer)) return answer;
  }
}

}  // namespace

Answer AskYesNo(Console& con, std::string_view question) { return AskQuestion(con, question, Answer::Yes, nullptr); }

Answer AskYesNoCareful(Console& con, std::string_view question) {
  static constexpr Answer kNo = Answer::No;
  return AskQuestion(con, question, Answer::No, &kNo);
}

Answer AskYesNoPlain(Console& con) {
  DrawOneLineBox(con);
  Answer answer = Answer::Yes;
  for (;;) {
    DrawButtons(con, kBoxTop + 1, answer);
    if (NextYesNoKey(con, answer)) return answer;
  }
}

SaveAnswer AskSaveChanges(Console& con) {
  const std::string rows[2] = {
      "                 Save Changes?                   ",
      "                     Y/n                         ",
  };
  DrawBox(con, rows, 2);
  for (;;) {
    // An extended key reads as 0 here and is passed over; with ReadKey its code could equal that
    // of a letter and answer the question.
    switch (ReadRawKey(con)) {
      case kKeyEnter:
      case 'Y':
      case 'y':
        return SaveAnswer::Save;
      case kKeyEsc:
      case 'N':
      case 'n':
        return SaveAnswer::DoNotSave;
      default:
        break;
    }
  }
}

void ShowNotice(Console& con, std::string_view line1, std::string_view line2) {
  DrawTwoLineBox(con);
  const std::string_view lines[2] = {line1, line2};
  for (int i = 0; i < 2; ++i) {
    // 47 of the 49 columns, so a blank stays on both sides of the longest line.
    std::string_view text = lines[i].substr(0, kInterior - 2);
    // A text of 20 characters gets a lead of (49 - 20) / 2 = 14 and starts at column 32; the odd
    // blank falls to its right.
    int lead = (kInterior - static_cast<int>(text.size())) / 2;
    PlaceCursor(con, kBoxTop + 1 + i, kBoxLeft + 1 + lead);
    PrintText(con, text, Ending::None);
  }
  WaitForKey(con);
}

namespace {

constexpr int kEntryRow = 11, kLabelCol = 20;

// The bottom row tells what the keys of the entry do; the caller loads its
// screen image again afterwards, as after any box.
void ShowEntryKeys(Console& con, std::string_view keys) {
  SetColours(con, kBlack, kLightGrey);
  PlaceCursor(con, kRows, 1);
  std::string bar(keys.substr(0, kCols));
  bar.resize(kCols, ' ');
  PrintText(con, bar, Ending::None);
}

// The label and the value shown after it, in the box's colours.
void DrawEntryBox(Console& con, std::string_view label, std::string_view value) {
  DrawOneLineBox(con);
  SetColours(con, kBoxFg, kBoxBg);
  PlaceCursor(con, kEntryRow, kLabelCol);
  PrintText(con, label, Ending::None);
  PrintText(con, value);
}

}  // namespace

void ShowTypingReplaces(Console& con) {
  ShowEntryKeys(con, " Type the new value: it replaces the old one   Enter alone keeps the old value");
}

std::string AskTextInBox(Console& con, std::string_view label, std::string_view value, int entryCol) {
  ShowTypingReplaces(con);
  DrawEntryBox(con, label, value);
  PlaceCursor(con, kEntryRow, entryCol);
  const int valueEnd = std::min(kLabelCol + static_cast<int>(label.size() + value.size()), kBoxRight);
  return InputTextOver(con, "", std::max(0, valueEnd - entryCol));
}

std::string EditTextInBox(Console& con, std::string_view label, std::string_view value, int entryCol) {
  ShowEntryKeys(con, " Edit the value: \x1b \x1a Home End move, Backspace erases, Esc empties   Enter takes it");
  DrawEntryBox(con, label, "");
  PlaceCursor(con, kEntryRow, entryCol);
  return EditLine(con, value, kBoxRight - entryCol);
}

}  // namespace qv
