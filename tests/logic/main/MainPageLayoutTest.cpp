/*
 * Drives MainPageLayout against a DeviceModel, a CommandEncoder writing to a RecordingLink, and a
 * LayoutLocks, and checks the canvas cells the page builds: four windows, four output screens, and
 * two preview and two program screens. Each test sets fields of the device record and calls one
 * page method, such as a window update, relayout, zoom, fit, drag commit or video-source query. It
 * then compares device rectangles, origins, labels, lock and hidden flags, and the commands the
 * link recorded. The fixture members are built in declaration order because the encoder and locks
 * refer to the model and the page refers to both.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "canvas/GeometryPrinters.h"
#include "link/CommandEncoder.h"
#include "logic/main/MainPageLayout.h"
#include "logic/main/WindowPlacementPrinter.h"
#include "support/RecordingLink.h"

namespace qv {
namespace {

using Flags = std::array<uint8_t, kWindowCount>;

// The first output screen as built: 1920 x 1080 device pixels with its corner at (125, 198), where
// every window's origin starts.
constexpr Rect kFirstScreen{125, 198, 2045, 1278};
constexpr int kPreview1 = MainPageLayout::kFirstPreviewScreen;
constexpr int kPreview2 = MainPageLayout::kFirstPreviewScreen + 1;
constexpr int kProgram1 = MainPageLayout::kFirstProgramScreen;
constexpr int kProgram2 = MainPageLayout::kFirstProgramScreen + 1;

// Maps output screens 1..4 to cell indices; screen 1 is kFirstOutputScreen itself.
constexpr int Output(int screen) {
  return MainPageLayout::kFirstOutputScreen + screen - 1;
}

// A model, a link that records what is sent, and the page built on them. The
// windows show inputs 0..3, whose built-in labels are " DVI-1 ", " HDMI-1 ",
// " DVI-2 " and " HDMI-2 ".
class MainPage : public ::testing::Test {
 protected:
  // The record is filled before Rebuild because the page reads it when it is constructed; window k
  // shows input k, so every label is predictable.
  MainPage() {
    for (int k = 0; k < kWindowCount; ++k) rec().Chnl[k].ChnlInput = static_cast<uint8_t>(k);
    rec().HReso = 1920;
    rec().VReso = 1080;
    Rebuild();
  }

  // A fresh page on the model as it is now.
  void Rebuild() {
    // The old page is destroyed first, so the new one is constructed on the same encoder and locks
    // with no other page alive.
    page.reset();
    page.emplace(encoder, locks);
  }

  DeviceStatusRecord& rec() { return model.rec; }
  // Goes from a page index to the cell through the page's handle; the dereference assumes the
  // handle is on the canvas.
  const CCell& Cell(int index) const { return *page->canvas().Cell(page->cell(index)); }
  Rect Device(int index) const { return Cell(index).deviceRect(); }
  Point Origin(int window) const { return Cell(window).origin(); }
  Point TopLeft(int index) const { return {Device(index).left, Device(index).top}; }

  void SetStates(const Flags& program, const Flags& preview) {
    for (int k = 0; k < kWindowCount; ++k) {
      rec().PgmState[k] = program[k];
      rec().PvwState[k] = preview[k];
    }
  }
  // Stores a device rectangle as the record's position plus active size, the form placement and
  // drag commits read and write.
  void SetGeometry(int window, const Rect& r) {
    ChnlData& ch = rec().Chnl[window];
    ch.HPos = r.left;
    ch.VPos = r.top;
    ch.HAct = r.Width();
    ch.VAct = r.Height();
  }
  // Logo geometry lives in four per-slot arrays of 16-bit values, apart from the channel data.
  void SetLogoGeometry(int slot, const Rect& r) {
    rec().LogoHPos[slot] = static_cast<uint16_t>(r.left);
    rec().LogoVPos[slot] = static_cast<uint16_t>(r.top);
    rec().LogoHAct[slot] = static_cast<uint16_t>(r.Width());
    rec().LogoVAct[slot] = static_cast<uint16_t>(r.Height());
  }
  // The output screen (1..4) whose corner is the window's origin; 0 for none.
  int OutputScreenOf(int window) const {
    // Compares corners only: a window whose origin matches no output screen's corner, shown or
    // hidden, reports 0.
    for (int s = 1; s <= 4; ++s) {
      if (TopLeft(Output(s)) == Origin(window)) return s;
    }
    return 0;
  }

  DeviceModel model;
  test::RecordingLink link;
  CommandEncoder encoder{model, link};
  LayoutLocks locks{model};
  std::optional<MainPageLayout> page;
};

TEST_F(MainPage, WindowsStartAtTheirDefaultPlacesOnTheFirstScreen) {
  for (int k = 0; k < kWindowCount; ++k) {
    const WindowRect& d = model.WindowDefaultRect[k];
    const Rect expected{125 + d.x, 198 + d.y, 125 + d.x + d.width, 198 + d.y + d.height};
    EXPECT_EQ(Device(k), expected) << "window " << k;
    EXPECT_EQ(Origin(k), MainPageLayout::kScreenOrigin) << "window " << k;
    EXPECT_EQ(Cell(k).ShownPosition(), (Point{d.x, d.y})) << "window " << k;
    EXPECT_EQ(Cell(k).screenBounds(), kFirstScreen) << "window " << k;
    // Only window 0 starts shown, and none starts locked because no hold or switcher mode applies.
    EXPECT_EQ(Cell(k).hidden(), k != 0) << "window " << k;
    EXPECT_FALSE(Cell(k).locked()) << "window " << k;
  }
  // Window 0 is 480 x 320 at (0, 0) here: 125 / 6 = 20.8 gives 21, 198 / 6 = 33, (125 + 480) / 6 =
  // 100.8 gives 101 and (198 + 320) / 6 = 86.3 gives 86.
  EXPECT_EQ(Cell(0).canvasRect(), (Rect{21, 33, 101, 86}));
  // A label is the role, a colon, then the input's built-in label with its surrounding blanks
  // removed.
  EXPECT_EQ(page->Label(0), "Main : DVI-1");
  EXPECT_EQ(page->Label(3), "PIP-3 : HDMI-2");
  EXPECT_EQ(Cell(3).source(), 3);
  EXPECT_EQ(page->currentWindow(), 0);
  EXPECT_EQ(page->zoom(), 6.0);
}

TEST_F(MainPage, ScreensStartLockedAndOutlinedWithOnlyTheFirstOutputShown) {
  struct Case {
    int index;
    const char* name;
    Rect device;
    bool hidden;
  };
  // Outputs 2..4 start edge to edge to the right of the first, each 1920 wide, and hidden; the
  // switcher screens start on top of the first one, also hidden.
  const Case cases[] = {
      {Output(1), "OUTPUT:DVI-1", kFirstScreen, false},
      {Output(2), "OUTPUT:DVI-2", {2045, 198, 3965, 1278}, true},
      {Output(3), "OUTPUT:DVI-3", {3965, 198, 5885, 1278}, true},
      {Output(4), "OUTPUT:DVI-4", {5885, 198, 7805, 1278}, true},
      {kPreview1, "PREVIEW-1", kFirstScreen, true},
      {kPreview2, "PREVIEW-2", kFirstScreen, true},
      {kProgram1, "PROGRAM-1", kFirstScreen, true},
      {kProgram2, "PROGRAM-2", kFirstScreen, true},
  };
  for (const Case& c : cases) {
    const CCell& screen = Cell(c.index);
    EXPECT_TRUE(screen.IsScreen()) << c.name;
    EXPECT_EQ(screen.name(), c.name);
    EXPECT_EQ(screen.deviceRect(), c.device) << c.name;
    EXPECT_EQ(screen.hidden(), c.hidden) << c.name;
    EXPECT_TRUE(screen.locked()) << c.name;
    EXPECT_TRUE(screen.outline()) << c.name;
    // IndexOf takes each screen's handle back to the index it came from.
    EXPECT_EQ(page->IndexOf(page->cell(c.index)), c.index) << c.name;
  }
}

TEST_F(MainPage, SourceNamesPreferTheOperatorsNameAndTolerateUnknownInputs) {
  struct Case {
    const char* name;
    uint8_t input;
    std::string displayName;
    const char* label;
  };
  // InputLabels[1] belongs to input 1. Its display name wins unless it is only blanks. An input
  // past the label table gives an empty source name, while source() still reports the raw input
  // number.
  const Case cases[] = {
      {"built-in label without its blanks", 1, "", "Main : HDMI-1"},
      {"operator's name", 1, "Stage cam", "Main : Stage cam"},
      {"blank operator's name", 1, "   ", "Main : HDMI-1"},
      {"input beyond the label table", 12, "", "Main : "},
      {"input far beyond it", 200, "", "Main : "},
  };
  for (const Case& c : cases) {
    rec().Chnl[0].ChnlInput = c.input;
    model.InputLabels[1].displayName = c.displayName;
    page->UpdateWindowLabel(0);
    EXPECT_EQ(page->Label(0), c.label) << c.name;
    EXPECT_EQ(Cell(0).source(), c.input) << c.name;
  }
}

TEST_F(MainPage, WindowLabelsFollowTheSwitcherMode) {
  struct Case {
    const char* name;
    int pvwMode;
    bool logo;
    Flags program;
    Flags preview;
    int window;
    const char* label;
  };
  // In mode 1 only windows 0 and 1 take PGM or PVW labels, and they get an empty label on neither;
  // windows 2 and 3 keep their PIP labels. In mode 2 each listed window on program or preview gets
  // a numbered label and one on neither gets an empty label. The logo window reads LOGO in every
  // mode.
  const Case cases[] = {
      {"normal main", 0, false, {}, {}, 0, "Main : DVI-1"},
      {"normal PIP", 0, false, {1, 1, 1, 1}, {}, 2, "PIP-2 : DVI-2"},
      {"normal logo window", 0, true, {}, {}, 3, "LOGO"},
      {"single, on program", 1, false, {1, 0, 0, 0}, {1, 0, 0, 0}, 0, "PGM : DVI-1"},
      {"single, on preview", 1, false, {}, {0, 1, 0, 0}, 1, "PVW : HDMI-1"},
      {"single, on neither", 1, false, {}, {}, 0, ""},
      {"single, PIP 2 on program", 1, false, {0, 0, 1, 0}, {}, 2, "PIP-2 : DVI-2"},
      {"single, PIP 3", 1, false, {}, {}, 3, "PIP-3 : HDMI-2"},
      {"single, logo window", 1, true, {0, 0, 0, 1}, {}, 3, "LOGO"},
      {"dual, first program", 2, false, {1, 0, 0, 0}, {}, 0, "PGM1 : DVI-1"},
      {"dual, second program", 2, false, {0, 1, 0, 0}, {}, 1, "PGM2 : HDMI-1"},
      {"dual, first preview", 2, false, {}, {0, 0, 1, 0}, 2, "PVW1 : DVI-2"},
      {"dual, second preview", 2, false, {}, {0, 0, 0, 1}, 3, "PVW2 : HDMI-2"},
      {"dual, on neither", 2, false, {}, {}, 2, ""},
      {"dual, logo window on program", 2, true, {0, 0, 0, 1}, {}, 3, "LOGO"},
  };
  for (const Case& c : cases) {
    // The model is reset and the page rebuilt for each case, so a logo set by an earlier case does
    // not carry into a later one.
    model = DeviceModel();
    for (int k = 0; k < kWindowCount; ++k) rec().Chnl[k].ChnlInput = static_cast<uint8_t>(k);
    Rebuild();
    if (c.logo) {
      rec().LogoUsage = 1;
      // UpdateWindow3 is the call that turns window 3 into the logo window in these cases.
      page->UpdateWindow3(1);
    }
    rec().PvwMode = c.pvwMode;
    SetStates(c.program, c.preview);
    page->UpdateWindowLabel(c.window);
    EXPECT_EQ(page->Label(c.window), c.label) << c.name;
  }
}

// The preview and program screens apart from each other, so that the screen a
// window is placed on shows in its device rectangle.
class MainPagePlacement : public MainPage {
 protected:
  // Preview screens at y 100 and program screens at y 2000, first panels at x 1000 and second
  // panels at x 3000, so every target corner is distinct.
  MainPagePlacement() {
    Screen(kPreview1, {1000, 100});
    Screen(kPreview2, {3000, 100});
    Screen(kProgram1, {1000, 2000});
    Screen(kProgram2, {3000, 2000});
  }
  void Screen(int index, Point at) {
    page->canvas().SetCellDeviceRect(page->cell(index), {at.x, at.y, at.x + 1920, at.y + 1080});
  }
};

TEST_F(MainPagePlacement, AWindowLiesOnItsScreenAtTheModelsPosition) {
  constexpr Rect kGeometry{100, 50, 740, 410};
  constexpr Rect kLogo{10, 20, 210, 120};
  struct Case {
    const char* name;
    int pvwMode;
    Flags program;
    Flags preview;
    bool logo;
    int window;
    Point origin;
  };
  // Mode 0 keeps a window on its own output screen. Mode 1 puts a program window on program 1 and
  // any other window on preview 1. Mode 2 picks the first or second panel as the cases show and
  // places a window on neither from device (0, 0). The logo window is sized from the selected logo
  // slot instead of its channel data.
  const Case cases[] = {
      {"normal: its own screen", 0, {1, 1, 1, 1}, {}, false, 2, {125, 198}},
      {"single, on program", 1, {1, 0, 0, 0}, {}, false, 0, {1000, 2000}},
      {"single, otherwise on preview", 1, {}, {}, false, 3, {1000, 100}},
      {"dual, first program", 2, {0, 0, 1, 0}, {}, false, 2, {1000, 2000}},
      {"dual, second program", 2, {0, 1, 0, 0}, {0, 1, 0, 0}, false, 1, {3000, 2000}},
      {"dual, first preview", 2, {}, {1, 0, 0, 0}, false, 0, {1000, 100}},
      {"dual, second preview", 2, {}, {0, 0, 0, 1}, false, 3, {3000, 100}},
      {"dual, on neither: the device origin", 2, {}, {}, false, 1, {0, 0}},
      {"normal logo", 0, {}, {}, true, 3, {125, 198}},
      {"single, logo on program", 1, {0, 0, 0, 1}, {}, true, 3, {1000, 2000}},
  };
  for (const Case& c : cases) {
    rec().PvwMode = c.pvwMode;
    rec().LogoUsage = c.logo ? 1 : 0;
    // Slot 2 is both selected and filled in every case, so a logo case only matches kLogo if the
    // slot named by LogoSlotSel is the one read.
    model.LogoSlotSel = 2;
    SetLogoGeometry(2, kLogo);
    SetStates(c.program, c.preview);
    SetGeometry(c.window, kGeometry);
    page->PlaceWindowCell(c.window);
    const Rect g = c.logo ? kLogo : kGeometry;
    EXPECT_EQ(Device(c.window), g.Translated(c.origin.x, c.origin.y)) << c.name;
  }
}

TEST_F(MainPagePlacement, WhatCannotBePlacedStaysWhereItIs) {
  struct Case {
    const char* name;
    int pvwMode;
    bool logo;
    uint8_t logoSlot;
  };
  // Switcher mode 3 and logo slot 4 are outside what placement handles, so PlaceWindowCell leaves
  // the cell where it was.
  const Case cases[] = {
      {"unknown switcher mode", 3, false, 0},
      {"logo slot beyond the four", 0, true, 4},
  };
  for (const Case& c : cases) {
    rec().PvwMode = c.pvwMode;
    rec().LogoUsage = c.logo ? 1 : 0;
    model.LogoSlotSel = c.logoSlot;
    SetGeometry(3, {100, 50, 740, 410});
    const Rect before = Device(3);
    page->PlaceWindowCell(3);
    EXPECT_EQ(Device(3), before) << c.name;
  }
}

TEST_F(MainPage, ANegativeSizeFromTheModelPlacesAnEmptyWindowNotAFlippedOne) {
  // With a position of (100, 50) and a negative size, the rectangle collapses to its corner at 125
  // + 100 and 198 + 50 instead of extending up and to the left.
  rec().Chnl[0] = {1, 0, 0, 0, 100, 50, -300, -200, 0};
  page->PlaceWindowCell(0);
  EXPECT_EQ(Device(0), (Rect{225, 248, 225, 248}));
}

TEST_F(MainPage, Window3BecomesTheLogoOrPip3Again) {
  struct Case {
    const char* name;
    uint8_t logoUsage;
    uint8_t logoOn;
    uint8_t pip3On;
    int pvwMode;
    uint8_t pip3Program;
    const char* label;
    bool locked;
    bool hidden;
  };
  // As the logo, window 3 is locked and is hidden when the logo is off. As PIP 3, it is hidden
  // when its channel is off and locked only when it is on program in single mode.
  const Case cases[] = {
      {"logo shown", 1, 1, 0, 0, 0, "LOGO", true, false},
      {"logo off", 1, 0, 1, 0, 0, "LOGO", true, true},
      {"PIP 3", 0, 1, 1, 0, 0, "PIP-3 : HDMI-2", false, false},
      {"PIP 3 off", 0, 1, 0, 0, 0, "PIP-3 : HDMI-2", false, true},
      {"PIP 3 on program, single switcher", 0, 0, 1, 1, 1, "PIP-3 : HDMI-2", true, false},
      {"PIP 3 on preview, single switcher", 0, 0, 1, 1, 0, "PIP-3 : HDMI-2", false, false},
      // The label is left as it was; neither the logo nor on program, the
      // window is free.
      {"dual switcher: left as it was", 0, 0, 0, 2, 0, "LOGO", false, false},
  };
  for (const Case& c : cases) {
    // Each case starts from window 3 shown as the logo.
    rec() = {};
    rec().Chnl[3].ChnlInput = 3;
    rec().LogoUsage = 1;
    rec().LogoOnOff = 1;
    Rebuild();
    page->UpdateWindow3(1);

    rec().LogoUsage = c.logoUsage;
    rec().LogoOnOff = c.logoOn;
    rec().Chnl[3].ChnlOnOff = c.pip3On;
    rec().PvwMode = c.pvwMode;
    rec().PgmState[3] = c.pip3Program;
    page->UpdateWindow3(1);
    EXPECT_EQ(page->Label(3), c.label) << c.name;
    EXPECT_EQ(Cell(3).locked(), c.locked) << c.name;
    EXPECT_EQ(Cell(3).hidden(), c.hidden) << c.name;
    // None of these cases outlines the window cell, whatever window 3 becomes.
    EXPECT_FALSE(Cell(3).outline()) << c.name;
  }
}

// With argument 0 the window is still placed from logo slot 0, as 960 x 540 at the screen's
// corner, but its label stays PIP-3.
TEST_F(MainPage, Window3IsPlacedWhateverTheCode) {
  rec().LogoUsage = 1;
  SetLogoGeometry(0, {0, 0, 960, 540});
  page->UpdateWindow3(0);
  EXPECT_EQ(Device(3), (Rect{125, 198, 1085, 738}));
  EXPECT_EQ(page->Label(3), "PIP-3 : HDMI-2");
}

TEST_F(MainPage, OutputsAreShownAndWindowsRebasedByMosaicMode) {
  struct Case {
    const char* name;
    int mosaicBefore;
    int mosaicMode;
    int pvwMode;
    uint8_t pageA;
    int shownOutputs;
    std::array<int, kWindowCount> screenOf;
  };
  // Each case first lays out for mosaicBefore so the windows start spread out, then switches
  // modes. Modes 0 and 1 gather all windows on screen 1, mode 2 alternates them, mode 3 pairs
  // them, mode 4 rebases only with page 3, and mode 5 gives each window its own screen. In a
  // switcher mode or an unknown mode the windows stay where the earlier layout left them. In every
  // case a window keeps its position on its screen.
  const Case cases[] = {
      {"0: all on the first", 5, 0, 0, 5, 1, {1, 1, 1, 1}},
      {"0 in a switcher mode: not rebased", 5, 0, 1, 5, 1, {1, 2, 3, 4}},
      {"1: all on the first", 5, 1, 1, 5, 1, {1, 1, 1, 1}},
      {"2: alternating", 5, 2, 0, 5, 2, {1, 2, 1, 2}},
      {"3: in pairs", 5, 3, 0, 5, 2, {1, 1, 2, 2}},
      {"4 with page 3", 5, 4, 0, 3, 3, {1, 2, 3, 2}},
      {"4 with page 5: not rebased", 5, 4, 0, 5, 3, {1, 2, 3, 4}},
      {"5: one on each", 1, 5, 0, 5, 4, {1, 2, 3, 4}},
      {"unknown mode: all shown, not rebased", 3, 6, 0, 5, 4, {1, 1, 2, 2}},
  };
  for (const Case& c : cases) {
    rec().PvwMode = 0;
    rec().MosaicMode = c.mosaicBefore;
    page->RelayoutOutputs();
    rec().MosaicMode = c.mosaicMode;
    rec().PvwMode = c.pvwMode;
    model.MosaicPageA = c.pageA;
    page->RelayoutOutputs();
    for (int s = 1; s <= 4; ++s) {
      EXPECT_EQ(Cell(Output(s)).hidden(), s > c.shownOutputs) << c.name << ", screen " << s;
    }
    for (int k = 0; k < kWindowCount; ++k) {
      EXPECT_EQ(OutputScreenOf(k), c.screenOf[k]) << c.name << ", window " << k;
      const WindowRect& d = model.WindowDefaultRect[k];
      EXPECT_EQ(Cell(k).ShownPosition(), (Point{d.x, d.y})) << c.name << ", window " << k;
    }
  }
}

TEST_F(MainPage, ArrangementPresetsPlaceScreensTwoToFourBesideTheFirst) {
  rec().HReso = 1280;
  rec().VReso = 720;
  rec().MosaicMode = 5;
  // The output is now 1280 x 720 but the built screens are still 1920 x 1080. A screen set to the
  // right takes the new width and keeps the old height, and one set below takes the new height and
  // keeps the old width.
  const Rect right{2045, 198, 3325, 1278};
  const Rect below{125, 1278, 2045, 1998};
  struct Case {
    int preset;
    std::array<Rect, 3> screens;  // 2, 3 and 4
  };
  const Rect kUnchanged3{3965, 198, 5885, 1278};
  const Rect kUnchanged4{5885, 198, 7805, 1278};
  const Case cases[] = {
      {0, {{right, kUnchanged3, kUnchanged4}}},
      {1, {{below, kUnchanged3, kUnchanged4}}},
      {2, {{right, {3325, 198, 4605, 1278}, kUnchanged4}}},
      {3, {{right, {3325, 198, 4605, 1278}, kUnchanged4}}},
      {4, {{below, {125, 1998, 2045, 2718}, kUnchanged4}}},
      {5, {{{2045, 198, 3325, 918}, below, {2045, 1278, 3325, 1998}}}},
      {6, {{right, {3325, 198, 4605, 1278}, {4605, 198, 5885, 1278}}}},
      {7, {{below, {125, 1998, 2045, 2718}, {125, 2718, 2045, 3438}}}},
  };
  for (const Case& c : cases) {
    Rebuild();
    page->ArrangeScreens(c.preset);
    EXPECT_EQ(Device(Output(1)), kFirstScreen) << "preset " << c.preset;
    for (int s = 2; s <= 4; ++s) {
      EXPECT_EQ(Device(Output(s)), c.screens[s - 2]) << "preset " << c.preset << ", screen " << s;
    }
    // The windows follow their screens.
    for (int k = 0; k < kWindowCount; ++k) {
      // Mosaic 5 puts window k on screen k + 1, so each origin is the corner of its moved screen.
      EXPECT_EQ(Origin(k), TopLeft(Output(k + 1))) << "preset " << c.preset << ", window " << k;
    }
  }

  Rebuild();
  // Preset 8 matches no arrangement, so screen 2 keeps its built rectangle.
  page->ArrangeScreens(8);
  EXPECT_EQ(Device(Output(2)), (Rect{2045, 198, 3965, 1278}));
  EXPECT_EQ(OutputScreenOf(3), 1);
}

TEST_F(MainPage, LockingOutputsOutlinesThemAndShowsOnlyTheWindowsThatAreOn) {
  struct Case {
    const char* name;
    bool locked;
    bool updateWindows;
    std::array<bool, kWindowCount> hidden;
  };
  // Locked outputs show only the windows whose channel is on (0 and 2 here). Unlocking with a
  // window update hides all of them. Without the update, only window 0, shown since construction,
  // stays visible.
  const Case cases[] = {
      {"locked", true, true, {false, true, false, true}},
      {"unlocked: windows hidden for arranging", false, true, {true, true, true, true}},
      {"windows left alone", false, false, {false, true, true, true}},
  };
  for (const Case& c : cases) {
    Rebuild();
    rec().Chnl[0].ChnlOnOff = 1;
    rec().Chnl[2].ChnlOnOff = 1;
    locks.SetOutputsLocked(c.locked);
    page->LockOutputs(c.updateWindows);
    for (int s = 1; s <= 4; ++s) {
      EXPECT_EQ(Cell(Output(s)).locked(), c.locked) << c.name;
      EXPECT_EQ(Cell(Output(s)).outline(), c.locked) << c.name;
    }
    for (int k = 0; k < kWindowCount; ++k) {
      EXPECT_EQ(Cell(k).hidden(), c.hidden[k]) << c.name << ", window " << k;
    }
  }
}

TEST_F(MainPage, ANewOutputResolutionResizesScreensAndKeepsTheirArrangement) {
  // The page size matters: on an empty page OnOutputResolution only resizes the switcher screens.
  page->SetPageSize(1000, 600);
  rec().HReso = 1024;
  rec().VReso = 768;
  page->OnOutputResolution();
  // 1024 x 125 / 1920 = 66.67 and 768 x 198 / 1080 = 140.8, rounded; then
  // the fit moves them all alike.
  const Point moved = TopLeft(Output(1));
  // The outputs become 1024 x 768, edge to edge from (67, 141), before the fit shifts them.
  const Rect expected[] = {
      {67, 141, 1091, 909}, {1091, 141, 2115, 909}, {2115, 141, 3139, 909}, {3139, 141, 4163, 909}};
  for (int s = 1; s <= 4; ++s) {
    EXPECT_EQ(Device(Output(s)), expected[s - 1].Translated(moved.x - 67, moved.y - 141))
        << "screen " << s;
  }
  for (int i : {kPreview1, kPreview2, kProgram1, kProgram2}) {
    // The switcher screens keep their corner at (125, 198) and only take the new size.
    EXPECT_EQ(Device(i), (Rect{125, 198, 1149, 966})) << Cell(i).name();
  }
  EXPECT_EQ(Device(0), (Rect{0, 0, 480, 320}.Translated(moved.x, moved.y)));
  // After the fit, the window scale equals the page's zoom.
  EXPECT_EQ(page->canvas().windowPair().x(), page->zoom());
}

TEST_F(MainPage, ANewOutputResolutionOnAnEmptyPageOnlyResizesTheSwitcherScreens) {
  rec().HReso = 1024;
  rec().VReso = 768;
  page->OnOutputResolution();
  EXPECT_EQ(Device(Output(1)), kFirstScreen);
  EXPECT_EQ(Device(kProgram2), (Rect{125, 198, 1149, 966}));
}

TEST_F(MainPage, AScreenWithoutWidthKeepsItsLeftWhenTheResolutionChanges) {
  page->SetPageSize(1000, 600);
  // Output 2 is given zero width. Its left edge of 2045 is not scaled, while its top scales with
  // the rest to 141 and it takes the full new size.
  page->canvas().SetCellDeviceRect(page->cell(Output(2)), {2045, 198, 2045, 1278});
  rec().HReso = 1024;
  rec().VReso = 768;
  page->OnOutputResolution();
  const Point moved = TopLeft(Output(1));
  EXPECT_EQ(Device(Output(2)),
            (Rect{2045, 141, 3069, 909}.Translated(moved.x - 67, moved.y - 141)));
}

// A page 1513 x 738: the single switcher mode fits a 1920 x 1080 output at
// exactly 4 device pixels per canvas pixel.
class MainPageSwitcher : public MainPage {
 protected:
  MainPageSwitcher() { page->SetPageSize(1513, 738); }
};

TEST_F(MainPageSwitcher, SingleModeCentresPreviewAboveProgram) {
  rec().PvwMode = 1;
  // Windows 0 and 2 are on program, window 1 is on preview and window 3 is on neither.
  SetStates({1, 0, 1, 0}, {0, 1, 0, 0});
  page->RelayoutForSwitcher();

  EXPECT_TRUE(page->switcherFrames());
  EXPECT_EQ(page->canvas().windowPair().x(), 4.0);
  EXPECT_EQ(page->canvas().screenPair().y(), 4.0);
  // Preview is 1920 / 4 = 480 canvas pixels wide and centred: (1513 − 480) / 2 = 516.5 lands at
  // canvas 516, device 2064; its top at canvas 40 is device 160.
  EXPECT_EQ(Device(kPreview1), (Rect{2064, 160, 3984, 1240}));
  EXPECT_EQ(Device(kProgram1), (Rect{2064, 1636, 3984, 2716}));
  EXPECT_EQ(Cell(kPreview1).canvasRect(), (Rect{516, 40, 996, 310}));
  for (int i : {kPreview1, kProgram1}) EXPECT_FALSE(Cell(i).hidden()) << Cell(i).name();
  for (int i : {kPreview2, kProgram2, Output(1), Output(2), Output(3), Output(4)}) {
    EXPECT_TRUE(Cell(i).hidden()) << Cell(i).name();
  }

  struct Expect {
    int screen;
    bool locked;
    const char* label;
  };
  // In single mode the program windows are locked, and every other window, including window 3 on
  // neither, sits unlocked on preview.
  const Expect windows[] = {
      {kProgram1, true, "PGM : DVI-1"},
      {kPreview1, false, "PVW : HDMI-1"},
      {kProgram1, true, "PIP-2 : DVI-2"},
      {kPreview1, false, "PIP-3 : HDMI-2"},
  };
  for (int k = 0; k < kWindowCount; ++k) {
    const WindowRect& d = model.WindowDefaultRect[k];
    EXPECT_EQ(Origin(k), TopLeft(windows[k].screen)) << "window " << k;
    EXPECT_EQ(Cell(k).ShownPosition(), (Point{d.x, d.y})) << "window " << k;
    EXPECT_EQ(Cell(k).locked(), windows[k].locked) << "window " << k;
    EXPECT_EQ(page->Label(k), windows[k].label) << "window " << k;
  }
}

TEST_F(MainPageSwitcher, DualModeSetsTheScreensSideBySideOnTheCentreLine) {
  rec().PvwMode = 2;
  SetStates({1, 1, 0, 0}, {0, 0, 1, 0});
  page->RelayoutForSwitcher();

  // 1920 / 555 device pixels per canvas pixel across; the centre line at
  // canvas 756 is device 2615.
  EXPECT_EQ(page->canvas().windowPair().x(), static_cast<double>(1920.0f / 555.0f));
  EXPECT_EQ(page->canvas().windowPair().y(), 4.0);
  // Preview 1 ends and preview 2 starts on the centre line at 2615, each 1920 wide; the program
  // row is the same at the lower top.
  EXPECT_EQ(Device(kPreview1), (Rect{695, 160, 2615, 1240}));
  EXPECT_EQ(Device(kPreview2), (Rect{2615, 160, 4535, 1240}));
  EXPECT_EQ(Device(kProgram1), (Rect{695, 1636, 2615, 2716}));
  EXPECT_EQ(Device(kProgram2), (Rect{2615, 1636, 4535, 2716}));
  for (int i : {kPreview1, kPreview2, kProgram1, kProgram2}) {
    EXPECT_FALSE(Cell(i).hidden()) << Cell(i).name();
  }

  struct Expect {
    Point origin;
    bool locked;
    const char* label;
  };
  const Expect windows[] = {
      {TopLeft(kProgram1), true, "PGM1 : DVI-1"},
      {TopLeft(kProgram2), true, "PGM2 : HDMI-1"},
      {TopLeft(kPreview1), false, "PVW1 : DVI-2"},
      {MainPageLayout::kScreenOrigin, false, "PIP-3 : HDMI-2"},  // on neither: left alone
  };
  for (int k = 0; k < kWindowCount; ++k) {
    EXPECT_EQ(Origin(k), windows[k].origin) << "window " << k;
    EXPECT_EQ(Cell(k).locked(), windows[k].locked) << "window " << k;
    EXPECT_EQ(page->Label(k), windows[k].label) << "window " << k;
  }
}

// The logo window is held on preview with no program flag, while window 2 beside it stays free.
TEST_F(MainPageSwitcher, TheLogoWindowStaysLockedOnPreview) {
  rec().PvwMode = 1;
  rec().LogoUsage = 1;
  page->RelayoutForSwitcher();
  EXPECT_EQ(Origin(3), TopLeft(kPreview1));
  EXPECT_TRUE(Cell(3).locked());
  EXPECT_FALSE(Cell(2).locked());
}

// Leaving the switcher mode gathers every window back on output 1 and unlocks them all except
// window 3, which became the logo. The window scale returns to the page's zoom.
TEST_F(MainPageSwitcher, LeavingTheSwitcherModeRestoresTheOutputs) {
  rec().PvwMode = 1;
  SetStates({1, 1, 1, 1}, {});
  page->RelayoutForSwitcher();
  ASSERT_TRUE(Cell(0).locked());

  rec().PvwMode = 0;
  rec().LogoUsage = 1;
  page->RelayoutForSwitcher();
  EXPECT_FALSE(page->switcherFrames());
  EXPECT_EQ(page->canvas().windowPair().x(), page->zoom());
  EXPECT_FALSE(Cell(Output(1)).hidden());
  for (int i : {kPreview1, kPreview2, kProgram1, kProgram2}) {
    EXPECT_TRUE(Cell(i).hidden()) << Cell(i).name();
  }
  for (int k = 0; k < kWindowCount; ++k) {
    EXPECT_EQ(OutputScreenOf(k), 1) << "window " << k;
    EXPECT_EQ(Cell(k).locked(), k == 3) << "window " << k;
  }
  EXPECT_EQ(page->Label(0), "Main : DVI-1");
}

TEST_F(MainPageSwitcher, ANewResolutionRefitsTheSwitcherScreensAndRebasesTheWindows) {
  rec().PvwMode = 1;
  SetStates({0, 1, 0, 0}, {});
  page->RelayoutForSwitcher();
  rec().HReso = 960;
  rec().VReso = 540;
  page->OnOutputResolution();
  // Half the output at the same page: 2 device pixels per canvas pixel.
  EXPECT_EQ(page->canvas().windowPair().x(), 2.0);
  // The canvas places are unchanged (516, 40 and 409); only the scale halves, so every device
  // coordinate halves.
  EXPECT_EQ(Device(kPreview1), (Rect{1032, 80, 1992, 620}));
  EXPECT_EQ(Device(kProgram1), (Rect{1032, 818, 1992, 1358}));
  // The windows are rebased: window 1, on program, goes to program 1, and window 0, on neither,
  // goes to preview 1.
  EXPECT_EQ(Origin(1), TopLeft(kProgram1));
  EXPECT_EQ(Origin(0), TopLeft(kPreview1));
}

TEST_F(MainPageSwitcher, APageTooSmallForTheFramesKeepsTheScaleAndTheScreens) {
  struct Case {
    const char* name;
    int width;
    int height;
    uint16_t hReso;
  };
  // A page too narrow or too low for the frames, an empty page, or a zero output width leaves the
  // scale at 6 and the screens where they were built, while switcherFrames() still reports true.
  const Case cases[] = {
      {"too narrow", 300, 738, 1920},    {"frames take the whole width", 313, 738, 1920},
      {"too low", 1513, 150, 1920},      {"empty", 0, 0, 1920},
      {"no output width", 1513, 738, 0},
  };
  for (const Case& c : cases) {
    Rebuild();
    page->SetPageSize(c.width, c.height);
    rec().HReso = c.hReso;
    rec().PvwMode = 1;
    page->RelayoutForSwitcher();
    EXPECT_EQ(page->canvas().windowPair().x(), 6.0) << c.name;
    EXPECT_EQ(Device(kPreview1), kFirstScreen) << c.name;
    EXPECT_TRUE(page->switcherFrames()) << c.name;
  }
}

TEST_F(MainPage, ZoomStepsByHalfAndNeverReachesZero) {
  // One step adds 0.5. At 6.5, the output's canvas rectangle is 125 / 6.5 = 19.2 giving 19, 198 /
  // 6.5 = 30.5 giving 30, 2045 / 6.5 = 314.6 giving 315 and 1278 / 6.5 = 196.6 giving 197.
  EXPECT_TRUE(page->Zoom(1));
  EXPECT_EQ(page->zoom(), 6.5);
  EXPECT_EQ(page->canvas().screenPair().x(), 6.5);
  EXPECT_EQ(Cell(Output(1)).canvasRect(), (Rect{19, 30, 315, 197}));

  // Twelve steps down from 6.5 give 0.5. One more step, which would reach zero, leaves the zoom at
  // 1.0 instead, where canvas and device pixels coincide.
  EXPECT_TRUE(page->Zoom(-12));
  EXPECT_EQ(page->zoom(), 0.5);
  EXPECT_TRUE(page->Zoom(-1));
  EXPECT_EQ(page->zoom(), 1.0);
  EXPECT_EQ(page->canvas().windowPair().y(), 1.0);
  EXPECT_EQ(Cell(Output(1)).canvasRect(), kFirstScreen);
}

// In a switcher mode, Zoom returns false and changes neither the zoom nor the window scale.
TEST_F(MainPage, ZoomDoesNothingInASwitcherMode) {
  rec().PvwMode = 1;
  EXPECT_FALSE(page->Zoom(1));
  EXPECT_EQ(page->zoom(), 6.0);
  EXPECT_EQ(page->canvas().windowPair().x(), 6.0);
}

// The canvas image of the output screens shown.
Rect ShownOutputs(const MainPageLayout& page) {
  // The union of the canvas rectangles of the shown output screens, or an empty Rect when none is
  // shown.
  std::optional<Rect> shown;
  for (int s = 1; s <= 4; ++s) {
    const CCell& screen = *page.canvas().Cell(page.cell(Output(s)));
    if (screen.hidden()) continue;
    const Rect& r = screen.canvasRect();
    shown = shown ? Rect{std::min(shown->left, r.left), std::min(shown->top, r.top),
                         std::max(shown->right, r.right), std::max(shown->bottom, r.bottom)}
                  : r;
  }
  return shown.value_or(Rect{});
}

TEST_F(MainPage, FitCentresTheShownOutputsOnThePageWithAMargin) {
  struct Case {
    const char* name;
    int width;
    int height;
    uint8_t mosaicMode;
    int arrangement;  // -1: none
    uint16_t hReso;
    uint16_t vReso;
  };
  const Case cases[] = {
      {"one output, wide page", 950, 530, 0, -1, 1920, 1080},
      {"one output, tall page", 600, 900, 0, -1, 1920, 1080},
      {"a small output on a large page", 2300, 1200, 0, -1, 640, 480},
      {"four panels two by two", 950, 530, 5, 5, 1920, 1080},
      {"four panels in a row", 950, 530, 5, 6, 1920, 1080},
      {"two panels one above the other", 950, 530, 2, 1, 3840, 2160},
  };
  const int m = MainPageLayout::kFitMargin;
  for (const Case& c : cases) {
    Rebuild();
    rec().MosaicMode = c.mosaicMode;
    rec().HReso = c.hReso;
    rec().VReso = c.vReso;
    SetGeometry(0, {100, 200, 740, 560});
    page->SetPageSize(c.width, c.height);
    page->OnOutputResolution();
    // The arrangement comes after the resolution change, so the fit checks below hold for the
    // arranged screens.
    if (c.arrangement >= 0) page->ArrangeScreens(c.arrangement);
    page->PlaceWindowCell(0);
    // The fit area is the page less kFitMargin on the left, right and bottom and less kFitTopBand
    // on top. The shown outputs must lie inside it within a pixel, fill it in at least one
    // direction within two pixels, and be centred within two pixels.
    const Rect area{m, MainPageLayout::kFitTopBand, c.width - m, c.height - m};
    const Rect shown = ShownOutputs(*page);
    EXPECT_TRUE(page->fitting()) << c.name;
    // Inside the margins, a pixel of rounding aside, and as large as fits.
    EXPECT_GE(shown.left, area.left - 1) << c.name << " " << ::testing::PrintToString(shown);
    EXPECT_GE(shown.top, area.top - 1) << c.name << " " << ::testing::PrintToString(shown);
    EXPECT_LE(shown.right, area.right + 1) << c.name << " " << ::testing::PrintToString(shown);
    EXPECT_LE(shown.bottom, area.bottom + 1) << c.name << " " << ::testing::PrintToString(shown);
    EXPECT_TRUE(shown.Width() >= area.Width() - 2 || shown.Height() >= area.Height() - 2)
        << c.name << " " << ::testing::PrintToString(shown);
    EXPECT_LE(std::abs((shown.left - area.left) - (area.right - shown.right)), 2) << c.name;
    EXPECT_LE(std::abs((shown.top - area.top) - (area.bottom - shown.bottom)), 2) << c.name;
    // The windows keep their places on their screens.
    EXPECT_EQ(Cell(0).ShownPosition(), (Point{100, 200})) << c.name;
    EXPECT_EQ(Device(0).Width(), 640) << c.name;
    EXPECT_EQ(Cell(0).screenBounds(), Device(Output(1))) << c.name;
    // Fitting changes the zoom, and the screen scale tracks it.
    EXPECT_EQ(page->canvas().screenPair().x(), page->zoom()) << c.name;
  }
}

// fitting() is on after a resolution change and off once the operator zooms. A relayout or a
// repeat read of the same output size keeps the operator's zoom, while FitToView or a new output
// size fits again.
TEST_F(MainPage, TheOperatorsZoomHoldsUntilFitOrANewOutputSize) {
  page->SetPageSize(950, 530);
  page->OnOutputResolution();
  const double fitted = page->zoom();
  EXPECT_TRUE(page->fitting());

  ASSERT_TRUE(page->Zoom(1));
  EXPECT_FALSE(page->fitting());
  EXPECT_EQ(page->zoom(), fitted + MainPageLayout::kZoomStep);
  // A larger page, a full read of the same output size: the zoom stays.
  page->SetPageSize(1400, 800);
  page->RelayoutForSwitcher();
  page->OnOutputResolution();
  EXPECT_EQ(page->zoom(), fitted + MainPageLayout::kZoomStep);

  // On the larger page fewer device pixels per canvas pixel are needed, so the new fit's zoom is
  // below the first one.
  page->FitToView();
  EXPECT_TRUE(page->fitting());
  EXPECT_LT(page->zoom(), fitted);

  page->Zoom(-1);
  rec().HReso = 3840;
  rec().VReso = 2160;
  page->OnOutputResolution();
  EXPECT_TRUE(page->fitting());
  // The assertion shows the 3840 x 2160 output is height-bound on this page: it fills the page's
  // height less the top band and bottom margin.
  EXPECT_EQ(ShownOutputs(*page).Height(),
            800 - MainPageLayout::kFitTopBand - MainPageLayout::kFitMargin);
}

// Fitting in a switcher mode changes neither the window scale nor the preview screen.
TEST_F(MainPageSwitcher, FitLeavesTheSwitcherGeometryAlone) {
  rec().PvwMode = 1;
  page->RelayoutForSwitcher();
  const ScalePair pair = page->canvas().windowPair();
  const Rect preview = Device(kPreview1);
  page->FitToView();
  EXPECT_EQ(page->canvas().windowPair(), pair);
  EXPECT_EQ(Device(kPreview1), preview);
}

// Nudged returns the new placement, or nullopt when the nudge is refused. The bool picks resizing
// instead of moving, and the rotation is carried through unchanged.
TEST_F(MainPage, NudgesKeepADragsLimitsAndLeaveHeldWindowsAlone) {
  using Direction = WindowNudge::Direction;
  SetGeometry(0, {100, 50, 740, 410});
  rec().Chnl[0].ChnlRotation = 3;
  EXPECT_EQ(page->Nudged(0, {Direction::Right, 1, false}), (WindowPlacement{101, 50, 640, 360, 3}));
  EXPECT_EQ(page->Nudged(0, {Direction::Down, 10, true}), (WindowPlacement{100, 50, 640, 370, 3}));
  // The screen is 1920 x 1080 device pixels.
  SetGeometry(0, {1280, 50, 1920, 410});
  // The right edge already touches 1920, so both a move and a resize to the right are refused.
  EXPECT_EQ(page->Nudged(0, {Direction::Right, 1, false}), std::nullopt);
  EXPECT_EQ(page->Nudged(0, {Direction::Right, 10, true}), std::nullopt);
  // At 6 device pixels per canvas pixel a drag keeps 8 canvas pixels: 48.
  SetGeometry(0, {100, 50, 155, 410});
  // Shrinking by 10 would leave 45, below the 48 minimum, so the width is clamped to 48 instead of
  // the nudge being refused.
  EXPECT_EQ(page->Nudged(0, {Direction::Left, 10, true}), (WindowPlacement{100, 50, 48, 360, 3}));

  // A hidden window, a window locked by Lock Layer, and index 4 (a screen) are all refused.
  EXPECT_EQ(page->Nudged(1, {Direction::Right, 1, false}), std::nullopt) << "hidden";
  locks.Set(LayoutLocks::Hold::Layers, true);
  EXPECT_EQ(page->Nudged(0, {Direction::Left, 1, false}), std::nullopt) << "locked";
  EXPECT_EQ(page->Nudged(4, {Direction::Left, 1, false}), std::nullopt) << "a screen";
}

// MakeCurrent returns the window index, stores it in the model and moves its cell to the end of
// the canvas list, the top. Pressing an unlocked output screen returns the old current window and
// changes neither the model nor the order. Neither press sends anything.
TEST_F(MainPage, PressingAWindowMakesItCurrentAndOnTop) {
  page->ShowWindowCell(2, true);
  EXPECT_EQ(page->MakeCurrent(page->cell(2)), 2);
  EXPECT_EQ(page->currentWindow(), 2);
  EXPECT_EQ(model.CurrentWindow, 2);
  EXPECT_EQ(page->canvas().cells().back().handle(), page->cell(2));

  locks.SetOutputsLocked(false);
  page->LockOutputs(false);
  EXPECT_EQ(page->MakeCurrent(page->cell(Output(1))), 2);
  EXPECT_EQ(model.CurrentWindow, 2);
  EXPECT_EQ(page->canvas().cells().back().handle(), page->cell(2));
  EXPECT_TRUE(link.sent.empty());
}

// A pending logo geometry goes out with the first press as one SetLogo command whose first two
// payload bytes are 3 and the selected slot 2. The pending flag is cleared, so a second press
// sends nothing.
TEST_F(MainPage, APressSendsTheLogoGeometryTheLogoPageLeftPending) {
  model.LogoGeomDirty = 1;
  model.LogoSlotSel = 2;
  page->MakeCurrent(page->cell(0));
  ASSERT_EQ(link.SentTypes(), (std::vector<int>{static_cast<int>(CommandType::SetLogo)}));
  EXPECT_EQ(link.sent[0].payload[0], 3);
  EXPECT_EQ(link.sent[0].payload[1], 2);
  EXPECT_EQ(model.LogoGeomDirty, 0);

  page->MakeCurrent(page->cell(0));
  EXPECT_EQ(link.sent.size(), 1u);
}

TEST_F(MainPage, ADraggedWindowIsSentRelativeToItsScreen) {
  // Window 0 is at canvas (21, 33)-(101, 86); ten canvas pixels to the right
  // it lies on the screen's top edge and 61 device pixels from its left.
  ASSERT_EQ(page->canvas().Press({60, 60}, false), page->cell(0));
  page->canvas().Move({70, 60});
  const std::optional<CellHandle> changed = page->canvas().Release();
  ASSERT_EQ(changed, page->cell(0));
  EXPECT_EQ(page->CommitDrag(*changed), 0);

  const ChnlData& ch = rec().Chnl[0];
  // The drag moves canvas left 21 to 31; 31 × 6 = 186, less the screen's left 125, gives 61. The
  // top stays at 33 × 6 = 198, the screen's top, so 0. Width 480 and height 320 are kept.
  EXPECT_EQ((Rect{ch.HPos, ch.VPos, ch.HPos + ch.HAct, ch.VPos + ch.VAct}),
            (Rect{61, 0, 541, 320}));
  ASSERT_EQ(link.sent.size(), 1u);
  Payload expected;
  expected.fill(0x55);
  // The window index, then HPos, VPos, HAct and VAct as two bytes each, low byte first (480 is
  // 0x01E0 and 320 is 0x0140), then two zeros; every later byte is 0x55.
  const uint8_t head[] = {0, 61, 0, 0, 0, 0xE0, 0x01, 0x40, 0x01, 0, 0};
  std::copy(std::begin(head), std::end(head), expected.begin());
  EXPECT_EQ(link.sent[0].type, static_cast<int>(CommandType::SetWindowGeometry));
  EXPECT_EQ(link.sent[0].payload, expected);
  EXPECT_EQ(link.sent[0].address, kDefaultTargetAddress);
}

// The cell sits at (100, 150), left of and above the screen's corner at (125, 198). The negative
// offsets are stored as 0, the 480 x 320 size is kept, and payload bytes 1..4 carry the two zeros.
TEST_F(MainPage, ADragEndingLeftOfOrAboveTheScreenStoresZero) {
  page->ShowWindowCell(1, true);
  page->canvas().SetCellDeviceRect(page->cell(1), {100, 150, 580, 470});
  EXPECT_EQ(page->CommitDrag(page->cell(1)), 1);
  const ChnlData& ch = rec().Chnl[1];
  EXPECT_EQ(ch.HPos, 0);
  EXPECT_EQ(ch.VPos, 0);
  EXPECT_EQ(ch.HAct, 480);
  EXPECT_EQ(ch.VAct, 320);
  ASSERT_EQ(link.sent.size(), 1u);
  EXPECT_EQ(link.sent[0].payload[0], 1);
  EXPECT_EQ(
      (std::vector<uint8_t>(link.sent[0].payload.begin() + 1, link.sent[0].payload.begin() + 5)),
      (std::vector<uint8_t>{0, 0, 0, 0}));
}

// Mosaic 2 puts windows 1 and 3 on screen 2, and unlocking the outputs lets the screen be dragged.
TEST_F(MainPage, AMovedScreenTakesItsWindowsAlongAndSendsNothing) {
  rec().MosaicMode = 2;
  page->RelayoutOutputs();
  locks.SetOutputsLocked(false);
  page->LockOutputs(false);
  // Screen 2 is at canvas (341, 33)-(661, 213).
  ASSERT_EQ(page->canvas().Press({500, 150}, false), page->cell(Output(2)));
  page->canvas().Move({520, 160});
  const std::optional<CellHandle> changed = page->canvas().Release();
  ASSERT_EQ(changed, page->cell(Output(2)));

  EXPECT_EQ(page->CommitDrag(*changed), std::nullopt);
  // A drag of 20 canvas pixels right and 10 down gives canvas (361, 43), or device (2166, 258) at
  // scale 6. Committing a screen returns nullopt; its windows follow it and windows on screen 1
  // stay put.
  EXPECT_EQ(Device(Output(2)), (Rect{2166, 258, 4086, 1338}));
  EXPECT_EQ(Origin(1), (Point{2166, 258}));
  EXPECT_EQ(Origin(3), (Point{2166, 258}));
  EXPECT_EQ(Origin(0), MainPageLayout::kScreenOrigin);
  EXPECT_TRUE(link.sent.empty());
}

// The logo window can be pressed and made current, but Release reports no changed cell, so its
// rectangle and LOGO label stay and nothing is sent.
TEST_F(MainPage, TheLogoWindowCannotBeDragged) {
  rec().LogoUsage = 1;
  rec().LogoOnOff = 1;
  SetLogoGeometry(0, {0, 0, 960, 540});
  page->UpdateWindow3(1);
  const Rect before = Device(3);
  ASSERT_EQ(before, (Rect{125, 198, 1085, 738}));

  const std::optional<CellHandle> pressed = page->canvas().Press({150, 100}, false);
  ASSERT_EQ(pressed, page->cell(3));
  EXPECT_EQ(page->MakeCurrent(*pressed), 3);
  page->canvas().Move({200, 150});
  EXPECT_EQ(page->canvas().Release(), std::nullopt);
  EXPECT_EQ(Device(3), before);
  EXPECT_EQ(page->Label(3), "LOGO");
  EXPECT_TRUE(link.sent.empty());
}

// "Lock Layer" held through what else relocks windows (a full read's
// window 3, a switcher relayout, leaving the switcher mode, a rebuild): every
// window stays held; released, a window is held exactly as the state says
// then, whatever it was when the hold began.
TEST_F(MainPage, AHoldOutlastsEveryRelayoutAndItsReleaseFollowsTheStateOfThen) {
  page->SetPageSize(1000, 600);
  locks.Set(LayoutLocks::Hold::Layers, true);
  const auto expectHeld = [&](const std::array<bool, kWindowCount>& held, const char* step) {
    for (int k = 0; k < kWindowCount; ++k) {
      EXPECT_EQ(Cell(k).locked(), held[k]) << step << ", window " << k;
    }
  };
  constexpr std::array<bool, kWindowCount> kAll{true, true, true, true};
  // Each call below relocks the windows; under Lock Layer all four must still read as held.
  page->UpdateWindow3(1);
  expectHeld(kAll, "full read");
  rec().PvwMode = 1;
  SetStates({0, 1, 0, 0}, {1, 0, 0, 0});
  page->RelayoutForSwitcher();
  expectHeld(kAll, "switcher relayout");
  page->Rebuild();
  expectHeld(kAll, "rebuild");

  // Window 1 went on program and window 3 became the logo meanwhile.
  rec().LogoUsage = 1;
  page->UpdateWindow3(1);
  locks.Set(LayoutLocks::Hold::Layers, false);
  // ApplyLocks works from the record as it is now: window 1 on program in mode 1 and window 3 as
  // the logo are held, while window 0, on preview, is not.
  page->ApplyLocks();
  expectHeld({false, true, false, true}, "released in a switcher mode");

  locks.Set(LayoutLocks::Hold::Layers, true);
  rec().PvwMode = 0;
  page->RelayoutForSwitcher();
  expectHeld(kAll, "leaving the switcher mode");
  locks.Set(LayoutLocks::Hold::Layers, false);
  page->ApplyLocks();
  // Outside the switcher modes, only the logo window stays held.
  expectHeld({false, false, false, true}, "released outside the switcher modes");
}

// A window the state holds sends nothing, even when its cell was moved.
TEST_F(MainPage, AHeldWindowsCommitSendsNothingAndPutsItBack) {
  page->ShowWindowCell(1, true);
  SetGeometry(1, {100, 50, 740, 410});
  page->PlaceWindowCell(1);
  const Rect before = Device(1);
  // A test pattern holds every window, so the commit puts the cell back at its placed rectangle
  // and returns nullopt.
  locks.Set(LayoutLocks::Hold::Pattern, true);
  page->canvas().SetCellDeviceRect(page->cell(1), before.Translated(300, 100));
  EXPECT_EQ(page->CommitDrag(page->cell(1)), std::nullopt);
  EXPECT_EQ(Device(1), before);
  EXPECT_TRUE(link.sent.empty());
}

// In the two-panel switcher mode a window on neither program nor preview is
// placed from the device origin; a drag of it is measured from there too, so
// a drag that ends where it began sends the place the processor has.
TEST_F(MainPageSwitcher, AWindowOnNeitherPanelIsSentFromWhereItIsPlaced) {
  rec().PvwMode = 2;
  SetStates({1, 0, 0, 0}, {0, 0, 1, 0});
  SetGeometry(1, {300, 200, 940, 560});
  page->RelayoutForSwitcher();
  page->PlaceWindowCell(1);
  // On neither panel, the cell's device rectangle equals the channel geometry, measured from (0,
  // 0).
  ASSERT_EQ(Device(1), (Rect{300, 200, 940, 560}));
  EXPECT_EQ(page->CommitDrag(page->cell(1)), 1);
  const ChnlData& ch = rec().Chnl[1];
  EXPECT_EQ((Rect{ch.HPos, ch.VPos, ch.HPos + ch.HAct, ch.VPos + ch.VAct}),
            (Rect{300, 200, 940, 560}));
}

TEST_F(MainPage, VideoSourceIsTheWindowsShareOfItsQuadrant) {
  // In a 352 x 240 frame a quadrant is 176 x 120; a window at (960, 540)
  // sized 480 x 320 of a 1920 x 1080 output covers 88, 60, 44 and 35.56 of it.
  constexpr Rect kTopLeft{88, 60, 132, 96};
  const auto inQuadrant = [&](int q) {
    return std::optional<Rect>(kTopLeft.Translated(q % 2 * 176, q / 2 * 120));
  };
  struct Case {
    const char* name;
    int pvwMode;
    int mosaicMode;
    int autoArrange;
    Flags program;
    Flags preview;
    int window;
    std::optional<Rect> source;
  };
  // Mosaic 3 and auto arrangement 3 swap some windows' quadrants. Single mode uses quadrant 1 for
  // program and 0 otherwise. Dual mode maps the first and second program panels to quadrants 2 and
  // 3 and the first and second preview panels to 0 and 1. A window on neither panel has no source.
  const Case cases[] = {
      {"normal: its own quadrant", 0, 0, 0, {}, {}, 2, inQuadrant(2)},
      {"auto arrangement 3: window 3 top right", 0, 0, 3, {}, {}, 3, inQuadrant(1)},
      {"auto arrangement 3: others their own", 0, 0, 3, {}, {}, 2, inQuadrant(2)},
      {"mosaic 3: window 1 bottom left", 0, 3, 0, {}, {}, 1, inQuadrant(2)},
      {"mosaic 3: window 2 top right", 0, 3, 0, {}, {}, 2, inQuadrant(1)},
      {"mosaic 3: window 3 its own", 0, 3, 0, {}, {}, 3, inQuadrant(3)},
      {"single, program", 1, 0, 0, {0, 0, 1, 0}, {}, 2, inQuadrant(1)},
      {"single, otherwise preview", 1, 0, 0, {}, {}, 3, inQuadrant(0)},
      {"dual, first program", 2, 0, 0, {1, 0, 0, 0}, {}, 0, inQuadrant(2)},
      {"dual, second program", 2, 0, 0, {0, 0, 0, 1}, {}, 3, inQuadrant(3)},
      {"dual, first preview", 2, 0, 0, {}, {0, 0, 1, 0}, 2, inQuadrant(0)},
      {"dual, second preview", 2, 0, 0, {}, {0, 1, 0, 0}, 1, inQuadrant(1)},
      {"dual, on neither", 2, 0, 0, {}, {}, 1, std::nullopt},
  };
  for (const Case& c : cases) {
    rec().PvwMode = c.pvwMode;
    rec().MosaicMode = c.mosaicMode;
    rec().MosaicAutoArr = c.autoArrange;
    SetStates(c.program, c.preview);
    SetGeometry(c.window, {960, 540, 1440, 860});
    EXPECT_EQ(page->VideoSource(c.window, 352, 240), c.source) << c.name;
  }
}

TEST_F(MainPage, VideoSourceRoundsHalfUpButTheLogosHeightIsTruncated) {
  // 640 x 480 frame: quadrants of 320 x 240, a sixth of the output across and
  // two ninths down.
  SetGeometry(0, {3, 9, 12, 1089});
  // Left: 3 × 320 / 1920 = 0.5 rounds up to 1. Width: 9 → 1.5 rounds to 2, so the right edge is 3.
  // Top: 9 × 240 / 1080 = 2, and the full height of 240 gives a bottom of 242.
  EXPECT_EQ(page->VideoSource(0, 640, 480), (Rect{1, 2, 3, 242}));

  rec().LogoUsage = 1;
  model.LogoSlotSel = 1;
  SetLogoGeometry(1, {3, 9, 12, 1088});
  // Down: 240 x 9 / 1080 = 2 and 240 x 1079 / 1080 = 239.8, both truncated.
  EXPECT_EQ(page->VideoSource(3, 640, 480), (Rect{321, 242, 323, 481}));
}

TEST_F(MainPage, VideoSourceIsNothingWithoutAnOutputSizeOrALogoSlot) {
  struct Case {
    const char* name;
    uint16_t hReso;
    uint16_t vReso;
    uint8_t logoSlot;
    int frameWidth;
  };
  // A zero output width or height, logo slot 4 while the logo is in use, or a zero frame width
  // each give nullopt, as does index 4, which is not a window.
  const Case cases[] = {
      {"no output width", 0, 1080, 0, 352},
      {"no output height", 1920, 0, 0, 352},
      {"logo slot beyond the four", 1920, 1080, 4, 352},
      {"no frame", 1920, 1080, 0, 0},
  };
  rec().LogoUsage = 1;
  for (const Case& c : cases) {
    rec().HReso = c.hReso;
    rec().VReso = c.vReso;
    model.LogoSlotSel = c.logoSlot;
    EXPECT_EQ(page->VideoSource(3, c.frameWidth, 240), std::nullopt) << c.name;
  }
  EXPECT_EQ(page->VideoSource(4, 352, 240), std::nullopt);
}

TEST_F(MainPage, RebuildPutsEachWindowAtItsScreenPlusTheModelsPosition) {
  // Zoom(2) takes the zoom to 7; Rebuild brings it back to 6.
  page->Zoom(2);
  rec().MosaicMode = 2;
  const Rect geometry[] = {
      {0, 0, 960, 540}, {100, 200, 740, 560}, {960, 540, 1920, 1080}, {10, 20, 30, 40}};
  for (int k = 0; k < kWindowCount; ++k) SetGeometry(k, geometry[k]);
  rec().Chnl[0].ChnlOnOff = 1;
  rec().Chnl[1].ChnlOnOff = 1;
  page->Rebuild();

  EXPECT_EQ(page->zoom(), 6.0);
  EXPECT_EQ(page->canvas().windowPair().x(), 6.0);
  const std::array<int, kWindowCount> screenOf{1, 2, 1, 2};
  for (int k = 0; k < kWindowCount; ++k) {
    const Point o = TopLeft(Output(screenOf[k]));
    EXPECT_EQ(Device(k), geometry[k].Translated(o.x, o.y)) << "window " << k;
    EXPECT_EQ(Cell(k).hidden(), k >= 2) << "window " << k;
  }
  EXPECT_EQ(page->Label(1), "PIP-1 : HDMI-1");
}

TEST_F(MainPage, RebuildKeepsAWindowThatNoLayoutRebasesOnItsScreen) {
  rec().MosaicMode = 4;
  model.MosaicPageA = 5;
  SetGeometry(2, {100, 200, 740, 560});
  page->Rebuild();
  // Mosaic 4 with page 5 rebases nothing, so window 2 stays at its built origin (125, 198) plus
  // its (100, 200) offset.
  EXPECT_EQ(Origin(2), MainPageLayout::kScreenOrigin);
  EXPECT_EQ(Device(2), (Rect{225, 398, 865, 758}));
}

TEST_F(MainPage, RebuildLabelsWindowsForTheSwitcherMode) {
  page->SetPageSize(1513, 738);
  rec().PvwMode = 1;
  SetStates({0, 1, 0, 0}, {1, 0, 0, 0});
  // Rebuild applies the switcher labels and puts window 1, on program, on program 1.
  page->Rebuild();
  EXPECT_EQ(page->Label(0), "PVW : DVI-1");
  EXPECT_EQ(page->Label(1), "PGM : HDMI-1");
  EXPECT_EQ(Origin(1), TopLeft(kProgram1));
}

}  // namespace
}  // namespace qv
