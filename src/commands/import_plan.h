// What an import of an echo list does to the board: for each echo, add it,
// leave it (the board has it), or skip it (it cannot be added), decided
// before anything is written.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "commands/echo_list.h"

namespace qv {

// A live message area as the import compares with it; trailing blanks gone.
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

// defaultPath is the default record's Path, where a .NA list's areas go;
// areaCount the list's count, which may not pass kMaxAreas.
ImportPlan PlanImport(std::span<const Echo> echoes, EchoListFormat format, std::span<const BoardArea> board,
                      const std::string& defaultPath, int areaCount);

// "€ (U+20AC), which has no code page 437 glyph" or "a control character
// (U+0009)": characters of a list that a control file's text cannot hold.
std::string NoGlyphText(std::u32string_view chars);

// A directory name of at most 8 characters for the tag: its letters in
// capitals, its digits and the punctuation DOS allows in names; "ECHO" when
// nothing is left.
std::string DosNameOf(std::string_view tag);

}  // namespace qv
