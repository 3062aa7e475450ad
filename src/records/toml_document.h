// A board of the maintained fork keeps its areas in TOML files
// (config/areas/msg/areas.toml, config/areas/file/areas.toml): arrays of
// [[area]] and [[division]] tables. The editors keep the file as read
// beside their records: every byte, and per table where each value's text
// lies, so a save changes exactly the values edited. Plain data: reading and
// saving are in ctl/toml_form.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "records/later_document.h"

namespace qv {

// How a value is written in the file; a changed value keeps its kind where
// the new text allows it.
enum class TomlValueKind : unsigned char {
  Basic,           // "..."
  Literal,         // '...'
  MultiBasic,      // """..."""
  MultiLiteral,    // '''...'''
  Integer,
  Array,           // of strings: style, types
  Other,           // any other TOML value: kept, never mapped
};

// One key = value of a table. Offsets are into TomlDocument::bytes.
struct TomlEntry {
  std::string key;
  TomlValueKind kind = TomlValueKind::Other;
  std::int8_t fieldRow = -1;  // the row of the kind's field table whose key it is, -1 for none
  std::uint32_t line = 0;              // of the key, from 1
  std::uint32_t valueBegin = 0, valueEnd = 0;
  std::uint32_t lineEnd = 0;           // past the end of the value's last line
  // The value as the records hold it: code page 437 (a character without a
  // glyph as '?'), an integer in decimal; exact when it converts back to the
  // same TOML value.
  std::string text;
  bool exact = true;
  std::string utf8;                    // a string not exact: its value whole, as UTF-8
  std::vector<std::string> words;      // an array's strings, as written (UTF-8)
  struct Span {
    std::uint32_t begin, end;
  };
  std::vector<Span> wordSpans;         // where each of them lies
};

// An [[area]] or [[division]] table: from its header line to the end of its
// last line.
struct TomlTable {
  std::uint32_t begin = 0, end = 0;
  std::uint32_t line = 0;     // of its header, from 1
  bool inlineTable = false;   // written as { ... } in an array: values edited in place only
  std::vector<TomlEntry> entries;  // in the file's order
  std::uint32_t keysEnd = 0;  // past the end of the last key = value line of its own (a new key goes there)

  const TomlEntry* Find(std::string_view key) const {
    for (const TomlEntry& e : entries)
      if (e.key == key) return &e;
    return nullptr;
  }
  std::string Text(std::string_view key) const {
    const TomlEntry* e = Find(key);
    return e ? e->text : std::string();
  }
};

struct TomlDocument {
  LaterKind kind = LaterKind::Msg;
  std::string bytes;
  std::vector<TomlTable> areas;      // in the file's order
  std::vector<TomlTable> divisions;  // in the file's order
  std::vector<std::string> topKeys;  // keys beside area and division: kept, never read
  std::string lineEnd = "\n";        // for new lines: what the file's first line ends with
  bool blankBetween = true;          // the file puts a blank line between tables
  std::vector<LaterProblem> problems;  // in the file itself; every save is refused

  // The division key of area a ("" for none).
  std::string DivisionOf(std::size_t a) const { return areas[a].Text("division"); }
  // The [[division]] table of that key; nullptr when none defines it.
  const TomlTable* Division(std::string_view key) const {
    for (const TomlTable& d : divisions)
      if (d.Text("key") == key) return &d;
    return nullptr;
  }
  // The full name the fork gives area a: its division's name, a period, its
  // name; the name alone outside a division.
  std::string FullName(std::size_t a) const {
    std::string key = DivisionOf(a), name = areas[a].Text("name");
    if (key.empty()) return name;
    const TomlTable* d = Division(key);
    return (d && !d->Text("name").empty() ? d->Text("name") : key) + "." + name;
  }
};

}  // namespace qv
