/*
 * Keeps the list of usable network adapters and emits changed only when a fresh read differs from
 * the stored list. The constructor opens a nonblocking netlink route socket subscribed to link and
 * IPv4 address events, and a notifier runs Drain whenever it is readable. If opening or binding
 * fails, the socket is closed and a two-second timer calls Read instead, so the list is still
 * compared on a schedule.
 */
#include "pages/connect/AdapterWatcher.h"

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <array>

namespace qv {

namespace {

constexpr int kPollMs = 2000;

}  // namespace

AdapterWatcher::AdapterWatcher(QObject* parent)
    : QObject(parent), adapters_(comm::UsableAdapters()) {
  socket_ = ::socket(AF_NETLINK, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, NETLINK_ROUTE);
  sockaddr_nl local{};
  local.nl_family = AF_NETLINK;
  local.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR;
  if (socket_ >= 0 && ::bind(socket_, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0) {
    notifier_ = new QSocketNotifier(socket_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &AdapterWatcher::Drain);
    return;
  }
  if (socket_ >= 0) ::close(socket_);
  socket_ = -1;
  poll_.setInterval(kPollMs);
  connect(&poll_, &QTimer::timeout, this, &AdapterWatcher::Read);
  poll_.start();
}

AdapterWatcher::~AdapterWatcher() {
  if (socket_ >= 0) ::close(socket_);
}

void AdapterWatcher::Drain() {
  // What changed is read back whole; the messages only say that it did.
  std::array<char, 8192> buffer;
  // The socket is nonblocking, so the loop stops when the queue is empty (recv returns -1) rather
  // than waiting for more messages.
  while (::recv(socket_, buffer.data(), buffer.size(), 0) > 0) {
  }
  Read();
}

void AdapterWatcher::Read() {
  std::vector<comm::NetworkAdapter> now = comm::UsableAdapters();
  if (now == adapters_) return;
  adapters_ = std::move(now);
  emit changed(adapters_);
}

}  // namespace qv
