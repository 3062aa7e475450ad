// The later form's side of an import into msgarea.ctl: the board's areas as
// the plan compares with them (whole names, tags, paths as written), where
// the new areas go (after the last block, or after the last one of a
// division), their paths in the style of the board's own, and the new
// areas themselves, whose blocks the editor's lossless save writes.
#pragma once

#include <string>
#include <vector>

#include "commands/import_side.h"
#include "config/config.h"
#include "ctl/later_form.h"
#include "records/area_lists.h"

namespace qv {


// Where the areas go in the document just read: after its last block (in
// that block's division), or with a division named (its whole name, any
// case) after the last block directly in it. Returns the trouble, to follow
// the file's name ("" when there is none): a division the file lacks, or
// one without a block of its own to follow (a new block is written right
// after the block before it).
std::string PlaceLaterImport(const LaterDocument& doc, const Config& cfg, const std::string* division,
                             ImportPlace& place);

// The lines a save gave the areas at positions after + 1 to after + count,
// from the bytes it wrote: the first one's line number (from 1) and each
// line as written, without its end.
std::vector<NewAreaLines> LaterNewBlocks(const LaterDocument& saved, int after, int count);

}  // namespace qv
