/*
 * Simulates the processor's side of the console link, holding the device status record rec_
 * together with state kept outside it: stored presets, VGA adjustments, caption slots, feathering,
 * logo captures, preview encoder settings and the clock. OnCommand dispatches by command type to
 * handlers that read the payload, check its indexes, change rec_ and append replies. A change
 * usually answers with the affected state and then an Ack, while a refusal sends only a Refused
 * event carrying the command type and the offending value. OnRecord replaces the record as a
 * whole, Tick recalls presets at their scheduled times, and OnBlock takes caption upload blocks.
 * Most replies are raw byte ranges of the record cut at offsetof boundaries, and the rest are laid
 * out with ReplyWriter.
 */
#include "SimDevice.h"

#include <algorithm>
#include <cstring>

#include "CardType.h"
#include "CropFrames.h"
#include "PayloadReader.h"
#include "ReplyWriter.h"
#include "SimFactory.h"
#include "TestPattern.h"
#include "WallCompositor.h"
#include "link/CommandType.h"
#include "link/PreviewSize.h"
#include "link/ReplyKind.h"

namespace qv::sim {

namespace {

// Highest output timing index OutputTiming accepts.
constexpr int kCustomResoIndex = 18;
// Slot value that asks QueryInputTiming for every input slot at once.
constexpr int kAllSlots = 0xFF;
// Highest mosaic mode MosaicCell accepts; it also sizes the default arrangement table there.
constexpr int kMaxMosaicMode = 5;
constexpr uint16_t kEncoderVersion = 0x0105;

// Converts a reply kind to the int code SimReply carries.
int Kind(ReplyKind kind) {
  return static_cast<int>(kind);
}
// Converts a command type to the int code a Refused event reports.
int Type(CommandType type) {
  return static_cast<int>(type);
}

template <typename T>
std::vector<uint8_t> BytesOf(const T& value) {
  // Copies the object's memory as it lies, so the reply layout is T's in-memory layout, padding
  // included.
  std::vector<uint8_t> out(sizeof(T));
  std::memcpy(out.data(), &value, sizeof(T));
  return out;
}

// Bytes [from, to) of the record; with an offsetof pair this covers consecutive fields from one
// member up to, but not including, another.
std::vector<uint8_t> RecordSlice(const DeviceStatusRecord& rec, std::size_t from, std::size_t to) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(&rec);
  return {bytes + from, bytes + to};
}

// Timing of each source of the composite board: DVI, HDMI, DP.
constexpr InputResolution kBoardSources[3] = {
    {0, 1920, 1080, 6000, 0}, {0, 1920, 1080, 6000, 0}, {0, 3840, 2160, 3000, 0}};

}  // namespace

// rec_ starts as the factory record for the configured board option, the same record Reset goes
// back to.
SimDevice::SimDevice(SimDeviceOptions options)
    : options_(std::move(options)), rec_(SimFactory::Record(options_.compositeBoard)) {}

// ---------------------------------------------------------------- entry points

SimDevice::Replies SimDevice::OnConnect() {
  // The device flag carries only whether the preview stream is offered; the input states follow
  // it.
  const uint8_t preview = options_.previewStream ? 1 : 0;
  return {{Kind(ReplyKind::DeviceFlagReply), {preview}}, InputStateReply()};
}

SimDevice::Replies SimDevice::OnCommand(int type, const Payload& p) {
  Replies out;
  const PayloadReader in(p);
  // Queries answer without an Ack, changes answer and then Ack, and a refusal sends only its
  // Refused event.
  switch (static_cast<CommandType>(type)) {
    case CommandType::QueryFullState:
      out.push_back(FullState());
      break;
    case CommandType::PresetCommand:
      Preset(p, out);
      break;
    case CommandType::SetOutputTiming:
      OutputTiming(p, out);
      break;
    case CommandType::SetPictureSettings:
      Picture(p, out);
      break;
    case CommandType::SetWindowGeometry:
      WindowGeometry(p, out);
      break;
    case CommandType::SetCrop:
      Crop(p, out);
      break;
    case CommandType::SetMosaicCell:
      MosaicCell(p, out);
      break;
    case CommandType::SetWindowInput:
      WindowInput(p, out);
      break;
    case CommandType::SetWindowState:
      WindowState(p, out);
      break;
    case CommandType::SetLogo:
      Logo(p, out);
      break;
    case CommandType::SetEdid:
      SetEdid(p, out);
      break;
    case CommandType::SetKeyer:
      Keyer(p, out);
      break;
    case CommandType::SetTestPattern:
      // Indexes 0 through kCount inclusive are accepted.
      if (in.u8(0) > TestPattern::kCount) {
        Refuse(out, type, in.u8(0));
        break;
      }
      testPattern_ = in.u8(0);
      Ack(out);
      break;
    case CommandType::SetTestPatternParams:
      TestPatternParams(p, out);
      break;
    case CommandType::SetVgaAdjust:
      VgaAdjust(p, out);
      break;
    case CommandType::SetPvwMode:
      PvwMode(p, out);
      break;
    case CommandType::SetPvwDTime:
      // The preview transition time takes values 0–7.
      if (in.u8(0) > 7) {
        Refuse(out, type, in.u8(0));
        break;
      }
      rec_.PvwDTime = in.u8(0);
      out.push_back(PvwModeReply());
      Ack(out);
      break;
    case CommandType::SetTaskTime:
      TaskTime(p, out);
      break;
    case CommandType::SetLoopOutIp:
      // The loop output must name a real input slot.
      if (in.u8(0) >= kInputSlotCount) {
        Refuse(out, type, in.u8(0));
        break;
      }
      rec_.LoopOutIp = in.u8(0);
      out.push_back({Kind(ReplyKind::LoopOutIpReply), {rec_.LoopOutIp}});
      Ack(out);
      break;
    case CommandType::ResetDevice:
      Reset(out);
      break;
    case CommandType::Take:
      Take(out);
      break;
    case CommandType::SetSyncMode:
      SyncMode(p, out);
      break;
    case CommandType::CaptionCommandA:
      CaptionA(p, out);
      break;
    case CommandType::CaptionCommandB:
      CaptionB(p, out);
      break;
    case CommandType::VideoEncoderSettings:
      EncoderSettings(p, out);
      break;
    case CommandType::CompositeBoardCommand:
      CompositeBoard(p, out);
      break;
    case CommandType::SetFeather:
      SetFeather(p, out);
      break;
    case CommandType::SetFreeze:
      // Any non-zero byte freezes the output.
      frozen_ = in.u8(0) != 0;
      Ack(out);
      break;
    case CommandType::QueryInputTiming:
      // 0xFF returns one timing reply per slot, in slot order.
      if (in.u8(0) == kAllSlots) {
        for (int s = 0; s < kInputSlotCount; ++s) out.push_back(InputTimingReply(s));
      } else if (in.u8(0) < kInputSlotCount) {
        out.push_back(InputTimingReply(in.u8(0)));
      } else {
        Refuse(out, type, in.u8(0));
      }
      break;
    case CommandType::QueryVgaAdjust:
      if (in.u8(0) >= kInputSlotCount) {
        Refuse(out, type, in.u8(0));
        break;
      }
      out.push_back(VgaReply(in.u8(0)));
      break;
    case CommandType::QueryEdid: {
      // EDID records are found by their EdidInput field rather than by position; the reply is
      // built from the position found.
      const auto* it = std::find_if(std::begin(rec_.Edid), std::end(rec_.Edid),
                                    [&](const EdidInfo& e) { return e.EdidInput == in.u8(0); });
      if (it == std::end(rec_.Edid)) {
        Refuse(out, type, in.u8(0));
        break;
      }
      out.push_back(EdidReply(static_cast<int>(it - std::begin(rec_.Edid))));
      break;
    }
    case CommandType::TaskCommand:
      TaskQuery(p, out);
      break;
    case CommandType::PictureCommand:
      if (in.u8(0) >= kWindowCount) {
        Refuse(out, type, in.u8(0));
        break;
      }
      out.push_back(PictureReply(in.u8(0)));
      break;
    case CommandType::QueryWindowGeometry:
      if (in.u8(0) >= kWindowCount) {
        Refuse(out, type, in.u8(0));
        break;
      }
      out.push_back(WindowGeometryReply(in.u8(0)));
      break;
    case CommandType::QueryMosaicCell:
      if (in.u8(0) >= kMosaicCellCount) {
        Refuse(out, type, in.u8(0));
        break;
      }
      out.push_back(MosaicReply(in.u8(0)));
      break;
    case CommandType::QueryKeyer:
      // Only channels 1 and 3 have a keyer; KeyerReply keeps channel 3 in record 0 and channel 1
      // in record 1.
      if (in.u8(0) != 1 && in.u8(0) != 3) {
        Refuse(out, type, in.u8(0));
        break;
      }
      out.push_back(KeyerReply(in.u8(0)));
      break;
    case CommandType::QueryEncoderStatus:
      // Status types are 0 for the encoder address, 1 for its version and 2 for the preview
      // settings.
      if (in.u8(0) > 2) {
        Refuse(out, type, in.u8(0));
        break;
      }
      out.push_back(EncoderStatusReply(in.u8(0)));
      break;
    case CommandType::QueryCompositeBoard:
      out.push_back(CompositeBoardReply());
      break;
    case CommandType::CaptionQuery:
      if (!SimCaptions::ValidSlot(in.u8(0))) {
        Refuse(out, type, in.u8(0));
        break;
      }
      out.push_back(CaptionSlotReply(in.u8(0)));
      break;
    // These requests share one handler that returns groups of state without an Ack.
    case CommandType::Request57:
    case CommandType::Request58:
    case CommandType::Request60:
    case CommandType::Request62:
    case CommandType::Request63:
    case CommandType::Request65:
    case CommandType::Request68:
    case CommandType::Request73:
      Request(type, out);
      break;
    default:
      // Types the processor takes without state to report (media player keys,
      // LED configuration, raw commands) and types it does not know. The
      // search ping never comes here: the link turns it into UDP discovery.
      Ack(out);
      break;
  }
  return out;
}

