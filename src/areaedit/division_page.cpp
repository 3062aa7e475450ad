// The division page, as division_page.h tells.
#include "areaedit/division_page.h"

#include <algorithm>
#include <string>
#include <vector>

#include "areaedit/later_screens.h"
#include "console/boxes.h"
#include "ctl/ctl_lines.h"
#include "ctl/division_edits.h"
#include "records/area_values.h"
#include "records/list_ops.h"
#include "terminal/key.h"

namespace qv {

namespace {

constexpr char kMiddot = '\xFA';  // ·
constexpr int kFirstRow = 4, kLastRow = 20, kSayRow = 22, kPromptRow = 23, kKeysRow = 24;
constexpr int kBarFg = kBlack, kBarBg = kLightGrey, kKeyFg = kYellow;
constexpr int kLabelCol = 20;  // where the entry box's label starts
constexpr std::size_t kNameWidth = 36, kAcsWidth = 12;  // the tree's columns after the number

// One page of the tree, the area's division marked, and what it can do.
template <class Record>
class DivisionPage {
 public:
  DivisionPage(AreaEditor<Record>& ed, int& pos) : ed_(ed), list_(ed.list), pos_(pos) {}

  void Run() {
    LoadRecord(list_, pos_);
    // With no area on view (an empty list) the divisions are still edited,
    // so the first area can go into one made for it.
    area_ = list_.buffer.AreaNum.Get() != 0;
    name_ = area_ ? LaterValue(list_.buffer.AreaName.Get()) : std::string();
    for (;;) {
      Draw();
      int key = ReadKey(ed_.con);
      if (key == kKeyEsc) return;
      if (key >= '1' && key <= '9') {
        if (Moved(Number(std::string(1, static_cast<char>(key))))) return;
        continue;
      }
      switch (key) {
        case kKeyEnter:
          if (first_ + PerPage() >= shown_.size()) return;
          first_ += PerPage();  // Enter alone: the next page, or back after the last
          break;
        case 'n': Create(); break;
        case 'e': Change(); break;
        case 'r': Rename(); break;
        case 'x': Remove(); break;
        default: break;
      }
    }
  }

 private:
  static std::size_t PerPage() { return kLastRow - kFirstRow + 1; }
  const AreaDivisions& Divs() const { return list_.divisions; }

  // Row k of the tree is shown_[k]: -1 the top level, else a division.
  void Draw() {
    Console& con = ed_.con;
    shown_ = {-1};
    for (int d : Divs().Tree()) shown_.push_back(d);
    if (first_ >= shown_.size()) first_ = 0;
    now_ = area_ ? DivisionIndexAt(list_, pos_) : kNoRow;
    const Colours ground{kWhite, ed_.kind.form.colours.bg};
    SetColours(con, ground.fg, ground.bg);
    ClearScreen(con);
    SetColours(con, kBarFg, kBarBg);
    PutFileText(con, 1, 1, std::string(" Quorvel  ") + kMiddot + (area_ ? "  Division of area " + name_ : std::string("  Divisions")) +
                       std::string(kCols, ' '));
    SetColours(con, ground.fg, ground.bg);
    PutFileText(con, kFirstRow - 1, 8, std::string("Division") + std::string(kNameWidth - 8, ' ') + "ACS" +
                                    std::string(kAcsWidth - 3, ' ') + "Description");
    for (std::size_t i = 0; i < PerPage() && first_ + i < shown_.size(); ++i) {
      std::size_t k = first_ + i;
      std::string n = std::to_string(k + 1);
      PutFileText(con, kFirstRow + static_cast<int>(i), 2,
          std::string(4 - std::min<std::size_t>(4, n.size()), ' ') + n + "  " + TreeLine(shown_[k], shown_[k] == now_));
    }
    SetColours(con, kKeyFg, ground.bg);
    PutFileText(con, kKeysRow, 2, "n new division   e edit one   r rename one   x remove one   Esc back");
    SetColours(con, kBarFg, kBarBg);
    bool more = first_ + PerPage() < shown_.size();
    PutFileText(con, 25, 1,
        std::string(!area_ ? " No area on view to move;" : Divs().rules.keyed ? " The area goes into the division chosen;"
                                                                             : " The area goes to the end of the division chosen;") +
            (more ? " Enter alone: more" : " Enter alone: none") + std::string(kCols, ' '));
    SetColours(con, ground.fg, ground.bg);
    PlaceCursor(con, kPromptRow, 2);
    PrintText(con, "Division ? ", Ending::None);
  }

