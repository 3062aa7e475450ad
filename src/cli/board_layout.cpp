// Finding a board's control files and the style of its paths.
#include "cli/board_layout.h"

#include <optional>

#include "base/cp437.h"
#include "base/failure.h"
#include "ctl/later_form.h"
#include "ctl/later_tables.h"
#include "ctl/toml_form.h"
#include "files/dos_files.h"

namespace qv {

namespace {

constexpr const char* kCtlNames[] = {"msgarea.ctl", "filearea.ctl"};

bool IsSep(char c) { return c == '/' || c == '\\'; }

// Stops at one character, so a root "/" survives while "msg/general//" becomes "msg/general". An
// empty string stays empty.
std::string WithoutEnd(std::string_view dir) {
  std::string d(dir);
  while (d.size() > 1 && IsSep(d.back())) d.pop_back();
  return d;
}

// dir/rel in the separator dir uses; rel may hold either.
std::string Join(std::string_view dir, std::string_view rel) {
  // The early return leaves rel's separators as they are. It also ensures that out is not empty
  // when its last character is read below.
  if (dir.empty() || dir == ".") return std::string(rel);
  // A backslash is chosen just when dir has one and no slash: "C:\MAX" with "etc/max.ctl" gives
  // "C:\MAX\etc\max.ctl". A dir with both kinds, or neither, gets slashes.
  char sep = dir.find('\\') != std::string_view::npos && dir.find('/') == std::string_view::npos ? '\\' : '/';
  std::string out = WithoutEnd(dir);
  if (!IsSep(out.back())) out += sep;
  for (char c : rel) out += IsSep(c) ? sep : c;
  return out;
}

// The directory part of a path, "" for a bare name.
std::string DirOf(std::string_view path) {
  std::size_t at = path.find_last_of("/\\");
  if (at == std::string_view::npos) return "";
  // A file directly under the root keeps the separator: "/msgarea.ctl" gives "/", since "" would
  // mean a bare name.
  return at == 0 ? std::string(path.substr(0, 1)) : std::string(path.substr(0, at));
}

std::string_view BaseOf(std::string_view path) {
  std::size_t at = path.find_last_of("/\\");
  return at == std::string_view::npos ? path : path.substr(at + 1);
}

// Any second character ':' counts as a drive, so "D:msg" is absolute here too and is not joined to
// a base directory.
bool IsAbsolute(std::string_view p) {
  return (!p.empty() && IsSep(p[0])) || (p.size() >= 2 && p[1] == ':');
}

std::string Shown(std::string_view path) { return "'" + TerminalSafe(path) + "'"; }

// The files an Include line of max.ctl names, by their place in kCtlNames.
struct Includes {
  // Both arrays share the index of kCtlNames; line[i] has meaning only when named[i] is not empty.
  std::string named[2];  // as written, empty for none
  int line[2] = {0, 0};
};

Includes ReadIncludes(const std::string& maxCtl) {
  Includes inc;
  std::string text = ReadDosFile(maxCtl);
  int n = 0;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t nl = text.find('\n', at);
    // The last line may lack a newline: the view then runs to the end of the text, and at moves to
    // text.size() to end the loop.
    std::string_view line = std::string_view(text).substr(at, nl == std::string::npos ? std::string::npos : nl - at);
    at = nl == std::string::npos ? text.size() : nl + 1;
    // Counts every line from 1, also those skipped below, so that a warning gives the line number
    // an editor would show.
    ++n;
    std::vector<later::Word> words = later::Words(line);
    if (words.size() < 2 || !later::SameWord(line.substr(words[0].begin, words[0].size), "Include")) continue;
    // Takes the rest of the line from the second word on, not that word alone, so a file name
    // holding blanks stays whole.
    std::string_view file = later::TrimBlanks(line.substr(words[1].begin));
    // Only the last part of the name is compared, whatever its directory. The first Include of
    // each file wins, as a filled slot is not overwritten.
    for (int i = 0; i < 2; ++i)
      if (inc.named[i].empty() && SameLetters(BaseOf(file), kCtlNames[i])) inc.named[i] = file, inc.line[i] = n;
  }
  return inc;
}

// Where an included name lies: taken from the board's directory, which is
// MAXIMUS_DIR, or the one above it when MAXIMUS_DIR is the board's etc.
std::string FindIncluded(std::string_view given, const std::string& named) {
  if (IsAbsolute(named)) return DosFileExists(named) ? named : "";
  std::vector<std::string> bases{std::string(given)};
  std::string g = WithoutEnd(given);
  // With "/max/etc" given and "etc/msgarea.ctl" named, "/max/etc/etc/msgarea.ctl" is tried first,
  // then "/max/etc/msgarea.ctl". The given directory comes first, so a file there wins.
  if (SameLetters(BaseOf(g), "etc")) bases.push_back(DirOf(g));
  for (const std::string& base : bases) {
    std::string path = Join(base, named);
    if (DosFileExists(path)) return path;
  }
  return "";
}

void FromMaxCtl(std::string_view given, const std::string& maxCtl, BoardLayout& layout) {
  Includes inc = ReadIncludes(maxCtl);
  // One warning covers both names here. ctlDir keeps the given directory and warnedOfFiles stays
  // false.
  if (inc.named[0].empty() && inc.named[1].empty()) {
    layout.warnings.push_back(Shown(maxCtl) + " has no Include line for msgarea.ctl or filearea.ctl");
    return;
  }
  std::string at[2];
  for (int i = 0; i < 2; ++i) {
    if (inc.named[i].empty()) {
      // An unnamed file and a named but absent one get different warnings; both leave at[i] empty,
      // which is what the steps below test.
      layout.warnings.push_back(Shown(maxCtl) + " has no Include line for " + kCtlNames[i]);
    } else if ((at[i] = FindIncluded(given, inc.named[i])).empty()) {
      layout.warnings.push_back(Shown(maxCtl) + " line " + std::to_string(inc.line[i]) + " includes " +
                                Shown(inc.named[i]) + ", which is not there");
    }
  }
  // Prefers the message file's place. If at[0] is empty, first is 1, so an empty at[first] means
  // that neither file was found.
  int first = at[0].empty() ? 1 : 0;
  if (at[first].empty()) {
    layout.warnedOfFiles = true;
    return;
  }
  layout.ctlDir = DirOf(at[first]);
  if (!at[0].empty() && !at[1].empty() && !SameLetters(DirOf(at[0]), DirOf(at[1]))) {
    layout.warnings.push_back("msgarea.ctl is in " + Shown(DirOf(at[0])) + " but filearea.ctl in " +
                              Shown(DirOf(at[1])) + ": the editor reads both from one directory, so quorvel.cfg "
                              "names the first; move or link filearea.ctl there");
  } else if (!at[0].empty() && !at[1].empty()) {
    layout.found.push_back("Found msgarea.ctl and filearea.ctl in " + TerminalSafe(layout.ctlDir) +
                           ", where the Include lines of " + TerminalSafe(maxCtl) + " put them.");
  } else {
    layout.found.push_back("Found " + std::string(kCtlNames[first]) + " in " + TerminalSafe(layout.ctlDir) +
                           ", where an Include line of " + TerminalSafe(maxCtl) + " puts it.");
  }
  // The last test also covers two files found in different directories, where neither at[] is
  // empty but a warning was given.
  layout.warnedOfFiles = at[0].empty() || at[1].empty() || !layout.warnings.empty();
}

// The first value of a keyword in the file's blocks, as written.
std::string FirstValue(const LaterDocument& doc, const char* keyword) {
  // A value line holds a row number, not its keyword, so the word is looked up in the table for
  // this document's kind. Empty values are passed over, and the search goes on into later blocks.
  const later::FormWords& form = later::WordsOf(doc.kind);
  for (const LaterBlock& b : doc.blocks)
    for (const LaterValueLine& v : b.values)
      if (std::string_view(form.rows[v.row].word) == keyword && v.size)
        return std::string(std::string_view(doc.bytes).substr(v.begin, v.size));
  return "";
}

// Nothing is returned both for an absent file and for one not in the later form. A Failure from
// reading or parsing passes through to FindBoardLayout, which makes it a warning.
std::optional<LaterDocument> LaterFile(const std::string& name, LaterKind kind) {
  if (!DosFileExists(name)) return std::nullopt;
  std::string bytes = ReadDosFile(name);
  if (!IsLaterForm(bytes)) return std::nullopt;
  return ParseLaterForm(std::move(bytes), kind);
}

// New areas beside the board's own: under the directory of its first
// message area's path and the one above its first download directory, in
// its separator, relative when its paths are. The download directory holds
// the file list, as the later form has it; uploads go where the board's
// first area sends them.
void OwnPaths(const std::string& ctlDir, BoardLayout& layout) {
  std::string prefix = ctlDir.empty() ? "" : WithoutEnd(ctlDir) + "/";
  std::optional<LaterDocument> msgs = LaterFile(prefix + "msgarea.ctl", LaterKind::Msg);
  if (!msgs) return;
  // Set before filearea.ctl is read, so a Failure there still leaves the form known, while
  // ownPaths stays false and the fixed defaults apply.
  layout.later = true;
  std::optional<LaterDocument> files = LaterFile(prefix + "filearea.ctl", LaterKind::File);
  std::string path = FirstValue(*msgs, "Path");
  std::string download = files ? FirstValue(*files, "Download") : "";
  std::string upload = files ? FirstValue(*files, "Upload") : "";
  // One backslash in either path decides the separator for all the new paths.
  char sep = (path + download).find('\\') != std::string::npos ? '\\' : '/';
  std::string s(1, sep);
  // "msg/general" gives "msg", and so "msg/new" below. A bare "general" gives "", and the new path
  // is then just "new", without a leading separator.
  std::string msgDir = path.empty() ? "msg" : DirOf(WithoutEnd(path));
  std::string fileDir = download.empty() ? "file" : DirOf(WithoutEnd(download));
  // Keeps the board's habit of ending download paths: "C:\files\one\" leads to "C:\files\new\",
  // and "C:\files\one" to "C:\files\new".
  std::string end = !download.empty() && IsSep(download.back()) ? s : "";
  layout.ownPaths = true;
  layout.msgPath = (msgDir.empty() ? "" : msgDir + s) + "new";
  layout.download = (fileDir.empty() ? "" : fileDir + s) + "new" + end;
  layout.fileList = "";
  layout.upload = !upload.empty() ? upload : (fileDir.empty() ? "" : fileDir + s) + "upload" + end;
  layout.found.push_back("msgarea.ctl is in the later form: new areas take paths like the board's own (" +
                         TerminalSafe(layout.msgPath) + ", " + TerminalSafe(layout.download) + ").");
}

constexpr const char* kTomlNames[] = {"config/areas/msg/areas.toml", "config/areas/file/areas.toml"};

// The first value of a key in the file's areas, as the records hold it.
std::string FirstTomlValue(const std::optional<TomlDocument>& doc, const char* key) {
  // A file that is absent or could not be parsed has no document; it yields "" like a key without
  // a value, and the caller's default applies.
  if (doc)
    for (const TomlTable& t : doc->areas)
      if (std::string v = t.Text(key); !v.empty()) return v;
  return "";
}

// A board of the maintained fork: its root holds the TOML area files, read
// in place of the control files; new areas take paths like its own, which
// are relative to the sys_path of config/maximus.toml.
bool ForkLayout(const std::string& given, BoardLayout& layout) {
  bool has[2] = {DosFileExists(Join(given, kTomlNames[0])), DosFileExists(Join(given, kTomlNames[1]))};
  // Returns before layout is touched, so the search for control files starts from a fresh one. One
  // TOML file of the two is enough to go on.
  if (!has[0] && !has[1]) return false;
  layout.ctlDir = given;
  layout.later = true;
  std::optional<TomlDocument> docs[2];
  for (int i = 0; i < 2; ++i) {
    if (!has[i]) continue;
    // Each file has its own try, so a Failure in one leaves the other's areas and paths usable.
    try {
      docs[i] = ParseTomlAreas(ReadDosFile(Join(given, kTomlNames[i])), i ? LaterKind::File : LaterKind::Msg,
                               HostPath(Join(given, kTomlNames[i])));
    } catch (const Failure& f) {
      layout.warnings.push_back("cannot read " + Shown(Join(given, kTomlNames[i])) + ": " + TerminalSafe(f.what()));
    }
  }
  // These six characters are what the size test below compares with: a longer string already holds
  // a name and needs " and ".
  std::string found = "Found ";
  for (int i = 0; i < 2; ++i)
    if (has[i])
      found += std::string(found.size() > 6 ? " and " : "") + kTomlNames[i] +
               (docs[i] ? " (" + std::to_string(docs[i]->areas.size()) + " areas)" : std::string());
  layout.found.push_back(found + ": a board of the maintained fork, its areas read from TOML.");
  for (int i = 0; i < 2; ++i)
    if (!has[i]) layout.warnings.push_back(std::string(kTomlNames[i]) + " is not there: the first save of those areas makes it");
  const std::string maximusToml = Join(given, "config/maximus.toml");
  if (DosFileExists(maximusToml)) {
    // The value serves the message only; the new paths below are built without it and stay
    // relative if the board's are.
    std::string sys = TomlSysPath(ReadDosFile(maximusToml));
    layout.found.push_back(sys.empty() ? "config/maximus.toml gives no sys_path: relative paths are taken from " +
                                             TerminalSafe(given)
                                       : "config/maximus.toml gives sys_path " + TerminalSafe(sys) +
                                             ", which the areas' relative paths are taken from.");
  } else {
    layout.warnings.push_back("config/maximus.toml is not there: relative area paths are taken from the board's root");
  }
  std::string path = FirstTomlValue(docs[0], "path");
  std::string download = FirstTomlValue(docs[1], "download");
  std::string upload = FirstTomlValue(docs[1], "upload");
  std::string msgDir = path.empty() ? "data/msgbase" : DirOf(WithoutEnd(path));
  std::string fileDir = download.empty() ? "data/files" : DirOf(WithoutEnd(download));
  layout.ownPaths = true;
  layout.msgPath = (msgDir.empty() ? "" : msgDir + "/") + "new";
  // Unlike in OwnPaths, the separator is always a slash and no closing one is added:
  // "data/files/one/" leads to "data/files/new".
  layout.download = (fileDir.empty() ? "" : fileDir + "/") + "new";
  layout.fileList = "";
  layout.upload = !upload.empty() ? upload : (fileDir.empty() ? "" : fileDir + "/") + "upload";
  layout.found.push_back("New areas take paths like the board's own (" + TerminalSafe(layout.msgPath) + ", " +
                         TerminalSafe(layout.download) + ").");
  return true;
}

}  // namespace

