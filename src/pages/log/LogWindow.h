#pragma once
// The diagnostics log on screen: a live table of what went over the link and
// what the console said, with a text and source filter, pause, copying the
// selected rows, and export of the whole log to a text file.

#include <QDialog>
#include <QTimer>

#include "pages/log/LogTableModel.h"
#include "widgets/Prompts.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace qv {

class LanguageTexts;

class LogWindow final : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kPullIntervalMs = 200;

  // `prompts` answers the export's file choice and tells of a failed export.
  LogWindow(DiagnosticsLog& log, const Prompts& prompts, QWidget* parent = nullptr);

  void ApplyLanguage(const LanguageTexts& texts);
  // Takes in what the log got since the last time; the timer calls it.
  void Pull();
  void CopySelection();
  void Export();

  QTableView& table() { return *table_; }
  QLineEdit& filterText() { return *filterText_; }
  QComboBox& sourceChoice() { return *source_; }
  QPushButton& pauseButton() { return *pause_; }
  QPushButton& exportButton() { return *export_; }
  const LogFilter& shown() const { return filter_; }

 private:
  void ShowCounts();

  DiagnosticsLog& log_;
  const Prompts& prompts_;
  LogTableModel model_;
  LogFilter filter_;
  QTimer pullTimer_;
  QLineEdit* filterText_ = nullptr;
  QComboBox* source_ = nullptr;
  QPushButton* pause_ = nullptr;
  QPushButton* copy_ = nullptr;
  QPushButton* export_ = nullptr;
  QTableView* table_ = nullptr;
  QLabel* filterLabel_ = nullptr;
  QLabel* sourceLabel_ = nullptr;
  QLabel* counts_ = nullptr;
  QString countsText_, exportFailedText_;
};

}  // namespace qv
