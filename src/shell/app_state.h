// The program's state for the whole run: what the shell owns and hands to
// every screen. Plain data; the operations take it by reference.
#pragma once

#include <array>
#include <string>

#include "console/console.h"
#include "records/file_record.h"
#include "records/msg_record.h"
#include "records/work_file.h"

namespace qv {

struct AppState {
  Console con;

  // The configuration (quorvel.cfg).
  std::string MaximusPath;                  // expected to end in a backslash
  std::array<std::string, 25> MsgDefaults;  // lines 2 to 26
  std::array<std::string, 9> FileDefaults;  // lines 27 to 35

  int EditingDefaults = 0;  // 1 while Setup shows a default record on a form
  int MsgAreaCount = 0;
  int FileAreaCount = 0;
  int MenuChoice = 1;

  MsgAreaRecord MsgRecordBuffer{};
  FileAreaRecord FileRecordBuffer{};
  WorkFile MsgWork;   // mtemp.dat
  WorkFile FileWork;  // ftemp.dat
};

}  // namespace qv