SimDevice::Replies SimDevice::OnRecord(const DeviceStatusRecord& record) {
  // The console's record supplies the settings, but input hardware, EDIDs, saved logos, tasks and
  // the board's detected state stay as they are.
  rec_ = KeepingHardware(record);
  Replies out;
  Ack(out);
  // The console reads the whole state back, which also closes its waiting notice.
  out.push_back(EventReply(Event::StateChanged, {1}));
  return out;
}

SimDevice::Replies SimDevice::OnBlock(int block, std::span<const uint8_t> data) {
  // While block acks are withheld, the block is not passed to captions_ either.
  if (withholdBlockAcks_) return {};
  // A negative block number is reported as not taken without reaching captions_.
  const std::optional<std::size_t> taken =
      block < 0 ? std::nullopt : captions_.Block(static_cast<std::size_t>(block), data);
  const auto length = static_cast<uint16_t>(data.size());
  const auto offset = static_cast<uint32_t>(block);
  // The ack is the length as two little-endian bytes, the taken flag, then the block number as
  // four little-endian bytes: a 300-byte block 2 that is taken gives 0x2C 0x01 1 2 0 0 0.
  return {EventReply(Event::BlockAck,
                     {static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8),
                      static_cast<uint8_t>(taken ? 1 : 0), static_cast<uint8_t>(offset),
                      static_cast<uint8_t>(offset >> 8), static_cast<uint8_t>(offset >> 16),
                      static_cast<uint8_t>(offset >> 24)})};
}

SimDevice::Replies SimDevice::Tick(TimePoint now) {
  // Ticks are measured on the simulated clock, so the console's offset decides when tasks fall
  // due.
  const int64_t current = clock_.Seconds(now);
  const std::optional<int64_t> previous = lastTick_;
  lastTick_ = current;
  // lastTick_ moves on before this test, so the first tick, a clock that stood still or went back,
  // and a tick with tasks switched off fire nothing and later ticks never catch up on that span.
  if (!previous || current <= *previous || rec_.TaskStatus == 0) return {};

  constexpr int64_t kDay = 86400;
  // Due means inside (previous, current]; a time equal to previous was due on the tick before.
  const auto due = [&](int64_t at) { return *previous < at && at <= current; };
  bool recalled = false;
  for (int t = 0; t < kTaskCount; ++t) {
    const TaskEntry& task = rec_.Task[t];
    if (!presetValid(task.PresetId)) continue;
    const SimClock::Fields fields{task.Year, task.Month, task.Day, task.Hour, task.Min, task.Sec};
    bool fire = false;
    // Option 1 fires once at an absolute date and time, option 2 daily at the time of day, and any
    // other option never fires.
    if (task.TaskOption == 1) {
      const std::optional<int64_t> at = SimClock::SecondsOf(fields);
      fire = at && due(*at);
    } else if (task.TaskOption == 2 && task.Hour < 24 && task.Min < 60 && task.Sec < 60) {
      // A daily task with an out-of-range time is skipped rather than refused here.
      const int64_t timeOfDay = task.Hour * 3600 + task.Min * 60 + task.Sec;
      // A long gap (the host slept) fires a daily task once, not once per day missed.
      const int64_t lastDay = current / kDay;
      // Only the current day and the one before are checked: after a ten-day gap ending on day D,
      // the task's time on D-1 and on D are tried and the loop stops at the first that is due.
      const int64_t firstDay = std::max(*previous / kDay, lastDay - 1);
      for (int64_t day = firstDay; day <= lastDay && !fire; ++day)
        fire = due(day * kDay + timeOfDay);
    }
    if (fire) {
      const int preset = task.PresetId;
      // Several tasks due on one tick each recall their preset in task order, so the
      // highest-numbered one decides the final state.
      LoadPreset(preset);
      recalled = true;
      if (options_.taskFired) options_.taskFired(t, preset);
    }
  }
  if (!recalled) return {};
  // One StateChanged event stands for all the tasks that fired on this tick.
  return {EventReply(Event::StateChanged, {1})};
}

// ---------------------------------------------------------------- handlers

void SimDevice::Preset(const Payload& p, Replies& out) {
  const PayloadReader in(p);
  const int op = in.u8(0);
  const int n = in.u8(1);
  const int type = Type(CommandType::PresetCommand);
  // The preset number is checked before the operation, so a bad number is reported even when the
  // operation is also bad.
  if (n >= kPresetCount) return Refuse(out, type, n);
  switch (op) {
    case 0:
      // The console sends operation 0 for both "Load" and "Save" on its
      // template list, so a template can only be recalled: the ten templates
      // are the processor's built-in layouts.
      ApplyTemplate(n);
      AddLayoutReplies(out);
      break;
    case 1:
      // Recalling a slot that was never saved is refused.
      if (!presets_[n]) return Refuse(out, type, n);
      LoadPreset(n);
      AddLayoutReplies(out);
      break;
    case 2:
      // The whole record is saved, but LoadPreset later takes the hardware fields from the current
      // record instead.
      presets_[n] = rec_;
      out.push_back(PresetFlagsReply());
      break;
    default:
      return Refuse(out, type, op);
  }
  Ack(out);
}

