/*
 * Keeps a bounded copy of the diagnostics log's entries for the table. Pull fetches the entries
 * past the last sequence number seen and trims the oldest rows, sending the model's remove and
 * insert notifications. data renders each cell through the log. LogFilter sits on this model and
 * hides rows by source, which it reads through kSourceRole, and by text found in any displayed
 * column.
 */
#include "pages/log/LogTableModel.h"

namespace qv {

// A maxRows of 0 is raised to 1, so Pull always keeps at least the newest entry.
LogTableModel::LogTableModel(const DiagnosticsLog& log, std::size_t maxRows, QObject* parent)
    : QAbstractTableModel(parent), log_(log), maxRows_(std::max<std::size_t>(maxRows, 1)) {
  headers_ = {QStringLiteral("Time"), QStringLiteral("Source"), QStringLiteral("Entry")};
  for (int i = 0; i < DiagnosticsLog::kSourceCount; ++i) {
    sourceNames_[i] = QString::fromUtf8(
        DiagnosticsLog::SourceTag(static_cast<DiagnosticsLog::Source>(i)));
  }
}

void LogTableModel::Pull() {
  std::vector<DiagnosticsLog::Entry> fresh = log_.Since(next_);
  if (fresh.empty()) return;
  // The next call asks only for entries after the newest one taken here, so no entry is added
  // twice.
  next_ = fresh.back().seq + 1;
  if (fresh.size() > maxRows_) fresh.erase(fresh.begin(), fresh.end() - maxRows_);
  // Rows beyond the limit after the append are dropped from the front first: with maxRows 3, 2
  // rows held and 2 fresh, overflow is 1, so row 0 goes and the fresh entries become rows 1 and 2.
  const std::size_t overflow = rows_.size() + fresh.size() > maxRows_
                                   ? rows_.size() + fresh.size() - maxRows_
                                   : 0;
  if (overflow > 0) {
    beginRemoveRows({}, 0, static_cast<int>(overflow) - 1);
    rows_.erase(rows_.begin(), rows_.begin() + static_cast<std::ptrdiff_t>(overflow));
    endRemoveRows();
  }
  const int first = static_cast<int>(rows_.size());
  beginInsertRows({}, first, first + static_cast<int>(fresh.size()) - 1);
  for (auto& entry : fresh) rows_.push_back(std::move(entry));
  endInsertRows();
}

QString LogTableModel::Lines(const QModelIndexList& rows) const {
  QString text;
  for (const QModelIndex& index : rows) {
    // Indexes outside the current rows are skipped, and the lines follow the order of the list
    // given.
    if (index.row() < 0 || index.row() >= static_cast<int>(rows_.size())) continue;
    text += QString::fromStdString(log_.Format(rows_[static_cast<std::size_t>(index.row())]));
    text += QLatin1Char('\n');
  }
  return text;
}

void LogTableModel::SetHeaders(const std::array<QString, kColumnCount>& headers) {
  headers_ = headers;
  emit headerDataChanged(Qt::Horizontal, 0, kColumnCount - 1);
}

void LogTableModel::SetSourceNames(const std::array<QString, DiagnosticsLog::kSourceCount>& names) {
  sourceNames_ = names;
  if (!rows_.empty()) {
    emit dataChanged(index(0, kSource), index(static_cast<int>(rows_.size()) - 1, kSource));
  }
}

int LogTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int LogTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

QVariant LogTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= static_cast<int>(rows_.size())) return {};
  const DiagnosticsLog::Entry& entry = rows_[static_cast<std::size_t>(index.row())];
  const int source = static_cast<int>(entry.source);
  // The source role answers for any column, before the role check, so the filter can read it from
  // column 0.
  if (role == kSourceRole) return source;
  if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
  switch (index.column()) {
    case kTime:
      return QString::number(log_.SecondsOf(entry), 'f', 6);
    case kSource:
      return sourceNames_[static_cast<std::size_t>(source)];
    case kText:
      return QString::fromStdString(entry.text);
    default:
      return {};
  }
}

QVariant LogTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
      section >= kColumnCount) {
    return QAbstractTableModel::headerData(section, orientation, role);
  }
  return headers_[static_cast<std::size_t>(section)];
}

void LogFilter::SetText(const QString& text) {
  text_ = text;
  invalidateRowsFilter();
}

void LogFilter::SetSource(int source) {
  source_ = source;
  invalidateRowsFilter();
}

bool LogFilter::filterAcceptsRow(int row, const QModelIndex& parent) const {
  const QAbstractItemModel* model = sourceModel();
  if (source_ >= 0 &&
      model->index(row, 0, parent).data(LogTableModel::kSourceRole).toInt() != source_) {
    return false;
  }
  // Text is matched against each column's display text, so the formatted time and the current
  // source name can match too.
  if (text_.isEmpty()) return true;
  for (int column = 0; column < LogTableModel::kColumnCount; ++column) {
    if (model->index(row, column, parent).data().toString().contains(text_, Qt::CaseInsensitive)) {
      return true;
    }
  }
  return false;
}

}  // namespace qv
