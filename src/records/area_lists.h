// An area list: its work file, its one record buffer and its count. Every
// operation on records goes through the buffer. The two kinds differ only
// in their record.
#pragma once

#include <optional>
#include <vector>

#include "files/dos_files.h"
#include "records/file_record.h"
#include "records/later_document.h"
#include "records/toml_document.h"
#include "records/msg_record.h"
#include "records/work_file.h"

namespace qv {

// The form of the control file a list was read from; the codec of that
// form (ctl/area_codec.h) reads, plans and saves the list.
enum class CtlForm : unsigned char { Earlier, Later, Toml };

template <class Record>
struct AreaList {
  WorkFile work;  // mtemp.dat or ftemp.dat
  Record buffer{};
  int count = 0;
  FileIdentity readFrom;  // the control file as the start read it (and each save left it)
  CtlForm form = CtlForm::Earlier;  // chosen when the file was opened
  // Per position (slots[pos - 1]), what the save knows beside the record:
  // the block it was read from, its whole values, whether it was stored
  // since. A position past the table's end holds a new area. Kept when the
  // form's codec asks for them (keepsSlots: a lossless form); the earlier
  // form's save writes from the records alone, and a slot per area would
  // weigh on its start. The later form's document, as the file was read
  // (and each save left it), beside them.
  bool keepsSlots = false;
  std::vector<LaterSlot> slots;
  std::optional<LaterDocument> later;
  std::optional<TomlDocument> toml;  // a board of the fork: its TOML file as read
  // The slot of the record in the buffer: loaded, stored and cleared with
  // it, so a form's whole values are kept or dropped with its other changes.
  LaterSlot bufferSlot;
};

using MsgAreaList = AreaList<MsgAreaRecord>;
using FileAreaList = AreaList<FileAreaRecord>;


// The slot of position pos (1, 2, ...); a new area's past the table.
template <class Record>
const LaterSlot& SlotAt(const AreaList<Record>& list, int pos) {
  static const LaterSlot kNew;
  auto i = static_cast<std::size_t>(pos - 1);
  return pos >= 1 && i < list.slots.size() ? list.slots[i] : kNew;
}

// The same to change, the table grown to reach it.
template <class Record>
LaterSlot& SlotFor(AreaList<Record>& list, int pos) {
  auto i = static_cast<std::size_t>(pos - 1);
  if (i >= list.slots.size()) list.slots.resize(i + 1);
  return list.slots[i];
}

// The bytes of the file as read (or as the last save left it), where the
// list's form keeps them; nullptr for the earlier form, which keeps none.
template <class Record>
const std::string* BytesRead(const AreaList<Record>& list) {
  return list.later ? &list.later->bytes : list.toml ? &list.toml->bytes : nullptr;
}

template <class Record>
void LoadRecord(AreaList<Record>& list, int n) {
  list.work.Load(n, &list.buffer);
  if (list.keepsSlots) list.bufferSlot = SlotAt(list, n);
}

// Every store is an edit as far as the save knows: only the readers and the
// save itself mark an area as read.
template <class Record>
void StoreRecord(AreaList<Record>& list, int n) {
  list.work.Store(n, &list.buffer);
  if (list.keepsSlots) {
    list.bufferSlot.edited = true;
    SlotFor(list, n) = list.bufferSlot;
  }
}

// What a clear leaves differs by kind: see ClearFields beside each record.
// A cleared record is a new area's.
template <class Record>
void ClearRecord(AreaList<Record>& list) {
  ClearFields(list.buffer);
  if (list.keepsSlots) list.bufferSlot = {};
}

}  // namespace qv
