// The second page, as second_page.h tells.
#include "areaedit/second_page.h"

#include <algorithm>
#include <string>
#include <vector>

#include "areaedit/later_screens.h"
#include "console/boxes.h"
#include "ctl/area_codec.h"
#include "ctl/ctl_lines.h"
#include "records/area_values.h"
#include "records/list_ops.h"
#include "terminal/key.h"

namespace qv {

namespace {

constexpr char kMiddot = '\xFA';  // ·
constexpr int kFirstRow = 4, kLastRow = 22, kHintRow = 24;
constexpr int kValueCol = 26;
constexpr int kBarFg = kBlack, kBarBg = kLightGrey, kKeptFg = kLightGrey;
// Both end rows count: 22 - 4 + 1 gives 19 entries to a page.
constexpr std::size_t kPerPage = kLastRow - kFirstRow + 1;
constexpr int kBoxCol = 20;  // where the one-line box's label starts

// The board takes no more of a value than the keyword's limit.
std::string Limited(std::string value, const AreaExtra& e) {
  // A limit of 0 leaves the value at its full length.
  if (e.limit) value.resize(std::min<std::size_t>(value.size(), e.limit));
  return value;
}

// For these two kinds the value is the word itself and on says whether it is set, so they are
// flipped, never typed. The label therefore carries the word and the value column a Yes or No.
bool IsWord(const AreaExtra& e) { return e.kind == ExtraKind::StyleWord || e.kind == ExtraKind::TypeWord; }

std::string LabelOf(const AreaExtra& e) {
  if (IsWord(e)) return e.keyword + " " + e.value;
  if (e.kind == ExtraKind::Whole) return e.keyword + " (whole)";
  return e.keyword;
}

std::string ValueOf(const AreaExtra& e) {
  if (IsWord(e)) return e.on ? "Yes" : "No";
  // An entry that is off shows blank, whatever text its value holds.
  return e.on ? e.value : std::string();
}

std::string HintOf(const AreaExtra& e) {
  switch (e.kind) {
    case ExtraKind::Line: return " Enter: change it    Del: remove the line";
    case ExtraKind::StyleWord:
    case ExtraKind::TypeWord: return " Enter or Space: on or off";
    case ExtraKind::Override: return " Enter: change it    Ins: another Override    Del: remove it";
    case ExtraKind::Whole: return " Enter: change the whole value    Del: clear it";
    case ExtraKind::ReadOnly:
      // Here the value serves as the explanation in the hint. Other read-only entries break out to
      // the general wording below, which names the line unless it is 0.
      if (e.origin < 0) return " Shown only, " + e.value;  // what the form has no place for at all
      break;
  }
  return std::string(" Kept as it is") + (e.line ? " (line " + std::to_string(e.line) + ")" : "") +
         ": no editor here knows what it means";
}

// Works on a list of entries taken from the codec for the record in the buffer. Each edit alters
// that list and then calls Keep, which hands it back and fetches it afresh.
template <class Record>
class SecondPage {
 public:
  SecondPage(AreaEditor<Record>& ed, int pos) : ed_(ed), pos_(pos) { Reread(); }

  void Run() {
    for (;;) {
      Draw();
      int key = ReadKey(ed_.con);
      if (!Act(key)) return;
    }
  }

 private:
  // False: the key leaves the page.
  bool Act(int key) {
    const int n = static_cast<int>(entries_.size());
    // With no entries any key leaves. This also guards the code below, where n - 1 would be -1 and
    // Current would index an empty vector.
    if (n == 0) return false;
    switch (key) {
      case kKeyUp: at_ = std::max(0, at_ - 1); return true;
      case kKeyDown: at_ = std::min(n - 1, at_ + 1); return true;
      case kKeyPgUp: at_ = std::max(0, at_ - static_cast<int>(kPerPage)); return true;
      case kKeyPgDn: at_ = std::min(n - 1, at_ + static_cast<int>(kPerPage)); return true;
      case kKeyHome: at_ = 0; return true;
      case kKeyEnd: at_ = n - 1; return true;
      case kKeyEnter: Change(); return true;
      case kKeySpace:
        if (IsWord(Current())) Toggle();
        return true;
      case kKeyIns: Add(); return true;
      case kKeyDel: Remove(); return true;
      default: return false;
    }
  }

  // The reference points into entries_, so it must not be used after an insert, an erase or Keep,
  // which replaces the whole vector.
  AreaExtra& Current() { return entries_[static_cast<std::size_t>(at_)]; }

  void Change() {
    AreaExtra& e = Current();
    if (IsWord(e)) return Toggle();
    if (e.kind == ExtraKind::ReadOnly) return;
    std::string value = Ask(e.keyword, e.on ? e.value : std::string());
    // The comparison counts only for an entry that is on: one that is off is switched on even when
    // the text typed equals the value it holds.
    if (value.empty() || (e.on && value == e.value)) return;  // emptied or unchanged: kept, as on the form
    e.value = Limited(value, e);
    e.on = true;
    Keep();
  }

  void Toggle() {
    Current().on = !Current().on;
    Keep();
  }

