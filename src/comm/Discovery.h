#pragma once
// Finding processors. A search asks on each usable adapter (or only on the
// chosen one) with a socket of its own, bound to that adapter: the request
// goes to the adapter's subnet broadcast address, and to the limited
// broadcast where the socket could be tied to the adapter's port. A
// separate socket asks listed hosts and this computer directly. Answers name
// the adapter they came by; an answer from outside that adapter's subnet
// cannot be linked to and is noticed instead of listed.

#include <array>
#include <asio.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "NetworkAdapter.h"

namespace qv::comm {

class CommLibrary;

class Discovery : public std::enable_shared_from_this<Discovery> {
 public:
  Discovery(CommLibrary& library, asio::io_context& io);

  // On the I/O thread. `localAddress` "" searches every usable adapter.
  void Search(const std::string& localAddress, const std::vector<std::string>& targets);
  void Close();

 private:
  // One socket and where its answers may come from.
  struct Asker {
    explicit Asker(asio::io_context& io) : socket(io) {}
    std::optional<NetworkAdapter> adapter;  // none: the direct asker
    asio::ip::udp::socket socket;
    asio::ip::udp::endpoint sender;
    std::array<uint8_t, 2048> buffer{};
  };

  std::shared_ptr<Asker> Open(const std::optional<NetworkAdapter>& adapter, bool* tiedToPort);
  void ReceiveMore(const std::shared_ptr<Asker>& asker);
  void OnAnswer(const Asker& asker, std::size_t size);

  CommLibrary& library_;
  asio::io_context& io_;
  std::vector<std::shared_ptr<Asker>> askers_;
  std::vector<uint32_t> targets_;  // hosts asked directly by the current search
};

}  // namespace qv::comm
