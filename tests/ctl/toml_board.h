// TOML area files of our own: the fork's shipped layout (every key, one
// blank line after each table), and a hand-written one (comments, literal
// and multi-line strings, keys in another order, an unknown key, a value
// with a character code page 437 has no glyph for, CR LF), held as the
// editors hold them.
#pragma once

#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "ctl/toml_form.h"

namespace qv::test {

// The expected diffs in kEdits name lines of this text by number (3 is the first area's
// description, 31 the second's renum_days), so a line added or removed here shifts them. One area
// names a division and the other leaves it empty, which gives FullName both cases.
inline constexpr const char* kShippedMsgToml =
    "[[area]]\n"
    "name = \"1\"\n"
    "description = \"Comments to the SysOp\"\n"
    "acs = \"Transient\"\n"
    "menu = \"\"\n"
    "division = \"Local Areas\"\n"
    "tag = \"\"\n"
    "path = \"data/msgbase/private\"\n"
    "owner = \"\"\n"
    "origin = \"\"\n"
    "attach_path = \"\"\n"
    "barricade = \"\"\n"
    "style = [\"Squish\", \"Local\", \"Pvt\"]\n"
    "renum_max = 100\n"
    "renum_days = 0\n"
    "\n"
    "[[area]]\n"
    "name = \"NET\"\n"
    "description = \"NetMail\"\n"
    "acs = \"Sysop\"\n"
    "menu = \"\"\n"
    "division = \"\"\n"
    "tag = \"\"\n"
    "path = \"data/mail/netmail\"\n"
    "owner = \"\"\n"
    "origin = \"\"\n"
    "attach_path = \"\"\n"
    "barricade = \"\"\n"
    "style = [\"Net\", \"Pvt\"]\n"
    "renum_max = 100\n"
    "renum_days = 0\n"
    "\n"
    "[[division]]\n"
    "name = \"Local Areas\"\n"
    "key = \"Local Areas\"\n"
    "description = \"Local BBS Message Areas\"\n"
    "acs = \"Demoted\"\n"
    "display_file = \"\"\n"
    "level = 0\n";

inline constexpr const char* kShippedFileToml =
    "\n"
    "[[area]]\n"
    "name = \"0\"\n"
    "description = \"Unchecked uploads\"\n"
    "acs = \"Sysop\"\n"
    "menu = \"\"\n"
    "division = \"\"\n"
    "download = \"data/files/uncheck\"\n"
    "upload = \"data/files/uncheck\"\n"
    "filelist = \"\"\n"
    "barricade = \"\"\n"
    "types = []\n"
    "\n"
    "[[area]]\n"
    "name = \"1\"\n"
    "description = \"New Files\"\n"
    "acs = \"Demoted\"\n"
    "menu = \"\"\n"
    "division = \"\"\n"
    "download = \"data/files/newup\"\n"
    "upload = \"data/files/uncheck/\"\n"
    "filelist = \"\"\n"
    "barricade = \"\"\n"
    "types = []\n";

inline constexpr const char* kHandMsgToml =
    "# Our board's message areas\r\n"                                       // 1
    "\r\n"                                                                  // 2
    "[[area]]   # the first\r\n"                                            // 3
    "  acs = 'Normal'\r\n"                                                  // 4
    "  name = \"GENERAL\"\r\n"                                              // 5
    "  description = \"\"\"General chat\"\"\"  # shown to callers\r\n"       // 6
    "  style = [\r\n"                                                       // 7
    "    \"Squish\",  # storage\r\n"                                        // 8
    "    \"Pub\", \"Hidden\",\r\n"                                          // 9
    "  ]\r\n"                                                               // 10
    "  frobnicate = true\r\n"                                               // 11
    "\r\n"                                                                  // 12
    "# staff only below\r\n"                                                // 13
    "[[area]]\r\n"                                                          // 14
    "name = 'SYSOP'\r\n"                                                    // 15
    "description = \"A description well beyond thirty characters\"\r\n"     // 16
    "origin = \"Caf\\u00e9 \\u2603 board\"\r\n"                             // 17
    "style = [\"MSG\", \"Pvt\", \"Email\"]\r\n"                             // 18
    "renum_days = 1000\r\n"                                                 // 19
    "division = \"staff\"\r\n"                                              // 20
    "\r\n"                                                                  // 21
    "[[division]]\r\n"                                                      // 22
    "name = \"Staff\"\r\n"                                                  // 23
    "key = \"staff\"\r\n";                                                  // 24

// Tests change recs directly, or call Kill and Insert, and then Save or Plan compares the result
// with doc. recs[i] and slots[i] must describe the same area, so a test that reorders one vector
// has to reorder the other alike.
template <class Rec>
struct TomlBoard {
  // Stays as parsed: MarkEdited rebuilds the original records from it.
  TomlDocument doc;
  std::vector<Rec> recs;
  // source is the index of the area's table in doc.areas, and whole holds the values its record
  // cannot show in full.
  std::vector<LaterSlot> slots;

  TomlBoard(std::string bytes, LaterKind kind) : doc(ParseTomlAreas(std::move(bytes), kind, "areas.toml")) {
    for (std::size_t a = 0; a < doc.areas.size(); ++a) {
      recs.push_back(TomlRecord<Rec>(doc, a));
      slots.push_back({static_cast<int>(a), TomlLongValues<Rec>(doc, a)});
    }
  }
  // The function reads recs through this board when it is called, so it must not outlive the
  // board.
  TomlAt<Rec> At() const {
    return [this](std::size_t n) { return recs[n]; };
  }
  // Areas changed since the read are marked edited, as their stores would.
  void MarkEdited() {
    for (std::size_t i = 0; i < recs.size(); ++i) {
      LaterSlot& s = slots[i];
      if (s.source < 0) continue;
      // Looked up by source and not by i, since after a kill, an insert or a swap the two differ.
      Rec read = TomlRecord<Rec>(doc, static_cast<std::size_t>(s.source));
      // The area number is left out of the comparison. Skipping its size from the start of the
      // record works only while AreaNum is the first member.
      constexpr std::size_t kFrom = sizeof read.AreaNum;
      if (std::memcmp(reinterpret_cast<const char*>(&recs[i]) + kFrom, reinterpret_cast<const char*>(&read) + kFrom,
                      sizeof read - kFrom) != 0)
        s.edited = true;
    }
  }
  // Marking comes first because the planner is handed the slots, and a direct change to recs does
  // not touch their edited flags.
  TomlSave Plan() {
    MarkEdited();
    return PlanTomlSave<Rec>(doc, slots, At(), "areas.toml");
  }
  // Each problem fails the running test, so a test that expects a refusal calls Plan instead.
  std::string Save() {
    TomlSave s = Plan();
    for (const LaterProblem& p : s.problems) ADD_FAILURE() << "line " << p.line << ": " << p.what;
    return s.bytes;
  }
  // n must be an existing index. The table stays in doc, but no slot points to it any more.
  void Kill(std::size_t n) {
    recs.erase(recs.begin() + static_cast<long>(n));
    slots.erase(slots.begin() + static_cast<long>(n));
  }
  // n may equal the number of areas, which appends. The new slot is not filled from any table of
  // doc.
  void Insert(std::size_t n, const Rec& rec) {
    recs.insert(recs.begin() + static_cast<long>(n), rec);
    slots.insert(slots.begin() + static_cast<long>(n), LaterSlot{});
  }
};

using TomlMsgBoard = TomlBoard<MsgAreaRecord>;
using TomlFileBoard = TomlBoard<FileAreaRecord>;

}  // namespace qv::test
