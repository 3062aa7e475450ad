// The board's files as files: quorvel.cfg's lines, leftovers of saves, names
// twice.
#include "commands/check_files.h"

#include <dirent.h>

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <string_view>

#include "commands/output_text.h"
#include "files/dos_files.h"

namespace qv {

namespace {

// Besides the control characters, what DOS refuses in a name.
constexpr std::string_view kNotInPaths = "\"*<>?|";

// "0x09" for a control byte, "'*'" for any other.
std::string ByteName(unsigned char c) {
  // BadPathBytes sends only control bytes and the ASCII characters of kNotInPaths here, so a
  // quoted byte is printable.
  if (c >= 0x20 && c != 0x7F) return "'" + std::string(1, static_cast<char>(c)) + "'";
  char hex[8];
  std::snprintf(hex, sizeof hex, "0x%02X", c);
  return hex;
}

std::string BadPathBytes(std::string_view path) {
  std::string found, named;
  // Read as unsigned, or bytes from 0x80 up could come out negative and pass for control
  // characters.
  for (unsigned char c : path) {
    bool bad = c < 0x20 || c == 0x7F || kNotInPaths.find(static_cast<char>(c)) != std::string_view::npos;
    // found holds the bytes already told, so each is named once: a*b?c* gives '*', '?'.
    if (!bad || found.find(static_cast<char>(c)) != std::string::npos) continue;
    found += static_cast<char>(c);
    named += (named.empty() ? "" : ", ") + ByteName(c);
  }
  return named;
}

// The names in a host directory ("" for the working one); none when it
// cannot be read, which the readers report in their own way.
std::vector<std::string> NamesIn(const std::string& dir) {
  std::vector<std::string> names;
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return names;
  while (dirent* e = ::readdir(d)) names.emplace_back(e->d_name);
  ::closedir(d);
  return names;
}

// The Maximus directory as the host names it, with its final '/'.
std::string MaximusHostDir(const Config& cfg) {
  std::string dir = HostPath(cfg.MaximusPath);
  // An empty directory stays empty, since adding '/' would turn the working directory into the
  // root.
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

CheckedFile FileNote(std::string path, const char* kind, std::string message) {
  CheckedFile f;
  f.path = std::move(path);
  f.role = FileRole::Other;
  f.findings.push_back({0, kind, std::move(message), true});
  return f;
}

}  // namespace

bool CheckConfigurationFile(CheckedFile& file) {
  file.path = HostPath(kConfigFile);
  file.role = FileRole::Configuration;
  DosFile in = OpenConfiguration();
  TextLineReader reader(in);
  std::string first;
  int lines = 0;
  // Reads to the end even past kConfigLines, so that the lines beyond can be counted; the first is
  // kept for the path test.
  for (std::string line; reader.Next(line);)
    if (++lines == 1) first = line;
  in.Close();
  file.lines = lines;
  if (lines < kConfigLines) {
    file.findings.push_back({lines ? lines : 1, "short", ShortConfiguration(lines)});
    return false;
  }
  if (std::string bad = BadPathBytes(first); !bad.empty())
    file.findings.push_back({1, "bad-path",
                             "the Maximus path \"" + ShownText(first) + "\" holds what no path holds: " + bad});
  if (lines > kConfigLines)
    file.findings.push_back({kConfigLines + 1, "extra",
                             Counted(lines - kConfigLines, "line", "lines") + " after the " +
                                 std::to_string(kConfigLines) +
                                 " the editor reads: it passes them over, and a save from Setup drops them"});
  return true;
}

std::vector<CheckedFile> LeftoverSaveFiles(const Config& cfg) {
  std::vector<CheckedFile> out;
  // "" is the working directory as NamesIn takes it, and it leaves the names found there without a
  // prefix.
  std::vector<std::string> dirs = {""};
  std::string maximus = MaximusHostDir(cfg);
  std::error_code ec;
  // When both are one directory, listing it twice would give each leftover two notes. An error
  // makes equivalent false, so the Maximus directory is then tried by itself and gives no names if
  // it cannot be opened.
  if (!maximus.empty() && !std::filesystem::equivalent(".", maximus, ec)) dirs.push_back(maximus);
  for (const std::string& dir : dirs) {
    // The name needs something before the ending: msgarea.$$$ is noted, a file named just .$$$ is
    // not.
    for (const std::string& name : NamesIn(dir))
      if (name.size() > 4 && SameLetters(std::string_view(name).substr(name.size() - 4), ".$$$"))
        out.push_back(FileNote(dir + name, "leftover",
                               "a save writes its new file under this name first: one left behind is a save that "
                               "was killed or lost its power, and the file it was for is whole; remove it while no "
                               "editor runs"));
  }
  return out;
}

std::vector<CheckedFile> CaseTwinsOfControlFiles(const Config& cfg) {
  std::vector<CheckedFile> out;
  std::string dir = MaximusHostDir(cfg);
  std::vector<std::string> names = NamesIn(dir);
  for (const char* bare : {"msgarea.ctl", "filearea.ctl"}) {
    std::string read = HostPath(CtlFileName(cfg.MaximusPath, bare));
    // A twin matches bare without regard to case but is not the path the editor opens: with
    // max/msgarea.ctl read, max/MSGAREA.CTL is noted and max/msgarea.ctl itself is not.
    for (const std::string& name : names)
      if (SameLetters(name, bare) && dir + name != read)
        out.push_back(FileNote(dir + name, "case-twin",
                               "its name differs from " + read + " only in case: the editor reads " + read +
                                   " and never this one"));
  }
  return out;
}

}  // namespace qv
