// Where a board keeps its control files and in which form, for --init: in
// MAXIMUS_DIR itself, or where the Include lines of its max.ctl (in
// MAXIMUS_DIR or MAXIMUS_DIR/etc) put them, as a Unix board keeps them in
// etc/; and, for a board in the later form, default paths like its own.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qv {

struct BoardLayout {
  std::string ctlDir;  // the control files' directory, for line 1 of quorvel.cfg
  bool later = false;  // msgarea.ctl is in the later form
  // The default areas' paths in the board's own style, for a board in the
  // later form whose paths tell it; used in place of the fixed defaults.
  bool ownPaths = false;
  std::string msgPath, download, fileList, upload;
  std::vector<std::string> found;     // what was found where, for standard output
  std::vector<std::string> warnings;  // for standard error
  bool warnedOfFiles = false;         // the warnings tell of the control files already
};

BoardLayout FindBoardLayout(std::string_view maximusDir);

}  // namespace qv
