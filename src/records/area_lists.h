// An area list: its work file, its one record buffer and its count. Every
// operation on records goes through the buffer. The two kinds differ only
// in their record.
#pragma once

#include "files/dos_files.h"
#include "records/file_record.h"
#include "records/msg_record.h"
#include "records/work_file.h"

namespace qv {

template <class Record>
struct AreaList {
  WorkFile work;  // mtemp.dat or ftemp.dat
  Record buffer{};
  int count = 0;
  FileIdentity readFrom;  // the control file as the start read it (and each save left it)
};

using MsgAreaList = AreaList<MsgAreaRecord>;
using FileAreaList = AreaList<FileAreaRecord>;

template <class Record>
void LoadRecord(AreaList<Record>& list, int n) {
  list.work.Load(n, &list.buffer);
}

template <class Record>
void StoreRecord(AreaList<Record>& list, int n) {
  list.work.Store(n, &list.buffer);
}

// What a clear leaves differs by kind: see ClearFields beside each record.
template <class Record>
void ClearRecord(AreaList<Record>& list) {
  ClearFields(list.buffer);
}

}  // namespace qv
