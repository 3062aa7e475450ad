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

struct FieldSpec {
  const char* name;
  FieldRef field;
  // The earlier form's writer: the line's text before the value, in its
  // place among the block's lines (earlierLine; 0 for no line of its own),
  // and the field printed after it (width 0 for none).
  std::uint8_t earlierLine;
  const char* earlierWord;
  FieldRef earlierValue;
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

  constexpr bool IsFlag() const { return field.width == 1; }
};

// The Style line's own words that are no field: the two storage words
// before any other, Pub and Pvt between the distribution and the options.
inline constexpr std::uint8_t kStorageOrder = 0, kPubOrder = 6, kPvtOrder = 7;
// The Style line among a new block's lines.
inline constexpr std::uint8_t kStyleLineOrder = 4;

namespace field_table {

constexpr FieldRef kNone{0, 0};
using L = LaterWay;

#define QV_M(name) QV_MSG_FIELD(name)
#define QV_F(name) QV_FILE_FIELD(name)

// In quorvel.cfg's order (lines 2 to 26).
inline constexpr FieldSpec kMsg[] = {
    {"AreaName", QV_M(AreaName), 1, "Area ", QV_M(AreaName), L::Opener, "MsgArea", nullptr, nullptr, 1, 64},
    {"MsgInfo", QV_M(MsgInfo), 11, "MsgInfo ", QV_M(MsgInfo), L::Keyword, "Desc", "Description", nullptr, 3, 59},
    {"MsgAccess", QV_M(MsgAccess), 9, "MsgAccess ", QV_M(MsgAccess), L::Keyword, "ACS", nullptr, nullptr, 2, 64},
    {"Type", QV_M(Type), 23, "Type ", QV_M(Type), L::Storage, nullptr, nullptr, nullptr, kStyleLineOrder},
    {"Local", QV_M(Local), 6, "Local ", QV_M(Path), L::StyleFlag, "Local", "Loc", nullptr, 2},
    {"Matrix", QV_M(Matrix), 7, "Matrix ", QV_M(Path), L::StyleFlag, "Net", nullptr, nullptr, 3},
    {"Conference", QV_M(Conference), 4, "ConFerence ", QV_M(Path), L::StyleFlag, "Conf", nullptr, nullptr, 5},
    {"EchoMail", QV_M(EchoMail), 5, "EchoMail ", QV_M(Path), L::StyleFlag, "Echo", nullptr, nullptr, 4},
    {"Path", QV_M(Path), 0, nullptr, kNone, L::Keyword, "Path", nullptr, nullptr, 5, 120},
    {"MsgBarricade", QV_M(MsgBarricade), 10, "MsgBarricade ", QV_M(MsgBarricade), L::Keyword, "Barricade", nullptr,
     nullptr, 10, 120},
    {"MsgMenuName", QV_M(MsgMenuName), 12, "MsgMenuName ", QV_M(MsgMenuName), L::Keyword, "MenuName", nullptr,
     nullptr, 11, 80},
    {"Origin", QV_M(Origin), 16, "Origin ", QV_M(Origin), L::Keyword, "Origin", nullptr, nullptr, 7, 100},
    {"MsgName", QV_M(MsgName), 13, "MsgName ", QV_M(MsgName), L::Keyword, "Tag", nullptr, nullptr, 6, 64},
    {"MsgOverride", QV_M(MsgOverride), 14, "MsgOverride ", QV_M(MsgOverride), L::Keyword, "Override", nullptr,
     nullptr, 12, 100, true},
    {"RenumDays", QV_M(RenumDays), 21, "Renum Days ", QV_M(RenumDays), L::Keyword, "Renum", nullptr, "Days", 8, 9},
    {"RenumMax", QV_M(RenumMax), 22, "Renum Max ", QV_M(RenumMax), L::Keyword, "Renum", nullptr, "Max", 9, 9},
    {"Alias", QV_M(Alias), 2, "Alias", kNone, L::StyleFlag, "Alias", nullptr, nullptr, 8},
    {"PublicOnly", QV_M(PublicOnly), 19, "Public Only", kNone, L::Visibility},
    {"Anonymous", QV_M(Anonymous), 3, "Anonymous", kNone, L::StyleFlag, "Anon", nullptr, nullptr, 9},
    {"PrivateOnly", QV_M(PrivateOnly), 17, "Private Only", kNone, L::Visibility},
    {"UseRealName", QV_M(UseRealName), 24, "Use Real Name", kNone, L::StyleFlag, "RealName", nullptr, nullptr, 10},
    {"PublicAndPrivate", QV_M(PublicAndPrivate), 18, "Public and Private", kNone, L::Visibility},
    {"NoRealNameKludge", QV_M(NoRealNameKludge), 15, "No Real Name Kludge", kNone, L::StyleFlag, "NoNameKludge",
     nullptr, nullptr, 11},
    {"ReadOnly", QV_M(ReadOnly), 20, "Read Only", kNone, L::StyleFlag, "ReadOnly", nullptr, nullptr, 12},
    // The earlier writer's line keeps the blank its keyword had before a value.
    {"HighBitAllowed", QV_M(HighBitAllowed), 8, "High Bit Allowed ", kNone, L::StyleFlag, "HiBit", "HighBit", nullptr,
     13},
};

// In quorvel.cfg's order (lines 27 to 35).
inline constexpr FieldSpec kFile[] = {
    {"AreaName", QV_F(AreaName), 1, "Area ", QV_F(AreaName), L::Opener, "FileArea", nullptr, nullptr, 1, 64},
    {"Download", QV_F(Download), 2, "Download ", QV_F(Download), L::Keyword, "Download", nullptr, nullptr, 4, 120},
    {"FileAccess", QV_F(FileAccess), 3, "FileAccess ", QV_F(FileAccess), L::Keyword, "ACS", nullptr, nullptr, 2, 64},
    {"FileBarricade", QV_F(FileBarricade), 4, "FileBarricade ", QV_F(FileBarricade), L::Keyword, "Barricade",
     nullptr, nullptr, 7, 120},
    {"FileInfo", QV_F(FileInfo), 5, "FileInfo ", QV_F(FileInfo), L::Keyword, "Desc", "Description", nullptr, 3, 59},
    {"FileList", QV_F(FileList), 6, "FileList ", QV_F(FileList), L::Keyword, "FileList", nullptr, nullptr, 6, 120},
    {"FileMenuName", QV_F(FileMenuName), 7, "FileMenuName ", QV_F(FileMenuName), L::Keyword, "MenuName", nullptr,
     nullptr, 8, 80},
    {"FileOverride", QV_F(FileOverride), 8, "FileOverride ", QV_F(FileOverride), L::Keyword, "Override", nullptr,
     nullptr, 9, 100, true},
    {"Upload", QV_F(Upload), 9, "Upload ", QV_F(Upload), L::Keyword, "Upload", nullptr, nullptr, 5, 120},
};

#undef QV_M
#undef QV_F

}  // namespace field_table

inline constexpr std::span<const FieldSpec> kMsgFieldSpecs = field_table::kMsg;
inline constexpr std::span<const FieldSpec> kFileFieldSpecs = field_table::kFile;

template <class Record>
constexpr std::span<const FieldSpec> FieldSpecsOf() {
  if constexpr (std::is_same_v<Record, MsgAreaRecord>) return kMsgFieldSpecs;
  else return kFileFieldSpecs;
}

constexpr bool HasFieldSpec(std::span<const FieldSpec> specs, FieldRef f) {
  for (const FieldSpec& s : specs)
    if (s.field.offset == f.offset && s.field.width == f.width) return true;
  return false;
}

// The spec of the field at that place; nullptr for one the table lacks.
constexpr const FieldSpec* FindFieldSpec(std::span<const FieldSpec> specs, FieldRef f) {
  for (const FieldSpec& s : specs)
    if (s.field.offset == f.offset && s.field.width == f.width) return &s;
  return nullptr;
}

}  // namespace qv
