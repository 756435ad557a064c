/*
 * Wraps another link and passes every call through, writing a line to the diagnostics log for each
 * one. Sends are logged before they go out and failures get a second line. Replies are logged by a
 * wrapper placed around each registered handler. Search and link-status replies become link lines.
 * Preview blocks are only summed into a count that is written about once a second.
 */
#include "diag/LoggingLink.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "comm/CommandLength.h"
#include "link/ProtocolNames.h"
#include "link/ReplyKind.h"

namespace qv {

namespace {

using Source = DiagnosticsLog::Source;

std::string AddressText(uint8_t address) {
  return address == 255 ? "every processor" : std::to_string(address);
}

}  // namespace

LoggingLink::LoggingLink(std::unique_ptr<CommLink> inner, DiagnosticsLog& log)
    : inner_(std::move(inner)), log_(log) {
  // The notice handler is installed only here, because this class's own CommSetNoticeHandler
  // ignores its argument. Library notices therefore always reach the log, and the log must outlive
  // the inner link.
  inner_->CommSetNoticeHandler([&log](const std::string& text) { log.Add(Source::Link, text); });
}

void LoggingLink::CommSetLocalAddress(const std::string& localIp) {
  log_.Add(Source::Link, localIp.empty() ? std::string("links leave by the routing table's adapter")
                                         : "links and searches leave by the adapter of " + localIp);
  inner_->CommSetLocalAddress(localIp);
}

void LoggingLink::CommSetAddressList(std::span<const uint8_t> addresses) {
  std::string list;
  for (uint8_t a : addresses) list += (list.empty() ? "" : " ") + std::to_string(a);
  log_.Add(Source::Link, "address list: " + (list.empty() ? std::string("empty") : list));
  inner_->CommSetAddressList(addresses);
}

void LoggingLink::CommRegisterHandler(ReplyHandler handler, int kind) {
  inner_->CommRegisterHandler(
      [this, kind, handler = std::move(handler)](const ReplyView& view) {
        LogReply(kind, view);
        if (handler) handler(view);
      },
      kind);
}

int LoggingLink::CommOpenHost(const std::string& host, int port) {
  // The call is made first because the log line reports whether the library accepted it; zero
  // means refused.
  const int result = inner_->CommOpenHost(host, port);
  log_.Add(Source::Link, "open " + host + ":" + std::to_string(port) +
                             (result ? "" : " refused by the link library"));
  return result;
}

void LoggingLink::CommCloseHost(const std::string& host) {
  log_.Add(Source::Link, "close " + host);
  inner_->CommCloseHost(host);
}

void LoggingLink::CommSelectHost(const std::string& host) {
  log_.Add(Source::Link, "select " + host);
  inner_->CommSelectHost(host);
}

int LoggingLink::CommOpenSerial(const std::string& port, int baud) {
  const int result = inner_->CommOpenSerial(port, baud);
  log_.Add(Source::Link,
           "open serial " + port + " at " + std::to_string(baud) + (result ? "" : ": failed"));
  return result;
}

void LoggingLink::CommCloseSerial() {
  log_.Add(Source::Link, "close serial");
  inner_->CommCloseSerial();
}

int LoggingLink::Sent(const std::string& what, std::string line, const std::function<int()>& send) {
  // Logged before it leaves: its answer, logged on the I/O thread, cannot come first.
  log_.Add(Source::Sent, std::move(line));
  const int result = send();
  // A negative result is logged as a second line naming the send. Every result is returned
  // unchanged.
  if (result < 0) log_.Add(Source::Sent, what + " not sent: no link");
  return result;
}

std::string LoggingLink::Head(std::string label, uint8_t address) {
  label += " to ";
  label += AddressText(address);
  return label;
}

int LoggingLink::CommSendCommand(int type, const Payload& payload, uint8_t address) {
  std::string what;
  AppendCommandTypeLabel(what, type);
  what = Head(std::move(what), address);
  // The bytes that travel: the receiver fills the rest of the 32.
  const std::size_t length = std::min(comm::CommandLength(type), payload.size());
  std::string line;
  line.reserve(what.size() + 2 + 3 * length);
  line += what;
  if (length > 0) {
    line += ": ";
    // The limit equals the length, so a command's bytes are never cut short with " …".
    DiagnosticsLog::AppendHex(line, payload.data(), length, length);
  }
  return Sent(what, std::move(line),
              [&] { return inner_->CommSendCommand(type, payload, address); });
}

int LoggingLink::CommSendRecord(const DeviceStatusRecord& record, uint8_t address) {
  const std::string what = Head(CommandTypeLabel(22), address);
  return Sent(what, what + ": the whole record, " + std::to_string(sizeof record) + " bytes",
              [&] { return inner_->CommSendRecord(record, address); });
}

int LoggingLink::CommSendBlock(int block, uint16_t length, const uint8_t* data, uint8_t address) {
  const std::string what = Head("caption block " + std::to_string(block), address);
  std::string line = what + ", " + std::to_string(length) + " bytes";
  if (data && length > 0) {
    line += ": ";
    // Blocks show at most kReplyBytesShown bytes, then " …".
    DiagnosticsLog::AppendHex(line, data, length, kReplyBytesShown);
  }
  return Sent(what, std::move(line),
              [&] { return inner_->CommSendBlock(block, length, data, address); });
}

void LoggingLink::LogReply(int kind, const ReplyView& view) {
  switch (kind) {
    case static_cast<int>(ReplyKind::SearchStatusReply):
      log_.Add(Source::Link, "link to " + AddressText(view.source) +
                                 (!view.payload.empty() && view.payload[0] ? " up" : " down"));
      return;
    case static_cast<int>(ReplyKind::HostFoundReply):
      // The payload is printed as characters, not hex. An empty adapter marks an answer to a
      // direct query.
      log_.Add(Source::Link, "search answer from " + std::string(view.text) + " (" +
                                 std::string(view.payload.begin(), view.payload.end()) + ")" +
                                 (view.adapter.empty() ? std::string(" asked directly")
                                                       : " on " + std::string(view.adapter)));
      return;
    case static_cast<int>(ReplyKind::PreviewData):
      // Preview blocks skip the per-reply line below and only feed the once-a-second count.
      CountPreview(view);
      return;
    default:
      break;
  }
  // Built in one buffer: this runs on the I/O thread for every reply.
  std::string text;
  text.reserve(64 + 3 * kReplyBytesShown);
  AppendReplyKindLabel(text, kind);
  // std::to_chars writes digits without allocating, and 24 characters hold any long long with its
  // sign.
  const auto number = [&text](long long value) {
    char digits[24];
    text.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
  };
  text += " from ";
  number(view.source);
  text += " arg ";
  number(view.arg);
  text += ", ";
  number(static_cast<long long>(view.payload.size()));
  text += " bytes";
  if (!view.payload.empty()) {
    text += ": ";
    DiagnosticsLog::AppendHex(text, view.payload.data(), view.payload.size(), kReplyBytesShown);
  }
  log_.Add(Source::Received, std::move(text));
}

void LoggingLink::CountPreview(const ReplyView& view) {
  const auto now = std::chrono::steady_clock::now();
  // A zero count marks a fresh window, which starts at this block.
  if (previewBlocks_ == 0) previewSince_ = now;
  ++previewBlocks_;
  previewBytes_ += view.payload.size();
  const auto span = now - previewSince_;
  // A window closes only when a block arrives at least a second after the window began. The totals
  // include that block, and nothing is logged while no blocks arrive.
  if (span < std::chrono::seconds(1)) return;
  char seconds[16];
  std::snprintf(seconds, sizeof seconds, "%.1f", std::chrono::duration<double>(span).count());
  log_.Add(Source::Video, ReplyKindLabel(static_cast<int>(ReplyKind::PreviewData)) + ": " +
                              std::to_string(previewBlocks_) + " blocks, " +
                              std::to_string(previewBytes_) + " bytes in " + seconds + " s");
  // Resetting to zero makes the next block open a new window. Example: 25 blocks of 1000 bytes
  // over 1.04 s log as "25 blocks, 25000 bytes in 1.0 s".
  previewBlocks_ = 0;
  previewBytes_ = 0;
}

}  // namespace qv
