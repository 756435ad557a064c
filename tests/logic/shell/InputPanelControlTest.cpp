/*
 * Tests for InputPanelControl, each building a fresh Fixture that wires a DeviceModel, a
 * RecordingLink and an Info.ini in a temp dir into a CommandEncoder and the control. Table-driven
 * cases check what Press and Route send, the outcome they return, and the window inputs left in
 * the model. Follow is checked to move only the panel window, without sending. Layer switches and
 * the static LayerState and ShowsVgaInput queries are checked against hand-set model records.
 * Renames are checked to persist through InfoSettings, so a second control on the same settings
 * reloads them.
 */
#include <gtest/gtest.h>

#include "logic/shell/InputPanelControl.h"
#include "support/RecordingLink.h"
#include "support/TempDir.h"

namespace qv {
namespace {

using Click = InputPanelControl::Click;
using Row = InputPanelControl::Row;

// Members are built in declaration order, so dir exists before settings takes its path, and model,
// link and settings exist before the encoder and control that refer to them; reordering the fields
// breaks this.
struct Fixture {
  Fixture() : settings(dir.path() / "Info.ini"), encoder(model, link), control(encoder, settings) {}

  // Type and first three payload bytes of every command sent.
  std::vector<std::vector<int>> Sent() const {
    // Expected tables use this four-int form: Route(3, 1) shows up as {7, 3, 1, 0}. The half tiles
    // do not send their tile number: tile 8 goes out as 4, 0 and tile 11 as 6, 1.
    std::vector<std::vector<int>> out;
    for (const auto& c : link.sent)
      out.push_back({c.type, c.payload[0], c.payload[1], c.payload[2]});
    return out;
  }

