// The board as the editor's start reads it, for commands that read it
// without a screen: the configuration, then both control files, with the
// work files in a private place instead of the working directory.
#pragma once

#include <string>

#include "base/failure.h"
#include "config/config.h"
#include "ctl/ctl_lines.h"
#include "records/area_lists.h"

namespace qv {

// mtemp.dat and ftemp.dat in a new private directory (mkdtemp) whose names
// are removed as soon as the files are open: the open files serve until
// closed, and nothing is left behind, in the working directory or in the
// temporary one, however the run ends.
class PrivateWorkFiles {
 public:
  PrivateWorkFiles(MsgAreaList& msgs, FileAreaList& files);
  ~PrivateWorkFiles();
  PrivateWorkFiles(const PrivateWorkFiles&) = delete;
  PrivateWorkFiles& operator=(const PrivateWorkFiles&) = delete;

 private:
  MsgAreaList& msgs_;
  FileAreaList& files_;
  std::string dir_;
};

// quorvel.cfg of the working directory; throws the start's Failure
// ("File not found: quorvel.cfg").
void ReadBoardConfiguration(Config& cfg);

// A failure's message with its file named as it lies on the disk ("File not
// found: ../max/msgarea.ctl"), as every other path the commands print is.
std::string FailureMessage(const Failure& f);

// The control file's name as the program opens it ("max\msgarea.ctl") and
// as it lies on the disk ("max/msgarea.ctl"), for the sysop to open.
std::string CtlDiskPath(const Config& cfg, const char* bareName);

}  // namespace qv
