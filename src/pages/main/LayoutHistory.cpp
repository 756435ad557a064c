/*
 * Keeps window placement steps on a QUndoStack capped at kUndoLimit. Each step names its window,
 * so undo and redo can be judged per window, and one window's steps can be taken out while the
 * others keep their done or undone state. The commands call back into Apply, which becomes the
 * placementWanted signal.
 */
#include "pages/main/LayoutHistory.h"

#include <vector>

#include "pages/main/LayoutStepCommand.h"

namespace qv {

LayoutHistory::LayoutHistory(QObject* parent) : QObject(parent) {
  stack_.setUndoLimit(kUndoLimit);
}

void LayoutHistory::Record(const LayoutStep& step, bool continues) {
  // A step that changes nothing is not pushed, so an undo always moves something.
  if (step.before == step.after) return;
  stack_.push(new LayoutStepCommand(*this, step, continues));
}

std::optional<int> LayoutHistory::WindowOf(int index) const {
  if (index < 0 || index >= stack_.count()) return std::nullopt;
  // The cast relies on the stack holding only LayoutStepCommands, which is what Record and
  // DropWindow push.
  return static_cast<const LayoutStepCommand*>(stack_.command(index))->step().window;
}

std::optional<int> LayoutHistory::UndoWindow() const {
  // The stack's index counts the done steps, so the next undo is at index - 1; an empty or fully
  // undone stack gives -1 and so no window.
  return WindowOf(stack_.index() - 1);
}

std::optional<int> LayoutHistory::RedoWindow() const {
  return WindowOf(stack_.index());
}

void LayoutHistory::DropWindow(int window) {
  std::vector<LayoutStep> kept;
  int done = 0;
  for (int i = 0; i < stack_.count(); ++i) {
    const LayoutStep& step = static_cast<const LayoutStepCommand*>(stack_.command(i))->step();
    if (step.window == window) continue;
    kept.push_back(step);
    // done counts the kept steps that were already done, e.g. steps A B C with index 2 and B
    // dropped keeps A C with done 1.
    if (i < stack_.index()) ++done;
  }
  if (static_cast<int>(kept.size()) == stack_.count()) return;
  rebuilding_ = true;
  stack_.clear();
  // Pushing runs each command's first redo, which it skips, and the false flag stops merging;
  // setIndex then undoes the later steps while rebuilding_ keeps Apply from sending anything.
  for (const LayoutStep& step : kept) stack_.push(new LayoutStepCommand(*this, step, false));
  stack_.setIndex(done);
  rebuilding_ = false;
}

void LayoutHistory::Apply(int window, const WindowPlacement& placement) {
  if (!rebuilding_) emit placementWanted(window, placement);
}

}  // namespace qv