void SimDevice::OutputTiming(const Payload& p, Replies& out) {
  const PayloadReader in(p);
  const int index = in.u8(0);
  // Indexes 0–18 are accepted.
  if (index > kCustomResoIndex) return Refuse(out, Type(CommandType::SetOutputTiming), index);
  // A zero width or height is refused with index 0; the remaining timing fields are stored as
  // given.
  if (in.u16(1) == 0 || in.u16(3) == 0) return Refuse(out, Type(CommandType::SetOutputTiming), 0);
  rec_.ResoIndex = index;
  rec_.HReso = in.u16(1);
  rec_.VReso = in.u16(3);
  rec_.Fps = in.u16(5);
  rec_.HTotal = in.u16(7);
  rec_.HSync = in.u16(9);
  rec_.Hbp = in.u16(11);
  rec_.VTotal = in.u16(13);
  rec_.VSync = in.u16(15);
  rec_.Vbp = in.u16(17);
  rec_.HPol = in.u8(19);
  rec_.VPol = in.u8(20);
  out.push_back({Kind(ReplyKind::OutputNotice), {}});
  Ack(out);
}

void SimDevice::Picture(const Payload& p, Replies& out) {
  const PayloadReader in(p);
  const int win = in.u8(4);
  if (win >= kWindowCount) return Refuse(out, Type(CommandType::SetPictureSettings), win);
  // Mode, brightness level and gamma are global, not per window. The gamma byte is in tenths and
  // capped at 50: 25 gives 2.5.
  rec_.PicMode = std::min<int>(in.u8(1), 7);
  rec_.BrightLevel = std::min<int>(in.u8(2), 17);
  rec_.Gamma = static_cast<float>(std::min<int>(in.u8(3), 50)) / 10.0f;

  std::vector<int> targets;
  // Byte 5 set to 1 writes the window's record in each source group, at win + kWindowCount * g;
  // otherwise only the record PictureRecordOf picks for the window is written.
  if (in.u8(5) == 1) {
    for (int g = 0; g < kSourceGroupCount; ++g) targets.push_back(win + kWindowCount * g);
  } else {
    targets.push_back(PictureRecordOf(win));
  }
  // Operation 0 is a reset, but the global fields above have already been taken from the payload.
  if (in.u8(0) == 0) {
    // A picture reset puts every record of every window back to the defaults.
    for (PictureSettings& ps : rec_.Picture) ps = SimFactory::PictureDefaults();
  } else {
    for (int r : targets) {
      PictureSettings& ps = rec_.Picture[r];
      ps.Brightness = std::min<uint8_t>(in.u8(6), 100);
      ps.Contrast = std::min<uint8_t>(in.u8(7), 100);
      ps.Saturation = std::min<uint8_t>(in.u8(8), 100);
      ps.Hue = std::min<uint8_t>(in.u8(9), 100);
      ps.Sharpness = std::min<uint8_t>(in.u8(10), 24);
      ps.ColorTemp = std::min<int>(in.u8(11), 8);
      ps.ColorRed = in.u8(12);
      ps.ColorGreen = in.u8(13);
      ps.ColorBlue = in.u8(14);
      // Byte 15 set to 1 overrides the temperature and gains that were just written.
      if (in.u8(15) == 1) {
        // Colour reset: back to the user temperature with neutral gains.
        ps.ColorTemp = 8;
        ps.ColorRed = ps.ColorGreen = ps.ColorBlue = 128;
      }
    }
  }
  out.push_back(PictureReply(win));
  Ack(out);
}

void SimDevice::WindowGeometry(const Payload& p, Replies& out) {
  const PayloadReader in(p);
  const int k = in.u8(0);
  const int type = Type(CommandType::SetWindowGeometry);
  if (k >= kWindowCount) return Refuse(out, type, k);
  // A zero-sized window is refused reporting the window index.
  if (in.u16(5) == 0 || in.u16(7) == 0) return Refuse(out, type, k);
  ChnlData& ch = rec_.Chnl[k];
  ch.HPos = in.u16(1);
  ch.VPos = in.u16(3);
  ch.HAct = in.u16(5);
  ch.VAct = in.u16(7);
  ch.ChnlRotation = in.u8(10);
  out.push_back(WindowGeometryReply(k));
  Ack(out);
}

void SimDevice::Crop(const Payload& p, Replies& out) {
  const PayloadReader in(p);
  const int win = in.u8(0);
  if (win >= kWindowCount) return Refuse(out, Type(CommandType::SetCrop), win);
  CropSettings& c = rec_.Crop[PictureRecordOf(win)];
  // Byte 10 set to 1 turns cropping off and restores the full frame, HTotal by VTotal.
  if (in.u8(10) == 1) {
    c.CropOnOff = 0;
    c.HPos = c.VPos = 0;
    c.HAct = c.HTotal;
    c.VAct = c.VTotal;
  } else {
    c.CropOnOff = in.u8(1) != 0 ? 1 : 0;
    c.HPos = in.u16(2);
    c.VPos = in.u16(4);
    c.HAct = in.u16(6);
    c.VAct = in.u16(8);
    // The frame is the input's picture: a crop cannot reach past it. Without a
    // known frame (no signal yet) the crop is kept as given.
    if (c.HTotal > 0) {
      c.HPos = std::min(c.HPos, c.HTotal);
      c.HAct = std::min<uint16_t>(c.HAct, c.HTotal - c.HPos);
    }
    if (c.VTotal > 0) {
      c.VPos = std::min(c.VPos, c.VTotal);
      c.VAct = std::min<uint16_t>(c.VAct, c.VTotal - c.VPos);
    }
  }
  out.push_back(CropReply(win));
  Ack(out);
}

void SimDevice::MosaicCell(const Payload& p, Replies& out) {
  const PayloadReader in(p);
  const int op = in.u8(0);
  const int mode = in.u8(1);
  const int cell = in.u8(3);
  const int type = Type(CommandType::SetMosaicCell);
  // Mode and cell are checked for every operation, including those that do not use them.
  if (mode > kMaxMosaicMode) return Refuse(out, type, mode);
  if (cell >= kMosaicCellCount) return Refuse(out, type, cell);
  switch (op) {
    case 0: {
      rec_.MosaicMode = mode;
      rec_.MosaicAux = in.u8(29);
      static constexpr int32_t kDefaultArrangement[kMaxMosaicMode + 1] = {8, 8, 0, 0, 2, 5};
      // Choosing a mode with operation 0 also resets the arrangement to that mode's default.
      rec_.MosaicAutoArr = kDefaultArrangement[mode];
      // Four panels need window 3 as a picture, and feathering exists only
      // in the two-panel modes.
      if (mode == 5) rec_.LogoUsage = 0;
      if (mode != 2 && mode != 3) featherOnOff_ = 0;
      out.push_back(EventReply(Event::MosaicChanged, {0}));
      break;
    }
    case 1:
      // Arrangements 0–7 exist.
      if (in.u8(2) >= 8) return Refuse(out, type, in.u8(2));
      rec_.MosaicMode = mode;
      rec_.MosaicAutoArr = in.u8(2);
      out.push_back(EventReply(Event::MosaicChanged, {0}));
      break;
    case 2: {
      // The 32-bit fields are read as signed, so values of 2^31 and above fail the sign checks
      // below.
      const auto v = [&](int at) { return static_cast<int32_t>(in.u32(at)); };
      const int32_t hPos = v(4), vPos = v(8), hAct = v(12), vAct = v(16), hEnd = v(20),
                    vEnd = v(24);
      // Each cell must fit its extent: hPos 100 with hAct 900 and hEnd 960 reaches 1000 and is
      // refused.
      if (hPos < 0 || vPos < 0 || hAct <= 0 || vAct <= 0 || hPos + hAct > hEnd ||
          vPos + vAct > vEnd) {
        return Refuse(out, type, cell);
      }
      rec_.CellHPos[cell] = hPos;
      rec_.CellVPos[cell] = vPos;
      rec_.CellHAct[cell] = hAct;
      rec_.CellVAct[cell] = vAct;
      rec_.CellHEnd[cell] = hEnd;
      rec_.CellVEnd[cell] = vEnd;
      rec_.MosaicAux = in.u8(29);
      out.push_back(MosaicReply(cell));
      break;
    }
    default:
      return Refuse(out, type, op);
  }
  Ack(out);
}

