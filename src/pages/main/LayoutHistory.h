#pragma once
// The operator's changes of window placement, for undo and redo: drags,
// nudges and the output page's fields and buttons, one step each. Undo and
// redo do not change anything themselves: they ask for a window's placement
// (placementWanted), which the page sends as a drag's would be.
//
// Steps that no longer apply go: those of a window the processor moved on
// its own, undone or not; the other windows' steps stay, since each step
// sets its own window only.

#include <QObject>
#include <QUndoStack>
#include <optional>

#include "logic/main/LayoutStep.h"

namespace qv {

class LayoutHistory final : public QObject {
  Q_OBJECT

 public:
  static constexpr int kUndoLimit = 200;

  explicit LayoutHistory(QObject* parent = nullptr);

  QUndoStack& stack() { return stack_; }
  const QUndoStack& stack() const { return stack_; }

  // A change made and sent already; with `continues` (a held key), the
  // step before takes it when it is one of the same window.
  void Record(const LayoutStep& step, bool continues = false);
  // The window the next undo, or redo, would move.
  std::optional<int> UndoWindow() const;
  std::optional<int> RedoWindow() const;
  // The steps of `window` go; the others stay, done or undone as they were.
  void DropWindow(int window);
  void Clear() { stack_.clear(); }

  // A step being undone or redone: the window is to take `placement`.
  void Apply(int window, const WindowPlacement& placement);

 signals:
  void placementWanted(int window, const WindowPlacement& placement);

 private:
  std::optional<int> WindowOf(int index) const;

  QUndoStack stack_;
  // While the steps are pushed again after some went, nothing is sent.
  bool rebuilding_ = false;
};

}  // namespace qv
