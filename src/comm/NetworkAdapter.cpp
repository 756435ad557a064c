/*
 * Converts IPv4 addresses between host-order numbers and dotted text, and narrows the system's
 * interface list to usable IPv4 adapters. UsableAdapters gets the list from getifaddrs, passes it
 * to UsableAdaptersFrom and frees it. AdapterWithAddress and AdapterFor each pick the first
 * matching entry from such a vector, one by exact address and the other by subnet.
 */
#include "NetworkAdapter.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <charconv>

namespace qv::comm {

std::string NetworkAdapter::DottedText(uint32_t ip) {
  return std::to_string(ip >> 24) + "." + std::to_string(ip >> 16 & 0xFF) + "." +
         std::to_string(ip >> 8 & 0xFF) + "." + std::to_string(ip & 0xFF);
}

std::optional<uint32_t> NetworkAdapter::ParseDotted(const std::string& text) {
  uint32_t ip = 0;
  const char* at = text.data();
  const char* const end = text.data() + text.size();
  for (int piece = 0; piece < 4; ++piece) {
    if (piece > 0) {
      if (at == end || *at != '.') return std::nullopt;
      ++at;
    }
    unsigned value = 0;
    const char* const start = at;
    const auto [next, ec] = std::from_chars(at, end, value);
    if (ec != std::errc() || next == start || next - start > 3 || value > 255) return std::nullopt;
    // Shifting each piece in puts the first one in the top byte.
    ip = ip << 8 | value;
    at = next;
  }
  if (at != end) return std::nullopt;
  return ip;
}

std::vector<NetworkAdapter> UsableAdaptersFrom(const ifaddrs* list) {
  std::vector<NetworkAdapter> out;
  for (const ifaddrs* it = list; it; it = it->ifa_next) {
    // Entries that are not IPv4, or that lack an address or netmask, are skipped because both are
    // dereferenced below.
    if (!it->ifa_addr || it->ifa_addr->sa_family != AF_INET || !it->ifa_netmask) continue;
    // A pulled cable leaves the adapter up without a carrier (not running).
    const unsigned flags = it->ifa_flags;
    if (!(flags & IFF_UP) || !(flags & IFF_RUNNING) || (flags & IFF_LOOPBACK)) continue;
    NetworkAdapter adapter;
    adapter.name = it->ifa_name ? it->ifa_name : "";
    // Both are turned to host order so that Broadcast, OnSubnet and DottedText can mask and shift
    // them directly.
    adapter.address = ntohl(reinterpret_cast<const sockaddr_in*>(it->ifa_addr)->sin_addr.s_addr);
    adapter.netmask = ntohl(reinterpret_cast<const sockaddr_in*>(it->ifa_netmask)->sin_addr.s_addr);
    // 0.x.x.x is no address a processor could answer.
    if (adapter.address >> 24 == 0) continue;
    out.push_back(std::move(adapter));
  }
  return out;
}

std::vector<NetworkAdapter> UsableAdapters() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return {};
  std::vector<NetworkAdapter> out = UsableAdaptersFrom(list);
  freeifaddrs(list);
  return out;
}

std::optional<NetworkAdapter> AdapterWithAddress(const std::vector<NetworkAdapter>& adapters,
                                                 const std::string& address) {
  // A text that does not parse matches no adapter.
  const std::optional<uint32_t> ip = NetworkAdapter::ParseDotted(address);
  if (!ip) return std::nullopt;
  for (const NetworkAdapter& adapter : adapters) {
    if (adapter.address == *ip) return adapter;
  }
  return std::nullopt;
}

bool BindToAdapter(int fd, const NetworkAdapter& adapter) {
  // SO_BINDTODEVICE takes the interface name. TcpChannel.cpp goes on to bind the source address
  // whatever this returns.
  return setsockopt(fd, SOL_SOCKET, SO_BINDTODEVICE, adapter.name.c_str(),
                    static_cast<socklen_t>(adapter.name.size())) == 0;
}

std::optional<NetworkAdapter> AdapterFor(const std::vector<NetworkAdapter>& adapters, uint32_t ip) {
  // Where subnets overlap, the first adapter in the list wins.
  for (const NetworkAdapter& adapter : adapters) {
    if (adapter.OnSubnet(ip)) return adapter;
  }
  return std::nullopt;
}

}  // namespace qv::comm
