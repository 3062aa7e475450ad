// The later form's codec: a control file of that form read into an area
// list, its save planned and made. As the editors and commands read and
// save it: the form told from the file's first lines, the areas into the
// list's work file with a slot each, the document kept beside them, and
// the save through the same safe save as the earlier form.
#pragma once

#include <string>
#include <vector>

#include "base/failure.h"
#include "ctl/ctl_lines.h"
#include "ctl/later_form.h"
#include "files/dos_files.h"
#include "records/area_lists.h"

namespace qv {

// Whether the open file is in the later form (see IsLaterForm). Reads from
// its start only as far as its first line that is neither blank nor a
// comment; the file's offset does not move.
bool LaterFormFile(DosFile& file);

// The whole file from its first byte, whatever was read of it before.
std::string ReadWholeFile(DosFile& file);

// Reads the whole file (from its start) as the later form and appends its
// areas to the list, one slot each; the document becomes the list's. The
// report hears every line as read, each area stored at its last line, and
// what a save could not keep at its line. Returns the hash of
// the bytes read. ctlName names the file in a failure.
template <class Record>
std::uint64_t ReadLaterCtl(DosFile& file, const std::string& ctlName, AreaList<Record>& list, CtlReport& report);

// A save refused before anything was written: what the file or the areas
// hold that the save could not keep, each with its line.
struct LaterSaveRefused : Failure {
  std::vector<LaterProblem> problems;
  LaterSaveRefused(std::vector<LaterProblem> p, std::string file);
};

// The bytes a save of the live areas 1 to the count would write, nothing
// written: refused with LaterSaveRefused (naming file) as the save is. What
// a dry run shows is then exactly what the save would write.
template <class Record>
std::string PlannedLaterSave(AreaList<Record>& list, const std::string& file);

// The later-form file written from the live areas 1 to the count, through
// SaveCtlFile (backup, atomic rename, the board's lock). Refused with
// LaterSaveRefused when anything would be lost. After the save the list's
// document is the file as saved and the slots name its blocks, so the next
// save is lossless too.
template <class Record>
void SaveLaterCtl(const SavePlan& plan, const std::string& maximusPath, AreaList<Record>& list);

}  // namespace qv
