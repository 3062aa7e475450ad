// The division page, as division_page.h tells.
#include "areaedit/division_page.h"

#include <string>
#include <vector>

#include "console/boxes.h"
#include "ctl/ctl_lines.h"
#include "ctl/later_divisions.h"
#include "records/area_values.h"
#include "records/list_ops.h"

namespace qv {

namespace {

constexpr char kMiddot = '\xFA';  // ·
constexpr int kFirstRow = 4, kLastRow = 21, kPromptRow = 23;
constexpr int kBarFg = kBlack, kBarBg = kLightGrey;

void Put(Console& con, int row, int col, std::string text) {
  text.resize(std::min<std::size_t>(text.size(), static_cast<std::size_t>(kCols - col + 1)));
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 32) c = ' ';
  PlaceCursor(con, row, col);
  PrintText(con, text, Ending::None);
}

// A division's own name, indented by its depth.
std::string TreeLine(const std::string& whole) {
  if (whole.empty()) return "(top level)";
  std::size_t depth = static_cast<std::size_t>(std::count(whole.begin(), whole.end(), '.'));
  std::size_t dot = whole.rfind('.');
  return std::string(2 * depth, ' ') + (dot == std::string::npos ? whole : whole.substr(dot + 1));
}

}  // namespace

template <class Record>
void ChooseDivision(AreaEditor<Record>& ed, int& pos) {
  Console& con = ed.con;
  AreaList<Record>& list = ed.list;
  LoadRecord(list, pos);
  if (list.buffer.AreaNum.Get() == 0) return;
  const std::vector<std::string> names = LaterDivisionNames(*list.later);
  const std::string now = DivisionAt(list, pos);
  const std::string name = LaterValue(list.buffer.AreaName.Get());
  const Colours ground{kWhite, ed.kind.form.colours.bg};
  const int perPage = kLastRow - kFirstRow + 1;
  std::size_t first = 0;
  for (;;) {
    SetColours(con, ground.fg, ground.bg);
    ClearScreen(con);
    SetColours(con, kBarFg, kBarBg);
    Put(con, 1, 1, std::string(" Quorvel  ") + kMiddot + "  Division of area " + name + std::string(kCols, ' '));
    SetColours(con, ground.fg, ground.bg);
    for (int i = 0; i < perPage && first + static_cast<std::size_t>(i) < names.size(); ++i) {
      std::size_t k = first + static_cast<std::size_t>(i);
      std::string n = std::to_string(k + 1);
      Put(con, kFirstRow + i, 2,
          std::string(4 - std::min<std::size_t>(4, n.size()), ' ') + n + "  " + TreeLine(names[k]) +
              (names[k] == now ? "   (now)" : ""));
    }
    bool more = first + perPage < names.size();
    SetColours(con, kBarFg, kBarBg);
    Put(con, 25, 1,
        std::string(" The area goes to the end of the division chosen;") +
            (more ? " Enter alone: more" : " Enter alone: none") + std::string(kCols, ' '));
    SetColours(con, ground.fg, ground.bg);
    PlaceCursor(con, kPromptRow, 2);
    double answer = InputNumber(con, "Division ? ");
    if (answer == 0 && more) {
      first += perPage;
      continue;
    }
    if (answer < 1 || answer > static_cast<double>(names.size())) return;
    const std::string& chosen = names[static_cast<std::size_t>(answer) - 1];
    if (chosen == now) return;
    MoveToDivision(list, chosen, pos);
    ShowNotice(con, "Area " + name + " goes to the end of " + (chosen.empty() ? "the top level" : "division " + chosen) + ",",
               "as " + (chosen.empty() ? name : chosen + "." + name) + ", at the next save.");
    return;
  }
}

template void ChooseDivision(AreaEditor<MsgAreaRecord>&, int&);
template void ChooseDivision(AreaEditor<FileAreaRecord>&, int&);

}  // namespace qv
