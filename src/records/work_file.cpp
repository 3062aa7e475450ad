// Fixed-size records over a DosFile, addressed from 1.
#include "records/work_file.h"

#include <cstring>

#include "platform/failure.h"

namespace qv {

void WorkFile::Open(std::string_view name, std::size_t recordSize) {
  file_ = DosFile::OpenReadWrite(name);
  name_ = std::string(name);
  recordSize_ = recordSize;
}

void WorkFile::Load(int n, void* rec) {
  if (n < 1) Fail("Bad record number", name_);
  auto pos = static_cast<std::uint64_t>(n - 1) * recordSize_;
  std::size_t got = file_.ReadAt(pos, rec, recordSize_);
  // A record that lies (partly) beyond the end reads as zero bytes there.
  std::memset(static_cast<char*>(rec) + got, 0, recordSize_ - got);
}

// pwrite puts the bytes into the file before returning; nothing is kept back.
void WorkFile::Store(int n, const void* rec) {
  if (n < 1) Fail("Bad record number", name_);
  auto pos = static_cast<std::uint64_t>(n - 1) * recordSize_;
  file_.WriteAt(pos, rec, recordSize_);
}

void WorkFile::Close() { file_.Close(); }

}  // namespace qv
