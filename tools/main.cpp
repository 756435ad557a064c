// qvctl: the console's link core without a window, for scripts and diagnostics.
#include <iostream>

#include "CtlOptions.h"
#include "CtlSession.h"
#include "base/Version.h"

int main(int argc, char** argv) {
  // Skips argv[0] so the parser sees only the operator's arguments.
  const std::vector<std::string> args(argv + 1, argv + argc);
  const qv::ctl::ParseResult parsed = qv::ctl::ParseCtlOptions(args);
  // Help and version are checked before the options, so either one exits with 0 even when no
  // usable options were parsed.
  if (parsed.help) {
    std::cout << qv::ctl::CtlUsage();
    return 0;
  }
  if (parsed.version) {
    std::cout << "qvctl " << qv::kVersion << "\n";
    return 0;
  }
  // A parse failure exits with kUsage, which is 2.
  if (!parsed.options) {
    std::cerr << "qvctl: " << parsed.error << "\n" << qv::ctl::CtlUsage();
    return qv::ctl::CtlSession::kUsage;
  }
  qv::ctl::CtlSession session(*parsed.options, std::cout, std::cerr);
  return session.Run();
}
