#include "i18n/ShippedFiles.h"

#include <gtest/gtest.h>

#include "support/TempDir.h"

namespace qv::test {
namespace {

namespace fs = std::filesystem;

TEST(ShippedFilesTest, InstalledUnderShareElseBesideTheProgram) {
  TempDir root;
  // A development build: the language folder beside the program.
  fs::create_directories(root.path() / "build" / "src" / "app" / "lang");
  // A package unpacked into a scratch root.
  fs::create_directories(root.path() / "usr" / "bin");
  fs::create_directories(root.path() / "usr" / "share" / "qvconsole" / "lang");
  // A program copied into a bin folder with no share folder beside it.
  fs::create_directories(root.path() / "home" / "bin");
  struct Case {
    std::string_view name;
    fs::path programDir;
    fs::path expected;
    bool installed;
  };
  const Case cases[] = {
      {"development build", root.path() / "build/src/app", root.path() / "build/src/app", false},
      {"installed", root.path() / "usr/bin", root.path() / "usr/share/qvconsole", true},
      {"bin without share", root.path() / "home/bin", root.path() / "home/bin", false},
      {"unknown program folder", fs::path(), fs::path(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ShippedFiles shipped = ShippedFiles::ForProgramDir(c.programDir);
    EXPECT_EQ(shipped.installed(), c.installed);
    EXPECT_EQ(shipped.Dir(), c.expected);
    EXPECT_EQ(shipped.LanguageDir(), c.expected / "lang");
    EXPECT_EQ(shipped.OverlayFont(), c.expected / "arial.ttf");
  }
}

TEST(ShippedFilesTest, TheRunningProgramIsFoundByItsOwnPath) {
  const fs::path dir = ShippedFiles::RunningProgramDir();
  ASSERT_FALSE(dir.empty());
  EXPECT_TRUE(fs::exists(dir / "qv_core_tests"));
}

}  // namespace
}  // namespace qv::test
