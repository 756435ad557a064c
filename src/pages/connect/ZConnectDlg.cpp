/*
 * Builds the connection page: a network group whose address box and buttons become page requests,
 * a serial group driven through ConnectionControl, and the Control API box. Each serial action
 * goes to control_, which returns an Effects record; Apply turns each flag of that record into a
 * list refresh, a lamp or mode request, or a message. The port list starts empty and is filled
 * from a SerialPortWatcher created on first show, whose changed signal feeds PortsChanged from
 * then on.
 */
#include "pages/connect/ZConnectDlg.h"

#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "link/DeviceModel.h"
#include "pages/connect/ControlApiBox.h"
#include "pages/connect/SerialPortWatcher.h"
#include "widgets/CDropButton.h"
#include "widgets/CSxGroupBox.h"
#include "widgets/ControlId.h"
#include "widgets/LanguageTexts.h"
#include "widgets/oRealEdit.h"

namespace qv {

namespace {

constexpr int kDestinationLength = 15;

}  // namespace

ZConnectDlg::ZConnectDlg(const PageContext& context, QWidget* parent)
    : ZBaseDialog(kTemplateId, UiText::ConnectionTitle, parent),
      model_(context.model),
      texts_(context.texts),
      control_(context.encoder, context.settings) {
  setFixedSize(kWidth, kHeight);

  networkGroup_ = new CSxGroupBox("Network Connection", this);
  SetControlId(*networkGroup_, 1169);
  networkGroup_->setGeometry(8, 36, kWidth - 16, 136);
  QLabel* destinationLabel =
      MakeLabel(networkGroup_, 1171, "Destination IP :", QRect(12, 24, 110, 24));
  destination_ = MakeControl<QLineEdit>(networkGroup_, 1172, QRect(122, 24, 140, 24));
  destinationLabel->setBuddy(destination_);
  destination_->setMaxLength(kDestinationLength);
  destination_->setText(ConnectionControl::kDefaultDestination);
  // The window's own Enter never reaches the page; here it opens the link.
  connect(destination_, &QLineEdit::returnPressed, this, &ZConnectDlg::OpenNetwork);
  auto* open = MakeButton(networkGroup_, 1167, "Connect", QRect(12, 60, 120, 26));
  auto* close = MakeButton(networkGroup_, 1174, "DisConnect", QRect(142, 60, 120, 26));
  connect(open, &QPushButton::clicked, this, &ZConnectDlg::OpenNetwork);
  connect(close, &QPushButton::clicked, this, &ZConnectDlg::CloseNetwork);
  searchButton_ = MakeButton(networkGroup_, 1190, "Search Machines >>>", QRect(12, 96, 250, 26));
  searchButton_->setCheckable(true);
  // The button is checkable so that it shows whether the search page is open; OnPageShown sets
  // that state, while a click only asks for the page.
  connect(searchButton_, &QPushButton::clicked, this,
          [this] { emit pageRequest(PageRequest::SearchPage, 0); });

  serialGroup_ = new CSxGroupBox("Com Connection", this);
  SetControlId(*serialGroup_, 1474);
  serialGroup_->setGeometry(8, 184, kWidth - 16, 124);
  QLabel* portLabel = MakeLabel(serialGroup_, 1475, "Com", QRect(12, 24, 40, 24));
  ports_ = MakeControl<CDropButton>(serialGroup_, 65425, QRect(60, 24, 202, 24));
  portLabel->setBuddy(ports_);
  QLabel* baudLabel = MakeLabel(serialGroup_, 1476, "Baud Rate", QRect(12, 56, 80, 24));
  baud_ = MakeControl<oRealEdit>(serialGroup_, 1473, QRect(100, 56, 162, 24));
  baudLabel->setBuddy(baud_);
  auto* openSerial = MakeButton(serialGroup_, 1477, "Connect", QRect(12, 88, 120, 26));
  auto* closeSerial = MakeButton(serialGroup_, 1495, "DisConnect", QRect(142, 88, 120, 26));
  connect(openSerial, &QPushButton::clicked, this, &ZConnectDlg::OpenSerial);
  connect(closeSerial, &QPushButton::clicked, this, &ZConnectDlg::CloseSerial);
  connect(ports_, &CDropButton::chosen, this,
          [this](int index, int32_t) { control_.Select(index); });

  controlApi_ = new ControlApiBox(this);
  controlApi_->setGeometry(8, 316, kWidth - 16, ControlApiBox::kHeight);

  FillPortList();
  baud_->SetUp(ConnectionControl::kDefaultBaud, ConnectionControl::kMinBaud,
               ConnectionControl::kMaxBaud, true, NumberFormat::Int);
  // The page starts hidden; showEvent creates the port watcher later.
  hide();
}

void ZConnectDlg::showEvent(QShowEvent* event) {
  ZBaseDialog::showEvent(event);
  // The system's ports are read when the operator first looks at them, not
  // at start; from then on adapters coming and going reach the page.
  if (watcher_) return;
  watcher_ = new SerialPortWatcher(this);
  connect(watcher_, &SerialPortWatcher::changed, this, &ZConnectDlg::PortsChanged);
  control_.RefreshPorts(watcher_->ports());
  FillPortList();
}

QString ZConnectDlg::destination() const {
  return destination_->text();
}

void ZConnectDlg::OnPageRequest(PageRequest code, int, const QString& text) {
  if (code == PageRequest::Destination) {
    destination_->setText(text);
  } else if (code == PageRequest::LinkModeChanged && model_.NetworkMode == 1) {
    CloseSerial();
  }
}

void ZConnectDlg::OnPageShown(PageId page, bool shown) {
  if (page == PageId::Search) searchButton_->setChecked(shown);
}

void ZConnectDlg::FillPortList() {
  ports_->Clear();
  const auto& ports = control_.ports();
  for (std::size_t i = 0; i < ports.size(); ++i) {
    ports_->AddEntry(QString::fromStdString(ports[i]), static_cast<int32_t>(i));
  }
  // With no ports, a single N/A row with value 0 keeps the drop button from being empty.
  if (ports.empty()) ports_->AddEntry("N/A", 0);
  // A negative selection such as -1 falls back to value 0, the first row.
  ports_->SelectByValue(std::max(0, control_.selected()));
}

void ZConnectDlg::Apply(const ConnectionControl::Effects& effects) {
  if (effects.portListChanged) FillPortList();
  // This runs for every Effects record, so the port list stays locked while the serial link is
  // open, whatever else changed.
  ports_->setEnabled(!control_.serialOpen());
  if (effects.lampChanged) emit pageRequest(PageRequest::LinkLamp, effects.lamp ? 1 : 0);
  if (effects.showReadingNotice) emit waitingNotice(texts_.Ui(UiText::ReadingNotice));
  if (effects.switchedToSerial) emit pageRequest(PageRequest::LinkModeChanged, 0);
  if (effects.connectFailed) emit message(texts_.Ui(UiText::ConnectFailed));
  // The error text from saving settings goes on its own line under the translated heading.
  if (!effects.settingsError.empty()) {
    emit message(
        texts_.Lookup("IDS_PORT_NOT_SAVED", "The serial port could not be remembered in Info.ini") +
        "\n" + QString::fromStdString(effects.settingsError));
  }
}

void ZConnectDlg::OpenSerial() {
  // Commits whatever is typed in the baud field before value() is read, so an unfinished edit is
  // still used.
  baud_->Commit(false);
  Apply(control_.OpenSerial(static_cast<int>(baud_->value())));
}

void ZConnectDlg::CloseSerial() {
  Apply(control_.CloseSerial());
}

void ZConnectDlg::PortsChanged(const std::vector<std::string>& ports) {
  Apply(control_.PortsChanged(ports));
}

void ZConnectDlg::OpenNetwork() {
  // Text that fails the check never reaches a page request; the refusal message quotes it.
  if (!ConnectionControl::IsAddress(destination().toStdString())) {
    RefuseAddress();
    return;
  }
  emit pageRequest(PageRequest::ConnectNetwork, 0, destination());
}

void ZConnectDlg::CloseNetwork() {
  // When CloseHost returns false, the same address refusal is shown and no NetworkClosed request
  // is sent.
  if (!control_.CloseHost(destination().toStdString())) {
    RefuseAddress();
    return;
  }
  emit pageRequest(PageRequest::NetworkClosed, 0, destination());
}

void ZConnectDlg::RefuseAddress() {
  emit message(texts_
                   .Lookup("IDS_ADDRESS_INVALID",
                           "\"%1\" is not an IPv4 address: four numbers from 0 to 255 with dots "
                           "between them, such as 192.168.1.110")
                   .arg(destination()));
}

void ZConnectDlg::hideEvent(QHideEvent* event) {
  ZBaseDialog::hideEvent(event);
  // The search lives beside this page and closes with it; a minimised
  // window hides nothing.
  if (!event->spontaneous() && searchButton_->isChecked()) {
    searchButton_->setChecked(false);
    // Passes kHidePage where the button passes 0 when it opens the page.
    emit pageRequest(PageRequest::SearchPage, kHidePage);
  }
}

void ZConnectDlg::ApplyLanguage(const LanguageTexts& texts) {
  ZBaseDialog::ApplyLanguage(texts);
  serialGroup_->SetCaption(texts.Ui(UiText::ComConnection));
  networkGroup_->SetCaption(texts.Ui(UiText::NetworkConnection));
  controlApi_->ApplyLanguage(texts);
}

}  // namespace qv
