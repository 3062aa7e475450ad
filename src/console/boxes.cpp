// The framed boxes at rows 10 to 13 and the prompts drawn in them.
#include "console/boxes.h"

#include <string>

namespace qv {

namespace {

constexpr int kBoxTop = 10;
constexpr int kBoxLeft = 17;
constexpr int kBoxRight = 67;
constexpr int kInterior = kBoxRight - kBoxLeft - 1;  // 49 columns, 18 to 66
constexpr int kBoxFg = 11, kBoxBg = 6;

constexpr char kTopLeft = '\xC9', kTopRight = '\xBB', kBottomLeft = '\xC8',
               kBottomRight = '\xBC', kHorizontal = '\xCD', kVertical = '\xBA';

constexpr int kQuestionRow = 11, kQuestionCol = 37;
constexpr std::size_t kMaxQuestion = kBoxRight - kQuestionCol;  // up to column 66
constexpr int kYesCol = 30, kOrCol = 40, kNoCol = 50;
constexpr int kButtonFg = 11, kChosenBg = 4;

constexpr int kRight = 77, kLeft = 75;  // also "M" and "K"
constexpr int kEnter = 13, kEsc = 27;

// The frame cell by cell, each with the cursor placed (and hidden) first;
// the interior rows are given whole, each exactly 49 characters.
void DrawBox(Console& con, const std::string* interior, int interiorRows) {
  SetColours(con, kBoxFg, kBoxBg);
  PlaceCursor(con, kBoxTop, kBoxLeft, 0);
  PrintText(con, std::string(1, kTopLeft));
  for (int c = kBoxLeft + 1; c < kBoxRight; ++c) {
    PlaceCursor(con, kBoxTop, c, 0);
    PrintText(con, std::string(1, kHorizontal));
  }
  PlaceCursor(con, kBoxTop, kBoxRight, 0);
  PrintText(con, std::string(1, kTopRight));
  for (int i = 0; i < interiorRows; ++i) {
    PlaceCursor(con, kBoxTop + 1 + i, kBoxLeft, 0);
    PrintText(con, kVertical + interior[i] + kVertical);
  }
  int bottom = kBoxTop + 1 + interiorRows;
  PlaceCursor(con, bottom, kBoxLeft, 0);
  PrintText(con, std::string(1, kBottomLeft));
  for (int c = kBoxLeft + 1; c < kBoxRight; ++c) {
    PlaceCursor(con, bottom, c, 0);
    PrintText(con, std::string(1, kHorizontal), Ending::None);
  }
  PrintText(con, std::string(1, kBottomRight));
}

void DrawButtons(Console& con, int row, int answer) {
  PlaceCursor(con, row, kYesCol);
  SetColours(con, kButtonFg, answer == 1 ? kChosenBg : kBoxBg);
  PrintText(con, "  Yes  ");
  PlaceCursor(con, row, kOrCol);
  SetColours(con, kButtonFg, kBoxBg);
  PrintText(con, " or ");
  PlaceCursor(con, row, kNoCol);
  SetColours(con, kButtonFg, answer == 2 ? kChosenBg : kBoxBg);
  PrintText(con, "  No  ");
}

// Waits for a key that toggles the answer or ends the prompt; anything
// else is passed over without drawing. True when the prompt ends.
bool NextYesNoKey(Console& con, int& answer) {
  for (;;) {
    int key = ReadKey(con);
    if (key == kEnter || key == kEsc) return true;
    if (key == kRight || key == kLeft) {
      answer = answer == 1 ? 2 : 1;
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

int AskYesNo(Console& con, std::string_view question) {
  DrawTwoLineBox(con);
  // A longer question would run over the frame.
  std::string_view shown = question.substr(0, kMaxQuestion);
  int answer = 1;
  for (;;) {
    PlaceCursor(con, kQuestionRow, kQuestionCol);
    SetColours(con, kBoxFg, kBoxBg);
    PrintText(con, shown);
    DrawButtons(con, kBoxTop + 2, answer);
    if (NextYesNoKey(con, answer)) return answer;
  }
}

int AskYesNoPlain(Console& con) {
  DrawOneLineBox(con);
  int answer = 1;
  for (;;) {
    DrawButtons(con, kBoxTop + 1, answer);
    if (NextYesNoKey(con, answer)) return answer;
  }
}

int AskSaveChanges(Console& con) {
  const std::string rows[2] = {
      "                 Save Changes?                   ",
      "                     Y/n                         ",
  };
  DrawBox(con, rows, 2);
  for (;;) {
    switch (ReadRawKey(con)) {
      case kEnter:
      case 'Y':
      case 'y':
        return 0;
      case kEsc:
      case 'N':
      case 'n':
        return 1;
      default:
        break;
    }
  }
}

void ShowNotice(Console& con, std::string_view line1, std::string_view line2) {
  DrawTwoLineBox(con);
  const std::string_view lines[2] = {line1, line2};
  for (int i = 0; i < 2; ++i) {
    std::string_view text = lines[i].substr(0, kInterior - 2);
    int lead = (kInterior - static_cast<int>(text.size())) / 2;
    PlaceCursor(con, kBoxTop + 1 + i, kBoxLeft + 1 + lead);
    PrintText(con, text, Ending::None);
  }
  WaitForKey(con);
}

std::string AskTextInBox(Console& con, std::string_view label, std::string_view value, int entryCol) {
  DrawOneLineBox(con);
  SetColours(con, 11, 6);
  PlaceCursor(con, 11, 20);
  PrintText(con, label, Ending::None);
  PrintText(con, value);
  PlaceCursor(con, 11, entryCol);
  return InputText(con, "");
}

}  // namespace qv
