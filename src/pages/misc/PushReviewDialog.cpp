/*
 * Builds the modal review shown before the configuration is sent. The constructor compares the
 * processor's last reported record with the model's record and sizes the window. It then lays out
 * the summary, the list, the feathering note and the buttons, and Fill writes the summary and
 * groups the changes into the tree. Every button ends in Decide or in reject, and each of these
 * emits decided once. With WA_DeleteOnClose set, the dialog removes itself after that.
 */
#include "pages/misc/PushReviewDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <array>

#include "link/DeviceModel.h"
#include "widgets/LanguageTexts.h"

namespace qv {

namespace {

// Pairs a language-file key with the English text that Say passes to Lookup as its fallback.
struct Text {
  const char* key;
  const char* fallback;
};

// Holds one title per ConfigurationDiff group and is indexed by the group's value, so its order
// must follow the group enumeration.
constexpr std::array<Text, ConfigurationDiff::kGroupCount> kGroups = {{
    {"IDS_REVIEW_OUTPUT", "Output"},
    {"IDS_REVIEW_WINDOWS", "Windows"},
    {"IDS_REVIEW_PICTURE", "Picture"},
    {"IDS_REVIEW_CROP", "Crop"},
    {"IDS_REVIEW_INPUTS", "Inputs"},
    {"IDS_REVIEW_MOSAIC", "Mosaic"},
    {"IDS_REVIEW_KEYERS", "Keyers"},
    {"IDS_REVIEW_SWITCHER", "Switcher"},
    {"IDS_REVIEW_EDID", "EDID"},
    {"IDS_REVIEW_TASKS", "Tasks"},
    {"IDS_REVIEW_LOGOS", "Logos"},
    {"IDS_REVIEW_LOOPOUT", "Loop Out"},
    {"IDS_REVIEW_SYNC", "Sync"},
    {"IDS_REVIEW_BOARD", "Composite Board"},
}};
// A group with more changes than this starts collapsed. For example, 13 crop changes show only the
// heading "Crop (13)".
constexpr int kExpandedAtMost = 12;
constexpr Text kTitle = {"IDS_REVIEW_TITLE", "What Will Change"};
// Fill replaces %1 with changes_.size().
constexpr Text kCount = {"IDS_REVIEW_COUNT",
                         "Sending this configuration changes %1 values on the processor:"};
constexpr Text kNone = {"IDS_REVIEW_NONE",
                        "The configuration matches what the processor reported: no value changes."};
constexpr Text kUnread = {"IDS_REVIEW_UNREAD",
                          "The console has not read the processor's state yet, so it cannot show "
                          "what sending would change. Read it first?"};
constexpr Text kFeather = {"IDS_REVIEW_FEATHER",
                           "Feathering is switched off before the configuration is sent."};
constexpr Text kPush = {"IDS_REVIEW_PUSH", "Push"};
constexpr Text kCancel = {"IDS_REVIEW_CANCEL", "Cancel"};
constexpr Text kReadFirst = {"IDS_REVIEW_READ", "Read First"};

QString Say(const LanguageTexts& texts, const Text& text) {
  return texts.Lookup(text.key, text.fallback);
}

}  // namespace

PushReviewDialog::PushReviewDialog(const DeviceModel& model, const LanguageTexts& texts,
                                   QWidget* parent)
    : QDialog(parent) {
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(true);
  const DeviceStatusRecord* processor = model.ProcessorRecord();
  comparable_ = processor != nullptr;
  // Runs only when a processor record exists. Otherwise changes_ stays empty and comparable_ stays
  // false, which decides the texts and buttons below.
  if (comparable_) changes_ = ConfigurationDiff::Compare(*processor, model.rec);
  setWindowTitle(Say(texts, kTitle));
  // The window is tall only when there is a list to show; the unread and no-change cases hold a
  // single sentence.
  resize(560, comparable_ && !changes_.empty() ? 460 : 180);

  auto* layout = new QVBoxLayout(this);
  summary_ = new QLabel(this);
  summary_->setWordWrap(true);
  layout->addWidget(summary_);
  list_ = new QTreeWidget(this);
  list_->setHeaderHidden(true);
  list_->setAccessibleName(Say(texts, kTitle));
  layout->addWidget(list_, 1);
  auto* feather = new QLabel(Say(texts, kFeather), this);
  feather->setWordWrap(true);
  layout->addWidget(feather);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  if (!comparable_) {
    // Read First exists only when there is nothing to compare with, which is why the header's
    // accessor can return null.
    readFirst_ = new QPushButton(Say(texts, kReadFirst), this);
    buttons->addWidget(readFirst_);
    connect(readFirst_, &QPushButton::clicked, this, [this] { Decide(Decision::ReadFirst); });
  }
  push_ = new QPushButton(Say(texts, kPush), this);
  cancel_ = new QPushButton(Say(texts, kCancel), this);
  buttons->addWidget(push_);
  buttons->addWidget(cancel_);
  layout->addLayout(buttons);
  connect(push_, &QPushButton::clicked, this, [this] { Decide(Decision::Push); });
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  // Esc and the title bar's close button cancel too.
  connect(this, &QDialog::rejected, this, [this] { emit decided(Decision::Cancel); });
  // Nothing goes out by a stray Enter.
  (readFirst_ ? readFirst_ : cancel_)->setDefault(true);
  // Runs after every widget exists, because it writes summary_ and may hide list_, and the stretch
  // below depends on that.
  Fill(texts);
  // Without a list, the texts stand together above the buttons.
  if (list_->isHidden()) layout->insertStretch(layout->count() - 1, 1);
}

void PushReviewDialog::Fill(const LanguageTexts& texts) {
  if (!comparable_) {
    summary_->setText(Say(texts, kUnread));
    list_->hide();
    return;
  }
  if (changes_.empty()) {
    summary_->setText(Say(texts, kNone));
    list_->hide();
    return;
  }
  summary_->setText(Say(texts, kCount).arg(changes_.size()));
  QTreeWidgetItem* group = nullptr;
  int groupCount = 0;
  // Appends the finished group's count to its heading and sets whether it starts expanded. For
  // example, "Crop" with 3 changes becomes "Crop (3)" and stays open.
  const auto closeGroup = [&] {
    if (!group) return;
    group->setText(0, group->text(0) + QString(" (%1)").arg(groupCount));
    // A long group (crop limits a file corrects, say) would push the few
    // changes an operator looks for out of sight; its count stands for it.
    group->setExpanded(groupCount <= kExpandedAtMost);
  };
  for (std::size_t i = 0; i < changes_.size(); ++i) {
    const ConfigurationDiff::Change& c = changes_[i];
    // A heading starts whenever the group differs from the previous change's. Equal groups
    // therefore need to be adjacent in changes_ to share one heading.
    if (i == 0 || c.group != changes_[i - 1].group) {
      closeGroup();
      // c.group indexes kGroups, so each group value must be below kGroupCount.
      group = new QTreeWidgetItem(list_, {Say(texts, kGroups[static_cast<std::size_t>(c.group)])});
      groupCount = 0;
    }
    // Each row reads "key: processor value → project value", going from what the processor has now
    // to what sending would put there.
    new QTreeWidgetItem(group, {QString::fromStdString(c.key + ": " + c.processorValue) +
                                QString::fromUtf8(" → ") + QString::fromStdString(c.projectValue)});
    ++groupCount;
  }
  closeGroup();
}

// Emits before accepting, so receivers get the decision while the dialog still stands. accept does
// not emit rejected, so no extra Cancel follows.
void PushReviewDialog::Decide(Decision decision) {
  emit decided(decision);
  accept();
}

}  // namespace qv
