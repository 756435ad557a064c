/*
 * Builds and runs the console window's right-hand column: six captioned groups stacked top to
 * bottom, with labels and buttons placed inside them, and lock and language buttons below. The
 * three drop lists live in PageFields, which reads their values from the DeviceModel, writes
 * choices back and sends the matching command. The window pushes state in through SetLink,
 * SetHealth, SetSwitcher and ShowModel. These store what they need and repaint the two lamps only
 * when a lamp's state changes. ApplyLanguage swaps every caption and accessible text and then
 * redraws the health line from the figures SetHealth kept.
 */
#include "ControlColumn.h"

#include <QPainter>

#include "link/Scheduler.h"
#include "widgets/AccessibleName.h"
#include "widgets/CDropButton.h"
#include "widgets/CSxGroupBox.h"
#include "widgets/ControlId.h"
#include "widgets/LanguageTexts.h"
#include "widgets/WidgetColours.h"

namespace qv {

namespace {

// Captions of the groups, top to bottom.
constexpr std::array<UiText, 6> kGroupCaptions = {
    UiText::ConnectionType, UiText::ConnectionStatus, UiText::SwitcherModeGroup,
    UiText::SyncMode,       UiText::PortSwitchMethod, UiText::VideoDisplay};
// Fallback captions, indexed like kGroupCaptions and groups_: the group boxes start with these
// until ApplyLanguage supplies translated captions.
constexpr std::array<const char*, 6> kGroupDefaults = {"Connection Type",    "Connection Status",
                                                       "Switcher Mode",      "Sync Mode",
                                                       "Port Switch Method", "Video Display"};
// One height per group, in group order. resizeEvent stacks the groups with kGap between them, so
// the six groups end at 398 + 6 × 8 = 446 px, where the lock buttons start.
constexpr int kGroupHeights[] = {52, 74, 52, 84, 84, 52};
constexpr int kGap = 8;
// The width inside a group box, with 10 px kept on each side: 196 − 20 = 176.
constexpr int kInner = ControlColumn::kWidth - 20;
constexpr QRect kFirstLine(10, 20, kInner, 24);
constexpr QRect kSecondLine(10, 50, kInner, 24);

// Entries from a run of UI strings, one per built-in text (the model's
// reference table), which also stands in for a text the language file lacks.
std::function<std::vector<CDropList::Entry>(const LanguageTexts&)> EntriesFrom(
    UiText first, const std::vector<std::string>& builtin) {
  // The built-in list is captured by reference, so it must outlive the returned function, which
  // runs again on each refill.
  return [first, &builtin](const LanguageTexts& texts) {
    std::vector<CDropList::Entry> entries;
    for (std::size_t i = 0; i < builtin.size(); ++i) {
      QString text = texts.Ui(Nth(first, static_cast<int>(i)));
      // A text that is missing from the language file falls back to the built-in entry at the same
      // index.
      if (text.isEmpty()) text = QString::fromStdString(builtin[i]);
      // The entry's value is its position, which is also the value the list's get and set lambdas
      // exchange with the model.
      entries.push_back({text.trimmed(), static_cast<int32_t>(i)});
    }
    return entries;
  };
}

// The lamp's words and their language file keys, by LinkLamp.
constexpr std::array<const char*, 3> kLampKeys = {"IDS_LINK_DOWN", "IDS_LINK_ANSWERING",
                                                  "IDS_LINK_LATE"};
// Indexed by the LinkLamp value cast to an index, as ShowLamp does, so the order must match the
// enum.
constexpr std::array<const char*, 3> kLampDefaults = {
    "Not answering", "Answering", "Late: the processor has not answered for over a second"};
// The two lists of the sync group, named after what each sets.
constexpr std::array<const char*, 2> kSyncListKeys = {"IDS_SYNC_LOCK_LIST", "IDS_SYNC_MODE_LIST"};
constexpr std::array<const char*, 2> kSyncListDefaults = {"Sync Lock", "Sync Mode"};
// The output lamp's caption and its two states, off and on.
constexpr const char* kOutputKey = "IDS_OUTPUT_LAMP";
constexpr const char* kOutputDefault = "Output";
constexpr std::array<const char*, 2> kOutputKeys = {"IDS_OUTPUT_OFF", "IDS_OUTPUT_ON"};
constexpr std::array<const char*, 2> kOutputDefaults = {"Off", "On"};
constexpr const char* kHealthKey = "IDS_LINK_HEALTH";
constexpr const char* kHealthDefault = "Link Health";

// Keeps only the low eight bits, so a value of 258 would go out as 2.
uint8_t Byte(int32_t v) {
  return static_cast<uint8_t>(v);
}

}  // namespace

ControlColumn::ControlColumn(const PageContext& context, QWidget* parent)
    : QWidget(parent), model_(context.model), fields_(context.encoder, context.texts, *this) {
  // The group boxes are created first, because every label and button below, and the fields in
  // AddFields, use them as parents.
  for (std::size_t i = 0; i < groups_.size(); ++i) {
    groups_[i] = new CSxGroupBox(kGroupDefaults[i], this);
  }
  linkKind_ = new QLabel(groups_[0]);
  linkKind_->setObjectName("linkKind");
  linkWhere_ = new QLabel(groups_[1]);
  linkWhere_->setObjectName("linkWhere");
  health_ = new QLabel(groups_[1]);
  health_->setObjectName("linkHealth");
  output_ = new QLabel(QString::fromLatin1(kOutputDefault), groups_[0]);
  output_->setObjectName("outputLamp");
  // The English words are in place before any language file is applied, so the lamps' accessible
  // descriptions are never empty.
  for (std::size_t i = 0; i < outputWords_.size(); ++i) outputWords_[i] = kOutputDefaults[i];
  log_ = MakeButton(groups_[1], 0, "Log");
  log_->setToolTip(QStringLiteral("Ctrl+L"));
  connect(log_, &QPushButton::clicked, this, &ControlColumn::logClicked);
  lastReplyText_ = QStringLiteral("last reply %1 s");
  healthTip_ = QStringLiteral("Damaged frames: %1 · skipped bytes: %2 since the link opened");
  for (std::size_t i = 0; i < lampWords_.size(); ++i) lampWords_[i] = kLampDefaults[i];
  switcher_ = MakeButton(groups_[2], 1240, "SWITCH OFF");
  connect(switcher_, &QPushButton::clicked, this, &ControlColumn::switcherClicked);

  // Both lines are empty while no link is up: where the link goes is named
  // after its group, the health line after what it shows.
  NameValueText(*linkWhere_);
  NameValueText(*health_);
  health_->setAccessibleName(QString::fromLatin1(kHealthDefault));
  // Creates genlock_ and syncMode_, so it must run before their accessible names are set below.
  AddFields(context);
  genlock_->setAccessibleName(kSyncListDefaults[0]);
  syncMode_->setAccessibleName(kSyncListDefaults[1]);
  signalSwitch_ = MakeButton(groups_[4], 1573, "Signal Switch");
  connect(signalSwitch_, &QPushButton::clicked, this, &ControlColumn::signalSwitchClicked);

  preview_ = MakeButton(groups_[5], 1564, "Preview");
  videoSettings_ = MakeButton(groups_[5], 0, "Setting");
  connect(preview_, &QPushButton::clicked, this, &ControlColumn::previewClicked);
  connect(videoSettings_, &QPushButton::clicked, this, &ControlColumn::videoSettingsClicked);

  // Held down while pressed: the layers stay locked until it is pressed again.
  lockLayer_ = MakeButton(this, 1604, "Lock Layer");
  lockLayer_->setCheckable(true);
  connect(lockLayer_, &QPushButton::toggled, this, &ControlColumn::layersLockToggled);
  // Pressed while the output screens stay in place; released, they can be
  // dragged (the windows hide meanwhile).
  lockOutput_ = MakeButton(this, 1472, "Lock Output");
  lockOutput_->setCheckable(true);
  // Checked before the toggled connection is made, so construction does not emit
  // outputsLockToggled.
  lockOutput_->setChecked(true);
  connect(lockOutput_, &QPushButton::toggled, this, &ControlColumn::outputsLockToggled);

  english_ = MakeButton(this, 1251, "English");
  chinese_ = MakeButton(this, 1252, QString::fromUtf8("中文"));
  for (QPushButton* b : {english_, chinese_}) b->setCheckable(true);
  english_->setChecked(true);
  // A checkable button has already flipped its state when clicked fires. If Chinese was checked,
  // this is a real change. Otherwise the click just unchecked the current language, and the button
  // is checked again.
  connect(english_, &QPushButton::clicked, this, [this] {
    if (chinese_->isChecked()) {
      SetLanguage(Language::English);
      emit languageChosen(Language::English);
    } else {
      english_->setChecked(true);  // already the language: nothing changes
    }
  });
  connect(chinese_, &QPushButton::clicked, this, [this] {
    if (english_->isChecked()) {
      SetLanguage(Language::Chinese);
      emit languageChosen(Language::Chinese);
    } else {
      chinese_->setChecked(true);
    }
  });
  // Loads the lists and the output lamp from the model, then shows a LAN link that is not
  // answering until the window reports otherwise.
  ShowModel();
  SetLink(true, false, {});
}

void ControlColumn::AddFields(const PageContext& context) {
  const DeviceModel& model = context.model;
  CommandEncoder& encoder = context.encoder;
  Scheduler& ui = context.ui;
  // Both sync lists send SetSyncMode. The first payload byte, 0 for the lock and 1 for the mode,
  // tells them apart.
  genlock_ = &fields_.Add<CDropButton>(
      *groups_[3],
      {.kind = FieldKind::Choice,
       .id = kGenlockListId,
       .place = kFirstLine,
       .entries = EntriesFrom(UiText::FreeRun, model.GenlockLabels),
       .get = [](const DeviceModel& m) { return m.rec.SyncLockMode; },
       .set = [](DeviceModel& m, double v) { m.rec.SyncLockMode = static_cast<int32_t>(v); },
       .send = FieldCommand{CommandType::SetSyncMode, [&model] {
                              // Reads the model when the command is built, after set has stored
                              // the new choice.
                              return std::vector<uint8_t>{0, Byte(model.rec.SyncLockMode)};
                            }}});
  syncMode_ = &fields_.Add<CDropButton>(
      *groups_[3],
      {.kind = FieldKind::Choice,
       .id = kSyncModeListId,
       .place = kSecondLine,
       .entries = EntriesFrom(UiText::SyncAuto, model.SyncModeLabels),
       .get = [](const DeviceModel& m) { return m.rec.SyncMode; },
       .set = [](DeviceModel& m, double v) { m.rec.SyncMode = static_cast<int32_t>(v); },
       .send = FieldCommand{CommandType::SetSyncMode, [&model] {
                              return std::vector<uint8_t>{1, Byte(model.rec.SyncMode)};
                            }}});
  // The board reports its new state only when asked, a moment after the change.
  portSwitch_ = &fields_.Add<CDropButton>(
      *groups_[4],
      {.kind = FieldKind::Choice,
       .id = kPortSwitchListId,
       .place = kFirstLine,
       .entries =
           [](const LanguageTexts& texts) {
             std::vector<CDropList::Entry> entries;
             // Five fixed entries taken only from the language file, with no built-in fallback, so
             // a missing text gives an empty entry.
             for (int i = 0; i < 5; ++i) {
               entries.push_back({texts.Ui(Nth(UiText::FixedToHdmi, i)), i});
             }
             return entries;
           },
       .get = [](const DeviceModel& m) { return m.rec.CmpBoardMode; },
       .set = [](DeviceModel& m, double v) { m.rec.CmpBoardMode = static_cast<int32_t>(v); },
       .send = FieldCommand{CommandType::CompositeBoardCommand,
                            [&model] {
                              return std::vector<uint8_t>{1, Byte(model.rec.CmpBoardMode)};
                            }},
       .after =
           [&encoder, &ui] {
             // About kBoardQueryDelayMs (50 ms) after the mode is sent, the board is asked for its
             // state, since it reports only when queried.
             ui.PostDelayed(kBoardQueryDelayMs, [&encoder] {
               encoder.EncodeAndSend(CommandType::QueryCompositeBoard);
             });
           }});
}

void ControlColumn::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const int w = width();
  int y = 0;
  // Group boxes are placed in column coordinates, while every child set below is placed relative
  // to its own group box.
  for (std::size_t i = 0; i < groups_.size(); ++i) {
    groups_[i]->setGeometry(0, y, w, kGroupHeights[i]);
    y += kGroupHeights[i] + kGap;
  }
  const int inner = w - 20;
  linkKind_->setGeometry(10, 20, inner / 2, 24);
  constexpr int kLogWidth = 44;
  // Starts at 34 to leave room for the lamp that paintEvent draws at x 12–24. With w = 196: inner
  // = 176, width = 176 − 24 − 44 − 4 = 104, so the line ends at 138, 4 px before the Log button at
  // 142.
  linkWhere_->setGeometry(34, 20, inner - 24 - kLogWidth - 4, 24);
  log_->setGeometry(10 + inner - kLogWidth, 19, kLogWidth, 24);
  health_->setGeometry(10, 46, inner, 20);
  // The output lamp shares the link kind's line, on its right half.
  output_->setGeometry(10 + inner / 2 + 24, 20, inner / 2 - 24, 24);
  switcher_->setGeometry(10, 18, inner, 26);
  signalSwitch_->setGeometry(10, 50, inner, 26);
  preview_->setGeometry(10, 18, (inner - kGap) / 2, 26);
  // Two half-width buttons with kGap between them: with inner = 176, both are 84 px wide, the
  // second starting at 102.
  videoSettings_->setGeometry(10 + (inner + kGap) / 2, 18, (inner - kGap) / 2, 26);
  // y is now just below the last group, 446 px with the fixed heights.
  lockLayer_->setGeometry(0, y, (w - kGap) / 2, 28);
  lockOutput_->setGeometry((w + kGap) / 2, y, (w - kGap) / 2, 28);
  y += 28 + kGap;
  english_->setGeometry(0, y, (w - kGap) / 2, 26);
  chinese_->setGeometry((w + kGap) / 2, y, (w - kGap) / 2, 26);
}

