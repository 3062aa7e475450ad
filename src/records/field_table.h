// The one place each field of the two area records is described: its name
// (the record's, quorvel.cfg's line, list's column and JSON member), its
// place in the record, how the earlier form writes it, and how the later
// form writes it (keyword or Style word, alias, second word, limit). The
// tables the rest of the program walks are derived from these two at
// compile time: the named fields here, the earlier writer's block and the
// later form's keyword rows and Style words in ctl/. The earlier reader's
// rules stay a table of their own (they reproduce a first-letter match, not
// a keyword each), checked against this one.
//
// Adding a field: the member in the record, one row here (in quorvel.cfg's
// order), and its label and place in the screen source and the form's row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

#include "records/fields.h"
#include "records/file_record.h"
#include "records/msg_record.h"

namespace qv {

// How the later form holds a field.
enum class LaterWay : unsigned char {
  None,        // not at all
  Opener,      // the value of the block's opening line (MsgArea NAME)
  Keyword,     // a keyword line of its own
  Storage,     // the Style line's storage word (Squish, *.MSG)
  StyleFlag,   // a word of the Style line, set or not
  Visibility,  // one of the three the Style words Pub and Pvt stand for
};

struct FieldRow {
  const char* name;
  FieldRef field;
  // The earlier form's writer: the line's text before the value, in its
  // place among the block's lines (earlierLine; 0 for no line of its own),
  // and the field printed after it (width 0 for none).
  std::uint8_t earlierLine = 0;
  const char* earlierWord = nullptr;
  FieldRef earlierValue{0, 0};
  // The later form: how, the keyword or word as new lines spell it, another
  // spelling read, the second word of a keyword ("Renum Max"), its place
  // among the new block's lines or among the Style words, the longest value
  // the board takes (0: the field's width), and whether further lines of it
  // are kept as they are (Override).
  LaterWay later = LaterWay::None;
  const char* laterWord = nullptr;
  const char* laterAlias = nullptr;
  const char* laterSub = nullptr;
  std::uint8_t laterOrder = 0;
  std::uint16_t laterLimit = 0;
  bool laterRepeats = false;
  // What `quorvel --init` writes as the default record's value: as it
  // stands, or a path below the Maximus directory (written with '/', turned
  // into the directory's own separator).
  const char* initDefault = "";
  bool initBelowMaximus = false;
  // The fork's TOML area files: the key of a value field, the style array's
  // word of a flag (nullptr: the fork has no place for the field).
  const char* toml = nullptr;

  constexpr bool IsFlag() const { return field.width == 1; }

