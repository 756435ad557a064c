// The control API against the console on the real link library and the
// qvsim program, with real clients: curl for HTTP, a WebSocket for events.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QWebSocket>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "app/ControlApi.h"
#include "app/InputPanel.h"
#include "control/AccessToken.h"
#include "pages/connect/ControlApiBox.h"
#include "pages/connect/ZConnectDlg.h"
#include "support/CurlClient.h"
#include "support/SimConsole.h"

namespace qv {
namespace {

using ApiClient = test::CurlClient;
using test::ProcessUntil;

// The command types as plain ints, the form that Mark, NothingOf, Traced and ReceivedOf are called
// with below.
constexpr int kPresetCommand = static_cast<int>(CommandType::PresetCommand);
constexpr int kSetWindowInput = static_cast<int>(CommandType::SetWindowInput);
constexpr int kSetTestPattern = static_cast<int>(CommandType::SetTestPattern);

// The TCP ports this process listens on, from the kernel's socket tables.
std::set<int> ListeningPorts() {
  // Socket inodes held by this process. Each entry of /proc/self/fd that links to a socket reads
  // as socket:[inode], and the substring drops the 8-character prefix and the closing bracket, so
  // socket:[4711] yields 4711. A link that fails to read leaves ec set and an empty target, which
  // the prefix test skips.
  std::set<std::string> inodes;
  for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    const std::string target = std::filesystem::read_symlink(fd.path(), ec).string();
    if (target.starts_with("socket:[")) inodes.insert(target.substr(8, target.size() - 9));
  }
  std::set<int> ports;
  // Both the IPv4 and the IPv6 tables are read. A table that can't be opened just yields no lines.
  for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
    std::ifstream in(table);
    std::string line;
    std::getline(in, line);  // the column names
    while (std::getline(in, line)) {
      std::istringstream fields(line);
      // The columns are whitespace-separated, in the kernel's order. Only local, state and inode
      // are used.
      std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
      fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >>
          timeout >> inode;
      constexpr const char* kListen = "0A";
      // A row counts only when it is listening and its inode is one of this process's sockets, so
      // listeners of other processes are left out.
      if (state == kListen && inodes.contains(inode)) {
        // The local address ends in the port, in hex, after the colon: 0100007F:1F90 gives 8080.
        ports.insert(std::stoi(local.substr(local.find(':') + 1), nullptr, 16));
      }
    }
  }
  return ports;
}

// Parses without throwing. Text that isn't JSON gives nlohmann's discarded value instead of an
// exception.
nlohmann::json Json(const QByteArray& text) {
  return nlohmann::json::parse(text.toStdString(), nullptr, false);
}

class ControlApiSimTest : public test::SimConsoleTest {
 protected:
  // The config is filled before SetUp opens the API with it: enabled, port 0 so that the system
  // picks a free port, and a fresh token for each test.
  ControlApiSimTest() : api(*window) {
    config.enabled = true;
    config.port = 0;  // any free port
    config.token = control::AccessToken::Generate();
  }
  void SetUp() override {
    // Open reports failure as a non-empty message. An empty one means the server is up, and its
    // real port is then read back for the client.
    ASSERT_TRUE(api.Open(config).isEmpty());
    ASSERT_NE(api.server(), nullptr);
    // The default client carries the right token. Tests that need no token or a wrong one change
    // it with SetToken.
    client =
        std::make_unique<ApiClient>(api.server()->port(), QString::fromStdString(config.token));
  }

  // A WebSocket client of the event feed, with the messages it received.
  struct EventClient {
    QWebSocket socket;
    std::vector<nlohmann::json> messages;
    bool closed = false;
  };
  // Both handlers capture the raw pointer. It stays valid because the EventClient lives on the
  // heap and only the unique_ptr moves. The connections end when the socket inside it is
  // destroyed.
  std::unique_ptr<EventClient> OpenEvents(const QString& token) {
    auto events = std::make_unique<EventClient>();
    EventClient* e = events.get();
    QObject::connect(&e->socket, &QWebSocket::textMessageReceived,
                     [e](const QString& text) { e->messages.push_back(Json(text.toUtf8())); });
    QObject::connect(&e->socket, &QWebSocket::disconnected, [e] { e->closed = true; });
    // The token rides in the query string of a ws URL, on the same port as the HTTP client.
    e->socket.open(client->Url("/api/events?token=" + token, QStringLiteral("ws")));
    return events;
  }

  control::ControlConfig config;
  ControlApi api;
  std::unique_ptr<ApiClient> client;
};