  // A division's own name, indented by its depth, marked where it is the
  // area's, new or changed; then its ACS and description in columns.
  std::string TreeLine(int d, bool now) const {
    std::string line = d < 0 ? std::string("(top level)") : std::string();
    if (d >= 0) line = std::string(2 * static_cast<std::size_t>(Divs().Depth(d) - 1), ' ') + Divs().all[static_cast<std::size_t>(d)].name;
    if (now) line += "   (now)";
    if (d < 0) return line;
    const AreaDivision& div = Divs().all[static_cast<std::size_t>(d)];
    if (div.source < 0) line += "   (new)";
    else if (div.edited) line += "   (changed)";
    line.resize(std::max<std::size_t>(line.size() + 1, kNameWidth), ' ');
    std::string acs = div.acs;
    acs.resize(std::max<std::size_t>(acs.size() + 1, kAcsWidth), ' ');
    return line + acs + div.description;
  }

  // The number typed after its first digit, as a row of the tree; -2 for none.
  int Number(std::string typed) {
    std::string line = EditLine(ed_.con, typed, 6);
    std::size_t i = line.find_first_not_of(' ');
    if (i == std::string::npos) return -2;
    long n = 0;
    for (; i < line.size() && line[i] >= '0' && line[i] <= '9' && n < 100000; ++i) n = n * 10 + (line[i] - '0');
    if (n < 1 || static_cast<std::size_t>(n) > shown_.size()) return -2;
    return static_cast<int>(n - 1);
  }

  // Asks on the prompt row for a row of the tree; -2 for none.
  int AskRow(const char* prompt) {
    Console& con = ed_.con;
    PlaceCursor(con, kPromptRow, 2);
    PrintText(con, std::string(kCols - 2, ' '), Ending::None);
    PlaceCursor(con, kPromptRow, 2);
    PrintText(con, prompt, Ending::None);
    return Number("");
  }

  // A division of the tree asked for: -2 for none, said why.
  int AskDivision(const char* prompt) {
    int row = AskRow(prompt);
    if (row < 0) return -2;
    if (shown_[static_cast<std::size_t>(row)] < 0) {
      ShowNotice(ed_.con, "The top level is no division:", "it has no name or values of its own.");
      return -2;
    }
    return shown_[static_cast<std::size_t>(row)];
  }

  bool Moved(int row) {
    if (row < 0 || !area_) return false;
    int d = shown_[static_cast<std::size_t>(row)];
    if (d == now_) return true;
    MoveToDivision(list_, d, pos_);
    const std::string whole = Divs().Whole(d);
    const std::string where = d < 0 ? "the top level" : "division " + whole;
    ShowNotice(ed_.con, "Area " + name_ + (Divs().rules.keyed ? " goes into " : " goes to the end of ") + where + ",",
               "as " + (d < 0 ? name_ : whole + "." + name_) + ", at the next save.");
    return true;
  }

  std::string Ask(const std::string& label, const std::string& value) {
    std::string typed = EditTextInBox(ed_.con, label, value, kLabelCol + static_cast<int>(label.size()));
    std::size_t a = typed.find_first_not_of(' '), b = typed.find_last_not_of(' ');
    return a == std::string::npos ? std::string() : typed.substr(a, b - a + 1);
  }

  void Values(AreaDivision& v) {
    v.acs = Ask("ACS : ", v.acs);
    v.displayFile = Ask("Display file : ", v.displayFile);
    v.description = Ask("Description : ", v.description);
  }

