// Where a path named in a control file lies on this machine: a relative one
// is taken from the Maximus directory, an absolute one as it stands, and one
// with a drive letter only where the sysop said where that drive is.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace qv {

class DriveMap {
 public:
  // "C=/srv/dos/c", the letter without regard to case; false when the text
  // is not of that form.
  bool Add(std::string_view letterIsDir);
  const std::string* Find(char letter) const;  // nullptr for a drive not given

 private:
  std::array<std::string, 26> dirs_;
};

// A Squish area's Path names its base (Msg\Sales for Msg\Sales.sqd and its
// siblings), which Maximus makes on first use: only its directory must be
// there. Written with a final separator it is taken as a directory.
enum class PathKind { Directory, File, SquishBase };
// NoBaseYet: a Squish base whose directory is there but whose files are not
// yet (host names the directory then).
enum class PathState { Present, Missing, NotChecked, NoBaseYet };

struct ResolvedPath {
  PathState state;
  std::string host;  // where it was looked for; empty when not checked
  char drive = 0;    // the drive letter in capitals, 0 for none
};

// Matched part by part without regard to case, as the DOS file layer does.
// A directory without a final backslash may also be a base name: it is there
// when its directory holds files named after it ("Msg\Muffin" for
// Msg\MUFFIN.SQD).
ResolvedPath ResolveBoardPath(std::string_view dosPath, const std::string& maximusPath, const DriveMap& drives,
                              PathKind kind);

}  // namespace qv
