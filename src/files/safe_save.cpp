// The temporary-file save with one backup generation.
#include "files/safe_save.h"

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

void WriteTemp(const SavePlan& plan, const std::function<void(DosFile&)>& write) {
  DosFile tmp = DosFile::Create(plan.temp);
  try {
    write(tmp);
    tmp.Flush();
    tmp.Close();
  } catch (...) {
    try {
      tmp.Close();
    } catch (const Failure&) {
    }
    RemoveQuietly(plan.temp);
    throw;
  }
}

// A missing file is no failure here.
void RemoveIfThere(const std::string& name) {
  try {
    RemoveDosFile(name);
  } catch (const Failure& f) {
    if (f.text != "File not found") throw;
  }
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

}  // namespace

void SaveWithBackup(const SavePlan& plan, const std::function<void(DosFile&)>& write) {
  // A hang-up or shutdown midway would leave the undoing undone (and, where
  // the file system has no links, the board without the file under its
  // name): the save, or its undoing, runs to the end.
  EndingSignalsHeld held;
  if (plan.targetMustExist && !DosFileExists(plan.target)) Fail("File not found", plan.target);
  try {
    WriteTemp(plan, write);
  } catch (const Failure& f) {
    // The operator knows the file being saved, not our temporary name.
    if (f.file == plan.temp) Fail(f.text, plan.target);
    throw;
  }
  // The new file keeps the spelling the old one had on the disk.
  std::string finalName = DosFileExists(plan.target) ? HostPath(plan.target) : plan.target;
  try {
    RemoveIfThere(plan.backup);
  } catch (...) {
    RemoveQuietly(plan.temp);
    throw;
  }
  // The old file becomes the backup by a second name, and the new one
  // replaces it in one rename: the target is never without a complete file,
  // not even at a power cut.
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

}  // namespace qv
