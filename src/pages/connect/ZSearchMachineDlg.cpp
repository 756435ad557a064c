/*
 * Turns operator clicks, processor replies, adapter changes and timer ticks into calls on a
 * MachineList (the processors found) and an AdapterChoice (the local adapter searches leave by).
 * Each call returns an Effects record, and the two Apply overloads turn those records into
 * repaints, link calls, timers and page requests to the other pages. The tiles draw list_ and
 * report renames and connect requests back here. Watchdog timers are made on demand, one per timer
 * id, and are deleted whenever the list is cleared. Before the list is cleared or searched again,
 * a rename in progress on a tile is committed so it lands on the entry it was typed for.
 */
#include "pages/connect/ZSearchMachineDlg.h"

#include <QLabel>
#include <QPushButton>

#include "pages/connect/AdapterWatcher.h"
#include "pages/connect/MachineTiles.h"
#include "widgets/AccessibleName.h"
#include "widgets/CDropButton.h"
#include "widgets/CSxGroupBox.h"
#include "widgets/ControlId.h"
#include "widgets/LanguageTexts.h"
#include "widgets/Prompts.h"

namespace qv {

ZSearchMachineDlg::ZSearchMachineDlg(const PageContext& context, QWidget* parent)
    : ZBaseDialog(kTemplateId, UiText::SearchTitle, parent),
      encoder_(context.encoder),
      settings_(context.settings),
      texts_(context.texts),
      prompts_(context.prompts),
      list_(context.encoder,
            [&settings = context.settings](const std::array<uint8_t, 6>& mac, std::size_t n) {
              return settings.MachineName(mac, static_cast<int>(n));
            }) {
  setFixedWidth(kWidth);
  // The tiles lie under the page's controls and leave the title band visible.
  tiles_ = new MachineTiles(list_, this);
  tiles_->setAccessibleName(QStringLiteral("Search Machines"));
  tiles_->lower();
  connect(tiles_, &MachineTiles::renamed, this, [this](int index, const QString& name) {
    // The tile's index goes straight into entries(), so it must be an index the list currently
    // has; the name is stored against the entry's MAC, and a non-empty error is added below the
    // notice.
    const std::string error = settings_.SetMachineName(
        list_.entries()[static_cast<std::size_t>(index)].mac, name.toStdString());
    if (error.empty()) return;
    emit message(texts_.Lookup("IDS_MACHINE_NAME_NOT_SAVED",
                               "The processor's name could not be saved in Info.ini") +
                 "\n" + QString::fromStdString(error));
  });
  connect(tiles_, &MachineTiles::connectRequested, this, &ZSearchMachineDlg::Connect);

  localGroup_ = new CSxGroupBox("Local Ip Address", this);
  SetControlId(*localGroup_, 1498);
  localGroup_->setGeometry(10, 30, 300, 44);
  localAddresses_ = new CDropButton(localGroup_);
  SetControlId(*localAddresses_, 65392);
  localAddresses_->setGeometry(10, 14, 200, 24);
  connect(localAddresses_, &CDropButton::chosen, this,
          [this](int index, int32_t) { ChooseAdapter(index); });
  auto* reread = MakeButton(localGroup_, 1445, "\u21bb", QRect(220, 14, 70, 24));
  connect(reread, &QPushButton::clicked, this, &ZSearchMachineDlg::ReadLocalAddresses);

  auto* search = MakeButton(this, 1191, "SEARCH", QRect(330, 44, 120, 28));
  auto* connectButton = MakeButton(this, 1184, "Connect", QRect(460, 44, 120, 28));
  connect(search, &QPushButton::clicked, this, &ZSearchMachineDlg::Search);
  connect(connectButton, &QPushButton::clicked, this, &ZSearchMachineDlg::ConnectSelected);

  status_ = new QLabel(this);
  status_->setObjectName("adapterStatus");
  status_->setWordWrap(true);
  // With kWidth 860 the label runs from x 590 to 850 (860 - 600 = 260 wide), leaving a 10 px
  // margin on the right.
  status_->setGeometry(590, 34, kWidth - 600, 44);
  NameValueText(*status_);

  watcher_ = new AdapterWatcher(this);
  connect(watcher_, &AdapterWatcher::changed, this,
          [this](const std::vector<comm::NetworkAdapter>& now) { Apply(adapters_.Refresh(now)); });

  completion_.setSingleShot(true);
  completion_.setInterval(kCompletionMs);
  connect(&completion_, &QTimer::timeout, this, &ZSearchMachineDlg::CompleteSearch);
  // The adapters are read once here, so the local address and the drop list are set before the
  // page is first shown.
  ReadLocalAddresses();
  hide();
}

void ZSearchMachineDlg::resizeEvent(QResizeEvent* event) {
  ZBaseDialog::resizeEvent(event);
  // The tiles cover the whole page; they stay clickable only beneath the controls because they
  // were lowered.
  tiles_->setGeometry(rect());
}

void ZSearchMachineDlg::ReadLocalAddresses() {
  // The list is refilled even when Refresh reports no change, so a manual re-read always rebuilds
  // the drop list.
  Apply(adapters_.Refresh(comm::UsableAdapters()));
  FillAdapterList();
}

void ZSearchMachineDlg::ChooseAdapter(int index) {
  const AdapterChoice::Effects effects = adapters_.Choose(index);
  // When Choose reports no change in the list, the machines found and the status line stay as they
  // were.
  if (!effects.listChanged) return;
  tiles_->CommitRename();
  Apply(effects);
  // A gone or back note belongs to the previous choice, so it is dropped.
  statusAdapter_.reset();
  ShowStatus();
  // The machines were found through the old adapter; clearing watchdogs_ deletes their timers, so
  // none keeps ticking for an entry that has been removed.
  list_.Clear();
  watchdogs_.clear();
  tiles_->update();
}

void ZSearchMachineDlg::Apply(const AdapterChoice::Effects& effects) {
  if (effects.localChanged) encoder_.link().CommSetLocalAddress(effects.local);
  if (effects.gone || effects.back) {
    // When both are set, the gone adapter is the one reported.
    statusAdapter_ = effects.gone ? effects.gone : effects.back;
    statusGone_ = effects.gone.has_value();
    ShowStatus();
    // The note prompt is optional; when it is set, it gets the same text as the status line.
    if (prompts_.note) prompts_.note(status());
  }
  if (effects.listChanged) FillAdapterList();
}

void ZSearchMachineDlg::FillAdapterList() {
  localAddresses_->Clear();
  const auto& entries = adapters_.entries();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const AdapterChoice::Entry& entry = entries[i];
    const QString label = QString::fromStdString(entry.adapter.Label());
    QString text;
    switch (entry.kind) {
      case AdapterChoice::Entry::Kind::NotAvailable:
        text = QStringLiteral("N/A");
        break;
      case AdapterChoice::Entry::Kind::Every:
        text = texts_.Lookup("IDS_ADAPTER_EVERY", "Every adapter");
        break;
      case AdapterChoice::Entry::Kind::Adapter:
        text = label;
        break;
      case AdapterChoice::Entry::Kind::Gone:
        // "%1" takes the adapter's label, so an adapter that has gone stays recognisable while it
        // is still chosen.
        text = texts_.Lookup("IDS_ADAPTER_GONE", "%1 (gone)").arg(label);
        break;
    }
    localAddresses_->AddEntry(text, static_cast<int32_t>(i));
  }
  // Selects by the stored index, so that after a rebuild the drop button shows the current choice.
  localAddresses_->SelectByValue(adapters_.selected());
}

