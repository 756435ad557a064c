// The preview pipeline on the simulator's streams: the moving wall its
// compositor draws, at 352 x 240 (the console's default), 1280 x 720 and
// 1920 x 1080. For each: plain libavcodec decoding as the baseline, then the
// receiver from pushed blocks to renderer calls (a renderer that does
// nothing), the two measured alternately in the same run. At 352 x 240 also
// the receiver's added latency at a steady block rate and its losses at 500
// blocks a second; and what composing the wall costs the simulator.
// Prints one "key: value" a line.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "FfmpegHandles.h"
#include "PreviewEncoder.h"
#include "SimDevice.h"
#include "WallCompositor.h"
#include "YuvFrame.h"
#include "video/H264Decoder.h"
#include "video/PreviewReceiver.h"

extern "C" {
#include <libavutil/log.h>
}

namespace {

using Clock = std::chrono::steady_clock;
using Block = std::vector<uint8_t>;

constexpr int kWidth = 352;
constexpr int kHeight = 240;
// Raw and pipeline runs alternate, and the medians count: the machine is
// shared, and a lucky or unlucky run of either must not decide the ratio.
constexpr int kRuns = 9;
constexpr std::size_t kInFlight = 90;  // blocks queued at most when measuring throughput
constexpr int kSteadyRate = 100;       // blocks a second for the latency
constexpr int kFastRate = 500;
constexpr int kPreviewFps = 15;

// A stream the benchmark measures: the compositor's moving wall encoded at
// the console's rate for that size, decoded `passes` times per run.
struct StreamSize {
  const char* name;
  int width, height, kbps, frames, passes, runs;
};
constexpr StreamSize kStreams[] = {
    {"240p", kWidth, kHeight, 1024, 300, 4, kRuns},
    {"720p", 1280, 720, 4096, 150, 2, 7},
    {"1080p", 1920, 1080, 8192, 90, 2, 7},
};

double Seconds(Clock::duration d) {
  return std::chrono::duration<double>(d).count();
}
double Milliseconds(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

double Percentile(std::vector<double> v, double q) {
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1))];
}

double RawDecodeFps(const std::vector<Block>& blocks, int passes) {
  const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_H264);
  qv::sim::CodecContextPtr context(avcodec_alloc_context3(codec));
  context->flags |= AV_CODEC_FLAG_LOW_DELAY;
  context->thread_count = 1;
  if (avcodec_open2(context.get(), codec, nullptr) < 0) return 0;
  qv::sim::PacketPtr packet(av_packet_alloc());
  qv::sim::FramePtr frame(av_frame_alloc());
  std::vector<Block> padded;
  for (const Block& block : blocks) {
    padded.push_back(block);
    padded.back().resize(block.size() + AV_INPUT_BUFFER_PADDING_SIZE);
  }
  int pictures = 0;
  const Clock::time_point start = Clock::now();
  for (int pass = 0; pass < passes; ++pass) {
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      packet->data = padded[i].data();
      packet->size = static_cast<int>(blocks[i].size());
      avcodec_send_packet(context.get(), packet.get());
      while (avcodec_receive_frame(context.get(), frame.get()) == 0) ++pictures;
    }
  }
  return pictures / Seconds(Clock::now() - start);
}

// What the decode thread did with the blocks: how long each took to decode,
// and how many it has taken, for a feeder that waits for room in the ring.
class BlockLog {
 public:
  explicit BlockLog(std::size_t blocks) : times_(blocks) {}

  // Decode thread.
  void Decoded(Clock::duration time) {
    std::lock_guard lock(mutex_);
    if (taken_ < times_.size()) times_[taken_] = time;
    if (++taken_ == wakeAt_) taken.notify_all();
  }
  void WaitUntilTaken(std::size_t count) {
    std::unique_lock lock(mutex_);
    wakeAt_ = count;
    taken.wait(lock, [&] { return taken_ >= count; });
  }
  std::vector<Clock::duration> times() {
    std::lock_guard lock(mutex_);
    return times_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable taken;
  std::vector<Clock::duration> times_;
  std::size_t taken_ = 0;
  std::size_t wakeAt_ = 0;
};

// The H.264 decoder, timing each call that brings a block.
class TimedDecoder final : public qv::PictureDecoder {
 public:
  TimedDecoder(std::unique_ptr<qv::PictureDecoder> inner, BlockLog& log)
      : inner_(std::move(inner)), log_(log) {}

