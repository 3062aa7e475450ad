// One-line entries: typing a line at the cursor, then reading it as a text
// or a number, asking again with "Redo from start" when it cannot be read.
#include <algorithm>
#include <cfloat>
#include <charconv>
#include <string>

#include "base/failure.h"
#include "console/console.h"
#include "console/entry_parse.h"

namespace qv {

namespace {

constexpr std::size_t kMaxEntry = 255;  // the longest line an entry keeps

// The line being typed. It is shown in a window from the column where the
// entry starts to column 80 of that row; a longer line scrolls sideways in
// it, so the entry never writes outside its own row.
class LineEditor {
 public:
  // width 0: to the end of the row. oldCells: an old value standing in the
  // cells from the start, which the first key that changes the line blanks,
  // so that the screen never shows what the entry does not hold.
  LineEditor(Console& con, std::string_view initial = {}, int width = 0, int oldCells = 0)
      : con_(con), row_(con.screen.cursorRow), startCol_(con.screen.cursorCol),
        width_(width > 0 ? std::min(width, kCols - startCol_ + 1) : kCols - startCol_ + 1),
        line_(initial.substr(0, kMaxEntry)), pos_(line_.size()), drawn_(0), oldCells_(oldCells) {}

  // Types one line; true when Enter ended it.
  bool Apply(Key key) {
    const std::string before = line_;
    const bool done = Edit(key);
    if (line_ != before && oldCells_ > 0) {
      drawn_ = std::max(drawn_, std::min(static_cast<std::size_t>(width_), static_cast<std::size_t>(oldCells_)));
      oldCells_ = 0;
    }
    return done;
  }

 private:
  bool Edit(Key key) {
    if (key.ch == 0) return MoveCursor(key.code);
    switch (key.ch) {
      case kKeyEnter:
        return true;
      case kKeyEsc:
        line_.clear();
        pos_ = 0;
        break;
      case kKeyBackspace:
        if (pos_ > 0) line_.erase(--pos_, 1);
        break;
      default:
        if (key.ch >= kKeySpace && key.ch != 127 && line_.size() < kMaxEntry)
          line_.insert(pos_++, 1, static_cast<char>(key.ch));
        break;
    }
    return false;
  }

 public:
  // Shows the visible part of the line. Cells the entry has written and no
  // longer needs become blanks; cells it never reached keep what stood there.
  void Render() {
    std::size_t len = line_.size();
    std::size_t w = static_cast<std::size_t>(width_);
    view_ = std::min(view_, len >= w ? len - w + 1 : 0);
    if (pos_ < view_) view_ = pos_;
    if (pos_ - view_ >= w) view_ = pos_ - w + 1;
    std::uint8_t attr = MakeAttr(con_.fg, con_.bg);
    for (std::size_t i = 0; i < w; ++i) {
      std::size_t idx = view_ + i;
      Cell& cell = con_.screen.at(row_, startCol_ + static_cast<int>(i));
      if (idx < len)
        cell = Cell{static_cast<std::uint8_t>(line_[idx]), attr};
      else if (i < drawn_)
        cell = Cell{' ', attr};
    }
    drawn_ = std::max(drawn_, std::min(w, len - view_));
    con_.screen.cursorRow = row_;
    con_.screen.cursorCol = startCol_ + static_cast<int>(pos_ - view_);
    if (con_.io) con_.io->Changed(con_.screen);
  }

  // The line is left on the screen from its start, however far it scrolled.
  void ShowFromStart() {
    pos_ = 0;
    Render();
  }

  const std::string& Line() const { return line_; }

 private:
  bool MoveCursor(std::uint8_t code) {
    if (code == kKeyLeft && pos_ > 0) --pos_;
    if (code == kKeyRight && pos_ < line_.size()) ++pos_;
    if (code == kKeyHome) pos_ = 0;
    if (code == kKeyEnd) pos_ = line_.size();
    return false;
  }

