// Loading a screen image file: a 7-byte header (signature 253, segment,
// offset, length, little-endian) and then the bytes of text-screen memory.
#include <cstdint>
#include <string>
#include <vector>

#include "base/failure.h"
#include "console/console.h"
#include "files/dos_files.h"

namespace qv {

namespace {

constexpr std::size_t kHeaderSize = 7;
constexpr std::uint8_t kSignature = 253;
constexpr long kScreenBytes = kRows * kCols * 2;

// The colour text screen starts at 0xB800:0. Segments 0xB000 to 0xBFFF all
// address the same display memory window, so a header that names the screen
// through another segment (0xB000:0x8000, say) still lands where it would on
// a PC; bytes outside the 4000 shown are dropped. A segment outside that
// window does not describe display memory at all: "Bad file mode".
constexpr unsigned kScreenSegment = 0xB800;
constexpr unsigned kWindowFirst = 0xB000, kWindowLast = 0xBFFF;

unsigned Word(const std::uint8_t* p) { return p[0] | (p[1] << 8); }

// Reads until n bytes or the end of the file.
std::size_t ReadFully(DosFile& f, std::uint8_t* buf, std::size_t n) {
  std::size_t got = 0;
  while (got < n) {
    std::size_t r = f.Read(buf + got, n - got);
    if (r == 0) break;
    got += r;
  }
  return got;
}

void PlaceBytes(Screen& s, long start, const std::uint8_t* data, std::size_t n) {
  for (std::size_t k = 0; k < n; ++k) {
    long at = start + static_cast<long>(k);
    if (at < 0 || at >= kScreenBytes) continue;
    Cell& cell = s.cells[static_cast<std::size_t>(at / 2)];
    (at % 2 == 0 ? cell.ch : cell.attr) = data[k];
  }
}

}  // namespace

void LoadScreenImage(Console& con, std::string_view fileName) {
  const std::string name(fileName);
  DosFile f = DosFile::OpenRead(fileName);
  std::uint8_t header[kHeaderSize];
  if (ReadFully(f, header, kHeaderSize) < kHeaderSize || header[0] != kSignature)
    Fail("Bad file mode", name);
  unsigned segment = Word(header + 1);
  if (segment < kWindowFirst || segment > kWindowLast) Fail("Bad file mode", name);
  long start = (static_cast<long>(segment) - kScreenSegment) * 16 + Word(header + 3);
  std::size_t length = Word(header + 5);

  std::vector<std::uint8_t> data(length);
  std::size_t got = ReadFully(f, data.data(), length);
  PlaceBytes(con.screen, start, data.data(), got);
  if (con.io) con.io->Changed(con.screen);
  if (got < length) Fail("Bad file mode", name);
  f.Close();
}

}  // namespace qv
