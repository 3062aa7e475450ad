// Helpers for tests: reading the screen as text, a fresh working directory,
// whole files as bytes, and blank screen images.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include <string_view>

#include <gtest/gtest.h>

#include "base/failure.h"
#include "terminal/screen.h"

namespace qv::test {

// The Failure an action throws; fails the test when it throws nothing.
template <typename F>
Failure FailureOf(F&& action) {
  try {
    action();
  } catch (const Failure& f) {
    return f;
  }
  ADD_FAILURE() << "no failure";
  return Failure("");
}

// The character bytes of cells (row, col) to (row, col + len - 1).
inline std::string TextAt(const Screen& s, int row, int col, int len) {
  std::string out;
  for (int c = col; c < col + len && c <= kCols; ++c) out.push_back(static_cast<char>(s.at(row, c).ch));
  return out;
}

inline std::string RowText(const Screen& s, int row) { return TextAt(s, row, 1, kCols); }

// Rows from to to, each without the blanks at its end.
inline std::vector<std::string> TrimmedRows(const Screen& s, int from, int to) {
  std::vector<std::string> out;
  for (int r = from; r <= to; ++r) {
    std::string t = RowText(s, r);
    out.push_back(t.substr(0, t.find_last_not_of(' ') + 1));
  }
  return out;
}

inline std::uint8_t AttrAt(const Screen& s, int row, int col) { return s.at(row, col).attr; }

// True when every cell of the stretch has the attribute.
inline bool AttrsAre(const Screen& s, int row, int col, int len, std::uint8_t attr) {
  for (int c = col; c < col + len; ++c)
    if (s.at(row, c).attr != attr) return false;
  return true;
}

// Rows as text, one per line, for failure messages: bytes below 32 and above
// 126 show as '.'.
inline std::string DumpScreen(const Screen& s, int fromRow = 1, int toRow = kRows) {
  std::string out;
  for (int r = fromRow; r <= toRow; ++r) {
    out += (r < 10 ? " " : "") + std::to_string(r) + "|";
    for (int c = 1; c <= kCols; ++c) {
      unsigned char ch = s.at(r, c).ch;
      out.push_back(ch >= 32 && ch < 127 ? static_cast<char>(ch) : '.');
    }
    out += "|\n";
  }
  return out;
}

inline void WriteFile(const std::filesystem::path& p, std::string_view bytes) {
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// A whole-screen image of one character in one attribute.
inline std::string BlankImage(char ch = ' ', std::uint8_t attr = 0x07) {
  std::string img = {'\xFD', '\x00', '\xB8', '\x00', '\x00', '\xA0', '\x0F'};  // 0xB800:0, 4000 bytes
  for (int i = 0; i < kRows * kCols; ++i) {
    img.push_back(ch);
    img.push_back(static_cast<char>(attr));
  }
  return img;
}

// The ten screen images as blank images in the current directory.
inline void WriteBlankImages() {
  for (const char* n : {"top.bsv", "main.bsv", "goodbye.bsv", "setup.bsv", "msg.bsv", "medit.bsv",
                        "mmove.bsv", "file.bsv", "fmove.bsv", "help.bsv"})
    WriteFile(n, BlankImage());
}

// A fresh, empty working directory for the life of the object.
class TempDir {
 public:
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "qvtest-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) std::abort();
    path_ = tmpl;
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
  ~TempDir() {
    std::filesystem::current_path(old_);
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_, old_;
};

}  // namespace qv::test
