/*
 * Checks that a rename on the search page that cannot be written to Info.ini is reported through
 * the page's message signal, with the settings path in the text. The page gets one found host, and
 * then a directory is put where the settings file should be, before the rename is emitted.
 */
#include "pages/connect/ZSearchMachineDlg.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <filesystem>

#include "pages/connect/MachineTiles.h"
#include "support/PageHarness.h"

namespace qv {
namespace {

TEST(ZSearchMachineDlg, ANameInfoIniCannotKeepIsReported) {
  test::PageHarness harness;
  ZSearchMachineDlg page(harness.context);
  std::vector<QString> messages;
  QObject::connect(&page, &ZBaseDialog::message,
                   [&messages](const QString& text) { messages.push_back(text); });
  page.resize(900, 600);
  page.show();
  page.HostFound("10.0.0.7", {0x04030201, 0x0605});
  ASSERT_EQ(page.machines().entries().size(), 1u);

  // A folder where Info.ini should be: it can be neither read nor replaced.
  std::filesystem::create_directory(harness.settings.path());
  auto& tiles = *page.findChild<MachineTiles*>();
  // Emitting the tiles' renamed signal runs the page's own handler, as a finished name edit would.
  emit tiles.renamed(0, "Stage left");

  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].startsWith("The processor's name could not be saved in Info.ini\n"))
      << messages[0].toStdString();
  EXPECT_TRUE(messages[0].contains(QString::fromStdString(harness.settings.path().string())));
}

}  // namespace
}  // namespace qv
