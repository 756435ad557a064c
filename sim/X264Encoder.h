#pragma once
#include <cstdint>
#include <vector>

#include "FfmpegHandles.h"
#include "PreviewSettings.h"
#include "YuvFrame.h"

namespace qv::sim {

// libx264 through libavcodec, set for low delay: ultrafast, zero latency, no
// B-frames, one thread (each frame comes back before the next goes in), an
// IDR every kIdrInterval frames with SPS and PPS repeated in front of it, so
// a console that joins late decodes from the next IDR on.
class X264Encoder {
 public:
  static constexpr int kIdrInterval = 30;

  // Throws std::runtime_error when the encoder cannot be opened.
  explicit X264Encoder(const PreviewSettings& settings);

  // One access unit (Annex B) for `picture`, which must be of the encoder's size.
  std::vector<uint8_t> Encode(const YuvFrame& picture);
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  int width_;
  int height_;
  int64_t frameIndex_ = 0;
  CodecContextPtr codec_;
  FramePtr frame_;
  PacketPtr packet_;
};

}  // namespace qv::sim
