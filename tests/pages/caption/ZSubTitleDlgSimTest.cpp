// The caption page against the simulator: a typed caption goes up block by
// block, each block the rows of the BMP the page wrote; a processor that
// never acknowledges gets the block three more times and the operator is told.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "logic/caption/MonoBitmap.h"
#include "pages/caption/ZSubTitleDlg.h"
#include "support/SimConsole.h"

namespace qv {
namespace {

using test::ProcessUntil;

// One block line from the simulator trace: its byte offset and its data decoded from hex.
struct TracedBlock {
  int offset = 0;
  std::vector<uint8_t> data;
};

class ZSubTitleDlgSimTest : public test::SimConsoleTest {
 protected:
  // Subclasses pass extra simulator switches; the default only turns off the preview.
  explicit ZSubTitleDlgSimTest(std::vector<std::string> extra = {"--no-preview"})
      : SimConsoleTest(std::move(extra)) {}
  void SetUp() override {
    ShowWindow();
    ASSERT_TRUE(Connect());
  }

  // Opens the caption page as an operator does, from the test pattern page.
  ZBaseDialog* OpenCaption() {
    OpenPage("TEST PATTERN", PageId::TestPattern);
    Press(Find(QAccessible::PushButton, "Caption Setting"));
    ZBaseDialog* page = window->page(PageId::Caption);
    ProcessUntil([&] { return page->isVisible(); });
    return page;
  }
  void TypeCaption(ZBaseDialog& page, const QString& text) {
    QAccessibleInterface* field =
        Find(QAccessible::queryAccessibleInterface(&page), QAccessible::EditableText, "Text");
    ASSERT_NE(field, nullptr);
    TypeInto(field, text);
  }
  void PressSend(ZBaseDialog& page) {
    Press(Find(QAccessible::queryAccessibleInterface(&page), QAccessible::PushButton, "Preview"));
  }

  // Only lines holding both markers count. stoi stops at the first non-digit, so the offset is
  // read without finding its end. Data is taken two hex digits at a time until the closing quote:
  // "0aff" gives {0x0a, 0xff}.
  std::vector<TracedBlock> Blocks() const {
    std::vector<TracedBlock> blocks;
    std::ifstream in(dir.path() / "trace.jsonl");
    const std::string block = R"("type":"block","block":)", data = R"("data":")";
    for (std::string line; std::getline(in, line);) {
      const std::size_t at = line.find(block);
      const std::size_t bytes = line.find(data);
      if (at == std::string::npos || bytes == std::string::npos) continue;
      TracedBlock b;
      b.offset = std::stoi(line.substr(at + block.size()));
      // The i + 1 bound keeps a trailing single digit from being read as half a byte.
      for (std::size_t i = bytes + data.size(); i + 1 < line.size() && line[i] != '"'; i += 2) {
        b.data.push_back(static_cast<uint8_t>(std::stoi(line.substr(i, 2), nullptr, 16)));
      }
      blocks.push_back(std::move(b));
    }
    return blocks;
  }
};

TEST_F(ZSubTitleDlgSimTest, ATypedCaptionReachesTheProcessorAsTheRowsOfItsBmp) {
  ZBaseDialog* page = OpenCaption();
  ASSERT_TRUE(page->isVisible());
  TypeCaption(*page, "Tonight: the LED wall");
  PressSend(*page);
  const CaptionUpload& upload = static_cast<ZSubTitleDlg*>(page)->upload();
  ASSERT_TRUE(
      ProcessUntil([&] { return upload.state() == CaptionUpload::State::Finished; }, 10000));
  EXPECT_TRUE(page->isEnabled());
  EXPECT_TRUE(informed.empty());

  const auto bmp = MonoBitmap::ReadFile(dir.path() / "PFile0.BMP", nullptr);
  ASSERT_TRUE(bmp);
  std::vector<uint8_t> rows;
  for (int y = 0; y < bmp->height(); ++y) {
    rows.insert(rows.end(), bmp->Row(y).begin(), bmp->Row(y).end());
  }
  std::vector<uint8_t> sent;
  std::size_t offset = 0;
  // Blocks must follow one another from offset 0 with no gaps, each holding whole rows, so
  // together they rebuild the rows in order from y = 0.
  for (const TracedBlock& b : Blocks()) {
    EXPECT_EQ(b.offset, static_cast<int>(offset));
    EXPECT_EQ(b.data.size() % bmp->rowBytes(), 0u) << "whole rows";
    sent.insert(sent.end(), b.data.begin(), b.data.end());
    offset += b.data.size();
  }
  EXPECT_EQ(sent, rows);
  // Then the console reads back the slot it filled.
  EXPECT_TRUE(Traced(70, "00"));
}

class ZSubTitleDlgNoAckSimTest : public ZSubTitleDlgSimTest {
 protected:
  // The simulator also stops acknowledging blocks, which forces the resend path.
  ZSubTitleDlgNoAckSimTest() : ZSubTitleDlgSimTest({"--no-preview", "--no-block-ack"}) {}
};

TEST_F(ZSubTitleDlgNoAckSimTest, UnacknowledgedBlocksGoThreeTimesMoreThenTheOperatorIsTold) {
  ZBaseDialog* page = OpenCaption();
  PressSend(*page);
  // The wait allows one timeout for the first block and one per resend, plus one spare.
  ASSERT_TRUE(ProcessUntil([&] { return !informed.empty(); },
                           (CaptionUpload::kResends + 2) * CaptionUpload::kAckTimeoutMs));
  EXPECT_EQ(informed, std::vector<QString>{"Send Caption Time Out"});
  const auto blocks = Blocks();
  // The first block plus kResends copies, each carrying the same bytes as the first.
  ASSERT_EQ(blocks.size(), 1u + CaptionUpload::kResends);
  for (const TracedBlock& b : blocks) EXPECT_EQ(b.data, blocks[0].data);
  EXPECT_TRUE(page->isEnabled());
}

}  // namespace
}  // namespace qv
