#pragma once
// Sends a caption image to one of the processor's caption slots: the start
// command, then, once the processor accepts it, blocks of whole rows from the
// top row down, one in flight at a time, each acknowledged by its offset;
// a block not acknowledged in time goes again, and after three resends the
// upload is given up. The end commands follow the last acknowledgement.
//
//   idle -> started -> sending <-> next block -> finished
//              |          |
//              +----------+-> failed (refused, or no answer in time)

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "logic/caption/MonoBitmap.h"

namespace qv {

class CommandEncoder;
class Scheduler;

class CaptionUpload {
 public:
  static constexpr std::size_t kBlockBytes = 1344;
  static constexpr int kAckTimeoutMs = 2000;
  static constexpr int kResends = 3;
  // A processor that never answers the start command ends the upload too.
  static constexpr int kStartTimeoutMs = 5000;

  enum class State { Idle, Started, Sending, Finished, Failed };
  enum class Outcome { Finished, Refused, TimedOut };

  struct Job {
    int slot = 0;
    MonoBitmap image;
    bool fileMode = false;   // the image came from a chosen file, not typed text
    bool invert = false;     // every byte goes as its complement
    bool simpleMode = true;  // the end also has the processor store the slot
    // Where the caption stands once sent; the operator may move it meanwhile.
    uint16_t hStart = 0;
    uint16_t vStart = 0;
  };

  // `ended` hears how each started upload ended; not after Cancel.
  CaptionUpload(CommandEncoder& encoder, Scheduler& ui, std::function<void(Outcome)> ended);
  ~CaptionUpload();
  CaptionUpload(const CaptionUpload&) = delete;
  CaptionUpload& operator=(const CaptionUpload&) = delete;

  // Sends the start command; an upload under way is dropped first.
  void Start(Job job);
  // Drops the upload under way without a word to the processor or `ended`.
  void Cancel();
  void SetPlace(uint16_t hStart, uint16_t vStart);

  // The processor's answer to the start command.
  void OnStartAnswer(bool accepted);
  // The processor took the block at `offset`.
  void OnBlockAck(uint32_t offset);

  State state() const { return state_; }
  bool busy() const { return state_ == State::Started || state_ == State::Sending; }
  std::size_t rowsPerBlock() const { return rowsPerBlock_; }

 private:
  void SendNextBlock();
  void SendPending();
  void ArmTimer(int ms);
  void OnTimeout(unsigned armed);
  void Finish();
  void End(State state, Outcome outcome);

  CommandEncoder& encoder_;
  Scheduler& ui_;
  std::function<void(Outcome)> ended_;
  // Timers posted to the scheduler may fire after this object is gone.
  std::shared_ptr<CaptionUpload*> self_;

  State state_ = State::Idle;
  Job job_;
  std::size_t rowsPerBlock_ = 0;
  int rowsSent_ = 0;
  uint32_t offset_ = 0;         // of the block in flight, or the next one
  std::vector<uint8_t> block_;  // the block in flight, kept for resends
  bool awaiting_ = false;
  int resends_ = 0;
  unsigned timer_ = 0;  // the armed timer; a fired one with another number is stale
};

}  // namespace qv
