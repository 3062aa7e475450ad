// The bytes of a later-form save as they are put together: runs of the
// file's own lines copied at once, and the save's own lines between them.
#pragma once

#include <string>
#include <string_view>

#include "ctl/later_pieces.h"
#include "records/later_document.h"

namespace qv::later {

// The new bytes, with an end given to a last line that gets lines after it.
// Runs of the file's own lines are gathered and kept as one piece each:
// unchanged blocks in place and the lines between them make up most of a
// save, and they are not copied until the new file is written.
class Out {
 public:
  explicit Out(const LaterDocument& doc) : doc_(doc) {}

  void Lines(std::size_t from, std::size_t to) {
    if (from >= to) return;
    if (from == runTo_ && runFrom_ < runTo_) {
      runTo_ = to;  // the run's last line had an end: only the file's last line has none
    } else {
      Flush();
      Continue();
      runFrom_ = from, runTo_ = to;
    }
    open_ = doc_.EndSize(to - 1) == 0;
  }
  void Text(std::string_view text, std::string_view end) {
    Flush();
    Continue();
    s_.Add(text);
    s_.Add(end);
    open_ = end.empty();
  }
  std::string_view EndOf(std::size_t i) const {
    const LaterLine l = doc_.lines[i];
    return std::string_view(doc_.bytes).substr(l.begin + l.size, doc_.EndSize(i));
  }
  LaterPieces Take() {
    Flush();
    return std::move(s_);
  }
  // Where the next byte goes.
  std::size_t Offset() {
    Flush();
    return s_.Size();
  }

 private:
  void Flush() {
    if (runFrom_ >= runTo_) return;
    const LaterLine a = doc_.lines[runFrom_], z = doc_.lines[runTo_ - 1];
    s_.Copy(a.begin, z.begin + z.size + doc_.EndSize(runTo_ - 1) - a.begin);
    runFrom_ = runTo_ = 0;
  }
  // A CR that ends the open line would join an LF after it into one end,
  // so that line gets CR LF: its own bytes stay as they were.
  void Continue() {
    if (open_) s_.Add(s_.Size() > 0 && s_.Back(doc_.bytes) == '\r' ? std::string_view("\r\n") : std::string_view(doc_.lineEnd));
    open_ = false;
  }
  const LaterDocument& doc_;
  LaterPieces s_;
  std::size_t runFrom_ = 0, runTo_ = 0;  // lines not yet copied
  bool open_ = false;
};

}  // namespace qv::later