  Console& con_;
  int row_, startCol_, width_;
  std::string line_;
  std::size_t pos_ = 0, view_ = 0, drawn_ = 0;
  int oldCells_ = 0;
};

// The typed line, then the line end that moves below the entry.
std::string TypeLine(Console& con, std::string_view initial = {}, int width = 0, int oldCells = 0) {
  if (!con.io) Fail("Input ended");
  // A prompt that filled its row leaves the cursor past column 80.
  if (con.screen.cursorCol > kCols) PrintText(con, "", Ending::Line);
  bool wasVisible = con.screen.cursorVisible;
  con.screen.cursorVisible = true;
  LineEditor editor(con, initial, width, oldCells);
  editor.Render();
  while (!editor.Apply(con.io->WaitKey(con.screen))) editor.Render();
  editor.ShowFromStart();
  con.screen.cursorVisible = wasVisible;
  PrintText(con, "", Ending::Line);
  return editor.Line();
}

// hint, when given, goes on the refusal's row after it.
void RedoFromStart(Console& con, std::string_view hint = {}) {
  PrintText(con, "", Ending::Line);
  if (hint.empty()) {
    PrintText(con, "Redo from start", Ending::Line);
    return;
  }
  PrintText(con, "Redo from start", Ending::None);
  PrintText(con, hint, Ending::Line);
}

// A comma ends a text unless the whole value is in double quotes: the
// refusal alone does not tell a sysop typing a description how to keep one.
constexpr std::string_view kCommaHint = "  (a comma is kept in double quotes: \"North, South\")";

bool RefusedForAComma(std::string_view line) {
  std::size_t i = line.find_first_not_of(" \t");
  return i != std::string_view::npos && line[i] != '"' && line.find(',') != std::string_view::npos;
}

}  // namespace

std::string InputText(Console& con, std::string_view prompt) { return InputTextOver(con, prompt, 0); }

std::string EditLine(Console& con, std::string_view initial, int width) { return TypeLine(con, initial, width); }

std::string InputTextOver(Console& con, std::string_view prompt, int oldCells) {
  for (;;) {
    PrintText(con, prompt, Ending::None);
    const std::string line = TypeLine(con, {}, 0, oldCells);
    oldCells = 0;  // a refusal has moved below it
    if (auto value = ParseTextEntry(line)) return *value;
    RedoFromStart(con, RefusedForAComma(line) ? kCommaHint : std::string_view());
  }
}

double InputNumber(Console& con, std::string_view prompt) {
  for (;;) {
    PrintText(con, prompt, Ending::None);
    NumberEntry entry = ParseNumberEntry(TypeLine(con));
    if (entry.verdict == NumberVerdict::Valid) return entry.value;
    if (entry.verdict == NumberVerdict::Overflow) {
      PrintText(con, "", Ending::Line);
      PrintText(con, "Overflow", Ending::None);
    }
    RedoFromStart(con);
  }
}

std::optional<std::string> ParseTextEntry(std::string_view line) {
  std::size_t i = line.find_first_not_of(" \t");
  if (i == std::string_view::npos) return std::string();
  line.remove_prefix(i);
  if (line.front() == '"') {
    std::size_t close = line.find('"', 1);
    if (close == std::string_view::npos) return std::string(line.substr(1));
    if (line.find_first_not_of(' ', close + 1) != std::string_view::npos) return std::nullopt;
    return std::string(line.substr(1, close - 1));
  }
  if (line.find(',') != std::string_view::npos) return std::nullopt;
  return std::string(line.substr(0, line.find_last_not_of(' ') + 1));
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The smallest value a 32-bit float cannot hold: FLT_MAX plus half its last
// unit. Anything below still rounds to FLT_MAX, so FLT_MAX as printed
// (3.4028235e38) reads back.
constexpr double kFloatOverflow = 0x1.ffffffp127;
static_assert(kFloatOverflow > FLT_MAX);

// Pre: text is digits with an optional fraction and exponent, and
// from_chars found it out of range. True when it is too large rather than
// too small: the decimal exponent of its first significant digit decides.
bool TooLarge(std::string_view text) {
  std::size_t e = text.find_first_of("eE");
  std::string_view mantissa = text.substr(0, e);
  std::size_t dot = std::min(mantissa.find('.'), mantissa.size());
  std::size_t first = mantissa.find_first_not_of("0.");
  if (first == std::string_view::npos) return false;
  long place = first < dot ? static_cast<long>(dot - first) - 1 : -static_cast<long>(first - dot);
  long exp = 0;
  bool negative = false;
  if (e != std::string_view::npos) {
    std::size_t k = e + 1;
    negative = text[k] == '-';
    if (text[k] == '-' || text[k] == '+') ++k;
    for (; k < text.size(); ++k) exp = std::min(exp * 10 + (text[k] - '0'), 1000000L);
  }
  return place + (negative ? -exp : exp) > 0;
}

}  // namespace

NumberEntry ParseNumberEntry(std::string_view line) {
  std::size_t i = line.find_first_not_of(' ');
  if (i == std::string_view::npos) return {NumberVerdict::Valid, 0};
  bool negative = line[i] == '-';
  if (line[i] == '+' || line[i] == '-') ++i;
  std::size_t digitsStart = i, digits = 0;
  while (i < line.size() && IsDigit(line[i])) ++i, ++digits;
  if (i < line.size() && line[i] == '.') {
    ++i;
    while (i < line.size() && IsDigit(line[i])) ++i, ++digits;
  }
  if (digits == 0) return {};
  if (i < line.size() && (line[i] == 'e' || line[i] == 'E')) {
    std::size_t k = i + 1;
    if (k < line.size() && (line[k] == '+' || line[k] == '-')) ++k;
    if (k < line.size() && IsDigit(line[k])) {
      while (k < line.size() && IsDigit(line[k])) ++k;
      i = k;
    }
  }
  if (line.find_first_not_of(' ', i) != std::string_view::npos) return {};

  std::string_view text = line.substr(digitsStart, i - digitsStart);
  double value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec == std::errc::result_out_of_range) {
    if (TooLarge(text)) return {NumberVerdict::Overflow, 0};
    value = 0;
  }
  if (value >= kFloatOverflow) return {NumberVerdict::Overflow, 0};
  return {NumberVerdict::Valid, negative && value != 0 ? -value : value};
}

}  // namespace qv
