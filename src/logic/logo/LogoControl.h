#pragma once
// The logo page's rules. Logos are cut from the picture of window 3: in
// "Normal" use window 3 is an ordinary PIP and the working rectangle marks
// the part of it a slot keeps; in "Logo" use window 3 is the logo window,
// showing the stored logo of the current slot where the rectangle places it
// on the output. The processor keeps the pictures; the page sends only
// rectangles and switches (SetLogo with an operation).

#include <array>
#include <functional>
#include <optional>

#include "link/CommandEncoder.h"

namespace qv {

class LogoControl {
 public:
  static constexpr int kSlots = 4;
  static constexpr int kMinSize = 8;
  static constexpr int kMaxEdit = 10000;
  // A stored logo this wide or high cannot be shown.
  static constexpr int kTooLarge = 3840;

  enum class Usage { Normal = 0, Logo = 1 };
  enum class Field { HStart, VStart, Width, Height };
  enum class SlotColour { Current, Stored, Empty };

  struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Rect&) const = default;
  };
  struct Slot {
    SlotColour colour = SlotColour::Empty;
    bool stored = false;  // its clear button reads "Clear", else "O"
    bool choosable = false;
    bool actionEnabled = false;  // "Save" in Normal use, "Load" in Logo use
    bool clearEnabled = false;
  };
  // What the page shows, all from the model and the page's working state.
  struct View {
    Usage usage = Usage::Normal;
    bool usageEnabled = true;  // Normal, Logo, Logo Top and Logo Border
    bool on = false;
    bool onEnabled = false;
    bool top = false;
    bool border = false;
    bool pipOffNote = false;  // "PIP3 Is Off"
    Rect rect;
    bool startEnabled = true;
    bool sizeEnabled = true;
    std::array<Slot, kSlots> slotStates{};
  };
  // What the window is asked for after an operation.
  struct Requests {
    bool updateWindow3 = false;  // window 3 turned logo window or PIP again
    bool showWindow3 = false;    // window 3's cell shown or hidden as it is on
    bool placeWindow3 = false;   // window 3 follows the working slot
    bool waiting = false;        // the processor is busy storing or loading
    bool signalOff = false;      // refused: window 3's input has no signal
    Requests& operator|=(const Requests& o);
  };

  explicit LogoControl(CommandEncoder& encoder) : encoder_(encoder) {}

  View view() const;
  int workingSlot() const { return slot_; }
  bool positionChanged() const { return positionChanged_; }

  // The page shown, or the processor's whole state read: the working slot
  // is the logo shown.
  Requests Refresh();
  // The processor reported its logos (it does after each logo command).
  Requests Reported();
  Requests ChooseUsage(Usage usage);
  // An edit committed with `value`: held to the window (Normal) or the
  // output (Logo), stored as the working rectangle and sent.
  Requests Edit(Field field, int value);
  Requests ChooseSlot(int slot);
  Requests SaveOrLoad(int slot);
  Requests Clear(int slot);
  // `confirmLoad` is asked when the logo was moved since it was loaded.
  Requests SwitchOn(bool on, const std::function<bool()>& confirmLoad);
  void SetTop(bool on);
  void SetBorder(bool on);
  // Window 3 switched on or off on the main window.
  Requests Window3Switched(bool on, const std::function<bool()>& confirmLoad);
  // Window 3 moved or sized on the main page.
  void Window3Moved();
  // The page hidden, or the console closing: a geometry still due goes now,
  // without the border.
  void Hidden() { SendPendingGeometry(); }

  // Where the working rectangle stands in a preview frame of `frameW` x
  // `frameH` pixels, for window 3 (Normal) or the output (Logo); nothing
  // when it does not fit the output.
  std::optional<Rect> PreviewIn(int frameW, int frameH) const;

 private:
  DeviceModel& model() const { return encoder_.model(); }
  DeviceStatusRecord& rec() const { return encoder_.model().rec; }
  Usage usage() const { return rec().LogoUsage == 1 ? Usage::Logo : Usage::Normal; }
  bool Usable(int slot) const;
  bool WindowFree() const;  // not locked on the program by the switcher
  // `keepMarked`: in Normal use the rectangle being marked stays if it fits.
  void ApplyLayout(bool keepMarked);
  Requests Follow(bool always);
  void StoreAltGeom(const Rect& r);
  void Send(uint8_t op, uint8_t arg = 0);
  void SendPendingGeometry();

  CommandEncoder& encoder_;
  int slot_ = 0;
  bool positionChanged_ = false;
  int seenCurrent_ = -1;  // the logo shown when the processor last reported
  Rect rect_;
};

}  // namespace qv
