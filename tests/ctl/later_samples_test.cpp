// The two control files of a real board in the later form: read, mapped onto
// the records, and saved back unchanged byte for byte; one description
// edited changes that line alone. Skipped when the samples are absent.
#include <gtest/gtest.h>

#include <filesystem>

#include "later_fixture.h"
#include "support/sample_board.h"
#include "support/test_support.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

// Found once at start-up. It may be empty, and Sample tests for that before it joins a file name.
const fs::path kBoard = SampleBoard(QV_REAL_SAMPLES);

// Gives an empty string when the folder or the file is absent, which the tests take as their sign
// to skip; an empty sample file is therefore skipped too.
std::string Sample(const char* name) {
  if (kBoard.empty() || !fs::exists(kBoard / name)) return {};
  return ReadFile(kBoard / name);
}

// Drops the blanks that fill a field to its width, so a blank field compares equal to "".
std::string Text(std::string_view field) { return LaterValue(field); }

// What the record's fields should say: desc is the text as its field cuts it, not the file's whole
// value.
struct MsgExpect {
  const char* name;
  const char* desc;
  const char* acs;
  const char* type;
  const char* path;
  const char* tag;
  const char* renumMax;
  const char* flags;  // the set flags' names, in this order
};

// The six flags at the end share the word "option", so a row without that word shows all six clear
// without naming them.
std::string SetFlags(const MsgAreaRecord& r) {
  std::string out;
  auto add = [&](bool on, const char* n) {
    if (on) out += (out.empty() ? "" : " ") + std::string(n);
  };
  add(r.Local.IsSet(), "Local");
  add(r.Matrix.IsSet(), "Net");
  add(r.EchoMail.IsSet(), "Echo");
  add(r.Conference.IsSet(), "Conf");
  add(r.PublicOnly.IsSet(), "PublicOnly");
  add(r.PrivateOnly.IsSet(), "PrivateOnly");
  add(r.PublicAndPrivate.IsSet(), "PublicAndPrivate");
  add(r.Alias.IsSet() || r.Anonymous.IsSet() || r.UseRealName.IsSet() || r.NoRealNameKludge.IsSet() ||
          r.ReadOnly.IsSet() || r.HighBitAllowed.IsSet(),
      "option");
  return out;
}

