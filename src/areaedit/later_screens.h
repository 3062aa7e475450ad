// What a later-form list adds to the screens both area editors share: the
// later form's names over the form's labels, the division on the top frame,
// values longer than their fields, and the notice of a refused save. An
// earlier-form list never reaches here.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "areaedit/area_editor.h"

namespace qv {

// The mark in a field's last cell when its value goes on.
inline constexpr char kMoreMark = '\xAF';  // »

// Text from a file shown as glyphs of its own at row, col: a tab or a CR is
// a blank, and nothing runs past column 80 or onto another row.
void PutFileText(Console& con, int row, int col, std::string_view text);
// At most width cells, the last one the mark when the text is longer.
std::string FittedText(std::string_view text, std::size_t width);

// The field as the form shows the buffer: a whole value longer than the
// field (kept in the buffer's slot while the field still holds its cut)
// shows the part that fits with the mark.
template <class Record>
std::string ShownField(const AreaList<Record>& list, FieldRef field);

// The form's later-form parts over the image: the labels, the division of
// the area at pos on the top frame, and the form's name in the title bar.
template <class Record>
void DrawLaterParts(AreaEditor<Record>& ed, int pos);

// The later form's labels over the form's, alone: the default record's
// form on a later-form board, which has no division and no lines of its own.
template <class Record>
void DrawLaterLabels(AreaEditor<Record>& ed);

// A text field's entry on the default record of a later-form board: the
// box names the later keyword, and the value keeps to the smaller of its
// limit and the field's width (quorvel.cfg holds the field).
template <class Record>
void EnterLaterDefault(AreaEditor<Record>& ed, const FormRow& r);

// A text field's entry on a later-form area: the box names the later
// keyword and shows the whole value; what is typed may be as long as the
// keyword's limit, the field holding its cut and the slot the whole.
template <class Record>
void EnterWholeValue(AreaEditor<Record>& ed, const FormRow& r);

// The help page's line for the keys of a lossless form: r, and d where the
// list has a later-form file's divisions to move an area between.
void PrintLaterHelp(Console& con, bool divisionKey);

// A save refused because of what it could not keep: every problem with its
// line, then any key.
void ShowSaveRefused(Console& con, std::string_view file, std::span<const LaterProblem> problems);

// A save refused because the file it would write (host path) is in
// another form than the areas: which form each is in (as the forms'
// descriptions name them), then any key.
void ShowFormRefused(Console& con, std::string_view file, std::string_view fileForm, std::string_view listForm);

}  // namespace qv
