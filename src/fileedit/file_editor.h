// The file-area editor: browser, form and field editing, move.
#pragma once

#include "config/config.h"
#include "console/console.h"
#include "records/area_lists.h"

namespace qv {

// What the file-area screens work on; as the message editor's.
struct FileEditor {
  Console& con;
  Config& cfg;
  FileAreaList& files;
};

void BrowseFileAreas(FileEditor& ed);
void AddFileArea(FileEditor& ed, int& FileAreaPos);
void InsertFileArea(FileEditor& ed, int FileAreaPos);
void KillFileArea(FileAreaList& files, int& FileAreaPos);

void DrawFileForm(FileEditor& ed);
// Starts on the first field every time; pos is unused while EditingDefaults is 1.
void SelectFileField(FileEditor& ed, int FileAreaPos);
void EditFileField(FileEditor& ed, int selection);

void MoveFileArea(FileEditor& ed, int& FileAreaPos);

}  // namespace qv
