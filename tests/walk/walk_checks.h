// What a walk checks while the program waits for a key: the lists as their
// work files hold them, and every control file or configuration the program
// saved, read back by the program's own readers away from the board.
#pragma once

#include <filesystem>
#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "records/field_names.h"
#include "shell/session.h"
#include "walk/walk_later.h"

namespace qv::walk {

// A check that failed; never a Failure, so nothing in the program catches it.
struct WalkFault : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct CheckTally {
  long msgSaves = 0, fileSaves = 0, configSaves = 0;
  long laterSaves = 0;  // of those, later-form (or fork) files whose lines outside the areas were kept
  long laterAreasKept = 0;  // areas left alone that such a save gave back whole
  long laterSavesHeld = 0;  // the saves they were held to, of msgarea.ctl and of filearea.ctl
  long laterMsgSavesHeld = 0;
  long divisionSaves = 0;  // saves of divisions created, changed, renamed or removed on the division page
  int mostMsgSlots = 0, mostFileSlots = 0;  // empty slots among live areas
};

// Size, inode and times: a save always renames a new file into place.
struct Stamp {
  bool exists = false;
  unsigned long long ino = 0, size = 0;
  long long mtimeNs = 0, ctimeNs = 0;
  bool operator==(const Stamp&) const = default;
};
Stamp StampOf(const std::filesystem::path& p);

// One list's last check: a work file whose stamp and count are as they were,
// and whose last change lay before the clock's tick at that check, cannot
// have changed since (a later write stamps a later time); it is not read again.
struct ListCheck {
  Stamp stamp;
  int count = -1;
  bool settled = false;
  int slots = 0;
};

// What tells the two control files apart.
struct CtlKind {
  bool msg;
  const char* bare;  // msgarea.ctl
  const char* work;  // mtemp.dat
  std::size_t size;
  // What the file carries: every field but AreaNum (the position) and the
  // spares, which are never written.
  std::span<const NamedField> (*carried)();
  long CheckTally::*saves;
};

class BoardChecks {
 public:
  // The board is the current directory; scratch is another, empty one.
  BoardChecks(std::filesystem::path board, std::filesystem::path scratch);

  // Throws WalkFault when a list or a save is wrong.
  void AfterKey(const Session& st);
  // True when the control files the path names lie inside the board, where
  // the walk may let the program write.
  bool InsideBoard(const std::string& maximusPath) const;

  // After the walk itself rewrote the configuration: no save to check.
  void ConfigRewritten();

  const CheckTally& tally() const { return tally_; }

 private:
  std::filesystem::path CtlPath(const std::string& maximusPath, const char* bare) const;
  static const CtlKind kMsgCtl, kFileCtl;
  void CheckSave(const Session& st, const CtlKind& kind);
  void CheckLaterLines(const Session& st, const CtlKind& kind, const std::filesystem::path& ctl);
  void CheckTomlLines(const CtlKind& kind, const std::filesystem::path& ctl, std::string text);
  void CheckConfigSave(const Session& st);
  int CheckList(const char* work, std::size_t size, int count, ListCheck& last, std::vector<char>& buf);

  std::filesystem::path board_, scratch_;
  std::map<std::filesystem::path, Stamp> stamps_;
  std::map<std::filesystem::path, std::string> laterText_;  // a later-form file as last seen
  std::map<std::filesystem::path, std::string> tomlText_;   // a fork board's file as last seen
  Stamp config_;
  CheckTally tally_;
  ListCheck msgList_, fileList_;
  std::vector<char> msgBuf_, fileBuf_;  // kept, so a full list is not zeroed at every read
  LaterTrack msgLater_, fileLater_;
  // Per kind, whether its divisions were edited at the last key wait: the
  // save after may then change division lines and tables, and nothing else.
  bool msgDivisionsEdited_ = false, fileDivisionsEdited_ = false;
};

}  // namespace qv::walk
