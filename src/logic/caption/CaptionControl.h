#pragma once
// The caption page's settings of one caption slot and the commands that carry
// them: where the caption stands on the output, its colours and background,
// how it scrolls, which outputs show it, on or off, and the processor's
// store and reset. The slot records the processor reports (32 bytes each)
// are read here too.

#include <array>
#include <cstdint>

#include "link/CommandEncoder.h"

namespace qv {

class CaptionControl {
 public:
  static constexpr int kSlots = 4;
  static constexpr int kOutputs = 4;
  static constexpr int kMaxWidth = 3840;
  static constexpr int kMaxHeight = 128;
  static constexpr int kMinSize = 10;

  enum class Background : uint8_t { Opaque = 0, Translucent = 1, Transparent = 2 };
  struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
  };
  // What the page shows of a slot; the defaults are a new caption's.
  struct Settings {
    int slot = 0;
    int width = 600;  // of the caption image
    int height = 60;  // of the image, and of the text's font
    int hStart = 0;
    int vStart = 0;
    int displayWidth = 600;
    uint8_t speed = 0;      // 0 holds it still, 1..3 scroll
    uint8_t direction = 0;  // 0 left, 1 right
    Background background = Background::Opaque;
    bool on = false;
    Rgb foreground{255, 0, 0};
    Rgb backgroundColour{0, 0, 0};
    std::array<bool, kOutputs> outputs{};
    bool operator==(const Settings&) const = default;
  };

  explicit CaptionControl(CommandEncoder& encoder) : encoder_(encoder) {}

  const Settings& settings() const { return s_; }

  // A slot chosen: its on/off state goes with it, then its record is asked for.
  void ChooseSlot(int slot);
  void SwitchOn(bool on);
  void SetScroll(uint8_t speed, uint8_t direction);
  void SetColours(Rgb foreground, Rgb background, Background mode);
  void SetOutput(int output, bool shown);
  // The display area typed: each value cut so that the area stays on the
  // output, then sent.
  void SetArea(int hStart, int vStart, int displayWidth);
  // The caption's size typed: cut to what the output and the processor
  // allow; nothing is sent (the size goes with the next upload).
  void SetSize(int width, int height);
  // The image size of a caption just rendered or chosen.
  void TakeImageSize(int width, int height);
  // After an upload starts, the caption stands at the output's top left
  // across the whole output.
  void PlaceAtStart();
  void Store();
  void ResetAll();
  void Query();
  // Sent before an upload while the advanced settings are closed.
  void SendLook();
  // The defaults of colours, background and scrolling, as the advanced
  // settings close.
  void RestoreLook();

  // The processor's record of a slot; a slot number out of range and sizes
  // beyond the limits are held to them.
  static Settings FromRecord(const std::array<uint8_t, 32>& record);
  void Follow(const Settings& settings) { s_ = settings; }

 private:
  DeviceModel& model() const { return encoder_.model(); }
  void SendB(std::initializer_list<uint8_t> args);
  int OutputWidth() const;
  int OutputHeight() const;

  CommandEncoder& encoder_;
  Settings s_;
};

}  // namespace qv