  // The rows below are written with these, one column group each.
  constexpr FieldRow Earlier(int line, const char* word, FieldRef value = {0, 0}) const {
    FieldRow s = *this;
    s.earlierLine = static_cast<std::uint8_t>(line), s.earlierWord = word, s.earlierValue = value;
    return s;
  }
  constexpr FieldRow Later(LaterWay way, const char* word, int order, int limit = 0) const {
    FieldRow s = *this;
    s.later = way, s.laterWord = word, s.laterOrder = static_cast<std::uint8_t>(order);
    s.laterLimit = static_cast<std::uint16_t>(limit);
    return s;
  }
  constexpr FieldRow Alias(const char* word) const {
    FieldRow s = *this;
    s.laterAlias = word;
    return s;
  }
  constexpr FieldRow Sub(const char* word) const {
    FieldRow s = *this;
    s.laterSub = word;
    return s;
  }
  constexpr FieldRow Repeats() const {
    FieldRow s = *this;
    s.laterRepeats = true;
    return s;
  }
  constexpr FieldRow Toml(const char* key) const {
    FieldRow s = *this;
    s.toml = key;
    return s;
  }
  constexpr FieldRow Default(const char* value, bool belowMaximus = false) const {
    FieldRow s = *this;
    s.initDefault = value, s.initBelowMaximus = belowMaximus;
    return s;
  }
};

// The Style line's own words that are no field: the two storage words
// before any other, Pub and Pvt between the distribution and the options.
inline constexpr std::uint8_t kStorageOrder = 0, kPubOrder = 6, kPvtOrder = 7;
// The Style line among a new block's lines.
inline constexpr std::uint8_t kStyleLineOrder = 4;

namespace field_table {

using enum LaterWay;

constexpr FieldRow M(const char* name, FieldRef field) { return FieldRow{name, field}; }

#define QV_M(name) M(#name, QV_MSG_FIELD(name))
#define QV_F(name) M(#name, QV_FILE_FIELD(name))

// In quorvel.cfg's order (lines 2 to 26). The defaults make a local Squish
// area open to every caller at Normal access, public and private messages
// allowed.
inline constexpr FieldRow kMsg[] = {
    QV_M(AreaName).Earlier(1, "Area ", QV_MSG_FIELD(AreaName)).Later(Opener, "MsgArea", 1, 64).Default("NEWAREA").Toml("name"),
    QV_M(MsgInfo).Earlier(11, "MsgInfo ", QV_MSG_FIELD(MsgInfo)).Later(Keyword, "Desc", 3, 59).Alias("Description")
        .Default("New message area").Toml("description"),
    QV_M(MsgAccess).Earlier(9, "MsgAccess ", QV_MSG_FIELD(MsgAccess)).Later(Keyword, "ACS", 2, 64).Default("Normal").Toml("acs"),
    QV_M(Type).Earlier(23, "Type ", QV_MSG_FIELD(Type)).Later(Storage, nullptr, kStyleLineOrder).Default("Squish").Toml("style"),
    // The four type lines of the earlier form print the Path.
    QV_M(Local).Earlier(6, "Local ", QV_MSG_FIELD(Path)).Later(StyleFlag, "Local", 2).Alias("Loc").Default("X").Toml("Local"),
    QV_M(Matrix).Earlier(7, "Matrix ", QV_MSG_FIELD(Path)).Later(StyleFlag, "Net", 3).Default(" ").Toml("Net"),
    QV_M(Conference).Earlier(4, "ConFerence ", QV_MSG_FIELD(Path)).Later(StyleFlag, "Conf", 5).Default(" ").Toml("Conf"),
    QV_M(EchoMail).Earlier(5, "EchoMail ", QV_MSG_FIELD(Path)).Later(StyleFlag, "Echo", 4).Default(" ").Toml("Echo"),
    QV_M(Path).Later(Keyword, "Path", 5, 120).Default("msg/new/", true).Toml("path"),
    QV_M(MsgBarricade).Earlier(10, "MsgBarricade ", QV_MSG_FIELD(MsgBarricade)).Later(Keyword, "Barricade", 10, 120).Toml("barricade"),
    QV_M(MsgMenuName).Earlier(12, "MsgMenuName ", QV_MSG_FIELD(MsgMenuName)).Later(Keyword, "MenuName", 11, 80).Toml("menu"),
    QV_M(Origin).Earlier(16, "Origin ", QV_MSG_FIELD(Origin)).Later(Keyword, "Origin", 7, 100).Toml("origin"),
    QV_M(MsgName).Earlier(13, "MsgName ", QV_MSG_FIELD(MsgName)).Later(Keyword, "Tag", 6, 64).Toml("tag"),
    QV_M(MsgOverride).Earlier(14, "MsgOverride ", QV_MSG_FIELD(MsgOverride)).Later(Keyword, "Override", 12, 100)
        .Repeats(),
    QV_M(RenumDays).Earlier(21, "Renum Days ", QV_MSG_FIELD(RenumDays)).Later(Keyword, "Renum", 8, 9).Sub("Days")
        .Default("90").Toml("renum_days"),
    QV_M(RenumMax).Earlier(22, "Renum Max ", QV_MSG_FIELD(RenumMax)).Later(Keyword, "Renum", 9, 9).Sub("Max")
        .Default("500").Toml("renum_max"),
    QV_M(Alias).Earlier(2, "Alias").Later(StyleFlag, "Alias", 8).Default(" ").Toml("Alias"),
    QV_M(PublicOnly).Earlier(19, "Public Only").Later(Visibility, nullptr, 0).Default(" "),
    QV_M(Anonymous).Earlier(3, "Anonymous").Later(StyleFlag, "Anon", 9).Default(" ").Toml("Anon"),
    QV_M(PrivateOnly).Earlier(17, "Private Only").Later(Visibility, nullptr, 0).Default(" "),
    QV_M(UseRealName).Earlier(24, "Use Real Name").Later(StyleFlag, "RealName", 10).Default(" ").Toml("RealName"),
    QV_M(PublicAndPrivate).Earlier(18, "Public and Private").Later(Visibility, nullptr, 0).Default("X"),
    QV_M(NoRealNameKludge).Earlier(15, "No Real Name Kludge").Later(StyleFlag, "NoNameKludge", 11).Default(" ").Toml("NoNameKludge"),
    QV_M(ReadOnly).Earlier(20, "Read Only").Later(StyleFlag, "ReadOnly", 12).Default(" ").Toml("ReadOnly"),
    // The earlier writer's line keeps the blank its keyword had before a value.
    QV_M(HighBitAllowed).Earlier(8, "High Bit Allowed ").Later(StyleFlag, "HiBit", 13).Alias("HighBit").Default(" ").Toml("HighBit"),
};

// In quorvel.cfg's order (lines 27 to 35). The defaults make a file area at
// Normal access with its own download directory and list, uploads going to
// one shared directory.
inline constexpr FieldRow kFile[] = {
    QV_F(AreaName).Earlier(1, "Area ", QV_FILE_FIELD(AreaName)).Later(Opener, "FileArea", 1, 64).Default("NEWFILES").Toml("name"),
    QV_F(Download).Earlier(2, "Download ", QV_FILE_FIELD(Download)).Later(Keyword, "Download", 4, 120)
        .Default("file/new/", true).Toml("download"),
    QV_F(FileAccess).Earlier(3, "FileAccess ", QV_FILE_FIELD(FileAccess)).Later(Keyword, "ACS", 2, 64)
        .Default("Normal").Toml("acs"),
    QV_F(FileBarricade).Earlier(4, "FileBarricade ", QV_FILE_FIELD(FileBarricade)).Later(Keyword, "Barricade", 7, 120).Toml("barricade"),
    QV_F(FileInfo).Earlier(5, "FileInfo ", QV_FILE_FIELD(FileInfo)).Later(Keyword, "Desc", 3, 59).Alias("Description")
        .Default("New file area").Toml("description"),
    QV_F(FileList).Earlier(6, "FileList ", QV_FILE_FIELD(FileList)).Later(Keyword, "FileList", 6, 120)
        .Default("file/new/files.bbs", true).Toml("filelist"),
    QV_F(FileMenuName).Earlier(7, "FileMenuName ", QV_FILE_FIELD(FileMenuName)).Later(Keyword, "MenuName", 8, 80).Toml("menu"),
    QV_F(FileOverride).Earlier(8, "FileOverride ", QV_FILE_FIELD(FileOverride)).Later(Keyword, "Override", 9, 100)
        .Repeats(),
    QV_F(Upload).Earlier(9, "Upload ", QV_FILE_FIELD(Upload)).Later(Keyword, "Upload", 5, 120)
        .Default("file/upload/", true).Toml("upload"),
};

#undef QV_M
#undef QV_F

}  // namespace field_table

inline constexpr std::span<const FieldRow> kMsgFieldRows = field_table::kMsg;
inline constexpr std::span<const FieldRow> kFileFieldRows = field_table::kFile;

template <class Record>
constexpr std::span<const FieldRow> FieldRowsOf() {
  if constexpr (std::is_same_v<Record, MsgAreaRecord>) return kMsgFieldRows;
  else return kFileFieldRows;
}

constexpr bool HasFieldRow(std::span<const FieldRow> fieldRows, FieldRef f) {
  for (const FieldRow& s : fieldRows)
    if (s.field.offset == f.offset && s.field.width == f.width) return true;
  return false;
}

// The row of the field at that place; nullptr for one the table lacks.
constexpr const FieldRow* FindFieldRow(std::span<const FieldRow> fieldRows, FieldRef f) {
  for (const FieldRow& s : fieldRows)
    if (s.field.offset == f.offset && s.field.width == f.width) return &s;
  return nullptr;
}

}  // namespace qv
