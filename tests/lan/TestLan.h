#pragma once
// A LAN of network namespaces on this machine, standing for the computers of
// a show network: the console's host with two adapters, each on a switch of
// its own, and processors' hosts on those switches. Everything stays inside
// this machine; building it needs root (CI runs as root).
//
//   switch A (192.0.2.0/24)               switch B (198.51.100.0/24)
//     console eth0 192.0.2.10               console eth1 198.51.100.10
//     h1 192.0.2.2, h2 .3, h3 .4            h4 198.51.100.2
//     off 203.0.113.5 (a processor set up for another network)
//
// A host's cable is its port on the switch: pulling it leaves the host's own
// adapter up without a carrier, as a real cable does.

#include <string>
#include <vector>

namespace qv::test {

class TestLan {
 public:
  static constexpr const char* kConsoleA = "192.0.2.10";
  static constexpr const char* kConsoleB = "198.51.100.10";

  // Builds the LAN; error() tells why it could not be.
  TestLan();
  ~TestLan();
  TestLan(const TestLan&) = delete;
  TestLan& operator=(const TestLan&) = delete;

  const std::string& error() const { return error_; }
  // The namespace of host `host` ("h1" .. "h4", "off", "console").
  std::string Namespace(const std::string& host) const { return prefix_ + host; }
  // The address of processor host `host`.
  static std::string AddressOf(const std::string& host);

  // Moves the calling thread, and the threads it starts from then on, to
  // the console's host. Called by main before any other thread starts.
  bool EnterConsole();
  // Pulls or plugs `host`'s cable at its switch ("console-a", "console-b"
  // for the console's adapters).
  bool Pull(const std::string& host) { return SetPort(host, false); }
  bool Plug(const std::string& host) { return SetPort(host, true); }
  // Unplugs the console's adapter on switch B as a USB adapter is unplugged
  // (it goes), and plugs it back.
  bool RemoveConsoleB();
  bool RestoreConsoleB();

  // Namespaces a test run that died left behind.
  static void RemoveStale();

 private:
  bool Ip(const std::vector<std::string>& args);
  bool AddHost(const std::string& host, const std::string& lanSwitch, const std::string& port,
               const std::string& adapter, const std::string& cidr, const std::string& mac = {});
  bool SetPort(const std::string& host, bool up);
  static std::string PortOf(const std::string& host);

  std::string prefix_;
  std::string ip_;
  std::string error_;
  bool building_ = true;
  std::vector<std::string> namespaces_;
};

// The LAN the test program built in main, or null when it did not try.
TestLan* Lan();
void SetLan(TestLan* lan);

}  // namespace qv::test