  void Add() {
    AreaExtra& e = Current();
    if (IsWord(e)) {
      // Ins only ever switches a word on; Enter and Space go both ways.
      if (!e.on) Toggle();
      return;
    }
    if (e.kind != ExtraKind::Override) {
      // Ins fills in a line that is off; one already on is left alone.
      if (e.kind == ExtraKind::Line && !e.on) Change();
      return;
    }
    std::string value = Ask(e.keyword, {});
    if (value.empty()) return;
    // A new line goes before End, after the block's other Override lines.
    auto last = std::find_if(entries_.rbegin(), entries_.rend(), [](const AreaExtra& x) {
      return x.kind == ExtraKind::Override;
    });
    // Built in full before the insert, since e refers into the vector that the insert may move.
    AreaExtra added{ExtraKind::Override, e.keyword, Limited(value, e), true, -1, 0, {0, 0}};
    // The current entry is an Override, so the search always finds one, and base() is the place
    // just after the last. With Overrides at 2 and 3 the new one goes in at 4 and becomes the
    // chosen row.
    at_ = static_cast<int>(last.base() - entries_.begin());
    entries_.insert(entries_.begin() + at_, std::move(added));
    Keep();
  }

  void Remove() {
    AreaExtra& e = Current();
    if (e.kind == ExtraKind::ReadOnly || !e.on) return;
    // The form's first row is taken to be the area's name, recognised by its field offset; that
    // value may be changed but not cleared.
    if (e.kind == ExtraKind::Whole && e.field.offset == ed_.kind.form.rows[0].field.offset) {
      ShowNotice(ed_.con, "An area needs its name:", "change it, or kill the area in the browser.");
      return;
    }
    // An Override leaves the list altogether, while other kinds stay as entries switched off. at_
    // may now be one past the end until Reread clamps it.
    if (e.kind == ExtraKind::Override) entries_.erase(entries_.begin() + at_);
    else e.on = false;
    Keep();
  }

  std::string Ask(const std::string& keyword, const std::string& now) {
    const std::string label = keyword + " : ";
    std::string answer = EditTextInBox(ed_.con, label, now, kBoxCol + static_cast<int>(label.size()));
    return std::string(TrimTrailingBlanks(TrimLeadingBlanks(answer)));
  }

  // The change is the area's at once: given to the record and the slot and
  // stored; the entries then as the codec gives them.
  void Keep() {
    // The order matters: the entries go into the buffer first, and StoreRecord then stores that
    // buffer at pos_.
    HoldExtras(ed_.list, entries_);
    StoreRecord(ed_.list, pos_);
    Reread();
  }

  void Reread() {
    entries_ = CodecOf(ed_.list).extras(ed_.list);
    // Keeps the choice on a real entry after the list shrinks: with at_ 4 and four entries left it
    // becomes 3. An empty list gives 0, not -1.
    at_ = std::clamp(at_, 0, std::max(0, static_cast<int>(entries_.size()) - 1));
  }

  void Draw() {
    Console& con = ed_.con;
    const AreaForm<Record>& form = ed_.kind.form;
    const int bg = form.colours.bg;
    SetColours(con, kWhite, bg);
    ClearScreen(con);
    SetColours(con, kBarFg, kBarBg);
    // The area's full name, as the save will give it (a moved area's in its new division).
    const std::string division = DivisionOf(ed_.list, ed_.list.bufferSlot, pos_);
    const std::string name = (division.empty() ? "" : division + ".") + LaterValue(ed_.list.buffer.AreaName.Get());
    PutFileText(con, 1, 1, std::string(" Quorvel  ") + kMiddot + "  Second page of area " + name + std::string(kCols, ' '));
    // Integer division finds the page's first entry: at_ 25 gives 25 / 19 = 1, so the page starts
    // at entry 19 and the choice stands on row 10.
    const std::size_t first = static_cast<std::size_t>(at_) / kPerPage * kPerPage;
    for (std::size_t i = 0; i < kPerPage && first + i < entries_.size(); ++i) {
      const AreaExtra& e = entries_[first + i];
      const int row = kFirstRow + static_cast<int>(i);
      const bool chosen = first + i == static_cast<std::size_t>(at_);
      if (chosen) SetColours(con, form.highlight.fg, form.highlight.bg);
      else SetColours(con, e.kind == ExtraKind::ReadOnly ? kKeptFg : kWhite, bg);
      std::string label = " " + LabelOf(e);
      // Padded or cut to 24 characters, so the values line up whatever the label's length.
      label.resize(kValueCol - 2, ' ');
      PutFileText(con, row, 2, FittedText(label + " " + ValueOf(e), kCols - 2));
    }
    SetColours(con, kWhite, bg);
    if (!entries_.empty()) PutFileText(con, kHintRow, 2, HintOf(entries_[static_cast<std::size_t>(at_)]));
    SetColours(con, kBarFg, kBarBg);
    const bool more = entries_.size() > kPerPage;
    PutFileText(con, 25, 1,
                std::string(" Up Down") + (more ? " PgUp PgDn" : "") +
                    ": choose   Enter: change   Ins: add   Del: remove   any other key: back" + std::string(kCols, ' '));
    PlaceCursor(con, 25, 1, Cursor::Hidden);
  }

  AreaEditor<Record>& ed_;
  int pos_;
  std::vector<AreaExtra> entries_;
  int at_ = 0;
};

}  // namespace

template <class Record>
void EditSecondPage(AreaEditor<Record>& ed, int pos) {
  // A codec may have no extras function. This must be tested before the page is built, because the
  // constructor calls it through Reread.
  if (!CodecOf(ed.list).extras) return;
  SecondPage<Record>(ed, pos).Run();
}

// The template's body is in this source file, so both record types are instantiated here for
// callers elsewhere to link to.
template void EditSecondPage(AreaEditor<MsgAreaRecord>&, int);
template void EditSecondPage(AreaEditor<FileAreaRecord>&, int);

}  // namespace qv
