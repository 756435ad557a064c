/*
 * Tests the control tool's argument parser: each test line is split into arguments and given to
 * ParseCtlOptions. The result is expected to hold options (with numeric arguments gathered in
 * numbers), to set help or version with no options, or to carry a one-line error. Each case prints
 * its own line when it fails.
 */
#include <gtest/gtest.h>

#include "CtlOptions.h"

namespace qv::ctl {
namespace {

// Splits on every single space, so "a  b" gives {"a", "", "b"}. A trailing space adds nothing: for
// "a ", start becomes 2, which equals the size, and the loop ends. An empty line gives no
// arguments.
std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < line.size()) {
    const std::size_t space = line.find(' ', start);
    out.push_back(line.substr(start, space - start));
    if (space == std::string::npos) break;
    start = space + 1;
  }
  return out;
}

TEST(CtlOptions, AcceptsWellFormedCommands) {
  struct Case {
    const char* line;
    std::vector<int> numbers;
  };
  // Numbers may be written in decimal or with 0x, so "0xff" must come back as 255. Together with
  // the refusals below, this sets the accepted ranges at windows 1..3 and inputs up to 11.
  const Case cases[] = {
      {"--host 10.0.0.5 pull show.pro", {}},
      {"--serial /dev/ttyUSB0 --baud 38400 push show.pro", {}},
      {"--host 10.0.0.5 send 7 2", {7, 2}},
      {"--host 10.0.0.5 --pull send 0x47 0xff 0", {0x47, 255, 0}},
      {"--host 10.0.0.5 route 3 11", {3, 11}},
      {"--host 10.0.0.5 preset save 9", {9}},
      {"--host 10.0.0.5 template load 0", {0}},
      {"--host 10.0.0.5 --port 7000 take", {}},
      {"--target 127.0.0.2 --target 127.0.0.3 search", {}},
      {"--host 10.0.0.5 --timeout 800 status", {}},
      {"--verbose --host 10.0.0.5 route 1 2", {1, 2}},
  };
  for (const Case& c : cases) {
    const ParseResult r = ParseCtlOptions(Split(c.line));
    ASSERT_TRUE(r.options) << c.line << ": " << r.error;
    EXPECT_EQ(r.options->numbers, c.numbers) << c.line;
  }
  // Repeating --target adds a target rather than replacing it, and verbose is off unless --verbose
  // is given.
  const ParseResult r = ParseCtlOptions(Split("--target 127.0.0.2 --target 127.0.0.3 search"));
  EXPECT_EQ(r.options->searchTargets.size(), 2u);
  EXPECT_FALSE(r.options->verbose);
  EXPECT_TRUE(ParseCtlOptions(Split("--verbose --host 10.0.0.5 take")).options->verbose);
}

TEST(CtlOptions, HelpAndVersionNeedNoLinkNorCommand) {
  struct Case {
    const char* line;
    bool help;
    bool version;
  };
  const Case cases[] = {
      {"--help", true, false},
      {"-h", true, false},
      {"--version", false, true},
      {"--host 10.0.0.5 --version", false, true},
  };
  for (const Case& c : cases) {
    const ParseResult r = ParseCtlOptions(Split(c.line));
    // Help and version give no options even when a valid link is named, as in the last case.
    EXPECT_FALSE(r.options) << c.line;
    EXPECT_EQ(r.help, c.help) << c.line;
    EXPECT_EQ(r.version, c.version) << c.line;
  }
}

TEST(CtlOptions, RefusesWithAOneLineReason) {
  const char* const lines[] = {
      "status",                             // no link
      "--host a --serial b status",         // two links
      "--host 10.0.0.5",                    // no command
      "--host 10.0.0.5 fly",                // unknown command
      "--host 10.0.0.5 --bogus 1 take",     // unknown option
      "--host 10.0.0.5 --port 70000 take",  // port out of range
      "--host 10.0.0.5 route 4 1",          // no window 4
      "--host 10.0.0.5 route 1 12",         // no input 12
      "--host 10.0.0.5 preset load 10",     // presets are 0..9
      "--host 10.0.0.5 preset keep 1",      // load or save
      "--host 10.0.0.5 send 7 256",         // not a byte
      "--host 10.0.0.5 send 7x",            // not a number
      "--host 10.0.0.5 pull",               // no file
      "--host 10.0.0.5 take now",           // takes nothing
      "--host 10.0.0.5 --project a.pro --pull send 1",
      "--host",  // option without value
  };
  for (const char* line : lines) {
    const ParseResult r = ParseCtlOptions(Split(line));
    EXPECT_FALSE(r.options) << line;
    EXPECT_FALSE(r.error.empty()) << line;
    // A reason may not span lines, since it is printed as one line.
    EXPECT_EQ(r.error.find('\n'), std::string::npos) << line;
  }
  // send followed by 34 numbers (1 and then 33 zeros) must be refused.
  std::vector<std::string> tooMany = {"--host", "h", "send", "1"};
  for (int i = 0; i < 33; ++i) tooMany.push_back("0");
  EXPECT_FALSE(ParseCtlOptions(tooMany).options);
}

}  // namespace
}  // namespace qv::ctl