TEST(LaterSamples, MessageAreas) {
  std::string bytes = Sample("msgarea.ctl");
  if (bytes.empty()) GTEST_SKIP() << "no sample board in " << QV_REAL_SAMPLES;
  EXPECT_TRUE(IsLaterForm(bytes));
  LaterMsgBoard board(bytes, LaterKind::Msg);
  EXPECT_TRUE(board.doc.problems.empty()) << board.doc.problems[0].what;
  // MUF's description stops at 29 characters: the field's 30th is the blank before
  // "Tips'n'Tricks", and Text drops it. NET's type is empty, as for a Style line that names no
  // storage word.
  const MsgExpect expect[] = {
      {"1", "Comments to the SysOp", "Transient", "Squish", "Msg\\Private", "", "100", "Local PrivateOnly"},
      {"2", "Public Messages", "Demoted", "Squish", "Msg\\Public", "", "150", "Local PublicAndPrivate"},
      {"MUF", "FidoNet Echo: MUFFIN (Maximus", "Sysop", "Squish", "Msg\\Muffin", "MUFFIN", "100", "Echo PublicOnly"},
      {"NET", "NetMail", "Sysop", "", "Msg\\Net", "", "100", "Net PrivateOnly"},
  };
  // Asserted, not just expected, as the loop indexes expect by the record's position.
  ASSERT_EQ(board.recs.size(), std::size(expect));
  for (std::size_t i = 0; i < board.recs.size(); ++i) {
    const MsgAreaRecord& r = board.recs[i];
    const MsgExpect& e = expect[i];
    SCOPED_TRACE(e.name);
    EXPECT_EQ(Text(r.AreaName.Get()), e.name);
    EXPECT_EQ(Text(r.MsgInfo.Get()), e.desc);
    EXPECT_EQ(Text(r.MsgAccess.Get()), e.acs);
    EXPECT_EQ(Text(r.Type.Get()), e.type);
    EXPECT_EQ(Text(r.Path.Get()), e.path);
    EXPECT_EQ(Text(r.MsgName.Get()), e.tag);
    EXPECT_EQ(Text(r.RenumMax.Get()), e.renumMax);
    EXPECT_EQ(SetFlags(r), e.flags);
    // No notes means that the block's keywords and Style words all found a field.
    EXPECT_TRUE(board.doc.blocks[i].notes.empty());
    EXPECT_EQ(LaterDivision(board.doc, i), "");
  }
  // MUF's description is longer than its field and kept whole beside it.
  ASSERT_EQ(board.slots[2].whole.size(), 1u);
  EXPECT_EQ(board.slots[2].whole[0].value, "FidoNet Echo: MUFFIN (Maximus Tips'n'Tricks)");

  EXPECT_TRUE(board.Check().empty());
  // Save first marks the areas that differ from their block as read; here none does, so the file
  // comes back as it was.
  EXPECT_EQ(board.Save(), bytes);

  board.recs[1].MsgInfo.Set("Public chat");
  // 149 is the line's number before the save, from 1. The tabs around the keyword are kept and
  // only the value changes.
  EXPECT_EQ(LineDiff(bytes, board.Save()),
            (std::vector<std::string>{"-149 \tDesc\tPublic Messages\\n", "+\tDesc\tPublic chat\\n"}));

  // An area appended looks like the blocks around it: the blank lines the
  // file puts between blocks, its keyword order and its column of values.
  board.recs[1].MsgInfo.Set("Public Messages");
  // Starts from blanks so that the fields not set below have no value and get no line. The order
  // of the Set calls does not matter: Path is set last, yet its line comes before Style.
  MsgAreaRecord added = BlankRecord<MsgAreaRecord>();
  added.AreaName.Set("LOCAL");
  added.MsgAccess.Set("Normal");
  added.MsgInfo.Set("Local chat");
  added.Type.Set("Squish");
  added.Local.Set(true);
  added.PublicOnly.Set(true);
  added.Path.Set("Msg\\Local");
  board.Insert(board.recs.size(), added);
  EXPECT_EQ(LineDiff(bytes, board.Save()), (std::vector<std::string>{"+ \\n", "+MsgArea LOCAL\\n", "+\tACS\tNormal\\n", "+\tDesc\tLocal chat\\n",
                                      "+\tPath\tMsg\\Local\\n", "+\tStyle\tSquish Local Pub\\n", "+End MsgArea\\n",
                                      "+\\n", "+ \\n"}));
}

TEST(LaterSamples, FileAreas) {
  std::string bytes = Sample("filearea.ctl");
  if (bytes.empty()) GTEST_SKIP() << "no sample board in " << QV_REAL_SAMPLES;
  EXPECT_TRUE(IsLaterForm(bytes));
  LaterFileBoard board(bytes, LaterKind::File);
  EXPECT_TRUE(board.doc.problems.empty());
  struct Expect {
    const char *name, *desc, *acs, *download, *upload;
  };
  // A backslash at the end of a path is part of the value and must survive the reading.
  const Expect expect[] = {
      {"0", "Unchecked uploads", "Sysop", "File\\Uncheck", "File\\Uncheck"},
      {"1", "New Files", "Demoted", "File\\NewUp\\", "File\\Uncheck\\"},
      {"2", "General Utilities", "Demoted", "File\\Util\\", "File\\Uncheck\\"},
      {"3", "Maximus-related files", "Demoted", "File\\Max\\", "File\\Uncheck\\"},
  };
  ASSERT_EQ(board.recs.size(), std::size(expect));
  for (std::size_t i = 0; i < board.recs.size(); ++i) {
    const FileAreaRecord& r = board.recs[i];
    SCOPED_TRACE(expect[i].name);
    EXPECT_EQ(Text(r.AreaName.Get()), expect[i].name);
    EXPECT_EQ(Text(r.FileInfo.Get()), expect[i].desc);
    EXPECT_EQ(Text(r.FileAccess.Get()), expect[i].acs);
    EXPECT_EQ(Text(r.Download.Get()), expect[i].download);
    EXPECT_EQ(Text(r.Upload.Get()), expect[i].upload);
    EXPECT_EQ(Text(r.FileList.Get()), "");
  }
  EXPECT_TRUE(board.Check().empty());
  EXPECT_EQ(board.Save(), bytes);
}

}  // namespace
}  // namespace qv::test
