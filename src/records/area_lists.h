// The two area lists. Each is its work file, its one record buffer and its
// count; every operation on records goes through the buffer.
#pragma once

#include "records/file_record.h"
#include "records/msg_record.h"
#include "records/work_file.h"

namespace qv {

struct MsgAreaList {
  WorkFile MsgWork;  // mtemp.dat
  MsgAreaRecord MsgRecordBuffer{};
  int MsgAreaCount = 0;
  FileIdentity CtlRead;  // msgarea.ctl as the start read it (and each save left it)
};

struct FileAreaList {
  WorkFile FileWork;  // ftemp.dat
  FileAreaRecord FileRecordBuffer{};
  int FileAreaCount = 0;
  FileIdentity CtlRead;  // filearea.ctl as the start read it (and each save left it)
};

void ClearMsgRecord(MsgAreaList& msgs);  // AreaNum 0, every other byte a blank
void LoadMsgRecord(MsgAreaList& msgs, int n);
void StoreMsgRecord(MsgAreaList& msgs, int n);

void ClearFileRecord(FileAreaList& files);  // every text field blank; AreaNum unchanged
void LoadFileRecord(FileAreaList& files, int n);
void StoreFileRecord(FileAreaList& files, int n);

}  // namespace qv
