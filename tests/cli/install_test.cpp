// The installation, as `make install PREFIX=...` does it, into a scratch
// prefix: what lands where, that the installed program works with nothing
// beside it, and that the uninstall takes it all away again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cli_support.h"

#if !defined(QV_BUILD_DIR) || !defined(QV_CMAKE) || !defined(QV_SOURCE_DIR)
#error "QV_BUILD_DIR, QV_CMAKE and QV_SOURCE_DIR must be given"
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

TEST(Install, InstalledProgramsRunAndUninstallRemovesThem) {
  TempDir dir;
  const fs::path prefix = dir.path() / "usr";
  ASSERT_EQ(Shell(Quote(QV_CMAKE) + " --install " + Quote(QV_BUILD_DIR) + " --prefix " + Quote(prefix.string())), 0)
      << ReadFile("shell.log");

  for (const char* f : {"bin/quorvel", "bin/quorvel-screens", "share/man/man1/quorvel.1",
                        "share/man/man1/quorvel-screens.1", "share/doc/quorvel/README.md",
                        "share/doc/quorvel/demo/quorvel.cfg", "share/doc/quorvel/demo/max/msgarea.ctl",
                        "share/doc/quorvel/demo/main.bsv", "share/doc/quorvel/screens/main.screen",
                        "share/doc/quorvel/screens/README.md"})
    EXPECT_TRUE(fs::is_regular_file(prefix / f)) << f;

  const std::string quorvel = (prefix / "bin/quorvel").string();
  Outcome v = RunProgram(quorvel, {"--version"});
  EXPECT_EQ(v.status, 0);
  EXPECT_EQ(v.out, "quorvel " QV_VERSION "\n");

  // --init from the installed program alone, into an empty board directory.
  fs::create_directories("board");
  fs::copy(prefix / "share/doc/quorvel/demo/max", "max");
  Outcome init = RunProgram(quorvel, {"-C", "board", "--init", "../max"});
  EXPECT_EQ(init.status, 0) << init.err;
  EXPECT_EQ(ReadFile("board/main.bsv"), ReadFile(prefix / "share/doc/quorvel/demo/main.bsv"));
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
  EXPECT_TRUE(fs::is_directory(prefix / "bin"));
}

}  // namespace
}  // namespace qv