void ControlColumn::paintEvent(QPaintEvent*) {
  // The connection lamp sits at the start of the status group's line.
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The label's geometry is relative to its group, so it is moved by the group's position into the
  // column's coordinates, where the painting happens.
  const QRect line = linkWhere_->geometry().translated(groups_[1]->pos());
  const QRect lamp(groups_[1]->x() + 12, line.center().y() - 6, 12, 12);
  p.setPen(colours::kLampRim);
  // Green and Amber get their own colours; any other lamp state is drawn as off.
  p.setBrush(shownLamp_ == LinkLamp::Green   ? colours::kLampOn
             : shownLamp_ == LinkLamp::Amber ? colours::kLampLate
                                             : colours::kLampOff);
  p.drawEllipse(lamp);
  // The output lamp, before its caption.
  const QRect outputLine = output_->geometry().translated(groups_[0]->pos());
  p.setBrush(outputOn_ ? colours::kLampOn : colours::kLampOff);
  p.drawEllipse(QRect(outputLine.x() - 22, outputLine.center().y() - 6, 12, 12));
}

void ControlColumn::SetLink(bool networkMode, bool answering, const QString& where) {
  linkKind_->setText(networkMode ? "LAN" : "COM");
  answering_ = answering;
  linkWhere_->setText(where);
  // The lamp depends on answering_, which was just changed.
  ShowLamp();
}

