#pragma once
// A stand-in for the LED configuration tool: a shell script "LINKCFG" in a
// folder of the test's, named as the tool's folder in an Info.ini, that
// writes a line to its log when it starts ("start PID ARGUMENTS FOLDER") and
// when it is asked to end ("term PID").

#include <QTest>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace qv::test {

class StandInLedTool {
 public:
  enum class OnTerm { Ends, Ignores };

  struct Line {
    std::string what;  // "start" or "term"
    long pid = 0;
    std::string rest;  // the arguments and the folder it runs in
  };

  // Writes the tool into `folder` (made if missing) and names `folder` in
  // the Info.ini at `settings`.
  StandInLedTool(const std::filesystem::path& folder, const std::filesystem::path& settings,
                 OnTerm onTerm = OnTerm::Ends)
      : folder_(folder), log_(folder / "tool.log") {
    std::filesystem::create_directories(folder);
    const std::filesystem::path script = folder / "LINKCFG";
    std::ofstream out(script);
    out << "#!/bin/sh\n";
    if (onTerm == OnTerm::Ends) {
      // The start line comes once the trap knows the child to take along,
      // so that a tool asked to end leaves nothing running.
      out << "trap 'echo \"term $$\" >> \"" << log_.string() << "\"; kill $child; exit 0' TERM\n"
          << "sleep 1000 &\nchild=$!\n"
          << "echo \"start $$ $* $(pwd -P)\" >> \"" << log_.string() << "\"\n"
          << "wait $child\n";
    } else {
      // An ignored signal stays ignored across exec: only a kill ends it.
      out << "trap '' TERM\n"
          << "echo \"start $$ $* $(pwd -P)\" >> \"" << log_.string() << "\"\n"
          << "exec sleep 1000\n";
    }
    out.close();
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    Configure(settings, folder.string());
  }

  // Names `folder` as the tool's folder, or removes the entry when `folder`
  // is null.
  static void Configure(const std::filesystem::path& settings, const char* folder) {
    std::ofstream out(settings);
    if (folder) out << "[LED_CONFIG]\nLED_CONFIGPATH=" << folder << "\n";
  }
  static void Configure(const std::filesystem::path& settings, const std::string& folder) {
    Configure(settings, folder.c_str());
  }

  const std::filesystem::path& folder() const { return folder_; }

  std::vector<Line> Lines() const {
    std::vector<Line> lines;
    std::ifstream in(log_);
    for (std::string text; std::getline(in, text);) {
      Line line;
      const std::size_t space = text.find(' ');
      line.what = text.substr(0, space);
      if (space != std::string::npos) {
        const std::size_t next = text.find(' ', space + 1);
        line.pid = std::stol(text.substr(space + 1, next - space - 1));
        if (next != std::string::npos) line.rest = text.substr(next + 1);
      }
      lines.push_back(std::move(line));
    }
    return lines;
  }
  // Waits, handling events, until the log holds `count` lines.
  bool AwaitLines(std::size_t count, int ms = 5000) const {
    return QTest::qWaitFor([&] { return Lines().size() >= count; }, ms);
  }
  // What a start line's rest reads for a start with "NULL" in the folder.
  std::string StartedWithNullHere() const {
    return "NULL " + std::filesystem::canonical(folder_).string();
  }

 private:
  std::filesystem::path folder_;
  std::filesystem::path log_;
};

}  // namespace qv::test
