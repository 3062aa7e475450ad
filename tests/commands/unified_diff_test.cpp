// The diff `set` prints: the GNU layout on small cases, and over random
// edits of files with many repeated lines a diff that patch applies to
// give the new file exactly.
#include "commands/unified_diff.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

#include "support/test_support.h"

namespace qv::test {
namespace {

// Hands each line back unchanged, so the diff carries the files' own text and patch can match it
// against the old file.
std::string Same(std::string_view l) { return std::string(l); }

struct Case {
  const char* name;
  std::string before, after, diff;
};

const Case kCases[] = {
    {"the same: nothing", "a\nb\n", "a\nb\n", ""},
    {"a change amid context", "1\n2\n3\n4\n5\n6\n7\n8\n9\n", "1\n2\n3\n4\nV\n6\n7\n8\n9\n",
     "--- f\n+++ f\n@@ -2,7 +2,7 @@\n 2\n 3\n 4\n-5\n+V\n 6\n 7\n 8\n"},
    {"two changes six lines apart share a hunk", "a\n1\n2\n3\n4\n5\n6\nb\n", "A\n1\n2\n3\n4\n5\n6\nB\n",
     "--- f\n+++ f\n@@ -1,8 +1,8 @@\n-a\n+A\n 1\n 2\n 3\n 4\n 5\n 6\n-b\n+B\n"},
    {"seven apart: two hunks", "a\n1\n2\n3\n4\n5\n6\n7\nb\n", "A\n1\n2\n3\n4\n5\n6\n7\nB\n",
     "--- f\n+++ f\n@@ -1,4 +1,4 @@\n-a\n+A\n 1\n 2\n 3\n@@ -6,4 +6,4 @@\n 5\n 6\n 7\n-b\n+B\n"},
    {"lines added to an empty file", "", "x\ny\n", "--- f\n+++ f\n@@ -0,0 +1,2 @@\n+x\n+y\n"},
    {"a line added after the last, one removed", "a\nb\nc\n", "a\nc\nd\n",
     "--- f\n+++ f\n@@ -1,3 +1,3 @@\n a\n-b\n c\n+d\n"},
    {"a last line without an end", "a\nb", "a\nc",
     "--- f\n+++ f\n@@ -1,2 +1,2 @@\n a\n-b\n\\ No newline at end of file\n+c\n\\ No newline at end of file\n"},
    {"only the line end changes: the CR is kept", "a\r\n", "a\n", "--- f\n+++ f\n@@ -1 +1 @@\n-a\r\n+a\n"},
};

TEST(UnifiedDiff, Layout) {
  for (const Case& c : kCases) EXPECT_EQ(UnifiedDiff(c.before, c.after, "f", Same), c.diff) << c.name;
}

// The function is given the line without its CR or LF: the brackets close before \r\n, which the
// diff adds back itself.
TEST(UnifiedDiff, LinesAreShownAsAsked) {
  EXPECT_EQ(UnifiedDiff("a\r\n", "b\r\n", "f", [](std::string_view l) { return "<" + std::string(l) + ">"; }),
            "--- f\n+++ f\n@@ -1 +1 @@\n-<a>\r\n+<b>\r\n");
}

// Control-file-like text: blocks of mostly equal lines, a few unique ones;
// each seed changes, adds and removes lines at random.
TEST(UnifiedDiff, PatchTakesTheOldFileToTheNew) {
  TempDir dir;
  const char* common[] = {"    ACS Normal", "    Style Squish Echo Pub", "End MsgArea", "", "% comment"};
  for (unsigned seed = 1; seed <= 60; ++seed) {
    std::mt19937 rng(seed);
    std::vector<std::string> lines;
    for (int b = 0; b < 40; ++b) {
      lines.push_back("MsgArea A" + std::to_string(b));
      // Four picks from five texts make neighbouring blocks look alike, so only the MsgArea line
      // tells where a hunk belongs.
      for (int k = 0; k < 4; ++k) lines.push_back(common[rng() % 5]);
    }
    std::vector<std::string> changed = lines;
    for (int edits = 1 + static_cast<int>(rng() % 12); edits > 0; --edits) {
      // The place may be one past the last line, so that an insertion can append; changing and
      // erasing must therefore check it first.
      std::size_t at = rng() % (changed.size() + 1);
      switch (rng() % 3) {
        case 0: if (at < changed.size()) changed[at] = common[rng() % 5] + std::string("/F"); break;
        case 1: changed.insert(changed.begin() + static_cast<long>(at), common[rng() % 5]); break;
        case 2: if (at < changed.size()) changed.erase(changed.begin() + static_cast<long>(at)); break;
      }
    }
    std::string before, after;
    for (const std::string& l : lines) before += l + "\n";
    for (const std::string& l : changed) after += l + "\n";
    WriteFile("old", before);
    WriteFile("diff", UnifiedDiff(before, after, "old", Same));
    // A zero status alone is not enough: among repeated lines patch may place a hunk at an offset
    // and still succeed, so the result is compared as well.
    ASSERT_EQ(std::system("patch -s old diff -o new"), 0) << "seed " << seed;
    EXPECT_EQ(ReadFile("new"), after) << "seed " << seed;
    // Without this, a later round could read the result of an earlier one.
    std::filesystem::remove("new");
  }
}

}  // namespace
}  // namespace qv::test