  Result Frame(const uint8_t* stream, std::size_t length, unsigned flags, Output& out) override {
    if (length == 0) return inner_->Frame(stream, length, flags, out);
    const Clock::time_point start = Clock::now();
    const Result result = inner_->Frame(stream, length, flags, out);
    log_.Decoded(Clock::now() - start);
    return result;
  }

 private:
  std::unique_ptr<qv::PictureDecoder> inner_;
  BlockLog& log_;
};

// Does nothing with a picture but note when it came.
class NoOpRenderer final : public qv::PictureRenderer {
 public:
  explicit NoOpRenderer(std::size_t capacity) : times_(capacity) {}

  void RenderPicture(const qv::Picture&) override {
    const Clock::time_point now = Clock::now();
    std::lock_guard lock(mutex_);
    if (count_ < times_.size()) times_[count_] = now;
    // Waking the waiter for every picture would take a core from the pipeline.
    if (++count_ == awaited_) changed_.notify_all();
  }

  // Waits until `count` pictures came or the receiver dropped the rest.
  void WaitFor(std::size_t count, const qv::PreviewReceiver& receiver) {
    std::unique_lock lock(mutex_);
    awaited_ = count;
    while (count_ + receiver.droppedPictures() + receiver.droppedBlocks() < count) {
      changed_.wait_for(lock, std::chrono::milliseconds(1));
    }
  }
  std::size_t count() {
    std::lock_guard lock(mutex_);
    return count_;
  }
  std::vector<Clock::time_point> times() {
    std::lock_guard lock(mutex_);
    return times_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Clock::time_point> times_;
  std::size_t count_ = 0;
  std::size_t awaited_ = 0;
};

// A started receiver of the frame size with one no-op renderer.
struct Run {
  Run(std::size_t blocks, int width, int height)
      : log(blocks),
        renderer(blocks),
        receiver([this](const qv::PictureDecoder::Attributes& attributes)
                     -> std::unique_ptr<qv::PictureDecoder> {
          auto decoder = qv::H264Decoder::Create(attributes);
          if (!decoder) return nullptr;
          return std::make_unique<TimedDecoder>(std::move(decoder), log);
        }) {
    receiver.SetFrameSize(width, height);
    receiver.Start();
    receiver.Register(renderer, qv::PreviewReceiver::RendererKind::Cell);
  }

