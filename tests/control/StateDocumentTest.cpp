/*
 * Tests for StateDocument, which builds a JSON state from a DeviceModel and a ConsoleView and
 * serialises change events. The fixture fills a few record fields and view flags. Build maps them
 * into sections such as link, presets, windows, switcher and output. Event emits only the sections
 * that a reply kind or a ConsoleEvent touches.
 */
#include "control/StateDocument.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace qv::control {
namespace {

class StateDocumentTest : public ::testing::Test {
 protected:
  // Only window 1 and preset 2 are set, so checks at index 0 tell set values from default ones.
  StateDocumentTest() {
    model.rec.HReso = 1920;
    model.rec.VReso = 1080;
    // 6000 comes out as rateHz 60, a division by 100.
    model.rec.Fps = 6000;
    model.rec.Chnl[1].ChnlInput = 3;
    model.rec.Chnl[1].ChnlOnOff = 1;
    model.rec.Chnl[1].HPos = 100;
    model.rec.Chnl[1].HAct = 960;
    model.PresetValid[2] = 1;
    model.TestPattern = 7;
    view.linkUp = true;
    view.linkAddress = "127.0.0.1";
    view.lastLoadedPreset = 2;
    view.freeze = true;
    view.presetNames[0] = "Opening";
  }
  DeviceModel model;
  ConsoleView view;
};

TEST_F(StateDocumentTest, TheDocumentHoldsWhatAPanelShows) {
  const nlohmann::json state = StateDocument::Build(model, view);
  EXPECT_EQ(state["link"]["up"], true);
  EXPECT_EQ(state["link"]["address"], "127.0.0.1");
  // Before any round trip is measured, rttMs is null rather than zero.
  EXPECT_TRUE(state["link"]["rttMs"].is_null());
  EXPECT_EQ(state["link"]["late"], false);
  view.roundTripMs = 0.4;
  view.late = true;
  const nlohmann::json measured = StateDocument::Build(model, view);
  EXPECT_DOUBLE_EQ(measured["link"]["rttMs"].get<double>(), 0.4);
  EXPECT_EQ(measured["link"]["late"], true);
  EXPECT_EQ(state["presets"]["valid"][2], true);
  EXPECT_EQ(state["presets"]["valid"][0], false);
  // lastLoadedPreset is zero-based in the view and one-based in the document: 2 becomes 3.
  EXPECT_EQ(state["presets"]["lastLoaded"], 3);  // the third button
  EXPECT_EQ(state["presets"]["names"][0], "Opening");
  EXPECT_EQ(state["templates"]["names"].size(), 10u);
  ASSERT_EQ(state["windows"].size(), 4u);
  EXPECT_EQ(state["windows"][1]["input"], 3);
  EXPECT_EQ(state["windows"][1]["on"], true);
  EXPECT_EQ(state["windows"][1]["x"], 100);
  EXPECT_EQ(state["windows"][1]["width"], 960);
  EXPECT_EQ(state["switcher"]["mode"], 0);
  // With PvwMode at its default, mode reads 0 and the program list is empty.
  EXPECT_TRUE(state["switcher"]["program"].empty());
  EXPECT_EQ(state["freeze"], true);
  EXPECT_EQ(state["testPattern"], 7);
  EXPECT_EQ(state["output"]["width"], 1920);
  EXPECT_EQ(state["output"]["rateHz"], 60);
  EXPECT_EQ(state["inputs"].size(), static_cast<std::size_t>(kInputCodeCount));
  EXPECT_EQ(state["layersLocked"], false);
  // A default ConsoleView reports outputsLocked as true and the other two flags as false.
  EXPECT_EQ(state["outputsLocked"], true);
  EXPECT_EQ(state["waiting"], false);
  view.layersLocked = true;
  view.outputsLocked = false;
  view.waiting = true;
  const nlohmann::json held = StateDocument::Build(model, view);
  EXPECT_EQ(held["layersLocked"], true);
  EXPECT_EQ(held["outputsLocked"], false);
  EXPECT_EQ(held["waiting"], true);
}

TEST_F(StateDocumentTest, InSwitcherModeWindowsAreOnProgramOrPreview) {
  model.rec.PvwMode = 1;
  model.rec.PgmState[0] = 1;
  model.rec.PgmState[2] = 1;
  const nlohmann::json state = StateDocument::Build(model, view);
  // PgmState marks windows 0 and 2 as program, and the remaining two land in preview.
  EXPECT_EQ(state["switcher"]["program"], nlohmann::json({0, 2}));
  EXPECT_EQ(state["switcher"]["preview"], nlohmann::json({1, 3}));
  EXPECT_EQ(state["windows"][2]["program"], true);
  EXPECT_EQ(state["windows"][1]["program"], false);
}

TEST_F(StateDocumentTest, AnEventCarriesTheNewValuesOfWhatChanged) {
  const nlohmann::json event =
      nlohmann::json::parse(StateDocument::Event(ReplyKind::WindowSourcesReply, 0, model, view));
  EXPECT_EQ(event["event"], "change");
  EXPECT_EQ(event["kind"], static_cast<int>(ReplyKind::WindowSourcesReply));
  EXPECT_EQ(event["changed"], nlohmann::json({"windows"}));
  EXPECT_EQ(event["windows"][1]["input"], 3);
  EXPECT_FALSE(event.contains("presets"));

  const nlohmann::json full =
      nlohmann::json::parse(StateDocument::Event(ReplyKind::FullStateReply, 0, model, view));
  // A full state reply lists nine sections as changed.
  EXPECT_EQ(full["changed"].size(), 9u);
  // Replies that change nothing a panel shows make no event.
  EXPECT_TRUE(StateDocument::Event(ReplyKind::Ack, 0, model, view).empty());
  EXPECT_TRUE(StateDocument::Event(ReplyKind::PreviewData, 0, model, view).empty());
}

TEST_F(StateDocumentTest, AConsoleEventCarriesThePartItChanged) {
  view.lastLoadedTemplate = 4;
  view.layersLocked = true;
  const struct {
    ConsoleEvent event;
    const char* name;
    const char* section;
  } cases[] = {
      {ConsoleEvent::Freeze, "freeze", "freeze"},
      {ConsoleEvent::TestPattern, "testPattern", "testPattern"},
      {ConsoleEvent::TemplateLoaded, "templateLoaded", "templates"},
      {ConsoleEvent::PresetSaved, "presetSaved", "presets"},
      {ConsoleEvent::Link, "link", "link"},
      {ConsoleEvent::LayersLocked, "layersLocked", "layersLocked"},
      {ConsoleEvent::OutputsLocked, "outputsLocked", "outputsLocked"},
      {ConsoleEvent::Waiting, "waiting", "waiting"},
  };
  const nlohmann::json state = StateDocument::Build(model, view);
  for (const auto& c : cases) {
    // The ConsoleEvent overload takes no reply argument. Its section must equal the one Build
    // makes from the same model and view.
    const nlohmann::json event = nlohmann::json::parse(StateDocument::Event(c.event, model, view));
    EXPECT_EQ(event["event"], c.name);
    EXPECT_EQ(event["changed"], nlohmann::json({c.section})) << c.name;
    EXPECT_EQ(event[c.section], state[c.section]) << c.name;
    // The event holds three keys: event, changed and the one section.
    EXPECT_EQ(event.size(), 3u) << c.name;
  }
  EXPECT_EQ(state["templates"]["lastLoaded"], 5);  // the fifth button
}

}  // namespace
}  // namespace qv::control
