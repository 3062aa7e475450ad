// A board for the commands' benchmarks: a scratch directory of its own with
// the demo board's quorvel.cfg (Maximus directory max\), max/ and tmp/, and
// TMPDIR pointing there for its life; the bench writes the control files.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/test_support.h"

namespace qv::bench {

struct ScratchBoard {
  static void Put(const std::string& name, const std::string& content) {
    std::ofstream(name, std::ios::binary) << content;
  }

  std::string oldTmp = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
  qv::test::TempDir dir;
  ScratchBoard() {
    std::filesystem::create_directory("max");
    std::filesystem::create_directory("tmp");
    std::filesystem::copy_file(std::filesystem::path(QV_SOURCE_DIR) / "demo" / "quorvel.cfg", "quorvel.cfg");
    ::setenv("TMPDIR", (dir.path() / "tmp").c_str(), 1);
  }
  ~ScratchBoard() {
    if (oldTmp.empty()) ::unsetenv("TMPDIR");
    else ::setenv("TMPDIR", oldTmp.c_str(), 1);
  }
  ScratchBoard(const ScratchBoard&) = delete;
  ScratchBoard& operator=(const ScratchBoard&) = delete;
};

}  // namespace qv::bench
