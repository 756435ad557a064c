#pragma once
// Where the files the console ships and never writes are found: the language
// files it copies to its settings folder and the video overlay's font. A
// development build keeps them beside the program; an installed program under
// <prefix>/share/qvconsole, found from the program's own folder, so that a
// package unpacked anywhere (dpkg -x into a scratch root) finds its own files
// rather than those of another installation.

#include <filesystem>

namespace qv {

class ShippedFiles {
 public:
  // Installed when <programDir>/../share/qvconsole is a folder.
  static ShippedFiles ForProgramDir(const std::filesystem::path& programDir);
  // The running executable's folder.
  static ShippedFiles FromProcess();
  // The running executable's folder; empty when it cannot be told.
  static std::filesystem::path RunningProgramDir();

  bool installed() const { return installed_; }
  const std::filesystem::path& Dir() const { return dir_; }
  std::filesystem::path LanguageDir() const { return dir_ / "lang"; }
  std::filesystem::path OverlayFont() const { return dir_ / "arial.ttf"; }

 private:
  ShippedFiles(std::filesystem::path dir, bool installed);

  std::filesystem::path dir_;
  bool installed_ = false;
};

}  // namespace qv
