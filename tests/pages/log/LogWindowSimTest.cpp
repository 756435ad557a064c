// The diagnostics log window against the qvsim program, driven as an
// operator's assistive technology drives it.
#include <QComboBox>
#include <QLabel>
#include <QTableView>

#include "app/InputPanel.h"
#include "support/SimConsole.h"

namespace qv {
namespace {

using test::ProcessUntil;

class LogWindowSimTest : public test::SimConsoleTest {
 protected:
  LogWindowSimTest() { ShowWindow(); }

  // The entry texts the window's table shows, top to bottom.
  std::vector<std::string> ShownTexts() {
    std::vector<std::string> texts;
    const QAbstractItemModel* shown = window->logWindow()->table().model();
    for (int row = 0; row < shown->rowCount(); ++row) {
      texts.push_back(shown->index(row, LogTableModel::kText).data().toString().toStdString());
    }
    return texts;
  }
  // The index of the first shown entry at or after `from` starting with `text`; -1 for none.
  int IndexOf(const std::vector<std::string>& texts, const std::string& text, int from = 0) {
    for (int i = from; i < static_cast<int>(texts.size()); ++i) {
      if (texts[static_cast<std::size_t>(i)].starts_with(text)) return i;
    }
    return -1;
  }
};

TEST_F(LogWindowSimTest, ATileClickShowsItsCommandAndThenItsAcknowledgement) {
  ASSERT_TRUE(Connect());
  Press(Find(QAccessible::PushButton, "Log"));
  // A pressed button clicks a moment later, as it shows itself pressed.
  ASSERT_TRUE(ProcessUntil([&] { return window->logWindow() && window->logWindow()->isVisible(); }));
  QAccessibleInterface* log = QAccessible::queryAccessibleInterface(window->logWindow());
  ASSERT_NE(Find(log, QAccessible::Table, "Log"), nullptr);

  InputPanel& panel = window->inputPanel();
  const int tile = Model().rec.Chnl[0].ChnlInput == 1 ? 3 : 1;
  const auto& r = panel.tileLayout().Tile(tile);
  QTest::mouseClick(&panel, Qt::LeftButton, {},
                    QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
  char command[64];
  std::snprintf(command, sizeof command, "SetWindowInput(7) to 1: 00 %02x", tile);
  int sent = -1, acked = -1;
  EXPECT_TRUE(ProcessUntil([&] {
    const auto texts = ShownTexts();
    sent = IndexOf(texts, command);
    acked = sent < 0 ? -1 : IndexOf(texts, "Ack(23) from 1", sent + 1);
    return acked > sent && sent >= 0;
  })) << command;

  // Typing into the filter leaves the command alone on screen.
  TypeInto(Find(log, QAccessible::EditableText, "Filter"), "SetWindowInput");
  const auto filtered = ShownTexts();
  ASSERT_EQ(filtered.size(), 1u);
  EXPECT_TRUE(filtered[0].starts_with(command));

  // Export writes what the window took in, in the format qvctl --verbose prints.
  const auto file = dir.path() / "exported.txt";
  Prompts prompts{[this](const QString& text) { informed.push_back(text); },
                  [](const QString&) { return true; }};
  prompts.exportLog = [&file] { return QString::fromStdString(file.string()); };
  window->SetPrompts(prompts);
  Press(Find(log, QAccessible::PushButton, "Export"));
  ASSERT_TRUE(ProcessUntil([&] { return std::filesystem::exists(file); }));
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  int at = -1;
  for (int i = 0; i < static_cast<int>(lines.size()) && at < 0; ++i) {
    if (lines[static_cast<std::size_t>(i)].find(std::string(" send ") + command) !=
        std::string::npos) {
      at = i;
    }
  }
  EXPECT_GE(at, 0) << "the command is not in the exported file";
  EXPECT_TRUE(informed.empty());
}

TEST_F(LogWindowSimTest, TheHealthLineShowsTheRoundTripOnceTheLinkIsUp) {
  ASSERT_TRUE(Connect());
  QLabel& health = window->controlColumn().healthLine();
  EXPECT_TRUE(ProcessUntil([&] { return health.text().startsWith("RTT ") &&
                                        !health.text().startsWith("RTT –"); }))
      << health.text().toStdString();
  EXPECT_TRUE(health.text().contains("last reply")) << health.text().toStdString();
  EXPECT_EQ(window->controlColumn().lamp(), LinkLamp::Green);
}

}  // namespace
}  // namespace qv
