// Bytes the renderer sends to the terminal for typical frames, as counters,
// and the time it takes to work them out.
#include <benchmark/benchmark.h>

#include <string>

#include "console/console.h"
#include "platform/renderer.h"
#include "platform/screen.h"
#include "support/test_support.h"

namespace {

using qv::Cell;
using qv::MakeAttr;
using qv::Screen;

// A screen like the images: a double frame, a title bar, labels and fields
// in several colours.
Screen FramedScreen() {
  Screen s;
  for (Cell& c : s.cells) c = Cell{' ', MakeAttr(7, 1)};
  auto put = [&](int r, int c, std::uint8_t ch, std::uint8_t attr) { s.at(r, c) = Cell{ch, attr}; };
  for (int c = 1; c <= qv::kCols; ++c) {
    put(1, c, 205, MakeAttr(14, 1));
    put(25, c, 205, MakeAttr(14, 1));
  }
  for (int r = 1; r <= qv::kRows; ++r) {
    put(r, 1, 186, MakeAttr(14, 1));
    put(r, 80, 186, MakeAttr(14, 1));
  }
  put(1, 1, 201, MakeAttr(14, 1));
  put(1, 80, 187, MakeAttr(14, 1));
  put(25, 1, 200, MakeAttr(14, 1));
  put(25, 80, 188, MakeAttr(14, 1));
  for (int c = 2; c < 80; ++c) put(2, c, ' ', MakeAttr(15, 4));
  for (int r = 4; r < 24; r += 2) {
    for (int c = 4; c < 20; ++c) put(r, c, static_cast<std::uint8_t>('A' + (c % 26)), MakeAttr(11, 1));
    for (int c = 22; c < 60; ++c) put(r, c, 177, MakeAttr(10, 0));
  }
  s.cursorVisible = false;
  return s;
}

void PutMarker(Screen& s, int row) {
  for (int c = 29; c < 36; ++c) s.at(row, c) = Cell{static_cast<std::uint8_t>("  ***  "[c - 29]), MakeAttr(15, 4)};
}

// The same image loaded again through the console: nothing changed,
// nothing to send. The time includes reading the file.
void BM_SecondLoadOfSameImage(benchmark::State& state) {
  qv::test::TempDir dir;
  const std::string file = "bench.bsv";
  Screen img = FramedScreen();
  std::string bytes = qv::test::BlankImage().substr(0, 7);  // the whole-screen header
  for (const Cell& c : img.cells) {
    bytes.push_back(static_cast<char>(c.ch));
    bytes.push_back(static_cast<char>(c.attr));
  }
  qv::test::WriteFile(file, bytes);

  std::size_t sent = 0;
  for (auto _ : state) {
    qv::Console con;
    con.screen.cursorVisible = false;
    qv::Renderer r;
    qv::LoadScreenImage(con, file);
    r.Render(con.screen);
    qv::LoadScreenImage(con, file);
    sent = r.Render(con.screen).size();
    benchmark::DoNotOptimize(sent);
  }
  state.counters["bytes"] = static_cast<double>(sent);
}
BENCHMARK(BM_SecondLoadOfSameImage);

// The bytes that turn a terminal showing `before` into `after`, as a counter.
void CountChangeBytes(benchmark::State& state, const Screen& before, const Screen& after) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    qv::Renderer r;
    r.Render(before);
    bytes = r.Render(after).size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

// The menu marker of 7 cells moves one item down with the cursor after it:
// 7 cells return to the image, 7 get the marker.
void BM_MarkerAndCursorChange(benchmark::State& state) {
  Screen before = FramedScreen();
  before.cursorVisible = true;
  PutMarker(before, 11);
  before.cursorRow = 11;
  before.cursorCol = 36;
  Screen after = FramedScreen();
  after.cursorVisible = true;
  PutMarker(after, 13);
  after.cursorRow = 13;
  after.cursorCol = 36;
  CountChangeBytes(state, before, after);
}
BENCHMARK(BM_MarkerAndCursorChange);

// Only 7 cells and the cursor change: the marker printed on a screen
// that did not show it before.
void BM_SevenCellsAndCursor(benchmark::State& state) {
  Screen before = FramedScreen();
  before.cursorVisible = true;
  Screen after = before;
  PutMarker(after, 11);
  after.cursorRow = 11;
  after.cursorCol = 36;
  CountChangeBytes(state, before, after);
}
BENCHMARK(BM_SevenCellsAndCursor);

// A full repaint (after a resize) of a framed, coloured screen.
void BM_FullRepaint(benchmark::State& state) {
  Screen img = FramedScreen();
  qv::Renderer r;
  std::string out;
  for (auto _ : state) {
    r.Invalidate();
    out.clear();
    r.Render(img, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(BM_FullRepaint);

}  // namespace

BENCHMARK_MAIN();
