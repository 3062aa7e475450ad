// The private work files and the board's file names.
#include "commands/board_files.h"

#include "ctl/area_codec.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>

#include "base/failure.h"
#include "files/dos_files.h"

namespace qv {

namespace {

// Opens the two work files in a fresh private directory and gives the commands the board's
// configuration and disk file names. A PrivateWorkFiles object has to exist before the control
// files are read into its lists, and those lists must outlive it, since its destructor closes
// their files.
std::string MakePrivateDirectory() {
  std::error_code ec;
  std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  if (ec) base = "/tmp";
  std::string tmpl = (base / "quorvel-XXXXXX").string();
  // mkdtemp writes the real name over the X's in place, so tmpl holds the directory's name
  // afterwards.
  if (!::mkdtemp(tmpl.data())) Fail("Cannot make a temporary directory", tmpl);
  return tmpl;
}

}  // namespace

PrivateWorkFiles::PrivateWorkFiles(MsgAreaList& msgs, FileAreaList& files)
    : msgs_(msgs), files_(files), dir_(MakePrivateDirectory()) {
  try {
    msgs_.work.Open(dir_ + "/" + kMsgWorkFile, kMsgRecordSize);
    files_.work.Open(dir_ + "/" + kFileWorkFile, kFileRecordSize);
  } catch (...) {
    // The destructor does not run for a constructor that throws, so the directory is removed here.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
    throw;
  }
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

PrivateWorkFiles::~PrivateWorkFiles() {
  // A failed close loses nothing: the files are scratch.
  for (WorkFile* w : {&msgs_.work, &files_.work}) {
    try {
      w->Close();
    } catch (const Failure&) {
    }
  }
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

void ReadBoardConfiguration(Config& cfg) {
  DosFile file = OpenConfiguration();
  ReadConfiguration(cfg, file);
}

std::string FailureMessage(const Failure& f) { return f.file.empty() ? f.text : f.text + ": " + HostPath(f.file); }

std::string CtlDiskPath(const Config& cfg, const char* bareName) {
  // The file a save writes and its backup, where the board keeps them.
  const std::string_view bare = bareName;
  // The stem ends at the first dot: "msgarea.bak" gives "msgarea".
  const std::string stem(bare.substr(0, bare.find('.')));
  if (bare.ends_with(".ctl")) return HostPath(AreaFileOf(cfg.MaximusPath, stem.c_str()).name);
  if (bare.ends_with(".bak")) return HostPath(AreaSavePlan(cfg.MaximusPath, stem.c_str()).backup);
  return HostPath(CtlFileName(cfg.MaximusPath, bareName));
}

}  // namespace qv
