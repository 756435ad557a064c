/*
 * Each NextBlock composes the wall at the clock's time, converts it to YUV, advances the frame
 * counter and encodes. The settings-only constructor owns its SimDevice and derives its clock from
 * the counter.
 */
#include "PreviewEncoder.h"

#include "SimDevice.h"

namespace qv::sim {

PreviewEncoder::PreviewEncoder(const SimDevice& device, const PreviewSettings& settings, Clock now)
    : device_(&device), now_(std::move(now)), settings_(settings), encoder_(settings) {}

PreviewEncoder::PreviewEncoder(const PreviewSettings& settings)
    : own_(std::make_unique<SimDevice>()),
      device_(own_.get()),
      settings_(settings),
      encoder_(settings) {
  // Frame n shows at n * 1000000 / fps µs; the counter rises after composing, so the first block
  // is at 0.
  now_ = [this] { return frameIndex_ * 1000000 / settings_.fps; };
}

PreviewEncoder::~PreviewEncoder() = default;

std::vector<uint8_t> PreviewEncoder::NextBlock() {
  const RgbImage& picture =
      compositor_.Compose(*device_, encoder_.width(), encoder_.height(), now_());
  yuv_.FromRgb(picture);
  ++frameIndex_;
  return encoder_.Encode(yuv_);
}

}  // namespace qv::sim
