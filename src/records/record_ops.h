// The record operations on the one buffer of each kind.
#pragma once

namespace qv {

struct AppState;

void ClearMsgRecord(AppState& st);   // AreaNum 0, every other byte a blank
void LoadMsgRecord(AppState& st, int n);
void StoreMsgRecord(AppState& st, int n);

void ClearFileRecord(AppState& st);  // every text field blank; AreaNum unchanged
void LoadFileRecord(AppState& st, int n);
void StoreFileRecord(AppState& st, int n);

}  // namespace qv