void ControlColumn::SetHealth(const LinkHealth& health) {
  // Kept so that ApplyLanguage can rebuild the line in a new language, and so that lamp() can
  // judge the amber state.
  healthFigures_ = health;
  // Down, or up with no reply yet: the line and its tooltip go blank.
  if (!health.up || !health.sinceLastReply) {
    health_->clear();
    health_->setToolTip({});
  } else {
    // "RTT" and "ms" read the same in every language.
    const QString trip = health.roundTrip ? QStringLiteral("RTT %1 ms")
                                                .arg(health.roundTrip->count() / 1000.0, 0, 'f',
                                                     health.roundTrip->count() < 10000 ? 1 : 0)
                                          : QStringLiteral("RTT – ms");
    // Shown with one decimal: 1500 gives "last reply 1.5 s" with the English text.
    const double since = health.sinceLastReply->count() / 1000.0;
    health_->setText(trip + QStringLiteral(" · ") + lastReplyText_.arg(since, 0, 'f', 1));
    health_->setToolTip(healthTip_.arg(health.badFrames).arg(health.skippedBytes));
  }
  // Copied after both branches, so the description is cleared along with the tooltip.
  health_->setAccessibleDescription(health_->toolTip());
  // Called last, because the lamp's amber state depends on the health figures just stored.
  ShowLamp();
}

