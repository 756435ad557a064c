/*
 * Checks where SettingsLocation puts the console's data: in the program folder when that folder
 * can be written, otherwise in a per-user config folder that it creates. The environment is passed
 * in as two strings, XDG_CONFIG_HOME then HOME going by the cases, so no case depends on the
 * machine running it. ForProgramDir judges the folder it is given; the constructor takes that
 * judgement as its second argument, and every case here that passes false gets the per-user
 * folder. InstallShippedLanguages merges shipped language files into the data's Language folder
 * and returns an empty string on success.
 */
#include "i18n/SettingsLocation.h"

#include <gtest/gtest.h>

#include "support/FileBytes.h"
#include "support/TempDir.h"

namespace qv::test {
namespace {

TEST(SettingsLocationTest, WritableProgramFolderHoldsTheData) {
  TempDir program;
  // Both environment entries point nowhere, so choosing the per-user folder here would give a
  // DataDir different from the program path.
  const auto location = SettingsLocation::ForProgramDir(program.path(), {"/nowhere", "/nowhere"});
  EXPECT_EQ(location.DataDir(), program.path());
  EXPECT_EQ(location.InfoIniPath(), program.path() / "Info.ini");
  EXPECT_EQ(location.ProjectDir(), program.path() / "Project");
  EXPECT_EQ(location.LanguageDir(), program.path() / "Language");
}

TEST(SettingsLocationTest, OtherwiseThePerUserConfigFolderIsCreated) {
  TempDir home;
  const std::string xdg = (home.path() / "xdg").string();
  struct Case {
    std::string_view name;
    SettingsLocation::Environment environment;
    std::filesystem::path expected;
  };
  // A relative XDG_CONFIG_HOME is treated as if it were unset: the folder falls back to
  // HOME/.config/qvconsole.
  const Case cases[] = {
      {"XDG_CONFIG_HOME set", {xdg, home.path().string()}, home.path() / "xdg" / "qvconsole"},
      {"XDG_CONFIG_HOME unset", {"", home.path().string()}, home.path() / ".config" / "qvconsole"},
      {"relative XDG_CONFIG_HOME ignored",
       {"rel", home.path().string()},
       home.path() / ".config" / "qvconsole"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // home/bin is never created; the false argument alone sends the data to the per-user folder.
    const SettingsLocation location(home.path() / "bin", false, c.environment);
    EXPECT_EQ(location.DataDir(), c.expected);
    // The folder must exist afterwards, not just be named.
    EXPECT_TRUE(std::filesystem::is_directory(c.expected));
    EXPECT_EQ(location.error(), "");
  }
}

TEST(SettingsLocationTest, MissingProgramFolderCountsAsNotWritable) {
  TempDir home;
  const auto location =
      SettingsLocation::ForProgramDir(home.path() / "no-such-folder", {"", home.path().string()});
  EXPECT_EQ(location.DataDir(), home.path() / ".config" / "qvconsole");
}

// Root may write anywhere: an installed program still must not put its
// settings into /usr/bin, nor into the scratch root a package was unpacked to.
TEST(SettingsLocationTest, InstalledProgramKeepsItsSettingsPerUserInAWritableFolder) {
  TempDir root, home;
  std::filesystem::create_directories(root.path() / "usr" / "bin");
  std::filesystem::create_directories(root.path() / "usr" / "share" / "qvconsole");
  const auto location =
      SettingsLocation::ForProgramDir(root.path() / "usr" / "bin", {"", home.path().string()});
  EXPECT_EQ(location.DataDir(), home.path() / ".config" / "qvconsole");
}

TEST(SettingsLocationTest, ShippedLanguagesNeverReplaceEditedOnesButAddNewTexts) {
  TempDir shipped, home;
  // The shipped English file has IDS_1 and IDS_2, and the user's copy has only an edited IDS_1
  // with CRLF line ends; the result below keeps "Edited" and appends IDS_2 in the copy's CRLF
  // style.
  WriteBytes(shipped.path() / "English.ini",
             "[Setting]\nLanguage=English\n[String]\nIDS_1=Old\nIDS_2=New\n");
  WriteBytes(shipped.path() / "Chinese.ini", "[Setting]\nLanguage=Chinese\n");
  // Neither a file that is not .ini nor a directory named sub.ini is copied.
  WriteBytes(shipped.path() / "README.txt", "not a language");
  std::filesystem::create_directories(shipped.path() / "sub.ini");
  const SettingsLocation location(home.path() / "bin", false, {"", home.path().string()});
  std::filesystem::create_directories(location.LanguageDir());
  WriteBytes(location.LanguageDir() / "English.ini",
             "[Setting]\r\nLanguage=English\r\n[String]\r\nIDS_1=Edited\r\n");

  EXPECT_EQ(location.InstallShippedLanguages(shipped.path()), "");

  EXPECT_EQ(ReadBytes(location.LanguageDir() / "English.ini"),
            "[Setting]\r\nLanguage=English\r\n[String]\r\nIDS_1=Edited\r\nIDS_2=New\r\n");
  // No user copy of Chinese.ini existed, so the shipped bytes arrive unchanged, LF line ends
  // included.
  EXPECT_EQ(ReadBytes(location.LanguageDir() / "Chinese.ini"), "[Setting]\nLanguage=Chinese\n");
  EXPECT_FALSE(std::filesystem::exists(location.LanguageDir() / "README.txt"));
  EXPECT_FALSE(std::filesystem::exists(location.LanguageDir() / "sub.ini"));
  // A shipped folder that does not exist gives a non-empty message.
  EXPECT_FALSE(location.InstallShippedLanguages(home.path() / "missing").empty());
}

}  // namespace
}  // namespace qv::test
