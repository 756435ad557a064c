/*
 * Runs the simulated processor's transports around one SimDevice on a single asio io_context: a
 * TCP acceptor that makes a SimSession per connection, one or two UDP sockets answering searches,
 * an optional pty serial line with its own session, a one-second clock timer, a preview timer and
 * an optional encoder package receiver. Start opens these in a fixed order and returns the first
 * failure as text. Run then drives every handler on the calling thread until Stop posts a shutdown
 * that closes sockets, cancels timers, closes sessions and stops the context. Device replies from
 * each clock tick reach every session through Broadcast, and sessions call back into Trace, Forget
 * and AfterCommand.
 */
#include "SimServer.h"

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>

#include "H264FileSource.h"
#include "PackageReceiver.h"
#include "PreviewEncoder.h"
#include "SimSession.h"
#include "SimTrace.h"
#include "comm/CommLibrary.h"
#include "comm/FrameCodec.h"
#include "link/CommandType.h"
#include "project/ProjectFile.h"

namespace qv::sim {

namespace {

// Takes exactly six colon-separated hex fields. The trailing %c makes sscanf return 7 when
// anything follows the sixth field, so "02:51:56:00:00:01x" is refused, and fewer fields give less
// than 6.
bool ParseMac(const std::string& text, std::array<uint8_t, 6>& mac) {
  unsigned v[6];
  char tail;
  if (std::sscanf(text.c_str(), "%x:%x:%x:%x:%x:%x%c", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5],
                  &tail) != 6) {
    return false;
  }
  for (int i = 0; i < 6; ++i) {
    // %x reads into an unsigned with no byte limit, so a field such as 100 (256) is refused here.
    // mac may already be partly written when this returns false.
    if (v[i] > 255) return false;
    mac[i] = static_cast<uint8_t>(v[i]);
  }
  return true;
}

}  // namespace

// Every asio member is bound to io_, which is declared before them and so constructed first.
// device_ is built by a lambda run at once that reads options_, declared and initialised ahead of
// it.
SimServer::SimServer(SimOptions options)
    : options_(std::move(options)),
      signals_(io_, SIGINT, SIGTERM),
      acceptor_(io_),
      clock_(io_),
      previewTimer_(io_),
      device_([&] {
        SimDeviceOptions o;
        o.compositeBoard = options_.compositeBoard;
        o.previewStream = options_.previewStream;
        // The encoder package goes to the address the console reaches us at.
        std::error_code ec;
        const asio::ip::address_v4 listen = asio::ip::make_address_v4(options_.listen, ec);
        if (!ec && !listen.is_unspecified()) o.encoderIp = listen.to_bytes();
        // Task and preset arrive zero-based and print one-based, so task 0 recalling preset 2
        // prints "task 1 recalled preset 3". trace_ is tested at call time because Start creates
        // it later, and the trace keeps the zero-based numbers.
        o.taskFired = [this](int task, int preset) {
          std::cerr << "qvsim: task " << task + 1 << " recalled preset " << preset + 1 << "\n";
          if (trace_) trace_->TaskFired(task, preset);
        };
        return o;
      }()) {}

// Removes the path named by the serial option whenever one was given, even if Start never made the
// link; errors such as a missing path are ignored.
SimServer::~SimServer() {
  if (serialKeepFd_ >= 0) ::close(serialKeepFd_);
  if (!options_.serial.empty()) {
    std::error_code ignored;
    std::filesystem::remove(options_.serial, ignored);
  }
}

