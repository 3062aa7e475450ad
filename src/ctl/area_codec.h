// One codec per control-file form: how a list is read from a file of that
// form, what a save would write, the save itself, and what the screens may
// show of it. The form is chosen once, when the file is opened
// (ReadAreaCtl); everything after asks the list's codec.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "config/config.h"
#include "ctl/ctl_lines.h"
#include "files/dos_files.h"
#include "records/area_lists.h"

namespace qv {

// A field as a lossless form's file names it: its keyword (the later
// form's "ACS", the fork's "acs"), the most its value may hold, and whether
// the file has a place for it at all (the fork's files keep no Override).
struct FormWord {
  std::string keyword;  // empty where the form has none for the field
  std::size_t limit = 0;
  bool held = true;
};

template <class Record>
struct AreaCodec {
  const char* name;  // as the start names the form: "the later form"
  // The form keeps every line of the file: values longer than their fields,
  // lines no field holds and divisions, which the forms then show too; its
  // list keeps a slot per position (AreaList::keepsSlots).
  bool lossless;
  // Reads the open file from its first byte into the list, telling the
  // report what it meets; the hash of the bytes read.
  std::uint64_t (*read)(DosFile& file, const std::string& ctlName, AreaList<Record>& list, CtlReport& report);
  // The bytes a save of the live areas would write, nothing written; throws
  // what the save would throw before writing (file names it).
  std::string (*plan)(AreaList<Record>& list, const std::string& file);
  // The save through SaveCtlFile; afterwards the list is as read from the
  // file it wrote.
  void (*save)(const SavePlan& plan, const std::string& maximusPath, AreaList<Record>& list);
  // What the start says of a board whose two files are both of the form, in
  // place of the line that names the form; nullptr for that line.
  const char* boardLine = nullptr;
  // What the forms show of a lossless form; unset for the earlier form.
  const char* hint = nullptr;  // on the form's title bar, 12 cells: "Later form  "
  FormWord (*wordOf)(FieldRef field) = nullptr;
  // The form's label of a field, given as the screen source writes it (the
  // later form's keyword, "MsgArea"), as this form names it.
  std::string (*labelOf)(const std::string& laterName) = nullptr;
  // A lossless form: the second page's entries of the area in the buffer
  // (ctl/area_extras.h); nullptr for a form without that page.
  std::vector<AreaExtra> (*extras)(const AreaList<Record>& list) = nullptr;
};

template <class Record>
const AreaCodec<Record>& CodecOf(const AreaList<Record>& list);

// Where a board keeps one kind's areas, the one place that knows: the
// control file (stem "msgarea" or "filearea") in the Maximus directory, or,
// on a board of the maintained fork (one whose config/areas/msg/areas.toml
// or config/areas/file/areas.toml exists), that kind's TOML file.
struct AreaFile {
  std::string name;  // the DOS name a read opens
  bool toml = false;
};
bool ForkBoard(const std::string& maximusPath);
AreaFile AreaFileOf(const std::string& maximusPath, const char* stem);
// That file as the screens name it, below the Maximus directory:
// "msgarea.ctl", or on a fork board "config/areas/msg/areas.toml".
std::string AreaFileLabel(const std::string& maximusPath, const char* stem);
// The same for the file a list's save writes, told by the list's form
// without a look at the disk.
template <class Record>
std::string AreaFileLabel(const AreaList<Record>& list, const char* stem);
// The save's plan for that file: its .bak and temporary file beside it.
SavePlan AreaSavePlan(const std::string& maximusPath, const char* stem);

// What the messages call each form: its short name (as AreaCodec::name)
// and one that says what its files look like.
struct FormNames {
  const char* name;
  const char* description;
};
const FormNames& NamesOf(CtlForm form);

// The form of the open file, as ReadAreaCtl would read it: the one choice
// between the codecs. Reads from its start as far as its first line that
// is neither blank nor a comment; the file's offset does not move.
CtlForm FormOfFile(DosFile& file);

// The control file bareName ("msgarea.ctl") of the Maximus directory, or
// on a fork board that kind's TOML file, read into the list by the codec of
// its form, which becomes the list's. A link another user made is refused.
// A fork board without the kind's file gives an empty list in its form.
template <class Record>
void ReadAreaCtl(const Config& cfg, const char* bareName, AreaList<Record>& list, CtlReport& report);

// The list saved by its codec into the control file of that stem
// ("msgarea"), the old one becoming its .bak.
template <class Record>
void SaveAreaCtl(const Config& cfg, const char* stem, AreaList<Record>& list);

}  // namespace qv
