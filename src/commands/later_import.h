// The later form's side of an import into msgarea.ctl: the board's areas as
// the plan compares with them (whole names, tags, paths as written), where
// the new areas go (after the last block, or after the last one of a
// division), their paths in the style of the board's own, and the new
// areas themselves, whose blocks the editor's lossless save writes.
#pragma once

#include <string>
#include <vector>

#include "commands/import_plan.h"
#include "config/config.h"
#include "ctl/later_form.h"
#include "records/area_lists.h"

namespace qv {

struct LaterImportPlace {
  std::vector<BoardArea> board;
  int after = 0;             // the position the new areas follow; 0: before any
  ImportForm form;           // the later form's limits, and the division they join
  std::string defaultPath;   // where a .NA list's areas go
  std::string pathNote;      // why that is not the default record's Path; "" when it is
};

// Where the areas go in the document just read: after its last block (in
// that block's division), or with a division named (its whole name, any
// case) after the last block directly in it. Returns the trouble, to follow
// the file's name ("" when there is none): a division the file lacks, or
// one without a block of its own to follow (a new block is written right
// after the block before it).
std::string PlaceLaterImport(const LaterDocument& doc, const Config& cfg, const std::string* division,
                             LaterImportPlace& place);

// The plan's new areas into the list right after position `after`, in list
// order, each built from the default record as the editor's insert builds
// one: EchoMail alone of the four types, named and tagged by the echo's
// tag, its description (under the form's limit) and path, values longer
// than their fields kept whole in the slot. Every other value is the default
// record's, as in an area the editor adds, its renumbering included.
void AddLaterEchoes(const Config& cfg, MsgAreaList& msgs, int after, const ImportPlan& plan);

// The lines a save gave the areas at positions after + 1 to after + count,
// from the bytes it wrote: the first one's line number (from 1) and each
// line as written, without its end.
struct LaterNewBlock {
  int line = 0;
  std::vector<std::string> lines;
};
std::vector<LaterNewBlock> LaterNewBlocks(const LaterDocument& saved, int after, int count);

}  // namespace qv