void ControlColumn::ShowLamp() {
  const LinkLamp now = lamp();
  // The description is set on every call, since the words may have just changed language, but a
  // repaint happens only when the lamp changes.
  linkWhere_->setAccessibleDescription(lampWords_[static_cast<std::size_t>(now)]);
  if (now == shownLamp_) return;
  shownLamp_ = now;
  update();
}

void ControlColumn::ShowOutputLamp() {
  const bool on = model_.rec.OutputFlag31 != 0;
  // Any non-zero flag counts as on. As with the link lamp, the description always follows and the
  // repaint only on a change.
  output_->setAccessibleDescription(outputWords_[on ? 1 : 0]);
  if (on == outputOn_) return;
  outputOn_ = on;
  update();
}

void ControlColumn::SetSwitcher(bool on, const QString& text) {
  switcher_->setText(text);
  switcher_->setProperty("on", on);
}

void ControlColumn::ShowModel() {
  fields_.Refresh();
  ShowOutputLamp();
  // Without a composite board there is nothing to switch.
  groups_[4]->setEnabled(model_.CompositeBoardActive());
}

void ControlColumn::RefillPortSwitch() {
  fields_.RefillEntries();
}

void ControlColumn::SetLanguage(Language language) {
  // Sets the check states only. setChecked does not emit clicked, so languageChosen stays silent.
  english_->setChecked(language == Language::English);
  chinese_->setChecked(language == Language::Chinese);
}

