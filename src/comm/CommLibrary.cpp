/*
 * Owns one io_context, run by its own thread, that carries the TCP channels keyed by host, an
 * optional serial channel and discovery. Send calls encode a frame and route it under routesMutex_
 * to the serial line, a host whose address matches, or the active host. Channels hand back replies
 * and status on the I/O thread, and Deliver calls the handler registered for each kind. Shutdown
 * closes every channel and then stops and joins the thread.
 */
#include "CommLibrary.h"

#include <asio.hpp>
#include <cstring>
#include <utility>

#include "CommandLength.h"
#include "Discovery.h"
#include "FrameCodec.h"
#include "SerialChannel.h"
#include "TcpChannel.h"
#include "base/ThreadName.h"
#include "link/CommandType.h"

namespace qv::comm {

CommLibrary::CommLibrary(Options options)
    : options_(options), io_(std::make_unique<asio::io_context>(1)) {
  discovery_ = std::make_shared<Discovery>(*this, *io_);
  thread_ = std::thread([this] {
    SetCurrentThreadName("qv-link-io");
    // The work guard keeps run() from returning while nothing is pending, so only io_->stop() ends
    // the thread.
    auto work = asio::make_work_guard(*io_);
    io_->run();
  });
}

CommLibrary::~CommLibrary() {
  CommShutdown();
}

void CommLibrary::CommShutdown() {
  // exchange lets shutdown run once; the destructor's later call returns at once.
  if (shutDown_.exchange(true)) return;
  {
    std::lock_guard lock(routesMutex_);
    for (auto& [host, channel] : hosts_) channel->Close();
    if (serial_) serial_->Close();
    hosts_.clear();
    serial_.reset();
  }
  // The single thread runs posted work in order, so the channels' posted Close steps run before
  // this stop.
  asio::post(*io_, [this] {
    discovery_->Close();
    io_->stop();
  });
  // Must be called from a thread other than the I/O thread, which cannot join itself.
  thread_.join();
}

uint8_t CommLibrary::DeviceAddressOf(const std::string& host) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (;;) {
    const std::size_t dot = host.find('.', start);
    pieces.push_back(
        host.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  if (!pieces.empty() && pieces.back().empty()) pieces.pop_back();  // a trailing dot
  if (pieces.size() != 4) return 0;
  for (const std::string& piece : pieces) {
    if (piece.empty() || piece.size() > 3) return 0;
  }
  int value = 0;
  for (char c : pieces[3]) {
    // Digits are read up to the first other character: a fourth piece "4x" gives 4.
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
  }
  return static_cast<uint8_t>(value);
}

void CommLibrary::CommSetAddressList(std::span<const uint8_t> addresses) {
  std::lock_guard lock(routesMutex_);
  addressList_.assign(addresses.begin(), addresses.end());
}

void CommLibrary::CommRegisterHandler(ReplyHandler handler, int kind) {
  if (kind < 0 || kind >= kReplyKindCount) return;
  std::lock_guard lock(handlersMutex_);
  handlers_[kind] = std::move(handler);
}

int CommLibrary::CommOpenHost(const std::string& host, int port) {
  if (shutDown_ || host.empty()) return 0;
  std::lock_guard lock(routesMutex_);
  // A host already open keeps its channel and only has its up state reported again.
  if (const auto it = hosts_.find(host); it != hosts_.end()) {
    it->second->ReassertStatus();
    return 1;
  }
  auto channel = std::make_shared<TcpChannel>(*this, *io_, options_, host, port);
  hosts_[host] = channel;
  // The first host opened becomes the active one.
  if (activeHost_.empty()) activeHost_ = host;
  // Start(false) posts the connect, so 1 means opening began, not that the link is up.
  channel->Start(false);
  return 1;
}

void CommLibrary::CommCloseHost(const std::string& host) {
  std::lock_guard lock(routesMutex_);
  const auto it = hosts_.find(host);
  if (it == hosts_.end()) return;
  it->second->Close();
  hosts_.erase(it);
  // With the active host closed, frames for unmatched addresses find no route until CommSelectHost
  // picks another.
  if (activeHost_ == host) activeHost_.clear();
}

void CommLibrary::CommSelectHost(const std::string& host) {
  std::lock_guard lock(routesMutex_);
  if (hosts_.count(host)) activeHost_ = host;
}

void CommLibrary::CommSetLocalAddress(const std::string& localIp) {
  std::lock_guard lock(routesMutex_);
  localAddress_ = localIp;
  // A new choice re-arms the one-time notice about an unusable adapter.
  adapterGoneNoticed_ = false;
}

std::optional<NetworkAdapter> CommLibrary::LinkAdapter() {
  std::string chosen;
  {
    std::lock_guard lock(routesMutex_);
    if (localAddress_.empty()) return std::nullopt;
    chosen = localAddress_;
  }
  std::optional<NetworkAdapter> adapter = AdapterWithAddress(UsableAdapters(), chosen);
  if (adapter) return adapter;
  bool tell = false;
  {
    std::lock_guard lock(routesMutex_);
    // Tells only if the address did not change meanwhile and no notice was given yet; exchange
    // sets the flag.
    tell = localAddress_ == chosen && !std::exchange(adapterGoneNoticed_, true);
  }
  if (tell) {
    Notice("the chosen adapter " + chosen +
           " is not usable (unplugged, down or without a cable): links follow the routing table");
  }
  return std::nullopt;
}

void CommLibrary::CommSetNoticeHandler(NoticeHandler handler) {
  std::lock_guard lock(handlersMutex_);
  notice_ = std::move(handler);
}

void CommLibrary::Notice(const std::string& text) {
  NoticeHandler notice;
  {
    std::lock_guard lock(handlersMutex_);
    notice = notice_;
  }
  if (notice) notice(text);
}

void CommLibrary::CommSetDiscoveryTargets(std::vector<std::string> hosts) {
  std::lock_guard lock(routesMutex_);
  discoveryTargets_ = std::move(hosts);
}

int CommLibrary::CommOpenSerial(const std::string& port, int baud) {
  if (shutDown_ || baud <= 0) return 0;
  auto channel =
      std::make_shared<SerialChannel>(*this, *io_, options_, port, static_cast<unsigned>(baud));
  // The port opens before the lock is taken; on failure any existing serial line stays as it is.
  if (!channel->OpenNow()) return 0;
  std::lock_guard lock(routesMutex_);
  if (serial_) serial_->Close();
  serial_ = channel;
  channel->Start(true);
  return 1;
}

void CommLibrary::CommCloseSerial() {
  std::lock_guard lock(routesMutex_);
  if (!serial_) return;
  serial_->Close();
  serial_.reset();
}

int CommLibrary::Route(uint8_t address, const Encoder& encode) {
  if (shutDown_) return kNoRoute;
  std::lock_guard lock(routesMutex_);
  // Whether the list contains kAllDevices decides whether frames are sent to every device.
  const bool toEveryone =
      std::find(addressList_.begin(), addressList_.end(), kAllDevices) != addressList_.end();
  // A frame for a link that is down is refused here, so the caller learns
  // it was not sent instead of it vanishing in the channel.
  if (serial_) {
    if (!serial_->accepting()) return kNoRoute;
    // One line, every processor on it listening: the address list decides
    // whether frames are addressed to all of them or to the target.
    auto bytes = encode(toEveryone ? kAllDevices : address);
    if (bytes.empty()) return kNoRoute;
    serial_->Send(std::move(bytes));
    return 0;
  }
  auto bytes = encode(address);
  if (bytes.empty()) return kNoRoute;
  if (address == kAllDevices) {
    // Every processor served or none: a TAKE that reached some of them would
    // leave the wall half switched.
    std::vector<Channel*> served;
    for (auto& [host, channel] : hosts_) {
      // An empty address list serves every host.
      if (addressList_.empty() || toEveryone ||
          std::find(addressList_.begin(), addressList_.end(), channel->address()) !=
              addressList_.end()) {
        if (!channel->accepting()) return kNoRoute;
        served.push_back(channel.get());
      }
    }
    if (served.empty()) return kNoRoute;
    // Send takes its vector by value, so each channel gets its own copy of the bytes.
    for (Channel* channel : served) channel->Send(bytes);
    return 0;
  }
  for (auto& [host, channel] : hosts_) {
    if (channel->address() == address) {
      if (!channel->accepting()) return kNoRoute;
      channel->Send(std::move(bytes));
      return 0;
    }
  }
  // An address with no host of its own goes to the active host.
  const auto active = hosts_.find(activeHost_);
  if (active == hosts_.end() || !active->second->accepting()) return kNoRoute;
  active->second->Send(std::move(bytes));
  return 0;
}

int CommLibrary::CommSendCommand(int type, const Payload& payload, uint8_t address) {
  if (type == static_cast<int>(CommandType::SearchPing)) {
    // The search leaves as a discovery request: processors not yet linked answer it too.
    if (shutDown_) return kNoRoute;
    std::lock_guard lock(routesMutex_);
    // The local address and targets are copied under the lock, and the search itself runs on the
    // I/O thread.
    asio::post(*io_, [discovery = discovery_, local = localAddress_, targets = discoveryTargets_] {
      discovery->Search(local, targets);
    });
    return 0;
  }
  // CommandLength fixes how many payload bytes are sent for the type, so the payload must hold at
  // least that many.
  const std::span<const uint8_t> carried(payload.data(), CommandLength(type));
  return Route(address, [&](uint8_t destination) {
    return FrameCodec::Encode(FrameClass::Command, destination, kConsoleAddress,
                              static_cast<uint16_t>(type), 0, carried);
  });
}

int CommLibrary::CommSendRecord(const DeviceStatusRecord& record, uint8_t address) {
  // The record's bytes go out exactly as they lie in memory.
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(&record), sizeof record);
  return Route(address, [&](uint8_t destination) {
    return FrameCodec::Encode(FrameClass::Record, destination, kConsoleAddress,
                              static_cast<uint16_t>(CommandType::WriteFullState), 0, bytes);
  });
}

int CommLibrary::CommSendBlock(int block, uint16_t length, const uint8_t* data, uint8_t address) {
  if (length > 0 && !data) return kNoRoute;
  const std::span<const uint8_t> bytes(data, length);
  return Route(address, [&](uint8_t destination) {
    return FrameCodec::Encode(FrameClass::Block, destination, kConsoleAddress, 0, block, bytes);
  });
}

void CommLibrary::OnFrame(const Frame& frame) {
  // Codes outside the handler table are dropped.
  if (frame.code >= kReplyKindCount) return;
  ReplyView view;
  view.payload = frame.payload;
  view.arg = frame.arg;
  view.source = frame.source;
  Deliver(frame.code, view);
}

void CommLibrary::ReportStatus(uint8_t address, bool up) {
  const uint8_t status = up ? 1 : 0;
  ReplyView view;
  // The view points at a local byte, so it is valid only during the handler call.
  view.payload = std::span<const uint8_t>(&status, 1);
  view.source = address;
  Deliver(0, view);
}

void CommLibrary::Deliver(int kind, const ReplyView& view) {
  // The handler is copied under the lock and called outside it, so a handler may register handlers
  // without deadlock.
  ReplyHandler handler;
  {
    std::lock_guard lock(handlersMutex_);
    handler = handlers_[kind];
  }
  if (handler) handler(view);
}

void CommLibrary::CountReceived(const FrameReceiver::Stats& before,
                                const FrameReceiver::Stats& after) {
  frames_ += after.frames - before.frames;
  badFrames_ += after.badFrames - before.badFrames;
  skippedBytes_ += after.skippedBytes - before.skippedBytes;
}

LinkHealth CommLibrary::CommGetHealth() {
  std::lock_guard lock(routesMutex_);
  // Figures come from the serial line when one is set, else from the active host, else they are
  // the defaults.
  if (serial_) return serial_->Health();
  const auto active = hosts_.find(activeHost_);
  return active == hosts_.end() ? LinkHealth{} : active->second->Health();
}

CommLibrary::Stats CommLibrary::GetStats() const {
  return {frames_.load(), badFrames_.load(), skippedBytes_.load()};
}

}  // namespace qv::comm
