/*
 * Locates the read-only shipped files from the program's folder: /usr/bin, for example, looks for
 * /usr/share/qvconsole, and otherwise the program folder itself is used.
 */
#include "ShippedFiles.h"

#include <system_error>
#include <utility>

namespace qv {

ShippedFiles::ShippedFiles(std::filesystem::path dir, bool installed)
    : dir_(std::move(dir)), installed_(installed) {}

ShippedFiles ShippedFiles::ForProgramDir(const std::filesystem::path& programDir) {
  if (!programDir.empty()) {
    const std::filesystem::path share = programDir.parent_path() / "share" / "qvconsole";
    std::error_code error;
    if (std::filesystem::is_directory(share, error)) return ShippedFiles(share, true);
  }
  return ShippedFiles(programDir, false);
}

ShippedFiles ShippedFiles::FromProcess() {
  return ForProgramDir(RunningProgramDir());
}

std::filesystem::path ShippedFiles::RunningProgramDir() {
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  // On failure the path is empty, and ForProgramDir turns that into a not-installed result with an
  // empty Dir().
  return error ? std::filesystem::path() : executable.parent_path();
}

}  // namespace qv
