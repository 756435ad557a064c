/*
 * Turns qvctl's argument list into CtlOptions: arguments starting with "--" come first, the first
 * other argument is the command, the rest are its arguments. Every option value and numeric
 * command argument is checked here. The caller gets complete options, a one-line error, or a help
 * or version request. The numbers a command needs are stored already converted, in the order the
 * command takes them.
 */
#include "CtlOptions.h"

#include "comm/NetworkAdapter.h"

#include <charconv>

namespace qv::ctl {

namespace {

// Decimal or 0x-prefixed hexadecimal, within [lo, hi].
std::optional<int> Number(const std::string& text, int lo, int hi) {
  // Hex needs the 0x or 0X prefix: "0x1F" gives 31 and "31" reads as decimal; a bare "0x" leaves
  // no digits and is refused.
  int base = 10;
  std::string_view digits(text);
  if (digits.starts_with("0x") || digits.starts_with("0X")) {
    base = 16;
    digits.remove_prefix(2);
  }
  int value = 0;
  // from_chars must consume every character, so "12ab" is refused; a number too large for int
  // reports an error instead of wrapping.
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
  if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size())
    return std::nullopt;
  // A leading minus parses, so "-5" reaches this check and is refused wherever lo is 0 or more.
  if (value < lo || value > hi) return std::nullopt;
  return value;
}

// An error result carries no options, which is how the caller tells failure from success.
ParseResult Fail(std::string error) {
  ParseResult r;
  r.error = std::move(error);
  return r;
}

}  // namespace

// The defaults shown in parentheses match CtlOptions' initial port, baud and timeout.
const char* CtlUsage() {
  return "Usage: qvctl [options] COMMAND\n"
         "  or:  qvctl --help | --version\n"
         "options:\n"
         "  --host IP                  link to the processor at IP over the network\n"
         "  --port N                   its TCP port (61213)\n"
         "  --serial PATH              or over the serial line PATH\n"
         "  --baud N                   the serial line's speed (115200)\n"
         "  --project FILE.pro         send: build the command from this project\n"
         "  --pull                     send: read the processor's state first\n"
         "  --target IP                search: ask IP as well as the broadcasts (repeatable)\n"
         "  --local IP                 search: ask only on the adapter with this address\n"
         "  --timeout MS               how long to wait for the processor (5000)\n"
         "  --verbose                  print every command sent and reply received on stderr\n"
         "commands:\n"
         "  pull FILE.pro              read the processor's whole state into a project file\n"
         "  push FILE.pro              send a project file's configuration to the processor\n"
         "  send TYPE [P1 ... P32]     send one command built from the model\n"
         "  route WINDOW INPUT         show input 0..11 in window 0..3\n"
         "  preset load|save N         recall or store preset 0..9\n"
         "  template load|save N       recall or store template 0..9\n"
         "  take                       swap preview and program\n"
         "  search                     list the processors that answer, by adapter\n"
         "  status                     read and print the processor's state\n";
}

