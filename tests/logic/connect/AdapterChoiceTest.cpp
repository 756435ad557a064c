#include "logic/connect/AdapterChoice.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

using Kind = AdapterChoice::Entry::Kind;

comm::NetworkAdapter Adapter(const char* name, const char* address) {
  return {name, *comm::NetworkAdapter::ParseDotted(address), 0xFFFFFF00};
}

std::vector<Kind> Kinds(const AdapterChoice& choice) {
  std::vector<Kind> kinds;
  for (const auto& e : choice.entries()) kinds.push_back(e.kind);
  return kinds;
}

const comm::NetworkAdapter kShow = Adapter("eth0", "192.0.2.10");
const comm::NetworkAdapter kVenue = Adapter("eth1", "198.51.100.10");

TEST(AdapterChoice, WithNoAdapterChosenTheRoutingTableDecides) {
  AdapterChoice choice;
  EXPECT_EQ(Kinds(choice), (std::vector<Kind>{Kind::NotAvailable}));
  AdapterChoice::Effects e = choice.Refresh({});
  EXPECT_FALSE(e.localChanged);
  EXPECT_EQ(Kinds(choice), (std::vector<Kind>{Kind::NotAvailable}));

  e = choice.Refresh({kShow, kVenue});
  EXPECT_TRUE(e.listChanged);
  EXPECT_FALSE(e.localChanged);
  EXPECT_EQ(Kinds(choice), (std::vector<Kind>{Kind::Every, Kind::Adapter, Kind::Adapter}));
  EXPECT_EQ(choice.selected(), 0);
  EXPECT_EQ(choice.local(), "");
  EXPECT_FALSE(choice.Choose(0).localChanged);
  // Nothing to choose behind "N/A".
  AdapterChoice none;
  EXPECT_FALSE(none.Choose(0).listChanged);
  EXPECT_FALSE(none.Choose(7).listChanged);
}

TEST(AdapterChoice, AChosenAdapterThatGoesIsShownGoneAndLinksFollowTheRoutingTableUntilItIsBack) {
  AdapterChoice choice;
  choice.Refresh({kShow, kVenue});
  AdapterChoice::Effects e = choice.Choose(2);
  EXPECT_TRUE(e.localChanged);
  EXPECT_EQ(e.local, "198.51.100.10");
  EXPECT_EQ(choice.selected(), 2);

  // Another adapter coming keeps the choice where it is.
  e = choice.Refresh({Adapter("usb0", "203.0.113.10"), kShow, kVenue});
  EXPECT_FALSE(e.localChanged);
  EXPECT_EQ(choice.entries()[static_cast<std::size_t>(choice.selected())].adapter, kVenue);

  e = choice.Refresh({kShow});  // the venue cable is pulled
  EXPECT_TRUE(e.localChanged);
  EXPECT_EQ(e.local, "");
  ASSERT_TRUE(e.gone);
  EXPECT_EQ(*e.gone, kVenue);
  EXPECT_EQ(Kinds(choice), (std::vector<Kind>{Kind::Every, Kind::Adapter, Kind::Gone}));
  EXPECT_EQ(choice.selected(), 2);
  EXPECT_FALSE(choice.Choose(2).listChanged);  // a gone adapter cannot be chosen again
  EXPECT_FALSE(choice.Refresh({kShow}).gone);  // told once

  e = choice.Refresh({kShow, kVenue});
  EXPECT_TRUE(e.localChanged);
  EXPECT_EQ(e.local, "198.51.100.10");
  ASSERT_TRUE(e.back);
  EXPECT_EQ(Kinds(choice), (std::vector<Kind>{Kind::Every, Kind::Adapter, Kind::Adapter}));

  // Same name, another address (a new lease): not the adapter chosen.
  e = choice.Refresh({kShow, Adapter("eth1", "198.51.100.77")});
  EXPECT_TRUE(e.gone);
  EXPECT_EQ(choice.local(), "");

  // Back to every adapter: the gone choice is forgotten.
  e = choice.Choose(0);
  EXPECT_TRUE(e.listChanged);
  EXPECT_FALSE(choice.chosen());
  EXPECT_EQ(Kinds(choice), (std::vector<Kind>{Kind::Every, Kind::Adapter, Kind::Adapter}));
  // With nothing usable left the choice still shows what was chosen.
  choice.Choose(1);
  choice.Refresh({});
  EXPECT_EQ(Kinds(choice), (std::vector<Kind>{Kind::Every, Kind::Gone}));
}

}  // namespace
}  // namespace qv