  BlockLog log;
  NoOpRenderer renderer;
  qv::PreviewReceiver receiver;
};

struct Throughput {
  double fps = 0;
  uint64_t droppedPictures = 0;
};

// Blocks go in as fast as the ring takes them without loss.
Throughput PipelineFps(const std::vector<Block>& blocks, int passes, int width, int height) {
  const std::size_t total = blocks.size() * static_cast<std::size_t>(passes);
  Run run(total, width, height);
  const Clock::time_point start = Clock::now();
  for (std::size_t i = 0; i < total; ++i) {
    // Waking for every block would take a core from the pipeline: the
    // feeder tops the queue up once half of it has gone.
    if (i >= kInFlight && i % (kInFlight / 2) == 0) run.log.WaitUntilTaken(i - kInFlight / 2);
    const Block& block = blocks[i % blocks.size()];
    run.receiver.PushPacket(block.data(), block.size());
  }
  run.renderer.WaitFor(total, run.receiver);
  const std::size_t rendered = run.renderer.count();
  if (rendered == 0) return {};
  const Clock::time_point last = run.renderer.times()[rendered - 1];
  return {static_cast<double>(rendered) / Seconds(last - start), run.receiver.droppedPictures()};
}

// Pushes every block at `rate` blocks a second; returns the push times.
std::vector<Clock::time_point> PushPaced(Run& run, const std::vector<Block>& blocks, int rate) {
  std::vector<Clock::time_point> pushed;
  const Clock::time_point start = Clock::now();
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    std::this_thread::sleep_until(start + i * std::chrono::microseconds(1000000 / rate));
    pushed.push_back(Clock::now());
    run.receiver.PushPacket(blocks[i].data(), blocks[i].size());
  }
  run.renderer.WaitFor(blocks.size(), run.receiver);
  return pushed;
}

struct StreamResult {
  double raw = 0;
  double pipeline = 0;
  double share = 0;
  uint64_t picturesDropped = 0;
  std::size_t bytesPerFrame = 0;
};

std::vector<Block> EncodeWall(const StreamSize& stream) {
  qv::sim::PreviewEncoder encoder({0, stream.width, stream.height, kPreviewFps, stream.kbps});
  std::vector<Block> blocks;
  for (int i = 0; i < stream.frames; ++i) blocks.push_back(encoder.NextBlock());
  return blocks;
}

StreamResult MeasureStream(const StreamSize& stream, const std::vector<Block>& blocks) {
  std::vector<double> raws, pipelines, shares;
  StreamResult result;
  for (const Block& b : blocks) result.bytesPerFrame += b.size();
  result.bytesPerFrame /= std::max<std::size_t>(blocks.size(), 1);
  for (int i = 0; i < stream.runs; ++i) {
    raws.push_back(RawDecodeFps(blocks, stream.passes));
    const Throughput run = PipelineFps(blocks, stream.passes, stream.width, stream.height);
    pipelines.push_back(run.fps);
    shares.push_back(raws.back() > 0 ? run.fps / raws.back() : 0);
    result.picturesDropped += run.droppedPictures;
  }
  result.raw = Percentile(raws, 0.5);
  result.pipeline = Percentile(pipelines, 0.5);
  // The median of each run's pipeline rate over the raw rate just before it.
  result.share = Percentile(shares, 0.5);
  return result;
}

qv::Payload Command(std::initializer_list<uint8_t> head) {
  qv::Payload p;
  p.fill(0x55);
  std::copy(head.begin(), head.end(), p.begin());
  return p;
}

// A busy wall: the factory's main window and two PIPs, PIP 3 on the green
// screen with its keyer on, PIP 1 turned a quarter and half transparent,
// and a caption scrolling across the bottom.
void MakeBusy(qv::sim::SimDevice& device) {
  qv::DeviceStatusRecord r = device.record();
  r.Chnl[3].ChnlOnOff = 1;
  r.Chnl[3].ChnlInput = 5;
  r.Chnl[1].ChnlRotation = 1;
  r.Chnl[1].ChnlAlpha = 40;
  r.Keyer[0].KeyerOnOff = 1;
  device.SetRecord(r);
  device.OnCommand(23, Command({0, 0, 0x80, 0x07, 64, 0, 0}));  // 1920 x 64
  std::vector<uint8_t> rows(240 * 64);
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<uint8_t>(i * 37 >> 3);
  for (int at = 0; at < 240 * 64; at += 240 * 4) {
    device.OnBlock(at, std::span<const uint8_t>(rows).subspan(static_cast<std::size_t>(at), 960));
  }
  device.OnCommand(23, Command({0, 1, 0x80, 0x07, 64, 0, 0, 0, 0xF0, 0x03}));
  device.OnCommand(23, Command({0, 2, 0, 0, 0xF0, 0x03, 0x80, 0x07}));
  device.OnCommand(24, Command({0, 0, 2, 0}));
  device.OnCommand(24, Command({0, 4, 1, 1, 1, 1}));
  device.OnCommand(24, Command({0, 2, 1}));
}

// Seconds of one core that composing and converting one picture takes.
double ComposeSeconds(int width, int height, int frames) {
  qv::sim::SimDevice device;
  MakeBusy(device);
  qv::sim::WallCompositor compositor;
  qv::sim::YuvFrame yuv;
  std::vector<double> times;
  for (int i = 0; i < frames; ++i) {
    const Clock::time_point start = Clock::now();
    yuv.FromRgb(compositor.Compose(device, width, height, int64_t{i} * 1000000 / kPreviewFps));
    times.push_back(Seconds(Clock::now() - start));
  }
  return Percentile(times, 0.5);
}

}  // namespace

