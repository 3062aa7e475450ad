// One file area: 362 bytes, the same in memory and in ftemp.dat.
#pragma once

#include <cstddef>
#include <cstring>

#include "records/fields.h"

namespace qv {

struct FileAreaRecord {
  AreaNumField AreaNum;         // 0
  TextField<30> FileSpare1;     // 2   "AC..." lines; never shown or written
  TextField<30> AreaName;       // 32
  TextField<30> FileSpare2;     // 62  "B..." lines; never shown or written
  TextField<30> FileSpare3;     // 92
  TextField<30> Download;       // 122
  TextField<30> FileAccess;     // 152
  TextField<30> FileBarricade;  // 182
  TextField<30> FileInfo;       // 212
  TextField<30> FileList;       // 242
  TextField<30> FileMenuName;   // 272
  TextField<30> FileOverride;   // 302
  TextField<30> Upload;         // 332
};

inline constexpr std::size_t kFileRecordSize = 362;
static_assert(sizeof(FileAreaRecord) == kFileRecordSize);
static_assert(offsetof(FileAreaRecord, Upload) == 332);

// Every text field blank; AreaNum is left as it is: every caller sets it
// before storing.
inline void ClearFields(FileAreaRecord& rec) {
  char* p = reinterpret_cast<char*>(&rec);
  std::memset(p + sizeof rec.AreaNum, ' ', sizeof rec - sizeof rec.AreaNum);
}

#define QV_FILE_FIELD(name) \
  ::qv::FieldRef { static_cast<std::uint16_t>(offsetof(::qv::FileAreaRecord, name)), \
                   static_cast<std::uint16_t>(sizeof(::qv::FileAreaRecord::name)) }

}  // namespace qv
