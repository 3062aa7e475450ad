// Append, insert and kill on the file-area list in ftemp.dat. Each changes
// the work file at once; the control file is written only on a confirmed save.
#include <string>

#include "areaedit/area_screens.h"
#include "console/boxes.h"
#include "fileedit/file_editor.h"

namespace qv {

void AddFileArea(FileEditor& ed, int& FileAreaPos) {
  int& FileAreaCount = ed.files.FileAreaCount;
  if (RefuseFullList(ed.con, FileAreaCount, "Nothing was added.")) return;
  ++FileAreaCount;
  // The spare fields keep whatever a leftover record past the list held.
  LoadFileRecord(ed.files, FileAreaCount);
  ed.files.FileRecordBuffer.AreaNum.Set(FileAreaCount);
  ApplyFileDefaults(ed.cfg, ed.files.FileRecordBuffer);
  StoreFileRecord(ed.files, FileAreaCount);
  FileAreaPos = FileAreaCount;
}

void InsertFileArea(FileEditor& ed, int FileAreaPos) {
  int& FileAreaCount = ed.files.FileAreaCount;
  if (RefuseFullList(ed.con, FileAreaCount, "Nothing was added.")) return;
  ShiftAreas(ed.files, FileAreaPos, FileAreaCount, +1);
  ++FileAreaCount;
  ClearFileRecord(ed.files);
  ed.files.FileRecordBuffer.AreaNum.Set(FileAreaPos);
  ApplyFileDefaults(ed.cfg, ed.files.FileRecordBuffer);
  StoreFileRecord(ed.files, FileAreaPos);
}

void KillFileArea(FileAreaList& files, int& FileAreaPos) {
  int& FileAreaCount = files.FileAreaCount;
  if (FileAreaCount == 0) return;
  ShiftAreas(files, FileAreaPos + 1, FileAreaCount, -1);
  // The old last record stays in the file, past the new count.
  --FileAreaCount;
  if (FileAreaPos > FileAreaCount) FileAreaPos = FileAreaCount > 0 ? FileAreaCount : 1;
}

}  // namespace qv
