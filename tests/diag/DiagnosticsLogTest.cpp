/*
 * Tests for DiagnosticsLog, a bounded ring of sequenced entries. All and Since read what is still
 * held, dropped counts evictions, and next gives the next sequence. Format and AppendHex render
 * entries, Export writes them to a file, and SetEcho sees each Add.
 */
#include "diag/DiagnosticsLog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/TempDir.h"

namespace qv {
namespace {

using Source = DiagnosticsLog::Source;

std::vector<std::string> Texts(const std::vector<DiagnosticsLog::Entry>& entries) {
  std::vector<std::string> texts;
  for (const auto& e : entries) texts.push_back(e.text);
  return texts;
}

TEST(DiagnosticsLog, RingKeepsTheNewestAndCountsWhatItDropped) {
  struct Case {
    std::size_t capacity;
    int added;
    std::vector<std::string> kept;
    uint64_t dropped;
  };
  // With capacity 3 and 8 added, entries 0 to 4 are evicted, leaving 5, 6 and 7 with dropped at 5.
  // next equals the count added.
  const Case cases[] = {
      {3, 0, {}, 0},
      {3, 2, {"0", "1"}, 0},
      {3, 3, {"0", "1", "2"}, 0},
      {3, 4, {"1", "2", "3"}, 1},
      {3, 8, {"5", "6", "7"}, 5},
      {1, 3, {"2"}, 2},
  };
  for (const Case& c : cases) {
    DiagnosticsLog log(c.capacity);
    for (int i = 0; i < c.added; ++i) log.Add(Source::Sent, std::to_string(i));
    EXPECT_EQ(Texts(log.All()), c.kept) << c.capacity << " " << c.added;
    EXPECT_EQ(log.dropped(), c.dropped) << c.capacity << " " << c.added;
    EXPECT_EQ(log.next(), static_cast<uint64_t>(c.added));
  }
}

TEST(DiagnosticsLog, SinceGivesOnlyNewerEntriesStillHeld) {
  DiagnosticsLog log(4);
  for (int i = 0; i < 6; ++i) log.Add(Source::Received, std::to_string(i));
  // Sequences 0 and 1 are gone, so Since(0) returns the four still held. Since(6) equals next and
  // returns nothing.
  EXPECT_EQ(Texts(log.Since(0)), (std::vector<std::string>{"2", "3", "4", "5"}));
  EXPECT_EQ(Texts(log.Since(4)), (std::vector<std::string>{"4", "5"}));
  EXPECT_TRUE(log.Since(6).empty());
  EXPECT_EQ(log.Since(5).front().seq, 5u);
}

TEST(DiagnosticsLog, FormatIsOneLineWithTimeAndSource) {
  DiagnosticsLog log;
  log.Add(Source::Console, "two\r\nlines");
  const std::string line = log.Format(log.All().front());
  // The CR LF pair becomes a literal backslash-n, and the Console source prints as "note".
  EXPECT_NE(line.find(" note two\\nlines"), std::string::npos) << line;
  EXPECT_EQ(line.find('\n'), std::string::npos);
  std::string hex;
  DiagnosticsLog::AppendHex(hex, std::array<uint8_t, 3>{0x00, 0xab, 0x10}.data(), 3, 2);
  // A limit of 2 prints two bytes and then an ellipsis for the rest.
  EXPECT_EQ(hex, "00 ab …");
}

TEST(DiagnosticsLog, ExportWritesEveryEntryOnceInOrderWhileAnotherThreadAdds) {
  test::TempDir dir;
  DiagnosticsLog log(100000);
  constexpr int kBefore = 5000;
  for (int i = 0; i < kBefore; ++i) log.Add(Source::Sent, "entry " + std::to_string(i));
  std::atomic<bool> stop{false};
  std::thread writer([&] {
    // The writer adds while Export runs. 55000 entries at most fit the 100000 capacity, so nothing
    // is evicted during the export.
    for (int i = kBefore; !stop && i < kBefore + 50000; ++i) log.Add(Source::Received, "entry " + std::to_string(i));
  });
  const auto path = dir.path() / "log.txt";
  const std::string error = log.Export(path);
  stop = true;
  writer.join();
  ASSERT_EQ(error, "");

  std::ifstream in(path);
  std::string line;
  int expected = 0;
  while (std::getline(in, line)) {
    const auto at = line.find("entry ");
    ASSERT_NE(at, std::string::npos) << line;
    // Lines must count up from 0 with no gap or repeat, so Export wrote a run from the first entry
    // with nothing lost or doubled.
    ASSERT_EQ(std::stoi(line.substr(at + 6)), expected) << "lost or repeated before " << line;
    ++expected;
  }
  EXPECT_GE(expected, kBefore);
}

TEST(DiagnosticsLog, EchoSeesEveryEntryInOrder) {
  DiagnosticsLog log(2);
  std::vector<std::string> echoed;
  log.SetEcho([&](const DiagnosticsLog::Entry& e) { echoed.push_back(e.text); });
  for (int i = 0; i < 4; ++i) log.Add(Source::Link, std::to_string(i));
  // Echo sees all four entries, although the ring keeps only two.
  EXPECT_EQ(echoed, (std::vector<std::string>{"0", "1", "2", "3"}));
}

TEST(DiagnosticsLog, ExportToAFolderThatIsNotThereFailsWithAReason) {
  DiagnosticsLog log;
  log.Add(Source::Link, "x");
  EXPECT_NE(log.Export("/nonexistent-folder/log.txt"), "");
}

}  // namespace
}  // namespace qv
