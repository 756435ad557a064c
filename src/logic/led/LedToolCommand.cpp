#include "logic/led/LedToolCommand.h"

#include <unistd.h>

namespace qv {

namespace {

constexpr const char* kNativeTool = "LINKCFG";
constexpr const char* kWindowsTool = "LINKCFG.exe";
constexpr const char* kToolArgument = "NULL";

bool IsExecutable(const std::filesystem::path& file) {
  std::error_code ec;
  return std::filesystem::is_regular_file(file, ec) && ::access(file.c_str(), X_OK) == 0;
}

std::optional<std::filesystem::path> FindOnPath(std::string_view searchPath,
                                                std::string_view name) {
  while (!searchPath.empty()) {
    const std::size_t end = std::min(searchPath.find(':'), searchPath.size());
    const std::string_view entry = searchPath.substr(0, end);
    searchPath.remove_prefix(std::min(end + 1, searchPath.size()));
    // An empty entry would mean the console's working folder, which is no
    // place to pick up a program from.
    if (entry.empty()) continue;
    const std::filesystem::path candidate = std::filesystem::path(entry) / name;
    if (IsExecutable(candidate)) return candidate;
  }
  return std::nullopt;
}

}  // namespace

std::optional<LedToolCommand> LedToolCommand::Find(const std::filesystem::path& configured,
                                                   std::string_view searchPath) {
  if (configured.empty()) return std::nullopt;
  // The tool starts in its folder, where a relative path would no longer
  // lead to it.
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::absolute(configured, ec);
  if (ec) return std::nullopt;
  if (IsExecutable(folder / kNativeTool)) {
    return LedToolCommand{folder / kNativeTool, {kToolArgument}, folder};
  }
  if (!std::filesystem::is_regular_file(folder / kWindowsTool, ec)) return std::nullopt;
  const std::optional<std::filesystem::path> wine = FindOnPath(searchPath, "wine");
  if (!wine) return std::nullopt;
  return LedToolCommand{*wine, {kWindowsTool, kToolArgument}, folder};
}

}  // namespace qv
