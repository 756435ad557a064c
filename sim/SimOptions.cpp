/*
 * Turns the simulator's command line into a SimParseResult holding options, a help or version
 * request, or an error message, and supplies the usage text. ParseSimOptions walks argv from left
 * to right. Options that take a value consume the next argument through the text lambda, and
 * numeric ones also pass it through Number for whole-string parsing and a range check. The first
 * problem returns at once with only the error set. The collected options are stored only after
 * every argument has been accepted.
 */
#include "SimOptions.h"

#include <charconv>
#include <string_view>

namespace qv::sim {

namespace {

// Accepts only text that is entirely a base-10 integer within lo..hi inclusive. Input such as "",
// "12x", " 5" or "+5", or a value too large for int (from_chars reports an error), gives nullopt.
// For example, Number("70000", 0, 65535) parses but fails the range check, while "-1" parses and
// is then rejected by a lower bound of 0.
std::optional<int> Number(std::string_view text, int lo, int hi) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < lo || value > hi) return std::nullopt;
  return value;
}

}  // namespace

// Returns a string literal, so the pointer stays valid for the whole run and the caller must not
// free it.
const char* SimUsage() {
  return "Usage: qvsim [options]\n"
         "options:\n"
         "  --listen ADDR          IPv4 address to listen on (127.0.0.1)\n"
         "  --port N               TCP port (61213; 0 = the system chooses)\n"
         "  --serial PATH          also a serial line: a pty, with a link PATH to it\n"
         "  --mac MAC              hardware address given in search answers\n"
         "  --state FILE.pro       starting device record, from a project file\n"
         "  --preview FILE.h264    stream this file's access units, looping\n"
         "  --trace FILE           write every frame received as a JSON line\n"
         "  --name TEXT            name given in search answers (QVSIM)\n"
         "  --serial-address N     device address on the serial line (110)\n"
         "  --composite-board      fit the composite input board\n"
         "  --no-preview           do not stream the preview picture\n"
         "  --no-discovery         do not answer searches\n"
         "  --package-port N       encoder package receiver port (8877, 0 = off)\n"
         "  --help                 print this and exit\n"
         "  --version              print the version and exit\n"
         "fault switches:\n"
         "  --drop-after N         close a link after N frames received\n"
         "  --garbage-every N      send garbage bytes before every N-th frame\n"
         "  --delay-ms N           hold every reply back N milliseconds\n"
         "  --no-ack               withhold acknowledgements\n"
         "  --no-block-ack         withhold caption block acknowledgements\n"
         "  --fail-package         refuse every encoder package\n";
}

SimParseResult ParseSimOptions(int argc, char** argv) {
  SimOptions o;
  SimParseResult r;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    // Advances i past the value so the loop does not read it again as an option. When the option
    // is the last argument it returns nullopt and leaves i alone.
    const auto text = [&]() -> std::optional<std::string> {
      if (i + 1 >= argc) return std::nullopt;
      return std::string(argv[++i]);
    };
    // A missing value and a malformed or out-of-range one both give nullopt, so one error message
    // covers all three cases.
    const auto number = [&](int lo, int hi) -> std::optional<int> {
      const auto t = text();
      return t ? Number(*t, lo, hi) : std::nullopt;
    };
    // Returns a copy of r with the error set. Each caller returns that copy at once, so options
    // parsed before the fault are dropped.
    const auto fail = [&](std::string message) {
      r.error = std::move(message);
      return r;
    };
    std::optional<std::string> s;
    std::optional<int> n;
    // Help and version return before later arguments are examined, so "--help --bogus" yields
    // help, not an error. Options parsed earlier are not stored.
    if (a == "-h" || a == "--help") {
      r.help = true;
      return r;
    } else if (a == "--version") {
      r.version = true;
      return r;
    } else if (a == "--listen") {
      if (!(s = text())) return fail("--listen needs an address");
      o.listen = *s;
    } else if (a == "--port") {
      if (!(n = number(0, 65535))) return fail("--port takes 0..65535 (0: the system chooses)");
      o.port = *n;
    } else if (a == "--serial") {
      if (!(s = text())) return fail("--serial needs a path");
      o.serial = *s;
    } else if (a == "--serial-address") {
      if (!(n = number(1, 254))) return fail("--serial-address takes 1..254");
      o.serialAddress = *n;
    } else if (a == "--mac") {
      if (!(s = text())) return fail("--mac needs an address");
      o.mac = *s;
    } else if (a == "--name") {
      if (!(s = text())) return fail("--name needs a text");
      o.name = *s;
    } else if (a == "--state") {
      if (!(s = text())) return fail("--state needs a project file");
      o.state = *s;
    } else if (a == "--preview") {
      if (!(s = text())) return fail("--preview needs an .h264 file");
      o.preview = *s;
    } else if (a == "--trace") {
      if (!(s = text())) return fail("--trace needs a file");
      o.trace = *s;
    } else if (a == "--package-port") {
      if (!(n = number(0, 65535))) return fail("--package-port takes 0..65535");
      o.packagePort = *n;
    } else if (a == "--drop-after") {
      // The 1 << 30 ceiling keeps these counts well inside int while still allowing very large
      // values.
      if (!(n = number(1, 1 << 30))) return fail("--drop-after takes a positive count");
      o.dropAfter = *n;
    } else if (a == "--garbage-every") {
      if (!(n = number(1, 1 << 30))) return fail("--garbage-every takes a positive count");
      o.garbageEvery = *n;
    } else if (a == "--delay-ms") {
      if (!(n = number(0, 60000))) return fail("--delay-ms takes 0..60000");
      o.delayMs = *n;
    } else if (a == "--composite-board") {
      o.compositeBoard = true;
    } else if (a == "--no-preview") {
      o.previewStream = false;
    } else if (a == "--no-discovery") {
      o.discovery = false;
    } else if (a == "--no-ack") {
      o.withholdAcks = true;
    } else if (a == "--no-block-ack") {
      o.withholdBlockAcks = true;
    } else if (a == "--fail-package") {
      o.failPackage = true;
    } else {
      // This also catches a stray value given to a flag that takes none, such as "--no-ack yes".
      return fail("unknown option " + std::string(a));
    }
  }
  // A repeated option simply overwrites its earlier value, so the last occurrence wins.
  r.options = std::move(o);
  return r;
}

}  // namespace qv::sim
