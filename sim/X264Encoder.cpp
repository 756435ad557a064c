/*
 * Wraps libavcodec's libx264 encoder for the preview stream. The constructor checks the size and
 * rate, opens the codec with low-delay options and allocates one frame and one packet that every
 * later call reuses. Encode copies a YuvFrame's three planes into that frame, numbers it, sends it
 * and gathers every packet the encoder hands back into one byte block. Failures from libavcodec
 * become std::runtime_error, carrying av_strerror's text where there is a code.
 */
#include "X264Encoder.h"

#include <cstring>
#include <stdexcept>
#include <string>

extern "C" {
#include <libavutil/opt.h>
}

namespace qv::sim {

namespace {

std::string AvError(int code) {
  // The buffer is zeroed so the returned string is terminated even if av_strerror writes nothing.
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// The source plane is tightly packed (row pitch equals width), while the frame's rows are toPitch
// bytes apart because libavcodec may pad each line past the width.
void CopyPlane(uint8_t* to, int toPitch, const uint8_t* from, int width, int height) {
  for (int row = 0; row < height; ++row) {
    std::memcpy(to + static_cast<std::ptrdiff_t>(row) * toPitch,
                from + static_cast<std::ptrdiff_t>(row) * width, static_cast<std::size_t>(width));
  }
}

}  // namespace

X264Encoder::X264Encoder(const PreviewSettings& settings)
    : width_(settings.width), height_(settings.height) {
  // YUV420P halves both chroma dimensions, so odd sizes are turned away here rather than failing
  // inside the encoder.
  if (width_ < 16 || height_ < 16 || width_ % 2 != 0 || height_ % 2 != 0 || settings.fps < 1) {
    throw std::runtime_error("preview size or rate not encodable");
  }
  const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
  if (!codec) throw std::runtime_error("the libx264 encoder is not available");
  codec_.reset(avcodec_alloc_context3(codec));
  frame_.reset(av_frame_alloc());
  packet_.reset(av_packet_alloc());
  if (!codec_ || !frame_ || !packet_) throw std::runtime_error("out of memory");

  AVCodecContext& c = *codec_;
  c.width = width_;
  c.height = height_;
  // With time_base 1/fps and pts counted in frames, each frame lasts one tick; e.g. at 25 fps
  // frame 50 sits at 2 seconds.
  c.time_base = AVRational{1, settings.fps};
  c.framerate = AVRational{settings.fps, 1};
  c.pix_fmt = AV_PIX_FMT_YUV420P;
  c.gop_size = kIdrInterval;
  c.max_b_frames = 0;
  // kbps is widened before the multiply so large rates do not overflow int.
  c.bit_rate = static_cast<int64_t>(settings.kbps) * 1000;
  // The pictures are studio-range BT.601, and the stream says so.
  c.color_range = AVCOL_RANGE_MPEG;
  c.colorspace = AVCOL_SPC_SMPTE170M;
  c.thread_count = 1;
  av_opt_set(c.priv_data, "preset", "ultrafast", 0);
  av_opt_set(c.priv_data, "tune", "zerolatency", 0);
  // No scene cuts: the IDR frames come exactly every kIdrInterval frames.
  av_opt_set(c.priv_data, "x264-params", "repeat-headers=1:scenecut=0", 0);
  if (const int err = avcodec_open2(&c, codec, nullptr); err < 0) {
    throw std::runtime_error("cannot open the preview encoder: " + AvError(err));
  }
  // av_frame_get_buffer allocates the planes from the format and size set just before it;
  // alignment 0 lets libavutil choose.
  frame_->format = AV_PIX_FMT_YUV420P;
  frame_->width = width_;
  frame_->height = height_;
  if (av_frame_get_buffer(frame_.get(), 0) < 0) throw std::runtime_error("out of memory");
}

std::vector<uint8_t> X264Encoder::Encode(const YuvFrame& picture) {
  if (picture.width() != width_ || picture.height() != height_) {
    throw std::runtime_error("preview picture of the wrong size");
  }
  // The encoder may still hold a reference to the buffers sent last time; making the frame
  // writable gives it buffers of its own before they are overwritten.
  if (av_frame_make_writable(frame_.get()) < 0) throw std::runtime_error("out of memory");
  CopyPlane(frame_->data[0], frame_->linesize[0], picture.y(), width_, height_);
  CopyPlane(frame_->data[1], frame_->linesize[1], picture.u(), picture.chromaWidth(),
            picture.chromaHeight());
  CopyPlane(frame_->data[2], frame_->linesize[2], picture.v(), picture.chromaWidth(),
            picture.chromaHeight());
  frame_->pts = frameIndex_++;

  if (const int err = avcodec_send_frame(codec_.get(), frame_.get()); err < 0) {
    throw std::runtime_error("preview encoding failed: " + AvError(err));
  }
  std::vector<uint8_t> block;
  // Any nonzero return ends the loop, and when no packet comes back the block is empty.
  while (avcodec_receive_packet(codec_.get(), packet_.get()) == 0) {
    block.insert(block.end(), packet_->data, packet_->data + packet_->size);
    av_packet_unref(packet_.get());
  }
  return block;
}

}  // namespace qv::sim
