// An area's extra entries (the form's second page) changed and saved, on
// both lossless forms: each change is the change of its own line, key or
// word, laid out as the block or table around it, and what no change
// touched comes back byte for byte.
#include <gtest/gtest.h>

#include <functional>
#include <span>

#include "ctl/area_extras.h"
#include "later_board.h"
#include "later_fixture.h"
#include "support/sample_board.h"
#include "support/test_support.h"
#include "toml_board.h"

namespace qv::test {
namespace {

using Entries = std::vector<AreaExtra>;
using Change = std::function<void(Entries&)>;

AreaExtra* Find(Entries& e, ExtraKind kind, std::string_view text) {
  for (AreaExtra& x : e)
    if (x.kind == kind && (x.value == text || x.keyword == text)) return &x;
  ADD_FAILURE() << "no entry " << text;
  return &e.front();
}
Change Set(ExtraKind kind, std::string_view which, std::string value) {
  return [=](Entries& e) {
    AreaExtra* x = Find(e, kind, which);
    x->value = value;
    x->on = true;
  };
}
Change Toggle(ExtraKind kind, std::string_view word) {
  return [=](Entries& e) { Find(e, kind, word)->on ^= true; };
}
Change Off(ExtraKind kind, std::string_view which) {
  return [=](Entries& e) { Find(e, kind, which)->on = false; };
}
Change Add(ExtraKind kind, std::string keyword, std::string value) {
  return [=](Entries& e) { e.push_back({kind, keyword, value, true, -1, 0, {0, 0}}); };
}

// The entries of the area at n as the slot would hold them, changed, held.
template <class Board, class Of>
void Hold(Board& board, std::size_t n, Of entriesOf, const std::vector<Change>& changes) {
  LaterSlot& s = board.slots[n];
  Entries e = entriesOf(board.doc, s.source < 0 ? std::size_t{1} << 20 : static_cast<std::size_t>(s.source));
  for (const Change& c : changes) c(e);
  s.extras = HeldExtras(std::move(e));
  s.edited = true;
}

struct Case {
  const char* what;
  const char* bytes;
  LaterKind kind;
  std::size_t area;
  std::vector<Change> changes;
  std::vector<std::string> changed;
};

// Each case on a board of its bytes: the entries of one area changed, the
// save's lines against the file's.
template <class MsgBoard, class FileBoard, class Of>
void ExpectEachCase(std::span<const Case> cases, Of entriesOf) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto run = [&](auto board) {
      Hold(board, c.area, entriesOf, c.changes);
      EXPECT_EQ(LineDiff(c.bytes, board.Save()), c.changed);
    };
    if (c.kind == LaterKind::Msg) run(MsgBoard(c.bytes, c.kind));
    else run(FileBoard(c.bytes, c.kind));
  }
}

constexpr const char* kFileBoard =
    "FileArea CD\n"
    "  ACS      Normal\n"
    "  Download /cd/files\n"
    "  Type     Slow Staged\n"
    "End FileArea\n"
    "\n"
    "FileArea UPLOADS\n"
    "\tACS\tNormal\n"
    "\tDownload\t/var/up\n"
    "End FileArea\n";

constexpr const char* kBareMsgBoard =
    "MsgArea LOCAL\n"
    "    ACS     Normal\n"
    "    Desc    Local chat\n"
    "End MsgArea\n";