TEST_F(ControlApiSimTest, APresetSavedAndLoadedThroughTheApiReachesTheProcessor) {
  ASSERT_TRUE(Connect());
  // Only commands received after this mark are looked at by the checks below.
  const std::size_t mark = Mark();
  // Preset 4 was never saved: the console's rule refuses it and sends nothing.
  const ApiClient::Reply invalid = client->Post("/api/preset/load", R"({"number": 4})");
  EXPECT_EQ(invalid.status, 409);
  EXPECT_NE(Json(invalid.body)["error"].get<std::string>().find("Preset is Invalid"),
            std::string::npos);
  EXPECT_TRUE(NothingOf(kPresetCommand, mark));
  EXPECT_TRUE(informed.empty());  // no message box for a client's request

  // The save takes its number from the query string here, while the load reads a JSON body, so
  // both forms are exercised.
  EXPECT_EQ(client->Post("/api/preset/save?number=4").status, 200);
  // PresetValid is zero-based, so preset 4 is entry 3. The save is known only once the processor's
  // answer updates the model.
  ASSERT_TRUE(ProcessUntil([&] { return Model().PresetValid[3] != 0; }));
  const ApiClient::Reply loaded = client->Post("/api/preset/load", R"({"number": 4})");
  EXPECT_EQ(loaded.status, 200) << loaded.body.toStdString();
  EXPECT_TRUE(Traced(kPresetCommand, "0103"));  // load, the fourth preset
  // Loading makes the console wait for the processor. The state is read after that wait so that
  // lastLoaded is settled.
  ASSERT_TRUE(ProcessUntil([&] { return !window->waiting().waiting(); }));
  const nlohmann::json state = Json(client->Get("/api/state").body);
  EXPECT_EQ(state["presets"]["lastLoaded"], 4);
  EXPECT_EQ(state["presets"]["valid"][3], true);
  EXPECT_EQ(state["link"]["up"], true);
}

TEST_F(ControlApiSimTest, WithoutTheTokenNothingIsDoneAndNothingIsSent) {
  ASSERT_TRUE(Connect());
  // Each refused request raises one notice. They are gathered here to compare with the log.
  std::vector<QString> notices;
  QObject::connect(&api, &ControlApi::notice,
                   [&](const QString& line) { notices.push_back(line); });
  const std::size_t mark = Mark();
  const QString wrong = QString::fromStdString(control::AccessToken::Generate());
  struct Case {
    const char* what;
    QString headerToken;
    QString target;
  } cases[] = {
      {"no token", "", "/api/route?window=0&input=3"},
      {"wrong bearer", wrong, "/api/route?window=0&input=3"},
      {"wrong query token", "", "/api/route?window=0&input=3&token=" + wrong},
      {"state without token", "", "/api/state"},
  };
  // Each case lacks the token or carries a wrong one, in the header or in the query. /api/state is
  // read with GET; the routes are POSTs.
  for (const Case& c : cases) {
    client->SetToken(c.headerToken);
    const auto reply = c.target == "/api/state" ? client->Get(c.target) : client->Post(c.target);
    EXPECT_EQ(reply.status, 401) << c.what;
  }
  // One notice per refusal, four in all.
  EXPECT_EQ(notices.size(), std::size(cases));
  // Each refusal is in the diagnostics log as well.
  std::set<QString> logged;
  for (const auto& entry : window->core().log().All())
    logged.insert(QString::fromStdString(entry.text));
  // Every notice text must appear verbatim among the diagnostics log entries.
  for (const QString& notice : notices) EXPECT_TRUE(logged.count(notice)) << notice.toStdString();
  EXPECT_TRUE(NothingOf(kSetWindowInput, mark));

  // The event feed closes on a client without the token, before any state.
  const auto events = OpenEvents(wrong);
  // closed is set by the disconnected handler, so this waits for the server to end the connection
  // itself.
  ASSERT_TRUE(ProcessUntil([&] { return events->closed; }));
  EXPECT_TRUE(events->messages.empty());
  // The refused socket is not counted among the server's event clients.
  EXPECT_EQ(api.server()->eventClients(), 0);
}

