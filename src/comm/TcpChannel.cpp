#include "TcpChannel.h"

namespace qv::comm {

TcpChannel::TcpChannel(CommLibrary& library, asio::io_context& io,
                       const CommLibrary::Options& options, std::string host, int port)
    : Channel(library, io, options, CommLibrary::DeviceAddressOf(host)),
      host_(std::move(host)),
      port_(port),
      resolver_(io),
      socket_(io),
      connectDeadline_(io) {}

void TcpChannel::Open() {
  // A dotted address opens as the console reads it, in decimal: the system's
  // resolver would read "010" as octal and link to another processor.
  if (const std::optional<uint32_t> ip = NetworkAdapter::ParseDotted(host_)) {
    Connect({asio::ip::address_v4(*ip), static_cast<unsigned short>(port_)});
    return;
  }
  auto self = std::static_pointer_cast<TcpChannel>(shared_from_this());
  resolver_.async_resolve(
      host_, std::to_string(port_),
      [self](const std::error_code& ec, asio::ip::tcp::resolver::results_type results) {
        if (ec || results.empty()) {
          self->Failed();
          return;
        }
        self->Connect(*results.begin());
      });
}

void TcpChannel::Connect(const asio::ip::tcp::endpoint& endpoint) {
  std::error_code ec;
  socket_.close(ec);
  socket_.open(endpoint.protocol(), ec);
  if (ec) {
    Failed();
    return;
  }
  // Without a chosen adapter the routing table picks the one that reaches
  // the processor: a bound source address would pin every link to one
  // adapter, and the loopback's to this computer alone.
  if (const std::optional<NetworkAdapter> adapter = library().LinkAdapter()) {
    BindToAdapter(socket_.native_handle(), *adapter);
    socket_.bind({asio::ip::address_v4(adapter->address), 0}, ec);
    if (ec) {
      // Gone between the look and the bind: the routing table decides.
      socket_.close(ec);
      socket_.open(endpoint.protocol(), ec);
      if (ec) {
        Failed();
        return;
      }
    }
  }
  auto self = std::static_pointer_cast<TcpChannel>(shared_from_this());
  connectDeadline_.expires_after(options_.connectTimeout);
  connectDeadline_.async_wait([self](const std::error_code& timerEc) {
    if (!timerEc) {
      std::error_code ignored;
      self->socket_.close(ignored);  // the pending connect ends with an error
    }
  });
  socket_.async_connect(endpoint, [self](const std::error_code& connectEc) {
    self->connectDeadline_.cancel();
    if (connectEc) {
      self->Failed();
      return;
    }
    std::error_code ignored;
    self->socket_.set_option(asio::ip::tcp::no_delay(true), ignored);
    self->socket_.set_option(asio::socket_base::keep_alive(true), ignored);
    self->Opened();
  });
}

void TcpChannel::CloseStream() {
  std::error_code ignored;
  resolver_.cancel();
  connectDeadline_.cancel();
  socket_.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
  socket_.close(ignored);
}

void TcpChannel::AsyncReadSome(asio::mutable_buffer buffer, IoHandler handler) {
  socket_.async_read_some(buffer, std::move(handler));
}

void TcpChannel::AsyncWrite(const std::vector<asio::const_buffer>& buffers, IoHandler handler) {
  asio::async_write(socket_, buffers, std::move(handler));
}

}  // namespace qv::comm