void SimDevice::WindowInput(const Payload& p, Replies& out) {
  const PayloadReader in(p);
  const int win = in.u8(0);
  const int type = Type(CommandType::SetWindowInput);
  if (win >= kWindowCount) return Refuse(out, type, win);
  // The console sends the physical input and the half; a split DisplayPort
  // input's left half travels like the whole input, so the split decides.
  const int physical = in.u8(1);
  const int half = in.u8(2);
  int input = -1;
  // Half 0 means the whole input or, for a split DisplayPort input, its left half: split input 4
  // becomes 8 and split input 6 becomes 10. Half 1 exists only on a split input, 4 giving 9 and 6
  // giving 11.
  if (physical < kInputSlotCount && half == 0) {
    input = physical;
    if (physical == 4 && rec_.DpMode[0] == 1) input = 8;
    if (physical == 6 && rec_.DpMode[1] == 1) input = 10;
  } else if (half == 1 && physical == 4 && rec_.DpMode[0] == 1) {
    input = 9;
  } else if (half == 1 && physical == 6 && rec_.DpMode[1] == 1) {
    input = 11;
  }
  // The refusal packs input and half as input * 10 + half, e.g. 61 for the right half of input 6.
  if (input < 0 || rec_.InputSrc[physical] < 0 || rec_.InputSrc[physical] > 9) {
    return Refuse(out, type, physical * 10 + half);
  }
  // An on-air window keeps its source until it goes to preview.
  if (rec_.PvwMode != 0 && rec_.PgmState[win] != 0) return Refuse(out, type, win);
  rec_.Chnl[win].ChnlInput = static_cast<uint8_t>(input);
  out.push_back(WindowSourcesReply());
  Ack(out);
}

void SimDevice::WindowState(const Payload& p, Replies& out) {
  const PayloadReader in(p);
  const int k = in.u8(0);
  if (k >= kWindowCount) return Refuse(out, Type(CommandType::SetWindowState), k);
  rec_.Chnl[k].ChnlOnOff = in.u8(1) != 0 ? 1 : 0;
  // Alpha is capped at 64.
  rec_.Chnl[k].ChnlAlpha = std::min<uint8_t>(in.u8(2), 64);
  out.push_back(WindowSourcesReply());
  Ack(out);
}

void SimDevice::Logo(const Payload& p, Replies& out) {
  const PayloadReader in(p);
  const int op = in.u8(0);
  const int s = in.u8(1);
  const int type = Type(CommandType::SetLogo);
  if (s >= kLogoSlotCount) return Refuse(out, type, s);
  const uint16_t x = in.u16(2), y = in.u16(4), w = in.u16(6), h = in.u16(8);
  switch (op) {
    case 0:
      rec_.LogoValid[s] = 0;
      // Erasing the slot on show also switches the logo off.
      if (rec_.LogoCurId == s) rec_.LogoOnOff = 0;
      break;
    case 1:
      // Only a saved slot can be loaded.
      if (rec_.LogoValid[s] == 0) return Refuse(out, type, s);
      rec_.LogoCurId = static_cast<uint8_t>(s);
      rec_.LogoHPos[s] = x;
      rec_.LogoVPos[s] = y;
      // With LogoUsage 1, window 3 moves to the logo's place and takes the stored logo's size.
      if (rec_.LogoUsage == 1) {
        // The logo window shows the stored logo where it is placed.
        ChnlData& ch = rec_.Chnl[3];
        ch.HPos = x;
        ch.VPos = y;
        ch.HAct = rec_.LogoHAct[s];
        ch.VAct = rec_.LogoVAct[s];
      }
      break;
    case 2:
      if (w == 0 || h == 0) return Refuse(out, type, s);
      rec_.LogoValid[s] = 1;
      // The slot keeps what window 3 shows now.
      logoCaptures_[s] = {true, rec_.Chnl[3].ChnlInput, MicrosOfDay()};
      rec_.LogoHAct[s] = w;
      rec_.LogoVAct[s] = h;
      rec_.LogoHPos[s] = rec_.LogoVPos[s] = 0;
      break;
    case 3:
      // In normal use the rectangle only marks what a save will capture.
      if (rec_.LogoUsage == 1) {
        rec_.LogoHPos[s] = x;
        rec_.LogoVPos[s] = y;
      }
      break;
    case 4:
      rec_.LogoUsage = in.u8(11) != 0 ? 1 : 0;
      rec_.LogoOnOff = in.u8(12) != 0 ? 1 : 0;
      break;
    case 5:
      // Switching on with LogoUsage 1 needs the current slot to exist and hold a saved logo.
      if (in.u8(12) != 0 && rec_.LogoUsage == 1 &&
          (rec_.LogoCurId >= kLogoSlotCount || rec_.LogoValid[rec_.LogoCurId] == 0)) {
        return Refuse(out, type, rec_.LogoCurId);
      }
      rec_.LogoOnOff = in.u8(12) != 0 ? 1 : 0;
      break;
    case 6:
      rec_.LogoPos = in.u8(13) != 0 ? 1 : 0;
      break;
    case 7:
      rec_.LogoAux = in.u8(14) != 0 ? 1 : 0;
      break;
    default:
      return Refuse(out, type, op);
  }
  out.push_back(LogoReply());
  // Loading, saving and switching the logo on keep the console waiting.
  if (op == 1 || op == 2 || op == 5) out.push_back(EventReply(Event::Done));
  Ack(out);
}

void SimDevice::SetEdid(const Payload& p, Replies& out) {
  const PayloadReader in(p);
  const uint8_t input = in.u8(0);
  const int op = in.u8(1);
  const auto* it = std::find_if(std::begin(rec_.Edid), std::end(rec_.Edid),
                                [&](const EdidInfo& e) { return e.EdidInput == input; });
  // An unknown input gets EdidApplied with a 0 result and neither a Refused event nor an Ack.
  if (it == std::end(rec_.Edid)) {
    out.push_back(EventReply(Event::EdidApplied, {input, 0}));
    return;
  }
  const int j = static_cast<int>(it - std::begin(rec_.Edid));
  EdidInfo& e = rec_.Edid[j];
  if (op == 0) {
    // Operation 0 restores the factory EDID for the input.
    e = SimFactory::Edid(input);
    out.push_back(EdidReply(j));
    out.push_back(EventReply(Event::Done));
    Ack(out);
    return;
  }
  if (op != 1 && op != 2) return Refuse(out, Type(CommandType::SetEdid), op);
  EdidInfo next = e;
  next.HAct = in.u16(2);
  next.VAct = in.u16(4);
  next.Fps = in.u16(6);
  // Without blanking the input announces the standard blanking of its timing.
  next.HBlank = op == 2 ? in.u16(8) : 280;
  next.VBlank = op == 2 ? in.u16(10) : 45;
  const int32_t card = input < kInputSlotCount ? rec_.InputSrc[input] : -1;
  // The pixel clock limit is 300 MHz for a DisplayPort card, or an HDMI card on input 6, and 165
  // MHz otherwise.
  const uint64_t limit =
      card == CardType::kDp || (input == 6 && card == CardType::kHdmi) ? 300'000'000 : 165'000'000;
  const uint64_t clock =
      static_cast<uint64_t>(next.HAct + next.HBlank) * (next.VAct + next.VBlank) * next.Fps / 100;
  const bool ok = next.HAct >= 240 && next.HAct <= 3840 && next.VAct >= 240 && next.VAct <= 3840 &&
                  next.Fps >= 2000 && next.Fps <= 12100 && clock <= limit;
  // Rejected values leave the record unchanged; the record, a 0 result and an Ack still go out.
  if (ok) e = next;
  out.push_back(EdidReply(j));
  out.push_back(EventReply(Event::EdidApplied, {input, static_cast<uint8_t>(ok ? 1 : 0)}));
  Ack(out);
}