TEST_F(ControlApiSimTest, BadBodiesAreRefusedWithTheReasonAndSendNothing) {
  ASSERT_TRUE(Connect());
  const std::size_t mark = Mark();
  // Each body is wrong in one way: one byte over 64 KiB of spaces, a field the route doesn't know,
  // window 7 outside 0 to 3, and form text that is not JSON. Each must get 400 and an error text
  // containing the given words.
  const struct {
    const char* target;
    QByteArray body;
    const char* reason;
  } cases[] = {
      {"/api/route", QByteArray(64 * 1024 + 1, ' '), "larger than"},
      {"/api/route", R"({"window": 0, "input": 3, "fade": 1})", "unknown field"},
      {"/api/route", R"({"window": 7, "input": 3})", "from 0 to 3"},
      {"/api/route", "window=0", "one JSON object"},
  };
  for (const auto& c : cases) {
    const ApiClient::Reply reply = client->Post(c.target, c.body);
    EXPECT_EQ(reply.status, 400) << c.reason;
    EXPECT_NE(Json(reply.body)["error"].get<std::string>().find(c.reason), std::string::npos)
        << reply.body.toStdString();
  }
  // None of the refused bodies produced a route command after the mark.
  EXPECT_TRUE(NothingOf(kSetWindowInput, mark));
}

TEST_F(ControlApiSimTest, AnEventClientGetsTheStateThenWhatThePanelRoutes) {
  ASSERT_TRUE(Connect());
  const auto events = OpenEvents(QString::fromStdString(config.token));
  // The first message after opening is a full state snapshot, whose output width matches the
  // model.
  ASSERT_TRUE(ProcessUntil([&] { return !events->messages.empty(); }));
  EXPECT_EQ(events->messages[0]["event"], "state");
  EXPECT_EQ(events->messages[0]["state"]["output"]["width"], Model().rec.HReso);

  // The operator presses a tile of the input panel.
  const int window0 = Model().CurrentWindow;
  // Picks an input the window isn't already showing (3 if it shows 1, else 1), so the press is a
  // real change and produces an event.
  const int tile = Model().rec.Chnl[window0].ChnlInput == 1 ? 3 : 1;
  window->inputPanel().PressTile(tile);
  // Scans every message received so far, since other events may arrive before or after the change.
  const auto routed = [&] {
    for (const nlohmann::json& m : events->messages) {
      if (m["event"] == "change" && m.contains("windows") &&
          m["windows"][window0]["input"] == tile) {
        return true;
      }
    }
    return false;
  };
  EXPECT_TRUE(ProcessUntil(routed));
}

// What changes at the console itself reaches the feed as named events.
TEST_F(ControlApiSimTest, FreezeTestPatternTemplatesAndLocksAreEventsOfTheirOwn) {
  ASSERT_TRUE(Connect());
  const auto events = OpenEvents(QString::fromStdString(config.token));
  ASSERT_TRUE(ProcessUntil([&] { return !events->messages.empty(); }));
  // Waits, through ProcessUntil, until some message with the event name carries the value under
  // the key section.
  const auto got = [&](const char* name, const char* section, const nlohmann::json& value) {
    return ProcessUntil([&] {
      for (const nlohmann::json& m : events->messages) {
        if (m["event"] == name && m[section] == value) return true;
      }
      return false;
    });
  };
  // Each action must succeed over HTTP before its event is looked for.
  ASSERT_EQ(client->Post("/api/freeze", R"({"on": true})").status, 200);
  EXPECT_TRUE(got("freeze", "freeze", true));
  ASSERT_EQ(client->Post("/api/testpattern", R"({"number": 5})").status, 200);
  EXPECT_TRUE(got("testPattern", "testPattern", 5));
  ASSERT_EQ(client->Post("/api/testpattern", R"({"number": 0})").status, 200);
  EXPECT_TRUE(got("testPattern", "testPattern", 0));
  ASSERT_EQ(client->Post("/api/template/load", R"({"number": 2})").status, 200);
  // The template load is announced as templateLoaded, with its number under templates.lastLoaded
  // rather than in a key of its own.
  EXPECT_TRUE(ProcessUntil([&] {
    for (const nlohmann::json& m : events->messages) {
      if (m["event"] == "templateLoaded" && m["templates"]["lastLoaded"] == 2) return true;
    }
    return false;
  }));
  // Loading a template also puts the console into waiting and takes it out again, and both are
  // announced.
  EXPECT_TRUE(got("waiting", "waiting", true));
  EXPECT_TRUE(got("waiting", "waiting", false));
  // The lock is pressed on the shown window's Lock Layer check box, not through the API, so its
  // event comes from the console itself.
  ShowWindow();
  Press(Find(QAccessible::CheckBox, "Lock Layer"));
  EXPECT_TRUE(got("layersLocked", "layersLocked", true));
}