TEST(ExtrasSave, LaterFormLinesAndWords) {
  using K = ExtraKind;
  const Case cases[] = {
      {"nothing changed: the block as it was", kLaterMsgBoard, LaterKind::Msg, 2, {}, {}},
      {"a line no editor knows stays while another is added", kLaterMsgBoard, LaterKind::Msg, 1,
       {Set(K::Line, "Owner", "Root")}, {"+\tOwner\tRoot\\r\\n"}},
      {"a Style line created where the block has none, in the block's column", kBareMsgBoard, LaterKind::Msg, 0,
       {Toggle(K::StyleWord, "Audit"), Toggle(K::StyleWord, "NoMailCheck")},
       {"+    Style   Audit NoMailCheck\\n"}},
      {"Type words: one removed, one added on the same line", kFileBoard, LaterKind::File, 0,
       {Toggle(K::TypeWord, "Slow"), Toggle(K::TypeWord, "DateList")},
       {"-4   Type     Slow Staged\\n", "+  Type     Staged DateList\\n"}},
      {"the last Type word removed: the line goes", kFileBoard, LaterKind::File, 0,
       {Toggle(K::TypeWord, "Slow"), Toggle(K::TypeWord, "Staged")}, {"-4   Type     Slow Staged\\n"}},
      {"a Type line created where missing, with the block's tab", kFileBoard, LaterKind::File, 1,
       {Toggle(K::TypeWord, "CD"), Toggle(K::TypeWord, "FreeTime")}, {"+\tType\tCD FreeTime\\n"}},
      {"a new Type line and its word spelled as the file's other blocks spell them",
       "FileArea A\n  TYPE  slow\nEnd FileArea\nFileArea B\n  ACS Normal\nEnd FileArea\n", LaterKind::File, 1,
       {Toggle(K::TypeWord, "Slow")}, {"+  TYPE slow\\n"}},
      {"an Override added to a file area", kFileBoard, LaterKind::File, 1,
       {Add(K::Override, "Override", "FILE Download Extra")}, {"+\tOverride\tFILE Download Extra\\n"}},
  };
  ExpectEachCase<LaterMsgBoard, LaterFileBoard>(cases, LaterBlockExtras);
}

// A new area's block writes its extra lines after the form's, laid out as
// the block beside it; a moved one takes its new line with it, laid out as
// its own lines.
TEST(ExtrasSave, NewAndMovedBlocksCarryTheirLines) {
  LaterMsgBoard b(kLaterMsgBoard, LaterKind::Msg);
  MsgAreaRecord rec = BlankRecord<MsgAreaRecord>();
  rec.AreaName.Set("NEWS");
  rec.MsgAccess.Set("Normal");
  b.Insert(3, rec);
  Hold(b, 3, LaterBlockExtras, {Set(ExtraKind::Line, "Owner", "Sysop"), Toggle(ExtraKind::StyleWord, "Audit")});
  Hold(b, 0, LaterBlockExtras, {Set(ExtraKind::Line, "AttachPath", "spool/att")});
  b.Move(0, 3);
  const std::string saved = b.Save();
  const std::vector<std::string> diff = LineDiff(kLaterMsgBoard, saved);
  EXPECT_NE(std::find(diff.begin(), diff.end(), "+\tAttachPath\tspool/att\\r\\n"), diff.end()) << ::testing::PrintToString(diff);
  EXPECT_NE(std::find(diff.begin(), diff.end(), "+  Style Audit\\r\\n"), diff.end()) << ::testing::PrintToString(diff);
  EXPECT_NE(std::find(diff.begin(), diff.end(), "+  Owner Sysop\\r\\n"), diff.end()) << ::testing::PrintToString(diff);
  LaterMsgBoard again(saved, LaterKind::Msg);
  EXPECT_TRUE(again.doc.problems.empty());
}

// What the entries say must be what the block reads back as: an entry of a
// form's own word (here a flag's) would read back as the flag, so the save
// is refused, nothing written.
TEST(ExtrasSave, AWordTheFormOwnsIsRefused) {
  LaterMsgBoard b(kLaterMsgBoard, LaterKind::Msg);
  Hold(b, 0, LaterBlockExtras, {Add(ExtraKind::StyleWord, "Style", "Alias")});
  LaterSave plan = PlanLaterSave(b.doc, b.slots, b.At());
  ASSERT_TRUE(plan.problems.empty());
  std::vector<LaterProblem> lost = ReadBackProblems(plan, LaterKind::Msg, b.slots, b.At());
  ASSERT_FALSE(lost.empty());
  EXPECT_NE(lost[0].what.find("would read back"), std::string::npos) << lost[0].what;
}

