// The console on one host of a LAN, its processors on others: linking by
// address and by search, several processors, a chosen adapter that comes
// and goes, cable pulls and processors restarting, and qvctl on the same
// host.
#include <gtest/gtest.h>

#include <QTest>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "SimProcess.h"
#include "TestLan.h"
#include "app/ControlApi.h"
#include "app/InputPanel.h"
#include "control/AccessToken.h"
#include "control/ControlConfig.h"
#include "pages/connect/MachineTileAccessible.h"
#include "pages/connect/MachineTiles.h"
#include "pages/connect/ZConnectDlg.h"
#include "pages/connect/ZSearchMachineDlg.h"
#include "support/ConsoleWindow.h"
#include "support/CurlClient.h"
#include "support/SimTraceFile.h"

namespace qv {
namespace {

using test::ProcessUntil;
using test::TestLan;

// Long enough for the keepalive to notice a pulled cable and for a link to
// reconnect on a loaded machine; they only bound a hang.
constexpr int kLinkChangeMs = 20000;

// Each test starts processors in the network namespaces of a test LAN and keeps them, with their
// trace files, keyed by host name; the console window itself comes from ConsoleWindowTest.
class LanTest : public test::ConsoleWindowTest {
 protected:
  void SetUp() override {
    // The LAN needs network namespaces; without them every test here is skipped rather than
    // failed.
    if (!test::Lan()) GTEST_SKIP() << "no LAN of network namespaces was built";
    if (!test::Lan()->error().empty()) {
      GTEST_SKIP() << "no LAN of network namespaces: " << test::Lan()->error();
    }
  }

  // Starts a processor on `host`, on its address and the usual port;
  // `run` names its trace when a host's processor starts again.
  bool StartProcessor(const std::string& host, int run = 1) {
    const std::string address = TestLan::AddressOf(host);
    auto& processor = processors[host];
    // The old processor on this host is stopped first, since the SimProcess destructor sends
    // SIGTERM and waits, because the new one binds the same address and port.
    processor.reset();
    // Each run gets its own file, for example h3-2.jsonl, so counts taken after a restart see only
    // the new process.
    traces[host] = dir.path() / (host + "-" + std::to_string(run) + ".jsonl");
    processor = std::make_unique<e2e::SimProcess>(
        std::vector<std::string>{"--listen", address, "--port", std::to_string(kDefaultLinkPort),
                                 "--no-preview", "--package-port", "0", "--name", host, "--mac",
                                 "02:51:56:00:00:" + address.substr(address.rfind('.') + 1),
                                 "--trace", traces[host].string()},
        test::Lan()->Namespace(host));
    // running() holds only once the child is alive and has printed the port it listens on.
    return processor->running();
  }

  // The file is reopened on every poll because the simulator keeps appending lines while the test
  // waits.
  bool TraceHolds(const std::string& host, const std::string& text, int ms = 5000) {
    return ProcessUntil(
        [&] {
          std::ifstream in(traces[host]);
          for (std::string line; std::getline(in, line);) {
            if (line.find(text) != std::string::npos) return true;
          }
          return false;
        },
        ms);
  }
  // CountOf takes a single reading and does not wait, so callers poll it inside ProcessUntil or
  // use it once the count has settled.
  std::size_t CountOf(const std::string& host, CommandType type) {
    std::size_t n = 0;
    for (const auto& c : test::ReadTracedCommands(traces[host])) {
      n += c.type == static_cast<int>(type);
    }
    return n;
  }
  // The payload is matched as a prefix, so a caller need only give its leading bytes.
  bool Traced(const std::string& host, CommandType type, const std::string& payloadHex) {
    return ProcessUntil([&] {
      for (const auto& c : test::ReadTracedCommands(traces[host])) {
        if (c.type == static_cast<int>(type) && c.payload.starts_with(payloadHex)) return true;
      }
      return false;
    });
  }

