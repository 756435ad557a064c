/*
 * Builds the non-modal log dialog around a LogTableModel seen through a LogFilter. A timer pulls
 * new log entries into the model every kPullIntervalMs unless Pause is checked. The filter field
 * and the source list feed the filter. Copy and the copy shortcut put the selected rows on the
 * clipboard in log order. Export asks prompts_ for a path and has the log write itself there.
 * ApplyLanguage refreshes every text, including the counts line.
 */
#include "pages/log/LogWindow.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include "widgets/LanguageTexts.h"

namespace qv {

namespace {

// The source list's entries after "All", in Source order, with their keys.
constexpr std::array<const char*, DiagnosticsLog::kSourceCount> kSourceKeys = {
    "IDS_LOG_SENT", "IDS_LOG_RECEIVED", "IDS_LOG_LINK", "IDS_LOG_CONSOLE", "IDS_LOG_VIDEO"};
constexpr std::array<const char*, DiagnosticsLog::kSourceCount> kSourceDefaults = {
    "Sent", "Received", "Link", "Console", "Video"};

// A label that names the control beside it: assistive technology takes a
// control's name from its buddy label.
QLabel* LabelFor(QWidget* control, const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setBuddy(control);
  return label;
}

}  // namespace

// The table keeps as many rows as the log's default capacity.
LogWindow::LogWindow(DiagnosticsLog& log, const Prompts& prompts, QWidget* parent)
    : QDialog(parent),
      log_(log),
      prompts_(prompts),
      model_(log, DiagnosticsLog::kDefaultCapacity) {
  setObjectName("logWindow");
  setWindowTitle(QStringLiteral("Diagnostics Log"));
  setAccessibleName(windowTitle());
  setModal(false);
  resize(900, 520);

  filterText_ = new QLineEdit(this);
  filterLabel_ = LabelFor(filterText_, QStringLiteral("Filter"), this);
  source_ = new QComboBox(this);
  // Each item's data is the source number LogFilter::SetSource takes, with -1 for All at index 0;
  // ApplyLanguage relies on source i sitting at index i + 1.
  source_->addItem(QStringLiteral("All"), -1);
  for (int i = 0; i < DiagnosticsLog::kSourceCount; ++i) source_->addItem(kSourceDefaults[i], i);
  sourceLabel_ = LabelFor(source_, QStringLiteral("Source"), this);
  pause_ = new QPushButton(QStringLiteral("Pause"), this);
  pause_->setCheckable(true);
  copy_ = new QPushButton(QStringLiteral("Copy"), this);
  export_ = new QPushButton(QStringLiteral("Export…"), this);

  filter_.setSourceModel(&model_);
  table_ = new QTableView(this);
  table_->setAccessibleName(QStringLiteral("Log"));
  table_->setModel(&filter_);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  table_->setWordWrap(false);
  table_->verticalHeader()->hide();
  table_->verticalHeader()->setDefaultSectionSize(20);
  table_->horizontalHeader()->setStretchLastSection(true);
  table_->setColumnWidth(LogTableModel::kTime, 110);
  table_->setColumnWidth(LogTableModel::kSource, 80);
  // The shortcut action is owned by the table and added to it, and it runs the same CopySelection
  // as the Copy button.
  auto* copyAction = new QAction(table_);
  copyAction->setShortcut(QKeySequence::Copy);
  table_->addAction(copyAction);
  connect(copyAction, &QAction::triggered, this, &LogWindow::CopySelection);

  counts_ = new QLabel(this);
  counts_->setObjectName("logCounts");
  // These are kept as templates: ShowCounts and Export fill in their placeholders with arg.
  countsText_ = QStringLiteral("%1 entries shown · %2 older entries let go");
  exportFailedText_ = QStringLiteral("The log could not be exported: %1");

  auto* bar = new QHBoxLayout;
  bar->addWidget(filterLabel_);
  bar->addWidget(filterText_, 1);
  bar->addWidget(sourceLabel_);
  bar->addWidget(source_);
  bar->addWidget(pause_);
  bar->addWidget(copy_);
  bar->addWidget(export_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addWidget(table_, 1);
  layout->addWidget(counts_);

  connect(filterText_, &QLineEdit::textChanged, this, [this](const QString& text) {
    filter_.SetText(text);
    ShowCounts();
  });
  connect(source_, &QComboBox::currentIndexChanged, this, [this] {
    filter_.SetSource(source_->currentData().toInt());
    ShowCounts();
  });
  // Unpausing pulls at once, so the table catches up without waiting for the next tick.
  connect(pause_, &QPushButton::toggled, this, [this](bool paused) {
    if (!paused) Pull();
  });
  connect(copy_, &QPushButton::clicked, this, &LogWindow::CopySelection);
  connect(export_, &QPushButton::clicked, this, &LogWindow::Export);
  pullTimer_.setInterval(kPullIntervalMs);
  connect(&pullTimer_, &QTimer::timeout, this, &LogWindow::Pull);
  pullTimer_.start();
  // A first pull fills the table before the timer's first tick.
  Pull();
}

void LogWindow::ApplyLanguage(const LanguageTexts& texts) {
  setWindowTitle(texts.Lookup("IDS_LOG_TITLE", "Diagnostics Log"));
  setAccessibleName(windowTitle());
  filterLabel_->setText(texts.Lookup("IDS_LOG_FILTER", "Filter"));
  sourceLabel_->setText(texts.Lookup("IDS_LOG_SOURCE", "Source"));
  source_->setItemText(0, texts.Lookup("IDS_LOG_ALL", "All"));
  std::array<QString, DiagnosticsLog::kSourceCount> names;
  for (int i = 0; i < DiagnosticsLog::kSourceCount; ++i) {
    names[i] = texts.Lookup(kSourceKeys[i], kSourceDefaults[i]);
    source_->setItemText(i + 1, names[i]);
  }
  model_.SetSourceNames(names);
  // The Source column header takes the same translated text as the source label.
  model_.SetHeaders({texts.Lookup("IDS_LOG_TIME", "Time"), sourceLabel_->text(),
                     texts.Lookup("IDS_LOG_ENTRY", "Entry")});
  pause_->setText(texts.Lookup("IDS_LOG_PAUSE", "Pause"));
  copy_->setText(texts.Lookup("IDS_LOG_COPY", "Copy"));
  export_->setText(texts.Lookup("IDS_LOG_EXPORT", "Export…"));
  table_->setAccessibleName(texts.Lookup("IDS_LOG", "Log"));
  countsText_ = texts.Lookup("IDS_LOG_COUNTS", "%1 entries shown · %2 older entries let go");
  exportFailedText_ = texts.Lookup("IDS_LOG_EXPORT_FAILED", "The log could not be exported: %1");
  ShowCounts();
}

void LogWindow::Pull() {
  // While paused the model is not touched; the timer keeps firing and each tick returns here.
  if (pause_->isChecked()) return;
  QScrollBar* bar = table_->verticalScrollBar();
  // Follows the newest rows unless the operator scrolled up to read.
  const bool following = bar->value() == bar->maximum();
  // Whether to follow is decided before the rows change, because the new rows raise the scroll
  // bar's maximum.
  model_.Pull();
  if (following) table_->scrollToBottom();
  ShowCounts();
}

void LogWindow::ShowCounts() {
  // The first count is the rows the filter lets through, not all the rows held; the second is the
  // log's dropped count.
  counts_->setText(countsText_.arg(filter_.rowCount()).arg(log_.dropped()));
}

void LogWindow::CopySelection() {
  QModelIndexList rows;
  for (const QModelIndex& index : table_->selectionModel()->selectedRows()) {
    rows.push_back(filter_.mapToSource(index));
  }
  // Selected rows are mapped back to model rows and sorted, so the copied lines run in log order
  // whatever order they were selected in.
  std::sort(rows.begin(), rows.end(),
            [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
  if (!rows.isEmpty()) QGuiApplication::clipboard()->setText(model_.Lines(rows));
}

void LogWindow::Export() {
  // Without a chooser in prompts_, or with an empty answer, the export ends with nothing written.
  const QString path = prompts_.exportLog ? prompts_.exportLog() : QString();
  if (path.isEmpty()) return;
  const std::string error = log_.Export(path.toStdString());
  // A non-empty error string from the log is the failure reason, and it is shown only when
  // prompts_ has an inform callback.
  if (!error.empty() && prompts_.inform) {
    prompts_.inform(exportFailedText_.arg(QString::fromStdString(error)));
  }
}

}  // namespace qv
