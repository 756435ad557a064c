#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "PreviewSettings.h"
#include "PreviewSource.h"
#include "WallCompositor.h"
#include "X264Encoder.h"
#include "YuvFrame.h"

namespace qv::sim {

class SimDevice;

// The simulated processor's preview stream: each block is the wall as the
// device's state makes it (WallCompositor) at that moment, encoded with
// libx264 at the size and rate of the preview settings (X264Encoder).
class PreviewEncoder : public PreviewSource {
 public:
  static constexpr int kIdrInterval = X264Encoder::kIdrInterval;
  using Clock = std::function<int64_t()>;

  // Streams `device` (which must outlive the encoder); `now` gives the time
  // of day in microseconds for each picture. Throws std::runtime_error when
  // the encoder cannot be opened.
  PreviewEncoder(const SimDevice& device, const PreviewSettings& settings, Clock now);
  // The factory state's wall on its own, its clock starting at midnight and
  // moving one frame a block: the same stream every time.
  explicit PreviewEncoder(const PreviewSettings& settings = {});
  ~PreviewEncoder() override;

  std::vector<uint8_t> NextBlock() override;
  int width() const { return encoder_.width(); }
  int height() const { return encoder_.height(); }

 private:
  std::unique_ptr<SimDevice> own_;
  const SimDevice* device_;
  Clock now_;
  PreviewSettings settings_;
  WallCompositor compositor_;
  YuvFrame yuv_;
  X264Encoder encoder_;
  int64_t frameIndex_ = 0;
};

}  // namespace qv::sim
