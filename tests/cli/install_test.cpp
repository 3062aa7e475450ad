// The installation, as `make install PREFIX=...` does it, into a scratch
// prefix: what lands where, that the installed program works with nothing
// beside it, that the demo board and the documents are whole, and that the
// uninstall takes it all away again.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "cli_support.h"

#if !defined(QV_BUILD_DIR) || !defined(QV_CMAKE) || !defined(QV_SOURCE_DIR) || !defined(QV_BUILT_SCREENS)
#error "QV_BUILD_DIR, QV_CMAKE, QV_SOURCE_DIR and QV_BUILT_SCREENS must be given"
#endif

namespace qv {
namespace {

namespace fs = std::filesystem;
using test::Outcome;
using test::Quote;
using test::ReadFile;
using test::RunProgram;
using test::TempDir;

int Shell(const std::string& cmd) { return std::system((cmd + " >shell.log 2>&1").c_str()); }

const fs::path kSource = QV_SOURCE_DIR;
const char* const kDemo = "share/quorvel/demo";

// Installs the build below DIR/usr and returns that prefix.
fs::path Install(const TempDir& dir) {
  const fs::path prefix = dir.path() / "usr";
  EXPECT_EQ(Shell(Quote(QV_CMAKE) + " --install " + Quote(QV_BUILD_DIR) + " --prefix " + Quote(prefix.string())), 0)
      << ReadFile("shell.log");
  return prefix;
}

// The regular files below `root`, by their path from it.
std::set<std::string> FilesBelow(const fs::path& root) {
  std::set<std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file()) files.insert(fs::relative(e.path(), root).string());
  return files;
}

TEST(Install, InstalledProgramsRunAndUninstallRemovesThem) {
  TempDir dir;
  const fs::path prefix = Install(dir);

  for (const char* f : {"bin/quorvel", "bin/quorvel-screens", "share/man/man1/quorvel.1",
                        "share/man/man1/quorvel-screens.1", "share/doc/quorvel/README.md",
                        "share/doc/quorvel/screens/main.screen", "share/doc/quorvel/screens/README.md",
                        "share/quorvel/demo/quorvel.cfg", "share/quorvel/demo/main.bsv"})
    EXPECT_TRUE(fs::is_regular_file(prefix / f)) << f;
  // Where bash-completion looks for a program's completion, below any prefix.
  EXPECT_EQ(ReadFile(prefix / "share/bash-completion/completions/quorvel"),
            ReadFile(kSource / "completion/quorvel.bash"));
  EXPECT_EQ(ReadFile(prefix / "share/doc/quorvel/LICENSE"), ReadFile(kSource / "LICENSE"));

  const std::string quorvel = (prefix / "bin/quorvel").string();
  Outcome v = RunProgram(quorvel, {"--version"});
  EXPECT_EQ(v.status, 0);
  EXPECT_EQ(v.out, "quorvel " QV_VERSION "\n");

  // --init from the installed program alone, into an empty board directory.
  fs::create_directories("board");
  fs::copy(prefix / kDemo / "max", "max");
  Outcome init = RunProgram(quorvel, {"-C", "board", "--init", "../max"});
  EXPECT_EQ(init.status, 0) << init.err;
  EXPECT_EQ(ReadFile("board/main.bsv"), ReadFile(prefix / kDemo / "main.bsv"));
  EXPECT_TRUE(fs::is_regular_file("board/quorvel.cfg"));

  // The screen tool speaks under its installed name.
  Outcome usage = RunProgram((prefix / "bin/quorvel-screens").string(), {});
  EXPECT_EQ(usage.status, 2);
  EXPECT_EQ(usage.err.rfind("usage: quorvel-screens compile", 0), 0u) << usage.err;

  ASSERT_EQ(Shell(Quote(QV_CMAKE) + " -DMANIFEST=" + Quote(std::string(QV_BUILD_DIR) + "/install_manifest.txt") +
                  " -P " + Quote(std::string(QV_SOURCE_DIR) + "/tools/uninstall.cmake")),
            0)
      << ReadFile("shell.log");
  // Only shared, now empty folders stay; the program's own are gone.
  for (const auto& e : fs::recursive_directory_iterator(prefix))
    EXPECT_TRUE(e.is_directory()) << e.path();
  EXPECT_FALSE(fs::exists(prefix / "share/doc/quorvel"));
  EXPECT_FALSE(fs::exists(prefix / "share/quorvel"));
  EXPECT_TRUE(fs::is_directory(prefix / "bin"));
  EXPECT_TRUE(fs::is_directory(prefix / "share/bash-completion/completions"));
}

// The installed demo board holds what make run starts on (demo/ and the
// built screen images), each file as built, and lists its areas.
TEST(Install, DemoBoardIsWhole) {
  TempDir dir;
  const fs::path prefix = Install(dir);
  std::set<std::string> expected = FilesBelow(kSource / "demo");
  for (const std::string& image : FilesBelow(QV_BUILT_SCREENS))
    if (image.ends_with(".bsv")) expected.insert(image);
  ASSERT_EQ(FilesBelow(prefix / kDemo), expected);
  for (const std::string& f : expected) {
    fs::path from = kSource / "demo" / f;
    if (!fs::exists(from)) from = fs::path(QV_BUILT_SCREENS) / f;
    EXPECT_EQ(ReadFile(prefix / kDemo / f), ReadFile(from)) << f;
  }

  fs::copy(prefix / kDemo, "demo", fs::copy_options::recursive);
  Outcome list = RunProgram((prefix / "bin/quorvel").string(), {"-C", "demo", "list", "files"});
  EXPECT_EQ(list.status, 0) << list.err;
  EXPECT_TRUE(list.out.starts_with("Position\tAreaName\t")) << list.out;
}

// Every relative link of an installed document leads to an installed file,
// and every installed place the README and the manual pages name is there.
TEST(Install, DocumentsFindWhatTheyName) {
  TempDir dir;
  const fs::path prefix = Install(dir);
  const fs::path docs = prefix / "share/doc/quorvel";
  const std::regex link(R"(\]\(([^)#\s]+)(#[^)]*)?\))");
  int links = 0;
  for (const std::string& doc : FilesBelow(docs)) {
    if (!doc.ends_with(".md")) continue;
    const std::string text = ReadFile(docs / doc);
    for (std::sregex_iterator m(text.begin(), text.end(), link), end; m != end; ++m) {
      const std::string target = (*m)[1];
      if (target.find("://") != std::string::npos || target.starts_with("mailto:")) continue;
      ++links;
      EXPECT_TRUE(fs::exists((docs / doc).parent_path() / target)) << doc << " links to " << target;
    }
  }
  EXPECT_GT(links, 0);

  // "/usr/share/quorvel/demo", "share/doc/quorvel/screens/main.screen", ...;
  // groff writes a hyphen as \-.
  const std::regex place(R"(share/(doc/)?quorvel(/[A-Za-z0-9._\\-]+)*)");
  for (const char* source : {"README.md", "man/quorvel.1", "man/quorvel-screens.1"}) {
    std::string text = ReadFile(kSource / source);
    for (std::sregex_iterator m(text.begin(), text.end(), place), end; m != end; ++m) {
      std::string named = std::regex_replace(m->str(), std::regex(R"(\\-)"), "-");
      while (named.ends_with(".")) named.pop_back();  // the end of a sentence
      EXPECT_TRUE(fs::exists(prefix / named)) << source << " names " << named;
    }
  }
}

}  // namespace
}  // namespace qv
