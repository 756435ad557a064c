/*
 * Turns the chosen number into preset commands: the first byte picks template recall, preset load
 * or preset save, and the second byte is the number. Load follows a sent command with a full-state
 * query, since the processor's state changes. Save marks the preset valid in the model only once
 * the link took the command. lastLoaded_ remembers one preset per PvwMode value, and lastTemplate_
 * the last template.
 */
#include "logic/shell/PresetControl.h"

namespace qv {

namespace {

constexpr uint8_t kTemplateOperation = 0;
constexpr uint8_t kLoadPreset = 1;
constexpr uint8_t kSavePreset = 2;

}  // namespace

PresetControl::Outcome PresetControl::Load() {
  if (current_ < 0) return Outcome::NothingChosen;
  DeviceModel& model = encoder_.model();
  const auto number = static_cast<uint8_t>(current_);
  if (list_ == List::Presets) {
    if (!model.PresetValid[current_]) return Outcome::Invalid;
    if (encoder_.EncodeAndSend(CommandType::PresetCommand, {kLoadPreset, number}) < 0) {
      return Outcome::NotSent;
    }
    const int32_t mode = model.rec.PvwMode;
    // A PvwMode outside 0..2 records nothing.
    if (mode >= 0 && mode < static_cast<int32_t>(lastLoaded_.size())) lastLoaded_[mode] = current_;
  } else if (encoder_.EncodeAndSend(CommandType::PresetCommand, {kTemplateOperation, number}) < 0) {
    return Outcome::NotSent;
  } else {
    lastTemplate_ = current_;
  }
  encoder_.EncodeAndSend(CommandType::QueryFullState);
  return Outcome::Waiting;
}

PresetControl::Outcome PresetControl::Save() {
  if (current_ < 0) return Outcome::NothingChosen;
  if (!CanSave()) return Outcome::Refused;
  if (encoder_.EncodeAndSend(CommandType::PresetCommand,
                             {kSavePreset, static_cast<uint8_t>(current_)}) < 0) {
    return Outcome::NotSent;
  }
  encoder_.model().PresetValid[current_] = 1;
  return Outcome::Saved;
}

int PresetControl::LastLoaded(int pvwMode) const {
  return pvwMode >= 0 && pvwMode < static_cast<int>(lastLoaded_.size()) ? lastLoaded_[pvwMode] : -1;
}

}  // namespace qv
