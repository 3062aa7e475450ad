// The file-area editor: browser, form and field editing, move.
#pragma once

#include <string_view>

namespace qv {

struct AppState;

void BrowseFileAreas(AppState& st, int& FileAreaCount);
void AddFileArea(AppState& st, int& FileAreaCount, int& FileAreaPos);
void InsertFileArea(AppState& st, int& FileAreaCount, int FileAreaPos);
void KillFileArea(AppState& st, int& FileAreaCount, int& FileAreaPos);

void DrawFileForm(AppState& st, int count);
// Starts on the first field every time; count and pos are unused while
// EditingDefaults is 1.
void SelectFileField(AppState& st, int FileAreaCount, int FileAreaPos);
void EditFileField(AppState& st, int selection);

void MoveFileArea(AppState& st, int& FileAreaCount, int& FileAreaPos);

}  // namespace qv
