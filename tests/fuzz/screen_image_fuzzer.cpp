// A screen image file as any bytes: any header, any length.
//
// Held: only the cells the header addresses change, each to its byte from
// the file (as much of the data as the file holds, and only what lies
// within the 4000 bytes shown); nothing else in the console moves; a file
// too short for its header's length is refused after its bytes are shown,
// and a header that names no display memory is refused with the screen
// untouched. The console lives on the heap on its own, so a write before
// the screen is a heap overflow that AddressSanitizer reports.
#include <algorithm>
#include <memory>

#include "base/failure.h"
#include "console/console.h"
#include "fuzz_support.h"

namespace {

constexpr std::size_t kHeader = 7;
constexpr long kScreenBytes = qv::kRows * qv::kCols * 2;

unsigned Word(const std::uint8_t* p) { return p[0] | (p[1] << 8); }

// The screen the loader must leave: the data bytes at their addresses.
// False when the header names no display memory.
bool Expected(const std::uint8_t* data, std::size_t size, qv::Screen& s) {
  if (size < kHeader || data[0] != 253) return false;
  unsigned segment = Word(data + 1);
  if (segment < 0xB000 || segment > 0xBFFF) return false;
  long start = (static_cast<long>(segment) - 0xB800) * 16 + Word(data + 3);
  std::size_t shown = std::min<std::size_t>(Word(data + 5), size - kHeader);
  for (std::size_t k = 0; k < shown; ++k) {
    long at = start + static_cast<long>(k);
    if (at < 0 || at >= kScreenBytes) continue;
    qv::Cell& c = s.cells[static_cast<std::size_t>(at / 2)];
    (at % 2 == 0 ? c.ch : c.attr) = data[kHeader + k];
  }
  return true;
}

// A screen no image leaves by chance: every cell differs from its neighbours.
void Fill(qv::Screen& s) {
  for (std::size_t i = 0; i < s.cells.size(); ++i)
    s.cells[i] = qv::Cell{static_cast<std::uint8_t>(i * 7), static_cast<std::uint8_t>(i >> 3)};
  s.cursorRow = 13;
  s.cursorCol = 41;
  s.cursorVisible = false;
  s.border = 5;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qv::fuzz::EnterScratchDir();
  qv::fuzz::PutFile("image.bsv", qv::fuzz::Bytes(data, size));

  auto con = std::make_unique<qv::Console>();
  Fill(con->screen);
  con->fg = 14;
  con->bg = 1;
  qv::Screen want = con->screen;
  const bool addressed = Expected(data, size, want);
  bool refused = false;
  try {
    qv::LoadScreenImage(*con, "image.bsv");
  } catch (const qv::Failure& f) {
    QV_FUZZ_CHECK(f.text == "Bad file mode", "an image is refused only as a bad file");
    refused = true;
  }
  QV_FUZZ_CHECK(con->screen == want, "the image changes exactly the cells it addresses");
  QV_FUZZ_CHECK(con->fg == 14 && con->bg == 1 && con->io == nullptr, "the image leaves the console alone");
  const bool complete = addressed && size - kHeader >= Word(data + 5);
  QV_FUZZ_CHECK(refused == !complete, "an image is refused exactly when it is bad or cut short");
  return 0;
}
