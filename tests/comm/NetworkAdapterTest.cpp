/*
 * Checks which network adapters NetworkAdapter treats as usable and how it handles dotted-quad
 * addresses, without touching the host's real interfaces. InterfaceList builds an ifaddrs chain
 * from rows, so UsableAdaptersFrom walks the same linked shape getifaddrs produces. The adapters
 * it returns are then checked for broadcast, subnet membership and lookup by address. A second
 * test pins ParseDotted to four decimal fields of 0 to 255 and checks that DottedText round-trips.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <deque>

#include "comm/NetworkAdapter.h"

namespace qv::comm {
namespace {

// A list as getifaddrs() returns it, built from rows.
class InterfaceList {
 public:
  struct Row {
    const char* name;
    unsigned flags;
    int family;
    const char* address;
    const char* netmask;
  };

  // Deques keep element addresses stable across emplace_back, so ifa_addr, ifa_netmask and
  // ifa_next pointers stay valid as rows are added; value-initialised entries leave the last
  // ifa_next null.
  explicit InterfaceList(std::initializer_list<Row> rows) {
    for (const Row& row : rows) {
      ifaddrs& entry = entries_.emplace_back();
      entry.ifa_name = const_cast<char*>(row.name);
      entry.ifa_flags = row.flags;
      entry.ifa_addr = Address(row.family, row.address);
      entry.ifa_netmask = row.netmask ? Address(row.family, row.netmask) : nullptr;
    }
    // Entries are linked only after all of them exist.
    for (std::size_t i = 0; i + 1 < entries_.size(); ++i) entries_[i].ifa_next = &entries_[i + 1];
  }
  const ifaddrs* head() const { return entries_.empty() ? nullptr : &entries_.front(); }

 private:
  sockaddr* Address(int family, const char* text) {
    sockaddr_in& in = addresses_.emplace_back();
    in.sin_family = static_cast<sa_family_t>(family);
    // Text is always parsed as IPv4 into a sockaddr_in; rows differ only in the family field,
    // which is how the AF_INET6 row is built.
    inet_pton(AF_INET, text, &in.sin_addr);
    return reinterpret_cast<sockaddr*>(&in);
  }

  std::deque<ifaddrs> entries_;
  std::deque<sockaddr_in> addresses_;
};

// Up, running and broadcast-capable: the flags of a working wired adapter.
constexpr unsigned kUp = IFF_UP | IFF_RUNNING | IFF_BROADCAST;

TEST(NetworkAdapter, OnlyAdaptersAProcessorCanBeReachedByAreUsable) {
  const InterfaceList list({
      {"lo", kUp | IFF_LOOPBACK, AF_INET, "127.0.0.1", "255.0.0.0"},
      {"eth0", kUp, AF_INET, "192.0.2.10", "255.255.255.0"},
      {"eth0", kUp, AF_INET, "198.51.100.10", "255.255.255.0"},  // a second address
      {"eth1", IFF_UP | IFF_BROADCAST, AF_INET, "203.0.113.10", "255.255.255.0"},  // no cable
      {"eth2", IFF_RUNNING, AF_INET, "203.0.113.20", "255.255.255.0"},             // down
      {"eth3", kUp, AF_INET6, "0.0.0.0", "0.0.0.0"},                               // IPv6 only
      {"eth4", kUp, AF_INET, "0.1.2.3", "255.0.0.0"},                              // 0.x
      {"eth5", kUp, AF_INET, "10.1.2.3", nullptr},                                 // no netmask
      {"wlan0", kUp, AF_INET, "10.0.0.7", "255.255.0.0"},
  });
  const std::vector<NetworkAdapter> usable = UsableAdaptersFrom(list.head());
  std::vector<std::string> labels;
  for (const NetworkAdapter& a : usable) labels.push_back(a.Label());
  // Loopback, a missing RUNNING flag, a missing UP flag, the IPv6 family, a 0.x address and a
  // missing netmask each drop a row; both eth0 addresses stay, in list order.
  EXPECT_EQ(labels,
            (std::vector<std::string>{"eth0 192.0.2.10", "eth0 198.51.100.10", "wlan0 10.0.0.7"}));
  ASSERT_EQ(usable.size(), 3u);
  EXPECT_EQ(NetworkAdapter::DottedText(usable[2].Broadcast()), "10.0.255.255");
  EXPECT_TRUE(usable[0].OnSubnet(*NetworkAdapter::ParseDotted("192.0.2.254")));
  EXPECT_FALSE(usable[0].OnSubnet(*NetworkAdapter::ParseDotted("192.0.3.2")));
  EXPECT_EQ(AdapterFor(usable, *NetworkAdapter::ParseDotted("198.51.100.7"))->AddressText(),
            "198.51.100.10");
  EXPECT_FALSE(AdapterFor(usable, *NetworkAdapter::ParseDotted("203.0.113.5")));
  EXPECT_EQ(AdapterWithAddress(usable, "10.0.0.7")->name, "wlan0");
  EXPECT_FALSE(AdapterWithAddress(usable, "203.0.113.10"));
  EXPECT_FALSE(AdapterWithAddress(usable, "not an address"));
  EXPECT_TRUE(UsableAdaptersFrom(nullptr).empty());
}

TEST(NetworkAdapter, ParsesFourNumbersUpTo255AndNothingElse) {
  const struct {
    const char* text;
    std::optional<uint32_t> ip;
  } cases[] = {
      {"192.0.2.10", 0xC000020A},      {"0.0.0.0", 0},
      {"255.255.255.255", 0xFFFFFFFF}, {"010.1.1.1", 0x0A010101},  // leading zeros read as decimal
      {"192.0.2.256", std::nullopt},   {"192.0.2", std::nullopt},
      {"192.0.2.10.", std::nullopt},   {"192.0.2.10.1", std::nullopt},
      {"192..2.10", std::nullopt},     {"abc.d.e.f", std::nullopt},
      {"1234.1.1.1", std::nullopt},    {" 192.0.2.10", std::nullopt},
      {"192.0.2.10 ", std::nullopt},   {"+1.2.3.4", std::nullopt},
      {"-1.2.3.4", std::nullopt},      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NetworkAdapter::ParseDotted(c.text), c.ip) << c.text;
    // Every valid case must survive DottedText followed by ParseDotted unchanged.
    if (c.ip) EXPECT_EQ(NetworkAdapter::ParseDotted(NetworkAdapter::DottedText(*c.ip)), c.ip);
  }
  EXPECT_EQ(NetworkAdapter::DottedText(0xC000020A), "192.0.2.10");
}

}  // namespace
}  // namespace qv::comm
