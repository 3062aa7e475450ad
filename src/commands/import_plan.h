// What an import of an echo list does to the board: for each echo, add it,
// leave it (the board has it), or skip it (it cannot be added), decided
// before anything is written.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "commands/echo_list.h"
#include "records/msg_record.h"

namespace qv {

// A live message area as the import compares with it; trailing blanks gone.
// In the later form areaName is the whole name, with its division.
struct BoardArea {
  int position = 0;
  std::string areaName, msgName, path;
};

enum class ImportOutcome { Add, Present, Skipped };

struct ImportEntry {
  Echo echo;
  ImportOutcome outcome = ImportOutcome::Skipped;
  std::string path;    // the new area's Path, for Add
  std::string reason;  // why it is present or skipped, in UTF-8
};

struct ImportPlan {
  std::vector<ImportEntry> entries;  // in list order
  int Count(ImportOutcome o) const;
};

// What the new areas' names and paths must fit and how the board's areas
// are named in the reasons: the earlier form's fields by default, or the
// later form's limits, with the division the new areas join.
struct ImportForm {
  std::size_t tagWidth = decltype(MsgAreaRecord::AreaName)::kWidth;
  const char* tagLimit = "AreaName";  // "longer than the 30 characters of AreaName"
  std::size_t pathWidth = decltype(MsgAreaRecord::Path)::kWidth;  // 0: no limit
  const char* nameWord = "AreaName";  // "area 3 has it as AreaName X"
  const char* tagWord = "MsgName";
  std::string division;  // the new areas' whole names are division.TAG; "" for none
  // How a .NA area's path ends: as the default Path does (the editor's add
  // copies it whole), never (a Squish base), or in the separator (a *.MSG
  // directory of its own).
  enum class PathEnd { AsTheDefault, None, Separator };
  PathEnd pathEnd = PathEnd::AsTheDefault;
  // A .NA area's name is the tag as it is, its case and whole length (a
  // Unix or later-form board), rather than a DOS name of 8 capitals.
  bool wholeTagNames = false;
};

// No backslash and no drive, but a slash: a path as Unix writes it.
bool UnixStylePath(std::string_view path);

// defaultPath is the default record's Path: a .NA list's areas are made as
// the editor's add makes one, each a base (or directory) of its own in the
// default Path's directory (all of it when it ends in a separator, else up
// to its last one), named from the tag;
// areaCount the list's count, which may not pass kMaxAreas. An echo is
// there already when its tag is an area's name or tag, or its whole name
// in the division is an area's name.
ImportPlan PlanImport(std::span<const Echo> echoes, EchoListFormat format, std::span<const BoardArea> board,
                      const std::string& defaultPath, int areaCount, const ImportForm& form = {});

// "€ (U+20AC), which has no code page 437 glyph" or "a control character
// (U+0009)": characters of a list that a control file's text cannot hold.
std::string NoGlyphText(std::u32string_view chars);

// The tag as a name in a directory: its case and length kept, each
// separator, blank or character a file name should not hold made '_', and
// a leading dot too, so that no name is hidden, "." or "..".
std::string FileNameOf(std::string_view tag);

// A directory name of at most 8 characters for the tag: its letters in
// capitals, its digits and the punctuation DOS allows in names; "ECHO" when
// nothing is left.
std::string DosNameOf(std::string_view tag);

}  // namespace qv
