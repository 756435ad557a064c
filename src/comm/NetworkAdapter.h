#pragma once
// The computer's network adapters as an operator knows them: the port's name
// and an IPv4 address on it. Only adapters a processor can be reached by
// count: up, with a carrier, not the loopback, with an address.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct ifaddrs;

namespace qv::comm {

struct NetworkAdapter {
  std::string name;      // eth0, enp3s0, wlan0
  uint32_t address = 0;  // host byte order
  uint32_t netmask = 0;

  std::string AddressText() const { return DottedText(address); }
  // "eth0 192.0.2.10", as the search page lists it.
  std::string Label() const { return name + " " + AddressText(); }
  // The directed broadcast address of its subnet.
  uint32_t Broadcast() const { return address | ~netmask; }
  bool OnSubnet(uint32_t ip) const { return (ip & netmask) == (address & netmask); }
  bool operator==(const NetworkAdapter&) const = default;

  static std::string DottedText(uint32_t ip);
  // The address of a dotted text of four numbers 0..255, or none.
  static std::optional<uint32_t> ParseDotted(const std::string& text);
};

// Every usable adapter's IPv4 addresses, one entry each, in the system's
// order: an adapter with several addresses is listed once per address.
std::vector<NetworkAdapter> UsableAdapters();
// The same, from a list as getifaddrs() gives it.
std::vector<NetworkAdapter> UsableAdaptersFrom(const ifaddrs* list);
// The adapter of `adapters` that holds the dotted address `address`.
std::optional<NetworkAdapter> AdapterWithAddress(const std::vector<NetworkAdapter>& adapters,
                                                 const std::string& address);
// Makes the socket `fd` leave by `adapter`'s port whatever the route, where
// the system allows it (false when not: the source address still binds).
bool BindToAdapter(int fd, const NetworkAdapter& adapter);
// The adapter of `adapters` whose subnet holds `ip`.
std::optional<NetworkAdapter> AdapterFor(const std::vector<NetworkAdapter>& adapters, uint32_t ip);

}  // namespace qv::comm
