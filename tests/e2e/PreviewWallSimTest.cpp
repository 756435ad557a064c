// The console's decoded preview against the qvsim program: what the
// simulated processor composes is what the console's cells show.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QTest>
#include <cstdlib>
#include <optional>

#include "InputPicture.h"
#include "RgbImage.h"
#include "app/InputPanel.h"
#include "pages/main/ZMainDlg.h"
#include "support/SimConsole.h"
#include "surfaces/VideoView.h"

namespace qv {
namespace {

using test::ProcessUntil;

class PreviewWallSimTest : public test::SimConsoleTest {
 protected:
  // The preview streams (no --no-preview).
  PreviewWallSimTest() : SimConsoleTest(std::vector<std::string>{}) {}

  // The colour at the centre of what a window's cell shows.
  static std::optional<QColor> Centre(const VideoView* view) {
    if (!view) return std::nullopt;
    const QImage image = view->shownImage();
    if (image.isNull()) return std::nullopt;
    return QColor(image.pixel(image.width() / 2, image.height() / 2));
  }
  // Near an input's colour, allowing for what the encoder does to it.
  static bool Near(const std::optional<QColor>& seen, int input) {
    const uint32_t plate = sim::InputPicture::PlateColour(input);
    return seen && std::abs(seen->red() - sim::RgbImage::Red(plate)) < 32 &&
           std::abs(seen->green() - sim::RgbImage::Green(plate)) < 32 &&
           std::abs(seen->blue() - sim::RgbImage::Blue(plate)) < 32;
  }
  static std::string Text(const std::optional<QColor>& seen) {
    return seen ? seen->name().toStdString() : "nothing";
  }
};

TEST_F(PreviewWallSimTest, RoutingAnotherInputToTheMainWindowChangesItsPreviewColour) {
  ASSERT_TRUE(Connect());
  ShowWindow();
  ZMainDlg& page = window->page<ZMainDlg>(PageId::Main);
  ASSERT_TRUE(ProcessUntil([&] { return page.previewOn(); }));
  // The main window shows DVI-1 at the start: its plate at the window's centre.
  ASSERT_EQ(Model().rec.Chnl[0].ChnlInput, 0);
  ASSERT_TRUE(ProcessUntil([&] { return Near(Centre(page.cellVideo(0)), 0); }, 10000))
      << Text(Centre(page.cellVideo(0)));

  // HDMI-2's tile routes it to the main window, the current one.
  InputPanel& panel = window->inputPanel();
  const auto& r = panel.tileLayout().Tile(3);
  QTest::mouseClick(&panel, Qt::LeftButton, {},
                    QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
  EXPECT_EQ(Model().rec.Chnl[0].ChnlInput, 3);
  EXPECT_TRUE(ProcessUntil([&] { return Near(Centre(page.cellVideo(0)), 3); }, 10000))
      << Text(Centre(page.cellVideo(0)));
  EXPECT_FALSE(Near(Centre(page.cellVideo(0)), 0));
}

}  // namespace
}  // namespace qv
