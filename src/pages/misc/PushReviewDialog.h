#pragma once
// Asked before the whole configuration goes to the processor: what would
// change there, key by key and grouped as the pages are, with Push and
// Cancel. Without a state read from the processor there is nothing to compare
// with; the dialog says so and offers to read it first.

#include <QDialog>
#include <vector>

#include "project/ConfigurationDiff.h"

class QLabel;
class QPushButton;
class QTreeWidget;

namespace qv {

struct DeviceModel;
class LanguageTexts;

class PushReviewDialog final : public QDialog {
  Q_OBJECT

 public:
  enum class Decision { Cancel, Push, ReadFirst };

  // Compares what `model` holds with what the processor last reported. The
  // dialog deletes itself once decided.
  PushReviewDialog(const DeviceModel& model, const LanguageTexts& texts, QWidget* parent);

  const std::vector<ConfigurationDiff::Change>& changes() const { return changes_; }
  bool comparable() const { return comparable_; }
  QPushButton& pushButton() const { return *push_; }
  QPushButton& cancelButton() const { return *cancel_; }
  // Null when there is a state to compare with.
  QPushButton* readFirstButton() const { return readFirst_; }
  const QTreeWidget& list() const { return *list_; }

 signals:
  void decided(Decision decision);

 private:
  void Fill(const LanguageTexts& texts);
  void Decide(Decision decision);

  bool comparable_ = false;
  std::vector<ConfigurationDiff::Change> changes_;
  QLabel* summary_ = nullptr;
  QTreeWidget* list_ = nullptr;
  QPushButton* push_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* readFirst_ = nullptr;
};

}  // namespace qv
