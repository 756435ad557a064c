/*
 * Tests for ControlConfig::Resolve, which reads the CONTROL section of an Info.ini in a fresh
 * temporary folder through InfoSettings, plus an optional command-line port. The API is on only
 * for a valid port. The first enabled start stores a 64-character token and says so in note, and
 * later starts reuse that token.
 */
#include "control/ControlConfig.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/TempDir.h"

namespace qv::control {
namespace {

class ControlConfigTest : public ::testing::Test {
 protected:
  // Rewrites Info.ini whole, so each loop pass starts from only its own text.
  void Write(const std::string& text) { std::ofstream(dir.path() / "Info.ini") << text; }
  ControlConfig Resolve(std::optional<int> option = std::nullopt) {
    return ControlConfig::Resolve(settings, option);
  }
  test::TempDir dir;
  // Declared after dir because members are built in declaration order, so the folder exists before
  // settings takes its path.
  InfoSettings settings{dir.path() / "Info.ini"};
};

TEST_F(ControlConfigTest, OffUnlessAPortIsGivenAndThenNoTokenIsMade) {
  // An absent section, an empty PORT and PORT=0 all leave the API off, even with an ADDRESS set.
  for (const char* text : {"", "[CONTROL]\nPORT=\n", "[CONTROL]\nPORT=0\nADDRESS=0.0.0.0\n"}) {
    Write(text);
    const ControlConfig config = Resolve();
    EXPECT_FALSE(config.enabled) << text;
    EXPECT_TRUE(config.note.empty()) << text;
    EXPECT_TRUE(settings.ControlToken().empty()) << text;
  }
}

TEST_F(ControlConfigTest, TheFirstStartMakesATokenThatLaterStartsKeep) {
  Write("[CONTROL]\nPORT=61480\n");
  const ControlConfig first = Resolve();
  ASSERT_TRUE(first.enabled);
  EXPECT_EQ(first.port, 61480);
  EXPECT_EQ(first.address, "127.0.0.1");
  EXPECT_EQ(first.token.size(), 64u);
  EXPECT_EQ(settings.ControlToken(), first.token);
  EXPECT_FALSE(first.note.empty());
  const ControlConfig second = Resolve();
  EXPECT_EQ(second.token, first.token);
  // The second start makes no note, so the note reports only a newly made token.
  EXPECT_TRUE(second.note.empty());
}

TEST_F(ControlConfigTest, TheCommandLineGoesBeforeInfoIni) {
  Write("[CONTROL]\nPORT=61480\nADDRESS=192.168.0.20\n");
  const ControlConfig config = Resolve(8080);
  EXPECT_TRUE(config.enabled);
  EXPECT_EQ(config.port, 8080);
  EXPECT_EQ(config.address, "192.168.0.20");
}

TEST_F(ControlConfigTest, ABadPortKeepsTheApiOffAndSaysSo) {
  for (const char* port : {"http", "70000", "-1", "80 80"}) {
    Write(std::string("[CONTROL]\nPORT=") + port + "\n");
    const ControlConfig config = Resolve();
    EXPECT_FALSE(config.enabled) << port;
    EXPECT_NE(config.note.find("PORT"), std::string::npos) << port;
  }
}

TEST_F(ControlConfigTest, AShortTokenIsReplaced) {
  // "secret" is shorter than kShortestToken, so Resolve makes a new token and writes it back to
  // Info.ini.
  Write("[CONTROL]\nPORT=61480\nTOKEN=secret\n");
  const ControlConfig config = Resolve();
  EXPECT_GE(config.token.size(), ControlConfig::kShortestToken);
  EXPECT_EQ(settings.ControlToken(), config.token);
}

}  // namespace
}  // namespace qv::control
