/*
 * Tests LedToolCommand::Find, which chooses how to run the LINKCFG tool in a folder. An executable
 * native LINKCFG is run directly. Otherwise LINKCFG.exe is run through a wine found on the given
 * search path, and failing both, no command is given. Each command found here passes NULL as its
 * last argument and runs in the tool folder.
 */
#include "logic/led/LedToolCommand.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/TempDir.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// Writes a one-line shell script with owner read, write and execute, or with only read and write.
// That bit decides whether Find treats the file as executable.
void WriteFile(const fs::path& file, bool executable) {
  std::ofstream(file) << "#!/bin/sh\n";
  fs::permissions(
      file, executable ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write);
}

TEST(LedToolCommand, TheNativeToolComesFirstThenTheWindowsOneUnderWine) {
  enum class Expect { Nothing, Native, Wine };
  struct Case {
    const char* name;
    bool native, nativeExecutable, windows, wineOnPath;
    Expect expect;
  };
  // The native file needs its execute bit to count. Without it, the Windows tool is used when wine
  // is found, and nothing is used otherwise.
  const Case cases[] = {
      {"native tool", true, true, false, false, Expect::Native},
      {"both: the native one", true, true, true, true, Expect::Native},
      {"native file not executable, windows tool and wine", true, false, true, true, Expect::Wine},
      {"windows tool and wine", false, false, true, true, Expect::Wine},
      {"windows tool without wine", false, false, true, false, Expect::Nothing},
      {"native file not executable alone", true, false, false, true, Expect::Nothing},
      {"empty folder", false, false, false, true, Expect::Nothing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The tool folder, a folder that may hold wine, and a folder that stays empty and comes first
    // on the path.
    test::TempDir tool, bin, other;
    if (c.native) WriteFile(tool.path() / "LINKCFG", c.nativeExecutable);
    // The Windows tool runs through wine, so it is written without an execute bit.
    if (c.windows) WriteFile(tool.path() / "LINKCFG.exe", false);
    if (c.wineOnPath) WriteFile(bin.path() / "wine", true);
    // Wine is looked for along the whole path, past empty entries.
    const std::string path = other.path().string() + "::" + bin.path().string();

    const std::optional<LedToolCommand> command = LedToolCommand::Find(tool.path(), path);
    switch (c.expect) {
      case Expect::Nothing:
        EXPECT_FALSE(command.has_value());
        break;
      case Expect::Native:
        ASSERT_TRUE(command.has_value());
        EXPECT_EQ(command->program, tool.path() / "LINKCFG");
        EXPECT_EQ(command->arguments, (std::vector<std::string>{"NULL"}));
        EXPECT_EQ(command->workingFolder, tool.path());
        break;
      case Expect::Wine:
        ASSERT_TRUE(command.has_value());
        EXPECT_EQ(command->program, bin.path() / "wine");
        EXPECT_EQ(command->arguments, (std::vector<std::string>{"LINKCFG.exe", "NULL"}));
        EXPECT_EQ(command->workingFolder, tool.path());
        break;
    }
  }
}

// An empty folder path, or one that does not exist, gives no command even with a search path.
TEST(LedToolCommand, NoFolderOrAMissingOneRunsNothing) {
  test::TempDir dir;
  EXPECT_FALSE(LedToolCommand::Find({}, "/usr/bin").has_value());
  EXPECT_FALSE(LedToolCommand::Find(dir.path() / "gone", "/usr/bin").has_value());
}

TEST(LedToolCommand, ARelativeFolderIsTakenFromTheConsolesWorkingFolder) {
  test::TempDir dir;
  fs::create_directories(dir.path() / "led");
  WriteFile(dir.path() / "led" / "LINKCFG", true);
  const fs::path before = fs::current_path();
  // The working folder is changed so that the relative name led resolves inside the temporary
  // folder. It is restored before any ASSERT can end the test.
  fs::current_path(dir.path());
  const std::optional<LedToolCommand> command = LedToolCommand::Find("led", "");
  fs::current_path(before);
  ASSERT_TRUE(command.has_value());
  // The program and the working folder come back as paths under the folder that was current during
  // Find.
  EXPECT_EQ(command->program, dir.path() / "led" / "LINKCFG");
  EXPECT_EQ(command->workingFolder, dir.path() / "led");
}

}  // namespace
}  // namespace qv
