/*
 * Builds the LED page's four port areas, two drawn and two only clickable, and lays them out in
 * two columns on each resize. A click sends the port command at once and posts a step to the
 * scheduler. After kToolDelayMs that step moves the highlight and stops and starts the LED tool
 * through tool_.
 */
#include "pages/led/ZLEDCfgDlg.h"

#include <QPointer>
#include <algorithm>

#include "link/CommandEncoder.h"
#include "link/Scheduler.h"
#include "pages/led/LedPortArea.h"
#include "widgets/ControlId.h"

namespace qv {

namespace {

constexpr const char* kTitleKey = "IDS_LEDCFG_TITLE";
constexpr const char* kTitle = "LED Configuration";

constexpr int kLeft = 5;
constexpr int kTop = 46;
constexpr int kAreaHeight = 40;
constexpr int kGap = 30;
constexpr int kMargins = 60;

}  // namespace

ZLEDCfgDlg::ZLEDCfgDlg(const PageContext& context, QWidget* parent)
    : ZBaseDialog(kTemplateId, TitleKey{kTitleKey, kTitle}, parent),
      encoder_(context.encoder),
      ui_(context.ui),
      tool_(context.settings) {
  for (int port = 0; port < kPortCount; ++port) {
    auto* area = new LedPortArea(QStringLiteral("DVI-%1").arg(port + 1), port < kDrawnPorts, this);
    SetControlId(*area, kFirstPortId + port);
    connect(area, &LedPortArea::clicked, this, [this, port] { ChoosePort(port); });
    areas_[port] = area;
  }
  resize(kWidth, kHeight);
  hide();
}

QRect ZLEDCfgDlg::PortArea(int port, int width) {
  // Two columns share the width less the margins: at 560 wide each area is (560 - 60) / 2 = 250,
  // so port 3 (column 1, row 1) lies at 5 + 280, 46 + 70, 250 by 40.
  const int areaWidth = std::max(0, (width - kMargins) / 2);
  const int column = port % 2, row = port / 2;
  return {kLeft + column * (areaWidth + kGap), kTop + row * (kAreaHeight + kGap), areaWidth,
          kAreaHeight};
}

void ZLEDCfgDlg::resizeEvent(QResizeEvent* event) {
  ZBaseDialog::resizeEvent(event);
  for (int port = 0; port < kPortCount; ++port) areas_[port]->setGeometry(PortArea(port, width()));
}

void ZLEDCfgDlg::ChoosePort(int port) {
  encoder_.EncodeAndSend(CommandType::LedConfigCommand, {0, static_cast<uint8_t>(port)});
  // Each click takes a new number, and the posted step runs only if no later click has changed
  // clicks_ in the meantime.
  const unsigned click = ++clicks_;
  // Pages live as long as the window, but the scheduler is no page's: the
  // step checks that the page is still there.
  ui_.PostDelayed(kToolDelayMs, [page = QPointer<ZLEDCfgDlg>(this), click, port] {
    if (page && page->clicks_ == click) page->FollowPort(port);
  });
}

void ZLEDCfgDlg::FollowPort(int port) {
  if (port == active_) {
    tool_.Start();  // nothing when the console's tool runs
    return;
  }
  tool_.Stop();
  if (active_ >= 0) areas_[active_]->SetActive(false);
  active_ = port;
  areas_[active_]->SetActive(true);
  tool_.Start();
}

}  // namespace qv
