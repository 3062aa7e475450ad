// Screen images in two forms: the .bsv file the program loads, and a text
// source a person edits (a legend, a text layer and a colour layer; the
// format is described in screens/README.md).
#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace qv::bsv {

inline constexpr int kRows = 25;
inline constexpr int kCols = 80;
inline constexpr int kCells = kRows * kCols;
inline constexpr int kDataBytes = kCells * 2;
inline constexpr int kHeaderBytes = 7;

// A bad source or image. The text names the line (and column) at fault.
struct SourceError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A whole screen: (character, attribute) per cell, row by row.
struct Image {
  std::array<std::uint8_t, kCells> ch{};
  std::array<std::uint8_t, kCells> attr{};
  bool operator==(const Image&) const = default;
};

struct LegendEntry {
  char32_t code = 0;
  std::uint8_t attr = 0;
  std::string comment;  // text after '#', without the '#' and leading blanks
};

// A parsed source: the image plus what a person wrote around it, so that a
// later decompile can keep the same codes and comments.
struct Source {
  std::vector<std::string> header;  // the '#' lines before "legend", verbatim
  std::vector<LegendEntry> legend;
  Image image;
};

// The 4007 bytes of a whole-screen image file.
std::string EncodeBsv(const Image& image);
// Pre: bytes is the content of a .bsv file. Only whole-screen images (segment
// 0xB800, offset 0, at least 4000 data bytes) are accepted; bytes past the
// first 4000 are never shown, so they are dropped.
Image DecodeBsv(std::string_view bytes);

Source ParseSource(std::string_view text);
// The source text of an image. With a model, its header and legend are kept
// (codes and comments as they stand) and only attributes it lacks get new
// codes; without one, codes are handed out in order of first appearance.
std::string FormatSource(const Image& image, const Source* model = nullptr);

// The screen for a terminal: ANSI colours, or the glyphs alone with trailing
// blanks dropped.
std::string RenderAnsi(const Image& image);
std::string RenderPlain(const Image& image);

}  // namespace qv::bsv
