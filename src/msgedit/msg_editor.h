// The message-area editor: browser, form, field selection and editing, move, list.
#pragma once

#include "config/config.h"
#include "console/console.h"
#include "records/area_lists.h"

namespace qv {

// What the message-area screens work on. The configuration gives the
// defaults of a new area and tells, by EditingDefaults, that Setup shows the
// default record on the form instead of an area of the list.
struct MsgEditor {
  Console& con;
  Config& cfg;
  MsgAreaList& msgs;
};

void BrowseMsgAreas(MsgEditor& ed);
void AddMsgArea(MsgEditor& ed, int& MsgAreaPos);
void InsertMsgArea(MsgEditor& ed, int MsgAreaPos);
void KillMsgArea(MsgAreaList& msgs, int& MsgAreaPos);

void DrawMsgForm(MsgEditor& ed);
// selection is the caller's and is updated; pos is unused while
// EditingDefaults is 1.
void SelectMsgField(MsgEditor& ed, int& selection, int MsgAreaPos);
void EditMsgField(MsgEditor& ed, int selection);
void ChooseMsgAreaType(MsgEditor& ed);

void MoveMsgArea(MsgEditor& ed, int& MsgAreaPos);
void ListMsgAreas(MsgEditor& ed);

}  // namespace qv
