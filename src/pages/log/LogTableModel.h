#pragma once
// The diagnostics log's entries as the log window's table shows them: time,
// source and text, newest last, at most as many rows as the log keeps. A
// filter on text and source sits on top (LogFilter).

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <array>
#include <deque>

#include "diag/DiagnosticsLog.h"

namespace qv {

class LogTableModel final : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { kTime, kSource, kText, kColumnCount };
  // The Source of a row, for the filter.
  static constexpr int kSourceRole = Qt::UserRole + 1;

  LogTableModel(const DiagnosticsLog& log, std::size_t maxRows, QObject* parent = nullptr);

  // Adds what the log took since the last call; the oldest rows go when
  // there are more than maxRows.
  void Pull();
  // The rows' entries as the export writes them, one line each.
  QString Lines(const QModelIndexList& rows) const;
  void SetHeaders(const std::array<QString, kColumnCount>& headers);
  void SetSourceNames(const std::array<QString, DiagnosticsLog::kSourceCount>& names);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  const DiagnosticsLog& log_;
  const std::size_t maxRows_;
  uint64_t next_ = 0;
  std::deque<DiagnosticsLog::Entry> rows_;
  std::array<QString, kColumnCount> headers_;
  std::array<QString, DiagnosticsLog::kSourceCount> sourceNames_;
};

// Rows whose text holds the filter text (any case) and whose source is the
// one chosen, or any when none is.
class LogFilter final : public QSortFilterProxyModel {
  Q_OBJECT

 public:
  using QSortFilterProxyModel::QSortFilterProxyModel;
  void SetText(const QString& text);
  // -1: every source.
  void SetSource(int source);

 protected:
  bool filterAcceptsRow(int row, const QModelIndex& parent) const override;

 private:
  QString text_;
  int source_ = -1;
};

}  // namespace qv