  // A lit lamp alone is not enough: HReso stays 0 until a full state has arrived, and the wait on
  // waiting() lets the rest of the read finish.
  bool Read() {
    return ProcessUntil([&] { return window->linkLamp() && Model().rec.HReso != 0; },
                        kLinkChangeMs) &&
           ProcessUntil([&] { return !window->waiting().waiting(); });
  }

  // Presses an input tile as the mouse does; returns the payload the
  // processor must receive for it.
  std::string RouteAnInput() {
    InputPanel& panel = window->inputPanel();
    // This picks a tile other than the input window 0 now shows, so the click always changes the
    // routing: input 1 leads to tile 3, any other input to tile 1.
    const int tile = Model().rec.Chnl[0].ChnlInput == 1 ? 3 : 1;
    const auto& r = panel.tileLayout().Tile(tile);
    QTest::mouseClick(&panel, Qt::LeftButton, {},
                      QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    // The payload is window 0 followed by the tile as two hex digits, for example "0003" for tile
    // 3; five bytes hold four characters and the terminating NUL.
    char payload[5];
    std::snprintf(payload, sizeof payload, "00%02x", tile);
    return payload;
  }

  ZSearchMachineDlg& OpenSearch() {
    window->ShowPage(ZulanDlg::kConnectionPage, true);
    window->HandlePageRequest(PageRequest::SearchPage, 0);
    return window->page<ZSearchMachineDlg>(PageId::Search);
  }

  // The search's tile of the processor at `ip`, as assistive tools see it.
  QAccessibleInterface* TileOf(ZSearchMachineDlg& search, const std::string& ip) {
    QAccessibleInterface* tiles = QAccessible::queryAccessibleInterface(&search.tiles());
    for (int i = 0; tiles && i < tiles->childCount(); ++i) {
      QAccessibleInterface* tile = tiles->child(i);
      if (tile && tile->role() == QAccessible::Button &&
          tile->text(QAccessible::Name).contains(QString::fromStdString(", " + ip + ","))) {
        return tile;
      }
    }
    return nullptr;
  }

  std::map<std::string, std::unique_ptr<e2e::SimProcess>> processors;
  std::map<std::string, std::filesystem::path> traces;
};

TEST_F(LanTest, LinkedByAddressTheConsoleReadsTheProcessorAndRoutesAnInput) {
  ASSERT_TRUE(StartProcessor("h1"));
  ShowWindow();
  Press(Find(QAccessible::PushButton, "COMM"));
  QAccessibleInterface* address = Await(QAccessible::EditableText, "Destination IP");
  // Leading zeros read as decimal, as the device address is: not octal.
  TypeInto(address, "192.0.2.002");
  ASSERT_TRUE(Read());
  EXPECT_EQ(Model().TargetAddress, 2);
  // The link left by the adapter on the processor's network.
  EXPECT_TRUE(TraceHolds("h1", R"("dir":"link","from":"192.0.2.10")"));
  EXPECT_TRUE(Traced("h1", CommandType::SetWindowInput, RouteAnInput()));
}

TEST_F(LanTest, AnAddressThatIsNotIPv4IsRefusedWithAMessage) {
  ShowWindow();
  Press(Find(QAccessible::PushButton, "COMM"));
  // An octet above 255, letters and a missing last part must each give exactly one message, and no
  // link is ever made.
  for (const char* typed : {"192.0.2.256", "abc.d.e.f", "192.0.2."}) {
    informed.clear();
    TypeInto(Await(QAccessible::EditableText, "Destination IP"), typed);
    ASSERT_EQ(informed.size(), 1u) << typed;
    EXPECT_TRUE(informed[0].contains("is not an IPv4 address")) << typed;
  }
  EXPECT_FALSE(window->linkLamp());
}

class LanSearchTest : public LanTest, public ::testing::WithParamInterface<int> {};

TEST_P(LanSearchTest, ASearchListsEveryProcessorAndConnectsToTheOneChosen) {
  const int count = GetParam();
  std::vector<std::string> ips;
  for (int n = 1; n <= count; ++n) {
    ASSERT_TRUE(StartProcessor("h" + std::to_string(n)));
    ips.push_back(TestLan::AddressOf("h" + std::to_string(n)));
  }
  ShowWindow();
  ZSearchMachineDlg& search = OpenSearch();
  Press(Find(QAccessible::PushButton, "SEARCH"));
  const auto online = [&] {
    int n = 0;
    for (const auto& m : search.machines().entries()) n += m.online;
    return n;
  };
  // A second after the first answer the console links to every one.
  ASSERT_TRUE(ProcessUntil([&] { return online() == count; }, kLinkChangeMs));
  ASSERT_EQ(search.machines().entries().size(), static_cast<std::size_t>(count));
  for (const auto& m : search.machines().entries()) EXPECT_EQ(m.adapter, "eth0") << m.ip;
  EXPECT_EQ(Model().rec.HReso, 0);  // several found: nothing read until one is chosen

  QAccessibleInterface* chosen = TileOf(search, ips.back());
  ASSERT_NE(chosen, nullptr);
  EXPECT_TRUE(chosen->text(QAccessible::Name).endsWith(", ONLINE"));
  EXPECT_EQ(chosen->text(QAccessible::Description), "eth0");
  // The action is the one an assistive tool would take, not a mouse click.
  chosen->actionInterface()->doAction(MachineTileAccessible::ActivateAction());
  ASSERT_TRUE(Read());
  EXPECT_EQ(Model().TargetAddress, 1 + count);
  EXPECT_TRUE(chosen->state().checked);
  // Only the chosen processor is read, even though the console is linked to every processor it
  // found.
  EXPECT_EQ(CountOf("h" + std::to_string(count), CommandType::QueryFullState), 1u);
  EXPECT_EQ(CountOf("h1", CommandType::QueryFullState), 0u);
  EXPECT_TRUE(Traced("h" + std::to_string(count), CommandType::SetWindowInput, RouteAnInput()));
}

INSTANTIATE_TEST_SUITE_P(TwoAndThree, LanSearchTest, ::testing::Values(2, 3));

TEST_F(LanTest, TheOnlyProcessorFoundIsReadWithoutAClick) {
  ASSERT_TRUE(StartProcessor("h2"));
  // With only one processor found the read starts on its own; 3 is the last number of h2's
  // 192.0.2.3.
  OpenSearch().Search();
  ASSERT_TRUE(Read());
  EXPECT_EQ(Model().TargetAddress, 3);
  EXPECT_TRUE(TraceHolds("h2", R"("dir":"search","from":"192.0.2.10")"));
}

TEST_F(LanTest, OnASerialLineTheProcessorsASearchLinkedLetGo) {
  ASSERT_TRUE(StartProcessor("h2"));
  ZSearchMachineDlg& search = OpenSearch();
  search.Search();
  ASSERT_TRUE(Read());
  // A processor on a serial line beside the console.
  const std::string tty = (dir.path() / "ttyQV0").string();
  e2e::SimProcess serial({"--listen", "127.0.0.1", "--port", "0", "--no-discovery", "--no-preview",
                          "--package-port", "0", "--serial", tty});
  ASSERT_TRUE(serial.running());
  ZConnectDlg& page = window->page<ZConnectDlg>(PageId::Connection);
  // The pty must be offered as an available port before OpenSerial can choose it.
  page.PortsChanged({tty});
  page.OpenSerial();
  // Opening the serial line closes the network links the search made; the checks below look for an
  // empty list, the logged close and NetworkMode 0.
  ASSERT_TRUE(page.control().serialOpen());
  // Its link closed, the network processor's comings and goings can no
  // longer turn the serial line's lamp off or start reads over it.
  EXPECT_TRUE(search.machines().entries().empty());
  bool closed = false;
  for (const auto& entry : window->core().log().All()) closed |= entry.text == "close 192.0.2.3";
  EXPECT_TRUE(closed);
  ASSERT_TRUE(ProcessUntil([&] { return !window->waiting().waiting(); }));
  EXPECT_TRUE(window->linkLamp());
  EXPECT_EQ(Model().NetworkMode, 0);
}

TEST_F(LanTest, AMultiMachineTakeReachesEveryProcessorFound) {
  for (const char* host : {"h1", "h2", "h3"}) ASSERT_TRUE(StartProcessor(host));
  ZSearchMachineDlg& search = OpenSearch();
  search.Search();
  ASSERT_TRUE(ProcessUntil(
      [&] {
        int n = 0;
        for (const auto& m : search.machines().entries()) n += m.online;
        return n == 3;
      },
      kLinkChangeMs));
  const auto& entries = search.machines().entries();
  const auto first = std::find_if(entries.begin(), entries.end(),
                                  [](const auto& m) { return m.ip == "192.0.2.2"; });
  ASSERT_NE(first, entries.end());
  search.Connect(static_cast<int>(first - entries.begin()), true);
  ASSERT_TRUE(Read());
  // The preview mode is set and acknowledged before the TAKE, which the wait below makes sure of.
  Model().rec.PvwMode = 1;
  window->core().encoder().EncodeAndSend(CommandType::SetPvwMode);
  ASSERT_TRUE(
      ProcessUntil([&] { return !window->waiting().waiting() && Model().rec.PvwMode == 1; }));
  Model().MultiMachine = 1;  // the switcher page's multi-machine switch
  window->Take();
  for (const char* host : {"h1", "h2", "h3"}) {
    EXPECT_TRUE(Traced(host, CommandType::Take, "01")) << host;
  }
  // Without it, TAKE goes to the target alone.
  Model().MultiMachine = 0;
  // The first TAKE's wait must clear before the second is sent, or the two would overlap.
  ProcessUntil([&] { return !window->waiting().waiting(); });
  window->Take();
  EXPECT_TRUE(ProcessUntil([&] { return CountOf("h1", CommandType::Take) == 2; }));
  EXPECT_EQ(CountOf("h2", CommandType::Take), 1u);
}

TEST_F(LanTest, AChosenAdapterCarriesTheSearchAndTheLink) {
  ASSERT_TRUE(StartProcessor("h1"));
  ASSERT_TRUE(StartProcessor("h4"));
  ZSearchMachineDlg& search = OpenSearch();
  const auto& entries = search.adapters().entries();
  const auto venue = std::find_if(entries.begin(), entries.end(), [](const auto& e) {
    return e.kind == AdapterChoice::Entry::Kind::Adapter && e.adapter.name == "eth1";
  });
  ASSERT_NE(venue, entries.end());
  search.ChooseAdapter(static_cast<int>(venue - entries.begin()));
  search.Search();
  ASSERT_TRUE(Read());
  EXPECT_EQ(Model().TargetAddress, 2);
  ASSERT_EQ(search.machines().entries().size(), 1u);
  EXPECT_EQ(search.machines().entries()[0].ip, "198.51.100.2");
  EXPECT_EQ(search.machines().entries()[0].adapter, "eth1");
  EXPECT_TRUE(TraceHolds("h4", R"("dir":"link","from":"198.51.100.10")"));
  // A short bound, since a check expected to fail uses up its whole wait.
  EXPECT_FALSE(TraceHolds("h1", R"("dir":"search")", 300));
}

TEST_F(LanTest, AChosenAdapterThatGoesIsReportedAndLinksFollowTheRoutingTable) {
  ASSERT_TRUE(StartProcessor("h1"));
  ZSearchMachineDlg& search = OpenSearch();
  // The index is looked up again each time, since the adapter list can change between calls.
  const auto eth1 = [&] {
    const auto& entries = search.adapters().entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (entries[i].adapter.name == "eth1") return static_cast<int>(i);
    }
    return -1;
  };
  ASSERT_GE(eth1(), 0);
  search.ChooseAdapter(eth1());
  ASSERT_EQ(search.adapters().local(), TestLan::kConsoleB);

