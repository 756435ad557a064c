#pragma once
// The operator's message boxes, each one written to the diagnostics log:
// what the console told or asked, and the answer.

#include "diag/DiagnosticsLog.h"
#include "widgets/Prompts.h"

namespace qv {

Prompts LoggedPrompts(Prompts prompts, DiagnosticsLog& log);

}  // namespace qv