TEST_F(ControlApiSimTest, ActionsRefusedByTheConsoleSayWhy) {
  ASSERT_TRUE(Connect());
  const std::size_t mark = Mark();
  // No TAKE button outside switcher mode.
  const ApiClient::Reply take = client->Post("/api/take");
  EXPECT_EQ(take.status, 409);
  EXPECT_TRUE(NothingOf(static_cast<int>(CommandType::Take), mark));
  // A pattern covers the output: the panel routes nothing.
  ASSERT_EQ(client->Post("/api/testpattern", R"({"number": 5})").status, 200);
  EXPECT_TRUE(Traced(kSetTestPattern, "05"));
  const ApiClient::Reply route = client->Post("/api/route", R"({"window": 0, "input": 3})");
  EXPECT_EQ(route.status, 409);
  // The body of the refusal names the test pattern as the reason.
  EXPECT_NE(route.body.indexOf("test pattern"), -1);
  EXPECT_TRUE(NothingOf(kSetWindowInput, mark));
  // Pattern 0 turns the pattern off again, traced as 00.
  EXPECT_EQ(client->Post("/api/testpattern", R"({"number": 0})").status, 200);
  EXPECT_TRUE(Traced(kSetTestPattern, "00"));
}

// Two clients, each waiting for its answer before the next action, as a
// button panel does: every action reaches the processor once, in each
// client's order. The timed load is bench_control_api's.
TEST_F(ControlApiSimTest, TwoClientsActionsArriveOnceInTheirOrder) {
  ASSERT_TRUE(Connect());
  const std::size_t mark = Mark();
  // A second client on the same port with the same token.
  ApiClient other(api.server()->port(), QString::fromStdString(config.token));
  constexpr int kEach = 20;
  for (int i = 0; i < kEach; ++i) {
    // The calls alternate, and each returns with its status, so neither client sends before its
    // previous action is answered. The patterns run from 1 to 20, and the saves cycle through
    // presets 1 to 10 twice.
    ASSERT_EQ(client->Post("/api/testpattern?number=" + QString::number(i + 1)).status, 200);
    ASSERT_EQ(other.Post("/api/preset/save?number=" + QString::number(i % 10 + 1)).status, 200);
  }
  // Takes only commands after the mark, up to kEach of each type.
  const auto patterns = ReceivedOf(kSetTestPattern, mark, kEach);
  const auto saves = ReceivedOf(kPresetCommand, mark, kEach);
  ASSERT_EQ(patterns.size(), static_cast<std::size_t>(kEach));
  ASSERT_EQ(saves.size(), static_cast<std::size_t>(kEach));
  for (int i = 0; i < kEach; ++i) {
    // Room for two or four hex digits plus the terminating zero. i + 1 stays at or below 20, so
    // the pattern fits.
    char pattern[3], save[5];
    std::snprintf(pattern, sizeof pattern, "%02x", i + 1);
    // The save payload ends in the zero-based preset index: save number 3 (i = 2) is expected to
    // start with 0202.
    std::snprintf(save, sizeof save, "02%02x", i % 10);
    // Position i ties each received command to the i-th request, so the order is checked along
    // with the content. starts_with allows further bytes after the prefix.
    EXPECT_TRUE(patterns[i].payload.starts_with(pattern)) << i << ": " << patterns[i].payload;
    EXPECT_TRUE(saves[i].payload.starts_with(save)) << i << ": " << saves[i].payload;
  }
}

TEST_F(ControlApiSimTest, TheConnectionPageShowsWhereAndATokenToCopy) {
  ShowWindow();
  QAccessibleInterface* page = OpenPage("COMM", PageId::Connection);
  ASSERT_NE(page, nullptr);
  const ControlApiBox& box = window->page<ZConnectDlg>(PageId::Connection).controlApi();
  // The page shows the same address the server reports.
  EXPECT_EQ(box.where(), api.server()->where());
  const QString token = QString::fromStdString(config.token);
  QAccessibleInterface* field = Find(page, QAccessible::EditableText, "Token");
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->text(QAccessible::Value), token);
  // Cleared first, so that only the Copy press can make the clipboard hold the token.
  QGuiApplication::clipboard()->clear();
  Press(Find(page, QAccessible::PushButton, "Copy"));
  EXPECT_TRUE(ProcessUntil([&] { return QGuiApplication::clipboard()->text() == token; }));
}

TEST_F(ControlApiSimTest, TheApiListensOnlyWhileItIsOn) {
  // The fixture's API is open, so its port is among this process's listeners.
  EXPECT_TRUE(ListeningPorts().contains(api.server()->port()));
  const std::set<int> before = ListeningPorts();
  ControlApi off(*window);
  // A default config opens without error yet starts no server, and the set of listening ports
  // stays as it was.
  EXPECT_TRUE(off.Open(control::ControlConfig{}).isEmpty());
  EXPECT_EQ(off.server(), nullptr);
  std::set<int> after = ListeningPorts();
  EXPECT_EQ(after, before);
}

}  // namespace
}  // namespace qv
