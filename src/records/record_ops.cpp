// The load, store and clear operations on the two record buffers.
#include "records/record_ops.h"

#include <cstring>

#include "shell/app_state.h"

namespace qv {

void ClearMsgRecord(AppState& st) {
  std::memset(&st.MsgRecordBuffer, ' ', sizeof st.MsgRecordBuffer);
  st.MsgRecordBuffer.AreaNum.Set(0);
}

void LoadMsgRecord(AppState& st, int n) { st.MsgWork.Load(n, &st.MsgRecordBuffer); }

void StoreMsgRecord(AppState& st, int n) { st.MsgWork.Store(n, &st.MsgRecordBuffer); }

// AreaNum is left as it is: every caller sets it before storing.
void ClearFileRecord(AppState& st) {
  char* p = reinterpret_cast<char*>(&st.FileRecordBuffer);
  std::memset(p + sizeof st.FileRecordBuffer.AreaNum, ' ',
              sizeof st.FileRecordBuffer - sizeof st.FileRecordBuffer.AreaNum);
}

void LoadFileRecord(AppState& st, int n) { st.FileWork.Load(n, &st.FileRecordBuffer); }

void StoreFileRecord(AppState& st, int n) { st.FileWork.Store(n, &st.FileRecordBuffer); }

}  // namespace qv
