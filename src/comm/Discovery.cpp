#include "Discovery.h"

#include <algorithm>

#include "CommLibrary.h"
#include "FrameCodec.h"

namespace qv::comm {

namespace {

constexpr uint32_t kThisComputer = 0x7F000001;  // 127.0.0.1

bool IsLoopback(uint32_t ip) {
  return ip >> 24 == 127;
}

}  // namespace

Discovery::Discovery(CommLibrary& library, asio::io_context& io) : library_(library), io_(io) {}

std::shared_ptr<Discovery::Asker> Discovery::Open(const std::optional<NetworkAdapter>& adapter,
                                                  bool* tiedToPort) {
  auto asker = std::make_shared<Asker>(io_);
  asker->adapter = adapter;
  std::error_code ec;
  asker->socket.open(asio::ip::udp::v4(), ec);
  if (ec) return nullptr;
  asker->socket.set_option(asio::socket_base::broadcast(true), ec);
  *tiedToPort = adapter && BindToAdapter(asker->socket.native_handle(), *adapter);
  const asio::ip::address_v4 local =
      adapter ? asio::ip::address_v4(adapter->address) : asio::ip::address_v4::any();
  asker->socket.bind({local, 0}, ec);
  if (ec) return nullptr;  // the adapter went between the list and the bind
  ReceiveMore(asker);
  return asker;
}

void Discovery::Search(const std::string& localAddress, const std::vector<std::string>& targets) {
  Close();
  const std::vector<NetworkAdapter> usable = UsableAdapters();
  std::vector<NetworkAdapter> asked;
  if (localAddress.empty()) {
    asked = usable;
  } else if (std::optional<NetworkAdapter> chosen = AdapterWithAddress(usable, localAddress)) {
    asked.push_back(*chosen);
  } else {
    library_.Notice("search: the chosen adapter " + localAddress +
                    " is not usable (unplugged, down or without a cable); nothing asked on it");
  }
  const auto request = std::make_shared<std::vector<uint8_t>>(
      FrameCodec::Encode(FrameClass::DiscoveryRequest, kAllDevices, kConsoleAddress, 0, 0, {}));
  const auto send = [request](Asker& asker, uint32_t to) {
    // Fire and forget: an unreachable network just yields no answers.
    asker.socket.async_send_to(asio::buffer(*request),
                               asio::ip::udp::endpoint(asio::ip::address_v4(to), kDiscoveryPort),
                               [request](const std::error_code&, std::size_t) {});
  };
  for (const NetworkAdapter& adapter : asked) {
    bool tied = false;
    std::shared_ptr<Asker> asker = Open(adapter, &tied);
    if (!asker) continue;
    askers_.push_back(asker);
    send(*asker, adapter.Broadcast());
    // Untied, the limited broadcast would leave by the default route's
    // adapter, whichever that is.
    if (tied) send(*asker, 0xFFFFFFFF);
  }
  targets_.clear();
  for (const std::string& host : targets) {
    if (std::optional<uint32_t> ip = NetworkAdapter::ParseDotted(host)) targets_.push_back(*ip);
  }
  // With no adapter chosen, the processor on this computer (a simulator)
  // is asked as well: the loopback carries no broadcast.
  if (localAddress.empty()) targets_.push_back(kThisComputer);
  if (targets_.empty()) return;
  bool tied = false;
  std::shared_ptr<Asker> direct = Open(std::nullopt, &tied);
  if (!direct) return;
  askers_.push_back(direct);
  for (uint32_t ip : targets_) send(*direct, ip);
}

void Discovery::ReceiveMore(const std::shared_ptr<Asker>& asker) {
  asker->socket.async_receive_from(
      asio::buffer(asker->buffer), asker->sender,
      [self = shared_from_this(), asker](const std::error_code& ec, std::size_t n) {
        if (ec == asio::error::operation_aborted || !asker->socket.is_open()) return;
        if (!ec) self->OnAnswer(*asker, n);
        self->ReceiveMore(asker);
      });
}

void Discovery::OnAnswer(const Asker& asker, std::size_t size) {
  Frame frame;
  // An answer: hardware address (6 bytes), TCP port (2 bytes), name.
  if (!FrameCodec::DecodeDatagram({asker.buffer.data(), size}, frame) ||
      frame.cls != FrameClass::DiscoveryAnswer || frame.payload.size() < 8) {
    return;
  }
  const auto& p = frame.payload;
  const asio::ip::address sender = asker.sender.address();
  if (!sender.is_v4()) return;
  const uint32_t ip = sender.to_v4().to_uint();
  const std::string ipText = NetworkAdapter::DottedText(ip);
  std::string adapterName;
  const bool here = IsLoopback(ip) || AdapterWithAddress(UsableAdapters(), ipText);
  if (asker.adapter) {
    // A processor on this computer hears its broadcasts too; the direct
    // asker lists it.
    if (here && !asker.adapter->OnSubnet(ip)) return;
    if (!asker.adapter->OnSubnet(ip)) {
      // Its own broadcast reached it, but a link to it would leave by the
      // default route, not by this adapter.
      library_.Notice("search: " + ipText + " answered on " + asker.adapter->Label() +
                      " from outside that adapter's network; not listed: give the processor an "
                      "address on the adapter's network or the adapter one on the processor's");
      return;
    }
    adapterName = asker.adapter->name;
  } else {
    // Asked directly: a listed host, this computer, or this computer's
    // simulator answering from its own address.
    const bool asked = std::find(targets_.begin(), targets_.end(), ip) != targets_.end();
    if (!asked && !here) return;
  }
  ReplyView view;
  view.text = ipText;
  view.adapter = adapterName;
  view.values = std::array<uint32_t, 2>{
      static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16) | static_cast<uint32_t>(p[3]) << 24,
      static_cast<uint32_t>(p[4] | p[5] << 8)};
  view.payload = std::span<const uint8_t>(p).subspan(8);
  view.source = CommLibrary::DeviceAddressOf(ipText);
  library_.Deliver(27, view);
}

void Discovery::Close() {
  for (const auto& asker : askers_) {
    std::error_code ignored;
    asker->socket.close(ignored);
  }
  askers_.clear();
}

}  // namespace qv::comm
