/*
 * Keeps the operator's adapter choice next to the system's current usable adapters, and rebuilds
 * the drop-down entries from both. Refresh and Choose each compare local() before and after their
 * change, so the page learns whether links must rebind. Each ends with Rebuild, so entries_ and
 * selected_ match the new state. A chosen adapter stays chosen while absent and is listed as a
 * Gone entry.
 */
#include "logic/connect/AdapterChoice.h"

#include <algorithm>

namespace qv {

bool AdapterChoice::ChosenPresent() const {
  return chosen_ && std::find(usable_.begin(), usable_.end(), *chosen_) != usable_.end();
}

std::string AdapterChoice::local() const {
  return ChosenPresent() ? chosen_->AddressText() : std::string();
}

void AdapterChoice::Rebuild() {
  entries_.clear();
  selected_ = 0;
  // A remembered choice keeps the list open even with nothing usable, so that it can be shown
  // gone.
  if (usable_.empty() && !chosen_) {
    entries_.push_back({Entry::Kind::NotAvailable, {}});
    return;
  }
  entries_.push_back({Entry::Kind::Every, {}});
  for (const comm::NetworkAdapter& adapter : usable_) {
    // Entry 0 is Every, so the chosen adapter as the second usable one is entry 2.
    if (chosen_ && adapter == *chosen_) selected_ = static_cast<int>(entries_.size());
    entries_.push_back({Entry::Kind::Adapter, adapter});
  }
  if (chosen_ && !ChosenPresent()) {
    selected_ = static_cast<int>(entries_.size());
    entries_.push_back({Entry::Kind::Gone, *chosen_});
  }
}

AdapterChoice::Effects AdapterChoice::Refresh(std::vector<comm::NetworkAdapter> usable) {
  Effects effects;
  const bool wasPresent = ChosenPresent();
  const std::string before = local();
  effects.listChanged = usable != usable_;
  usable_ = std::move(usable);
  const bool present = ChosenPresent();
  // gone and back report only a change of presence, never an adapter that stays missing.
  if (chosen_ && wasPresent && !present) effects.gone = chosen_;
  if (chosen_ && !wasPresent && present) effects.back = chosen_;
  effects.local = local();
  effects.localChanged = effects.local != before;
  Rebuild();
  return effects;
}

AdapterChoice::Effects AdapterChoice::Choose(int index) {
  Effects effects;
  if (index < 0 || index >= static_cast<int>(entries_.size())) return effects;
  const Entry entry = entries_[static_cast<std::size_t>(index)];
  if (entry.kind == Entry::Kind::NotAvailable || entry.kind == Entry::Kind::Gone) return effects;
  const std::string before = local();
  if (entry.kind == Entry::Kind::Every) {
    chosen_.reset();
  } else {
    chosen_ = entry.adapter;
  }
  effects.local = local();
  effects.localChanged = effects.local != before;
  effects.listChanged = true;
  Rebuild();
  return effects;
}

}  // namespace qv
