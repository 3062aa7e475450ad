/*
 * Opens work files by name and record length, then checks records counted from 1, bytes already in
 * the file, and the Failure a refused write ends with.
 */
#include "records/work_file.h"

#include <gtest/gtest.h>

#include <string>

#include "base/failure.h"
#include "support/test_support.h"

namespace qv {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

TEST(WorkFile, ReusesAnExistingFileAndReadsAPartialRecord) {
  TempDir dir;
  WriteFile("WORK.DAT", "abcdefg");  // one record of 4 and three bytes of the next
  WorkFile w;
  w.Open("work.dat", 4);
  EXPECT_EQ(w.Name(), "work.dat");
  char rec[4];
  w.Load(1, rec);
  EXPECT_EQ(std::string(rec, 4), "abcd");
  w.Load(2, rec);
  EXPECT_EQ(std::string(rec, 4), std::string("efg\0", 4));
  // Record 4 begins at byte (4 - 1) * 4 = 12, so the gap from byte 7 to 11 is filled with NULs and
  // the file grows to 16.
  w.Store(4, "WXYZ");
  // Written through: another reader sees it at once.
  EXPECT_EQ(ReadFile("WORK.DAT"), std::string("abcdefg\0\0\0\0\0WXYZ", 16));
  w.Close();
  EXPECT_FALSE(w.IsOpen());
}

TEST(WorkFile, FailedWriteEndsWithTheFailure) {
  TempDir dir;
  WorkFile w;
  w.Open("mtemp.dat", 4);
  InjectFileFault(FileOp::Write, 1);
  try {
    w.Store(1, "abcd");
    ADD_FAILURE() << "no failure";
  } catch (const Failure& f) {
    EXPECT_EQ(f.text, "Disk full");
    EXPECT_EQ(f.file, "mtemp.dat");
  }
  ClearFileFaults();
}

}  // namespace
}  // namespace qv