QString ZSearchMachineDlg::status() const {
  // Empty until an adapter goes or comes back, and again after each new choice.
  if (!statusAdapter_) return {};
  const QString label = QString::fromStdString(statusAdapter_->Label());
  return statusGone_ ? texts_
                           .Lookup("IDS_ADAPTER_GONE_NOTE",
                                   "%1 is gone: links follow the routing table until it is back")
                           .arg(label)
                     : texts_
                           .Lookup("IDS_ADAPTER_BACK_NOTE",
                                   "%1 is back: links and searches leave by it again")
                           .arg(label);
}

void ZSearchMachineDlg::ShowStatus() {
  status_->setText(status());
  // ApplyLanguage calls this after SetCaption, so the label's name follows the translated caption.
  status_->setAccessibleName(localGroup_->caption());  // it speaks of that adapter
}

void ZSearchMachineDlg::Search() {
  tiles_->CommitRename();
  // Stopping the completion timer keeps an earlier search's timer from completing this search
  // early.
  completion_.stop();
  watchdogs_.clear();
  list_.Search();
  // The other pages learn that a search has started.
  emit pageRequest(PageRequest::SearchStarted, 0);
  tiles_->update();
}

void ZSearchMachineDlg::OnReply(ReplyKind kind, int) {
  const DeviceModel& model = encoder_.model();
  switch (kind) {
    case ReplyKind::SearchStatusReply:
      // The model's arrival flag becomes a bool; a status reply passes true as the last argument
      // and an acknowledgement passes false.
      LinkStatus(model.ReplyAddress, model.ReplyArrived != 0);
      break;
    case ReplyKind::Ack:
      ReplyArrived(model.ReplyAddress);
      break;
    case ReplyKind::HostFoundReply:
      HostFound(model.HostText, model.HostInfo, model.HostAdapter);
      break;
    default:
      break;
  }
}

