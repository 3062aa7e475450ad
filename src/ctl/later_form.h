// msgarea.ctl and filearea.ctl in the later form (MsgArea NAME ... End
// MsgArea blocks, divisions, Style words), read into a document that keeps
// every byte of the file, and saved back so that only the lines an edit owns
// change. No screen here: the editors hold the records (in their work files)
// and, per position, a LaterSlot; the save takes both.
//
//   LaterDocument doc = ParseLaterForm(bytes, LaterKind::Msg);
//   for each block b: record b+1 := LaterMsgRecord(doc, b);
//                     slot b := {b, LaterLongValues(doc, b)}
//   ... the sysop edits, kills, inserts, moves (slots move with records) ...
//   if (CheckLaterSave(doc, slots, recordAt).empty())
//     bytes = SaveLaterForm(doc, slots, recordAt);
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "records/fields.h"
#include "records/file_record.h"
#include "records/msg_record.h"

namespace qv {

enum class LaterKind { Msg, File };

// The file's first line that is neither blank nor a comment opens a later
// form block or division: MsgArea, FileArea, MsgDivisionBegin or
// FileDivisionBegin, in any case. Either kind counts for either file.
bool IsLaterForm(std::string_view bytes);

// One line of the file. Only LF ends a line (CR LF is one end of two bytes);
// a CR elsewhere is a byte of the line, read as a blank between words. The
// last line may have no end at all.
struct LaterLine {
  std::uint32_t begin;   // offset in LaterDocument::bytes
  std::uint32_t size;    // without its end
  std::uint8_t endSize;  // 1 LF, 2 CR LF, 0 none (the last line only)
};

// A line the records do not hold but the form shows, read-only: Owner,
// AttachPath, Style words without a field, a file area's Type, a second
// Override, unknown keywords. line counts from 1.
struct LaterNote {
  std::string keyword;  // as written ("Style" for each word of a Style line)
  std::string text;     // the rest of the line, or the one Style word
  int line = 0;
};

// Something a save could not keep, or a save that would not read back as
// the sysop left it. line counts from 1; 0 when no line of the file is meant.
struct LaterProblem {
  int line = 0;
  std::string what;
};

// A keyword line that fills a field: which row of the kind's keyword table,
// and where its value lies in the bytes (trimmed of blanks at both ends; at
// the end of the line when it has none).
struct LaterValueLine {
  std::uint8_t row;
  std::uint32_t line;
  std::uint32_t begin, size;
};

// What a block's Style line says, taken as the line is read so that the
// records and the save need not read it again.
struct LaterStyle {
  std::uint32_t typeBegin = 0;  // the first storage word, in LaterDocument::bytes
  std::uint8_t typeSize = 0;    // 0: the line has none
  bool pub = false, pvt = false;
  std::uint16_t flags = 0;      // a bit per flag field its words set
};

// One area's block, from its MsgArea / FileArea line to its End line.
struct LaterBlock {
  std::uint32_t first = 0, last = 0;  // line indexes, both in the block
  bool closed = false;                // last is its End line
  std::uint32_t division = 0;         // index into LaterDocument::divisions
  std::int32_t styleLine = -1;        // the Style line's index, -1 for none
  std::vector<LaterValueLine> values; // the opening line's name first
  std::vector<LaterNote> notes;
  LaterStyle style;                   // of the Style line; all clear without one
};

struct LaterDocument {
  LaterKind kind = LaterKind::Msg;
  std::string bytes;                   // the file as read
  std::vector<LaterLine> lines;
  std::vector<LaterBlock> blocks;      // the areas, in the file's order
  std::vector<std::string> divisions;  // full paths ("cars.luxury"); [0] is "" (none)
  std::vector<LaterProblem> problems;  // in the file itself; every save is refused
  std::string lineEnd;                 // for new lines: the file's more common end
  std::string blockIndent;             // what most opening lines have before the keyword
  std::string fieldIndent;             // what most keyword lines inside blocks have

  std::string_view Line(std::size_t i) const { return std::string_view(bytes).substr(lines[i].begin, lines[i].size); }
};

// Reads the bytes as the later form of the kind's file, whatever they hold;
// throws Failure only for a file of 4 GiB or more.
LaterDocument ParseLaterForm(std::string bytes, LaterKind kind);

// The record of block b, as the forms show it; AreaNum is b + 1. Each value
// is cut to its field as the records cut.
MsgAreaRecord LaterMsgRecord(const LaterDocument& doc, std::size_t b);
FileAreaRecord LaterFileRecord(const LaterDocument& doc, std::size_t b);

// A field's whole value, where it is longer than the field.
struct LaterWholeValue {
  FieldRef field;
  std::string value;
};
std::vector<LaterWholeValue> LaterLongValues(const LaterDocument& doc, std::size_t b);
inline const std::string& LaterDivision(const LaterDocument& doc, std::size_t b) {
  return doc.divisions[doc.blocks[b].division];
}

// What the save knows of the area at one position beside its record.
inline constexpr int kLaterNewArea = -1;
struct LaterSlot {
  int source = kLaterNewArea;         // the block it was read from, or a new area
  std::vector<LaterWholeValue> whole; // values the sysop gave longer than their fields
};

// The record at 0-based position n of the new list.
using LaterMsgAt = std::function<MsgAreaRecord(std::size_t n)>;
using LaterFileAt = std::function<FileAreaRecord(std::size_t n)>;

// The problems that would make a save of these areas, in this order, lose
// something or read back otherwise: the document's own, then those of the
// areas (a block given twice or not in the file, a value with a line end, a
// Type that is no storage word, visibility flags no Style line can say, the
// first of several Override lines cleared). Empty: the save may go ahead.
std::vector<LaterProblem> CheckLaterSave(const LaterDocument& doc, std::span<const LaterSlot> slots,
                                         const LaterMsgAt& recordAt);
std::vector<LaterProblem> CheckLaterSave(const LaterDocument& doc, std::span<const LaterSlot> slots,
                                         const LaterFileAt& recordAt);

// The new file's bytes. Lines outside blocks stay; a block whose area is at
// none of the positions goes; an area read and not moved keeps its block,
// changed only in the lines of the fields that changed. A field is unchanged
// while its record holds the value read, as cut to the field; a whole value
// counts only while its field still holds its cut. Moved and new areas are
// written right after the block of the area before them (before the first
// one's, at position 0). Throws Failure naming the first problem when
// CheckLaterSave finds any.
std::string SaveLaterForm(const LaterDocument& doc, std::span<const LaterSlot> slots, const LaterMsgAt& recordAt);
std::string SaveLaterForm(const LaterDocument& doc, std::span<const LaterSlot> slots, const LaterFileAt& recordAt);

// A field's value as a later-form line writes it: the field's text without
// the blanks and tabs at its ends. Reading a saved file gives each field
// this, cut to the field.
std::string LaterValue(std::string_view fieldText);

}  // namespace qv
