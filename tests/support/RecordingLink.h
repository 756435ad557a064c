/*
 * Keeps everything the console sends in public vectors, in call order, for tests to inspect:
 * commands, blocks, status records with their addresses, and the address list. Registered reply
 * handlers are stored by kind, so Deliver can call them the way the library would. Open calls
 * return 1 and send calls return 0, with no I/O. Shutdown notes how many commands had been sent by
 * then.
 */
#pragma once
// A link that records what the console sends and lets a test deliver replies
// through the handlers the console registered.

#include <vector>

#include "link/CommLink.h"

namespace qv::test {

struct SentCommand {
  int type = 0;
  Payload payload{};
  uint8_t address = 0;
};

struct SentBlock {
  int offset = 0;
  std::vector<uint8_t> data;
  uint8_t address = 0;
};

class RecordingLink : public CommLink {
 public:
  void CommSetAddressList(std::span<const uint8_t> a) override {
    addresses.assign(a.begin(), a.end());
  }
  void CommRegisterHandler(ReplyHandler handler, int kind) override {
    registrationOrder.push_back(kind);
    // A kind outside 0 to kReplyKindCount-1 is still added to registrationOrder but is never
    // stored. Registering the same kind again replaces its handler.
    if (kind >= 0 && kind < kReplyKindCount) handlers[kind] = std::move(handler);
  }
  void CommShutdown() override {
    shutDown = true;
    // Commands sent after shutdown are the entries of `sent` from index sentBeforeShutdown on.
    sentBeforeShutdown = sent.size();
  }
  int CommOpenHost(const std::string&, int) override { return 1; }
  int CommSendRecord(const DeviceStatusRecord& record, uint8_t address) override {
    records.push_back(record);
    recordAddresses.push_back(address);
    return 0;
  }
  int CommSendCommand(int type, const Payload& payload, uint8_t address) override {
    sent.push_back({type, payload, address});
    return 0;
  }
  void CommSetLocalAddress(const std::string&) override {}
  void CommCloseHost(const std::string&) override {}
  void CommSelectHost(const std::string&) override {}
  int CommOpenSerial(const std::string&, int) override { return 1; }
  void CommCloseSerial() override {}
  uint16_t CommGetVersion() override { return 0x0001; }
  int CommSendBlock(int offset, uint16_t length, const uint8_t* data, uint8_t address) override {
    // Copies `length` bytes out of `data`, so the caller may reuse its buffer afterwards.
    blocks.push_back({offset, std::vector<uint8_t>(data, data + length), address});
    return 0;
  }

  // Delivers a reply as the library's thread would.
  void Deliver(int kind, std::span<const uint8_t> payload, int arg = 0, uint8_t source = 110) {
    ReplyView view;
    view.payload = payload;
    view.arg = arg;
    view.source = source;
    // Requires that `kind` is within range and that the console registered a handler for it.
    handlers[kind](view);
  }
  std::vector<int> SentTypes() const {
    std::vector<int> types;
    for (const auto& c : sent) types.push_back(c.type);
    return types;
  }

  ReplyHandler handlers[kReplyKindCount];
  std::vector<int> registrationOrder;
  std::vector<uint8_t> addresses;
  std::vector<SentCommand> sent;
  std::vector<SentBlock> blocks;
  std::vector<DeviceStatusRecord> records;
  std::vector<uint8_t> recordAddresses;
  bool shutDown = false;
  std::size_t sentBeforeShutdown = 0;
};

}  // namespace qv::test
