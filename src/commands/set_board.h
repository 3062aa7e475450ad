// The board as `quorvel set` reads, changes and saves it: the editor's
// readers into an area list, the longest value a field takes, the bytes a
// save would write, and the save itself. A field's value as the file holds
// it, and its setting, are the records' own (records/area_values.h). The
// rest of the command works through these few functions only.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "commands/board_files.h"
#include "commands/ctl_survey.h"
#include "config/config.h"
#include "records/area_lists.h"
#include "records/field_names.h"

namespace qv {

// One area as a selection sees it and a setting changes it: its record
// and its slot (which holds nothing in the earlier form).
template <class Record>
struct AreaAt {
  Record& rec;
  LaterSlot& slot;
  int position;
  std::string_view division;  // its whole name ("fido.net"); "" for none and in the earlier form
};

// How long a value the field takes in the file's form, as the form's entry
// takes it.
std::size_t ValueLimit(LaterKind kind, bool later, FieldRef f);

// The configuration, one kind's control file read into its list as the
// editor's start reads it, and the file's bytes as read.
class SetBoard {
 public:
  explicit SetBoard(LaterKind kind);
  SetBoard(const SetBoard&) = delete;
  SetBoard& operator=(const SetBoard&) = delete;

  Config cfg;  // read by ReadBoardConfiguration before ReadAreas
  MsgAreaList msgs;
  FileAreaList files;

  // Reads the kind's control file; throws the reader's Failure, and one
  // when the file changed while it was read.
  void ReadAreas();
  // A lossless form: the later form, or a fork board's TOML.
  bool Later() const { return Form() != CtlForm::Earlier; }
  bool Toml() const { return Form() == CtlForm::Toml; }
  CtlForm Form() const { return kind_ == LaterKind::Msg ? msgs.form : files.form; }
  const char* Stem() const { return kind_ == LaterKind::Msg ? "msgarea" : "filearea"; }
  std::span<const NamedField> Names() const { return kind_ == LaterKind::Msg ? MsgFieldNames() : FileFieldNames(); }
  const CtlSurvey& Survey() const { return survey_; }
  const std::string& Ctl() const { return ctl_; }        // as the messages name it
  const std::string& Before() const { return before_; }  // the file's bytes as read

  // The bytes a save would write now, nothing written; a later-form save
  // refused throws LaterSaveRefused as the save would.
  std::string PlannedBytes();
  // The save: backup, atomic rename, the board's lock; throws its Failure.
  void Save();
  // Another program changed the file since it was read.
  bool ChangedOnDisk() const;

 private:
  LaterKind kind_;
  PrivateWorkFiles work_;
  CtlSurvey survey_;
  std::string ctl_, before_;
};

}  // namespace qv