int main() {
  av_log_set_level(AV_LOG_ERROR);
  std::vector<std::vector<Block>> streams;
  for (const StreamSize& stream : kStreams) streams.push_back(EncodeWall(stream));
  const std::vector<Block>& blocks = streams[0];

  std::vector<StreamResult> results;
  for (std::size_t s = 0; s < streams.size(); ++s) {
    results.push_back(MeasureStream(kStreams[s], streams[s]));
  }

  std::vector<double> added;
  {
    Run run(blocks.size(), kWidth, kHeight);
    const std::vector<Clock::time_point> pushed = PushPaced(run, blocks, kSteadyRate);
    const std::vector<Clock::time_point> rendered = run.renderer.times();
    const std::vector<Clock::duration> decoded = run.log.times();
    // One picture per block, none dropped at this rate: picture i is block i's.
    if (run.renderer.count() == blocks.size()) {
      for (std::size_t i = 0; i < blocks.size(); ++i) {
        added.push_back(Milliseconds(rendered[i] - pushed[i] - decoded[i]));
      }
    }
  }

  uint64_t dropped = 0;
  {
    Run run(blocks.size(), kWidth, kHeight);
    PushPaced(run, blocks, kFastRate);
    dropped = run.receiver.droppedBlocks();
  }

  const double compose240 = ComposeSeconds(kWidth, kHeight, 150);
  const double compose1080 = ComposeSeconds(1920, 1080, 15);

  const StreamResult& small = results[0];
  std::printf("stream: %dx%d, %d frames, %zu bytes a frame\n", kWidth, kHeight, kStreams[0].frames,
              small.bytesPerFrame);
  std::printf("raw_decode_fps: %.0f\n", small.raw);
  std::printf("pipeline_fps: %.0f\n", small.pipeline);
  std::printf("pipeline_share_of_raw: %.2f\n", small.share);
  // Pictures that found both picture slots busy, over all throughput runs.
  std::printf("pipeline_pictures_dropped: %llu\n",
              static_cast<unsigned long long>(small.picturesDropped));
  if (added.empty()) {
    std::printf("added_latency_p50_ms: n/a\nadded_latency_p99_ms: n/a\n");
  } else {
    std::printf("added_latency_p50_ms: %.3f\n", Percentile(added, 0.50));
    std::printf("added_latency_p99_ms: %.3f\n", Percentile(added, 0.99));
  }
  std::printf("dropped_at_500: %llu\n", static_cast<unsigned long long>(dropped));
  for (std::size_t s = 0; s < results.size(); ++s) {
    const StreamSize& stream = kStreams[s];
    const StreamResult& r = results[s];
    std::printf("stream_%s: %dx%d, %d frames, %zu bytes a frame\n", stream.name, stream.width,
                stream.height, stream.frames, r.bytesPerFrame);
    std::printf("raw_decode_fps_%s: %.0f\n", stream.name, r.raw);
    std::printf("pipeline_fps_%s: %.0f\n", stream.name, r.pipeline);
    std::printf("pipeline_share_of_raw_%s: %.2f\n", stream.name, r.share);
    std::printf("pipeline_pictures_dropped_%s: %llu\n", stream.name,
                static_cast<unsigned long long>(r.picturesDropped));
  }
  // Composing the busy wall and converting it to 4:2:0, as one core's share
  // at the preview's 15 frames a second.
  std::printf("compose_ms_240p: %.3f\n", compose240 * 1000);
  std::printf("compose_core_share_240p: %.4f\n", compose240 * kPreviewFps);
  std::printf("compose_ms_1080p: %.2f\n", compose1080 * 1000);
  std::printf("compose_core_share_1080p: %.3f\n", compose1080 * kPreviewFps);
  return 0;
}
