#pragma once
// Reply kinds the processor link delivers; the numbers are the processor's.
// Written once, for the enum and for the names ProtocolNames gives.

namespace qv {

// clang-format off
#define QV_REPLY_KINDS(X) \
  X(SearchStatusReply, 0) \
  X(DeviceFlagReply, 1) \
  X(FullStateReply, 2) \
  X(TestPatternInfoReply, 3) \
  X(InputTimingReply, 4) \
  X(VgaAdjustReply, 5) \
  X(EdidReply, 6) \
  X(TaskReply, 7) \
  X(PictureReply, 8) \
  X(OutputNotice, 9) \
  X(WindowGeometryReply, 10) \
  X(CropReply, 11) \
  X(MosaicReply, 12) \
  X(ClockReply, 13) \
  X(WindowSourcesReply, 14) \
  X(LogoReply, 15) \
  X(KeyerReply, 16) \
  X(PresetFlagsReply, 17) \
  X(LoopOutIpReply, 18) \
  X(MiscInfoReply, 19) \
  X(PvwModeReply, 20) \
  X(DpModeReply, 21) \
  X(InputStateReply, 22) \
  X(Ack, 23) \
  X(DeviceEvent, 24) \
  X(CaptionSlotReply, 25) \
  X(PreviewData, 26) \
  X(HostFoundReply, 27) \
  X(EncoderStatusReply, 28) \
  X(CompositeBoardReply, 29) \
  X(FeatherReply, 30) \
  X(OutputFlagReply, 31)
// clang-format on

enum class ReplyKind : int {
#define QV_REPLY_KIND_ENUM(name, number) name = number,
  QV_REPLY_KINDS(QV_REPLY_KIND_ENUM)
#undef QV_REPLY_KIND_ENUM
};

}  // namespace qv
