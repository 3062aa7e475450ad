// bsvtool (installed as quorvel-screens): compiles screen-image sources into
// .bsv files, decompiles .bsv files into sources, and shows either on a
// terminal. Its messages carry the name it was started under.
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "screen_source.h"

namespace {

using namespace qv::bsv;

#ifndef QV_VERSION
#error "QV_VERSION must carry the project version"
#endif

std::string Usage(const std::string& me) {
  return "usage: " + me + " compile SOURCE OUT.bsv\n"
         "       " + me + " decompile IN.bsv OUT|- [--like SOURCE]\n"
         "       " + me + " show FILE [--plain]\n"
         "       " + me + " --help | --version\n"
         "FILE is a .bsv image or a source; '-' writes the source to standard output.\n"
         "--like keeps the legend codes and comments of an existing source.\n";
}

std::string ReadAll(const std::string& path) {
  // Binary mode keeps line ends and image bytes as they are on every platform. An empty file gives
  // an empty string, not an error.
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
  // Closed before the test because a write error may show only when the buffer is flushed.
  f.close();
  if (!f) throw SourceError("cannot write " + path);
}

// Errors carry the file's name in front, as compilers print them.
template <class F>
auto InFile(const std::string& path, F f) {
  // Wraps only parsing and decoding. ReadAll and WriteAll name the path in their own messages, and
  // inside this wrapper it would appear twice.
  try {
    return f();
  } catch (const SourceError& e) {
    throw SourceError(path + ": " + e.what());
  }
}

Image LoadAny(const std::string& path) {
  std::string bytes = ReadAll(path);
  return InFile(path, [&] {
    // The first byte alone decides, so a damaged image still gets the image decoder's error and
    // not a source error. An empty file goes to the source parser.
    bool isImage = !bytes.empty() && static_cast<unsigned char>(bytes[0]) == 0xFD;
    return isImage ? DecodeBsv(bytes) : ParseSource(bytes).image;
  });
}

int Run(const std::string& me, const std::vector<std::string>& a) {
  // Each branch tests the number of arguments before it reads one, so no index goes past the end.
  // Success returns 0, a wrong call 2, and a SourceError ends in main with 1.
  if (a.size() == 1 && (a[0] == "--help" || a[0] == "-h")) {
    std::cout << Usage(me);
    return 0;
  }
  if (a.size() == 1 && a[0] == "--version") {
    std::cout << me << " " << QV_VERSION << "\n";
    return 0;
  }
  if (a.size() == 3 && a[0] == "compile") {
    std::string text = ReadAll(a[1]);
    // Parsed in full before the output is opened, so an error in the source leaves an existing OUT
    // file untouched.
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
      // The model is read and parsed before WriteAll truncates the output, so OUT and the --like
      // source may be the same file.
      std::string text = ReadAll(a[4]);
      Source model = InFile(a[4], [&] { return ParseSource(text); });
      WriteAll(a[2], FormatSource(image, &model));
    }
    return 0;
  }
  if ((a.size() == 2 || (a.size() == 3 && a[2] == "--plain")) && a[0] == "show") {
    Image image = LoadAny(a[1]);
    // Three arguments can only mean --plain here, as the condition above has tested the third.
    std::cout << (a.size() == 3 ? RenderPlain(image) : RenderAnsi(image));
    return 0;
  }
  std::cerr << Usage(me);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string me = argc > 0 ? argv[0] : "bsvtool";
  // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole name stays;
  // "/usr/bin/bsvtool" becomes "bsvtool".
  me = me.substr(me.find_last_of('/') + 1);
  try {
    // With argc 0 both ends of the range are argv, which gives an empty list and so the usage
    // text.
    return Run(me, std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
  } catch (const SourceError& e) {
    std::cerr << me << ": " << e.what() << "\n";
    return 1;
  }
}