void SimDevice::Keyer(const Payload& p, Replies& out) {
  const PayloadReader in(p);
  // The channel sits at byte 31, after the keyer settings.
  const int channel = in.u8(31);
  if (channel != 1 && channel != 3) return Refuse(out, Type(CommandType::SetKeyer), channel);
  KeyerInfo& k = rec_.Keyer[channel == 3 ? 0 : 1];
  k.KeyerChnl = static_cast<uint8_t>(channel);
  k.KeyerOnOff = in.u8(0) != 0 ? 1 : 0;
  k.KeyerMode = in.u8(1);
  k.KeyerRedL = in.u8(2);
  k.KeyerRedH = in.u8(3);
  k.KeyerGreenL = in.u8(4);
  k.KeyerGreenH = in.u8(5);
  k.KeyerBlueL = in.u8(6);
  k.KeyerBlueH = in.u8(7);
  k.KeyerGainIn = in.u8(8);
  k.KeyerGainOut = in.u8(9);
  k.KeyerGainBnd = in.u8(10);
  out.push_back(KeyerReply(channel));
  Ack(out);
}

void SimDevice::TestPatternParams(const Payload& p, Replies& out) {
  const PayloadReader in(p);
  pixelGrab_ = in.u8(0) != 0;
  if (pixelGrab_) {
    // The colour of that pixel of the first output as it is composed now.
    const int x = std::clamp<int>(in.u16(1), 0, std::max(rec_.HReso - 1, 0));
    const int y = std::clamp<int>(in.u16(3), 0, std::max(rec_.VReso - 1, 0));
    // The pixel is composed for the current time of day.
    const uint32_t c = WallCompositor::PixelAt(*this, x, y, MicrosOfDay());
    out.push_back({Kind(ReplyKind::TestPatternInfoReply),
                   ReplyWriter(6)
                       .u16(0, static_cast<uint32_t>(RgbImage::Red(c)))
                       .u16(2, static_cast<uint32_t>(RgbImage::Green(c)))
                       .u16(4, static_cast<uint32_t>(RgbImage::Blue(c)))
                       .take()});
  }
  Ack(out);
}

void SimDevice::VgaAdjust(const Payload& p, Replies& out) {
  const PayloadReader in(p);
  const int group = in.u8(0);
  const int slot = in.u8(1);
  const int action = in.u8(2);
  const int type = Type(CommandType::SetVgaAdjust);
  if (slot >= kInputSlotCount) return Refuse(out, type, slot);
  VgaSettings& v = vga_[slot];
  // Automatic operations succeed only on a VGA card that has a signal.
  const bool live = rec_.InputSrc[slot] == CardType::kVga && rec_.InputState[slot] != 0;
  std::optional<bool> result;  // the outcome an automatic operation reports
  switch (group) {
    case 0:
      if (action == 0) {
        // Manual values are clamped to the ranges shown.
        v.clock = std::clamp<uint32_t>(in.u16(3), 500, 4096);
        v.phase = std::min<uint32_t>(in.u8(5), 63);
        v.hPos = std::clamp<int8_t>(in.s8(6), -100, 100);
        v.vPos = std::clamp<int8_t>(in.s8(7), -16, 16);
      } else if (action == 1) {
        result = live;
        if (live) {
          // Lock onto the usual total of the detected width (1344 for 1024).
          v.clock = rec_.InputReso[slot].HAct * 21u / 16u;
          v.phase = VgaSettings{}.phase;
          v.hPos = v.vPos = 0;
        }
      } else if (action == 2) {
        const VgaSettings defaults;
        v.clock = defaults.clock;
        v.phase = defaults.phase;
        v.hPos = defaults.hPos;
        v.vPos = defaults.vPos;
      } else {
        return Refuse(out, type, action);
      }
      break;
    case 1: {
      // The payload's six ADC values go to adc indexes 0, 2, 4, 1, 3, 5 in turn, while VgaReply
      // writes adc in index order.
      constexpr int kWireOrder[6] = {0, 2, 4, 1, 3, 5};
      if (action == 0) {
        for (int i = 0; i < 6; ++i)
          v.adc[kWireOrder[i]] = std::min<uint16_t>(in.u16(9 + 2 * i), 1023);
      } else if (action == 1 || action == 2) {
        v.adc = VgaSettings{}.adc;
        if (action == 1) result = live;
      } else {
        return Refuse(out, type, action);
      }
      break;
    }
    case 2:
      // The DDC setting answers with an Ack alone, without the VGA settings.
      v.ddc = action != 0 ? 1 : 0;
      Ack(out);
      return;
    default:
      return Refuse(out, type, group);
  }
  out.push_back(VgaReply(slot));
  // VgaAdjusted is sent only for automatic operations, with 1 when the input was live.
  if (result)
    out.push_back(EventReply(Event::VgaAdjusted, {static_cast<uint8_t>(*result ? 1 : 0)}));
  Ack(out);
}

void SimDevice::PvwMode(const Payload& p, Replies& out) {
  const PayloadReader in(p);
  const int mode = in.u8(0);
  if (mode > 2) return Refuse(out, Type(CommandType::SetPvwMode), mode);
  // The windows and the logo the new mode changes are reported with it.
  bool windowsChanged = false;
  bool logoChanged = false;
  // Repeating the current mode changes nothing and only answers.
  if (mode != rec_.PvwMode) {
    rec_.PvwMode = mode;
    // A new mode clears every program and preview flag before setting the ones it needs.
    std::fill(std::begin(rec_.PgmState), std::end(rec_.PgmState), 0);
    std::fill(std::begin(rec_.PvwState), std::end(rec_.PvwState), 0);
    if (mode == 1) {
      // One panel: windows 0 and 1 are program and preview, the PIPs start on preview.
      rec_.PgmState[0] = 1;
      rec_.PvwState[1] = rec_.PvwState[2] = rec_.PvwState[3] = 1;
      // Window 1 is switched on, and the window sources are reported only if it was off.
      windowsChanged = rec_.Chnl[1].ChnlOnOff != 1;
      rec_.Chnl[1].ChnlOnOff = 1;
    } else if (mode == 2) {
      // Two panels: windows 0 and 1 on program, 2 and 3 on preview; window 3
      // is needed as a picture.
      rec_.PgmState[0] = rec_.PgmState[1] = 1;
      rec_.PvwState[2] = rec_.PvwState[3] = 1;
      // The logo state is reported only when LogoUsage had to be cleared.
      logoChanged = rec_.LogoUsage != 0;
      rec_.LogoUsage = 0;
    }
  }
  out.push_back(PvwModeReply());
  if (windowsChanged) out.push_back(WindowSourcesReply());
  if (logoChanged) out.push_back(LogoReply());
  out.push_back(EventReply(Event::Done));
  Ack(out);
}

