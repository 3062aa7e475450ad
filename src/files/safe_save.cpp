// The temporary-file save with one backup generation.
#include "files/safe_save.h"

#include <unistd.h>

#include <cstring>
#include <utility>

#include "base/ending_signals.h"
#include "base/failure.h"

namespace qv {

namespace {

// Best effort: the failure being reported matters more than this one.
void RemoveQuietly(const std::string& name) {
  try {
    if (DosFileExists(name)) RemoveDosFile(name);
  } catch (const Failure&) {
  }
}

// What a save knows of the file it replaces.
struct OldFile {
  bool there = false;
  FileStatus status;
};

OldFile Examine(const SavePlan& plan) {
  OldFile old;
  bool isLink = false, isPlain = false;
  old.there = LinkStatus(plan.target, old.status, isLink, isPlain);
  // A directory stays the rename's to refuse, as it always was.
  if (old.there && isPlain && !WritableByMode(HostPath(plan.target), old.status)) Fail(kReadOnlyFile, plan.target);
  if (!old.there && plan.targetMustExist) Fail("File not found", plan.target);
  return old;
}

// The temporary file, written, with the old file's rights, on the disk;
// what fstat says of it once complete.
FileStatus WriteTemp(const SavePlan& plan, const OldFile& old, const std::function<void(DosFile&)>& write) {
  // Only we may read it until it has its rights.
  DosFile tmp = DosFile::Create(plan.temp, 0600);
  try {
    write(tmp);
    FileStatus like = old.status;
    if (!old.there) {
      like.mode = NewFileMode();
      like.uid = ::geteuid();
      like.gid = ::getegid();
    }
    tmp.SetModeAndOwner(like);
    tmp.Flush();
    FileStatus status = tmp.Status();
    tmp.Close();
    return status;
  } catch (...) {
    try {
      tmp.Close();
    } catch (const Failure&) {
    }
    RemoveQuietly(plan.temp);
    throw;
  }
}

// The new file's hash; same true when the old one holds the same bytes.
std::uint64_t CompareWithOld(const SavePlan& plan, const OldFile& old, const FileStatus& fresh, bool& same) {
  DosFile tmp = DosFile::OpenRead(plan.temp);
  same = false;
  if (!old.there || old.status.size != fresh.size) return tmp.Hash();
  DosFile was = DosFile::OpenRead(plan.target);
  ContentHasher hash;
  std::string a(1 << 16, '\0'), b(a.size(), '\0');
  same = true;
  for (std::uint64_t pos = 0;;) {
    std::size_t got = tmp.ReadAt(pos, a.data(), a.size());
    std::size_t had = was.ReadAt(pos, b.data(), b.size());
    same = same && got == had && std::memcmp(a.data(), b.data(), got) == 0;
    if (got == 0) break;
    hash.Add(std::string_view(a).substr(0, got));
    pos += got;
  }
  return hash.Value();
}

// A missing file is no failure here.
void RemoveIfThere(const std::string& name) {
  try {
    RemoveDosFile(name);
  } catch (const Failure& f) {
    if (f.text != "File not found") throw;
  }
}

// Between our close and the rename another user could have put a link (or
// anything) under the temporary name: it must never take the target's.
void CheckTempIsOurs(const SavePlan& plan, const FileStatus& fresh) {
  FileStatus now;
  bool isLink = false, isPlain = false;
  if (!LinkStatus(plan.temp, now, isLink, isPlain) || !isPlain || now.dev != fresh.dev || now.ino != fresh.ino)
    Fail("Temporary file replaced", plan.target);
}

// Where the file system has no links: the old file is renamed to the
// backup and the new one takes its name, so a power cut between the two
// renames leaves both complete but neither under the target's name.
void SaveByTwoRenames(const SavePlan& plan, const std::string& finalName) {
  bool oldIsBackup = false;
  try {
    try {
      RenameDosFile(plan.target, plan.backup);
      oldIsBackup = true;
    } catch (const Failure& f) {
      if (plan.targetMustExist || f.text != "File not found") throw;
    }
    try {
      RenameDosFile(plan.temp, finalName);
    } catch (const Failure& f) {
      Fail(f.text, plan.target);
    }
  } catch (...) {
    bool restored = true;
    if (oldIsBackup) {
      try {
        RenameDosFile(plan.backup, finalName);
      } catch (const Failure&) {
        restored = false;
      }
    }
    // Without the old file back in place the new one is all there is: keep it.
    if (restored) RemoveQuietly(plan.temp);
    throw;
  }
}

// The old file becomes the backup by a second name, and the new one
// replaces it in one rename: the target is never without a complete file,
// not even at a power cut.
void PutInPlace(const SavePlan& plan) {
  // The new file keeps the spelling the old one had on the disk.
  std::string finalName = DosFileExists(plan.target) ? HostPath(plan.target) : plan.target;
  try {
    RemoveIfThere(plan.backup);
  } catch (...) {
    RemoveQuietly(plan.temp);
    throw;
  }
  bool linked = false;
  try {
    LinkDosFile(plan.target, plan.backup);
    linked = true;
  } catch (const Failure& f) {
    if (f.text == kNoLinks) return SaveByTwoRenames(plan, finalName);
    bool firstSave = f.text == "File not found" && !plan.targetMustExist;
    if (!firstSave) {
      RemoveQuietly(plan.temp);
      throw;
    }
  }
  try {
    ReplaceDosFile(plan.temp, finalName);
  } catch (const Failure& f) {
    RemoveQuietly(plan.temp);
    // Undone, the old file keeps one name only: an edit of it in place must
    // not change a backup as well.
    if (linked) RemoveQuietly(plan.backup);
    Fail(f.text, plan.target);
  }
}

std::vector<std::string>& Warnings() {
  static std::vector<std::string> warnings;
  return warnings;
}

// The new name is in place; a directory that cannot be synced costs only
// the certainty that it survives a power cut, so it is told, not failed.
void SyncAfterSave(const SavePlan& plan, const std::string& asked) {
  try {
    SyncDirectoryOf(plan.target);
  } catch (const Failure& f) {
    Warnings().push_back(asked + ": saved, but its directory could not be synced (" + f.text +
                         "); a power cut soon after could still undo the save");
  }
}

std::string Beside(const std::string& host, const std::string& likeName) {
  std::size_t slash = host.find_last_of('/');
  std::string dir = slash == std::string::npos ? "" : host.substr(0, slash + 1);
  std::string base = host.substr(dir.size());
  std::size_t dot = likeName.find_last_of('.');
  std::string ext = dot == std::string::npos ? "" : likeName.substr(dot);
  return dir + base.substr(0, base.find_last_of('.')) + ext;
}

}  // namespace

std::vector<std::string> TakeSaveWarnings() { return std::exchange(Warnings(), {}); }

SavePlan FollowedPlan(const SavePlan& plan) {
  std::string host = TrustedTarget(plan.target);
  if (host == HostPath(plan.target)) return plan;
  return SavePlan{host, Beside(host, plan.backup), Beside(host, plan.temp), plan.targetMustExist};
}

FileIdentity IdentifyFile(std::string_view dosName) {
  FileIdentity id;
  id.host = TrustedTarget(dosName);
  if (!DosFileExists(id.host)) return id;
  DosFile f = DosFile::OpenRead(id.host);
  id.status = f.Status();
  id.hash = f.Hash();
  f.Close();
  id.known = true;
  return id;
}

FileIdentity SaveWithBackup(const SavePlan& asked, const std::function<void(DosFile&)>& write) {
  // A hang-up or shutdown midway would leave the undoing undone (and, where
  // the file system has no links, the board without the file under its
  // name): the save, or its undoing, runs to the end.
  EndingSignalsHeld held;
  const SavePlan plan = FollowedPlan(asked);
  try {
    OldFile old = Examine(plan);
    FileStatus fresh = WriteTemp(plan, old, write);
    bool same = false;
    std::uint64_t hash;
    try {
      hash = CompareWithOld(plan, old, fresh, same);
      if (same) {
        RemoveDosFile(plan.temp);
        return FileIdentity{true, HostPath(plan.target), old.status, hash};
      }
      CheckTempIsOurs(plan, fresh);
    } catch (...) {
      RemoveQuietly(plan.temp);
      throw;
    }
    PutInPlace(plan);
    SyncAfterSave(plan, asked.target);
    return FileIdentity{true, HostPath(plan.target), fresh, hash};
  } catch (const Failure& f) {
    // The operator knows the file being saved, not our temporary name nor
    // where its link leads.
    if (f.file == plan.temp || (plan.target != asked.target && f.file == plan.target)) Fail(f.text, asked.target);
    throw;
  }
}

}  // namespace qv
