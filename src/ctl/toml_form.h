// The fork's TOML area files, read into a document that keeps every byte
// and where each value lies, mapped onto the two area records, and saved
// back so that only the values an edit changed are written anew. The TOML
// itself is read by the library; nothing here parses TOML by hand.
//
//   TomlDocument doc = ParseTomlAreas(bytes, LaterKind::Msg, name);
//   for each area a: record a+1 := TomlRecord<Rec>(doc, a);
//                    slot a := {a, TomlLongValues<Rec>(doc, a)}
//   ... the sysop edits, kills, inserts ...
//   TomlSave s = PlanTomlSave(doc, slots, recordAt);  // read back by the library
//   if (s.problems.empty()) write s.bytes
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/failure.h"
#include "records/area_values.h"
#include "records/file_record.h"
#include "records/msg_record.h"
#include "records/toml_document.h"

namespace qv {

// Text that is no TOML: the library's message, with its line and column.
struct TomlSyntaxError : Failure {
  int line, column;
  TomlSyntaxError(std::string what, int l, int c, std::string file);
};

// The file's areas and divisions; throws TomlSyntaxError (naming file)
// when the bytes are no valid TOML, Failure for a file of 4 GiB or more.
TomlDocument ParseTomlAreas(std::string bytes, LaterKind kind, const std::string& file);

// The record of area a as the forms show it; AreaNum is a + 1. Each value
// is cut to its field.
template <class Rec>
Rec TomlRecord(const TomlDocument& doc, std::size_t a);

// The values of area a the record cannot hold as the file has them: longer
// than their fields, or with characters code page 437 has no glyph for.
template <class Rec>
std::vector<LaterWholeValue> TomlLongValues(const TomlDocument& doc, std::size_t a);

// The style words of the fork for the storage kinds and the two visibility
// words, and what a style array's words say.
inline constexpr const char* kTomlSquish = "Squish";
inline constexpr const char* kTomlMsg = "MSG";

// Whether the style word names a field's flag or another word the form
// shows (storage, Pub, Pvt); whether a file area's types word is one the
// fork's documents name.
bool KnownTomlStyleWord(std::string_view word);
bool KnownTomlFileType(std::string_view word);

// The record at 0-based position n of the new list.
template <class Rec>
using TomlAt = std::function<Rec(std::size_t n)>;

// A save planned once: the problems that refuse it, or the new bytes and
// the document they read back as (by the library, compared area by area
// with what was meant).
struct TomlSave {
  std::vector<LaterProblem> problems;
  std::string bytes;
  std::optional<TomlDocument> saved;
};
template <class Rec>
TomlSave PlanTomlSave(const TomlDocument& doc, std::span<const LaterSlot> slots, const TomlAt<Rec>& recordAt,
                      const std::string& file);

// The sys_path of a board's config/maximus.toml, which the areas' relative
// paths are taken from; empty when the file is no TOML or has none.
std::string TomlSysPath(std::string_view bytes);

// The keys an [[area]] table of the kind has in the fork's shipped files, in
// their order.
std::span<const char* const> TomlAreaKeys(LaterKind kind);
bool StandardTomlKey(LaterKind kind, std::string_view key);

// The style words a new table writes for the record, and a TOML basic
// string of the UTF-8 text, quoted and escaped.
std::vector<std::string> TomlStyleWords(const MsgAreaRecord& rec);
std::string TomlBasicString(std::string_view utf8);

// A code page 437 text as UTF-8, as a TOML file holds it.
std::string Utf8FromCp437(std::string_view cp437);

}  // namespace qv