  test::TempDir dir;
  DeviceModel model;
  test::RecordingLink link;
  InfoSettings settings;
  CommandEncoder encoder;
  InputPanelControl control;
};

TEST(InputPanelControl, PressRoutesTheTileToTheCurrentWindowUnlessRefused) {
  struct Case {
    const char* name;
    int panelWindow, current;
    int tile;
    // The defaults leave the switcher mode at 0 and mark no window as on program, so only the
    // refusal cases set them.
    int32_t pvwMode = 0;
    int programWindow = -1;
    uint8_t pattern = 0;
    Click outcome;
    std::vector<std::vector<int>> sent;
    int panelAfter;
    std::array<uint8_t, kWindowCount> inputsAfter;
  };
  // Window k starts on input k. The panel follows the current window when a press is routed,
  // unchanged or refused as on program. With the test pattern on it stays at 0, so the "test
  // pattern on" case expects 0 although window 1 is current. A program flag blocks only in mode 1;
  // modes 0 and 2 still route.
  const Case cases[] = {
      {"main window", 0, 0, 3, 0, -1, 0, Click::Routed, {{7, 0, 3, 0}}, 0, {3, 1, 2, 3}},
      {"left half of DP-1", 0, 0, 8, 0, -1, 0, Click::Routed, {{7, 0, 4, 0}}, 0, {8, 1, 2, 3}},
      {"right half of DP-2", 0, 0, 11, 0, -1, 0, Click::Routed, {{7, 0, 6, 1}}, 0, {11, 1, 2, 3}},
      {"current PIP", 0, 2, 1, 0, -1, 0, Click::Routed, {{7, 2, 1, 0}}, 2, {0, 1, 1, 3}},
      {"tile already on the window", 0, 0, 0, 0, -1, 0, Click::Unchanged, {}, 0, {0, 1, 2, 3}},
      {"same tile, other current window",
       0,
       1,
       0,
       0,
       -1,
       0,
       Click::Routed,
       {{7, 1, 0, 0}},
       1,
       {0, 0, 2, 3}},
      {"test pattern on", 0, 1, 2, 0, -1, 4, Click::PatternOn, {}, 0, {0, 1, 2, 3}},
      {"window on program", 0, 1, 2, 1, 1, 0, Click::OnProgram, {}, 1, {0, 1, 2, 3}},
      {"program flag without switching",
       0,
       0,
       2,
       0,
       0,
       0,
       Click::Routed,
       {{7, 0, 2, 0}},
       0,
       {2, 1, 2, 3}},
      {"preview window, dual mode",
       0,
       1,
       4,
       2,
       0,
       0,
       Click::Routed,
       {{7, 1, 4, 0}},
       1,
       {0, 4, 2, 3}},
      {"no tile", 0, 0, -1, 0, -1, 0, Click::NoTile, {}, 0, {0, 1, 2, 3}},
  };
  for (const Case& c : cases) {
    Fixture f;
    // Starting each window on its own index makes {0, 1, 2, 3} in inputsAfter mean that no window
    // changed.
    for (int k = 0; k < kWindowCount; ++k) f.model.rec.Chnl[k].ChnlInput = static_cast<uint8_t>(k);
    f.control.Follow(c.panelWindow);
    // CurrentWindow is written straight into the model rather than through Follow, so Press must
    // read it itself when deciding where the tile goes.
    f.model.CurrentWindow = static_cast<uint8_t>(c.current);
    f.model.rec.PvwMode = c.pvwMode;
    if (c.programWindow >= 0) f.model.rec.PgmState[c.programWindow] = 1;
    f.model.TestPattern = c.pattern;

    EXPECT_EQ(f.control.Press(c.tile), c.outcome) << c.name;
    EXPECT_EQ(f.Sent(), c.sent) << c.name;
    EXPECT_EQ(f.control.panelWindow(), c.panelAfter) << c.name;
    for (int k = 0; k < kWindowCount; ++k) {
      EXPECT_EQ(f.model.rec.Chnl[k].ChnlInput, c.inputsAfter[k]) << c.name << " window " << k;
    }
  }
}

// Route targets window 3 while CurrentWindow stays 0, and only the panel window moves. A repeat
// returns Unchanged, -1 and kWindowCount return NoTile, and only the first call reaches the link.
TEST(InputPanelControl, RouteTakesItsWindowWhateverIsCurrent) {
  Fixture f;
  for (int k = 0; k < kWindowCount; ++k) f.model.rec.Chnl[k].ChnlInput = static_cast<uint8_t>(k);
  EXPECT_EQ(f.control.Route(3, 1), Click::Routed);
  EXPECT_EQ(f.model.rec.Chnl[3].ChnlInput, 1);
  EXPECT_EQ(f.control.panelWindow(), 3);
  EXPECT_EQ(f.model.CurrentWindow, 0);
  EXPECT_EQ(f.Sent(), (std::vector<std::vector<int>>{{7, 3, 1, 0}}));
  EXPECT_EQ(f.control.Route(3, 1), Click::Unchanged);
  EXPECT_EQ(f.control.Route(kWindowCount, 1), Click::NoTile);
  EXPECT_EQ(f.control.Route(-1, 1), Click::NoTile);
  EXPECT_EQ(f.link.sent.size(), 1u);
}

// Follow reports true only when the panel window actually moves. Following 4 is refused and leaves
// the panel on 2, and nothing is ever sent.
TEST(InputPanelControl, FollowingTheCurrentWindowSendsNothing) {
  Fixture f;
  EXPECT_FALSE(f.control.Follow(0));
  EXPECT_TRUE(f.control.Follow(2));
  EXPECT_EQ(f.control.panelWindow(), 2);
  EXPECT_FALSE(f.control.Follow(2));
  EXPECT_FALSE(f.control.Follow(4));
  EXPECT_EQ(f.control.panelWindow(), 2);
  EXPECT_TRUE(f.link.sent.empty());
}

TEST(InputPanelControl, LayerSwitchesSetTheWindowOrHandTheLogoOn) {
  struct Case {
    const char* name;
    Row row;
    int window;
    bool on;
    uint8_t logoUsage, logoValid;
    bool logo, windowChanged;
    std::vector<std::vector<int>> sent;
    uint8_t onOffAfter;
  };
  // The third payload byte is the window's ChnlAlpha (100 + k), so PIP-1 on sends {8, 1, 1, 101}.
  // Left PIP-3 hands over the logo when LogoUsage is 1: if LogoValid[3] is set, nothing is sent,
  // and if it is clear, nothing happens at all. The right row always sends the layer.
  const Case cases[] = {
      {"left PIP-1 on", Row::Left, 1, true, 0, 0, false, true, {{8, 1, 1, 101}}, 1},
      {"left PIP-2 off", Row::Left, 2, false, 0, 0, false, true, {{8, 2, 0, 102}}, 0},
      {"left PIP-3, window 3 is a PIP", Row::Left, 3, true, 0, 0, true, true, {{8, 3, 1, 103}}, 1},
      {"left PIP-3, logo stored", Row::Left, 3, true, 1, 1, true, false, {}, 0},
      {"left PIP-3, no logo stored", Row::Left, 3, true, 1, 0, false, false, {}, 0},
      {"right PIP-3 while the logo is on",
       Row::Right,
       3,
       true,
       1,
       0,
       true,
       true,
       {{8, 3, 1, 103}},
       1},
      {"right PIP-3", Row::Right, 3, true, 0, 0, true, true, {{8, 3, 1, 103}}, 1},
      {"right PIP-1", Row::Right, 1, true, 1, 1, false, true, {{8, 1, 1, 101}}, 1},
  };
  for (const Case& c : cases) {
    Fixture f;
    // Each layer starts in the opposite state to the one requested, so a change is visible in
    // ChnlOnOff.
    for (int k = 1; k < kWindowCount; ++k) {
      f.model.rec.Chnl[k].ChnlAlpha = static_cast<uint8_t>(100 + k);
      f.model.rec.Chnl[k].ChnlOnOff = c.on ? 0 : 1;
    }
    f.model.rec.LogoUsage = c.logoUsage;
    f.model.rec.LogoValid[3] = c.logoValid;

    const auto change = f.control.SwitchLayer(c.row, c.window, c.on);
    EXPECT_EQ(change.logo, c.logo) << c.name;
    EXPECT_EQ(change.window, c.windowChanged) << c.name;
    EXPECT_EQ(f.Sent(), c.sent) << c.name;
    if (c.windowChanged) {
      EXPECT_EQ(f.model.rec.Chnl[c.window].ChnlOnOff, c.onOffAfter) << c.name;
    } else {
      EXPECT_EQ(f.model.rec.Chnl[c.window].ChnlOnOff, c.on ? 0 : 1) << c.name;
    }
  }
}

// Window 3 reports LogoOnOff only while LogoUsage is 1; otherwise it, like window 2, reports its
// own ChnlOnOff.
TEST(InputPanelControl, LayerStateShowsTheLogoForWindowThreeWhileItCarriesIt) {
  DeviceModel m;
  m.rec.Chnl[2].ChnlOnOff = 1;
  m.rec.LogoOnOff = 1;
  EXPECT_FALSE(InputPanelControl::LayerState(m, 1));
  EXPECT_TRUE(InputPanelControl::LayerState(m, 2));
  EXPECT_FALSE(InputPanelControl::LayerState(m, 3));
  m.rec.LogoUsage = 1;
  EXPECT_TRUE(InputPanelControl::LayerState(m, 3));
  EXPECT_TRUE(InputPanelControl::LayerState(m, 2));
}

TEST(InputPanelControl, VgaAdjustmentNeedsAWindowOnAVgaCard) {
  struct Case {
    const char* name;
    std::array<uint8_t, kWindowCount> inputs;
    bool vga;
  };
  // Only slot 7 is given the source kind the check accepts. Slot 6 gets another, so the first
  // case, with a window on input 6, reports false.
  const Case cases[] = {
      {"no window on slot 7", {0, 1, 6, 4}, false},
      {"PIP 3 on slot 7", {0, 1, 2, 7}, true},
      {"main window on slot 7", {7, 1, 2, 3}, true},
  };
  for (const Case& c : cases) {
    DeviceModel m;
    m.rec.InputSrc[6] = 4;
    m.rec.InputSrc[7] = 3;
    for (int k = 0; k < kWindowCount; ++k) m.rec.Chnl[k].ChnlInput = c.inputs[k];
    EXPECT_EQ(InputPanelControl::ShowsVgaInput(m), c.vga) << c.name;
  }
}

// Rename returns an empty string when it succeeds. Names are kept byte for byte, including the
// spaces around " Camera 2 ". An input never named reloads as empty.
TEST(InputPanelControl, NamesLiveInInfoIniAndAnEmptyOneBringsTheLabelBack) {
  Fixture f;
  EXPECT_EQ(f.control.Rename(2, "Stage Left"), "");
  EXPECT_EQ(f.control.Rename(9, " Camera 2 "), "");
  EXPECT_EQ(f.model.InputLabels[2].displayName, "Stage Left");

  DeviceModel restored;
  CommandEncoder encoder(restored, f.link);
  InputPanelControl again(encoder, f.settings);
  again.LoadDisplayNames();
  EXPECT_EQ(restored.InputLabels[2].displayName, "Stage Left");
  EXPECT_EQ(restored.InputLabels[9].displayName, " Camera 2 ");
  EXPECT_EQ(restored.InputLabels[0].displayName, "");

  // Renaming to an empty string clears both the stored remark and the display name, leaving the
  // built-in label to show.
  f.control.Rename(2, "");
  EXPECT_EQ(f.settings.InputRemark(2), "");
  EXPECT_EQ(f.model.InputLabels[2].displayName, "");
  EXPECT_EQ(f.model.InputLabels[2].label, " DVI-2 ");
}

}  // namespace
}  // namespace qv