// Returns an empty string on success. Each step returns at its first failure with a message,
// leaving the transports opened by earlier steps as they are.
std::string SimServer::Start() {
  if (!ParseMac(options_.mac, mac_))
    return "--mac wants six hexadecimal bytes, as 02:51:56:00:00:01";
  // The record is loaded before the acceptor opens, so the first console to link sees the starting
  // state.
  if (!options_.state.empty()) {
    const auto record = ProjectFile::ReadProjectRecord(options_.state);
    if (!record) return "cannot read the project file " + options_.state;
    device_.SetRecord(*record);
  }
  device_.SetWithholdAcks(options_.withholdAcks);
  device_.SetWithholdBlockAcks(options_.withholdBlockAcks);
  if (!options_.trace.empty()) {
    // trunc empties a trace left by an earlier run. SimTrace writes to traceFile_ by reference,
    // and traceFile_ is declared before trace_, so the stream outlives it.
    traceFile_.open(options_.trace, std::ios::out | std::ios::trunc);
    if (!traceFile_) return "cannot write the trace file " + options_.trace;
    trace_ = std::make_unique<SimTrace>(traceFile_);
  }

  std::error_code ec;
  const asio::ip::address address = asio::ip::make_address(options_.listen, ec);
  if (ec) return "--listen wants an IP address, not " + options_.listen;
  const asio::ip::tcp::endpoint endpoint(address, static_cast<unsigned short>(options_.port));
  acceptor_.open(endpoint.protocol(), ec);
  // Each call runs only if the previous one succeeded, so ec holds the first failure for the
  // message below.
  if (!ec) acceptor_.set_option(asio::socket_base::reuse_address(true), ec);
  if (!ec) acceptor_.bind(endpoint, ec);
  if (!ec) acceptor_.listen(asio::socket_base::max_listen_connections, ec);
  if (ec)
    return "cannot listen on " + options_.listen + ":" + std::to_string(options_.port) + ": " +
           ec.message();
  // Read back from the socket so that port 0 reports the port the system picked. Discovery answers
  // carry this value.
  port_ = acceptor_.local_endpoint().port();
  Accept();

  if (options_.discovery) {
    if (std::string error = OpenDiscovery(address); !error.empty()) return error;
  }
  if (!options_.serial.empty()) {
    if (std::string error = OpenSerialLine(); !error.empty()) return error;
  }
  if (options_.previewStream) {
    try {
      if (options_.preview.empty()) {
        // previewSettings_ records what the encoder was built for, so AfterCommand can tell when
        // the device later asks for something else.
        previewSettings_ = device_.preview();
        preview_ = std::make_unique<PreviewEncoder>(device_, previewSettings_,
                                                    [this] { return device_.MicrosOfDay(); });
      } else {
        preview_ = std::make_unique<H264FileSource>(options_.preview);
      }
    } catch (const std::exception& e) {
      return std::string("cannot start the preview stream: ") + e.what();
    }
    // Starts the self-rearming preview timer. It sends nothing until a TCP session exists.
    PreviewTick();
  }
  if (options_.packagePort > 0) {
    try {
      package_ = std::make_unique<PackageReceiver>(
          options_.listen, static_cast<uint16_t>(options_.packagePort),
          [this](const std::vector<uint8_t>& package) {
            std::cerr << "qvsim: encoder package of " << package.size() << " bytes received\n";
            if (trace_) trace_->Package(package.size());
          });
      package_->SetAnswerFailure(options_.failPackage);
    } catch (const std::exception& e) {
      return "cannot receive encoder packages on port " + std::to_string(options_.packagePort) +
             ": " + e.what();
    }
  }
  // A signal calls Stop. The wait cancelled by Stop reports an error, which the check ignores.
  signals_.async_wait([this](const std::error_code& error, int) {
    if (!error) Stop();
  });
  // The first tick runs at once; each later one is scheduled one second after the previous
  // finished.
  ClockTick();
  return {};
}

std::string SimServer::OpenSearchSocket(SearchSocket& search, const asio::ip::address& address) {
  std::error_code ec;
  const asio::ip::udp::endpoint endpoint(address, comm::kDiscoveryPort);
  search.socket.open(endpoint.protocol(), ec);
  // Several processors on one computer share the port.
  if (!ec) search.socket.set_option(asio::socket_base::reuse_address(true), ec);
  if (!ec) search.socket.set_option(asio::socket_base::broadcast(true), ec);
  if (!ec) search.socket.bind(endpoint, ec);
  if (ec) {
    return "cannot answer searches on UDP " + address.to_string() + ":" +
           std::to_string(comm::kDiscoveryPort) + ": " + ec.message();
  }
  ReceiveSearch(search);
  return {};
}

std::string SimServer::OpenDiscovery(const asio::ip::address& listen) {
  anySearch_ = std::make_unique<SearchSocket>(io_);
  if (std::string error = OpenSearchSocket(*anySearch_, asio::ip::address_v4::any());
      !error.empty()) {
    return error;
  }
  // With an unspecified listen address ownSearch_ stays null, and answers leave from the socket
  // that heard the search.
  if (listen.is_unspecified()) return {};
  ownSearch_ = std::make_unique<SearchSocket>(io_);
  return OpenSearchSocket(*ownSearch_, listen);
}

