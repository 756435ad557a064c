#pragma once
// The link library as the console sees it, with every send and every reply
// written to the diagnostics log on its way through. Sends are logged on the
// sending thread, replies on the library's I/O thread before their handler
// runs. Preview blocks come many times a second: they are counted and logged
// as one line a second.

#include <chrono>
#include <functional>
#include <memory>

#include "diag/DiagnosticsLog.h"
#include "link/CommLink.h"

namespace qv {

class LoggingLink final : public CommLink {
 public:
  LoggingLink(std::unique_ptr<CommLink> inner, DiagnosticsLog& log);

  void CommSetAddressList(std::span<const uint8_t> addresses) override;
  void CommRegisterHandler(ReplyHandler handler, int kind) override;
  void CommShutdown() override { inner_->CommShutdown(); }
  int CommOpenHost(const std::string& host, int port = kDefaultLinkPort) override;
  int CommSendRecord(const DeviceStatusRecord& record, uint8_t address) override;
  int CommSendCommand(int type, const Payload& payload, uint8_t address) override;
  void CommSetLocalAddress(const std::string& localIp) override;
  void CommCloseHost(const std::string& host) override;
  void CommSelectHost(const std::string& host) override;
  int CommOpenSerial(const std::string& port, int baud) override;
  void CommCloseSerial() override;
  uint16_t CommGetVersion() override { return inner_->CommGetVersion(); }
  int CommSendBlock(int block, uint16_t length, const uint8_t* data, uint8_t address) override;
  LinkHealth CommGetHealth() override { return inner_->CommGetHealth(); }
  // The library's notices go to the log; this link keeps them for itself.
  void CommSetNoticeHandler(NoticeHandler) override {}

  // Bytes of a reply's payload the log shows.
  static constexpr std::size_t kReplyBytesShown = 16;

 private:
  void LogReply(int kind, const ReplyView& view);
  void CountPreview(const ReplyView& view);
  // Logs `line`, then sends; `what` ("<label> to <address>") names a send that failed.
  int Sent(const std::string& what, std::string line, const std::function<int()>& send);
  static std::string Head(std::string label, uint8_t address);

  std::unique_ptr<CommLink> inner_;
  DiagnosticsLog& log_;
  // Preview counts, touched on the I/O thread only.
  uint64_t previewBlocks_ = 0;
  uint64_t previewBytes_ = 0;
  std::chrono::steady_clock::time_point previewSince_{};
};

}  // namespace qv