void SimDevice::TaskTime(const Payload& p, Replies& out) {
  const PayloadReader in(p);
  const int op = in.u8(0);
  const int t = in.u8(8);
  const int type = Type(CommandType::SetTaskTime);
  if (t >= kTaskCount) return Refuse(out, type, t);
  const SimClock::Fields fields{in.u8(2), in.u8(3), in.u8(4), in.u8(5), in.u8(6), in.u8(7)};
  switch (op) {
    case 0: {
      const TimePoint now = options_.now();
      // An impossible date or time is refused and the clock keeps its offset.
      if (!clock_.Set(fields, now)) return Refuse(out, type, op);
      // Tasks between the old and the new time do not fire.
      lastTick_ = clock_.Seconds(now);
      out.push_back(ClockReply());
      break;
    }
    case 1: {
      const int preset = in.u8(9);
      const int option = in.u8(10);
      // The refusal reports the task number for a bad preset or option.
      if (preset >= kPresetCount || option > 2) return Refuse(out, type, t);
      // A disabled task, option 0, is stored without checking its date.
      if (option != 0 && !SimClock::SecondsOf(fields)) return Refuse(out, type, t);
      TaskEntry& task = rec_.Task[t];
      task.Year = fields[0];
      task.Month = fields[1];
      task.Day = fields[2];
      task.Hour = fields[3];
      task.Min = fields[4];
      task.Sec = fields[5];
      task.PresetId = static_cast<uint8_t>(preset);
      task.TaskOption = option;
      out.push_back(TaskReply());
      break;
    }
    case 2:
      // Any non-zero byte switches the task scheduler on; Tick checks this before any task.
      rec_.TaskStatus = in.u8(1) != 0 ? 1 : 0;
      out.push_back(TaskReply());
      break;
    default:
      return Refuse(out, type, op);
  }
  Ack(out);
}

void SimDevice::TaskQuery(const Payload& p, Replies& out) {
  const PayloadReader in(p);
  switch (in.u8(0)) {
    case 0:
      out.push_back(ClockReply());
      break;
    case 1:
      out.push_back(TaskReply());
      break;
    default:
      Refuse(out, Type(CommandType::TaskCommand), in.u8(0));
      break;
  }
}

void SimDevice::Take(Replies& out) {
  // Take needs a switcher mode; it exchanges each window's program and preview flags.
  if (rec_.PvwMode == 0) return Refuse(out, Type(CommandType::Take), 0);
  for (int k = 0; k < kWindowCount; ++k) std::swap(rec_.PgmState[k], rec_.PvwState[k]);
  out.push_back(PvwModeReply());
  out.push_back(EventReply(Event::Done));
  Ack(out);
}

void SimDevice::SyncMode(const Payload& p, Replies& out) {
  const PayloadReader in(p);
  const int which = in.u8(0);
  const int value = in.u8(1);
  const int type = Type(CommandType::SetSyncMode);
  // Selector 0 sets the lock mode, 0–12, and selector 1 the sync mode, 0–2. A refusal reports the
  // value for a known selector and the selector itself otherwise.
  if (which == 0 && value <= 12) {
    rec_.SyncLockMode = value;
  } else if (which == 1 && value <= 2) {
    rec_.SyncMode = value;
  } else {
    return Refuse(out, type, which == 0 || which == 1 ? value : which);
  }
  Ack(out);
}

void SimDevice::CaptionA(const Payload& p, Replies& out) {
  const PayloadReader in(p);
  const int slot = in.u8(0);
  const int op = in.u8(1);
  const int type = Type(CommandType::CaptionCommandA);
  if (op == 0) {
    // The slot is checked by captions_ itself; CaptionStart carries 0 on success and 1 on failure,
    // and only success is acknowledged.
    const bool ok = captions_.StartUpload(slot, in.u16(2), in.u16(4));
    out.push_back(EventReply(Event::CaptionStart, {static_cast<uint8_t>(ok ? 0 : 1)}));
    if (ok) Ack(out);
    return;
  }
  if (!SimCaptions::ValidSlot(slot)) return Refuse(out, type, slot);
  SimCaptions::Slot& s = captions_.slot(slot);
  switch (op) {
    case 1:
      captions_.Finish(slot, in.u16(2), in.u16(4), in.u16(6), in.u16(8));
      break;
    case 2:
      // Payload bytes 2–7 go to slot bytes 4–9.
      std::copy_n(p.begin() + 2, 6, s.begin() + 4);  // H start, V start, display width
      break;
    default:
      return Refuse(out, type, op);
  }
  out.push_back(CaptionSlotReply(slot));
  Ack(out);
}

void SimDevice::CaptionB(const Payload& p, Replies& out) {
  const PayloadReader in(p);
  const int slot = in.u8(0);
  const int op = in.u8(1);
  const int type = Type(CommandType::CaptionCommandB);
  // Operation 5 resets every slot whatever slot byte is sent.
  if (op == 5) {
    captions_.ResetAll();
    out.push_back(EventReply(Event::CaptionsReset));
    Ack(out);
    return;
  }
  if (!SimCaptions::ValidSlot(slot)) return Refuse(out, type, slot);
  SimCaptions::Slot& s = captions_.slot(slot);
  switch (op) {
    case 0:
      // Each slot keeps speed at byte 11 and direction at byte 10, both capped.
      s[11] = std::min<uint8_t>(in.u8(2), 3);  // speed
      s[10] = std::min<uint8_t>(in.u8(3), 1);  // direction
      break;
    case 1:
      // A save changes no slot state and answers without the slot.
      out.push_back(EventReply(Event::CaptionSaved));
      Ack(out);
      return;
    case 2:
      s[12] = in.u8(2) != 0 ? 1 : 0;
      break;
    case 3:
      // Two three-byte colours go to bytes 16 and 20, each followed by a zero byte, then a mode
      // capped at 2 at byte 13.
      std::copy_n(p.begin() + 2, 3, s.begin() + 16);
      s[19] = 0;
      std::copy_n(p.begin() + 6, 3, s.begin() + 20);
      s[23] = 0;
      s[13] = std::min<uint8_t>(in.u8(9), 2);
      break;
    case 4:
      for (int n = 0; n < 4; ++n) s[24 + n] = in.u8(2 + n) != 0 ? 1 : 0;
      break;
    default:
      return Refuse(out, type, op);
  }
  out.push_back(CaptionSlotReply(slot));
  Ack(out);
}

void SimDevice::EncoderSettings(const Payload& p, Replies& out) {
  const PayloadReader in(p);
  const int fps = in.u8(1);
  const int code = in.u8(2);
  // The bit rate arrives big-endian in bytes 3 and 4.
  const int kbps = in.u8(3) << 8 | in.u8(4);
  const int type = Type(CommandType::VideoEncoderSettings);
  // The code must name a known preview size.
  const std::optional<PreviewSize> size = PreviewSizeOfCode(code);
  if (!size) return Refuse(out, type, code);
  if (fps < 1 || fps > 60) return Refuse(out, type, fps);
  // A bad bit rate is refused with 0, since it does not fit a byte.
  if (kbps < 2 || kbps > 40960) return Refuse(out, type, 0);
  preview_ = {code, size->width, size->height, fps, kbps};
  out.push_back(EncoderStatusReply(2));
  Ack(out);
}

void SimDevice::CompositeBoard(const Payload& p, Replies& out) {
  const PayloadReader in(p);
  const int type = Type(CommandType::CompositeBoardCommand);
  // Without a composite board every board command is refused.
  if (rec_.CmpBoardExist == 0) return Refuse(out, type, 0);
  switch (in.u8(0)) {
    case 0:
      if (in.u8(1) > 2) return Refuse(out, type, in.u8(1));
      // Sources 0–2 index kBoardSources.
      SwitchBoardSource(in.u8(1));
      break;
    case 1:
      // The mode is stored as given.
      rec_.CmpBoardMode = in.u8(1);
      break;
    default:
      return Refuse(out, type, in.u8(0));
  }
  out.push_back(CompositeBoardReply());
  Ack(out);
}

