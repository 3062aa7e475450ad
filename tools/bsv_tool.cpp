// bsvtool: compiles screen-image sources into .bsv files, decompiles .bsv
// files into sources, and shows either on a terminal.
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "screen_source.h"

namespace {

using namespace qv::bsv;

constexpr const char* kUsage =
    "usage: bsvtool compile SOURCE OUT.bsv\n"
    "       bsvtool decompile IN.bsv OUT|- [--like SOURCE]\n"
    "       bsvtool show FILE [--plain]\n"
    "FILE is a .bsv image or a source; '-' writes the source to standard output.\n"
    "--like keeps the legend codes and comments of an existing source.\n";

std::string ReadAll(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) throw SourceError("cannot open " + path);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

void WriteAll(const std::string& path, const std::string& bytes) {
  if (path == "-") {
    std::cout << bytes;
    return;
  }
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  f.close();
  if (!f) throw SourceError("cannot write " + path);
}

// Errors carry the file's name in front, as compilers print them.
template <class F>
auto InFile(const std::string& path, F f) {
  try {
    return f();
  } catch (const SourceError& e) {
    throw SourceError(path + ": " + e.what());
  }
}

Image LoadAny(const std::string& path) {
  std::string bytes = ReadAll(path);
  return InFile(path, [&] {
    bool isImage = !bytes.empty() && static_cast<unsigned char>(bytes[0]) == 0xFD;
    return isImage ? DecodeBsv(bytes) : ParseSource(bytes).image;
  });
}

int Run(const std::vector<std::string>& a) {
  if (a.size() == 3 && a[0] == "compile") {
    std::string text = ReadAll(a[1]);
    Image image = InFile(a[1], [&] { return ParseSource(text).image; });
    WriteAll(a[2], EncodeBsv(image));
    return 0;
  }
  if ((a.size() == 3 || (a.size() == 5 && a[3] == "--like")) && a[0] == "decompile") {
    std::string bytes = ReadAll(a[1]);
    Image image = InFile(a[1], [&] { return DecodeBsv(bytes); });
    if (a.size() == 3) {
      WriteAll(a[2], FormatSource(image));
    } else {
      std::string text = ReadAll(a[4]);
      Source model = InFile(a[4], [&] { return ParseSource(text); });
      WriteAll(a[2], FormatSource(image, &model));
    }
    return 0;
  }
  if ((a.size() == 2 || (a.size() == 3 && a[2] == "--plain")) && a[0] == "show") {
    Image image = LoadAny(a[1]);
    std::cout << (a.size() == 3 ? RenderPlain(image) : RenderAnsi(image));
    return 0;
  }
  std::cerr << kUsage;
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const SourceError& e) {
    std::cerr << "bsvtool: " << e.what() << "\n";
    return 1;
  }
}