  // Removing console B's address takes eth1 away; the chosen entry stays selected, now marked
  // Gone, with no local address.
  ASSERT_TRUE(test::Lan()->RemoveConsoleB());  // the USB adapter is pulled out
  ASSERT_TRUE(ProcessUntil([&] { return search.status().contains("is gone"); }));
  EXPECT_EQ(search.adapters().local(), "");
  EXPECT_EQ(
      search.adapters().entries()[static_cast<std::size_t>(search.adapters().selected())].kind,
      AdapterChoice::Entry::Kind::Gone);
  bool logged = false;
  for (const auto& entry : window->core().log().All()) {
    logged |= entry.text.find("eth1 198.51.100.10 is gone") != std::string::npos;
  }
  EXPECT_TRUE(logged);
  // A processor on the other network is still reached, by the routing table.
  window->ConnectTo("192.0.2.2", kDefaultLinkPort);
  ASSERT_TRUE(Read());

  ASSERT_TRUE(test::Lan()->RestoreConsoleB());
  // A new adapter may come up in steps; the choice follows to the last.
  EXPECT_TRUE(ProcessUntil([&] {
    return search.status().contains("is back") && search.adapters().local() == TestLan::kConsoleB;
  }));
}

TEST_F(LanTest, AfterACablePullTheConsoleLinksReadsAndRoutesAgainWithoutAClick) {
  ASSERT_TRUE(StartProcessor("h1"));
  // Port 0 lets the system pick any free port; Open returns an empty string on success.
  ControlApi api(*window);
  control::ControlConfig config;
  config.enabled = true;
  config.port = 0;  // any free port
  config.token = control::AccessToken::Generate();
  ASSERT_TRUE(api.Open(config).isEmpty());
  test::CurlClient client(api.server()->port(), QString::fromStdString(config.token));
  // The REST state is checked alongside the lamp, so both views of the link are tested.
  const auto linkUp = [&] {
    const auto state = nlohmann::json::parse(client.Get("/api/state").body.toStdString());
    return state["link"]["up"] == true;
  };
  window->ConnectTo("192.0.2.2", kDefaultLinkPort);
  ASSERT_TRUE(Read());
  EXPECT_TRUE(linkUp());
  // The number of reads before the pull is kept so the read made after reconnecting can be told
  // apart from it.
  const std::size_t reads = CountOf("h1", CommandType::QueryFullState);

  ASSERT_TRUE(test::Lan()->Pull("h1"));
  ASSERT_TRUE(ProcessUntil([&] { return !window->linkLamp(); }, kLinkChangeMs));
  EXPECT_FALSE(linkUp());
  // What the operator or a button panel does meanwhile is refused, not sent
  // later, and the log says so.
  EXPECT_EQ(client.Post("/api/route?window=0&input=3").status, 503);
  RouteAnInput();
  bool refused = false;
  for (const auto& entry : window->core().log().All()) {
    refused |= entry.text.find("not sent: no link") != std::string::npos;
  }
  EXPECT_TRUE(refused);

  ASSERT_TRUE(test::Lan()->Plug("h1"));
  // A new full read, as well as a lit lamp, shows the console really linked again without any
  // action by the user.
  ASSERT_TRUE(ProcessUntil(
      [&] { return CountOf("h1", CommandType::QueryFullState) > reads && window->linkLamp(); },
      kLinkChangeMs));
  ASSERT_TRUE(ProcessUntil([&] { return !window->waiting().waiting(); }));
  EXPECT_TRUE(linkUp());
  EXPECT_TRUE(Traced("h1", CommandType::SetWindowInput, RouteAnInput()));
  EXPECT_EQ(client.Post("/api/route?window=0&input=3").status, 200);
  EXPECT_TRUE(Traced("h1", CommandType::SetWindowInput, "0003"));
}

TEST_F(LanTest, AProcessorRestartedOnItsHostIsLinkedAndReadAgain) {
  ASSERT_TRUE(StartProcessor("h3"));
  window->ConnectTo("192.0.2.4", kDefaultLinkPort);
  ASSERT_TRUE(Read());
  processors["h3"]->Kill();
  ASSERT_TRUE(ProcessUntil([&] { return !window->linkLamp(); }, kLinkChangeMs));
  // Run 2 writes a fresh trace, so exactly one full read must appear in it.
  ASSERT_TRUE(StartProcessor("h3", 2));
  ASSERT_TRUE(ProcessUntil(
      [&] { return window->linkLamp() && CountOf("h3", CommandType::QueryFullState) == 1; },
      kLinkChangeMs));
  ASSERT_TRUE(ProcessUntil([&] { return !window->waiting().waiting(); }));
  EXPECT_TRUE(Traced("h3", CommandType::SetWindowInput, RouteAnInput()));
}

TEST_F(LanTest, QvctlSearchListsTheProcessorsOfEveryAdapterAndNotTheOnesOutsideIt) {
  // h1 and h2 sit on eth0, h4 on eth1, and "off" is set up for another network.
  for (const char* host : {"h1", "h2", "h4", "off"}) ASSERT_TRUE(StartProcessor(host));
  // A processor on the console's own computer hears its broadcasts too: it is
  // listed as asked directly, and nothing calls it out of the network.
  e2e::SimProcess here({"--listen", "127.0.0.1", "--port", std::to_string(kDefaultLinkPort),
                        "--no-preview", "--package-port", "0", "--name", "here"});
  ASSERT_TRUE(here.running());
  // The outside answer is reported only on standard error, which is why --verbose is given.
  const e2e::ProgramResult all = e2e::RunProgram(QV_CTL_PATH, {"--verbose", "search"});
  EXPECT_EQ(all.exitCode, 0) << all.err;
  EXPECT_NE(all.out.find("eth0 192.0.2.10:\n  192.0.2.2  02:51:56:00:00:02  h1\n"
                         "  192.0.2.3  02:51:56:00:00:03  h2\n"),
            std::string::npos)
      << all.out;
  EXPECT_NE(all.out.find("eth1 198.51.100.10:\n  198.51.100.2  02:51:56:00:00:02  h4\n"),
            std::string::npos)
      << all.out;
  EXPECT_NE(all.out.find("asked directly (this computer, --target):\n"
                         "  127.0.0.1  02:51:56:00:00:01  here\n"),
            std::string::npos)
      << all.out;
  // Set up for another network, its answer cannot be followed by a link.
  EXPECT_EQ(all.out.find("203.0.113.5"), std::string::npos) << all.out;
  EXPECT_NE(all.err.find("203.0.113.5 answered on eth0 192.0.2.10 from outside"), std::string::npos)
      << all.err;
  // The local processor answers as well, but it is not reported as an outsider.
  EXPECT_EQ(all.err.find("127.0.0.1 answered"), std::string::npos) << all.err;

  // --local limits the search to the adapter with that address, so only eth1's processor is
  // listed.
  const e2e::ProgramResult one =
      e2e::RunProgram(QV_CTL_PATH, {"--local", TestLan::kConsoleB, "search"});
  EXPECT_EQ(one.out, "eth1 198.51.100.10:\n  198.51.100.2  02:51:56:00:00:02  h4\n") << one.err;
  // An address that no adapter holds makes qvctl exit with code 1 and a message.
  const e2e::ProgramResult gone =
      e2e::RunProgram(QV_CTL_PATH, {"--local", "203.0.113.99", "search"});
  EXPECT_EQ(gone.exitCode, 1);
  EXPECT_NE(gone.err.find("no usable adapter has the address 203.0.113.99"), std::string::npos)
      << gone.err;

  // Window 0, input 3 is sent as payload "0003" to h4 across eth1.
  const e2e::ProgramResult route =
      e2e::RunProgram(QV_CTL_PATH, {"--host", "198.51.100.2", "route", "0", "3"});
  EXPECT_EQ(route.exitCode, 0) << route.err;
  EXPECT_TRUE(Traced("h4", CommandType::SetWindowInput, "0003"));
}

}  // namespace
}  // namespace qv
