/*
 * Drives one caption upload at a time. Start sends the start command, OnStartAnswer moves to
 * sending, and each matching OnBlockAck sends the next block until every row has gone, after which
 * Finish sends the end commands. Every timer carries the value timer_ had when it was armed. Each
 * step that ends or advances a wait bumps timer_, so any timer already posted does nothing when it
 * fires.
 */
#include "logic/caption/CaptionUpload.h"

#include <algorithm>

#include "link/CommandEncoder.h"
#include "link/Scheduler.h"
#include "logic/caption/CaptionOperation.h"

namespace qv {

using namespace caption;

// self_ owns the pointer that timers reach through weak references. Destroying this object
// releases it, so a timer that fires later finds nothing.
CaptionUpload::CaptionUpload(CommandEncoder& encoder, Scheduler& ui,
                             std::function<void(Outcome)> ended)
    : encoder_(encoder),
      ui_(ui),
      ended_(std::move(ended)),
      self_(std::make_shared<CaptionUpload*>(this)) {}

CaptionUpload::~CaptionUpload() = default;

void CaptionUpload::Start(Job job) {
  Cancel();
  job_ = std::move(job);
  const MonoBitmap& image = job_.image;
  // Blocks hold whole rows only, as many as fit in 1344 bytes. With 80-byte rows that is 16, so a
  // 60-row image goes in blocks of 16, 16, 16 and 12 rows.
  rowsPerBlock_ = std::min<std::size_t>(static_cast<std::size_t>(image.height()),
                                        kBlockBytes / image.rowBytes());
  rowsSent_ = 0;
  offset_ = 0;
  block_.clear();
  awaiting_ = false;
  resends_ = 0;
  state_ = State::Started;
  ArmTimer(kStartTimeoutMs);
  const auto slot = static_cast<uint8_t>(job_.slot);
  encoder_.EncodeAndSend(CommandType::CaptionCommandA,
                         {slot, kStartOp, Lo(image.width()), Hi(image.width()), Lo(image.height()),
                          Hi(image.height()), static_cast<uint8_t>(job_.fileMode ? 1 : 0)});
}

void CaptionUpload::Cancel() {
  if (!busy()) return;
  // Bumping timer_ makes any posted timer stale. End is not called, so `ended` hears nothing.
  ++timer_;
  awaiting_ = false;
  state_ = State::Idle;
}

void CaptionUpload::SetPlace(uint16_t hStart, uint16_t vStart) {
  job_.hStart = hStart;
  job_.vStart = vStart;
}

void CaptionUpload::OnStartAnswer(bool accepted) {
  if (state_ != State::Started) return;
  if (!accepted) {
    End(State::Failed, Outcome::Refused);
    return;
  }
  state_ = State::Sending;
  SendNextBlock();
}

void CaptionUpload::OnBlockAck(uint32_t offset) {
  if (state_ != State::Sending) return;
  if (awaiting_ && offset == offset_) {
    awaiting_ = false;
    ++timer_;
  }
  if (awaiting_) return;  // another block's acknowledgement: the timer decides
  if (rowsSent_ >= job_.image.height()) {
    Finish();
    return;
  }
  // The offset moves on by the bytes just acknowledged; with 1280-byte blocks, the blocks go at 0,
  // 1280 and 2560.
  offset_ += static_cast<uint32_t>(block_.size());
  SendNextBlock();
}

void CaptionUpload::SendNextBlock() {
  const MonoBitmap& image = job_.image;
  const int rows = std::min(static_cast<int>(rowsPerBlock_), image.height() - rowsSent_);
  block_.clear();
  for (int y = rowsSent_; y < rowsSent_ + rows; ++y) {
    const auto row = image.Row(y);
    block_.insert(block_.end(), row.begin(), row.end());
  }
  if (job_.invert) {
    for (uint8_t& b : block_) b = static_cast<uint8_t>(~b);
  }
  rowsSent_ += rows;
  resends_ = 0;
  SendPending();
}

void CaptionUpload::SendPending() {
  // A resend reuses block_ and offset_ unchanged.
  awaiting_ = true;
  ArmTimer(kAckTimeoutMs);
  encoder_.link().CommSendBlock(static_cast<int>(offset_), static_cast<uint16_t>(block_.size()),
                                block_.data(), encoder_.model().TargetAddress);
}

void CaptionUpload::ArmTimer(int ms) {
  const unsigned armed = ++timer_;
  ui_.PostDelayed(ms, [self = std::weak_ptr<CaptionUpload*>(self_), armed] {
    if (const auto alive = self.lock()) (*alive)->OnTimeout(armed);
  });
}

void CaptionUpload::OnTimeout(unsigned armed) {
  if (armed != timer_) return;
  if (state_ == State::Started) {
    End(State::Failed, Outcome::TimedOut);
    return;
  }
  if (state_ != State::Sending || !awaiting_) return;
  // A block goes at most four times, the first send plus three resends. With 2000 ms for each, the
  // upload gives up about 8 s after the block first went.
  if (resends_ < kResends) {
    ++resends_;
    SendPending();
    return;
  }
  End(State::Failed, Outcome::TimedOut);
}

void CaptionUpload::Finish() {
  const MonoBitmap& image = job_.image;
  const auto slot = static_cast<uint8_t>(job_.slot);
  encoder_.EncodeAndSend(
      CommandType::CaptionCommandA,
      {slot, kEndOp, Lo(image.width()), Hi(image.width()), Lo(image.height()), Hi(image.height()),
       Lo(job_.hStart), Hi(job_.hStart), Lo(job_.vStart), Hi(job_.vStart)});
  // The end command carries the place as SetPlace last left it, so a move made during the upload
  // takes effect. The query then asks for the slot's new record.
  if (job_.simpleMode) encoder_.EncodeAndSend(CommandType::CaptionCommandB, {slot, kStoreOp});
  encoder_.EncodeAndSend(CommandType::CaptionQuery, {slot});
  End(State::Finished, Outcome::Finished);
}

void CaptionUpload::End(State state, Outcome outcome) {
  ++timer_;
  awaiting_ = false;
  block_.clear();
  state_ = state;
  // ended_ runs last, after the state and timer are settled, so it sees the final state.
  if (ended_) ended_(outcome);
}

}  // namespace qv
