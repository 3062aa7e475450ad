// Replays saved inputs through a fuzz target without libFuzzer: every file
// of every folder named on the command line (README files aside), each
// through LLVMFuzzerTestOneInput once. A broken invariant or a sanitizer
// finding ends the run as it would under the fuzzer.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_support.h"

namespace fs = std::filesystem;

namespace {

struct Input {
  std::string name;
  std::string bytes;
};

bool IsReadme(const fs::path& p) { return p.filename().string().rfind("README", 0) == 0; }

// Every input read before the first runs: a target may change directory.
bool Collect(const fs::path& arg, std::vector<Input>& out) {
  std::error_code ec;
  std::vector<fs::path> files;
  if (fs::is_directory(arg, ec)) {
    for (const fs::directory_entry& e : fs::directory_iterator(arg))
      if (e.is_regular_file() && !IsReadme(e.path())) files.push_back(e.path());
    std::sort(files.begin(), files.end());
  } else if (fs::is_regular_file(arg, ec)) {
    files.push_back(arg);
  } else {
    std::fprintf(stderr, "%s: no such file or folder\n", arg.c_str());
    return false;
  }
  for (const fs::path& f : files) {
    std::ifstream in(f, std::ios::binary);
    out.push_back({f.string(), std::string(std::istreambuf_iterator<char>(in), {})});
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FOLDER|FILE...\n", argv[0]);
    return 2;
  }
  std::vector<Input> inputs;
  for (int i = 1; i < argc; ++i)
    if (!Collect(argv[i], inputs)) return 2;
  if (inputs.empty()) {
    std::fprintf(stderr, "%s: nothing to replay\n", argv[0]);
    return 1;
  }
  for (const Input& in : inputs) {
    std::fprintf(stderr, "replay %s\n", in.name.c_str());
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(in.bytes.data()), in.bytes.size());
  }
  std::printf("%zu inputs replayed\n", inputs.size());
  return 0;
}
