// A board in a fresh directory: the Maximus directory MAX\, both work files
// open, and a console without a keyboard for the readers' output.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ctl/filearea_ctl.h"
#include "ctl/msgarea_ctl.h"
#include "records/record_ops.h"
#include "shell/app_state.h"
#include "support/test_support.h"

namespace qv::test {

struct CtlFixture : ::testing::Test {
  TempDir dir;
  AppState st;

  void SetUp() override {
    std::filesystem::create_directory("max");
    st.MaximusPath = "MAX\\";
    st.MsgWork.Open(kMsgWorkFile, kMsgRecordSize);
    st.FileWork.Open(kFileWorkFile, kFileRecordSize);
  }

  int ReadMsg(const std::string& content) {
    WriteFile("max/msgarea.ctl", content);
    st.MsgAreaCount = 0;
    ReadMsgAreaCtl(st, st.MsgAreaCount);
    return st.MsgAreaCount;
  }
  int ReadFiles(const std::string& content) {
    WriteFile("max/filearea.ctl", content);
    st.FileAreaCount = 0;
    ReadFileAreaCtl(st, st.FileAreaCount);
    return st.FileAreaCount;
  }
  const MsgAreaRecord& Msg(int n) {
    LoadMsgRecord(st, n);
    return st.MsgRecordBuffer;
  }
  const FileAreaRecord& File(int n) {
    LoadFileRecord(st, n);
    return st.FileRecordBuffer;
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
