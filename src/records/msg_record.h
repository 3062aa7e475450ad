// One message area: 337 bytes, the same in memory and in mtemp.dat.
#pragma once

#include <cstddef>
#include <cstring>

#include "records/fields.h"

namespace qv {

// Work-file loads and stores copy this struct as raw bytes, so the order and width of its fields
// are the file layout. ClearFields makes a blank record, and QV_MSG_FIELD describes one field by
// its place and width.
struct MsgAreaRecord {
  AreaNumField AreaNum;      // 0   >0 live area (its own position), 0 empty slot
  TextField<30> MsgSpare;    // 2
  FlagField Alias;           // 32
  TextField<30> AreaName;    // 33
  FlagField Anonymous;       // 63
  TextField<30> Path;        // 64
  FlagField Conference;      // 94
  FlagField EchoMail;        // 95
  FlagField HighBitAllowed;  // 96
  FlagField Local;           // 97
  FlagField Matrix;          // 98  shown as NetMail
  TextField<30> MsgAccess;     // 99
  TextField<30> MsgBarricade;  // 129
  TextField<30> MsgInfo;       // 159
  TextField<30> MsgMenuName;   // 189
  TextField<30> MsgName;       // 219
  TextField<30> MsgOverride;   // 249
  FlagField NoRealNameKludge;  // 279
  TextField<30> Origin;        // 280
  FlagField MsgSpareFlag;      // 310
  FlagField PrivateOnly;       // 311
  FlagField PublicAndPrivate;  // 312
  FlagField PublicOnly;        // 313
  FlagField ReadOnly;          // 314
  TextField<3> RenumDays;      // 315
  TextField<3> RenumMax;       // 318
  TextField<15> Type;          // 321
  FlagField UseRealName;       // 336
};

inline constexpr std::size_t kMsgRecordSize = 337;
// An odd size also rules out padding: a field type aligned to two bytes or more would make the
// size even and stop the build.
static_assert(sizeof(MsgAreaRecord) == kMsgRecordSize);
// Catches width changes ahead of Origin that cancel out in the total.
static_assert(offsetof(MsgAreaRecord, Origin) == 280);
static_assert(offsetof(MsgAreaRecord, UseRealName) == 336);

// AreaNum 0, every other byte a blank.
inline void ClearFields(MsgAreaRecord& rec) {
  std::memset(&rec, ' ', sizeof rec);
  // Must follow the fill, which has put blanks into AreaNum too.
  rec.AreaNum.Set(0);
}

// For example, Origin gives offset 280 and width 30.
#define QV_MSG_FIELD(name) \
  ::qv::FieldRef { static_cast<std::uint16_t>(offsetof(::qv::MsgAreaRecord, name)), \
                   static_cast<std::uint16_t>(sizeof(::qv::MsgAreaRecord::name)) }

}  // namespace qv
