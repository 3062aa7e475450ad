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

#include "records/file_record.h"
#include "records/later_document.h"
#include "records/msg_record.h"

namespace qv {

// The file's first line that is neither blank nor a comment opens a later
// form block or division: MsgArea, FileArea, MsgDivisionBegin or
// FileDivisionBegin, in any case. Either kind counts for either file.
bool IsLaterForm(std::string_view bytes);

// Reads the bytes as the later form of the kind's file, whatever they hold;
// throws Failure only for a file of 4 GiB or more.
LaterDocument ParseLaterForm(std::string bytes, LaterKind kind);
// The same read with the byte-at-a-time twin of its scanner, for the test
// that holds the two equal.
LaterDocument ParseLaterFormPlain(std::string bytes, LaterKind kind);

// The record of block b, as the forms show it; AreaNum is b + 1. Each value
// is cut to its field as the records cut.
MsgAreaRecord LaterMsgRecord(const LaterDocument& doc, std::size_t b);
FileAreaRecord LaterFileRecord(const LaterDocument& doc, std::size_t b);

// The whole values of block b that are longer than their fields.
std::vector<LaterWholeValue> LaterLongValues(const LaterDocument& doc, std::size_t b);
inline const std::string& LaterDivision(const LaterDocument& doc, std::size_t b) {
  return doc.divisions[doc.blocks[b].division];
}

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
