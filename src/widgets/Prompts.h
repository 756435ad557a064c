#pragma once
// The questions and notices the console puts to the operator in a message
// box. The window fills them; tests replace them to answer without a person.

#include <QColor>
#include <QFont>
#include <QString>
#include <functional>
#include <optional>

namespace qv {

struct Prompts {
  std::function<void(const QString& text)> inform;
  // True when the operator chose OK.
  std::function<bool(const QString& text)> confirm;
  // The project file to open, or to save to; empty when the operator
  // cancelled. Unset (as in most tests) counts as cancelled.
  std::function<QString()> openProject;
  std::function<QString()> saveProject;
  // The text file to export the diagnostics log to; empty when cancelled or unset.
  std::function<QString()> exportLog;
  // A picture to take a caption from; empty when cancelled or unset.
  std::function<QString()> openPicture;
  // The toolkit's colour and font dialogs, started from `initial`; nothing
  // when cancelled or unset.
  std::function<std::optional<QColor>(const QColor& initial)> chooseColour;
  std::function<std::optional<QFont>(const QFont& initial, const QColor& colour)> chooseFont;
  // A notice the page that noticed it shows itself, without a box: it only
  // needs to reach the log. Unset, it goes nowhere.
  std::function<void(const QString& text)> note;
};

}  // namespace qv
