#pragma once
// Reads the commands qvsim received from its --trace file: one JSON object
// a line, in the order they arrived.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace qv::test {

// A command the simulator received: its type and payload in hex.
struct TracedCommand {
  int type = 0;
  std::string payload;
};

inline std::vector<TracedCommand> ReadTracedCommands(const std::filesystem::path& trace) {
  std::vector<TracedCommand> commands;
  std::ifstream in(trace);
  for (std::string line; std::getline(in, line);) {
    const std::string rx = R"("dir":"rx","type":)";
    const auto at = line.find(rx);
    const auto payload = line.find(R"("payload":")");
    if (at == std::string::npos || payload == std::string::npos) continue;
    TracedCommand c;
    c.type = std::atoi(line.c_str() + at + rx.size());
    const auto start = payload + 11;
    c.payload = line.substr(start, line.find('"', start) - start);
    commands.push_back(std::move(c));
  }
  return commands;
}

}  // namespace qv::test