std::string SimServer::OpenSerialLine() {
  int master = -1, slave = -1;
  char name[256] = {};
  // name receives the slave's device path, which the symlink will point to.
  if (::openpty(&master, &slave, name, nullptr, nullptr) != 0) return "cannot create a pty";
  // The slave end is made raw so frame bytes pass unaltered, with no echo or line editing. The
  // session reads and writes the master end.
  termios raw{};
  ::tcgetattr(slave, &raw);
  ::cfmakeraw(&raw);
  ::tcsetattr(slave, TCSANOW, &raw);
  serialKeepFd_ = slave;
  std::error_code ec;
  // A stale link from an earlier run is removed first, since create_symlink fails on an existing
  // path. The removal's own error is overwritten by the next call.
  std::filesystem::remove(options_.serial, ec);
  std::filesystem::create_symlink(name, options_.serial, ec);
  if (ec) {
    ::close(master);
    return "cannot create the link " + options_.serial + ": " + ec.message();
  }
  // The serial session is kept apart from sessions_, so PreviewTick never sends it video and
  // Forget never drops it. Its address is the serialAddress option cast to a byte.
  serialSession_ = std::make_shared<SimSession>(*this, asio::posix::stream_descriptor(io_, master),
                                                static_cast<uint8_t>(options_.serialAddress));
  serialSession_->Start();
  return {};
}

void SimServer::Accept() {
  acceptor_.async_accept([this](const std::error_code& ec, asio::ip::tcp::socket socket) {
    // Any error, including the abort caused by Stop closing the acceptor, ends the loop without
    // rearming.
    if (ec) return;  // closed
    std::error_code ignored;
    // no_delay sends small reply frames at once instead of letting the stack batch them.
    socket.set_option(asio::ip::tcp::no_delay(true), ignored);
    // Reached at this address: its last number is the processor's address here.
    const auto local = socket.local_endpoint(ignored);
    if (trace_) trace_->Linked(socket.remote_endpoint(ignored).address().to_string());
    const uint8_t address = comm::CommLibrary::DeviceAddressOf(local.address().to_string());
    auto session = std::make_shared<SimSession>(*this, std::move(socket), address);
    // sessions_ holds the session alive until Forget erases it or Stop clears the set.
    sessions_.insert(session);
    session->Start();
    Accept();
  });
}

void SimServer::ReceiveSearch(SearchSocket& search) {
  // One receive is outstanding per socket. The handler answers a decoded DiscoveryRequest and
  // rearms, so any other datagram or a receive error is dropped.
  search.socket.async_receive_from(
      asio::buffer(search.buffer), search.sender,
      [this, &search](const std::error_code& ec, std::size_t n) {
        // Stop closes the socket and aborts the pending receive. is_open also covers a receive
        // that completed before the close but whose handler runs after it.
        if (ec == asio::error::operation_aborted || !search.socket.is_open()) return;
        comm::Frame request;
        if (!ec && comm::FrameCodec::DecodeDatagram({search.buffer.data(), n}, request) &&
            request.cls == comm::FrameClass::DiscoveryRequest) {
          // Payload is the six MAC bytes, the TCP port low byte first, then the name with no
          // terminator. With the defaults and port 61213 (0xEF1D) that is 6 + 2 + 5 = 13 bytes,
          // the port sent as 1D EF.
          std::vector<uint8_t> answer(mac_.begin(), mac_.end());
          answer.push_back(static_cast<uint8_t>(port_));
          answer.push_back(static_cast<uint8_t>(port_ >> 8));
          answer.insert(answer.end(), options_.name.begin(), options_.name.end());
          const uint8_t address = comm::CommLibrary::DeviceAddressOf(options_.listen);
          const auto bytes = std::make_shared<std::vector<uint8_t>>(comm::FrameCodec::Encode(
              comm::FrameClass::DiscoveryAnswer, comm::kConsoleAddress, address, 0, 0, answer));
          SearchSocket& from = ownSearch_ ? *ownSearch_ : search;
          // asker and bytes are copied into the send handler because search.sender and the buffer
          // change with the next receive, which starts below before the send completes.
          const asio::ip::udp::endpoint asker = search.sender;
          from.socket.async_send_to(asio::buffer(*bytes), asker,
                                    [this, bytes, asker](const std::error_code& sent, std::size_t) {
                                      // An asker this address cannot reach (a loopback listener
                                      // asked from another computer) gets nothing.
                                      if (!sent && trace_)
                                        trace_->Searched(asker.address().to_string());
                                    });
        }
        // Rearms after every datagram, answered or not.
        ReceiveSearch(search);
      });
}

void SimServer::Run() {
  // Blocks the calling thread, which becomes the I/O thread for every handler, until Stop calls
  // io_.stop().
  io_.run();
}

