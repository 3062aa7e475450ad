// A whole visit to the file-area browser, from filearea.ctl back to it.
#include <string>

#include "areaedit/ctl_screens.h"
#include "ctl/filearea_ctl.h"
#include "file_fixture.h"
#include "terminal/key.h"

namespace qv::test {
namespace {

std::string Lines(std::initializer_list<std::string> lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

TEST(FileSession, AnEditStoredAndSavedComesBackInFileAreaCtl) {
  FileBench b;
  const std::string original = Lines({
      "% file areas",
      "Area Dos",
      "   Download c:\\files\\dos\\",
      "FileInfo Dos utilities",
      "Upload c:\\files\\up\\",
      "End Area",
      "",
      "Area Games",
      "FileAccess Normal",
      "End Area",
  });
  WriteFile("filearea.ctl", original);
  ReadFileAreaCtl(b.st.con, b.st.cfg, b.st.files);
  ASSERT_EQ(b.st.files.count, 2);

  // Edit FileInfo of area 1, store it, leave without saving.
  b.io.Type("\r").Ext(kKeyDown).Type("\rDisk tools\rS").Type("xn");
  b.Browse();
  EXPECT_EQ(ReadFile("filearea.ctl"), original);

  // The next visit still shows the edit; this time save.
  b.io.seen.clear();
  b.io.Type("xy");
  b.Browse();
  EXPECT_EQ(TextAt(b.Seen(0), 4, 24, 30), Pad30("Disk tools"));

  const std::string expected = Lines({
      "Area " + Pad30("Dos"),
      "Download " + Pad30("c:\\files\\dos\\"),
      "FileInfo " + Pad30("Disk tools"),
      "Upload " + Pad30("c:\\files\\up\\"),
      "End Area",
      "",
      "Area " + Pad30("Games"),
      "FileAccess " + Pad30("Normal"),
      "End Area",
      "",
  });
  EXPECT_EQ(ReadFile("filearea.ctl"), expected);
  EXPECT_EQ(ReadFile("filearea.bak"), original);
}

}  // namespace
}  // namespace qv::test
