/*
 * Tests for PresetControl. Each case picks a list and a number, sets PresetValid, then calls Load
 * or Save and checks the outcome, the commands on the link and what the model records. A link that
 * rejects every send must leave nothing stored or remembered. A separate test checks that the last
 * loaded preset is kept per switcher mode, and not for templates.
 */
#include <gtest/gtest.h>

#include "logic/shell/PresetControl.h"
#include "support/RecordingLink.h"

namespace qv {
namespace {

using List = PresetControl::List;
using Outcome = PresetControl::Outcome;

// Only the listed leading payload bytes are compared, so an empty byte list such as {0, {}} checks
// the command type alone.
struct Case {
  const char* name;
  List list;
  int number;
  bool valid;
  bool save;
  Outcome outcome;
  std::vector<std::pair<int, std::vector<uint8_t>>> sent;  // type, leading payload bytes
};

TEST(PresetControl, LoadAndSaveSendWhatTheListCallsFor) {
  // A stored preset loads as type 1 with {1, n}, then type 0; a template uses {0, n}, and a save
  // sends {2, n} with no follow-up. A preset not marked valid returns Invalid and sends nothing,
  // and number -1 returns NothingChosen.
  const Case cases[] = {
      {"load stored preset",
       List::Presets,
       3,
       true,
       false,
       Outcome::Waiting,
       {{1, {1, 3}}, {0, {}}}},
      {"load empty preset", List::Presets, 3, false, false, Outcome::Invalid, {}},
      {"load template", List::Templates, 9, false, false, Outcome::Waiting, {{1, {0, 9}}, {0, {}}}},
      {"save preset", List::Presets, 0, false, true, Outcome::Saved, {{1, {2, 0}}}},
      // A "save" on the template list would recall the template on the wall.
      {"save template", List::Templates, 5, false, true, Outcome::Refused, {}},
      {"nothing chosen", List::Presets, -1, true, false, Outcome::NothingChosen, {}},
  };
  for (const Case& c : cases) {
    DeviceModel model;
    test::RecordingLink link;
    CommandEncoder encoder(model, link);
    PresetControl presets(encoder);
    presets.SetList(c.list);
    presets.Choose(c.number);
    // Validity is set after Choose but before Load, so it must be checked when Load runs, not when
    // the number is chosen.
    if (c.number >= 0) model.PresetValid[c.number] = c.valid;
    EXPECT_EQ(c.save ? presets.Save() : presets.Load(), c.outcome) << c.name;
    // ASSERT rather than EXPECT, so the loop below never indexes past the commands actually sent.
    ASSERT_EQ(link.sent.size(), c.sent.size()) << c.name;
    for (std::size_t i = 0; i < c.sent.size(); ++i) {
      EXPECT_EQ(link.sent[i].type, c.sent[i].first) << c.name;
      for (std::size_t b = 0; b < c.sent[i].second.size(); ++b) {
        EXPECT_EQ(link.sent[i].payload[b], c.sent[i].second[b]) << c.name;
      }
    }
    // PresetValid becomes true only on Saved; the refused template save leaves slot 5 false.
    if (c.save) {
      EXPECT_EQ(model.PresetValid[c.number], c.outcome == Outcome::Saved) << c.name;
    }
  }
}

// The link refuses what it cannot send (the processor is not answering):
// nothing is remembered as stored or recalled, and no read follows.
TEST(PresetControl, WhatTheLinkRefusesChangesNothing) {
  // Every send reports failure with -1.
  struct DownLink : test::RecordingLink {
    int CommSendCommand(int, const Payload&, uint8_t) override { return -1; }
  };
  const struct {
    const char* name;
    List list;
    bool save;
  } cases[] = {
      {"load preset", List::Presets, false},
      {"load template", List::Templates, false},
      {"save preset", List::Presets, true},
  };
  for (const auto& c : cases) {
    DeviceModel model;
    DownLink link;
    CommandEncoder encoder(model, link);
    PresetControl presets(encoder);
    presets.SetList(c.list);
    presets.Choose(4);
    // Loads start valid so validity cannot stop them; the save starts invalid so a wrongly
    // recorded store would show.
    model.PresetValid[4] = !c.save;
    EXPECT_EQ(c.save ? presets.Save() : presets.Load(), Outcome::NotSent) << c.name;
    EXPECT_EQ(model.PresetValid[4] != 0, !c.save) << c.name;
    EXPECT_EQ(presets.LastLoaded(0), -1) << c.name;
  }
}

// The preset is remembered under the PvwMode current at load: 2 under mode 1 and 7 under mode 2.
// The template load adds nothing, and an unknown mode such as 9 gives -1.
TEST(PresetControl, RemembersTheLastPresetPerSwitcherMode) {
  DeviceModel model;
  test::RecordingLink link;
  CommandEncoder encoder(model, link);
  PresetControl presets(encoder);
  model.PresetValid[2] = model.PresetValid[7] = 1;
  model.rec.PvwMode = 1;
  presets.Choose(2);
  presets.Load();
  model.rec.PvwMode = 2;
  presets.Choose(7);
  presets.Load();
  presets.SetList(List::Templates);
  presets.Choose(4);
  presets.Load();  // templates are not remembered
  EXPECT_EQ(presets.LastLoaded(0), -1);
  EXPECT_EQ(presets.LastLoaded(1), 2);
  EXPECT_EQ(presets.LastLoaded(2), 7);
  EXPECT_EQ(presets.LastLoaded(9), -1);
}

}  // namespace
}  // namespace qv
