// Append, insert and kill on the file-area list in ftemp.dat. Each changes
// the work file at once; the control file is written only on a confirmed save.
#include <string>

#include "console/boxes.h"
#include "fileedit/file_editor.h"
#include "records/area_list.h"
#include "records/record_ops.h"
#include "setup/config.h"
#include "shell/app_state.h"

namespace qv {

void AddFileArea(AppState& st, int& FileAreaCount, int& FileAreaPos) {
  if (RefuseFullList(st.con, FileAreaCount, "Nothing was added.")) return;
  ++FileAreaCount;
  // The spare fields keep whatever a leftover record past the list held.
  LoadFileRecord(st, FileAreaCount);
  st.FileRecordBuffer.AreaNum.Set(FileAreaCount);
  ApplyFileDefaults(st);
  StoreFileRecord(st, FileAreaCount);
  FileAreaPos = FileAreaCount;
}

void InsertFileArea(AppState& st, int& FileAreaCount, int FileAreaPos) {
  if (RefuseFullList(st.con, FileAreaCount, "Nothing was added.")) return;
  ShiftAreas(st, kFileAreas, FileAreaPos, FileAreaCount, +1);
  ++FileAreaCount;
  ClearFileRecord(st);
  st.FileRecordBuffer.AreaNum.Set(FileAreaPos);
  ApplyFileDefaults(st);
  StoreFileRecord(st, FileAreaPos);
}

void KillFileArea(AppState& st, int& FileAreaCount, int& FileAreaPos) {
  if (FileAreaCount == 0) return;
  ShiftAreas(st, kFileAreas, FileAreaPos + 1, FileAreaCount, -1);
  // The old last record stays in the file, past the new count.
  --FileAreaCount;
  if (FileAreaPos > FileAreaCount) FileAreaPos = FileAreaCount > 0 ? FileAreaCount : 1;
}

}  // namespace qv
