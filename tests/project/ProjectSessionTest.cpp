/*
 * Tests ProjectSession across simulated console runs that share one data folder. Start picks the
 * remembered project, or a dated default when there is none or the remembered one is unusable.
 * Open loads a file and remembers it, Save writes a copy without switching projects, and Close
 * writes the current project so the next run loads it. Each ConsoleRun builds a fresh model, link
 * and settings over the same folder, so state passes between runs only through files. Refused
 * opens and saves must leave the model, the current path and the remembered path unchanged.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "base/IniFile.h"
#include "project/ProjectFile.h"
#include "project/ProjectSession.h"
#include "support/FileBytes.h"
#include "support/LinkHarness.h"
#include "support/TempDir.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// One console run: a fresh model and link, with the data folder kept between runs.
struct ConsoleRun : test::LinkHarness {
  // The harness base is built first, so model, encoder and dispatcher exist here. Settings is
  // declared before session and is therefore ready when the session takes it.
  explicit ConsoleRun(const fs::path& dataDir)
      : settings(dataDir / "Info.ini"), session(model, encoder, dispatcher, settings, dataDir) {}
  InfoSettings settings;
  ProjectSession session;
};

TEST(ProjectSession, FirstStartUsesADatedProjectThatCloseCreates) {
  test::TempDir dir;
  const std::string today = ProjectFile::TodayText();
  const fs::path expected = dir.path() / "Project" / today / (today + ".pro");
  {
    ConsoleRun run(dir.path());
    run.session.Start();
    EXPECT_EQ(run.session.ProjectPath(), expected.string());
    EXPECT_TRUE(fs::is_directory(expected.parent_path()));
    // Start creates the dated folder but not the file.
    EXPECT_FALSE(fs::exists(expected));
    EXPECT_TRUE(run.sink.events.empty());  // nothing loaded
    run.model.rec.HReso = 1920;
    // Close saves the current model, which is why the file exists once the run's scope ends.
    EXPECT_EQ(run.session.Close(), "");
  }
  EXPECT_TRUE(fs::exists(expected));
  ConsoleRun next(dir.path());
  next.session.Start();
  EXPECT_EQ(next.session.ProjectPath(), expected.string());
  EXPECT_EQ(next.model.rec.HReso, 1920);
}

TEST(ProjectSession, SaveAsKeepsTheCurrentProjectOpenReplacesIt) {
  test::TempDir dir;
  const fs::path other = dir.path() / "other.pro";
  std::string first;
  {
    ConsoleRun run(dir.path());
    run.session.Start();
    first = run.session.ProjectPath();
    run.model.rec.HReso = 1280;
    // Saving under another name writes a copy but keeps the first project current, so the later
    // Close writes 1920 into the first file.
    EXPECT_EQ(run.session.Save(other.string()), "");
    run.model.rec.HReso = 1920;
    run.session.Close();
  }
  {
    ConsoleRun run(dir.path());
    run.session.Start();
    EXPECT_EQ(run.session.ProjectPath(), first);
    EXPECT_EQ(run.model.rec.HReso, 1920);
    // Open switches the current project, loads it, and remembers it in settings, so the next run
    // starts there.
    EXPECT_EQ(run.session.Open(other.string()), "");
    EXPECT_EQ(run.model.rec.HReso, 1280);
    EXPECT_EQ(run.settings.ProjectPath(), other.string());
  }
  ConsoleRun run(dir.path());
  run.session.Start();
  EXPECT_EQ(run.session.ProjectPath(), other.string());
}

TEST(ProjectSession, AFileThatCannotBeReadIsRefusedAndLeftAsItWas) {
  test::TempDir dir;
  // Far past any project's size: the console does not take it in.
  const fs::path huge = dir.path() / "huge.pro";
  // One byte over IniFile::kMaxFileBytes.
  const std::string bytes(IniFile::kMaxFileBytes + 1, 'x');
  test::WriteBytes(huge, bytes);
  const fs::path pipe = dir.path() / "pipe.pro";
  // A named pipe is not a regular file; Open must refuse it like the other two paths.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  std::string current;
  {
    ConsoleRun run(dir.path());
    run.session.Start();
    current = run.session.ProjectPath();
    const std::string remembered = run.settings.ProjectPath();
    run.model.rec.HReso = 1920;
    for (const fs::path& refused : {dir.path() / "gone" / "x.pro", huge, pipe}) {
      SCOPED_TRACE(refused.string());
      EXPECT_NE(run.session.Open(refused.string()), "");
      EXPECT_EQ(run.model.rec.HReso, 1920);
      EXPECT_EQ(run.session.ProjectPath(), current);
      EXPECT_EQ(run.settings.ProjectPath(), remembered);
    }
    EXPECT_EQ(run.session.Close(), "");
  }
  // Refusing the file also means Close never writes over it.
  EXPECT_EQ(test::ReadBytes(huge), bytes);
  ConsoleRun next(dir.path());
  next.session.Start();
  EXPECT_EQ(next.session.ProjectPath(), current);
  EXPECT_EQ(next.model.rec.HReso, 1920);
}

TEST(ProjectSession, SavingIntoAMissingFolderWritesNothing) {
  test::TempDir dir;
  ConsoleRun run(dir.path());
  EXPECT_NE(run.session.Save((dir.path() / "nope" / "a.pro").string()), "");
  EXPECT_FALSE(fs::exists(dir.path() / "nope"));
}

TEST(ProjectSession, SaveKeepsTheChosenNameAndNeverWritesOverAnotherShow) {
  test::TempDir dir;
  const std::string gala = "[OUTPUTRESO]\r\nHRESO=800\r\n";
  test::WriteBytes(dir.path() / "gala.pro", gala);
  test::WriteBytes(dir.path() / "taken.pro", gala);
  ConsoleRun run(dir.path());
  run.model.rec.HReso = 1280;

  EXPECT_EQ(run.session.Save((dir.path() / "gala.2026.pro").string()), "");
  EXPECT_EQ(ProjectFile::ReadProjectRecord(dir.path() / "gala.2026.pro")->HReso, 1280);
  EXPECT_EQ(run.session.Save((dir.path() / "plain").string()), "");
  EXPECT_EQ(ProjectFile::ReadProjectRecord(dir.path() / "plain.pro")->HReso, 1280);
  // "taken" would become taken.pro, which is another show's file.
  EXPECT_NE(run.session.Save((dir.path() / "taken").string()), "");
  // The refused save creates neither the bare name nor anything else.
  EXPECT_FALSE(fs::exists(dir.path() / "taken"));

  EXPECT_EQ(test::ReadBytes(dir.path() / "gala.pro"), gala);
  EXPECT_EQ(test::ReadBytes(dir.path() / "taken.pro"), gala);
}

TEST(ProjectSession, ARememberedNameLeadingToAnotherFileGivesWayToTheDatedProject) {
  test::TempDir dir;
  const std::string other = "[OUTPUTRESO]\r\nHRESO=800\r\n";
  test::WriteBytes(dir.path() / "show.pro", other);
  const std::string today = ProjectFile::TodayText();
  {
    ConsoleRun run(dir.path());
    // "show" would become show.pro, another show's existing file, so Start must not take it.
    ASSERT_EQ(run.settings.SetProjectPath((dir.path() / "show").string()), "");
    run.session.Start();
    EXPECT_EQ(run.session.ProjectPath(),
              (dir.path() / "Project" / today / (today + ".pro")).string());
    EXPECT_TRUE(run.sink.events.empty());  // nothing loaded
    run.model.rec.HReso = 1920;
    EXPECT_EQ(run.session.Close(), "");
  }
  // The dated project was saved instead, so the other file keeps its bytes.
  EXPECT_EQ(test::ReadBytes(dir.path() / "show.pro"), other);
}

TEST(ProjectSession, SetDataSendsFeatheringOffThenTheRecord) {
  test::TempDir dir;
  ConsoleRun run(dir.path());
  run.model.FeatherOnOff = 1;
  run.model.rec.VReso = 1080;
  run.session.SetDataToMachine();
  // Exactly one command precedes the record, and the record itself is captured separately in
  // link.records.
  ASSERT_EQ(run.link.sent.size(), 1u);
  EXPECT_EQ(run.link.sent[0].type, 35);
  // Zero while the model had feathering on, matching the test's name.
  EXPECT_EQ(run.link.sent[0].payload[0], 0);
  EXPECT_EQ(run.link.sent[0].payload[9], 3);
  ASSERT_EQ(run.link.records.size(), 1u);
  EXPECT_EQ(run.link.records[0].VReso, 1080);

  run.session.GetDataFromMachine();
  // Reading from the device ends with a command of type 0.
  EXPECT_EQ(run.link.sent.back().type, 0);
}

}  // namespace
}  // namespace qv
