// The one area editor that the message and file areas share. An editor is
// an AreaKind: its screens, its key table, its one form table, its texts and
// colours, and the few small functions where the two kinds really differ.
// The browser, the form, the jump dialogue and the move page that run them
// are in area_browser.h, area_form.h and area_move.h.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "config/config.h"
#include "console/console.h"
#include "records/area_lists.h"
#include "records/fields.h"

namespace qv {

template <class Record>
struct AreaKind;

// What an editor works on: the console, the configuration (the defaults of
// a new area, where the control file lies), its list, and what kind of
// editor it is.
template <class Record>
struct AreaEditor {
  Console& con;
  Config& cfg;
  AreaList<Record>& list;
  const AreaKind<Record>& kind;
};

struct Colours {
  int fg, bg;
};

// ---- The browser: a key row names an action, the action says what next.

enum class Then {
  Redraw,        // load the record at the position and draw the form
  ReloadRedraw,  // load the browser's image first, then redraw
  Wait,          // wait for the next key, drawing nothing
  Leave,
};

template <class Record>
struct Browse {
  AreaEditor<Record>& ed;
  int pos;
  std::string lastFind = {};  // what the last find looked for; "" before one
};

template <class Record>
using BrowseAction = Then (*)(Browse<Record>&);

// Key values, not keys: an extended key acts as the character that shares
// its value (see key.h).
template <class Record>
struct BrowseKey {
  int key;
  BrowseAction<Record> action;
};

// "Jump Where? 1 to" count ":" in the one-line box.
struct JumpTexts {
  const char* before;
  const char* after;
};

// Where the browser stands once the area at pos was killed and count areas
// are left (at least one position is always shown).
using KillLanding = int (*)(int pos, int count);

// ---- The form: one table walked for drawing, highlighting and editing.

enum class FieldKind {
  Text,    // typed in the one-line box after its label
  Flag,    // a plain Yes/No in the one-line box
  Choice,  // one of the kind's choice options, each a flag of its own
};

// One item of the form, in the order the highlight walks them (selection 1
// first); the form prints them in the same order, the header right after
// the first.
struct FormRow {
  FieldRef field;     // a Choice row: the first option's flag
  int row, col;       // where the value stands; a Choice row: its block's top left
  const char* label;  // a Text row's label in the one-line box
  int entryCol;       // where typing starts in the box
  FieldKind kind;
};

// One option of the form's Choice row. The form shows the options as a
// block of rows "blockText" flag ") ", one blank row between two; the
// one-line box shows them side by side as buttons.
struct ChoiceOption {
  const char* button;
  int buttonCol;
  const char* blockText;
  FieldRef flag;  // the one flag this option sets
};

// The record on the form, which is always the list's buffer: the area at a
// position of the list (storing writes it there, Esc reads it back), or
// the default record of new areas, which Setup edits and which never
// reaches the work file.
struct FormTarget {
  std::optional<int> pos;
  static FormTarget AreaAt(int p) { return FormTarget{p}; }
  static FormTarget DefaultRecord() { return FormTarget{}; }
};

// On a later-form area, a label of the image printed over with the later
// form's name for the field: the label's place and width as the image has
// it, the name padded to that width (at its right end for a label that
// ends at a fixed column, as the options' do).
struct LaterLabel {
  int row, col, width;
  const char* name;
  bool alignRight = false;
};

template <class Record>
struct AreaForm {
  const char* image;  // under the field selection
  std::span<const FormRow> rows;
  std::span<const ChoiceOption> choice;  // the options of its Choice row, if it has one
  Colours colours, highlight;
  // The header at row 2, column 45 (see area_screens.h).
  void (*areaHeader)(Console& con, int areaNum, int count);
  void (*defaultHeader)(Console& con);
  // A later-form area only: the labels that name fields otherwise (the text
  // fields' keywords and limits are the later form's keyword table's), and
  // the colours of labels, frames and frame titles on the form's ground (the
  // division is shown on the top frame).
  std::span<const LaterLabel> laterLabels;
  int labelFg, frameFg, titleFg;
  // A line of the editor's own on the form's bottom frame for an area (the
  // message areas': what the tosser's list says of it); nullptr for none.
  void (*frameNote)(Console& con, const Config& cfg, const Record& rec) = nullptr;
};

// ---- The move page: the positions 15 to a page, then "Where ? ".

template <class Record>
struct MovePage {
  const char* image;
  int firstRowFg;  // the first row only: every later one is yellow
  int whereCol;    // of the "Where ? " entry in row 22
  void (*printRow)(Console& con, const Record& rec, int row);
};

template <class Record>
struct AreaKind {
  const char* image;  // the browser's, and where the form returns to
  std::span<const BrowseKey<Record>> keys;
  JumpTexts jump;
  KillLanding afterKill;
  // The control file's stem ("msgarea") and its save after a yes to "Save
  // Changes?"; false when it failed (the operator has been told).
  const char* ctlStem;
  bool (*saveCtl)(Console& con, const Config& cfg, AreaList<Record>& list);
  AreaForm<Record> form;
  MovePage<Record> move;
  // The fields a find looks in: the name, the tag, the description.
  std::span<const FieldRef> findFields;
};

}  // namespace qv
