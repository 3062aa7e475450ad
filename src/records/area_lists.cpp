// The load, store and clear operations on the two record buffers.
#include "records/area_lists.h"

#include <cstring>

namespace qv {

void ClearMsgRecord(MsgAreaList& msgs) {
  std::memset(&msgs.MsgRecordBuffer, ' ', sizeof msgs.MsgRecordBuffer);
  msgs.MsgRecordBuffer.AreaNum.Set(0);
}

void LoadMsgRecord(MsgAreaList& msgs, int n) { msgs.MsgWork.Load(n, &msgs.MsgRecordBuffer); }

void StoreMsgRecord(MsgAreaList& msgs, int n) { msgs.MsgWork.Store(n, &msgs.MsgRecordBuffer); }

// AreaNum is left as it is: every caller sets it before storing.
void ClearFileRecord(FileAreaList& files) {
  char* p = reinterpret_cast<char*>(&files.FileRecordBuffer);
  std::memset(p + sizeof files.FileRecordBuffer.AreaNum, ' ',
              sizeof files.FileRecordBuffer - sizeof files.FileRecordBuffer.AreaNum);
}

void LoadFileRecord(FileAreaList& files, int n) { files.FileWork.Load(n, &files.FileRecordBuffer); }

void StoreFileRecord(FileAreaList& files, int n) { files.FileWork.Store(n, &files.FileRecordBuffer); }

}  // namespace qv
