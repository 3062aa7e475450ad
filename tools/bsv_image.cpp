// The .bsv file form of a screen image, and showing an image on a terminal.
#include <string>

#include "base/cp437.h"
#include "screen_source.h"
#include "terminal/renderer.h"
#include "terminal/screen.h"

namespace qv::bsv {
namespace {

// The header is this byte and three words, segment, offset and length: 1 + 3 * 2 = 7 bytes.
constexpr std::uint8_t kSignature = 0xFD;
constexpr unsigned kColourSegment = 0xB800;

// Low byte first: the bytes 00 B8 give 0xB800. The casts keep bytes from 0x80 up from turning
// negative where char is signed. The caller must have checked that at + 1 is inside the view.
unsigned Word(std::string_view b, std::size_t at) {
  return static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8);
}

// The reverse of Word; bits above the lowest 16 are dropped.
void PutWord(std::string& out, unsigned v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

}  // namespace

std::string EncodeBsv(const Image& image) {
  std::string out;
  out.reserve(kHeaderBytes + kDataBytes);
  out.push_back(static_cast<char>(kSignature));
  PutWord(out, kColourSegment);
  PutWord(out, 0);
  PutWord(out, kDataBytes);
  // Character and attribute alternate, as in text mode video memory.
  for (int i = 0; i < kCells; ++i) {
    out.push_back(static_cast<char>(image.ch[i]));
    out.push_back(static_cast<char>(image.attr[i]));
  }
  return out;
}

Image DecodeBsv(std::string_view bytes) {
  // The size is tested before any header byte is read, and the data size before the loop, so the
  // indexing below stays inside the view.
  if (bytes.size() < kHeaderBytes) throw SourceError("too short for the 7-byte header of a screen image");
  if (static_cast<unsigned char>(bytes[0]) != kSignature)
    throw SourceError("not a screen image: the first byte is " +
                      std::to_string(static_cast<unsigned char>(bytes[0])) + ", not 253");
  if (unsigned seg = Word(bytes, 1); seg != kColourSegment)
    throw SourceError("the segment is " + std::to_string(seg) + ", not 0xB800 (the colour text screen)");
  if (unsigned off = Word(bytes, 3); off != 0)
    throw SourceError("the offset is " + std::to_string(off) + "; only whole-screen images (offset 0) are handled");
  // Only too small a length is refused. With 4096 the first 4000 bytes are decoded and the rest is
  // ignored, as are bytes after the data.
  unsigned len = Word(bytes, 5);
  if (len < kDataBytes)
    throw SourceError("the header names " + std::to_string(len) + " data bytes; a whole screen needs 4000");
  if (bytes.size() < kHeaderBytes + kDataBytes)
    throw SourceError("the file ends after " + std::to_string(bytes.size() - kHeaderBytes) +
                      " of its 4000 data bytes");
  Image image;
  for (int i = 0; i < kCells; ++i) {
    // Cell i starts at 7 + 2 * i, so cell 1 has its character in byte 9 and its attribute in byte
    // 10.
    image.ch[i] = static_cast<std::uint8_t>(bytes[kHeaderBytes + 2 * i]);
    image.attr[i] = static_cast<std::uint8_t>(bytes[kHeaderBytes + 2 * i + 1]);
  }
  return image;
}

// The same coloured lines the program leaves on the terminal when it ends.
std::string RenderAnsi(const Image& image) {
  Screen screen;
  for (int i = 0; i < kCells; ++i) screen.cells[i] = Cell{image.ch[i], image.attr[i]};
  return ScreenAsLines(screen);
}

std::string RenderPlain(const Image& image) {
  std::string out;
  for (int r = 0; r < kRows; ++r) {
    std::string row;
    // A glyph may take several bytes in UTF-8, so the row is built as a string and not by column.
    // Trailing blanks are then cut, and a blank row leaves just its line break.
    for (int c = 0; c < kCols; ++c) row += Cp437Glyph(image.ch[r * kCols + c]);
    while (!row.empty() && row.back() == ' ') row.pop_back();
    out += row + "\n";
  }
  return out;
}

}  // namespace qv::bsv
