// DOS names matched to what exists on disk.
#include "files/dos_names.h"

#include <dirent.h>
#include <sys/stat.h>

#include "base/cp437.h"

namespace qv {

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

std::string HostParent(const std::string& host) {
  std::size_t slash = host.find_last_of('/');
  return slash == std::string::npos ? std::string() : host.substr(0, slash + 1);
}

namespace {

bool IsSep(char c) { return c == '\\' || c == '/'; }

bool Exists(const std::string& host) {
  struct stat st;
  return ::lstat(host.c_str(), &st) == 0;
}

// A name part typed on the PC screen holds code page 437 bytes, while the
// names on disk are UTF-8: "caf\x82" must find café. Empty when the part is
// plain ASCII and needs no second try.
std::string Utf8Of(std::string_view part) {
  std::string utf8;
  bool high = false;
  for (unsigned char c : part) {
    high = high || c >= 0x80;
    utf8 += c >= 0x80 ? Cp437Glyph(c) : std::string(1, static_cast<char>(c));
  }
  return high ? utf8 : std::string();
}

// The entry of dir whose name equals part without regard to case; the exact
// spelling wins so that two names differing only in case stay reachable.
std::string MatchPart(const std::string& dir, std::string_view part) {
  std::string utf8 = Utf8Of(part);
  if (Exists(dir + std::string(part))) return std::string(part);
  if (!utf8.empty() && Exists(dir + utf8)) return utf8;
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return std::string(part);
  std::string found(part);
  while (dirent* e = ::readdir(d)) {
    if (SameLetters(e->d_name, part) || (!utf8.empty() && SameLetters(e->d_name, utf8))) {
      found = e->d_name;
      break;
    }
  }
  ::closedir(d);
  return found;
}

}  // namespace

std::string HostPath(std::string_view dosName) {
  std::string host;
  std::size_t i = 0;
  if (!dosName.empty() && IsSep(dosName[0])) {
    host = "/";
    while (i < dosName.size() && IsSep(dosName[i])) ++i;
  }
  while (i < dosName.size()) {
    std::size_t end = i;
    while (end < dosName.size() && !IsSep(dosName[end])) ++end;
    std::string_view part = dosName.substr(i, end - i);
    if (part == "." || part == "..") {
      host += part;
    } else {
      host += MatchPart(host, part);
    }
    if (end < dosName.size()) host += '/';
    i = end;
    while (i < dosName.size() && IsSep(dosName[i])) ++i;
  }
  return host;
}

bool DosFileExists(std::string_view dosName) {
  struct stat st;
  std::string host = HostPath(dosName);
  return ::stat(host.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

}  // namespace qv
