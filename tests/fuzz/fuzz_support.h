// What the fuzz targets share: the entry point's declaration, a check that
// holds in every build, a scratch directory of the process's own, and fast
// whole-file writes into it.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

// An invariant of the code under test. It aborts whatever NDEBUG says, so
// libFuzzer saves the input and the replay run fails.
#define QV_FUZZ_CHECK(cond, what) \
  ((cond) ? (void)0 : ::qv::fuzz::Broken(#cond, what, __FILE__, __LINE__))

namespace qv::fuzz {

[[noreturn]] inline void Broken(const char* cond, const char* what, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: %s (%s)\n", file, line, what, cond);
  std::fflush(stderr);
  std::abort();
}

inline std::string_view Bytes(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Entered on the first call and removed when the process exits, so the
// targets name their files relative to it. It lies under TMPDIR.
inline void EnterScratchDir() {
  static std::filesystem::path dir;
  if (!dir.empty()) return;
  std::string tmpl = (std::filesystem::temp_directory_path() / "qvfuzz-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) {
    std::perror("mkdtemp");
    std::abort();
  }
  dir = std::filesystem::absolute(tmpl);  // TMPDIR may be relative
  std::filesystem::current_path(dir);
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  });
}

// The file holds exactly these bytes afterwards. Plain system calls: this
// runs for every input, and streams would cost more than the code under test.
inline void PutFile(const char* name, std::string_view bytes) {
  int fd = ::open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    std::perror(name);
    std::abort();
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) {
      std::perror(name);
      std::abort();
    }
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
}

inline std::uintmax_t FileSize(const char* name) { return std::filesystem::file_size(name); }

// The line ends of a control file as the readers take them: LF, CR LF and a
// lone CR each end a line.
inline int LineEnds(std::string_view file) {
  int n = 0;
  for (std::size_t i = 0; i < file.size(); ++i)
    n += file[i] == '\n' || (file[i] == '\r' && (i + 1 == file.size() || file[i + 1] != '\n'));
  return n;
}

}  // namespace qv::fuzz
