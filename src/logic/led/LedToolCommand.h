#pragma once
// How the LED configuration tool in a folder is run: the tool is shipped as
// a native program "LINKCFG" or as the Windows program "LINKCFG.exe", which
// runs under wine. Either way it takes "NULL" for its one argument and runs
// in its own folder, where it keeps its files.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

struct LedToolCommand {
  std::filesystem::path program;
  std::vector<std::string> arguments;
  std::filesystem::path workingFolder;

  // The command for the tool in `folder`, the native program first; wine is
  // looked for in `searchPath` (a PATH value). None when `folder` is empty,
  // holds neither program, or holds only the Windows one and wine is missing.
  static std::optional<LedToolCommand> Find(const std::filesystem::path& folder,
                                            std::string_view searchPath);
};

}  // namespace qv
