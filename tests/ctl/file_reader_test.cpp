/*
 * Feeds small control files to the reader of filearea.ctl and checks the records it leaves in the
 * work file and what it prints. A table pairs single lines with the fields they set and the
 * message expected; two tests walk it, one as written and one with the letters folded to either
 * case. The others cover where an area ends, input without areas, a missing file and the limit on
 * the number of areas.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "areaedit/ctl_screens.h"
#include "base/failure.h"
#include "ctl_fixture.h"

namespace qv::test {
namespace {

using Sets = std::vector<std::pair<FieldRef, std::string>>;

struct LineCase {
  std::string line;
  Sets sets;
  std::string printed;  // row 1 afterwards, trailing blanks dropped
};

// An unknown word is printed padded to 14 columns before "error", so Axe is followed by 11 blanks,
// while FileZone and a bare File pass silently. Blanks before a keyword or value are skipped but a
// tab is not, so the last line matches no keyword. A value of 40 characters is cut to the field's
// 30.
const LineCase kFileLines[] = {
    {"% Area comment", {}, ""},
    {"Access Sysop", {{QV_FILE_FIELD(FileSpare1), "Sysop"}}, ""},
    {"  Area   Uploads  ", {{QV_FILE_FIELD(AreaName), "Uploads"}}, ""},
    {"Axe", {}, "Axe           error"},
    {"A", {}, "A             error"},
    {"Barricade C:\\BAR", {{QV_FILE_FIELD(FileSpare2), "C:\\BAR"}}, ""},
    {"Download" + std::string(21, ' ') + std::string(25, 'p'), {{QV_FILE_FIELD(Download), std::string(25, 'p')}}, ""},
    {"Download " + std::string(40, 'd'), {{QV_FILE_FIELD(Download), std::string(30, 'd')}}, ""},
    {"FileAccess Normal", {{QV_FILE_FIELD(FileAccess), "Normal"}}, ""},
    {"FileBarricade C:\\FB", {{QV_FILE_FIELD(FileBarricade), "C:\\FB"}}, ""},
    {"FileInfo Files for all", {{QV_FILE_FIELD(FileInfo), "Files for all"}}, ""},
    {"FileMenuName FMENU", {{QV_FILE_FIELD(FileMenuName), "FMENU"}}, ""},
    {"filelist C:\\FILES.BBS", {{QV_FILE_FIELD(FileList), "C:\\FILES.BBS"}}, ""},
    {"FileOverride Name", {{QV_FILE_FIELD(FileOverride), "Name"}}, ""},
    {"FileZone x", {}, ""},
    {"File", {}, ""},
    {"Upload C:\\UP\\", {{QV_FILE_FIELD(Upload), "C:\\UP\\"}}, ""},
    // Trailing blanks go before the line is classified and reported.
    {"Zebra" + std::string(10, ' '), {}, "Zebra         error"},
    {"\tDownload", {}, "\tDownload     error"},
};

class FileReader : public CtlFixture {};

TEST_F(FileReader, EachLineOfTheTable) {
  for (const LineCase& c : kFileLines) {
    // Without a fresh console, an error printed for an earlier line would still be on row 1.
    st.con = Console{};
    ASSERT_EQ(ReadFiles(c.line + "\r\nEnd Area\r\n"), 1) << c.line;
    FileAreaRecord want;
    std::memset(&want, ' ', sizeof want);
    want.AreaNum.Set(1);
    for (const auto& [field, value] : c.sets) SetField(want, field, value);
    EXPECT_EQ(Bytes(File(1)), Bytes(want)) << c.line;
    EXPECT_EQ(Row(1), c.printed) << c.line;
  }
}

// Every letter test takes both cases: each keyword line of the table, all
// in capitals or all in small letters, stores the same field.
TEST_F(FileReader, KeywordLettersInEitherCase) {
  for (const LineCase& c : kFileLines) {
    if (c.sets.empty()) continue;
    for (bool upper : {true, false}) {
      std::string line = Folded(c.line, upper);
      st.con = Console{};
      ASSERT_EQ(ReadFiles(line + "\r\nEnd Area\r\n"), 1) << line;
      FileAreaRecord want;
      std::memset(&want, ' ', sizeof want);
      want.AreaNum.Set(1);
      // Folding changed the whole line, value included, and the reader keeps the value's letters
      // as they come.
      for (const auto& [field, value] : c.sets) SetField(want, field, Folded(value, upper));
      EXPECT_EQ(Bytes(File(1)), Bytes(want)) << line;
      EXPECT_EQ(Row(1), "") << line;
    }
  }
}

TEST_F(FileReader, AnyLineBeginningWithEEndsTheArea) {
  // Exit, e and E close three areas; the third has no Area line and still counts, with a blank
  // name. Area Dropped has no closing line, so it is not stored.
  EXPECT_EQ(ReadFiles("Area One\r\nExit\r\nArea Two\r\ne\r\n   E   \r\nArea Dropped\r\nDownload C:\\D\\\r\n"), 3);
  EXPECT_EQ(File(1).AreaName.Get(), "One" + std::string(27, ' '));
  EXPECT_EQ(File(2).AreaName.Get(), "Two" + std::string(27, ' '));
  EXPECT_EQ(File(3).AreaName.Get(), std::string(30, ' '));
  EXPECT_EQ(File(3).AreaNum.Get(), 3);
  EXPECT_EQ(ReadFile("ftemp.dat").size(), 3 * kFileRecordSize);
  EXPECT_EQ(Row(1), "");
}

TEST_F(FileReader, EmptyFileAndMissingFile) {
  EXPECT_EQ(ReadFiles("\r\n    \r\n"), 0);
  std::filesystem::remove("max/filearea.ctl");
  try {
    ReadFileAreaCtl(st.con, st.cfg, st.files);
    ADD_FAILURE() << "no failure";
  } catch (const Failure& f) {
    EXPECT_EQ(f.text, "File not found");
    EXPECT_EQ(f.file, "MAX\\filearea.ctl");
  }
}

TEST_F(FileReader, StopsBeforeAnAreaNumberPastTheLargest) {
  WriteFile("max/filearea.ctl", "End\r\nEnd\r\n");
  int& count = st.files.count;
  // The reader counts on from this value: the first End makes 32767 areas and the second is
  // refused, which leaves the count at the limit.
  count = kMaxAreas - 1;
  try {
    ReadFileAreaCtl(st.con, st.cfg, st.files);
    ADD_FAILURE() << "no failure";
  } catch (const Failure& f) {
    EXPECT_EQ(f.text, "Too many areas (at most 32767)");
  }
  EXPECT_EQ(count, kMaxAreas);
}

}  // namespace
}  // namespace qv::test
