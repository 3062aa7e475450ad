// The real board among the samples: the first folder (by name) below the
// samples' directory that holds both control files; empty when there is none,
// for the tests to skip.
#pragma once

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace qv::test {

inline std::filesystem::path SampleBoard(const std::filesystem::path& samples) {
  std::vector<std::filesystem::path> boards;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(samples, ec))
    if (std::filesystem::exists(e.path() / "msgarea.ctl") && std::filesystem::exists(e.path() / "filearea.ctl"))
      boards.push_back(e.path());
  std::sort(boards.begin(), boards.end());
  return boards.empty() ? std::filesystem::path() : boards.front();
}

}  // namespace qv::test
