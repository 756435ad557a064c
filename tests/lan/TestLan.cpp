/*
 * Builds and removes the test LAN by running the ip command as child processes. The constructor
 * makes one namespace per host under a prefix holding this program's pid, two bridges in the
 * switches namespace, and one veth pair per cable, keeping the first failing command in error_.
 * Each cable's switch-side end is named by PortOf, so SetPort, RemoveConsoleB and RestoreConsoleB
 * act on it from the switches namespace. EnterConsole has to run before other threads start, since
 * setns moves only the calling thread and the threads it starts afterwards. The destructor deletes
 * the namespaces it recorded, RemoveStale deletes those of programs that have died, and a
 * file-scope pointer set by SetLan hands the LAN to tests.
 */
#include "TestLan.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

// Passed to posix_spawn so that each ip child gets this program's own environment.
extern char** environ;

namespace qv::test {

namespace {

// Not owning: main owns the LAN and keeps it alive for the whole run; it stays null when the tests
// are only listed.
TestLan* lan = nullptr;

// Every namespace name starts with this stem followed by the pid, which lets RemoveStale find the
// names and read back the pid that made them.
constexpr const char* kStem = "qvlan";

// Returns the first executable path in this order; an empty result makes the constructor fail with
// an error and makes RemoveStale do nothing.
std::string FindIp() {
  for (const char* path : {"/usr/sbin/ip", "/sbin/ip", "/usr/bin/ip", "/bin/ip"}) {
    if (::access(path, X_OK) == 0) return path;
  }
  return {};
}

// Runs `path args`, its output thrown away; true when it exits with 0.
bool Run(const std::string& path, const std::vector<std::string>& args) {
  std::vector<std::string> all = {path};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The pointers point into the strings held by `all`, so `all` must outlive the spawn; the list
  // ends with the null that posix_spawn requires.
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // ip's messages are discarded so they do not mix with test output; a failure shows only in the
  // exit status.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const bool spawned =
      posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  // A failed spawn short-circuits before waitpid, so pid -1 is never waited on; a child killed by
  // a signal fails WIFEXITED and counts as failure.
  return spawned && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

}  // namespace

TestLan* Lan() {
  return lan;
}

void SetLan(TestLan* built) {
  lan = built;
}

// The addresses match the cidrs the constructor gives AddHost; an unknown host yields an empty
// string, and the console's addresses are kConsoleA and kConsoleB.
std::string TestLan::AddressOf(const std::string& host) {
  if (host == "h1") return "192.0.2.2";
  if (host == "h2") return "192.0.2.3";
  if (host == "h3") return "192.0.2.4";
  if (host == "h4") return "198.51.100.2";
  if (host == "off") return "203.0.113.5";
  return {};
}

// The same name is used when a port is made and when SetPort acts on it, e.g. "h1" gives "p-h1".
std::string TestLan::PortOf(const std::string& host) {
  if (host == "console-a") return "con-a";
  if (host == "console-b") return "con-b";
  return "p-" + host;
}

void TestLan::RemoveStale() {
  const std::string ip = FindIp();
  std::error_code ec;
  // When ip is missing or /run/netns is absent there is nothing to do; the error_code overloads
  // keep the filesystem calls from throwing.
  if (ip.empty() || !std::filesystem::is_directory("/run/netns", ec)) return;
  for (const auto& entry : std::filesystem::directory_iterator("/run/netns", ec)) {
    // qvlan<pid>-<host>: stale once that test program is gone.
    const std::string name = entry.path().filename().string();
    if (!name.starts_with(kStem)) continue;
    // atoi stops at the dash, e.g. "qvlan4321-h1" gives 4321; a name with no digits gives 0 and is
    // skipped.
    const pid_t pid = std::atoi(name.c_str() + std::string(kStem).size());
    // Signal 0 only probes whether the process exists; ESRCH means the process is gone, while
    // EPERM or a live pid such as this program's own keeps the namespace.
    if (pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH) Run(ip, {"netns", "del", name});
  }
}

// Only the first failure during building is recorded, so error() names the earliest failing
// command; after building, failures just return false.
bool TestLan::Ip(const std::vector<std::string>& args) {
  if (Run(ip_, args)) return true;
  if (building_ && error_.empty()) {
    error_ = "ip";
    for (const std::string& a : args) error_ += " " + a;
    error_ += " failed";
  }
  return false;
}

bool TestLan::AddHost(const std::string& host, const std::string& lanSwitch,
                      const std::string& port, const std::string& adapter, const std::string& cidr,
                      const std::string& mac) {
  const std::string sw = Namespace("switches");
  const std::string ns = Namespace(host);
  // The options after `peer` belong to the peer, so the adapter end is created straight inside the
  // host's namespace, and a given mac goes to that adapter.
  std::vector<std::string> add = {"-n",   sw,     "link", "add",   port,    "type",
                                  "veth", "peer", "name", adapter, "netns", ns};
  if (!mac.empty()) {
    add.push_back("address");
    add.push_back(mac);
  }
  // Stops at the first failing step; the port joins the bridge before it goes up, and the adapter
  // gets its address before it goes up.
  return Ip(add) && Ip({"-n", sw, "link", "set", port, "master", lanSwitch}) &&
         Ip({"-n", sw, "link", "set", port, "up"}) &&
         Ip({"-n", ns, "addr", "add", cidr, "dev", adapter}) &&
         Ip({"-n", ns, "link", "set", adapter, "up"});
}

TestLan::TestLan() : prefix_(std::string(kStem) + std::to_string(::getpid()) + "-") {
  ip_ = FindIp();
  if (ip_.empty()) {
    error_ = "the ip command (iproute2) is not installed";
    return;
  }
  // Returning before any namespace exists leaves namespaces_ empty, so the destructor deletes
  // nothing.
  if (::geteuid() != 0) {
    error_ = "network namespaces need root";
    return;
  }
  for (const char* host : {"switches", "console", "h1", "h2", "h3", "h4", "off"}) {
    const std::string ns = Namespace(host);
    // Ip has just put the failing command in error_, and this wraps it.
    if (!Ip({"netns", "add", ns})) {
      error_ = "network namespaces cannot be made here (" + error_ + ")";
      return;
    }
    // Recorded right after each namespace is made, so a build that stops part way is still torn
    // down completely.
    namespaces_.push_back(ns);
    if (!Ip({"-n", ns, "link", "set", "lo", "up"})) return;
  }
  const std::string sw = Namespace("switches");
  for (const char* lanSwitch : {"sw-a", "sw-b"}) {
    if (!Ip({"-n", sw, "link", "add", lanSwitch, "type", "bridge"}) ||
        !Ip({"-n", sw, "link", "set", lanSwitch, "up"})) {
      return;
    }
  }
  // RestoreConsoleB makes eth1 on sw-b here, so the build and a test that plugs the adapter back
  // in go through the same steps.
  if (!AddHost("console", "sw-a", PortOf("console-a"), "eth0", std::string(kConsoleA) + "/24") ||
      !RestoreConsoleB() || !AddHost("h1", "sw-a", PortOf("h1"), "eth0", "192.0.2.2/24") ||
      !AddHost("h2", "sw-a", PortOf("h2"), "eth0", "192.0.2.3/24") ||
      !AddHost("h3", "sw-a", PortOf("h3"), "eth0", "192.0.2.4/24") ||
      !AddHost("h4", "sw-b", PortOf("h4"), "eth0", "198.51.100.2/24") ||
      !AddHost("off", "sw-a", PortOf("off"), "eth0", "203.0.113.5/24")) {
    return;
  }
  // Set up for another network, it still answers whoever asks on its wire.
  Ip({"-n", Namespace("off"), "route", "add", "192.0.2.0/24", "dev", "eth0"});
  // From here on, a failing Pull or Plug returns false without changing error().
  building_ = false;
}

TestLan::~TestLan() {
  for (const std::string& ns : namespaces_) Run(ip_, {"netns", "del", ns});
}

bool TestLan::EnterConsole() {
  // O_CLOEXEC keeps this descriptor out of the ip children spawned later; the descriptor is no
  // longer needed once setns returns.
  const int fd = ::open(("/run/netns/" + Namespace("console")).c_str(), O_RDONLY | O_CLOEXEC);
  const bool entered = fd >= 0 && ::setns(fd, CLONE_NEWNET) == 0;
  if (fd >= 0) ::close(fd);
  if (!entered) error_ = "cannot move into the console's network namespace";
  return entered;
}

bool TestLan::SetPort(const std::string& host, bool up) {
  // Only the switch-side end changes state, so the host's adapter stays up without a carrier.
  return Ip({"-n", Namespace("switches"), "link", "set", PortOf(host), up ? "up" : "down"});
}

bool TestLan::RemoveConsoleB() {
  // Deleting one end of a veth pair also deletes its peer, so eth1 disappears from the console's
  // namespace.
  return Ip({"-n", Namespace("switches"), "link", "del", PortOf("console-b")});
}

bool TestLan::RestoreConsoleB() {
  // An adapter plugged back has the hardware address it had: the other
  // hosts' address caches still hold it.
  return AddHost("console", "sw-b", PortOf("console-b"), "eth1", std::string(kConsoleB) + "/24",
                 "02:51:56:00:0b:0a");
}

}  // namespace qv::test
