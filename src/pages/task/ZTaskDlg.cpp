/*
 * Shows the processor's clock beside the computer's and edits the processor's timed tasks, each
 * with a date, time, option and preset. The constructor builds the clock, schedule and task
 * groups, then installs a monotonic timer and the wall clock through SetClocks, and a QTimer calls
 * Tick every kTickMs. Tick shows local time, advances the MachineClock and asks the processor for
 * its clock when the computer's clock jumps. Replies reach OnReply, which reloads the MachineClock
 * from model_.DeviceClock or redraws the switch, presets and chosen task. Edits and reads go
 * through TaskControl (control_), and operator actions return early while PageFields::Closed is
 * true.
 */
#include "pages/task/ZTaskDlg.h"

#include <QDateEdit>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>
#include <memory>

#include "widgets/AccessibleName.h"
#include "widgets/AppStyleSheet.h"
#include "widgets/CDropButton.h"
#include "widgets/CGdipButton.h"
#include "widgets/CSxGroupBox.h"
#include "widgets/ChoiceButtons.h"
#include "widgets/ControlId.h"
#include "widgets/LanguageTexts.h"
#include "widgets/PageFields.h"

namespace qv {

namespace {

using Option = TaskControl::Option;

// The same kOnOff value is used by the VGA page's ON/OFF switches.
constexpr int kMachineTime = 1900, kDateLabel = 1901, kLocalDate = 1902, kDateOrder = 1903,
              kTimeLabel = 1904, kLocalTime = 1905, kSync = 1906, kOnOff = 1165,
              kFirstTaskButton = 1908, kTimeSetting = 1918, kDatePicker = 1919, kTimePicker = 1920,
              kOptionLabel = 1921, kPresetLabel = 1925, kPresetList = 1926, kConfirm = 1927;

// Confirm casts options_->selected() straight to TaskControl::Option, and ShowTask hands an Option
// back to Select, so these choices must stay in step with that enum.
constexpr std::array<ChoiceButtons::Choice, 3> kOptions = {{
    {1922, "Not Use"},
    {1923, "Once"},
    {1924, "Every Day"},
}};

// The processor counts years after 2000 in a byte: the pickers reach as far.
const QDate kFirstDate(2000, 1, 1);
// 2255 is 2000 + 255, the largest byte; OnReply adds 2000 back to DeviceClock[0].
const QDate kLastDate(2255, 12, 31);

// Splits a local date-time into CivilTime with the full year, in the same field order that Confirm
// and OnReply fill by braces.
CivilTime CivilOf(const QDateTime& t) {
  const QDate d = t.date();
  const QTime c = t.time();
  return {d.year(), d.month(), d.day(), c.hour(), c.minute(), c.second()};
}

}  // namespace

// The Build steps come first because SetClocks ticks at once into the clock labels, and MarkTasks
// walks taskButtons_.
ZTaskDlg::ZTaskDlg(const PageContext& context, QWidget* parent)
    : ZBaseDialog(kTemplateId, kNoTitle, parent),
      encoder_(context.encoder),
      model_(context.model),
      texts_(context.texts),
      control_(context.encoder) {
  setFixedSize(kWidth, kHeight);
  BuildClocks();
  BuildSchedule();
  BuildTaskEdit();
  // Held by shared_ptr so the lambda copied into Clocks keeps the timer alive; it yields
  // milliseconds since this start.
  auto monotonic = std::make_shared<QElapsedTimer>();
  monotonic->start();
  SetClocks(
      {[monotonic] { return monotonic->elapsed(); }, [] { return QDateTime::currentDateTime(); }});
  // The picker shows today until ShowTask writes a task's date into it.
  date_->setDate(QDate::currentDate());
  timer_.setInterval(kTickMs);
  connect(&timer_, &QTimer::timeout, this, &ZTaskDlg::Tick);
  timer_.start();
  // The tasks show once the processor is read; until then the date is today's.
  MarkPresets();
  MarkTasks();
  hide();
}

// Replaces both clock sources and starts the MachineClock afresh, then ticks once so the labels
// fill without waiting a full interval.
void ZTaskDlg::SetClocks(Clocks clocks) {
  clocks_ = std::move(clocks);
  // Readings of two clocks do not compare: the time is asked for again.
  clock_ = MachineClock();
  Tick();
}

void ZTaskDlg::BuildClocks() {
  dateTimeGroup_ = new CSxGroupBox(texts_.Ui(UiText::DateAndTime), this);
  dateTimeGroup_->setGeometry(8, 8, kWidth - 16, 150);
  CSxGroupBox& g = *dateTimeGroup_;

  machineGroup_ = new CSxGroupBox(texts_.Ui(UiText::MachineTime), &g);
  machineGroup_->setGeometry(12, 24, 310, 70);
  machineTime_ = MakeControl<QLabel>(machineGroup_, kMachineTime, QRect(12, 28, 286, 28));
  QFont big = machineTime_->font();
  big.setPointSizeF(big.pointSizeF() * 1.3);
  big.setBold(true);
  machineTime_->setFont(big);

  localGroup_ = new CSxGroupBox(texts_.Ui(UiText::LocalTime), &g);
  // The local group starts at x = 334 and stops 12 px short of the outer group's right edge, whose
  // width is kWidth - 16.
  localGroup_->setGeometry(334, 24, kWidth - 16 - 334 - 12, 112);
  CSxGroupBox& local = *localGroup_;
  QLabel* dateLabel = MakeLabel(&local, kDateLabel, "Date :", QRect(12, 30, 60, 26));
  localDate_ = MakeControl<QLabel>(&local, kLocalDate, QRect(74, 30, 110, 26));
  MakeLabel(&local, kDateOrder, "(Y/M/D)", QRect(190, 30, 100, 26));
  QLabel* timeLabel = MakeLabel(&local, kTimeLabel, "Time :", QRect(12, 68, 60, 26));
  localTime_ = MakeControl<QLabel>(&local, kLocalTime, QRect(74, 68, 110, 26));
  // The clocks are empty until their first tick.
  SetAccessibleLabel(*localDate_, dateLabel);
  SetAccessibleLabel(*localTime_, timeLabel);
  for (QLabel* text : {machineTime_, localDate_, localTime_}) NameValueText(*text);

  QPushButton* sync = MakeButton(&g, kSync, "SYNC", QRect(12, 106, 110, 30));
  connect(sync, &QPushButton::clicked, this, &ZTaskDlg::Sync);
}

void ZTaskDlg::BuildSchedule() {
  scheduleGroup_ = new CSxGroupBox(texts_.Ui(UiText::Schedule), this);
  scheduleGroup_->setGeometry(8, 166, kWidth - 16, 64);
  schedule_ = new CGdipButton(QStringLiteral("ON/OFF"), scheduleGroup_);
  SetControlId(*schedule_, kOnOff);
  schedule_->setGeometry(12, 28, 90, 26);
  connect(schedule_, &CGdipButton::clicked, this, &ZTaskDlg::SwitchSchedule);
  NameSwitch();
}

void ZTaskDlg::BuildTaskEdit() {
  taskGroup_ = new CSxGroupBox(texts_.Ui(UiText::TaskEdit), this);
  taskGroup_->setGeometry(8, 238, kWidth - 16, kHeight - 238 - 8);
  CSxGroupBox& g = *taskGroup_;
  // Button t sits at x = 12 + 66 t (t = 2 gives 144) and has id kFirstTaskButton + t; its checked
  // state is set by MarkTasks, not by the click alone.
  for (int t = 0; t < kTaskCount; ++t) {
    QPushButton* b = MakeButton(&g, kFirstTaskButton + t, QString::number(t + 1),
                                QRect(12 + 66 * t, 28, 58, 28));
    b->setCheckable(true);
    // t is captured by value, so each button picks its own task.
    connect(b, &QPushButton::clicked, this, [this, t] { ChooseTask(t); });
    taskButtons_[static_cast<std::size_t>(t)] = b;
  }

  MakeLabel(&g, kTimeSetting, "Time Setting", QRect(12, 70, 110, 26));
  QLabel* dateLabel = MakeLabel(&g, kDateLabel, "Date :", QRect(126, 70, 50, 26));
  date_ = MakeControl<QDateEdit>(&g, kDatePicker, QRect(178, 70, 130, 26));
  date_->setDateRange(kFirstDate, kLastDate);
  date_->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
  date_->setCalendarPopup(true);
  dateLabel->setBuddy(date_);
  QLabel* timeLabel = MakeLabel(&g, kTimeLabel, "Time :", QRect(322, 70, 50, 26));
  time_ = MakeControl<QTimeEdit>(&g, kTimePicker, QRect(374, 70, 110, 26));
  time_->setDisplayFormat(QStringLiteral("HH:mm:ss"));
  // Typed, or stepped with the arrow keys and the wheel, as the numeric fields are.
  time_->setButtonSymbols(QAbstractSpinBox::NoButtons);
  timeLabel->setBuddy(time_);

  MakeLabel(&g, kOptionLabel, "Task Option", QRect(12, 108, 110, 28));
  options_ = new ChoiceButtons(kOptions, 3, &g);
  options_->setGeometry(126, 108, 358, 28);

  QLabel* presetLabel = MakeLabel(&g, kPresetLabel, "Preset", QRect(12, 146, 110, 26));
  presets_ = MakeControl<CDropButton>(&g, kPresetList, QRect(126, 146, 100, 26));
  // Entries are labelled 1..kPresetCount but carry values 0..kPresetCount-1; Confirm sends the
  // value, ShowTask selects by it, and MarkPresets greys by the same index.
  for (int n = 0; n < kPresetCount; ++n) presets_->AddEntry(QString::number(n + 1), n);
  presetLabel->setBuddy(presets_);

  QPushButton* confirm = MakeButton(&g, kConfirm, "Confirm", QRect(374, 146, 110, 28));
  connect(confirm, &QPushButton::clicked, this, &ZTaskDlg::Confirm);
}

// Does nothing until SetClocks has set both functions. Advance takes the monotonic reading and the
// wall time in milliseconds since the epoch, and returns the processor time to show, if any, and
// whether to ask the processor.
void ZTaskDlg::Tick() {
  if (!clocks_.now || !clocks_.monotonicMs) return;
  const QDateTime now = clocks_.now();
  ShowLocalTime(now);
  const MachineClock::Tick tick = clock_.Advance(clocks_.monotonicMs(), now.toMSecsSinceEpoch());
  if (tick.shown) ShowMachineTime(*tick.shown);
  // The computer's clock jumped: the processor's own clock says where it is.
  if (tick.ask) encoder_.EncodeAndSend(CommandType::TaskCommand, {0});
}

void ZTaskDlg::ShowLocalTime(const QDateTime& now) {
  const QDate d = now.date();
  const QTime t = now.time();
  // Month and day are padded to two digits, so month 3 shows as "03".
  localDate_->setText(QStringLiteral("%1/%2/%3")
                          .arg(d.year())
                          .arg(d.month(), 2, 10, QChar('0'))
                          .arg(d.day(), 2, 10, QChar('0')));
  localTime_->setText(t.toString(QStringLiteral("HH:mm:ss")));
}

void ZTaskDlg::ShowMachineTime(const CivilTime& time) {
  // Only the time of day is padded: month 3, day 7, hour 9 shows as ".../3/7 09:...".
  machineTime_->setText(QStringLiteral("%1/%2/%3 %4:%5:%6")
                            .arg(time.year)
                            .arg(time.month)
                            .arg(time.day)
                            .arg(time.hour, 2, 10, QChar('0'))
                            .arg(time.minute, 2, 10, QChar('0'))
                            .arg(time.second, 2, 10, QChar('0')));
}

// Forget comes before sending so the next Tick does not extrapolate from the processor's old
// reading; the computer's local time is sent with the full year.
void ZTaskDlg::Sync() {
  if (PageFields::Closed(*this)) return;
  clock_.Forget();
  control_.Sync(CivilOf(clocks_.now()));
}

void ZTaskDlg::SwitchSchedule(bool on) {
  if (PageFields::Closed(*this)) return;
  control_.SetSchedule(on);
}

void ZTaskDlg::ChooseTask(int t) {
  // Out-of-range indexes are ignored and leave task_ as it was.
  if (t < 0 || t >= kTaskCount) return;
  task_ = t;
  ShowTask();
}

// Copies what control_ holds for task_ into the pickers, the preset list and the option buttons,
// then remarks the task buttons.
void ZTaskDlg::ShowTask() {
  const TaskControl::Shown s = control_.Show(task_);
  date_->setDate(QDate(s.when.year, s.when.month, s.when.day));
  time_->setTime(QTime(s.when.hour, s.when.minute, s.when.second));
  presets_->SelectByValue(s.preset);
  options_->Select(s.option);
  MarkTasks();
}

void ZTaskDlg::MarkTasks() {
  for (int t = 0; t < kTaskCount; ++t) {
    QPushButton& b = *taskButtons_[static_cast<std::size_t>(t)];
    b.setChecked(t == task_);
    // "stored" is a dynamic property for the style sheet; Repolish is needed for the new value to
    // restyle the button.
    b.setProperty("stored", control_.InUse(t));
    Repolish(b);
  }
}

void ZTaskDlg::MarkPresets() {
  // A preset whose PresetValid entry is 0 is greyed.
  for (int n = 0; n < kPresetCount; ++n) presets_->SetGreyed(n, model_.PresetValid[n] == 0);
}

void ZTaskDlg::Confirm() {
  if (PageFields::Closed(*this)) return;
  const QDate d = date_->date();
  const QTime t = time_->time();
  const int chosen = options_->selected();
  // A negative selection means no option is chosen and is sent as nullopt; with no preset
  // selected, preset 0 is sent.
  const std::optional<Option> option =
      chosen >= 0 ? std::optional<Option>(static_cast<Option>(chosen)) : std::nullopt;
  const int preset =
      presets_->selectedIndex() >= 0 ? presets_->entry(presets_->selectedIndex()).value : 0;
  control_.Confirm(task_, {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()}, option,
                   preset);
  // Remarks the buttons so a newly stored task shows as in use.
  MarkTasks();
}

void ZTaskDlg::OnReply(ReplyKind kind, int) {
  switch (kind) {
    case ReplyKind::ClockReply:
      // Restarts the MachineClock from the processor's reading at the current monotonic time, so
      // later ticks count on from there.
      clock_.Reload(model_.DeviceClock, clocks_.monotonicMs());
      // DeviceClock[0] holds years after 2000; e.g. 24 shows as 2024.
      ShowMachineTime({2000 + model_.DeviceClock[0], model_.DeviceClock[1], model_.DeviceClock[2],
                       model_.DeviceClock[3], model_.DeviceClock[4], model_.DeviceClock[5]});
      break;
    case ReplyKind::FullStateReply:
      MarkPresets();
      // A full state also carries the task data, so it goes on to the task handling below.
      [[fallthrough]];
    case ReplyKind::TaskReply:
      // Any nonzero TaskStatus shows the schedule switch as on.
      schedule_->SetState(model_.rec.TaskStatus != 0);
      ShowTask();
      break;
    case ReplyKind::PresetFlagsReply:
      MarkPresets();
      // The chosen task's preset may have just become valid or invalid, so it is shown again.
      ShowTask();
      break;
    default:
      break;
  }
}

void ZTaskDlg::showEvent(QShowEvent* event) {
  ZBaseDialog::showEvent(event);
  // Fills the local clock at once rather than on the next tick.
  ShowLocalTime(clocks_.now());
  // A preset saved meanwhile can be chosen.
  MarkPresets();
}

// "ON/OFF" reads as the switch of its group.
void ZTaskDlg::NameSwitch() {
  schedule_->setAccessibleName(scheduleGroup_->caption());
}

// NameSwitch runs after the captions change so the switch's accessible name follows the new
// language.
void ZTaskDlg::ApplyLanguage(const LanguageTexts& texts) {
  ZBaseDialog::ApplyLanguage(texts);
  dateTimeGroup_->SetCaption(texts.Ui(UiText::DateAndTime));
  machineGroup_->SetCaption(texts.Ui(UiText::MachineTime));
  localGroup_->SetCaption(texts.Ui(UiText::LocalTime));
  scheduleGroup_->SetCaption(texts.Ui(UiText::Schedule));
  taskGroup_->SetCaption(texts.Ui(UiText::TaskEdit));
  NameSwitch();
}

}  // namespace qv
