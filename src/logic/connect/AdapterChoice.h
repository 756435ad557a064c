#pragma once
// Which of the computer's adapters links and searches leave by, as the
// search page offers it: every adapter (the routing table picks one for each
// link, a search asks on all of them), or the one the operator chose. The
// list follows adapters coming and going; a chosen adapter that goes is kept
// as the choice, shown gone, and links follow the routing table until it
// comes back.

#include <optional>
#include <string>
#include <vector>

#include "comm/NetworkAdapter.h"

namespace qv {

class AdapterChoice {
 public:
  struct Entry {
    enum class Kind { NotAvailable, Every, Adapter, Gone };
    Kind kind = Kind::NotAvailable;
    comm::NetworkAdapter adapter;  // Adapter and Gone
  };
  // What the page must do after a call.
  struct Effects {
    bool listChanged = false;
    // CommSetLocalAddress with `local` ("" for the routing table).
    bool localChanged = false;
    std::string local;
    // The chosen adapter went, or came back: tell the operator.
    std::optional<comm::NetworkAdapter> gone;
    std::optional<comm::NetworkAdapter> back;
  };

  // "N/A" alone until the first Refresh.
  AdapterChoice() { Rebuild(); }

  const std::vector<Entry>& entries() const { return entries_; }
  int selected() const { return selected_; }
  // The address links bind to now; "" for none.
  std::string local() const;
  const std::optional<comm::NetworkAdapter>& chosen() const { return chosen_; }

  // The system's usable adapters now.
  Effects Refresh(std::vector<comm::NetworkAdapter> usable);
  // The operator chose entry `index`.
  Effects Choose(int index);

 private:
  bool ChosenPresent() const;
  void Rebuild();

  std::vector<comm::NetworkAdapter> usable_;
  std::optional<comm::NetworkAdapter> chosen_;
  std::vector<Entry> entries_;
  int selected_ = 0;
};

}  // namespace qv
