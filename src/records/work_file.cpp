// Fixed-size records over a DosFile, addressed from 1.
#include "records/work_file.h"

#include <cstring>

#include "base/failure.h"

namespace qv {

void WorkFile::Open(std::string_view name, std::size_t recordSize) {
  file_ = DosFile::OpenPlain(name);
  name_ = std::string(name);
  recordSize_ = recordSize;
}

void WorkFile::Load(int n, void* rec) { LoadBlock(n, 1, rec); }

void WorkFile::Store(int n, const void* rec) { StoreBlock(n, 1, rec); }

void WorkFile::LoadBlock(int n, int count, void* recs) {
  if (n < 1 || count < 0) Fail("Bad record number", name_);
  auto pos = static_cast<std::uint64_t>(n - 1) * recordSize_;
  std::size_t size = static_cast<std::size_t>(count) * recordSize_;
  std::size_t got = file_.ReadAt(pos, recs, size);
  // Records that lie (partly) beyond the end read as zero bytes there.
  std::memset(static_cast<char*>(recs) + got, 0, size - got);
}

// pwrite puts the bytes into the file before returning; nothing is kept back.
void WorkFile::StoreBlock(int n, int count, const void* recs) {
  if (n < 1 || count < 0) Fail("Bad record number", name_);
  auto pos = static_cast<std::uint64_t>(n - 1) * recordSize_;
  file_.WriteAt(pos, recs, static_cast<std::size_t>(count) * recordSize_);
}

void WorkFile::Close() { file_.Close(); }

}  // namespace qv
