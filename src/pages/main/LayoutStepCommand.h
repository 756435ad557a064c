#pragma once
// One step of the layout history: a change of one window's placement that
// was made and sent already when it is pushed. Undoing it asks the history
// for the window's placement before, redoing it for the placement after.
// A held key's nudges go into the step its first press made.

#include <QUndoCommand>

#include "logic/main/LayoutStep.h"

namespace qv {

class LayoutHistory;

class LayoutStepCommand final : public QUndoCommand {
 public:
  // With `continues`, the step extends the step before it, when that is one
  // of the same window.
  LayoutStepCommand(LayoutHistory& history, const LayoutStep& step, bool continues);

  const LayoutStep& step() const { return step_; }

  void undo() override;
  void redo() override;
  int id() const override;
  bool mergeWith(const QUndoCommand* other) override;

 private:
  LayoutHistory& history_;
  LayoutStep step_;
  bool continues_;
  // The change was made before the step was pushed, and pushing redoes it.
  bool made_ = true;
};

}  // namespace qv
