#include "pages/led/LedToolLauncher.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <QProcess>
#include <QTest>
#include <fstream>
#include <memory>

#include "project/InfoSettings.h"
#include "support/StandInLedTool.h"
#include "support/TempDir.h"

namespace qv {
namespace {

using test::StandInLedTool;

// Signal 0 delivers nothing and only tests whether the process can be signalled, so a nonzero
// return is taken to mean the process is gone.
bool Gone(long pid) {
  return ::kill(static_cast<pid_t>(pid), 0) != 0;
}

class LedToolLauncherTest : public ::testing::Test {
 protected:
  std::filesystem::path Settings() const { return dir.path() / "Info.ini"; }

  test::TempDir dir;
  InfoSettings settings{Settings()};
};

TEST_F(LedToolLauncherTest, AToolThatIgnoresTheRequestToEndIsKilledAndOnlyThenReplaced) {
  StandInLedTool tool(dir.path() / "led", Settings(), StandInLedTool::OnTerm::Ignores);
  LedToolLauncher launcher(settings, 100);
  launcher.Start();
  ASSERT_TRUE(tool.AwaitLines(1));
  const long first = tool.Lines()[0].pid;

  launcher.Stop();
  launcher.Start();
  // Start returns at once and reports running while the stopped tool, which ignores the request to
  // end, is still alive. The new process appears only after the old one is killed.
  EXPECT_TRUE(launcher.Running()) << "the start waits for the stopped tool";
  ASSERT_TRUE(tool.AwaitLines(2));
  const auto lines = tool.Lines();
  EXPECT_EQ(lines[1].what, "start");
  EXPECT_NE(lines[1].pid, first);
  EXPECT_TRUE(Gone(first));
}

TEST_F(LedToolLauncherTest, AStopBeforeTheStoppedToolEndedDropsTheWaitingStart) {
  StandInLedTool tool(dir.path() / "led", Settings(), StandInLedTool::OnTerm::Ignores);
  LedToolLauncher launcher(settings, 100);
  launcher.Start();
  ASSERT_TRUE(tool.AwaitLines(1));
  launcher.Stop();
  launcher.Start();
  // A second Stop while the replacement start is waiting must cancel it: no QProcess child is left
  // and the tool logs no second start.
  launcher.Stop();
  EXPECT_FALSE(launcher.Running());
  EXPECT_TRUE(QTest::qWaitFor([&] { return launcher.findChildren<QProcess*>().isEmpty(); }));
  EXPECT_EQ(tool.Lines().size(), 1u);
}

TEST_F(LedToolLauncherTest, AFailedStartLeavesNothingRunningAndNothingBehind) {
  std::filesystem::create_directories(dir.path() / "led");
  const std::filesystem::path script = dir.path() / "led" / "LINKCFG";
  // The script names an interpreter that does not exist, so it cannot run. The launcher must then
  // neither report running nor keep the process object.
  std::ofstream(script) << "#!/no/such/interpreter\n";
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  StandInLedTool::Configure(Settings(), (dir.path() / "led").string());

  LedToolLauncher launcher(settings);
  launcher.Start();
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return !launcher.Running() && launcher.findChildren<QProcess*>().isEmpty(); }));
}

TEST_F(LedToolLauncherTest, AtExitTheToolTheConsoleStartedEnds) {
  for (const auto onTerm : {StandInLedTool::OnTerm::Ends, StandInLedTool::OnTerm::Ignores}) {
    const bool ends = onTerm == StandInLedTool::OnTerm::Ends;
    SCOPED_TRACE(ends ? "a tool that ends when asked" : "a tool that has to be killed");
    StandInLedTool tool(dir.path() / (ends ? "ends" : "ignores"), Settings(), onTerm);
    auto launcher = std::make_unique<LedToolLauncher>(settings);
    launcher->Start();
    ASSERT_TRUE(tool.AwaitLines(1));
    const long pid = tool.Lines()[0].pid;

    // Destroying the launcher ends the tool before the destructor returns, whether the tool ends
    // when asked or has to be killed.
    launcher.reset();
    EXPECT_TRUE(Gone(pid));
    if (ends) {
      const auto lines = tool.Lines();
      ASSERT_EQ(lines.size(), 2u);
      EXPECT_EQ(lines[1].what, "term");
    }
  }
}

}  // namespace
}  // namespace qv
