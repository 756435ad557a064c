/*
 * Chooses the folder the console writes to and fills its language folder from the shipped copies.
 * FromProcess gathers the environment and the program folder, ForProgramDir picks
 * beside-the-program or the per-user folder, and the constructor fixes dataDir_.
 * InstallShippedLanguages then works in that folder and gathers each problem as text instead of
 * stopping at the first.
 */
#include "SettingsLocation.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

#include "ShippedFiles.h"
#include "base/AtomicFile.h"
#include "base/IniFile.h"

namespace qv {

namespace {

std::string EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// A language file installed by an earlier version lacks the texts of newer
// controls, which would show up blank: those keys are added, and every text
// already there, edited or not, stays as it is.
std::string AddShippedKeys(const std::filesystem::path& shipped,
                           const std::filesystem::path& installed) {
  std::string error;
  IniFile file = IniFile::Load(installed, &error);
  // The installed file is loaded first, so an unreadable copy stops here before the shipped one is
  // read.
  if (!error.empty()) return error;
  const IniFile texts = IniFile::Load(shipped, &error);
  if (!error.empty()) return error;
  // AddMissing reports how many keys it added, and none means nothing is written.
  if (file.AddMissing(texts) == 0) return {};
  if (!file.complete()) return "not updating " + installed.string() + ": too large";
  return file.Save(installed);
}

}  // namespace

SettingsLocation::Environment SettingsLocation::Environment::FromProcess() {
  Environment environment{EnvironmentValue("XDG_CONFIG_HOME"), EnvironmentValue("HOME")};
  // An unset or empty HOME falls back to the password entry. When that has no folder, home stays
  // empty.
  if (environment.home.empty()) {
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) {
      environment.home = entry->pw_dir;
    }
  }
  return environment;
}

SettingsLocation SettingsLocation::ForProgramDir(const std::filesystem::path& programDir,
                                                 const Environment& environment) {
  // An empty programDir, an installed layout or a folder the process cannot write to all choose
  // the per-user folder.
  const bool beside = !programDir.empty() && !ShippedFiles::ForProgramDir(programDir).installed() &&
                      ::access(programDir.c_str(), W_OK) == 0;
  return SettingsLocation(programDir, beside, environment);
}

SettingsLocation SettingsLocation::FromProcess() {
  return ForProgramDir(ShippedFiles::RunningProgramDir(), Environment::FromProcess());
}

SettingsLocation::SettingsLocation(std::filesystem::path programDir, bool besideProgram,
                                   const Environment& environment) {
  if (besideProgram) {
    dataDir_ = std::move(programDir);
    return;
  }
  // A relative XDG_CONFIG_HOME is invalid and to be ignored, as the base
  // directory rules say.
  const std::filesystem::path xdg = environment.xdgConfigHome;
  const std::filesystem::path configHome =
      xdg.is_absolute() ? xdg : std::filesystem::path(environment.home) / ".config";
  dataDir_ = configHome / "qvconsole";
  std::error_code error;
  std::filesystem::create_directories(dataDir_, error);
  if (error) error_ = "cannot create " + dataDir_.string() + ": " + error.message();
}

std::string SettingsLocation::InstallShippedLanguages(
    const std::filesystem::path& shippedDir) const {
  std::string errors;
  const auto note = [&errors](const std::string& reason) {
    errors += errors.empty() ? reason : "; " + reason;
  };
  std::error_code error;
  std::filesystem::create_directories(LanguageDir(), error);
  if (error) return "cannot create " + LanguageDir().string() + ": " + error.message();

  // The iterator reports errors through error, which ends the loop; that error is noted after the
  // loop.
  for (std::filesystem::directory_iterator it(shippedDir, error), end; !error && it != end;
       it.increment(error)) {
    std::error_code entryError;
    if (!it->is_regular_file(entryError) || it->path().extension() != ".ini") continue;
    const std::filesystem::path target = LanguageDir() / it->path().filename();
    // symlink_status counts a link at the target as present even when it dangles, so that name is
    // sent to the update path and never copied over.
    if (std::filesystem::exists(std::filesystem::symlink_status(target, entryError))) {
      if (std::string reason = AddShippedKeys(it->path(), target); !reason.empty()) note(reason);
      continue;
    }
    const auto size = std::filesystem::file_size(it->path(), entryError);
    // The size is checked before the read, so an oversized file is never loaded into memory.
    if (entryError || size > IniFile::kMaxFileBytes) {
      note("not copying " + it->path().string() + ": unreadable or too large");
      continue;
    }
    std::ifstream in(it->path(), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Reading to the end sets eof as well as failbit, so only a failure before the end counts as
    // an error.
    if (!in.good() && !in.eof()) {
      note("cannot read " + it->path().string());
      continue;
    }
    if (std::string reason = AtomicFile::Write(target, bytes); !reason.empty()) note(reason);
  }
  if (error) note("cannot list " + shippedDir.string() + ": " + error.message());
  return errors;
}

}  // namespace qv
