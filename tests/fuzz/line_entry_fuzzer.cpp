// The one-line entries driven by keys. The first bytes choose a text or a
// number entry, where the cursor stands and how long the prompt is; every
// later byte is a key (0 to 7 stand for the cursor and editing keys).
//
// Held: while a line is typed only its own row changes and the cursor stays
// on it within the screen; the entry returns the first line that reads as a
// value, after exactly its Enter, with the value that line gives, and asks
// again (and again) for lines that do not read.
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "base/failure.h"
#include "console/console.h"
#include "console/entry_parse.h"
#include "fuzz_support.h"

namespace {

using qv::Key;

constexpr std::uint8_t kExtKeys[] = {qv::kKeyLeft, qv::kKeyRight, qv::kKeyHome, qv::kKeyEnd,
                                     qv::kKeyUp,   qv::kKeyDown,  qv::kKeyDel,  qv::kKeyF1};
constexpr std::size_t kSetup = 4;  // mode, row, column, prompt length

Key KeyOf(std::uint8_t b) { return b < std::size(kExtKeys) ? Key::Ext(kExtKeys[b]) : Key::Char(b); }

// The lines the keys type, each with the index of its Enter; how the
// operator sees editing: insert at the cursor, Backspace before it, Esc
// empties, at most 255 characters.
struct TypedLine {
  std::string text;
  std::size_t enter;
};

std::vector<TypedLine> LinesOf(const std::vector<Key>& keys) {
  std::vector<TypedLine> lines;
  std::string line;
  std::size_t pos = 0;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const Key k = keys[i];
    if (k.ch == 0) {
      if (k.code == qv::kKeyLeft && pos > 0) --pos;
      if (k.code == qv::kKeyRight && pos < line.size()) ++pos;
      if (k.code == qv::kKeyHome) pos = 0;
      if (k.code == qv::kKeyEnd) pos = line.size();
    } else if (k.ch == qv::kKeyEnter) {
      lines.push_back({line, i});
      line.clear();
      pos = 0;
    } else if (k.ch == qv::kKeyEsc) {
      line.clear();
      pos = 0;
    } else if (k.ch == qv::kKeyBackspace) {
      if (pos > 0) line.erase(--pos, 1);
    } else if (k.ch >= ' ' && k.ch != 127 && line.size() < 255) {
      line.insert(pos++, 1, static_cast<char>(k.ch));
    }
  }
  return lines;
}

// Whole rows at once: a cell by cell comparison, traced by the fuzzer,
// would cost more than the entry itself.
static_assert(sizeof(qv::Cell) == 2);
bool SameRows(const qv::Screen& a, const qv::Screen& b, int from, int to) {
  if (from > to) return true;
  return std::memcmp(&a.at(from, 1), &b.at(from, 1), sizeof(qv::Cell) * qv::kCols * (to - from + 1)) == 0;
}

// Gives the keys one by one and watches each screen it is shown: from the
// first wait of a line to its Enter, only the line's row may change and the
// cursor stays on it.
class EntryIo : public qv::ConsoleIo {
 public:
  explicit EntryIo(const std::vector<Key>& keys) : keys_(keys) {}

  Key WaitKey(const qv::Screen& screen) override {
    if (next_ == 0 || keys_[next_ - 1] == Key::Char(qv::kKeyEnter)) lineStart_ = screen;
    const int row = lineStart_.cursorRow;
    QV_FUZZ_CHECK(screen.cursorRow == row && screen.cursorCol >= 1 && screen.cursorCol <= qv::kCols,
                  "the cursor stays on the entry's row");
    QV_FUZZ_CHECK(SameRows(screen, lineStart_, 1, row - 1) && SameRows(screen, lineStart_, row + 1, qv::kRows),
                  "an entry writes only on its own row");
    if (next_ == keys_.size()) throw qv::Failure("Input ended");
    return keys_[next_++];
  }

  std::size_t Taken() const { return next_; }

 private:
  const std::vector<Key>& keys_;
  std::size_t next_ = 0;
  qv::Screen lineStart_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kSetup) return 0;
  const bool number = (data[0] & 1) != 0;
  std::vector<Key> keys;
  for (std::size_t i = kSetup; i < size; ++i) keys.push_back(KeyOf(data[i]));

  EntryIo io(keys);
  qv::Console con;
  con.io = &io;
  qv::PlaceCursor(con, data[1] % qv::kRows + 1, data[2] % qv::kCols + 1);
  const std::string prompt(data[3] % 161, 'p');

  std::optional<std::string> text;
  std::optional<double> value;
  try {
    if (number) value = qv::InputNumber(con, prompt);
    else text = qv::InputText(con, prompt);
  } catch (const qv::Failure& f) {
    QV_FUZZ_CHECK(f.text == "Input ended", "an entry fails only when the keys run out");
  }

  // The first line that reads as a value ends the entry.
  const std::vector<TypedLine> lines = LinesOf(keys);
  std::optional<std::size_t> taken;
  for (const TypedLine& l : lines) {
    if (number) {
      qv::NumberEntry e = qv::ParseNumberEntry(l.text);
      if (e.verdict != qv::NumberVerdict::Valid) continue;
      QV_FUZZ_CHECK(value && *value == e.value, "a number entry gives its line's value");
    } else {
      std::optional<std::string> t = qv::ParseTextEntry(l.text);
      if (!t) continue;
      QV_FUZZ_CHECK(text && *text == *t, "a text entry gives its line's value");
    }
    taken = l.enter;
    break;
  }
  if (!taken) QV_FUZZ_CHECK(!text && !value, "no line read, no value");
  QV_FUZZ_CHECK(io.Taken() == (taken ? *taken + 1 : keys.size()), "the entry ends at its Enter");
  return 0;
}