void SimDevice::SetFeather(const Payload& p, Replies& out) {
  const PayloadReader in(p);
  for (int n = 0; n < kWindowCount; ++n) {
    const int sharp = in.u8(1 + 2 * n);
    const int level = in.u8(2 + 2 * n);
    // Each window keeps its old sharpness and level unless the new value is in range, 1–5 and 0–3.
    if (sharp >= 1 && sharp <= 5) feather_[n].sharp = sharp;
    if (level <= 3) feather_[n].level = level;
  }
  // Feathering works only where two panels overlap.
  const bool twoPanels = rec_.MosaicMode == 2 || rec_.MosaicMode == 3;
  // A request to switch feathering on is dropped outside the two-panel modes 2 and 3.
  featherOnOff_ = in.u8(0) != 0 && twoPanels ? 1 : 0;
  out.push_back(FeatherReply());
  Ack(out);
}

void SimDevice::Request(int type, Replies& out) {
  switch (static_cast<CommandType>(type)) {
    case CommandType::Request57:  // input splitting
      out.push_back(DpModeReply(0));
      out.push_back(DpModeReply(1));
      break;
    case CommandType::Request58:  // logo
      out.push_back(LogoReply());
      break;
    case CommandType::Request60:  // window sources
      out.push_back(WindowSourcesReply());
      break;
    case CommandType::Request62:  // system information
      out.push_back(MiscInfoReply());
      out.push_back(ClockReply());
      out.push_back({Kind(ReplyKind::OutputFlagReply), {rec_.OutputFlag31}});
      break;
    case CommandType::Request63:  // switcher
      out.push_back(PvwModeReply());
      break;
    case CommandType::Request65:  // input signals
      out.push_back(InputStateReply());
      break;
    case CommandType::Request68:  // preset store
      out.push_back(PresetFlagsReply());
      break;
    case CommandType::Request73:  // what depends on the mosaic: switcher and feathering
      out.push_back(PvwModeReply());
      out.push_back(FeatherReply());
      break;
    default:
      break;
  }
}

void SimDevice::Reset(Replies& out) {
  // Everything goes back to factory state except the clock offset and lastTick_.
  rec_ = SimFactory::Record(options_.compositeBoard);
  for (auto& preset : presets_) preset.reset();
  vga_.fill(VgaSettings{});
  captions_.ResetAll();
  preview_ = PreviewSettings{};
  featherOnOff_ = 0;
  feather_.fill(Feather{});
  logoCaptures_.fill(LogoCapture{});
  frozen_ = false;
  testPattern_ = 0;
  pixelGrab_ = false;
  Ack(out);
  out.push_back(EventReply(Event::StateChanged, {1}));
}

// ---------------------------------------------------------------- state changes

DeviceStatusRecord SimDevice::KeepingHardware(const DeviceStatusRecord& incoming) const {
  DeviceStatusRecord r = incoming;
  // Each array is copied over the incoming one, so the hardware state survives a record sent by
  // the console or a recalled preset.
  std::copy(std::begin(rec_.InputSrc), std::end(rec_.InputSrc), std::begin(r.InputSrc));
  std::copy(std::begin(rec_.InputState), std::end(rec_.InputState), std::begin(r.InputState));
  std::copy(std::begin(rec_.InputReso), std::end(rec_.InputReso), std::begin(r.InputReso));
  std::copy(std::begin(rec_.DpMode), std::end(rec_.DpMode), std::begin(r.DpMode));
  std::copy(std::begin(rec_.Edid), std::end(rec_.Edid), std::begin(r.Edid));
  std::copy(std::begin(rec_.LogoValid), std::end(rec_.LogoValid), std::begin(r.LogoValid));
  r.TaskStatus = rec_.TaskStatus;
  std::copy(std::begin(rec_.Task), std::end(rec_.Task), std::begin(r.Task));
  r.OutputFlag31 = rec_.OutputFlag31;
  // The board's fitted sources and what it detects; its mode is a setting.
  constexpr std::size_t kBoardFrom = offsetof(DeviceStatusRecord, CmpBoardExist);
  constexpr std::size_t kBoardTo = offsetof(DeviceStatusRecord, CmpBoardMode);
  std::memcpy(reinterpret_cast<uint8_t*>(&r) + kBoardFrom,
              reinterpret_cast<const uint8_t*>(&rec_) + kBoardFrom, kBoardTo - kBoardFrom);
  CropFrames::ApplyAll(r);
  return r;
}

void SimDevice::LoadPreset(int n) {
  // presets_[n] must hold a record; Preset checks this before recalling.
  rec_ = KeepingHardware(*presets_[n]);
}

void SimDevice::ApplyTemplate(int n) {
  // Template positions and sizes are in twelfths of the output: x 6 on a 1920-pixel output gives
  // 960.
  const SimFactory::Template& t = SimFactory::Templates()[n];
  for (int k = 0; k < kWindowCount; ++k) {
    // Window 3 serving as the logo keeps its place.
    if (k == 3 && rec_.LogoUsage == 1) continue;
    ChnlData& ch = rec_.Chnl[k];
    ch.ChnlOnOff = t[k].on ? 1 : 0;
    if (!t[k].on) continue;
    ch.HPos = rec_.HReso * t[k].x / 12;
    ch.VPos = rec_.VReso * t[k].y / 12;
    ch.HAct = rec_.HReso * t[k].w / 12;
    ch.VAct = rec_.VReso * t[k].h / 12;
  }
}

void SimDevice::SwitchBoardSource(int32_t source) {
  // source must be 0–2; CompositeBoard checks this.
  const InputResolution& timing = kBoardSources[source];
  rec_.CmpBoardActNoSrc = source;
  rec_.CmpBoardActSignal = 1;
  rec_.CmpBoardActHAct = timing.HAct;
  rec_.CmpBoardActVAct = timing.VAct;
  rec_.CmpBoardActFps = timing.Fps;
  rec_.CmpBoardActInterlace = static_cast<uint8_t>(timing.Interlace);
  rec_.CmpBoardActDual = 0;
  // Input 6 takes the card type of the chosen board source and its timing, and is no longer split.
  rec_.InputSrc[6] = rec_.CmpBoardIpSrc[source];
  rec_.InputState[6] = 1;
  rec_.InputReso[6].HAct = timing.HAct;
  rec_.InputReso[6].VAct = timing.VAct;
  rec_.InputReso[6].Fps = timing.Fps;
  rec_.InputReso[6].Interlace = timing.Interlace;
  rec_.DpMode[1] = 0;
  CropFrames::Apply(rec_, 6);
}

// ---------------------------------------------------------------- replies

SimReply SimDevice::FullState() const {
  return {Kind(ReplyKind::FullStateReply), BytesOf(rec_)};
}

SimReply SimDevice::InputTimingReply(int slot) const {
  std::vector<uint8_t> bytes = BytesOf(rec_.InputReso[slot]);
  // The first byte of the timing is replaced by the slot number.
  bytes[0] = static_cast<uint8_t>(slot);
  return {Kind(ReplyKind::InputTimingReply), std::move(bytes)};
}

SimReply SimDevice::VgaReply(int slot) const {
  const VgaSettings& v = vga_[slot];
  ReplyWriter w(28);
  w.u32(0, static_cast<uint32_t>(slot)).u32(4, v.clock).u32(8, v.phase);
  w.u8(12, static_cast<uint8_t>(v.hPos)).u8(13, static_cast<uint8_t>(v.vPos));
  for (int i = 0; i < 6; ++i) w.u16(14 + 2 * i, v.adc[i]);
  return {Kind(ReplyKind::VgaAdjustReply), w.take()};
}

SimReply SimDevice::EdidReply(int record) const {
  return {Kind(ReplyKind::EdidReply), BytesOf(rec_.Edid[record])};
}

