// The form's second page of a file area, driven by keys from the browser:
// the Type words listed one a row, toggled, and saved as the words of the
// block's Type line (the types array on a board of the fork).
#include <filesystem>

#include "../ctl/later_fixture.h"
#include "../ctl/toml_board.h"
#include "areaedit/ctl_screens.h"
#include "ctl/area_codec.h"
#include "file_fixture.h"

namespace qv::test {
namespace {

constexpr const char* kLaterFiles =
    "FileArea CD\n"
    "  ACS      Normal\n"
    "  Download /cd/files\n"
    "  Type     Slow Staged\n"
    "  Override FILE Download Extra\n"
    "End FileArea\n";

// r opens the page; Slow off (Del), NoNew on (Space), Hidden on (End, then
// up past the kept Override to the last word); any other key goes back and
// Esc then Yes saves.
TEST(FileSecondPage, TypeWordsToggledAndSaved) {
  struct Case {
    const char* what;
    const char* path;
    const char* bytes;
    std::vector<std::string> rows;
    std::vector<std::string> changed;
  };
  const Case cases[] = {
      {"the later form", "filearea.ctl", kLaterFiles,
       {"  Type Slow               Yes", "  Type Staged             Yes", "  Type NoNew              No"},
       {"-4   Type     Slow Staged\\n", "+  Type     Staged NoNew Hidden\\n"}},
      {"the fork's TOML", "config/areas/file/areas.toml", kShippedFileToml,
       {"  types Slow              No", "  types Staged            No", "  types NoNew             No"},
       {"-12 types = []\\n", "+types = [\"NoNew\", \"Hidden\"]\\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FileBench b;
    std::filesystem::create_directories("config/areas/file");
    WriteFile(c.path, c.bytes);
    ReadFileAreaCtl(b.st.con, b.st.cfg, b.st.files);
    ASSERT_EQ(b.st.files.count, c.path[0] == 'f' ? 1 : 2);
    b.io.Type("r").Ext(kKeyDel).Ext(kKeyDown).Ext(kKeyDown).Type(" ").Ext(kKeyEnd).Ext(kKeyUp);
    b.io.Type(c.path[0] == 'f' ? " x" : "\rx");
    b.io.Type("\x1by");
    b.Browse();
    EXPECT_EQ(b.io.Remaining(), 0u);
    const Screen& page = b.Seen(1);
    EXPECT_EQ(TrimmedRows(page, 1, 1)[0], " Quorvel  \xFA  Second page of area " + std::string(c.path[0] == 'f' ? "CD" : "0"));
    EXPECT_EQ(TrimmedRows(page, 4, 6), c.rows);
    EXPECT_EQ(LineDiff(c.bytes, ReadFile(c.path)), c.changed);
  }
}

}  // namespace
}  // namespace qv::test
