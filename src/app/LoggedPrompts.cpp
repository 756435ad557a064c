/*
 * Wraps the operator's prompt callbacks so that each text told, noted or asked goes to the
 * diagnostics log first, and each confirm answer goes there after the operator replies.
 */
#include "LoggedPrompts.h"

namespace qv {

Prompts LoggedPrompts(Prompts prompts, DiagnosticsLog& log) {
  using Source = DiagnosticsLog::Source;
  // An absent inform or confirm stays absent, but note is always wrapped, so a note is logged even
  // when no inner callback is set.
  if (prompts.inform) {
    prompts.inform = [inner = std::move(prompts.inform), &log](const QString& text) {
      log.Add(Source::Console, "told the operator: " + text.toStdString());
      inner(text);
    };
  }
  prompts.note = [inner = std::move(prompts.note), &log](const QString& text) {
    log.Add(Source::Console, "noted: " + text.toStdString());
    if (inner) inner(text);
  };
  if (prompts.confirm) {
    prompts.confirm = [inner = std::move(prompts.confirm), &log](const QString& text) {
      log.Add(Source::Console, "asked the operator: " + text.toStdString());
      const bool ok = inner(text);
      log.Add(Source::Console, ok ? "the operator answered OK" : "the operator cancelled");
      return ok;
    };
  }
  return prompts;
}

}  // namespace qv