SimReply SimDevice::TaskReply() const {
  // The task reply is the record from TaskStatus up to LogoUsage.
  return {Kind(ReplyKind::TaskReply), RecordSlice(rec_, offsetof(DeviceStatusRecord, TaskStatus),
                                                  offsetof(DeviceStatusRecord, LogoUsage))};
}

SimReply SimDevice::PictureReply(int window) const {
  ReplyWriter w(32);
  w.u32(0, static_cast<uint32_t>(rec_.PicMode)).u32(4, static_cast<uint32_t>(rec_.BrightLevel));
  w.bytes(8, &rec_.Gamma, sizeof rec_.Gamma);
  w.bytes(12, &rec_.Picture[PictureRecordOf(window)], sizeof(PictureSettings));
  // The third member tags the reply with the window it describes.
  return {Kind(ReplyKind::PictureReply), w.take(), window};
}

SimReply SimDevice::WindowGeometryReply(int window) const {
  const ChnlData& ch = rec_.Chnl[window];
  ReplyWriter w(20);
  w.u32(0, static_cast<uint32_t>(ch.HPos)).u32(4, static_cast<uint32_t>(ch.VPos));
  w.u32(8, static_cast<uint32_t>(ch.HAct)).u32(12, static_cast<uint32_t>(ch.VAct));
  w.u32(16, static_cast<uint32_t>(ch.ChnlRotation));
  return {Kind(ReplyKind::WindowGeometryReply), w.take(), window};
}

SimReply SimDevice::CropReply(int window) const {
  return {Kind(ReplyKind::CropReply), BytesOf(rec_.Crop[PictureRecordOf(window)]), window};
}

SimReply SimDevice::MosaicReply(int cell) const {
  return {Kind(ReplyKind::MosaicReply),
          RecordSlice(rec_, offsetof(DeviceStatusRecord, MosaicMode),
                      offsetof(DeviceStatusRecord, Chnl)),
          cell};
}

SimReply SimDevice::ClockReply() const {
  const SimClock::Fields f = clock_.At(options_.now());
  return {Kind(ReplyKind::ClockReply), {f.begin(), f.end()}};
}

SimReply SimDevice::WindowSourcesReply() const {
  std::vector<uint8_t> bytes;
  for (const ChnlData& ch : rec_.Chnl) {
    // Three bytes per window: on/off, alpha, input.
    bytes.insert(bytes.end(), {ch.ChnlOnOff, ch.ChnlAlpha, ch.ChnlInput});
  }
  return {Kind(ReplyKind::WindowSourcesReply), std::move(bytes), kWindowCount};
}

SimReply SimDevice::LogoReply() const {
  return {Kind(ReplyKind::LogoReply), RecordSlice(rec_, offsetof(DeviceStatusRecord, LogoUsage),
                                                  offsetof(DeviceStatusRecord, pad2246))};
}

SimReply SimDevice::KeyerReply(int channel) const {
  return {Kind(ReplyKind::KeyerReply), BytesOf(rec_.Keyer[channel == 3 ? 0 : 1])};
}

SimReply SimDevice::PresetFlagsReply() const {
  std::vector<uint8_t> flags(kPresetCount);
  for (int n = 0; n < kPresetCount; ++n) flags[n] = presets_[n] ? 1 : 0;
  return {Kind(ReplyKind::PresetFlagsReply), std::move(flags)};
}

SimReply SimDevice::MiscInfoReply() const {
  // Supply voltage in hundredths of a volt, four version characters, four
  // version numbers and the flag that the fourth one is present.
  ReplyWriter w(18);
  // The version characters and numbers are fixed values.
  w.u16(0, 1205).bytes(2, "QVSM", 4);
  w.u16(6, 0x0100).u16(8, 0x0203).u16(10, 0x0001).u16(12, 0x0002).u8(14, 1);
  return {Kind(ReplyKind::MiscInfoReply), w.take()};
}

SimReply SimDevice::PvwModeReply() const {
  return {Kind(ReplyKind::PvwModeReply), RecordSlice(rec_, offsetof(DeviceStatusRecord, PvwMode),
                                                     offsetof(DeviceStatusRecord, Keyer))};
}

SimReply SimDevice::DpModeReply(int dp) const {
  return {Kind(ReplyKind::DpModeReply), {static_cast<uint8_t>(dp), rec_.DpMode[dp]}};
}

SimReply SimDevice::InputStateReply() const {
  return {Kind(ReplyKind::InputStateReply),
          {std::begin(rec_.InputState), std::end(rec_.InputState)}};
}

SimReply SimDevice::CaptionSlotReply(int slot) const {
  const SimCaptions::Slot& s = captions_.slot(slot);
  return {Kind(ReplyKind::CaptionSlotReply), {s.begin(), s.end()}};
}

SimReply SimDevice::EncoderStatusReply(int type) const {
  ReplyWriter w(10);
  w.u8(0, static_cast<uint32_t>(type));
  switch (type) {
    case 0:
      // The encoder address starts at byte 5 and takes as many bytes as options_.encoderIp holds.
      w.bytes(5, options_.encoderIp.data(), options_.encoderIp.size());
      break;
    case 1:
      w.u8(1, kEncoderVersion >> 8).u8(2, kEncoderVersion & 0xFF);
      break;
    default:
      w.u8(2, static_cast<uint32_t>(preview_.fps)).u8(3, static_cast<uint32_t>(preview_.code));
      w.u8(4, static_cast<uint32_t>(preview_.kbps >> 8))
          .u8(5, static_cast<uint32_t>(preview_.kbps & 0xFF));
      break;
  }
  return {Kind(ReplyKind::EncoderStatusReply), w.take()};
}

SimReply SimDevice::CompositeBoardReply() const {
  return {Kind(ReplyKind::CompositeBoardReply),
          RecordSlice(rec_, offsetof(DeviceStatusRecord, CmpBoardExist), kDeviceRecordSize)};
}

SimReply SimDevice::FeatherReply() const {
  ReplyWriter w(36);
  w.u32(0, static_cast<uint32_t>(featherOnOff_));
  for (int n = 0; n < kWindowCount; ++n) {
    // Sharpness values fill bytes 4 onward and levels bytes 20 onward, four bytes per window.
    w.u32(4 + 4 * n, static_cast<uint32_t>(feather_[n].sharp));
    w.u32(20 + 4 * n, static_cast<uint32_t>(feather_[n].level));
  }
  return {Kind(ReplyKind::FeatherReply), w.take()};
}

void SimDevice::AddLayoutReplies(Replies& out) const {
  // Layout changes report every window's geometry, then the sources and the switcher state.
  for (int k = 0; k < kWindowCount; ++k) out.push_back(WindowGeometryReply(k));
  out.push_back(WindowSourcesReply());
  out.push_back(PvwModeReply());
}

SimReply SimDevice::EventReply(Event event, std::initializer_list<uint8_t> args) {
  // An event is 8 bytes: the event code, then its arguments, then zeros.
  std::vector<uint8_t> bytes(8, 0);
  bytes[0] = static_cast<uint8_t>(event);
  std::copy(args.begin(), args.end(), bytes.begin() + 1);
  return {Kind(ReplyKind::DeviceEvent), std::move(bytes)};
}

void SimDevice::Ack(Replies& out) const {
  // withholdAcks_ suppresses only the Ack; the replies before it still go out.
  if (!withholdAcks_) out.push_back({Kind(ReplyKind::Ack), {}});
}

void SimDevice::Refuse(Replies& out, int type, int index) {
  // Type and index are each cut to their low byte.
  out.push_back(
      EventReply(Event::Refused, {static_cast<uint8_t>(type), static_cast<uint8_t>(index)}));
}

}  // namespace qv::sim
