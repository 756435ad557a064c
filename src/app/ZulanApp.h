#pragma once
// The application: settings location, language, the main window for the
// whole run, and the console's command line.

#include <optional>
#include <string>
#include <vector>

#include "link/CommLink.h"

namespace qv {

class ZulanApp {
 public:
  struct Target {
    std::string host;
    int port = kDefaultLinkPort;
  };
  struct Arguments {
    enum class Action { Run, Help, Version };
    Action action = Action::Run;
    std::optional<Target> target;    // "--connect HOST[:PORT]"
    std::optional<int> controlPort;  // "--control-port N": the control API on port N
  };
  // "--connect HOST[:PORT]" and "--control-port N", or "--help" or
  // "--version" alone; nothing else is read.
  // Returns nullopt and sets *error (one line) for anything it does not understand.
  static std::optional<Arguments> ParseArguments(const std::vector<std::string>& args,
                                                 std::string* error);
  static const char* Usage();

  int Run(int argc, char** argv);
};

}  // namespace qv
