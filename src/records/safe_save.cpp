// The temporary-file save with one backup generation.
#include "records/safe_save.h"

#include "platform/failure.h"
#include "platform/terminal.h"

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

}  // namespace

void SaveWithBackup(const SavePlan& plan, const std::function<void(DosFile&)>& write) {
  // A hang-up or shutdown between the two renames would leave the board
  // without the file under its name: the save, or its undoing, runs to the end.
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
  bool oldIsBackup = false;
  try {
    RemoveIfThere(plan.backup);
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

}  // namespace qv