BoardLayout FindBoardLayout(std::string_view maximusDir) {
  BoardLayout layout;
  layout.ctlDir = maximusDir;
  std::string given(maximusDir);
  if (ForkLayout(given, layout)) return layout;
  bool beside = true;
  // Stays true only if both files exist; a single absent one sends the search to max.ctl.
  for (const char* ctl : kCtlNames) beside &= DosFileExists(Join(given, ctl));
  if (!beside) {
    for (const char* where : {"max.ctl", "etc/max.ctl"}) {
      std::string maxCtl = Join(given, where);
      if (!DosFileExists(maxCtl)) continue;
      try {
        FromMaxCtl(given, HostPath(maxCtl), layout);
      } catch (const Failure& f) {
        layout.warnings.push_back("cannot read " + Shown(maxCtl) + ": " + TerminalSafe(f.what()));
      }
      // The first max.ctl that exists ends the search, even if it could not be read or its Include
      // lines led nowhere.
      break;
    }
  }
  try {
    // Runs whether or not max.ctl was used, on the directory now in ctlDir. On a Failure, what
    // layout already holds is kept and returned with the warning.
    OwnPaths(layout.ctlDir, layout);
  } catch (const Failure& f) {
    layout.warnings.push_back("cannot read the control files in " + Shown(layout.ctlDir) + ": " +
                              TerminalSafe(f.what()));
  }
  return layout;
}

}  // namespace qv
