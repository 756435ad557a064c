#include "pages/main/LayoutStepCommand.h"

#include "pages/main/LayoutHistory.h"

namespace qv {
namespace {

// Every step is of this one kind, so that the stack offers each to the one
// before it; mergeWith decides.
constexpr int kLayoutStepId = 1;

}  // namespace

LayoutStepCommand::LayoutStepCommand(LayoutHistory& history, const LayoutStep& step, bool continues)
    : history_(history), step_(step), continues_(continues) {}

void LayoutStepCommand::undo() {
  history_.Apply(step_.window, step_.before);
}

void LayoutStepCommand::redo() {
  if (made_) {
    made_ = false;
    return;
  }
  history_.Apply(step_.window, step_.after);
}

int LayoutStepCommand::id() const {
  return kLayoutStepId;
}

bool LayoutStepCommand::mergeWith(const QUndoCommand* other) {
  const auto* next = static_cast<const LayoutStepCommand*>(other);
  if (!next->continues_ || next->step_.window != step_.window) return false;
  step_.after = next->step_.after;
  return true;
}

}  // namespace qv