void ControlColumn::ApplyLanguage(const LanguageTexts& texts) {
  for (std::size_t i = 0; i < groups_.size(); ++i) {
    const QString caption = texts.Ui(kGroupCaptions[i]);
    // An empty caption in the language file keeps the caption the group has now.
    if (!caption.isEmpty()) groups_[i]->SetCaption(caption);
  }
  if (const QString setting = texts.Ui(UiText::Setting); !setting.isEmpty()) {
    videoSettings_->setText(setting);
  }
  log_->setText(texts.Lookup("IDS_LOG", "Log"));
  lastReplyText_ = texts.Lookup("IDS_LINK_LAST_REPLY", "last reply %1 s");
  healthTip_ = texts.Lookup("IDS_LINK_HEALTH_TIP",
                            "Damaged frames: %1 · skipped bytes: %2 since the link opened");
  for (std::size_t i = 0; i < lampWords_.size(); ++i) {
    lampWords_[i] = texts.Lookup(kLampKeys[i], kLampDefaults[i]);
  }
  genlock_->setAccessibleName(texts.Lookup(kSyncListKeys[0], kSyncListDefaults[0]));
  syncMode_->setAccessibleName(texts.Lookup(kSyncListKeys[1], kSyncListDefaults[1]));
  output_->setText(texts.Lookup(kOutputKey, kOutputDefault));
  for (std::size_t i = 0; i < outputWords_.size(); ++i) {
    outputWords_[i] = texts.Lookup(kOutputKeys[i], kOutputDefaults[i]);
  }
  // These calls re-apply the accessible descriptions and the health line with the words just
  // loaded.
  ShowOutputLamp();
  health_->setAccessibleName(texts.Lookup(kHealthKey, kHealthDefault));
  SetHealth(healthFigures_);
  fields_.RefillEntries();
}

}  // namespace qv
