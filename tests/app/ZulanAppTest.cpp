/*
 * Checks ZulanApp::ParseArguments on plain argument lists. An accepted list gives an action (run,
 * help or version), an optional connect target whose port defaults to kDefaultLinkPort, and an
 * optional control port. A refused list gives no result and fills the error string with a single
 * line. The cases run in loops, and each failure prints the argument list that caused it.
 */
#include "app/ZulanApp.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

using Action = ZulanApp::Arguments::Action;

TEST(ZulanAppTest, ReadsTheConnectTargetHelpAndVersion) {
  struct Case {
    std::vector<std::string> args;
    Action action;
    std::string host;  // empty: no target
    int port;
  };
  // A bare address takes the default link port. host:port splits at the colon, and port 1 is
  // accepted as the low end.
  const Case cases[] = {
      {{}, Action::Run, "", 0},
      {{"--connect", "10.0.0.5"}, Action::Run, "10.0.0.5", kDefaultLinkPort},
      {{"--connect", "127.0.0.1:61398"}, Action::Run, "127.0.0.1", 61398},
      {{"--connect", "192.0.2.2:1"}, Action::Run, "192.0.2.2", 1},
      {{"--help"}, Action::Help, "", 0},
      {{"-h"}, Action::Help, "", 0},
      {{"--version"}, Action::Version, "", 0},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto parsed = ZulanApp::ParseArguments(c.args, &error);
    ASSERT_TRUE(parsed) << ::testing::PrintToString(c.args) << ": " << error;
    EXPECT_EQ(parsed->action, c.action) << ::testing::PrintToString(c.args);
    // An empty host in a case means that no target may be set.
    if (c.host.empty()) {
      EXPECT_FALSE(parsed->target) << ::testing::PrintToString(c.args);
      continue;
    }
    ASSERT_TRUE(parsed->target) << ::testing::PrintToString(c.args);
    EXPECT_EQ(parsed->target->host, c.host);
    EXPECT_EQ(parsed->target->port, c.port);
  }
}

TEST(ZulanAppTest, RefusesAnythingElseWithAOneLineReason) {
  // Refused lists include unknown options, options missing their value, and ports of 0, above
  // 65535 or with trailing characters. Also refused are hosts that are not four numbers each at
  // most 255, and help or version combined with anything else.
  const std::vector<std::string> cases[] = {
      {"--bogus"},
      {"-platform", "offscreen"},  // the toolkit's own options are not passed on
      {"--connect"},
      {"--connect", ":61213"},
      {"--connect", "10.0.0.5:"},
      {"--connect", "10.0.0.5:0"},
      {"--connect", "10.0.0.5:65536"},
      {"--connect", "10.0.0.5:12x"},
      {"--connect", "10.0.0.5", "--help"},
      // Processors are linked by IPv4 address: its last number addresses them.
      {"--connect", "wall.local:1"},
      {"--connect", "abc.d.e.f"},
      {"--connect", "192.168.1.256"},
      {"--connect", "10.0.0:61213"},
      {"--help", "--version"},
      {"--control-port"},
      {"--control-port", "0"},
      {"--control-port", "65536"},
      {"--control-port", "80x"},
      {"--connect", "10.0.0.5", "--control-port"},
      {"--version", "--connect", "10.0.0.5"},
  };
  for (const auto& args : cases) {
    std::string error;
    EXPECT_FALSE(ZulanApp::ParseArguments(args, &error)) << ::testing::PrintToString(args);
    EXPECT_FALSE(error.empty()) << ::testing::PrintToString(args);
    // The reason must fit on one line.
    EXPECT_EQ(error.find('\n'), std::string::npos) << ::testing::PrintToString(args);
  }
}

TEST(ZulanAppTest, TheControlPortGoesWithOrWithoutATarget) {
  std::string error;
  // A control port alone parses, with no target.
  const auto alone = ZulanApp::ParseArguments({"--control-port", "61480"}, &error);
  ASSERT_TRUE(alone) << error;
  EXPECT_EQ(alone->controlPort, 61480);
  EXPECT_FALSE(alone->target);
  const auto both =
      ZulanApp::ParseArguments({"--connect", "10.0.0.5", "--control-port", "8080"}, &error);
  ASSERT_TRUE(both) << error;
  EXPECT_EQ(both->controlPort, 8080);
  ASSERT_TRUE(both->target);
  EXPECT_EQ(both->target->host, "10.0.0.5");
  // Without --control-port, the field reads as false.
  EXPECT_FALSE(ZulanApp::ParseArguments({"--connect", "10.0.0.5"}, &error)->controlPort);
}

}  // namespace
}  // namespace qv
