// The later form read: which files are in it, the lines and blocks kept, the
// records as the forms show them, what no field holds, and the files a save
// could not keep.
#include <gtest/gtest.h>

#include <memory>

#include "later_board.h"
#include "later_fixture.h"

namespace qv::test {
namespace {

// The first line that is neither blank nor a comment settles the answer: "Area 1" gives false
// though MsgArea follows. Its first word must match whole ("MsgAreas" fails), in either case of
// letters, and both % and ; open a comment. Text without such a line, empty or comments only, is
// not the later form.
TEST(LaterForm, TellsTheFormByTheFirstLineThatIsNoComment) {
  struct Case {
    const char* text;
    bool later;
  } cases[] = {
      {"MsgArea 1\nEnd MsgArea\n", true},
      {"% comment\n\t \n  fileAREA x\n", true},
      {"; other punctuation\r\nMSGDIVISIONBEGIN a b . c\r\n", true},
      {"FileDivisionBegin x\n", true},
      {"Area 1\nMsgArea 2\n", false},
      {"% MsgArea in a comment\nArea 1\n", false},
      {"MsgAreas 1\n", false},
      {"Include etc/more.ctl\nMsgArea 1\n", false},
      {"", false},
      {"%\n\n", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsLaterForm(c.text), c.later) << c.text;
}

TEST(LaterForm, KeepsEveryByteInItsLines) {
  LaterDocument doc = ParseLaterForm(kLaterMsgBoard, LaterKind::Msg);
  ASSERT_EQ(doc.lines.size(), 31u);
  std::string joined;
  for (std::size_t i = 0; i < doc.lines.size(); ++i) {
    joined += doc.Line(i);
    // Line(i) leaves the line's end out, so the end is taken from the bytes just past it,
    // EndSize(i) of them. A byte lost or counted twice would break the comparison below.
    joined += std::string_view(doc.bytes).substr(doc.lines[i].begin + doc.lines[i].size, doc.EndSize(i));
  }
  EXPECT_EQ(joined, kLaterMsgBoard);
  EXPECT_EQ(doc.EndSize(24), 1u);  // the LF line
  EXPECT_EQ(doc.EndSize(25), 2u);
  EXPECT_EQ(doc.EndSize(30), 0u);
  // The one LF line does not sway this, nor do NET's own indents sway the two below.
  EXPECT_EQ(doc.lineEnd, "\r\n");
  EXPECT_EQ(doc.blockIndent, "    ");
  EXPECT_EQ(doc.fieldIndent, "\t");
  // The text after << is evaluated only when the check fails, so problems[0] is not touched on an
  // empty list.
  EXPECT_TRUE(doc.problems.empty()) << doc.problems[0].what;

  ASSERT_EQ(doc.blocks.size(), 3u);
  const std::pair<std::uint32_t, std::uint32_t> spans[] = {{3, 10}, {13, 20}, {24, 30}};
  // A nested division's name follows its parent's after a dot; a block outside the divisions has
  // an empty one.
  const char* divisions[] = {"local", "local.staff", ""};
  for (std::size_t b = 0; b < 3; ++b) {
    EXPECT_EQ(doc.blocks[b].first, spans[b].first);
    EXPECT_EQ(doc.blocks[b].last, spans[b].second);
    EXPECT_TRUE(doc.blocks[b].closed);
    EXPECT_EQ(LaterDivision(doc, b), divisions[b]);
  }
}

// A block's values stand in its document's one array: a copy's in the
// copy's, so that it outlives the document it was made from.
TEST(LaterForm, ACopyKeepsItsValuesWhenTheOriginalGoes) {
  auto original = std::make_unique<LaterDocument>(ParseLaterForm(kLaterMsgBoard, LaterKind::Msg));
  // One copy is constructed and the other assigned over an empty document: the two go through
  // different members, and both must point the blocks at their own array.
  LaterDocument copy = *original, assigned;
  assigned = *original;
  // Freed before the checks, so nothing below can lean on the original's memory.
  original.reset();
  const LaterDocument fresh = ParseLaterForm(kLaterMsgBoard, LaterKind::Msg);
  for (const LaterDocument* d : {&copy, &assigned}) {
    ASSERT_EQ(d->blocks.size(), fresh.blocks.size());
    for (std::size_t b = 0; b < fresh.blocks.size(); ++b) {
      const auto &got = d->blocks[b].values, &want = fresh.blocks[b].values;
      ASSERT_EQ(got.size(), want.size()) << b;
      // The view must lie inside this document's own array; equal contents alone could still come
      // from memory already freed.
      EXPECT_TRUE(got.data() >= d->values.data() && got.data() + got.size() <= d->values.data() + d->values.size());
      for (std::size_t k = 0; k < want.size(); ++k) {
        EXPECT_EQ(got[k].row, want[k].row);
        EXPECT_EQ(got[k].line, want[k].line);
        EXPECT_EQ(d->bytes.substr(got[k].begin, got[k].size), fresh.bytes.substr(want[k].begin, want[k].size));
      }
    }
  }
}

TEST(LaterForm, MapsTheBlocksOntoTheRecords) {
  LaterMsgBoard board(kLaterMsgBoard, LaterKind::Msg);
  ASSERT_EQ(board.recs.size(), 3u);
  const MsgAreaRecord &general = board.recs[0], &sysop = board.recs[1], &net = board.recs[2];

  // The number is the block's position in the file, from 1; the file itself gives only names.
  EXPECT_EQ(general.AreaNum.Get(), 1);
  EXPECT_EQ(LaterValue(general.MsgAccess.Get()), "Normal");
  EXPECT_EQ(LaterValue(general.MsgInfo.Get()), "General chat");
  EXPECT_EQ(LaterValue(general.Type.Get()), "Squish");
  EXPECT_EQ(LaterValue(general.Path.Get()), "spool/msgbase/general");
  EXPECT_TRUE(general.Local.IsSet());
  EXPECT_TRUE(general.PublicOnly.IsSet());
  EXPECT_FALSE(general.PrivateOnly.IsSet() || general.PublicAndPrivate.IsSet() || general.Matrix.IsSet());

  // Description and a lower-case style, both keywords case-blind; loc is Local.
  EXPECT_EQ(sysop.MsgInfo.Get(), "A description well beyond thir");
  EXPECT_EQ(LaterValue(sysop.Type.Get()), "*.MSG");
  EXPECT_TRUE(sysop.Local.IsSet());
  EXPECT_TRUE(sysop.PrivateOnly.IsSet());
  // Renum Days is one keyword of two words; its value 1000 is cut to the three characters the
  // field holds.
  EXPECT_EQ(sysop.RenumDays.Get(), "100");
  EXPECT_EQ(board.recs[1].AreaNum.Get(), 2);

  EXPECT_TRUE(net.Matrix.IsSet());
  EXPECT_EQ(LaterValue(net.Type.Get()), "");  // no storage word: the board's default, Squish
  EXPECT_EQ(LaterValue(net.MsgOverride.Get()), "MSG Browse Normal");
  EXPECT_EQ(LaterValue(net.MsgInfo.Get()), "");
}

TEST(LaterForm, KeepsWholeValuesAndWhatNoFieldHolds) {
  LaterDocument doc = ParseLaterForm(kLaterMsgBoard, LaterKind::Msg);
  auto notes = [&](std::size_t b) {
    std::vector<std::string> out;
    for (const LaterNote& n : doc.blocks[b].notes)
      out.push_back(std::to_string(n.line) + " " + n.keyword + " " + n.text);
    return out;
  };
  EXPECT_EQ(notes(0), (std::vector<std::string>{"8 Style Hidden", "10 Owner Sysop"}));
  EXPECT_EQ(notes(1), (std::vector<std::string>{"20 Frobnicate yes please"}));
  EXPECT_EQ(notes(2), (std::vector<std::string>{"27 Style Audit", "30 Override MSG Upload Extra"}));

  std::vector<LaterWholeValue> whole = LaterLongValues(doc, 1);
  // Only values cut by their field are here: the description has 43 characters for a field of 30.
  ASSERT_EQ(whole.size(), 3u);
  EXPECT_EQ(whole[0].value, "A description well beyond thirty characters");
  EXPECT_EQ(whole[1].value, "/var/max/spool/msgbase/staff/sysop/private");
  EXPECT_EQ(whole[2].value, "1000");
  // The offset in the record tells which field a whole value belongs to.
  EXPECT_EQ(whole[2].field.offset, offsetof(MsgAreaRecord, RenumDays));
  EXPECT_TRUE(LaterLongValues(doc, 0).empty());
}

TEST(LaterForm, ReadsFileAreas) {
  LaterFileBoard board(
      "FileDivisionBegin cd Normal . CD-ROMs\n"
      "  FileArea cd.1\n"
      "    acs Normal\n"
      "    Desc Shareware CD\n"
      "    Download /mnt/cdrom/files\n"
      "    FileList /var/max/lists/cdrom-files.bbs-with-a-long-name\n"
      "    Type CD DateList\n"
      "    Style Pub\n"
      "  End FileArea\n"
      "FileDivisionEnd\n",
      LaterKind::File);
  ASSERT_EQ(board.recs.size(), 1u);
  const FileAreaRecord& r = board.recs[0];
  EXPECT_EQ(LaterValue(r.AreaName.Get()), "cd.1");
  EXPECT_EQ(LaterValue(r.FileAccess.Get()), "Normal");
  EXPECT_EQ(LaterValue(r.FileInfo.Get()), "Shareware CD");
  EXPECT_EQ(LaterValue(r.Download.Get()), "/mnt/cdrom/files");
  EXPECT_EQ(r.FileList.Get(), "/var/max/lists/cdrom-files.bbs");
  ASSERT_EQ(board.doc.blocks[0].notes.size(), 2u);
  EXPECT_EQ(board.doc.blocks[0].notes[0].keyword + " " + board.doc.blocks[0].notes[0].text, "Type CD DateList");
  EXPECT_EQ(board.doc.blocks[0].notes[1].keyword, "Style");  // no file-area keyword
  EXPECT_EQ(LaterDivision(board.doc, 0), "cd");
}

TEST(LaterForm, ALoneCrIsABlankInsideItsLine) {
  LaterMsgBoard board("MsgArea A\r\n  Desc\rOne\rtwo\r\r\nEnd MsgArea\r", LaterKind::Msg);
  ASSERT_EQ(board.doc.lines.size(), 3u);
  EXPECT_EQ(board.doc.lines[2].size, 12u);  // "End MsgArea\r", no end
  ASSERT_EQ(board.recs.size(), 1u);
  // The CR after Desc parts keyword from value, the one between the words stays in the value, and
  // the one before the CR LF is left off as a trailing blank.
  EXPECT_EQ(LaterValue(board.recs[0].MsgInfo.Get()), "One\rtwo");
  EXPECT_TRUE(board.doc.blocks[0].closed);
  EXPECT_EQ(board.Save(), board.doc.bytes);
}

// What a save could not keep is found when the file is read, with its line.
TEST(LaterForm, ReportsWhatASaveCouldNotKeep) {
  // The line is where the trouble shows: the opening line for a block never closed, the second
  // line for a keyword given twice. In the second row MsgArea B begins before an End, so A is the
  // open one and B, closed, adds no problem of its own.
  struct Case {
    const char* text;
    int line;
    const char* what;
  } cases[] = {
      {"MsgArea A\n ACS x\n", 1, "area A (line 1) has no End MsgArea line"},
      {"MsgArea A\nMsgArea B\nEnd MsgArea\n", 1, "area A (line 1) has no End MsgArea line"},
      {"MsgArea A\n Include more.ctl\nEnd MsgArea\n", 2, "Include inside area A (line 1)"},
      {"MsgArea A\n MsgDivisionEnd\nEnd MsgArea\n", 2, "MsgDivisionEnd inside area A (line 1)"},
      {"MsgArea A\n Desc x\n Description y\nEnd MsgArea\n", 3, "Desc given twice in area A (line 1) (lines 2 and 3)"},
      {"MsgArea A\n Style Pub\n STYLE Pvt\nEnd MsgArea\n", 3, "Style given twice"},
  };
  for (const Case& c : cases) {
    LaterDocument doc = ParseLaterForm(c.text, LaterKind::Msg);
    ASSERT_EQ(doc.problems.size(), 1u) << c.text;
    EXPECT_EQ(doc.problems[0].line, c.line) << c.text;
    EXPECT_NE(doc.problems[0].what.find(c.what), std::string::npos) << doc.problems[0].what;
  }
  // Nothing amiss: a stray End, a second Override, an Include between blocks.
  LaterDocument fine = ParseLaterForm(
      "Include a.ctl\nEnd MsgArea\nMsgArea A\n Override a b c\n Override d e f\nEnd MsgArea\nMsgDivisionEnd\n",
      LaterKind::Msg);
  EXPECT_TRUE(fine.problems.empty());
}

}  // namespace
}  // namespace qv::test
