// A board in a fresh directory: the Maximus directory MAX\, both work files
// open, and a console without a keyboard for the readers' output.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "areaedit/ctl_screens.h"
#include "ctl/filearea_ctl.h"
#include "ctl/msgarea_ctl.h"
#include "records/area_lists.h"
#include "shell/session.h"
#include "support/test_support.h"

namespace qv::test {

struct CtlFixture : ::testing::Test {
  TempDir dir;
  Session st;

  void SetUp() override {
    std::filesystem::create_directory("max");
    st.cfg.MaximusPath = "MAX\\";
    st.msgs.work.Open(kMsgWorkFile, kMsgRecordSize);
    st.files.work.Open(kFileWorkFile, kFileRecordSize);
  }

  int ReadMsg(const std::string& content) {
    WriteFile("max/msgarea.ctl", content);
    st.msgs.count = 0;
    ReadMsgAreaCtl(st.con, st.cfg, st.msgs);
    return st.msgs.count;
  }
  int ReadFiles(const std::string& content) {
    WriteFile("max/filearea.ctl", content);
    st.files.count = 0;
    ReadFileAreaCtl(st.con, st.cfg, st.files);
    return st.files.count;
  }
  // Saves records 1 to count; false after a failure shown on the console.
  bool WriteMsg(int count) {
    st.msgs.count = count;
    return WriteMsgAreaCtl(st.con, st.cfg, st.msgs);
  }
  bool WriteFiles(int count) {
    st.files.count = count;
    return WriteFileAreaCtl(st.con, st.cfg, st.files);
  }
  const MsgAreaRecord& Msg(int n) {
    LoadRecord(st.msgs, n);
    return st.msgs.buffer;
  }
  const FileAreaRecord& File(int n) {
    LoadRecord(st.files, n);
    return st.files.buffer;
  }
  // Row text without its trailing blanks.
  std::string Row(int row) {
    std::string t = RowText(st.con.screen, row);
    return t.substr(0, t.find_last_not_of(' ') + 1);
  }
};

// The text in capitals (upper) or in small letters.
inline std::string Folded(std::string text, bool upper) {
  for (char& ch : text)
    if (upper && ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    else if (!upper && ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  return text;
}

template <class Rec>
std::string Bytes(const Rec& r) {
  return std::string(reinterpret_cast<const char*>(&r), sizeof r);
}

}  // namespace qv::test
