// The misc page's configuration transfer against the simulator: a project
// opened from a file goes to the processor only through the review of what
// it changes, and the processor's state reads back.
#include <gtest/gtest.h>

#include <QApplication>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <ostream>

#include "pages/misc/PushReviewDialog.h"
#include "project/ProjectFile.h"
#include "support/SimConsole.h"

namespace qv {
namespace {

using test::ProcessUntil;

}  // namespace

void PrintTo(const ConfigurationDiff::Change& c, std::ostream* out) {
  *out << c.section << "/" << c.key << ": " << c.processorValue << " -> " << c.projectValue;
}

namespace {

constexpr int kQueryFullState = 0, kSetFeather = 35;

class ZMiscDlgSimTest : public test::SimConsoleTest {
 protected:
  void SetUp() override {
    ShowWindow();
    ASSERT_TRUE(Connect());
  }

  // The records the simulator received whole, in order.
  std::vector<DeviceStatusRecord> ReceivedRecords() const {
    std::vector<DeviceStatusRecord> records;
    std::ifstream in(dir.path() / "trace.jsonl");
    const std::string key = R"("record":")";
    for (std::string line; std::getline(in, line);) {
      const std::size_t at = line.find(key);
      if (at == std::string::npos || line.size() < at + key.size() + 2 * kDeviceRecordSize) {
        continue;
      }
      DeviceStatusRecord record;
      auto* bytes = reinterpret_cast<uint8_t*>(&record);
      for (std::size_t i = 0; i < kDeviceRecordSize; ++i) {
        bytes[i] =
            static_cast<uint8_t>(std::stoi(line.substr(at + key.size() + 2 * i, 2), nullptr, 16));
      }
      records.push_back(record);
    }
    return records;
  }

  // Presses "Set Data To Machine" and returns the review it opens.
  PushReviewDialog* OpenReview() {
    Press(Find(QAccessible::PushButton, "Set Data To Machine"));
    PushReviewDialog* review = nullptr;
    ProcessUntil([&] {
      review = window->page(PageId::Misc)->findChild<PushReviewDialog*>();
      return review && review->isVisible();
    });
    return review;
  }
  void PressInReview(PushReviewDialog& review, const QString& button) {
    Press(Find(QAccessible::queryAccessibleInterface(&review), QAccessible::PushButton, button));
  }
};

TEST_F(ZMiscDlgSimTest, AnOpenedProjectReachesTheProcessorOnlyThroughTheReview) {
  // A show saved earlier: the processor's state with window 2 moved.
  DeviceStatusRecord show = Model().rec;
  show.Chnl[1].HPos = 333;
  show.Chnl[1].VPos = 44;
  const std::filesystem::path path = dir.path() / "show.pro";
  std::ofstream(path, std::ios::binary) << ProjectFile::FormatProject(show);
  Prompts prompts{[this](const QString& text) { informed.push_back(text); },
                  [](const QString&) { return true; }};
  prompts.openProject = [&path] { return QString::fromStdString(path.string()); };
  window->SetPrompts(prompts);

  OpenPage("MISC", PageId::Misc);
  Press(Find(QAccessible::PushButton, "Open Project"));
  ASSERT_TRUE(ProcessUntil([] { return Model().rec.Chnl[1].HPos == 333; }));
  EXPECT_TRUE(informed.empty());

  const std::size_t mark = Mark();
  PushReviewDialog* review = OpenReview();
  ASSERT_NE(review, nullptr);
  // The file's own limits may correct more than the moved window; those
  // would change too, and the review says so.
  const DeviceStatusRecord file = [&] {
    std::ifstream in(path, std::ios::binary);
    return ProjectFile::ReadProjectRecordFromBytes(
        std::string(std::istreambuf_iterator<char>(in), {}));
  }();
  EXPECT_EQ(review->changes(), ConfigurationDiff::Compare(*Model().ReportedRecord, file));
  const auto moved = [&](const char* key, const char* value) {
    return std::any_of(review->changes().begin(), review->changes().end(), [&](const auto& c) {
      return c.section == "CHNLDATA" && c.key == key && c.projectValue == value;
    });
  };
  EXPECT_TRUE(moved("HPOS1", "333"));
  EXPECT_TRUE(moved("VPOS1", "44"));
  PressInReview(*review, "Cancel");
  EXPECT_TRUE(NothingOf(kSetFeather, mark));
  EXPECT_TRUE(ReceivedRecords().empty());

  review = OpenReview();
  ASSERT_NE(review, nullptr);
  PressInReview(*review, "Push");
  ASSERT_TRUE(ProcessUntil([&] { return !ReceivedRecords().empty(); }));
  const DeviceStatusRecord pushed = ReceivedRecords().front();
  EXPECT_EQ(ConfigurationDiff::Compare(file, pushed), std::vector<ConfigurationDiff::Change>{})
      << "the processor received the file's values";
  const auto feather = ReceivedOf(kSetFeather, mark, 1);
  ASSERT_EQ(feather.size(), 1u);
  EXPECT_EQ(feather[0].payload.substr(0, 2), "00") << "feathering off first";

  // The processor asks to be read back; once it has been, nothing differs.
  ASSERT_TRUE(ProcessUntil([] { return !Model().ProjectSinceReport; }));
  ASSERT_TRUE(ProcessUntil([&] { return !window->waiting().waiting(); }));
  Settle();
  const std::size_t readMark = Mark();
  Press(Find(QAccessible::PushButton, "Get Data From Machine"));
  ASSERT_EQ(ReceivedOf(kQueryFullState, readMark, 1).size(), 1u);
  ASSERT_TRUE(ProcessUntil([&] { return !window->waiting().waiting(); }));
  EXPECT_EQ(Model().rec.Chnl[1].HPos, 333) << "the processor kept the pushed layout";
}

}  // namespace
}  // namespace qv
