// The second page's entries (records/area_extras.h) as each lossless form
// reads them from its file, and what its save compares them with. The page
// asks the list's codec (AreaCodec::extras), never the form.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "records/area_lists.h"
#include "records/later_document.h"
#include "records/toml_document.h"

namespace qv {

// The entries of the area in the list's buffer, in the page's order (lines,
// words, Overrides, whole values, what is kept as it is): the slot's once
// held, else its block's or table's as read (a new area's: those offered),
// with the first Override and the whole values from the buffer.
template <class Record>
std::vector<AreaExtra> LaterExtras(const AreaList<Record>& list);
template <class Record>
std::vector<AreaExtra> TomlExtras(const AreaList<Record>& list);

// The entries a slot holds for block b of the document (or for a new area:
// b past the blocks), without the first Override and the whole values,
// which the record keeps. Words and lines the kind offers and the area
// lacks are there, not set.
std::vector<AreaExtra> LaterBlockExtras(const LaterDocument& doc, std::size_t b);
std::vector<AreaExtra> TomlTableExtras(const TomlDocument& doc, std::size_t a);

// The words a kind's Style or Type line (style, types) offers.
std::span<const char* const> OfferedWords(LaterKind kind);

// What the entries say, as a save must read it back: the lines and
// Overrides set, in order, the words set, in any order, the rest ignored.
std::vector<std::string> ExtrasMeaning(std::span<const AreaExtra> entries);

}  // namespace qv
