// A message work file in a fresh directory, screen images that tell which
// one is loaded, and a script of keys, for driving the message-area screens.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "areaedit/area_browser.h"
#include "areaedit/area_form.h"
#include "areaedit/area_move.h"
#include "base/failure.h"
#include "console/console.h"
#include "msgedit/msg_editor.h"
#include "records/area_lists.h"
#include "shell/session.h"
#include "support/script_io.h"
#include "support/test_support.h"

namespace qv::test {

// Each image is filled with its own character, so the cell at row 25,
// column 80 (where nothing of the system is printed) names the image.
inline constexpr char kMsgMark = 'm', kEditMark = 'e', kMoveMark = 'v', kHelpMark = 'h';

// Marks row 25, column 1 after each wait, so the next wait shows whether a
// screen image was loaded in between (the mark is then gone).
class MsgMarkingIo : public ScriptIo {
 public:
  explicit MsgMarkingIo(Screen& live) : live_(live) {}
  Key WaitKey(const Screen& screen) override {
    Key k = ScriptIo::WaitKey(screen);
    live_.at(25, 1).ch = '#';
    return k;
  }

 private:
  Screen& live_;
};

inline bool MarkKept(const Screen& s) { return s.at(25, 1).ch == '#'; }
inline char ImageOf(const Screen& s) { return static_cast<char>(s.at(25, 80).ch); }

class MsgEditTest : public ::testing::Test {
 protected:
  MsgEditTest() : io(st.con.screen) {
    WriteBlankImages();
    WriteFile("msg.bsv", BlankImage(kMsgMark));
    WriteFile("medit.bsv", BlankImage(kEditMark));
    WriteFile("mmove.bsv", BlankImage(kMoveMark));
    WriteFile("help.bsv", BlankImage(kHelpMark));
    st.con.io = &io;
    st.msgs.work.Open(kMsgWorkFile, kMsgRecordSize);
    st.cfg.MsgDefaults[0] = "Default area";
    st.cfg.MsgDefaults[1] = "Default info";
    st.cfg.MsgDefaults[4] = "X";  // Local
    st.cfg.MsgDefaults[8] = "c:\\msg\\default";
  }
  ~MsgEditTest() override { st.msgs.work.Close(); }

  static std::string NameOf(int n) { return "Area " + std::to_string(n); }

  // A live area at pos numbered n, or an empty slot when n is 0.
  void PutArea(int pos, int n, const std::string& name, const std::string& info = "") {
    ClearRecord(st.msgs);
    st.msgs.buffer.AreaNum.Set(n);
    st.msgs.buffer.AreaName.Set(name);
    st.msgs.buffer.MsgInfo.Set(info);
    StoreRecord(st.msgs, pos);
  }
  // Areas 1 to n named "Area k", with empty slots at the positions given.
  void MakeAreas(int n, std::initializer_list<int> slots = {}) {
    for (int k = 1; k <= n; ++k) PutArea(k, k, NameOf(k), "Info " + std::to_string(k));
    for (int s : slots) PutArea(s, 0, "");
    st.msgs.count = n;
  }
  MsgAreaRecord Rec(int pos) {
    LoadRecord(st.msgs, pos);
    return st.msgs.buffer;
  }
  int AreaNumAt(int pos) { return Rec(pos).AreaNum.Get(); }
  std::string NameAt(int pos) {
    std::string n = Rec(pos).AreaName.Get();
    return n.substr(0, n.find_last_not_of(' ') + 1);
  }

  // Runs the browser until the script runs out; the last wait is then the
  // browser's own, with seen.back() showing it.
  void BrowseUntilKeysEnd() {
    EXPECT_THROW(BrowseAreas(ed), Failure);
  }
  const Screen& Shown() const { return st.con.screen; }

  TempDir dir;
  Session st;
  MsgEditor ed{st.con, st.cfg, st.msgs, kMsgAreas};
  MsgMarkingIo io;
};

inline std::string Pad(const std::string& s, std::size_t w) { return s + std::string(w - s.size(), ' '); }

}  // namespace qv::test