void SimServer::Stop() {
  // Posting runs the shutdown on the I/O thread, which lets other threads call Stop. io_.stop ends
  // Run even if closed sessions still have handlers queued.
  asio::post(io_, [this] {
    std::error_code ignored;
    acceptor_.close(ignored);
    for (SearchSocket* search : {anySearch_.get(), ownSearch_.get()}) {
      if (search) search->socket.close(ignored);
    }
    clock_.cancel();
    previewTimer_.cancel();
    signals_.cancel();
    if (package_) package_->Stop();
    for (const auto& session : sessions_) session->Close();
    sessions_.clear();
    if (serialSession_) {
      serialSession_->Close();
      serialSession_.reset();
    }
    io_.stop();
  });
}

void SimServer::Trace(const comm::Frame& frame) {
  if (!trace_) return;
  switch (frame.cls) {
    case comm::FrameClass::Command: {
      Payload payload;
      // Command payloads are copied into a fixed-size Payload, cut at its size and padded with
      // 0x55, so every command line in the trace has the same hex length.
      payload.fill(0x55);
      std::copy_n(frame.payload.begin(), std::min(frame.payload.size(), payload.size()),
                  payload.begin());
      trace_->Command(frame.code, frame.destination, payload);
      break;
    }
    case comm::FrameClass::Record:
      // A record of any other length is left out of the trace rather than copied in part.
      if (frame.payload.size() == kDeviceRecordSize) {
        DeviceStatusRecord record;
        std::memcpy(&record, frame.payload.data(), sizeof record);
        trace_->Record(frame.destination, record);
      }
      break;
    case comm::FrameClass::Block:
      trace_->Block(frame.arg, frame.payload);
      break;
    default:
      break;
  }
}

void SimServer::Forget(const std::shared_ptr<SimSession>& session) {
  // Erasing a session not in the set does nothing.
  sessions_.erase(session);
}

void SimServer::AfterCommand(int type) {
  // A new encoder setting restarts the stream at the size and rate it chooses.
  if (type != static_cast<int>(CommandType::VideoEncoderSettings) || !options_.preview.empty() ||
      !preview_) {
    return;
  }
  const PreviewSettings& wanted = device_.preview();
  // Only a change of width, height or fps rebuilds the encoder; other encoder settings keep the
  // running one.
  if (wanted.width == previewSettings_.width && wanted.height == previewSettings_.height &&
      wanted.fps == previewSettings_.fps) {
    return;
  }
  try {
    // previewSettings_ changes only after the new encoder is built. A failed build keeps the old
    // encoder and settings, so the same request is tried again on the next encoder command.
    preview_ =
        std::make_unique<PreviewEncoder>(device_, wanted, [this] { return device_.MicrosOfDay(); });
    previewSettings_ = wanted;
  } catch (const std::exception& e) {
    std::cerr << "qvsim: preview encoder: " << e.what() << "\n";
  }
}

void SimServer::Broadcast(const std::vector<SimReply>& replies) {
  if (replies.empty()) return;
  // The TCP sessions and the serial session all get the same replies.
  for (const auto& session : sessions_) session->SendReplies(replies);
  if (serialSession_) serialSession_->SendReplies(replies);
}

void SimServer::ClockTick() {
  // Tick gets wall-clock time. Because the timer restarts after each tick's work, ticks slip later
  // by that work's length instead of keeping a fixed grid.
  Broadcast(device_.Tick(std::chrono::system_clock::now()));
  clock_.expires_after(std::chrono::seconds(1));
  clock_.async_wait([this](const std::error_code& ec) {
    if (!ec) ClockTick();
  });
}

void SimServer::PreviewTick() {
  // NextBlock is only pulled while a TCP session exists, so the source does not advance while
  // nobody is linked.
  if (!sessions_.empty()) {
    const std::vector<uint8_t> block = preview_->NextBlock();
    // Serial lines are far too slow for video: the stream goes to TCP links only.
    for (const auto& session : sessions_) session->SendPreview(block);
  }
  // A file stream runs at a fixed 25 fps, a generated one at its settings' fps clamped to 1..60.
  // Example: 30 fps waits 1000000 / 30 = 33333 µs, and fps 0 becomes 1, a one-second wait.
  const int fps = std::clamp(options_.preview.empty() ? previewSettings_.fps : 25, 1, 60);
  previewTimer_.expires_after(std::chrono::microseconds(1000000 / fps));
  previewTimer_.async_wait([this](const std::error_code& ec) {
    if (!ec) PreviewTick();
  });
}

}  // namespace qv::sim
