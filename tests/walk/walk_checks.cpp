// The checks after every key: both lists in their work files, and the
// round trip of every save through the real readers.
#include "walk/walk_checks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <iterator>
#include <span>
#include <string_view>
#include <vector>

#include "base/failure.h"
#include "config/config.h"
#include "ctl/filearea_ctl.h"
#include "ctl/later_form.h"
#include "ctl/later_tables.h"
#include "ctl/msgarea_ctl.h"
#include "ctl/area_codec.h"
#include "ctl/toml_form.h"
#include "files/dos_files.h"

namespace qv::walk {

namespace fs = std::filesystem;

namespace {

// Bytes as they can be read in a failure message.
std::string Shown(std::string_view bytes) {
  static const char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  for (unsigned char c : bytes) {
    // The quote and the backslash go to hex as well, so the text between the outer quotes reads
    // back to exactly one run of bytes: a quote shows as \x22, a zero byte as \x00.
    if (c >= 32 && c < 127 && c != '"' && c != '\\') {
      out += static_cast<char>(c);
    } else {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out + "\"";
}

// Records 1 to count as the file holds them; beyond its end they read as
// zero bytes, as the program reads them.
void ReadRecords(const fs::path& p, std::size_t size, int count, std::vector<char>& buf) {
  std::size_t want = size * static_cast<std::size_t>(count);
  buf.resize(want);
  // A list without records needs no file, so none is opened and a missing one is no fault here.
  if (want == 0) return;
  std::size_t got = 0;
  int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw WalkFault("cannot read " + p.string());
  // pread may give less than was asked, so the loop goes on from the bytes already held until it
  // has them all or no more come.
  while (got < want) {
    ssize_t r = ::pread(fd, buf.data() + got, want - got, static_cast<off_t>(got));
    if (r <= 0) break;
    got += static_cast<std::size_t>(r);
  }
  ::close(fd);
  // The callers' buffers may be used again, and resize leaves the old bytes in place; without
  // this, records past the file's end would show what an earlier read left there.
  std::memset(buf.data() + got, 0, want - got);
}

// Records count from 1, so record 3 starts at twice the size. AreaNum is taken from the first
// bytes of the record, copied out because a place in a char buffer need not be aligned for the
// field. The buffer must already hold n records.
int AreaNumAt(const std::vector<char>& buf, std::size_t size, int n) {
  AreaNumField f;
  std::memcpy(&f, buf.data() + size * static_cast<std::size_t>(n - 1), sizeof f);
  return f.Get();
}

// Records 1 to the count hold their own position or 0; the empty slots are counted.
int CheckAreaNums(const char* work, const std::vector<char>& buf, std::size_t size, int count) {
  if (count < 0 || count > kMaxAreas)
    throw WalkFault(std::string(work) + ": count " + std::to_string(count) + " outside 0 to 32767");
  int slots = 0;
  for (int n = 1; n <= count; ++n) {
    int num = AreaNumAt(buf, size, n);
    if (num == 0) ++slots;
    // With a count of 3 the numbers 1, 0, 3 pass with one slot, while 1, 2, 2 fail at record 3.
    if (num != 0 && num != n)
      throw WalkFault(std::string(work) + ": record " + std::to_string(n) + " holds AreaNum " +
                      std::to_string(num) + " (count " + std::to_string(count) + ")");
  }
  return slots;
}

// A file the program's own writer wrote must read without a single report.
class StrictReport : public CtlReport {
 public:
  explicit StrictReport(std::string name) : name_(std::move(name)) {}
  // What the reader would only report ends the check here. The fault is no Failure, so it passes
  // through the catch in ReadBack with its own text.
  void LineNotUnderstood(int lineNo, std::string_view text) override {
    throw WalkFault(name_ + ":" + std::to_string(lineNo) + ": line not understood: " + Shown(text));
  }
  void FileError(int lineNo) override { throw WalkFault(name_ + ":" + std::to_string(lineNo) + ": file error"); }
  void AreaStored(int, int) override {}

 private:
  std::string name_;
};

// The live areas of the work file against the areas read back, field for field.
void CompareAreas(const std::string& ctl, const std::vector<char>& work, const std::vector<char>& back,
                  std::size_t size, int count, int backCount, std::span<const NamedField> carried) {
  // Counts the live areas, which is also the position each one has when read back, since a save
  // leaves the slots out: with AreaNums 1, 0, 3 the work file's record 3 is compared with area 2
  // of the other file.
  int area = 0;
  for (int n = 1; n <= count; ++n) {
    if (AreaNumAt(work, size, n) == 0) continue;
    // Stops before reading past the end of back. The area counter is then one above backCount, so
    // the comparison after the loop raises the fault.
    if (++area > backCount) break;
    const char* w = work.data() + size * static_cast<std::size_t>(n - 1);
    const char* b = back.data() + size * static_cast<std::size_t>(area - 1);
    for (const NamedField& f : carried) {
      // The whole width of the field is compared, bytes behind a text's end included; the explicit
      // length keeps a zero byte from ending the comparison early.
      std::string_view wv(w + f.field.offset, f.field.width), bv(b + f.field.offset, f.field.width);
      if (wv != bv)
        throw WalkFault(ctl + " read back: area " + std::to_string(area) + " (record " + std::to_string(n) +
                        ") " + f.name + " is " + Shown(wv) + " in the work file but " + Shown(bv) +
                        " read back");
    }
  }
  if (area != backCount)
    throw WalkFault(ctl + " read back: " + std::to_string(backCount) + " areas, the work file holds " +
                    std::to_string(area) + " live ones");
}

// The control file read with the real reader into a fresh work file of
// its own; the number of areas it held.
int ReadBack(const CtlKind& kind, const fs::path& ctl, const fs::path& backWork) {
  fs::remove(backWork);
  Config cfg;
  // A fork board's file lies three folders below the board's root.
  const bool toml = ctl.extension() == ".toml";
  cfg.MaximusPath = (toml ? ctl.parent_path().parent_path().parent_path().parent_path() : ctl.parent_path()).string() + "/";
  StrictReport report(ctl.string());
  try {
    if (kind.msg) {
      MsgAreaList back;
      back.work.Open(backWork.string(), kind.size);
      ReadMsgAreaCtl(cfg, back, report);
      back.work.Close();
      return back.count;
    }
    FileAreaList back;
    back.work.Open(backWork.string(), kind.size);
    ReadFileAreaCtl(cfg, back, report);
    back.work.Close();
    return back.count;
  } catch (const Failure& f) {
    throw WalkFault(ctl.string() + " does not read back: " + f.what());
  }
}

std::string FileText(const fs::path& p) {
  std::string out;
  int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
  // A missing file gives the same empty text as an empty one; CheckSave looks at the stamp's
  // exists flag before it relies on the text.
  if (fd < 0) return out;
  char buf[1 << 16];
  for (ssize_t r; (r = ::read(fd, buf, sizeof buf)) > 0;) out.append(buf, static_cast<std::size_t>(r));
  ::close(fd);
  return out;
}

// The lines of a later-form file outside its areas' blocks, without their
// ends: comments, divisions. A save keeps them all, in order; blank lines
// between blocks come and go with the blocks, and the comment lines
// directly above a block are its own, carried when it moves.
std::vector<std::string> OutsideBlocks(const std::string& bytes, bool msg) {
  LaterDocument doc = ParseLaterForm(bytes, msg ? LaterKind::Msg : LaterKind::File);
  std::vector<bool> inBlock(doc.lines.size(), false);
  for (const LaterBlock& b : doc.blocks) {
    for (std::uint32_t i = b.first; i <= b.last && i < inBlock.size(); ++i) inBlock[i] = true;
    for (std::uint32_t i = b.first; i > 0 && !inBlock[i - 1]; --i) {
      std::string_view l = doc.Line(i - 1);
      std::size_t at = l.find_first_not_of(" \t\r");
      if (at == std::string_view::npos || !later::IsCommentStart(l[at])) break;
      inBlock[i - 1] = true;
    }
  }
  std::vector<std::string> out;
  for (std::size_t i = 0; i < doc.lines.size(); ++i)
    if (!inBlock[i] && doc.Line(i).find_first_not_of(" \t\r") != std::string_view::npos) out.emplace_back(doc.Line(i));
  return out;
}

}  // namespace

// The kind carries the function that lists the fields and a pointer to the tally's counter, so one
// CheckSave serves both lists without asking which it has, but for the count and the reader.
const CtlKind BoardChecks::kMsgCtl{true, "msgarea.ctl", kMsgWorkFile, kMsgRecordSize, MsgFieldNames,
                                   &CheckTally::msgSaves};
const CtlKind BoardChecks::kFileCtl{false, "filearea.ctl", kFileWorkFile, kFileRecordSize, FileFieldNames,
                                    &CheckTally::fileSaves};

Stamp StampOf(const fs::path& p) {
  struct stat st;
  // A path that cannot be looked up gives the default stamp. Two of these are equal, so a file
  // that stays missing never looks like a save.
  if (::stat(p.c_str(), &st) != 0) return {};
  return {true, static_cast<unsigned long long>(st.st_ino), static_cast<unsigned long long>(st.st_size),
          st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec, st.st_ctim.tv_sec * 1000000000LL + st.st_ctim.tv_nsec};
}

// The configuration's stamp is taken from board_, as the parameter has been moved from by then;
// this needs board_ declared before config_ in the class. Taking it now makes the file found at
// the start the baseline, not a save.
BoardChecks::BoardChecks(fs::path board, fs::path scratch)
    : board_(std::move(board)), scratch_(std::move(scratch)), config_(StampOf(board_ / kConfigFile)) {}

fs::path BoardChecks::CtlPath(const std::string& maximusPath, const char* bare) const {
  const std::string_view b = bare;
  fs::path host = HostPath(AreaFileOf(maximusPath, std::string(b.substr(0, b.find('.'))).c_str()).name);
  return (host.is_absolute() ? host : board_ / host).lexically_normal();
}

bool BoardChecks::InsideBoard(const std::string& maximusPath) const {
  // The relative path is empty when none can be formed, and begins with ".." when it leads out of
  // the board. The board directory itself gives "." and counts as inside.
  fs::path rel = CtlPath(maximusPath, "msgarea.ctl").parent_path().lexically_relative(board_);
  return !rel.empty() && *rel.begin() != "..";
}

int BoardChecks::CheckList(const char* work, std::size_t size, int count, ListCheck& last, std::vector<char>& buf) {
  // Taken before the records are read: a write that comes in between leaves a stamp that differs
  // at the next check, and the file is read again.
  const Stamp now = StampOf(board_ / work);
  if (last.settled && last.stamp == now && last.count == count) return last.slots;
  timespec tick;
  ::clock_gettime(CLOCK_REALTIME_COARSE, &tick);
  // Two writes within one tick of this clock can carry the same time. A file stamped at tick 100
  // and checked at tick 100 is therefore not settled and is read again at the next key; checked at
  // a later tick, it is settled.
  const long long tickNs = tick.tv_sec * 1000000000LL + tick.tv_nsec;
  ReadRecords(board_ / work, size, count, buf);
  // When CheckAreaNums throws, last keeps its old value, so a bad list is never remembered as
  // checked.
  last = {now, count, tickNs > now.mtimeNs && tickNs > now.ctimeNs, CheckAreaNums(work, buf, size, count)};
  return last.slots;
}

void BoardChecks::AfterKey(const Session& st) {
  if (st.msgs.work.IsOpen()) {
    int slots = CheckList(kMsgWorkFile, kMsgRecordSize, st.msgs.count, msgList_, msgBuf_);
    tally_.mostMsgSlots = std::max(tally_.mostMsgSlots, slots);
  }
  if (st.files.work.IsOpen()) {
    int slots = CheckList(kFileWorkFile, kFileRecordSize, st.files.count, fileList_, fileBuf_);
    tally_.mostFileSlots = std::max(tally_.mostFileSlots, slots);
  }
  CheckSave(st, kMsgCtl);
  CheckSave(st, kFileCtl);
  CheckConfigSave(st);
  // After the saves are checked: they are held to what the lists were before.
  if (st.msgs.work.IsOpen()) msgLater_.Observe(st.msgs, msgBuf_);
  if (st.files.work.IsOpen()) fileLater_.Observe(st.files, fileBuf_);
}

void BoardChecks::ConfigRewritten() { config_ = StampOf(board_ / kConfigFile); }

void BoardChecks::CheckSave(const Session& st, const CtlKind& kind) {
  const fs::path ctl = CtlPath(st.cfg.MaximusPath, kind.bare);
  const Stamp now = StampOf(ctl);
  auto [it, fresh] = stamps_.try_emplace(ctl, now);
  if (fresh && now.exists) {
    std::string text = FileText(ctl);
    if (ctl.extension() == ".toml") tomlText_[ctl] = std::move(text);
    else if (IsLaterForm(text)) laterText_[ctl] = std::move(text);
  }
  if (fresh || it->second == now) return;  // a path seen first, or no save since
  it->second = now;
  if (!now.exists) throw WalkFault(ctl.string() + " is gone");
  CheckLaterLines(st, kind, ctl);

  const fs::path backWork = scratch_ / kind.work;
  const int backCount = ReadBack(kind, ctl, backWork);
  const int count = kind.msg ? st.msgs.count : st.files.count;
  std::vector<char> work, back;
  ReadRecords(board_ / kind.work, kind.size, count, work);
  ReadRecords(backWork, kind.size, backCount, back);
  CompareAreas(kind.bare, work, back, kind.size, count, backCount, kind.carried());
  ++(tally_.*kind.saves);
}

// A later-form list's save keeps every line outside the blocks of the file
// it saved over. A list read in the earlier form (from another board, before
// a change of path the sysop confirmed) writes the earlier form instead.
void BoardChecks::CheckLaterLines(const Session& st, const CtlKind& kind, const fs::path& ctl) {
  std::string text = FileText(ctl);
  if (ctl.extension() == ".toml") return CheckTomlLines(kind, ctl, std::move(text));
  if (!IsLaterForm(text)) {
    laterText_.erase(ctl);
    return;
  }
  const bool later = kind.msg ? st.msgs.later.has_value() : st.files.later.has_value();
  if (!later) throw WalkFault(ctl.string() + ": an earlier-form list saved a later-form file");
  if (auto was = laterText_.find(ctl); was != laterText_.end()) {
    const std::vector<std::string> before = OutsideBlocks(was->second, kind.msg), after = OutsideBlocks(text, kind.msg);
    if (before != after) {
      std::size_t i = 0;
      while (i < before.size() && i < after.size() && before[i] == after[i]) ++i;
      throw WalkFault(ctl.string() + ": a later-form save changed the lines outside the areas' blocks, from the " +
                      std::to_string(i + 1) + "th on: " + (i < before.size() ? Shown(before[i]) : "none") + " became " +
                      (i < after.size() ? Shown(after[i]) : "none"));
    }
    const LaterTrack& track = kind.msg ? msgLater_ : fileLater_;
    if (int held = track.CheckSave(was->second, text, kind.msg); held >= 0) {
      tally_.laterAreasKept += held;
      ++tally_.laterSavesHeld;
      if (kind.msg) ++tally_.laterMsgSavesHeld;
    }
    ++tally_.laterSaves;
  }
  laterText_[ctl] = std::move(text);
}

// A fork board's save keeps every byte outside its [[area]] tables: its
// comments, blank lines and [[division]] tables.
void BoardChecks::CheckTomlLines(const CtlKind& kind, const fs::path& ctl, std::string text) {
  auto outside = [&](const std::string& bytes) {
    TomlDocument doc = ParseTomlAreas(bytes, kind.msg ? LaterKind::Msg : LaterKind::File, ctl.string());
    std::string out;
    std::size_t at = 0;
    for (const TomlTable& t : doc.areas) {
      out.append(bytes, at, t.begin - at);
      at = t.end;
    }
    out.append(bytes, at);
    // Blank lines go and come with the tables they stand beside.
    std::erase_if(out, [](char c) { return c == '\r' || c == '\n'; });
    return out;
  };
  try {
    if (auto was = tomlText_.find(ctl); was != tomlText_.end()) {
      if (outside(was->second) != outside(text))
        throw WalkFault(ctl.string() + ": a save changed what lies outside the [[area]] tables");
      const LaterTrack& track = kind.msg ? msgLater_ : fileLater_;
      if (int held = track.CheckTomlSave(was->second, text, kind.msg); held >= 0) {
        tally_.laterAreasKept += held;
        ++tally_.laterSavesHeld;
        if (kind.msg) ++tally_.laterMsgSavesHeld;
      }
      ++tally_.laterSaves;
    }
  } catch (const Failure& f) {
    throw WalkFault(ctl.string() + " does not read back: " + f.what());
  }
  tomlText_[ctl] = std::move(text);
}

void BoardChecks::CheckConfigSave(const Session& st) {
  const Stamp now = StampOf(board_ / kConfigFile);
  if (now == config_) return;
  // Moved on before the checks, as in CheckSave, so one bad save gives one fault.
  config_ = now;
  if (!now.exists) throw WalkFault("quorvel.cfg is gone");
  Config back;
  try {
    DosFile f = DosFile::OpenRead((board_ / kConfigFile).string());
    ReadConfiguration(back, f);
  } catch (const Failure& f) {
    throw WalkFault(std::string("quorvel.cfg does not read back: ") + f.what());
  }
  // Names the first value that differs and throws; the defaults are numbered from 1 in the
  // message, from 0 in the arrays.
  auto differ = [](const char* what, const std::string& have, const std::string& read) {
    if (have != read) throw WalkFault(std::string("quorvel.cfg read back: ") + what + " is " + Shown(have) +
                                      " in the program but " + Shown(read) + " read back");
  };
  differ("the Maximus path", st.cfg.MaximusPath, back.MaximusPath);
  for (std::size_t i = 0; i < back.MsgDefaults.size(); ++i)
    differ(("message default " + std::to_string(i + 1)).c_str(), st.cfg.MsgDefaults[i], back.MsgDefaults[i]);
  for (std::size_t i = 0; i < back.FileDefaults.size(); ++i)
    differ(("file default " + std::to_string(i + 1)).c_str(), st.cfg.FileDefaults[i], back.FileDefaults[i]);
  ++tally_.configSaves;
}

}  // namespace qv::walk
