// The form, its highlight and the entries of its three kinds of item.
#include "areaedit/area_form.h"

#include <string>

#include "areaedit/later_screens.h"
#include "console/boxes.h"
#include "ctl/area_codec.h"
#include "ctl/ctl_lines.h"
#include "terminal/key.h"

namespace qv {

namespace {

// The Choice buttons in the one-line box: yellow, on red when chosen.
constexpr int kButtonFg = kYellow, kChosenBg = kRed, kButtonBg = kBrown;

template <class Record>
int RowCount(const AreaForm<Record>& form) {
  return static_cast<int>(form.rows.size());
}

template <class Record>
const FormRow& RowOf(const AreaForm<Record>& form, int selection) {
  bool inside = selection >= 1 && selection <= RowCount(form);
  return form.rows[static_cast<std::size_t>(inside ? selection - 1 : 0)];
}

// The highlight of a Choice block leaves its traces beside it: the rows
// next to one are drawn over a clean image.
template <class Record>
bool NextToChoice(const AreaForm<Record>& form, int selection) {
  for (int s : {selection - 1, selection + 1})
    if (s >= 1 && s <= RowCount(form) && form.rows[static_cast<std::size_t>(s - 1)].kind == FieldKind::Choice)
      return true;
  return false;
}

int BlockTextWidth(const ChoiceOption& o) { return static_cast<int>(std::char_traits<char>::length(o.blockText)); }

// An area's long values (a lossless form keeps them) show with a mark; the
// default record shows the field as it is.
template <class Record>
std::string FieldText(AreaEditor<Record>& ed, const FormRow& r, FormTarget target) {
  if (target.pos) return ShownField(ed.list, r.field);
  return GetField(ed.list.buffer, r.field);
}

template <class Record>
void DrawRow(AreaEditor<Record>& ed, const FormRow& r, FormTarget target) {
  if (r.kind != FieldKind::Choice) {
    PrintAt(ed.con, r.row, r.col, FieldText(ed, r, target));
    return;
  }
  int row = r.row;
  for (const ChoiceOption& o : ed.kind.form.choice) {
    PrintAt(ed.con, row, r.col + BlockTextWidth(o), GetField(ed.list.buffer, o.flag));
    row += 2;
  }
}

// The block's rows top to bottom: each option with its flag, a blank row
// between two.
template <class Record>
void DrawChoiceBlock(AreaEditor<Record>& ed, const FormRow& r) {
  int row = r.row;
  for (const ChoiceOption& o : ed.kind.form.choice) {
    std::string text = o.blockText + GetField(ed.list.buffer, o.flag) + ") ";
    if (row > r.row) PrintAt(ed.con, row++, r.col, std::string(text.size(), ' '));
    PrintAt(ed.con, row++, r.col, text);
  }
}

// Every move of the highlight redraws the whole form, then the highlight.
template <class Record>
void DrawSelection(AreaEditor<Record>& ed, int selection, FormTarget target) {
  const AreaForm<Record>& form = ed.kind.form;
  int shown = selection >= 1 && selection <= RowCount(form) ? selection : 1;
  const FormRow& r = RowOf(form, shown);
  if (NextToChoice(form, shown)) LoadScreenImage(ed.con, form.image);
  DrawForm(ed, target);
  SetColours(ed.con, form.highlight.fg, form.highlight.bg);
  if (r.kind == FieldKind::Choice) {
    DrawChoiceBlock(ed, r);
    return;
  }
  // Only the first item hides the cursor; the others leave it as it stands.
  if (shown == 1)
    PlaceCursor(ed.con, r.row, r.col, Cursor::Hidden);
  else
    PlaceCursor(ed.con, r.row, r.col);
  PrintText(ed.con, FieldText(ed, r, target));
}

template <class Record>
void EnterText(AreaEditor<Record>& ed, const FormRow& r, FormTarget target) {
  if (target.pos && CodecOf(ed.list).lossless) return EnterWholeValue(ed, r);
  if (!target.pos && CodecOf(ed.list).lossless) return EnterLaterDefault(ed, r);
  // An empty answer is how the operator cancels.
  std::string answer = AskTextInBox(ed.con, r.label, GetField(ed.list.buffer, r.field), r.entryCol);
  // Quotes can keep leading blanks, which a control file cannot: the value
  // is stored as a save will read it back.
  if (!answer.empty()) SetField(ed.list.buffer, r.field, TrimLeadingBlanks(answer));
}

template <class Record>
void AnswerFlag(AreaEditor<Record>& ed, const FormRow& r) {
  SetField(ed.list.buffer, r.field, AskYesNoPlain(ed.con) == Answer::Yes ? "X" : " ");
}

void DrawButtons(Console& con, std::span<const ChoiceOption> options, int choice) {
  for (std::size_t i = 0; i < options.size(); ++i) {
    SetColours(con, kButtonFg, static_cast<int>(i) + 1 == choice ? kChosenBg : kButtonBg);
    PlaceCursor(con, 11, options[i].buttonCol, Cursor::Hidden);
    PrintText(con, options[i].button, Ending::None);
  }
}

// Starts on the first option whatever the record holds; Left and Right
// wrap, Esc keeps the flags, Enter sets the chosen one alone.
template <class Record>
void ChooseOption(AreaEditor<Record>& ed) {
  std::span<const ChoiceOption> options = ed.kind.form.choice;
  const int n = static_cast<int>(options.size());
  DrawOneLineBox(ed.con);
  int choice = 1;
  DrawButtons(ed.con, options, choice);
  for (;;) {
    switch (ReadKey(ed.con)) {
      case kKeyLeft:  // also "K"
        if (--choice < 1) choice = n;
        break;
      case kKeyRight:  // also "M"
        if (++choice > n) choice = 1;
        break;
      case kKeyEsc:
        return;
      case kKeyEnter:
        for (int i = 0; i < n; ++i)
          SetField(ed.list.buffer, options[static_cast<std::size_t>(i)].flag, i + 1 == choice ? "X" : " ");
        return;
      default:
        continue;
    }
    DrawButtons(ed.con, options, choice);
  }
}

// What the two ways out that draw the form do with the record first.
template <class Record>
void StoreTarget(AreaEditor<Record>& ed, FormTarget target) {
  if (target.pos) StoreRecord(ed.list, *target.pos);
}

template <class Record>
void ReloadTarget(AreaEditor<Record>& ed, FormTarget target) {
  if (target.pos) LoadRecord(ed.list, *target.pos);
}

}  // namespace

template <class Record>
void DrawForm(AreaEditor<Record>& ed, FormTarget target) {
  const AreaForm<Record>& form = ed.kind.form;
  SetColours(ed.con, form.colours.fg, form.colours.bg, kBlack);
  DrawRow(ed, form.rows[0], target);
  if (target.pos)
    form.areaHeader(ed.con, ed.list.buffer.AreaNum.Get(), ed.list.count);
  else
    form.defaultHeader(ed.con);
  for (const FormRow& r : form.rows.subspan(1)) DrawRow(ed, r, target);
  if (target.pos && CodecOf(ed.list).lossless) DrawLaterParts(ed, *target.pos);
  // The defaults of a later-form board become later-form areas.
  if (!target.pos && CodecOf(ed.list).lossless) DrawLaterLabels(ed);
  if (target.pos && form.frameNote) form.frameNote(ed.con, ed.cfg, ed.list.buffer);
}

template <class Record>
void SelectField(AreaEditor<Record>& ed, int& selection, FormTarget target) {
  const int n = RowCount(ed.kind.form);
  DrawSelection(ed, selection, target);
  for (;;) {
    switch (ReadKey(ed.con)) {
      case kKeyDown:  // also "P"
        if (++selection > n) selection = 1;
        break;
      case kKeyUp:  // also "H"
        if (--selection < 1) selection = n;
        break;
      case kKeyEnter:
        EditField(ed, selection, target);
        break;
      case kKeyEsc:  // drop every change since the record was loaded
        ReloadTarget(ed, target);
        LoadScreenImage(ed.con, ed.kind.image);
        DrawForm(ed, target);
        return;
      case 'S':  // also Del
      case 's':  // also Ctrl+Left
        StoreTarget(ed, target);
        LoadScreenImage(ed.con, ed.kind.image);
        DrawForm(ed, target);
        return;
      case 'X':  // also Shift+F5: leave with the buffer as it is
        LoadScreenImage(ed.con, ed.kind.image);
        return;
      default:
        continue;  // nothing is redrawn
    }
    DrawSelection(ed, selection, target);
  }
}

template <class Record>
void EditField(AreaEditor<Record>& ed, int selection, FormTarget target) {
  const FormRow& r = RowOf(ed.kind.form, selection);
  switch (r.kind) {
    case FieldKind::Text:
      EnterText(ed, r, target);
      break;
    case FieldKind::Flag:
      AnswerFlag(ed, r);
      break;
    case FieldKind::Choice:
      ChooseOption(ed);
      break;
  }
  LoadScreenImage(ed.con, ed.kind.form.image);
}

#define QV_FORM_FOR(Record)                                          \
  template void DrawForm(AreaEditor<Record>&, FormTarget);           \
  template void SelectField(AreaEditor<Record>&, int&, FormTarget);  \
  template void EditField(AreaEditor<Record>&, int, FormTarget);

QV_FORM_FOR(MsgAreaRecord)
QV_FORM_FOR(FileAreaRecord)

#undef QV_FORM_FOR

}  // namespace qv