TEST(ExtrasSave, TomlKeysAndArrays) {
  using K = ExtraKind;
  const Case cases[] = {
      {"an owner set in place, a word added at the end of the array", kShippedMsgToml, LaterKind::Msg, 1,
       {Set(K::Line, "owner", "Sysop"), Toggle(K::StyleWord, "Hidden")},
       {"-25 owner = \"\"\\n", "+owner = \"Sysop\"\\n", "-29 style = [\"Net\", \"Pvt\"]\\n",
        "+style = [\"Net\", \"Pvt\", \"Hidden\"]\\n"}},
      {"a removed owner, where the table writes every key, is emptied", kShippedMsgToml, LaterKind::Msg, 0,
       {Set(K::Line, "owner", "X"), Off(K::Line, "owner")}, {}},
      {"a key the table lacks is added after its last key, indented as its keys", kHandMsgToml, LaterKind::Msg, 0,
       {Set(K::Line, "attach_path", "spool/att")}, {"+  attach_path = \"spool/att\"\\r\\n"}},
      {"a word removed from an array written over lines keeps its layout", kHandMsgToml, LaterKind::Msg, 0,
       {Toggle(K::StyleWord, "Hidden")}, {"-9     \"Pub\", \"Hidden\",\\r\\n", "+    \"Pub\",\\r\\n"}},
      {"types words into an empty array", kShippedFileToml, LaterKind::File, 0,
       {Toggle(K::TypeWord, "Slow"), Toggle(K::TypeWord, "CD")},
       {"-12 types = []\\n", "+types = [\"Slow\", \"CD\"]\\n"}},
  };
  ExpectEachCase<TomlMsgBoard, TomlFileBoard>(cases, TomlTableExtras);
}

// A hand-written table that lacks most keys loses the line of a removed
// owner; a new table writes its owner and words in the shipped order.
TEST(ExtrasSave, TomlRemovedLineAndNewTable) {
  const std::string hand = std::string(kHandMsgToml).replace(std::string(kHandMsgToml).find("renum_days"), 0,
                                                             "owner = \"Sysop\"\r\n");
  TomlMsgBoard b(hand, LaterKind::Msg);
  Hold(b, 1, TomlTableExtras, {Off(ExtraKind::Line, "owner")});
  EXPECT_EQ(LineDiff(hand, b.Save()), (std::vector<std::string>{"-19 owner = \"Sysop\"\\r\\n"}));

  TomlMsgBoard s(kShippedMsgToml, LaterKind::Msg);
  MsgAreaRecord rec = s.recs[1];
  rec.AreaName.Set("NEWS");
  s.Insert(2, rec);
  Hold(s, 2, TomlTableExtras, {Set(ExtraKind::Line, "owner", "Sysop"), Toggle(ExtraKind::StyleWord, "Audit")});
  const std::vector<std::string> diff = LineDiff(kShippedMsgToml, s.Save());
  EXPECT_NE(std::find(diff.begin(), diff.end(), "+owner = \"Sysop\"\\n"), diff.end()) << ::testing::PrintToString(diff);
  EXPECT_NE(std::find(diff.begin(), diff.end(), "+style = [\"Net\", \"Pvt\", \"Audit\"]\\n"), diff.end())
      << ::testing::PrintToString(diff);
}

// The real board: an Owner given to one area is one line, in the block's
// own layout; changed after a save, that line alone changes.
TEST(ExtrasSave, TheRealSampleKeepsEveryOtherLine) {
  const std::filesystem::path board = SampleBoard(QV_REAL_SAMPLES);
  if (board.empty()) GTEST_SKIP() << "no sample board in " << QV_REAL_SAMPLES;
  const std::string bytes = ReadFile(board / "msgarea.ctl");
  LaterMsgBoard b(bytes, LaterKind::Msg);
  Hold(b, 1, LaterBlockExtras, {Set(ExtraKind::Line, "Owner", "Sysop")});
  const std::string once = b.Save();
  // Most of the block's lines: eight blanks, values from column 17.
  EXPECT_EQ(LineDiff(bytes, once), (std::vector<std::string>{"+        Owner   Sysop\\n"}));
  LaterMsgBoard again(once, LaterKind::Msg);
  Hold(again, 1, LaterBlockExtras, {Set(ExtraKind::Line, "Owner", "Sysop Two")});
  const std::string twice = again.Save();
  const std::vector<std::string> diff = LineDiff(once, twice);
  ASSERT_EQ(diff.size(), 2u);
  EXPECT_EQ(diff[1], "+        Owner   Sysop Two\\n");
}

}  // namespace
}  // namespace qv::test
