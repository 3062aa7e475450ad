// Divisions edited in the model and written into the file before the areas
// are saved: a begin line rewritten keeps its separators, a new division
// goes where the file would have it, laid out as its own, a removed one
// leaves no double blank line, and what cannot be kept refuses with its
// line. Both forms that have divisions.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ctl/later_divisions.h"
#include "ctl/later_form.h"
#include "ctl/toml_divisions.h"
#include "toml_board.h"

namespace qv::test {
namespace {

struct LaterCase {
  const char* name;
  const char* before;
  std::function<void(AreaDivisions&)> edit;
  const char* after;  // nullptr: refused, with a problem at refusedLine
  int refusedLine = 0;
  LaterKind kind = LaterKind::Msg;
};

int Find(const AreaDivisions& d, const char* whole) { return d.FindWhole(whole); }

void Rename(AreaDivisions& d, const char* whole, const char* name) {
  d.all[static_cast<std::size_t>(Find(d, whole))].name = name;
  d.all[static_cast<std::size_t>(Find(d, name))].edited = d.changed = d.renamed = true;
}

void Add(AreaDivisions& d, const char* name, int parent, const char* acs = "Normal", const char* desc = "") {
  d.all.push_back(AreaDivision{.name = name, .key = name, .parent = parent, .acs = acs, .description = desc});
  d.changed = true;
}

const char* const kTwoBlocks =
    "MsgArea a\n"
    "End MsgArea\n"
    "\n"
    "MsgArea b\n"
    "End MsgArea\n";

TEST(LaterDivisionSave, EachEditChangesItsOwnLinesAlone) {
  const std::vector<LaterCase> cases = {
      {"a rename and a new ACS keep the line's tabs, blanks and description",
       "MsgDivisionBegin\tfido\t\tNormal  .   FidoNet  \r\nMsgArea a\r\nEnd MsgArea\r\nMsgDivisionEnd\r\n",
       [](AreaDivisions& d) {
         Rename(d, "fido", "net");
         d.all[0].acs = "Worthy";
       },
       "MsgDivisionBegin\tnet\t\tWorthy  .   FidoNet  \r\nMsgArea a\r\nEnd MsgArea\r\nMsgDivisionEnd\r\n"},
      {"a description given to a short line, with the display file it needs before it",
       "MsgDivisionBegin fido Normal\nMsgDivisionEnd\n",
       [](AreaDivisions& d) {
         d.all[0].description = "Fido areas";
         d.all[0].edited = d.changed = true;
       },
       "MsgDivisionBegin fido Normal . Fido areas\nMsgDivisionEnd\n"},
      {"a display file and no description",
       "MsgDivisionBegin fido Normal . FidoNet\nMsgDivisionEnd\n",
       [](AreaDivisions& d) {
         d.all[0].displayFile = "fido.bbs";
         d.all[0].description.clear();
         d.all[0].edited = d.changed = true;
       },
       "MsgDivisionBegin fido Normal fido.bbs\nMsgDivisionEnd\n"},
      {"a new top-level division after the last block, before the closing comment, with the file's gap",
       "MsgArea a\nEnd MsgArea\n\nMsgArea b\nEnd MsgArea\n% the end\n", [](AreaDivisions& d) { Add(d, "x", -1, "SysOp", "Staff"); },
       "MsgArea a\nEnd MsgArea\n\nMsgArea b\nEnd MsgArea\n\nMsgDivisionBegin x SysOp . Staff\nMsgDivisionEnd\n\n% the end\n"},
      {"a new division and one inside it, in a CR LF file whose last line has no end",
       "MsgArea a\r\nEnd MsgArea", [](AreaDivisions& d) {
         Add(d, "x", -1);
         Add(d, "y", 0);
       },
       "MsgArea a\r\nEnd MsgArea\r\nMsgDivisionBegin x Normal .\r\n    MsgDivisionBegin y Normal .\r\n    MsgDivisionEnd\r\n"
       "MsgDivisionEnd\r\n"},
      {"an empty division removed with one of the blank lines around it",
       "MsgArea a\nEnd MsgArea\n\nMsgDivisionBegin x N .\n\nMsgDivisionEnd\n\nMsgArea b\nEnd MsgArea\n",
       [](AreaDivisions& d) { d.all[0].removed = d.changed = true; }, kTwoBlocks},
      {"an empty division removed at the file's end leaves no blank line dangling",
       "MsgArea a\nEnd MsgArea\n\nMsgArea b\nEnd MsgArea\n\nMsgDivisionBegin x N .\nMsgDivisionEnd\n",
       [](AreaDivisions& d) { d.all[0].removed = d.changed = true; }, kTwoBlocks},
      {"a file area's new division, spelt as the file spells its division lines",
       "filedivisionbegin up Normal . Uploads\n  FileArea new\n  End FileArea\nfiledivisionend\n",
       [](AreaDivisions& d) { Add(d, "cd", 0, "Worthy", "CD-ROMs"); },
       "filedivisionbegin up Normal . Uploads\n  FileArea new\n  End FileArea\n  filedivisionbegin cd Worthy . CD-ROMs\n"
       "  filedivisionend\nfiledivisionend\n",
       0, LaterKind::File},
      {"a division that still holds an area that stays there is not removed",
       "MsgDivisionBegin x N .\nMsgArea a\nEnd MsgArea\nMsgDivisionEnd\n",
       [](AreaDivisions& d) { d.all[0].removed = d.changed = true; }, nullptr, 2},
      {"a new division without an ACS has no line to be written in",
       kTwoBlocks, [](AreaDivisions& d) { Add(d, "x", -1, ""); }, nullptr, 0},
  };
  for (const LaterCase& c : cases) {
    SCOPED_TRACE(c.name);
    LaterDocument doc = ParseLaterForm(c.before, c.kind);
    std::vector<LaterSlot> slots;
    for (std::size_t b = 0; b < doc.blocks.size(); ++b) slots.push_back({static_cast<int>(b), {}});
    AreaDivisions divs = LaterDivisionModel(doc);
    c.edit(divs);
    StagedLater staged = StageLaterDivisions(doc, divs, slots);
    if (!c.after) {
      EXPECT_FALSE(staged.doc.has_value());
      ASSERT_FALSE(staged.problems.empty());
      EXPECT_EQ(staged.problems.front().line, c.refusedLine) << staged.problems.front().what;
      continue;
    }
    ASSERT_TRUE(staged.doc.has_value()) << (staged.problems.empty() ? "" : staged.problems.front().what);
    EXPECT_EQ(staged.doc->bytes, c.after);
  }
}

// A name the file gives with a period in it is no division the model could
// rename: it stays out of the model, and its areas are renamed with the
// division they stand in.
TEST(LaterDivisionSave, ANameWithAPeriodIsRenamedWithItsParentOnly) {
  LaterDocument doc = ParseLaterForm(
      "MsgDivisionBegin fido N .\nMsgDivisionBegin a.b N .\nMsgArea c\nEnd MsgArea\nMsgDivisionEnd\nMsgDivisionEnd\n",
      LaterKind::Msg);
  AreaDivisions divs = LaterDivisionModel(doc);
  ASSERT_EQ(divs.all.size(), 1u);
  Rename(divs, "fido", "net");
  EXPECT_EQ(divs.Now("fido.a.b"), "net.a.b");
  StagedLater staged = StageLaterDivisions(doc, divs, std::vector<LaterSlot>{{0, {}}});
  ASSERT_TRUE(staged.doc.has_value());
  EXPECT_EQ(LaterDivision(*staged.doc, 0), "net.a.b");
}

TEST(TomlDivisionSave, TablesEditedKeyByKeyAddedAndRemovedInTheFilesLayout) {
  TomlDocument doc = ParseTomlAreas(kHandMsgToml, LaterKind::Msg, "areas.toml");
  AreaDivisions divs = TomlDivisionModel(doc);
  ASSERT_EQ(divs.all.size(), 1u);
  EXPECT_EQ(divs.all[0].key, "staff");
  std::vector<LaterSlot> slots = {{0, {}}, {1, {}}};
  // Renamed and described: the name's text changes, a missing key comes
  // after the last; the key stays, and so does the area naming it.
  divs.all[0].name = "Staff only";
  divs.all[0].description = "For the staff";
  divs.all[0].edited = divs.changed = divs.renamed = true;
  divs.all.push_back(AreaDivision{.name = "Echo", .key = "Echo", .acs = "Normal"});
  StagedToml staged = StageTomlDivisions(doc, divs, slots, "areas.toml");
  ASSERT_TRUE(staged.doc.has_value()) << staged.problems.front().what;
  std::string want = kHandMsgToml;
  want.replace(want.find("name = \"Staff\""), 14, "name = \"Staff only\"");
  want += "description = \"For the staff\"\r\n\r\n[[division]]\r\nname = \"Echo\"\r\nkey = \"Echo\"\r\n"
          "description = \"\"\r\nacs = \"Normal\"\r\ndisplay_file = \"\"\r\nlevel = 0\r\n";
  EXPECT_EQ(staged.doc->bytes, want);
  EXPECT_EQ(staged.doc->FullName(1), "Staff only.SYSOP");
  // The division an area still names cannot go.
  divs = TomlDivisionModel(doc);
  divs.all[0].removed = divs.changed = true;
  staged = StageTomlDivisions(doc, divs, slots, "areas.toml");
  ASSERT_FALSE(staged.doc.has_value());
  EXPECT_EQ(staged.problems.front().line, 14);
  // With the area placed elsewhere it goes, with the blank line before it.
  slots[1].placed = true;
  staged = StageTomlDivisions(doc, divs, slots, "areas.toml");
  ASSERT_TRUE(staged.doc.has_value());
  EXPECT_EQ(staged.doc->bytes, std::string(kHandMsgToml).substr(0, std::string(kHandMsgToml).find("\r\n[[division]]")));
}

}  // namespace
}  // namespace qv::test
