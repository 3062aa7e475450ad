// The fork's TOML area files: read onto the records, and saved so that an
// edit changes exactly its value's text and the library reads the result
// back as the areas meant.
#include <gtest/gtest.h>

#include "later_fixture.h"
#include "toml_board.h"

namespace qv::test {
namespace {

using Lines = std::vector<std::string>;

// Record fields have a fixed width and come padded with blanks; this gives the bare value, so that
// the expectations can be plain text.
std::string Field(const std::string& v) { return LaterValue(v); }

TEST(TomlRead, ShippedMessageAreasOntoTheRecords) {
  TomlMsgBoard b(kShippedMsgToml, LaterKind::Msg);
  ASSERT_EQ(b.recs.size(), 2u);
  const MsgAreaRecord& one = b.recs[0];
  EXPECT_EQ(Field(one.AreaName.Get()), "1");
  EXPECT_EQ(Field(one.MsgInfo.Get()), "Comments to the SysOp");
  EXPECT_EQ(Field(one.MsgAccess.Get()), "Transient");
  EXPECT_EQ(Field(one.Path.Get()), "data/msgbase/private");
  EXPECT_EQ(Field(one.Type.Get()), "Squish");
  EXPECT_TRUE(one.Local.IsSet());
  EXPECT_TRUE(one.PrivateOnly.IsSet());
  // The style array has Pvt without Pub, which means private only. Both words together stand for
  // PublicAndPrivate, as the save tests below show.
  EXPECT_FALSE(one.PublicAndPrivate.IsSet());
  EXPECT_EQ(Field(one.RenumMax.Get()), "100");
  EXPECT_EQ(Field(one.RenumDays.Get()), "0");
  const MsgAreaRecord& net = b.recs[1];
  EXPECT_TRUE(net.Matrix.IsSet());
  EXPECT_EQ(Field(net.Type.Get()), "");  // no storage word: the board's default applies
  // The division's name and a dot go before the area's name; an area with an empty division keeps
  // its bare name.
  EXPECT_EQ(b.doc.FullName(0), "Local Areas.1");
  EXPECT_EQ(b.doc.FullName(1), "NET");
  ASSERT_EQ(b.doc.divisions.size(), 1u);
  EXPECT_EQ(b.doc.divisions[0].Text("description"), "Local BBS Message Areas");
}

TEST(TomlRead, ShippedFileAreas) {
  TomlFileBoard b(kShippedFileToml, LaterKind::File);
  ASSERT_EQ(b.recs.size(), 2u);
  EXPECT_EQ(Field(b.recs[1].Download.Get()), "data/files/newup");
  // The closing slash is kept as the file has it.
  EXPECT_EQ(Field(b.recs[1].Upload.Get()), "data/files/uncheck/");
  EXPECT_EQ(Field(b.recs[1].FileInfo.Get()), "New Files");
  EXPECT_EQ(Field(b.recs[0].FileAccess.Get()), "Sysop");
}

TEST(TomlRead, HandWrittenLayout) {
  TomlMsgBoard b(kHandMsgToml, LaterKind::Msg);
  ASSERT_EQ(b.recs.size(), 2u);
  EXPECT_EQ(Field(b.recs[0].MsgAccess.Get()), "Normal");
  EXPECT_EQ(Field(b.recs[0].MsgInfo.Get()), "General chat");
  EXPECT_TRUE(b.recs[0].PublicOnly.IsSet());
  EXPECT_EQ(Field(b.recs[1].Type.Get()), "*.MSG");
  // The area refers to the division by its key, staff, while the full name is built from the
  // division's name, Staff.
  EXPECT_EQ(b.doc.FullName(1), "Staff.SYSOP");
  // Longer than its field, and with a character without a glyph: kept whole.
  ASSERT_EQ(b.slots[1].whole.size(), 3u);
  // The description has 43 characters for a field of 30, and 1000 has four digits for a field of
  // three. The origin would fit, but its snowman has no code page 437 byte and shows as a question
  // mark, while the e with the acute accent becomes 0x82.
  EXPECT_EQ(b.slots[1].whole[0].value, "A description well beyond thirty characters");
  EXPECT_EQ(b.slots[1].whole[1].value, "Caf\x82 ? board");
  EXPECT_EQ(b.slots[1].whole[2].value, "1000");
  EXPECT_EQ(b.doc.lineEnd, "\r\n");
}

TEST(TomlRead, InvalidTomlRefusedWithTheLibrarysPlace) {
  try {
    ParseTomlAreas("[[area]]\nname = \"1\"\ndescription = \n", LaterKind::Msg, "areas.toml");
    FAIL() << "no failure";
  } catch (const TomlSyntaxError& e) {
    EXPECT_EQ(e.line, 3);
    // The text "description = " takes 14 columns, so the missing value is reported at column 15,
    // where the line ends.
    EXPECT_EQ(e.column, 15);
    EXPECT_NE(e.text.find("line 3, column 15: "), std::string::npos) << e.text;
    EXPECT_EQ(e.file, "areas.toml");
  }
}

// Comments, CR LF, quoting styles, the unknown key and the leading blank line of the file areas
// must all come through, so a save cannot simply write the areas out afresh.
TEST(TomlSave, NoChangeIsTheSameBytes) {
  for (const char* text : {kShippedMsgToml, kHandMsgToml}) {
    TomlMsgBoard b(text, LaterKind::Msg);
    EXPECT_EQ(b.Save(), text);
  }
  TomlFileBoard f(kShippedFileToml, LaterKind::File);
  EXPECT_EQ(f.Save(), kShippedFileToml);
}

// One edit of a fresh board. changed is the whole LineDiff from file to the saved text: a removed
// line carries its number in file, an added line has none, and line ends are spelled out as
// visible \r and \n.
struct Edit {
  const char* what;
  const char* file;
  std::function<void(TomlMsgBoard&)> edit;
  Lines changed;
};

// The edits touch only the records; MarkEdited finds which areas they changed. A case with only an
// added line means that the table had no such key before: tag in the first hand-written area, acs
// in the second. That last case also proves that the origin's snowman is not written back as the
// question mark its record shows.
const Edit kEdits[] = {
    {"a description typed", kShippedMsgToml, [](TomlMsgBoard& b) { b.recs[0].MsgInfo.Set("Chat"); },
     {"-3 description = \"Comments to the SysOp\"\\n", "+description = \"Chat\"\\n"}},
    {"a literal string stays literal", kHandMsgToml, [](TomlMsgBoard& b) { b.recs[0].MsgAccess.Set("Sysop"); },
     {"-4   acs = 'Normal'\\r\\n", "+  acs = 'Sysop'\\r\\n"}},
    {"a literal string that cannot hold a quote becomes basic", kHandMsgToml,
     [](TomlMsgBoard& b) { b.recs[1].AreaName.Set("SYS'OP"); },
     {"-15 name = 'SYSOP'\\r\\n", "+name = \"SYS'OP\"\\r\\n"}},
    {"a multi-line string keeps its quotes and its comment", kHandMsgToml,
     [](TomlMsgBoard& b) { b.recs[0].MsgInfo.Set("Say \"hi\""); },
     {"-6   description = \"\"\"General chat\"\"\"  # shown to callers\\r\\n",
      "+  description = \"\"\"Say \\\"hi\\\"\"\"\"  # shown to callers\\r\\n"}},
    {"a code page 437 letter written as UTF-8", kShippedMsgToml, [](TomlMsgBoard& b) { b.recs[1].MsgInfo.Set("Caf\x82"); },
     {"-19 description = \"NetMail\"\\n", "+description = \"Caf\xC3\xA9\"\\n"}},
    {"a new key after the table's last key line", kHandMsgToml, [](TomlMsgBoard& b) { b.recs[0].MsgName.Set("GEN"); },
     {"+  tag = \"GEN\"\\r\\n"}},
    {"a whole number stays one", kShippedMsgToml, [](TomlMsgBoard& b) { b.recs[1].RenumDays.Set("30"); },
     {"-31 renum_days = 0\\n", "+renum_days = 30\\n"}},
    {"a flag set: its word at the end of the array", kShippedMsgToml, [](TomlMsgBoard& b) { b.recs[0].ReadOnly.Set(true); },
     {"-13 style = [\"Squish\", \"Local\", \"Pvt\"]\\n", "+style = [\"Squish\", \"Local\", \"Pvt\", \"ReadOnly\"]\\n"}},
    {"a flag cleared: its word goes, the others keep their order", kShippedMsgToml,
     [](TomlMsgBoard& b) { b.recs[0].Local.Set(false); },
     {"-13 style = [\"Squish\", \"Local\", \"Pvt\"]\\n", "+style = [\"Squish\", \"Pvt\"]\\n"}},
    {"a word of a multi-line array changed in place, its comments kept", kHandMsgToml,
     [](TomlMsgBoard& b) {
       // The two flags are separate fields, so one is cleared as the other is set. Pub serves both
       // and stays, Pvt joins after Hidden, and MSG takes the place of Squish in front of its
       // comment.
       b.recs[0].PublicOnly.Set(false);
       b.recs[0].PublicAndPrivate.Set(true);
       b.recs[0].Type.Set("*.MSG");
     },
     {"-8     \"Squish\",  # storage\\r\\n", "-9     \"Pub\", \"Hidden\",\\r\\n", "+    \"MSG\",  # storage\\r\\n",
      "+    \"Pub\", \"Hidden\", \"Pvt\",\\r\\n"}},
    {"the last word removed takes its comma", kHandMsgToml,
     [](TomlMsgBoard& b) {
       // Pvt goes from the middle of the array and Pub is added at its end, so Email keeps its
       // place between the others.
       b.recs[1].PrivateOnly.Set(false);
       b.recs[1].PublicOnly.Set(true);
     },
     {"-18 style = [\"MSG\", \"Pvt\", \"Email\"]\\r\\n", "+style = [\"MSG\", \"Email\", \"Pub\"]\\r\\n"}},
    {"a value without a glyph kept whole when another one changes", kHandMsgToml,
     [](TomlMsgBoard& b) { b.recs[1].MsgAccess.Set("Sysop"); }, {"+acs = \"Sysop\"\\r\\n"}},
};

// The full diff is compared, so a change to any other line fails the case as well.
TEST(TomlSave, AnEditChangesExactlyItsText) {
  for (const Edit& e : kEdits) {
    TomlMsgBoard b(e.file, LaterKind::Msg);
    e.edit(b);
    std::string saved = b.Save();
    EXPECT_EQ(LineDiff(e.file, saved), e.changed) << e.what;
  }
}

// The blank line after the table goes with it, or the one before it when the table is the last
// thing in the file. The division stays, although the killed area was the only one that named it.
TEST(TomlSave, KilledAreaLosesItsTableAndOneBlankLine) {
  TomlMsgBoard b(kShippedMsgToml, LaterKind::Msg);
  b.Kill(0);
  std::string saved = b.Save();
  EXPECT_EQ(saved, std::string(kShippedMsgToml).substr(std::string(kShippedMsgToml).find("[[area]]\nname = \"NET\"")));
  TomlFileBoard f(kShippedFileToml, LaterKind::File);
  f.Kill(1);
  Lines diff = LineDiff(kShippedFileToml, f.Save());
  ASSERT_EQ(diff.size(), 12u);  // the table's eleven lines and the blank line before it
  EXPECT_EQ(diff.front(), "-13 \\n");
}

// The record sets only some fields, yet the table gets every key of its neighbour: unset texts
// become empty strings, the unset renum_days becomes 0, and the division is taken over from the
// area before.
TEST(TomlSave, NewAreaLaidOutAsTheFilesTables) {
  TomlMsgBoard b(kShippedMsgToml, LaterKind::Msg);
  MsgAreaRecord r = BlankRecord<MsgAreaRecord>();
  r.AreaName.Set("2");
  r.MsgInfo.Set("Chat");
  r.Type.Set("Squish");
  r.Local.Set(true);
  r.PublicAndPrivate.Set(true);
  r.RenumMax.Set("500");
  b.Insert(1, r);
  const std::string table =
      "[[area]]\n"
      "name = \"2\"\n"
      "description = \"Chat\"\n"
      "acs = \"\"\n"
      "menu = \"\"\n"
      "division = \"Local Areas\"\n"
      "tag = \"\"\n"
      "path = \"\"\n"
      "owner = \"\"\n"
      "origin = \"\"\n"
      "attach_path = \"\"\n"
      "barricade = \"\"\n"
      "style = [\"Squish\", \"Local\", \"Pub\", \"Pvt\"]\n"
      "renum_max = 500\n"
      "renum_days = 0\n"
      "\n";
  // After the table of the area before it, with the file's blank line.
  std::string want = kShippedMsgToml;
  // This point lies after the blank line that ends the first table, so the new table brings a
  // blank line of its own for the next one.
  want.insert(want.find("[[area]]\nname = \"NET\""), table);
  EXPECT_EQ(b.Save(), want);
}

// The neighbour here has no acs key, so acs comes after the copied keys, while tag, path and the
// others that neither has are left out. Strings are written in basic quotes and lines end in CR LF
// like the rest of the file.
TEST(TomlSave, NewAreaTakesTheKeysOfTheTableBeforeIt) {
  TomlMsgBoard b(kHandMsgToml, LaterKind::Msg);
  MsgAreaRecord r = BlankRecord<MsgAreaRecord>();
  r.AreaName.Set("NEW");
  r.MsgAccess.Set("Normal");
  b.Insert(2, r);
  // The keys of the table before it, then the values it has beside them.
  const std::string table =
      "\r\n[[area]]\r\nname = \"NEW\"\r\ndescription = \"\"\r\norigin = \"\"\r\nstyle = []\r\nrenum_days = 0\r\n"
      "division = \"staff\"\r\nacs = \"Normal\"\r\n";
  std::string want = kHandMsgToml;
  // The division line is 20 bytes long with its CR LF, so the table goes in right behind it. It
  // starts with a blank line because the one already there now separates it from the division
  // table.
  want.insert(want.find("division = \"staff\"\r\n") + 20, table);
  EXPECT_EQ(b.Save(), want);
}

// A value that cannot be written stops the whole save: the plan lists the problem and gives no
// bytes, not even for the parts that would have worked.
TEST(TomlSave, RefusedWhenTheFileHasNoPlaceForAValue) {
  struct Case {
    const char* what;
    std::function<void(TomlMsgBoard&)> edit;
    const char* problem;
  };
  const Case cases[] = {
      {"an Override", [](TomlMsgBoard& b) { b.recs[0].MsgOverride.Set("MSG Browse Normal"); }, "no place for Override"},
      {"a number that is none", [](TomlMsgBoard& b) { b.recs[0].RenumMax.Set("lot"); }, "must be a whole number"},
      {"a Type the fork has no word for", [](TomlMsgBoard& b) { b.recs[0].Type.Set("Jam"); }, "no storage word"},
  };
  for (const Case& c : cases) {
    TomlMsgBoard b(kShippedMsgToml, LaterKind::Msg);
    c.edit(b);
    // Plan and not Save, which would turn the expected problem into a test failure.
    TomlSave s = b.Plan();
    ASSERT_FALSE(s.problems.empty()) << c.what;
    EXPECT_NE(s.problems[0].what.find(c.problem), std::string::npos) << c.what << ": " << s.problems[0].what;
    EXPECT_TRUE(s.bytes.empty()) << c.what;
  }
}

TEST(TomlSave, MovedAreaKeepsItsTable) {
  TomlMsgBoard b(kShippedMsgToml, LaterKind::Msg);
  std::swap(b.recs[0], b.recs[1]);
  // The slots move with the records, so each record still points to its own table. Swapping the
  // records alone would look like two edited areas instead of a move.
  std::swap(b.slots[0], b.slots[1]);
  TomlSave s = b.Plan();
  // The message is evaluated only when the assertion fails, so problems[0] is not read while the
  // list is empty.
  ASSERT_TRUE(s.problems.empty()) << s.problems[0].what;
  ASSERT_TRUE(s.saved);
  EXPECT_EQ(s.saved->FullName(0), "NET");
  EXPECT_EQ(s.saved->FullName(1), "Local Areas.1");
  // The tables only change places, so the length stays the same; an extra or lost blank line would
  // show here.
  EXPECT_EQ(s.bytes.size(), std::string(kShippedMsgToml).size());
}

}  // namespace
}  // namespace qv::test
