// Framed boxes in the middle of the screen and the prompts drawn in them.
#pragma once

#include <string>
#include <string_view>

#include "console/console.h"

namespace qv {

void DrawTwoLineBox(Console& con);
void DrawOneLineBox(Console& con);
enum class Answer { Yes, No };
enum class SaveAnswer { Save, DoNotSave };

Answer AskYesNo(Console& con, std::string_view question);
Answer AskYesNoPlain(Console& con);
// AskYesNo's box for the questions of our own whose Yes overwrites or loses
// something: it starts on No, and Esc answers No whatever is highlighted,
// so only a deliberate Right or Left and Enter says Yes.
Answer AskYesNoCareful(Console& con, std::string_view question);
SaveAnswer AskSaveChanges(Console& con);

// The field editors' one-line dialogue: the label and the present value at
// row 11, column 20 in the box's colours, then a text entry at entryCol
// over the old value, which the first key that changes the entry clears;
// the bottom row says that typing replaces the value. Returns what was
// typed; empty means keep the field.
std::string AskTextInBox(Console& con, std::string_view label, std::string_view value, int entryCol);
// The bottom row that tells an entry over an old value that typing
// replaces it (AskTextInBox shows it; so does the Maximus path's entry).
void ShowTypingReplaces(Console& con);
// The same box with the value itself to edit, the cursor at its end, kept
// inside the box (a longer value scrolls sideways); returns the edited line
// as typed, quotes and commas and all.
std::string EditTextInBox(Console& con, std::string_view label, std::string_view value, int entryCol);

// A notice in the two-line box (each line at most 47 characters, centred),
// shown until any key is pressed. Used where the system has to tell the
// operator that something was not done (a failed save, a refused move).
void ShowNotice(Console& con, std::string_view line1, std::string_view line2);

}  // namespace qv
