// A file of fixed-size records addressed by record number (1, 2, ...). Every
// store is written through to the file before it returns.
#pragma once

#include <cstddef>
#include <string>

#include "files/dos_files.h"

namespace qv {

class WorkFile {
 public:
  // Opens, or creates, the file; an existing file keeps its content. A name
  // that is a link, or anything but a plain file, is refused.
  void Open(std::string_view name, std::size_t recordSize);
  // Record n into rec; bytes beyond the end of the file read as zero bytes.
  void Load(int n, void* rec);
  // rec as record n, extending the file when n lies beyond its end.
  void Store(int n, const void* rec);
  // The same for count records from n on, in one read or one write: recs
  // holds count records back to back.
  void LoadBlock(int n, int count, void* recs);
  void StoreBlock(int n, int count, const void* recs);
  void Close();
  bool IsOpen() const { return file_.IsOpen(); }
  const std::string& Name() const { return name_; }

 private:
  DosFile file_;
  std::string name_;
  std::size_t recordSize_ = 0;
};

inline constexpr const char* kMsgWorkFile = "mtemp.dat";
inline constexpr const char* kFileWorkFile = "ftemp.dat";

}  // namespace qv