  void Create() {
    AreaDivision v;
    v.name = Ask("New division : ", "");
    if (v.name.empty()) return;
    if (Divs().rules.nests) {
      Draw();  // the whole tree in view to choose from
      int row = AskRow("Inside division (Enter: the top level) ? ");
      v.parent = row < 0 ? -1 : shown_[static_cast<std::size_t>(row)];
    }
    if (v.parent >= 0) v.acs = Divs().all[static_cast<std::size_t>(v.parent)].acs;
    Values(v);
    const std::string whole = (v.parent >= 0 ? Divs().Whole(v.parent) + "." : std::string()) + v.name;
    std::string problem = CreateDivision(list_, v);
    if (!problem.empty()) return Refused("Division " + whole + " was not made:", problem);
    ShowNotice(ed_.con, "Division " + whole + " is new:", "it is written at the next save.");
  }

  void Change() {
    int d = AskDivision("Edit division ? ");
    if (d < 0) return;
    AreaDivision v = Divs().all[static_cast<std::size_t>(d)];
    Values(v);
    std::string problem = ChangeDivision(list_, d, v);
    if (!problem.empty()) Refused("Division " + Divs().Whole(d) + " was not changed:", problem);
  }

  void Rename() {
    int d = AskDivision("Rename division ? ");
    if (d < 0) return;
    AreaDivision v = Divs().all[static_cast<std::size_t>(d)];
    const std::string old = v.name;
    v.name = Ask("New name : ", v.name);
    if (v.name.empty() || v.name == old) return;
    // What it changes, before it is done.
    AreaDivisions after = Divs();
    after.all[static_cast<std::size_t>(d)].name = v.name;
    std::string problem = DivisionValuesProblem(Divs(), v, d);
    if (!problem.empty()) return Refused("Division " + Divs().Whole(d) + " was not renamed:", problem);
    const int n = AreasInside(list_, d);
    SetColours(ed_.con, kWhite, ed_.kind.form.colours.bg);
    PutFileText(ed_.con, kSayRow, 2,
        "Renaming " + Divs().Whole(d) + " to " + after.Whole(d) + " changes the full names of " + std::to_string(n) +
            (n == 1 ? " area." : " areas."));
    if (AskYesNo(ed_.con, "Rename it?") != Answer::Yes) return;
    problem = ChangeDivision(list_, d, v);
    if (!problem.empty()) Refused("Division " + Divs().Whole(d) + " was not renamed:", problem);
  }

  void Remove() {
    int d = AskDivision("Remove division ? ");
    if (d < 0) return;
    const std::string whole = Divs().Whole(d);
    const bool read = Divs().all[static_cast<std::size_t>(d)].source >= 0;
    // Asked only of one that can go: the refusal says why the others stay.
    if (std::string why = RemovalProblem(list_, d); !why.empty()) return Refused("Division " + whole + " stays:", why);
    if (AskYesNo(ed_.con, "Remove it?") != Answer::Yes) return;
    RemoveDivision(list_, d);
    ShowNotice(ed_.con, "Division " + whole + " is removed:",
               read ? "its lines go at the next save." : "it was never saved.");
  }

  // A refusal in the notice box: the reason on its second line, shortened
  // to what the box holds.
  void Refused(const std::string& what, const std::string& why) { ShowNotice(ed_.con, what, why); }

  AreaEditor<Record>& ed_;
  AreaList<Record>& list_;
  int& pos_;
  bool area_ = true;  // an area on view, which a number moves
  std::string name_;
  std::vector<int> shown_;
  std::size_t first_ = 0;
  int now_ = -1;  // its division's row entry; kNoRow with no area
  static constexpr int kNoRow = -3;
};

}  // namespace

template <class Record>
void ChooseDivision(AreaEditor<Record>& ed, int& pos) {
  if (!ed.list.divisions.present) return;
  DivisionPage<Record>(ed, pos).Run();
}

template void ChooseDivision(AreaEditor<MsgAreaRecord>&, int&);
template void ChooseDivision(AreaEditor<FileAreaRecord>&, int&);

}  // namespace qv