ParseResult ParseCtlOptions(const std::vector<std::string>& argv) {
  CtlOptions o;
  std::size_t i = 0;
  // Shares i with the loop: it consumes the next argument as the value, and yields nullopt when
  // none is left, giving the "needs a value" error.
  const auto value = [&]() -> std::optional<std::string> {
    if (i + 1 >= argv.size()) return std::nullopt;
    return argv[++i];
  };
  for (; i < argv.size(); ++i) {
    const std::string& a = argv[i];
    // Help or version ends parsing at once, but only if it comes before the command and before any
    // failing option.
    if (a == "-h" || a == "--help" || a == "--version") {
      ParseResult r;
      r.help = a != "--version";
      r.version = a == "--version";
      return r;
    }
    // "-h" is caught above; any other single-dash argument becomes the command and then fails as
    // unknown.
    if (!a.starts_with("--")) break;
    const bool flag = a == "--pull" || a == "--verbose";
    // --pull and --verbose take no value and get an empty one; every other option consumes the
    // next argument, even one starting with "--".
    const std::optional<std::string> v = flag ? std::optional<std::string>("") : value();
    if (!v) return Fail(a + " needs a value");
    // Repeating --host or --local keeps the last value; each --target is added to the list.
    if (a == "--host" || a == "--target" || a == "--local") {
      if (!comm::NetworkAdapter::ParseDotted(*v)) {
        return Fail(a + " takes an IPv4 address (four numbers 0..255), not " + *v);
      }
      if (a == "--host") o.host = *v;
      if (a == "--target") o.searchTargets.push_back(*v);
      if (a == "--local") o.local = *v;
    } else if (a == "--port") {
      const auto n = Number(*v, 1, 65535);
      if (!n) return Fail("--port takes 1..65535");
      o.port = *n;
    } else if (a == "--serial") {
      o.serial = *v;
    } else if (a == "--baud") {
      const auto n = Number(*v, 1200, 4000000);
      if (!n) return Fail("--baud takes 1200..4000000");
      o.baud = *n;
    } else if (a == "--project") {
      o.project = *v;
    } else if (a == "--pull") {
      o.pull = true;
    } else if (a == "--verbose") {
      o.verbose = true;
    } else if (a == "--timeout") {
      const auto n = Number(*v, 100, 600000);
      if (!n) return Fail("--timeout takes 100..600000 milliseconds");
      o.timeoutMs = *n;
    } else {
      return Fail("unknown option " + a);
    }
  }
  // Options alone, with no command after them, fail here.
  if (i >= argv.size()) return Fail("no command given");
  o.command = argv[i++];
  o.args.assign(argv.begin() + static_cast<std::ptrdiff_t>(i), argv.end());
  const auto& args = o.args;
  const std::string& c = o.command;

  if (c == "pull" || c == "push") {
    if (args.size() != 1) return Fail(c + " takes one project file");
  } else if (c == "send") {
    // The type plus at most 32 bytes makes 1..33 arguments; numbers holds the type first, e.g.
    // "send 0x10 1 2" gives {16, 1, 2}.
    if (args.empty() || args.size() > 33) return Fail("send takes a type and up to 32 bytes");
    const auto type = Number(args[0], 0, 65535);
    if (!type) return Fail("send: the type must be 0..65535");
    o.numbers.push_back(*type);
    for (std::size_t k = 1; k < args.size(); ++k) {
      const auto b = Number(args[k], 0, 255);
      if (!b) return Fail("send: argument " + std::to_string(k) + " must be a byte 0..255");
      o.numbers.push_back(*b);
    }
    if (!o.project.empty() && o.pull) return Fail("send: use --project or --pull, not both");
  } else if (c == "route") {
    if (args.size() != 2) return Fail("route takes a window and an input");
    const auto window = Number(args[0], 0, 3);
    const auto input = Number(args[1], 0, 11);
    if (!window) return Fail("route: the window must be 0..3");
    if (!input) return Fail("route: the input must be 0..11");
    // Window first, then input, the order CtlSession::Route reads them.
    o.numbers = {*window, *input};
  } else if (c == "preset" || c == "template") {
    // The load or save word stays in args; only the slot number is converted.
    if (args.size() != 2 || (args[0] != "load" && args[0] != "save")) {
      return Fail(c + " takes load or save and a number");
    }
    const auto n = Number(args[1], 0, 9);
    if (!n) return Fail(c + ": the number must be 0..9");
    o.numbers = {*n};
  } else if (c == "take" || c == "search" || c == "status") {
    if (!args.empty()) return Fail(c + " takes no arguments");
  } else {
    return Fail("unknown command " + c);
  }

  // Every command but search needs exactly one link: the test is true when host and serial are
  // both empty or both set.
  if (c != "search") {
    if (o.host.empty() == o.serial.empty())
      return Fail(c + " needs --host or --serial (one of them)");
  }
  ParseResult r;
  r.options = std::move(o);
  return r;
}

}  // namespace qv::ctl
