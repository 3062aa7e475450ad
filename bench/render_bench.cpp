// Bytes the renderer sends to the terminal for typical frames, as counters,
// and the time it takes to work them out; and the bytes per key on the real
// screens, each against the least a diff can send and a full repaint.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "bench_checks.h"
#include "console/console.h"
#include "least_bytes.h"
#include "shell/session.h"
#include "shell/shell.h"
#include "support/script_io.h"
#include "support/test_support.h"
#include "terminal/key.h"
#include "terminal/renderer.h"
#include "terminal/screen.h"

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

// --- Bytes per key on the real screens -------------------------------------

// A key may cost no more than the least a diff can send, and at most this
// share of a full repaint.
constexpr double kOverLeastLimit = 1.0;
constexpr double kOfRepaintLimit = 0.5;

// The screens before each key of one run of the program on the demo board
// with the built images: the title, then the menu marker down and up, a key
// that only redraws the menu (the image loaded again), the message browser
// and its next area, the form's field selection and its highlight moved.
struct DemoRun {
  enum Frame { kMenu = 1, kMarkerDown, kMarkerUp, kMenuReloaded, kBrowser, kNextArea, kSelection, kNextField };
  std::vector<Screen> seen;
  std::vector<std::size_t> sent;  // by a renderer shown every screen in turn

  DemoRun() {
    namespace fs = std::filesystem;
    qv::test::TempDir dir;
    fs::copy(fs::path(QV_SOURCE_DIR) / "demo", ".", fs::copy_options::recursive);
    for (const auto& image : fs::directory_iterator(QV_BUILT_SCREENS))
      fs::copy(image.path(), image.path().filename());
    qv::ScriptIo io;
    qv::Session st;
    st.con.io = &io;
    io.Type(" ").Ext(qv::kKeyDown).Ext(qv::kKeyUp).Type("x\rn\r").Ext(qv::kKeyDown);
    try {
      qv::RunProgram(st);
    } catch (const qv::Failure&) {
      // The script has run out: every screen wanted is seen.
    }
    seen = io.seen;
    qv::Renderer r;
    for (const Screen& s : seen) sent.push_back(r.Render(s).size());
  }

  // False when the run did not show the screens the frames name.
  bool AsExpected() const {
    return seen.size() == kNextField + 1 && seen[kMenu] != seen[kMarkerDown] &&
           seen[kMarkerUp] == seen[kMenuReloaded] && seen[kBrowser] != seen[kNextArea] &&
           seen[kSelection] != seen[kNextField];
  }
};

const DemoRun& Demo() {
  static const DemoRun run;
  return run;
}

void BM_BytesPerKey(benchmark::State& state, DemoRun::Frame after) {
  const DemoRun& demo = Demo();
  if (!demo.AsExpected()) {
    state.SkipWithError("the demo run showed other screens");
    return;
  }
  const Screen& from = demo.seen[after - 1];
  const Screen& to = demo.seen[after];
  for (auto _ : state) {
    qv::Renderer r;
    r.Render(from);
    benchmark::DoNotOptimize(r.Render(to).size());
  }
  const double sent = static_cast<double>(demo.sent[after]);
  const double least = static_cast<double>(qv::bench::LeastBytes(from, to));
  const double repaint = static_cast<double>(qv::Renderer().Render(to).size());
  state.counters["bytes"] = sent;
  state.counters["least"] = least;
  state.counters["repaint"] = repaint;
  // With nothing to send, sending nothing is the least and anything is over.
  double overLeast = least > 0 ? sent / least : (sent == 0 ? 1 : std::numeric_limits<double>::infinity());
  qv::bench::Check(state, "over_least", overLeast, kOverLeastLimit);
  qv::bench::Check(state, "of_repaint", sent / repaint, kOfRepaintLimit);
}
BENCHMARK_CAPTURE(BM_BytesPerKey, menu_marker, DemoRun::kMarkerDown);
BENCHMARK_CAPTURE(BM_BytesPerKey, next_area, DemoRun::kNextArea);
BENCHMARK_CAPTURE(BM_BytesPerKey, field_highlight, DemoRun::kNextField);
BENCHMARK_CAPTURE(BM_BytesPerKey, image_reload, DemoRun::kMenuReloaded);

// Every key of the run, the title's included: the most any of them sends
// over the least, and the key it was.
void BM_BytesEveryKey(benchmark::State& state) {
  const DemoRun& demo = Demo();
  double most = 0;
  std::size_t at = 0;
  for (auto _ : state) {
    most = 0;
    for (std::size_t k = 1; k < demo.seen.size(); ++k) {
      const double least = static_cast<double>(qv::bench::LeastBytes(demo.seen[k - 1], demo.seen[k]));
      const double sent = static_cast<double>(demo.sent[k]);
      const double over = least > 0 ? sent / least : (sent == 0 ? 1 : std::numeric_limits<double>::infinity());
      if (over > most) most = over, at = k;
    }
    benchmark::DoNotOptimize(most);
  }
  state.counters["keys"] = static_cast<double>(demo.seen.size() - 1);
  state.counters["worst_key"] = static_cast<double>(at);
  qv::bench::Check(state, "over_least", most, kOverLeastLimit);
}
BENCHMARK(BM_BytesEveryKey);

}  // namespace

int main(int argc, char** argv) { return qv::bench::RunWithChecks(argc, argv); }
