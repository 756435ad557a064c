/*
 * Tests that ProtocolNames covers the protocol. Every command type with a positive CommandLength
 * and every registered reply kind must have a non-empty name, and unknown numbers get a generic
 * label. The name tables in docs/protocol.md must match the code's lists.
 */
#include "link/ProtocolNames.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "comm/CommandLength.h"
#include "link/ReplyDispatcher.h"

namespace qv {
namespace {

// True only if the number is listed with a non-empty name; the first match decides.
bool Named(std::span<const ProtocolName> names, int number) {
  for (const auto& n : names) {
    if (n.number == number) return !n.name.empty();
  }
  return false;
}

TEST(ProtocolNames, EveryCommandWithALayoutAndEveryReplyKindHasAName) {
  // Type numbers run from 0 to 255, and a positive CommandLength marks a type with a layout.
  for (int type = 0; type < 256; ++type) {
    if (comm::CommandLength(type) > 0) {
      EXPECT_TRUE(Named(CommandTypeNames(), type)) << "command type " << type;
    }
  }
  for (int kind : ReplyDispatcher::RegistrationOrder()) {
    EXPECT_TRUE(Named(ReplyKindNames(), kind)) << "reply kind " << kind;
  }
  EXPECT_EQ(CommandTypeLabel(7), "SetWindowInput(7)");
  // An unnamed number falls back to "Command(n)" or "Reply(n)".
  EXPECT_EQ(CommandTypeLabel(99), "Command(99)");
  EXPECT_EQ(ReplyKindLabel(40), "Reply(40)");
}

TEST(ProtocolNames, TheProtocolDocumentListsTheSameNames) {
  std::ifstream in(QV_SOURCE_DIR "/docs/protocol.md");
  ASSERT_TRUE(in) << "docs/protocol.md";
  std::stringstream text;
  text << in.rdbuf();
  const std::string doc = text.str();
  // The two tables under "## Names": "| number | name |" rows after their headings.
  const auto tableAfter = [&doc](const std::string& heading) {
    std::set<std::pair<int, std::string>> rows;
    std::size_t at = doc.find(heading);
    // A missing heading gives an empty set, which fails the comparison unless the code's list is
    // empty too.
    if (at == std::string::npos) return rows;
    std::istringstream lines(doc.substr(at));
    std::string line;
    std::getline(lines, line);  // the heading
    std::getline(lines, line);  // |---|---|
    // A row must be exactly "| number | name |" with single spaces, and the first line that does
    // not match ends the table.
    const std::regex row(R"(^\| (\d+) \| (\w+) \|$)");
    while (std::getline(lines, line)) {
      std::smatch m;
      if (!std::regex_match(line, m, row)) break;
      rows.emplace(std::stoi(m[1]), m[2]);
    }
    return rows;
  };
  const auto expected = [](std::span<const ProtocolName> names) {
    std::set<std::pair<int, std::string>> rows;
    for (const auto& n : names) rows.emplace(n.number, std::string(n.name));
    return rows;
  };
  EXPECT_EQ(tableAfter("| command type | name |"), expected(CommandTypeNames()));
  EXPECT_EQ(tableAfter("| reply kind | name |"), expected(ReplyKindNames()));
}

}  // namespace
}  // namespace qv
