/*
 * Checks the text that MsgAreaBlock and FileAreaBlock make of one area record, then the saves that
 * join such blocks into a control file. The block tests compare whole strings built in memory, so
 * order, padding and line ends all count. The CtlWriter tests go through the disk: StoreRecord or
 * a read fills a work file with numbered records, and WriteMsg or WriteFiles turns the first so
 * many into the control file. The round trips feed that output back to the reader.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ctl_fixture.h"
#include "support/script_io.h"

namespace qv::test {
namespace {

// Fills v with blanks up to width w. A value longer than w must not be passed: the unsigned
// subtraction would wrap to a huge count and the string constructor would throw.
std::string Pad(const std::string& v, std::size_t w) { return v + std::string(w - v.size(), ' '); }

// Sets every flag and text that can give a line, plus MsgSpareFlag and MsgSpare, which must leave
// no trace in the block.
MsgAreaRecord FullMsgRecord() {
  MsgAreaRecord r;
  // Text fields have a fixed width and are blank when empty, so blanks, not zero bytes, make an
  // empty record.
  std::memset(&r, ' ', sizeof r);
  r.AreaNum.Set(1);
  r.AreaName.Set("General");
  r.Path.Set("C:\\MSG\\GEN\\");
  for (FlagField* f : {&r.Alias, &r.Anonymous, &r.Conference, &r.EchoMail, &r.HighBitAllowed, &r.Local,
                       &r.Matrix, &r.NoRealNameKludge, &r.PrivateOnly, &r.PublicAndPrivate, &r.PublicOnly,
                       &r.ReadOnly, &r.UseRealName, &r.MsgSpareFlag})
    f->Set(true);
  r.MsgAccess.Set("Normal");
  r.MsgBarricade.Set("C:\\B");
  r.MsgInfo.Set("Info");
  r.MsgMenuName.Set("MENU");
  r.MsgName.Set("GEN");
  r.MsgOverride.Set("Over");
  r.Origin.Set("Origin line");
  r.RenumDays.Set("30");
  r.RenumMax.Set("500");
  r.Type.Set("Squish");
  r.MsgSpare.Set("never written");
  return r;
}

// The four path lines all carry the one Path field, and High Bit Allowed ends in a blank. Texts
// fill 30 columns, Type 15 and the Renum values 3, so 30 gets one blank after it while 500 just
// fits.
const std::string kFullMsgBlock =
    "Area " + Pad("General", 30) + "\r\n" + "Alias\r\n" + "Anonymous\r\n" +
    "ConFerence " + Pad("C:\\MSG\\GEN\\", 30) + "\r\n" + "EchoMail " + Pad("C:\\MSG\\GEN\\", 30) + "\r\n" +
    "Local " + Pad("C:\\MSG\\GEN\\", 30) + "\r\n" + "Matrix " + Pad("C:\\MSG\\GEN\\", 30) + "\r\n" +
    "High Bit Allowed \r\n" + "MsgAccess " + Pad("Normal", 30) + "\r\n" + "MsgBarricade " + Pad("C:\\B", 30) +
    "\r\n" + "MsgInfo " + Pad("Info", 30) + "\r\n" + "MsgMenuName " + Pad("MENU", 30) + "\r\n" + "MsgName " +
    Pad("GEN", 30) + "\r\n" + "MsgOverride " + Pad("Over", 30) + "\r\n" + "No Real Name Kludge\r\n" +
    "Origin " + Pad("Origin line", 30) + "\r\n" + "Private Only\r\n" + "Public and Private\r\n" +
    "Public Only\r\n" + "Read Only\r\n" + "Renum Days 30 \r\n" + "Renum Max 500\r\n" + "Type " +
    Pad("Squish", 15) + "\r\n" + "Use Real Name\r\n" + "End Area\r\n" + "\r\n";

TEST(MsgAreaBlock, EveryLineInItsOrderAndWidth) {
  EXPECT_EQ(MsgAreaBlock(FullMsgRecord()), kFullMsgBlock);

  // Only "X" sets a flag; a value must start without a blank; the name line
  // comes whatever the name.
  MsgAreaRecord r;
  std::memset(&r, ' ', sizeof r);
  r.AreaNum.Set(4);
  r.Alias.c = 'x';
  r.MsgInfo.Set(" starts with a blank");
  // A path alone gives no line: Conference, EchoMail, Local and Matrix decide whether it is
  // written, and none is set here.
  r.Path.Set("C:\\NO\\TYPE\\");
  EXPECT_EQ(MsgAreaBlock(r), "Area " + std::string(30, ' ') + "\r\nEnd Area\r\n\r\n");
}

// Each optional line depends on its own flag or field alone: a record with
// only that one set gets only that line between the name and the end.
TEST(MsgAreaBlock, EachLineWrittenForItsOwnFieldOnly) {
  // Path stays empty in this test, so a path flag must still give its line, with 30 blanks as the
  // value.
  const std::string blank30(30, ' ');
  const struct {
    FieldRef field;
    std::string line;
  } kLines[] = {
      {QV_MSG_FIELD(Alias), "Alias"},
      {QV_MSG_FIELD(Anonymous), "Anonymous"},
      {QV_MSG_FIELD(Conference), "ConFerence " + blank30},
      {QV_MSG_FIELD(EchoMail), "EchoMail " + blank30},
      {QV_MSG_FIELD(Local), "Local " + blank30},
      {QV_MSG_FIELD(Matrix), "Matrix " + blank30},
      {QV_MSG_FIELD(HighBitAllowed), "High Bit Allowed "},
      {QV_MSG_FIELD(MsgAccess), "MsgAccess " + Pad("X", 30)},
      {QV_MSG_FIELD(MsgBarricade), "MsgBarricade " + Pad("X", 30)},
      {QV_MSG_FIELD(MsgInfo), "MsgInfo " + Pad("X", 30)},
      {QV_MSG_FIELD(MsgMenuName), "MsgMenuName " + Pad("X", 30)},
      {QV_MSG_FIELD(MsgName), "MsgName " + Pad("X", 30)},
      {QV_MSG_FIELD(MsgOverride), "MsgOverride " + Pad("X", 30)},
      {QV_MSG_FIELD(NoRealNameKludge), "No Real Name Kludge"},
      {QV_MSG_FIELD(Origin), "Origin " + Pad("X", 30)},
      {QV_MSG_FIELD(PrivateOnly), "Private Only"},
      {QV_MSG_FIELD(PublicAndPrivate), "Public and Private"},
      {QV_MSG_FIELD(PublicOnly), "Public Only"},
      {QV_MSG_FIELD(ReadOnly), "Read Only"},
      {QV_MSG_FIELD(RenumDays), "Renum Days X  "},
      {QV_MSG_FIELD(RenumMax), "Renum Max X  "},
      {QV_MSG_FIELD(Type), "Type " + Pad("X", 15)},
      {QV_MSG_FIELD(UseRealName), "Use Real Name"},
  };
  for (const auto& l : kLines) {
    MsgAreaRecord r;
    std::memset(&r, ' ', sizeof r);
    r.AreaNum.Set(3);
    // X suits both kinds of field: it is the mark that sets a flag, and a text that does not start
    // with a blank.
    SetField(r, l.field, "X");
    EXPECT_EQ(MsgAreaBlock(r), "Area " + blank30 + "\r\n" + l.line + "\r\nEnd Area\r\n\r\n") << l.line;
  }
}

TEST(FileAreaBlock, EveryLineInItsOrderAndWidth) {
  FileAreaRecord r;
  std::memset(&r, ' ', sizeof r);
  r.AreaNum.Set(2);
  r.FileSpare1.Set("spare one");
  r.FileSpare2.Set("spare two");
  const char* names[] = {"Download ", "FileAccess ", "FileBarricade ", "FileInfo ",
                         "FileList ", "FileMenuName ", "FileOverride ", "Upload "};
  // Runs parallel to names: entry i is the field whose line starts with names[i]. The values v0 to
  // v7 differ, so two swapped fields would show.
  TextField<30>* fields[] = {&r.Download, &r.FileAccess,   &r.FileBarricade, &r.FileInfo,
                             &r.FileList, &r.FileMenuName, &r.FileOverride,  &r.Upload};
  std::string want = "Area " + std::string(30, ' ') + "\r\n";
  for (int i = 0; i < 8; ++i) {
    fields[i]->Set(std::string("v") + std::to_string(i));
    want += names[i] + Pad("v" + std::to_string(i), 30) + "\r\n";
  }
  EXPECT_EQ(FileAreaBlock(r), want + "End Area\r\n\r\n");
  r.FileInfo.Set("");
  r.Upload.Set(" blank first");
  r.AreaName.Set(std::string(30, 'N'));
  std::string block = FileAreaBlock(r);
  EXPECT_EQ(block.find("FileInfo"), std::string::npos);
  EXPECT_EQ(block.find("Upload"), std::string::npos);
  // A name of full width is neither cut nor padded: 5 characters of keyword and blank, 30 of name
  // and 2 of line end make 37.
  EXPECT_EQ(block.substr(0, 37), "Area " + std::string(30, 'N') + "\r\n");
}

class CtlWriter : public CtlFixture {};

// Live records only, in record order, with the old file kept as the backup.
TEST_F(CtlWriter, WritesLiveRecordsAndKeepsOneBackup) {
  WriteFile("max/MSGAREA.CTL", "old control file\r\n");
  WriteFile("max/msgarea.bak", "older");
  // The block of record 2 lands in three for a moment and is replaced at n == 3, so the empty
  // slot's text is in neither string.
  std::string one, three;
  for (int n = 1; n <= 3; ++n) {
    st.msgs.buffer = FullMsgRecord();
    st.msgs.buffer.AreaNum.Set(n == 2 ? 0 : n);  // 2 is an empty slot
    st.msgs.buffer.AreaName.Set("Area number " + std::to_string(n));
    StoreRecord(st.msgs, n);
    (n == 1 ? one : three) = MsgAreaBlock(st.msgs.buffer);
  }
  ASSERT_TRUE(WriteMsg(3));
  EXPECT_EQ(ReadFile("max/MSGAREA.CTL"), one + three);  // keeps its spelling
  EXPECT_EQ(ReadFile("max/msgarea.bak"), "old control file\r\n");
  EXPECT_FALSE(std::filesystem::exists("max/msgarea.$$$"));

  // Saving no records still replaces the file, with an empty one, and the backup moves on to the
  // previous save.
  ASSERT_TRUE(WriteMsg(0));
  EXPECT_EQ(ReadFile("max/MSGAREA.CTL"), "");
  EXPECT_EQ(ReadFile("max/msgarea.bak"), one + three);
  // And the board's lock, which is never removed (see dir_lock.h).
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("max"), {}), 3);
  EXPECT_TRUE(std::filesystem::exists("max/quorvel.lck"));
}

TEST_F(CtlWriter, FirstSaveCreatesTheFile) {
  FileAreaRecord& r = st.files.buffer;
  std::memset(&r, ' ', sizeof r);
  r.AreaNum.Set(1);
  r.AreaName.Set("Only");
  StoreRecord(st.files, 1);
  ASSERT_TRUE(WriteFiles(1));
  EXPECT_EQ(ReadFile("max/filearea.ctl"), "Area " + Pad("Only", 30) + "\r\nEnd Area\r\n\r\n");
  EXPECT_FALSE(std::filesystem::exists("max/filearea.bak"));
}

// A hand-written file comes back in the fixed form, and the fixed form reads
// back into the same records and writes again byte for byte.
TEST_F(CtlWriter, RoundTripMsg) {
  ReadMsg(
      "% My areas\r\n\r\n"
      "Area 1\r\n  Access Normal\r\n  Local  C:\\MSG\\ONE\\\r\n  Private and Public\r\n"
      "  Renum Days 1234\r\n  Junk line\r\nEnd Area\r\n"
      "Area Two\r\n  EchoMail C:\\ECHO\\\r\n  Matrix C:\\NET\\\r\n  Type *.MSG\r\nEnd\r\n");
  ASSERT_EQ(st.msgs.count, 2);
  ASSERT_TRUE(WriteMsg(2));
  std::string fixed = ReadFile("max/msgarea.ctl");
  EXPECT_EQ(fixed, "Area " + Pad("1", 30) + "\r\nLocal " + Pad("C:\\MSG\\ONE\\", 30) + "\r\nMsgAccess " +
                       Pad("Normal", 30) + "\r\nRenum Days 123\r\nEnd Area\r\n\r\n" + "Area " + Pad("Two", 30) +
                       "\r\nEchoMail " + Pad("C:\\NET\\", 30) + "\r\nMatrix " + Pad("C:\\NET\\", 30) +
                       "\r\nType " + Pad("*.MSG", 15) + "\r\nEnd Area\r\n\r\n");
  // Taken before the spare flag is cleared, to prove further down that the first read had stored
  // it.
  std::string records = ReadFile("mtemp.dat");
  // The spare flag set by "Private and Public" is not written, so it is gone.
  LoadRecord(st.msgs, 1);
  st.msgs.buffer.MsgSpareFlag.Set(false);
  StoreRecord(st.msgs, 1);
  std::string withoutSpare = ReadFile("mtemp.dat");
  EXPECT_EQ(ReadMsg(fixed), 2);
  EXPECT_EQ(ReadFile("mtemp.dat"), withoutSpare);
  EXPECT_NE(records, withoutSpare);
  ASSERT_TRUE(WriteMsg(2));
  EXPECT_EQ(ReadFile("max/msgarea.ctl"), fixed);
}

TEST_F(CtlWriter, RoundTripFiles) {
  // Access and Barricade go to FileSpare1 and FileSpare2, which have no line in the fixed form,
  // and the unknown word What is dropped. Blanks around the Download line do not reach its value.
  ReadFiles("%c\r\nArea Uploads\r\n Download C:\\DL\\   \r\nAccess Hidden\r\nBarricade x\r\nFileInfo New\r\n"
            "Upload C:\\UP\\\r\nWhat\r\nEnd Area\r\nArea Empty\r\nEnd\r\n");
  ASSERT_EQ(st.files.count, 2);
  ASSERT_TRUE(WriteFiles(2));
  std::string fixed = ReadFile("max/filearea.ctl");
  EXPECT_EQ(fixed, "Area " + Pad("Uploads", 30) + "\r\nDownload " + Pad("C:\\DL\\", 30) + "\r\nFileInfo " +
                       Pad("New", 30) + "\r\nUpload " + Pad("C:\\UP\\", 30) + "\r\nEnd Area\r\n\r\nArea " +
                       Pad("Empty", 30) + "\r\nEnd Area\r\n\r\n");
  EXPECT_EQ(ReadFiles(fixed), 2);
  // The first read stored Hidden here, but the save wrote no line for it, so the second read
  // leaves the field blank.
  EXPECT_EQ(File(1).FileSpare1.Get(), std::string(30, ' '));
  ASSERT_TRUE(WriteFiles(2));
  EXPECT_EQ(ReadFile("max/filearea.ctl"), fixed);
}

}  // namespace
}  // namespace qv::test
