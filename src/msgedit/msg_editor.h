// The message-area editor: browser, form, field selection and editing, move, list.
#pragma once

namespace qv {

struct AppState;

void BrowseMsgAreas(AppState& st, int& MsgAreaCount);
void AddMsgArea(AppState& st, int& MsgAreaCount, int& MsgAreaPos);
void InsertMsgArea(AppState& st, int& MsgAreaCount, int MsgAreaPos);
void KillMsgArea(AppState& st, int& MsgAreaCount, int& MsgAreaPos);

void DrawMsgForm(AppState& st, int count);
// selection is the caller's and is updated; count and pos are unused while
// EditingDefaults is 1.
void SelectMsgField(AppState& st, int& selection, int MsgAreaCount, int MsgAreaPos);
void EditMsgField(AppState& st, int selection);
void ChooseMsgAreaType(AppState& st);

void MoveMsgArea(AppState& st, int& MsgAreaCount, int& MsgAreaPos);
void ListMsgAreas(AppState& st, int MsgAreaCount);

}  // namespace qv