void ZSearchMachineDlg::OnPageRequest(PageRequest code, int, const QString&) {
  // Acts only when the link mode changed and the model is no longer in network mode, that is,
  // after a serial line has opened.
  if (code != PageRequest::LinkModeChanged || encoder_.model().NetworkMode != 0) return;
  // Left linked, their status would turn the serial line's lamp off and
  // start reads of the network target over the serial line.
  tiles_->CommitRename();
  completion_.stop();
  // The hosts are closed before Clear, while their addresses are still in the list.
  for (const MachineList::Entry& e : list_.entries()) encoder_.link().CommCloseHost(e.ip);
  list_.Clear();
  watchdogs_.clear();
  tiles_->update();
}

void ZSearchMachineDlg::HostFound(const std::string& ip, const std::array<uint32_t, 2>& hostInfo,
                                  const std::string& adapter) {
  Apply(list_.AddFound(ip, hostInfo, adapter));
}

void ZSearchMachineDlg::CompleteSearch() {
  Apply(list_.CompleteSearch());
}

void ZSearchMachineDlg::LinkStatus(uint8_t address, bool arrived) {
  Apply(list_.OnReply(address, arrived, true));
}

void ZSearchMachineDlg::ReplyArrived(uint8_t address) {
  Apply(list_.OnReply(address, true, false));
}

void ZSearchMachineDlg::ConnectSelected() {
  tiles_->CommitRename();
  const auto& entries = list_.entries();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // Only the first selected entry connects; with none selected, nothing happens.
    if (entries[i].selected) {
      Connect(static_cast<int>(i), false);
      return;
    }
  }
}

void ZSearchMachineDlg::Connect(int index, bool doubleClick) {
  bool offline = false;
  const auto confirm = [this] {
    // With no confirm prompt set, the question counts as answered yes.
    return !prompts_.confirm || prompts_.confirm(texts_.Ui(UiText::SelectMachineQuestion));
  };
  const MachineList::Effects effects =
      list_.Connect(static_cast<std::size_t>(index), doubleClick, confirm, &offline);
  // The list sets offline through the pointer; the message goes out before its effects are
  // applied.
  if (offline) emit message(texts_.Ui(UiText::MachineOffline));
  Apply(effects);
}

void ZSearchMachineDlg::Apply(const MachineList::Effects& effects) {
  if (effects.repaint) tiles_->update();
  if (effects.startCompletionTimer) completion_.start();
  if (effects.switchedToNetwork) emit pageRequest(PageRequest::LinkModeChanged, 1);
  if (effects.showReadingNotice) emit waitingNotice(texts_.Ui(UiText::ReadingNotice));
  // The lamp state travels as the request's argument, 1 for on and 0 for off.
  if (effects.lampChanged) emit pageRequest(PageRequest::LinkLamp, effects.lamp ? 1 : 0);
  // An empty text means the destination is left as it is.
  if (!effects.targetAddressText.empty()) {
    emit pageRequest(PageRequest::Destination, 0,
                     QString::fromStdString(effects.targetAddressText));
  }
  for (int id : effects.restartWatchdogs) {
    // operator[] makes an empty slot for an id not seen before; the timer is created once per id
    // and then reused.
    std::unique_ptr<QTimer>& timer = watchdogs_[id];
    if (!timer) {
      timer = std::make_unique<QTimer>();
      // QTimer repeats by default, so it fires every kWatchdogMs until start() restarts it or the
      // map entry is removed.
      timer->setInterval(MachineList::kWatchdogMs);
      // The entry is found by its timer id when the timer fires, because indices shift as the list
      // changes.
      connect(timer.get(), &QTimer::timeout, this, [this, id] {
        const auto& all = list_.entries();
        for (std::size_t i = 0; i < all.size(); ++i) {
          if (all[i].timerId == id) Apply(list_.OnWatchdog(i));
        }
      });
    }
    timer->start();
  }
}

void ZSearchMachineDlg::ApplyLanguage(const LanguageTexts& texts) {
  ZBaseDialog::ApplyLanguage(texts);
  localGroup_->SetCaption(texts.Ui(UiText::LocalIpAddress));
  tiles_->setAccessibleName(texts.Ui(UiText::SearchTitle));
  tiles_->SetPresenceWords(texts.Lookup("IDS_MACHINE_ONLINE", "ONLINE"),
                           texts.Lookup("IDS_MACHINE_OFFLINE", "OFFLINE"));
  // The drop list and status line are rebuilt so that the "every", "gone" and note texts take the
  // new language.
  FillAdapterList();
  ShowStatus();
}

}  // namespace qv
