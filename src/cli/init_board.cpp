// A first quorvel.cfg and the screen images, written so that a failure at
// any point leaves the directory as it was found.
#include "cli/init_board.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <ostream>

#include "base/cp437.h"
#include "base/failure.h"
#include "cli/board_layout.h"
#include "cli/screen_images.h"
#include "config/config.h"
#include "ctl/area_codec.h"
#include "files/dir_lock.h"
#include "files/dos_files.h"
#include "records/field_table.h"
#include "records/msg_record.h"

namespace qv {

namespace {

// The default records of the field table, lines 2 to 26 and 27 to 35.
constexpr std::span<const FieldRow> kMsgDefaults = kMsgFieldRows;
constexpr std::span<const FieldRow> kFileDefaults = kFileFieldRows;
static_assert(1 + kMsgDefaults.size() + kFileDefaults.size() == kConfigLines);

// Every path field of both records has this width.
constexpr std::size_t kPathWidth = decltype(MsgAreaRecord::Path)::kWidth;
// What import puts after the default message Path for an echo: a directory
// name of up to 8 characters and a separator.
constexpr std::size_t kImportNameRoom = 9;

bool IsSep(char c) { return c == '/' || c == '\\'; }

// The directory the default paths start from, with its separator: a DOS
// path with a drive, C:\Max, stays as given; any other is made absolute,
// since Maximus reads the paths from its own working directory, not ours.
std::string AreaPathBase(std::string_view dir, char& sep) {
  bool drive = dir.size() >= 2 && dir[1] == ':' && std::isalpha(static_cast<unsigned char>(dir[0]));
  sep = drive ? '\\' : '/';
  std::string base(dir);
  if (!drive) {
    for (char& c : base)
      if (c == '\\') c = '/';
    base = std::filesystem::absolute(base).lexically_normal().string();
  }
  while (!base.empty() && IsSep(base.back())) base.pop_back();
  return base;
}

// A board in the later form gives its own style of path to the defaults.
const std::string* OwnPath(const BoardLayout* layout, std::string_view field) {
  if (!layout || !layout->ownPaths) return nullptr;
  if (field == "Path") return &layout->msgPath;
  if (field == "Download") return &layout->download;
  if (field == "FileList") return &layout->fileList;
  if (field == "Upload") return &layout->upload;
  return nullptr;
}

void AddLines(std::string& out, std::span<const FieldRow> lines, const char* area, const std::string& base,
              char sep, const BoardLayout* layout, std::vector<std::string>& skipped) {
  for (const FieldRow& d : lines) {
    std::string value = d.initDefault;
    if (d.initBelowMaximus) {
      const std::string* own = OwnPath(layout, d.name);
      value = own ? *own : base + sep + value;
      for (char& c : value)
        if (c == '/' && !own) c = sep;
      if (value.size() > kPathWidth) {
        skipped.push_back(std::string(area) + " " + d.name);
        value.clear();
      }
    }
    out += value + "\r\n";
  }
}

struct NewFile {
  std::string name;
  std::string_view bytes;
};

// The entries that already stand in the way, as named on disk: any kind
// counts, a directory or a dangling link as much as a file.
std::vector<std::string> ExistingOf(const std::vector<NewFile>& files) {
  std::vector<std::string> found;
  struct stat st;
  for (const NewFile& f : files) {
    std::string host = HostPath(f.name);
    if (::lstat(host.c_str(), &st) == 0) found.push_back(host);
  }
  return found;
}

// The file goes under a temporary name first, onto the disk, and only then
// takes its own name: a failure never leaves half a file under it, and
// neither the link nor the rename replaces one that appeared meanwhile.
// The name joins written as soon as it stands, so that a failure after it
// (the temporary name not removed) takes it away again too.
void WriteNewFile(const NewFile& f, const std::string& temp, std::vector<std::string>& written) {
  DosFile out = DosFile::Create(temp);
  out.Write(f.bytes);
  out.Flush();
  out.Close();
  try {
    LinkDosFile(temp, f.name);
  } catch (const Failure& e) {
    if (e.text != kNoLinks) throw;  // the caller removes the temporary file
    RenameDosFile(temp, f.name);
    written.push_back(f.name);
    return;
  }
  written.push_back(f.name);
  RemoveDosFile(temp);
}

void WarnOfControlFiles(std::string_view maximusDir, const std::string& line1, std::ostream& err) {
  struct stat st;
  std::string host = HostPath(line1);
  if (::stat(host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    err << "quorvel: warning: '" << TerminalSafe(maximusDir) << "' is not a directory (yet); the editor needs "
        << "msgarea.ctl and filearea.ctl there to start\n";
    return;
  }
  // A fork board keeps TOML files there instead, which the layout has told of.
  if (ForkBoard(line1)) return;
  // Named as the editor names them, so the same case-blind match decides.
  for (const char* ctl : {"msgarea.ctl", "filearea.ctl"})
    if (!DosFileExists(line1 + ctl))
      err << "quorvel: warning: '" << TerminalSafe(maximusDir) << "' holds no " << ctl << "; the editor needs it to start\n";
}

// A default message Path that leaves no room for the directory names import
// adds after it makes import skip every echo with a longer name.
void WarnOfImportRoom(const std::string& cfg, std::ostream& err) {
  std::size_t line = 1;  // quorvel.cfg's line 1 is the Maximus path
  while (line <= kMsgDefaults.size() && std::string_view(kMsgDefaults[line - 1].name) != "Path") ++line;
  std::size_t at = 0;
  for (std::size_t n = 0; n < line; ++n) at = cfg.find("\r\n", at) + 2;
  std::string path = cfg.substr(at, cfg.find("\r\n", at) - at);
  if (path.empty() || kPathWidth - path.size() >= kImportNameRoom) return;  // empty: warned of already
  err << "quorvel: warning: the default message Path " << path << " leaves " << kPathWidth - path.size()
      << " of its " << kPathWidth << " characters for the directory quorvel import gives an echo, which takes up to "
      << kImportNameRoom << ": echoes whose name does not fit are skipped; set a shorter Path in Setup\n";
}

// Refused while an editor runs here, naming its pid. Where no lock file
// stands no editor ever started, and none is made: an editor starting
// meanwhile finds either no quorvel.cfg or a whole one, since init only adds
// files and never replaces one.
bool LockDirectory(DirectoryLock& lock, std::ostream& err) {
  try {
    lock = DirectoryLock::TakeExisting();
    return true;
  } catch (const Failure& f) {
    err << "quorvel: " << TerminalSafe(f.what()) << "; nothing was written\n";
    return false;
  }
}

}  // namespace

std::string MaximusPathLine(std::string_view maximusDir) {
  std::string line(maximusDir);
  while (!line.empty() && IsSep(line.back())) line.pop_back();
  // The root alone stays "/": a lone backslash would do, but reads oddly.
  if (line.empty()) return maximusDir.empty() ? "" : "/";
  return line + '\\';
}

std::string FirstConfiguration(std::string_view maximusDir, std::vector<std::string>& skipped) {
  BoardLayout layout;
  layout.ctlDir = maximusDir;
  return FirstConfiguration(maximusDir, layout, skipped);
}

std::string FirstConfiguration(std::string_view maximusDir, const BoardLayout& layout,
                               std::vector<std::string>& skipped) {
  char sep = '/';
  std::string base = AreaPathBase(maximusDir, sep);
  std::string out = MaximusPathLine(layout.ctlDir) + "\r\n";
  AddLines(out, kMsgDefaults, "message area", base, sep, &layout, skipped);
  AddLines(out, kFileDefaults, "file area", base, sep, &layout, skipped);
  return out;
}

std::string StartCommand(const std::vector<std::string>& directories) {
  std::string out = "quorvel";
  for (const std::string& dir : directories) {
    bool plain = !dir.empty() && dir.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                       "0123456789_-+=.,/:@%") == std::string::npos;
    std::string quoted = "'";
    for (char c : dir) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    out += " -C " + (plain ? dir : quoted + "'");
  }
  return out;
}

int InitBoard(std::string_view maximusDir, std::string_view startCommand, std::ostream& out, std::ostream& err) {
  if (maximusDir.find_first_of("\r\n") != std::string_view::npos) {
    err << "quorvel: MAXIMUS_DIR cannot hold a line break: quorvel.cfg keeps it on one line\n";
    return 2;
  }
  DirectoryLock lock;
  if (!LockDirectory(lock, err)) return 1;
  std::vector<std::string> skipped;
  const BoardLayout layout = FindBoardLayout(maximusDir);
  const std::string cfg = FirstConfiguration(maximusDir, layout, skipped);
  std::vector<NewFile> files;
  for (const EmbeddedImage& image : EmbeddedScreenImages())
    files.push_back({image.name, {reinterpret_cast<const char*>(image.bytes), image.size}});
  files.push_back({kConfigFile, cfg});  // last: a board is ready once it stands

  std::vector<std::string> existing = ExistingOf(files);
  if (!existing.empty()) {
    err << "quorvel: will not overwrite";
    for (const std::string& e : existing) err << " " << e << (&e == &existing.back() ? "" : ",");
    err << ": nothing was written\n";
    return 1;
  }
  for (const std::string& w : layout.warnings) err << "quorvel: warning: " << w << "\n";
  if (!layout.warnedOfFiles) WarnOfControlFiles(layout.ctlDir, MaximusPathLine(layout.ctlDir), err);
  if (!skipped.empty()) {
    err << "quorvel: warning: default paths longer than " << kPathWidth << " characters are left empty (";
    for (const std::string& s : skipped) err << s << (&s == &skipped.back() ? "" : ", ");
    err << "): set them in Setup\n";
  }
  // A later-form msgarea.ctl takes paths of any length: no room to warn of.
  if (!layout.later) WarnOfImportRoom(cfg, err);

  const std::string temp = "quorvel-init-" + std::to_string(::getpid()) + ".tmp";
  std::vector<std::string> written;
  std::size_t at = 0;
  try {
    for (; at < files.size(); ++at) WriteNewFile(files[at], temp, written);
  } catch (const Failure& f) {
    std::string left;
    for (const std::string& w : written)
      if (::unlink(w.c_str()) != 0) left += " " + w;
    ::unlink(HostPath(temp).c_str());
    err << "quorvel: cannot write " << files[at].name << ": " << f.text << "; "
        << (left.empty() ? "nothing was written" : "left behind:" + left) << "\n";
    return 1;
  }
  try {
    SyncDirectoryOf(kConfigFile);
  } catch (const Failure& f) {
    // The files are whole on the disk; only their names may not be yet.
    err << "quorvel: warning: the files are written, but the directory could not be synced (" << f.text
        << "); a power cut soon after could still lose them\n";
  }
  for (const std::string& f : layout.found) out << f << "\n";
  out << "Wrote " << kConfigFile << " and the " << EmbeddedScreenImages().size() << " screen files to "
      << TerminalSafe(std::filesystem::current_path().string()) << ".\n"
      << "Start the editor " << (startCommand == "quorvel" ? "there " : "") << "with: " << TerminalSafe(startCommand) << "\n";
  return 0;
}

}  // namespace qv
