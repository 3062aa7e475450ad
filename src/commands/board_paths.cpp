// Paths of the control files on the disk.
#include "commands/board_paths.h"

#include <dirent.h>
#include <sys/stat.h>

#include "commands/output_text.h"
#include "files/dos_files.h"

namespace qv {

namespace {

// Finds where a path from a control file lies on the host and whether something is there.
// ResolveBoardPath picks the starting point (drive root, the path itself or the Maximus
// directory), has HostPath turn the result into a host name, then tests it according to its
// PathKind. DriveMap supplies the drive roots and must be filled beforehand.
bool IsSep(char c) { return c == '\\' || c == '/'; }

char DriveOf(std::string_view p) {
  if (p.size() < 2 || p[1] != ':') return 0;
  char c = UpperAscii(p.substr(0, 1))[0];
  // "c:\max" gives 'C'; "1:x" gives 0 and is then treated as a path without a drive.
  return c >= 'A' && c <= 'Z' ? c : 0;
}

bool IsDirectory(const std::string& host) {
  struct stat st;
  return ::stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsFile(const std::string& host) {
  struct stat st;
  return ::stat(host.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

// Files named base.anything in dir, without regard to case.
bool HasFilesNamed(const std::string& host) {
  std::size_t slash = host.find_last_of('/');
  std::string dir = slash == std::string::npos ? "." : host.substr(0, slash + 1);
  std::string base = host.substr(slash == std::string::npos ? 0 : slash + 1) + ".";
  DIR* d = ::opendir(dir.c_str());
  if (!d) return false;
  bool found = false;
  while (dirent* e = ::readdir(d)) {
    std::string_view name = e->d_name;
    // The name must go on after the dot: for base "Muffin." the file MUFFIN.SQD counts, while
    // "MUFFIN." and MUFFIN2.SQD do not.
    if (name.size() > base.size() && SameLetters(name.substr(0, base.size()), base)) {
      found = true;
      break;
    }
  }
  ::closedir(d);
  return found;
}

}  // namespace

bool DriveMap::Add(std::string_view letterIsDir) {
  // At least one character must follow the '=', so a stored directory is not empty and Find can
  // read an empty entry as a drive not given.
  if (letterIsDir.size() < 3 || letterIsDir[1] != '=') return false;
  char c = UpperAscii(letterIsDir.substr(0, 1))[0];
  if (c < 'A' || c > 'Z') return false;
  dirs_[static_cast<std::size_t>(c - 'A')] = std::string(letterIsDir.substr(2));
  return true;
}

const std::string* DriveMap::Find(char letter) const {
  if (letter < 'A' || letter > 'Z') return nullptr;
  const std::string& d = dirs_[static_cast<std::size_t>(letter - 'A')];
  return d.empty() ? nullptr : &d;
}

ResolvedPath ResolveBoardPath(std::string_view dosPath, const std::string& maximusPath, const DriveMap& drives,
                              PathKind kind) {
  if (dosPath.empty()) return {PathState::Present, "", 0};  // nothing named, nothing to look for
  ResolvedPath r{PathState::Missing, "", DriveOf(dosPath)};
  if (r.drive) {
    const std::string* root = drives.Find(r.drive);
    if (!root) return {PathState::NotChecked, "", r.drive};
    // "C:Max" is taken from the root too: there is no current directory of a drive here.
    r.host = HostPath(*root + "/" + std::string(dosPath.substr(2)));
  } else if (!dosPath.empty() && IsSep(dosPath[0])) {
    r.host = HostPath(dosPath);
  } else {
    // Joined as it stands, so maximusPath must end in its separator.
    r.host = HostPath(maximusPath + std::string(dosPath));
  }
  bool present = kind == PathKind::File ? IsFile(r.host)
                                        : IsDirectory(r.host) || (!IsSep(dosPath.back()) && HasFilesNamed(r.host));
  if (present) {
    r.state = PathState::Present;
  } else if (kind == PathKind::SquishBase && !IsSep(dosPath.back())) {
    std::size_t slash = r.host.find_last_of('/');
    std::string dir = slash == std::string::npos ? "." : r.host.substr(0, slash + 1);
    // From here host names the directory, even when that is missing too and the state stays
    // Missing; callers word their message by it.
    r.host = slash == std::string::npos ? "./" : dir;
    if (IsDirectory(dir)) r.state = PathState::NoBaseYet;
  }
  return r;
}

}  // namespace qv
