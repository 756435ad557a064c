#pragma once
// Command types the console sends; the numbers are the processor's. The list
// is written once: the enum and the names the diagnostics log and qvctl
// print (ProtocolNames) both come from it.

namespace qv {

// clang-format off
#define QV_COMMAND_TYPES(X) \
  X(QueryFullState, 0) \
  X(PresetCommand, 1) \
  X(SetOutputTiming, 2) \
  X(SetPictureSettings, 3) \
  X(SetWindowGeometry, 4) \
  X(SetCrop, 5) \
  X(SetMosaicCell, 6) \
  X(SetWindowInput, 7) \
  X(SetWindowState, 8) \
  X(SetLogo, 9) \
  X(SetEdid, 10) \
  X(SetKeyer, 11) \
  X(SetTestPattern, 12) \
  X(SetTestPatternParams, 13) \
  X(SetVgaAdjust, 14) \
  X(SetPvwMode, 15) \
  X(SetPvwDTime, 16) \
  X(SetTaskTime, 17) \
  X(SetLoopOutIp, 18) \
  X(ResetDevice, 19) \
  X(Take, 20) \
  X(SetSyncMode, 21) \
  X(WriteFullState, 22) \
  X(CaptionCommandA, 23) \
  X(CaptionCommandB, 24) \
  X(VideoEncoderSettings, 25) \
  X(RawCommand18, 32) \
  X(CompositeBoardCommand, 33) \
  X(MediaPlayerCommand, 34) \
  X(SetFeather, 35) \
  X(SetFreeze, 36) \
  X(LedConfigCommand, 37) \
  X(QueryInputTiming, 48) \
  X(QueryVgaAdjust, 49) \
  X(QueryEdid, 50) \
  X(TaskCommand, 51) \
  X(PictureCommand, 52) \
  X(QueryWindowGeometry, 54) \
  X(WindowCommand, 55) \
  X(QueryMosaicCell, 56) \
  /* Bare state requests: the processor answers with whatever replies they stand for. */ \
  X(Request57, 57) \
  X(Request58, 58) \
  X(QueryKeyer, 59) \
  X(Request60, 60) \
  X(Request62, 62) \
  X(Request63, 63) \
  X(Request65, 65) \
  X(QueryEncoderStatus, 66) \
  X(QueryCompositeBoard, 67) \
  X(Request68, 68) \
  X(SearchPing, 69) \
  X(CaptionQuery, 70) \
  X(RawCommand32A, 71) \
  X(RawCommand32B, 72) \
  X(Request73, 73)
// clang-format on

enum class CommandType : int {
#define QV_COMMAND_TYPE_ENUM(name, number) name = number,
  QV_COMMAND_TYPES(QV_COMMAND_TYPE_ENUM)
#undef QV_COMMAND_TYPE_ENUM
};

}  // namespace qv
