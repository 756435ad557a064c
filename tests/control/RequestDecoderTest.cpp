/*
 * Tests for RequestDecoder::Decode, which turns a method, path, body and query map into either an
 * Action alternative or a refusal Outcome carrying an HTTP status and a reason. The helpers split
 * the Result: Refusal pulls out the Outcome, and ActionOf pulls out one expected action type or
 * fails the test. Preset and template numbers given from 1 become zero-based, while windows,
 * inputs, patterns and modes pass through unchanged. Fields may come from the JSON body or the
 * query, but each field only once.
 */
#include "control/RequestDecoder.h"

#include <gtest/gtest.h>

#include <string>

namespace qv::control {
namespace {

using Query = RequestDecoder::Query;

// Returns a default Outcome when the result is an action, so reading status or reason after a
// success does not throw.
Outcome Refusal(const RequestDecoder::Result& result) {
  const auto* outcome = std::get_if<Outcome>(&result);
  return outcome ? *outcome : Outcome{};
}

// Records a failure and returns a default T for a refusal or a different action, so the caller's
// checks still run. The message holds the refusal reason, which is empty when the action was of
// the wrong type.
template <typename T>
T ActionOf(const RequestDecoder::Result& result) {
  const auto* action = std::get_if<Action>(&result);
  if (!action || !std::holds_alternative<T>(*action)) {
    ADD_FAILURE() << "not the action expected; refused: " << Refusal(result).reason;
    return T{};
  }
  return std::get<T>(*action);
}

// Most paths take POST, so this fills in the method and defaults to no query.
RequestDecoder::Result Post(std::string_view path, std::string_view body, const Query& query = {}) {
  return RequestDecoder::Decode("POST", path, body, query);
}

TEST(RequestDecoderTest, NumbersAreTheOperatorsAndBecomeTheConsolesOwn) {
  // Preset 1 becomes 0 and preset 10 becomes 9: the operator's number minus one.
  EXPECT_EQ(ActionOf<LoadPreset>(Post("/api/preset/load", R"({"number": 1})")).preset, 0);
  EXPECT_EQ(ActionOf<SavePreset>(Post("/api/preset/save", R"({"number": 10})")).preset, 9);
  EXPECT_EQ(ActionOf<LoadTemplate>(Post("/api/template/load", R"({"number": 3})")).number, 2);
  const auto route = ActionOf<Route>(Post("/api/route", R"({"window": 3, "input": 11})"));
  EXPECT_EQ(route.window, 3);
  EXPECT_EQ(route.input, 11);
  // "pip" names the window for SwitchLayer, and pip 2 stays window 2.
  const auto layer = ActionOf<SwitchLayer>(Post("/api/layer", R"({"pip": 2, "on": false})"));
  EXPECT_EQ(layer.window, 2);
  EXPECT_FALSE(layer.on);
  EXPECT_EQ(ActionOf<RunTestPattern>(Post("/api/testpattern", R"({"number": 0})")).number, 0);
  EXPECT_EQ(ActionOf<SetSwitcherMode>(Post("/api/switcher", R"({"mode": 2})")).mode, 2);
  EXPECT_TRUE(ActionOf<Freeze>(Post("/api/freeze", R"({"on": true})")).on);
  // An empty body and "{}" decode alike for an action with no fields.
  ActionOf<Take>(Post("/api/take", ""));
  ActionOf<Take>(Post("/api/take", "{}"));
  ActionOf<ReadProcessor>(Post("/api/read", ""));
  // GET /api/state refuses other parameters, but it still lets the token through.
  ActionOf<GetState>(RequestDecoder::Decode("GET", "/api/state", "", {{"token", "x"}}));
}

TEST(RequestDecoderTest, QueryParametersStandForTheBody) {
  const auto route = ActionOf<Route>(Post("/api/route", "", {{"window", "1"}, {"input", "4"}}));
  EXPECT_EQ(route.window, 1);
  EXPECT_EQ(route.input, 4);
  EXPECT_TRUE(ActionOf<Freeze>(Post("/api/freeze", "", {{"on", "true"}})).on);
  // Query switches take text such as "true" and "0"; "yes" is refused below.
  EXPECT_FALSE(ActionOf<Freeze>(Post("/api/freeze", "", {{"on", "0"}})).on);
  // The token is the server's business, not a field.
  EXPECT_EQ(
      ActionOf<LoadPreset>(Post("/api/preset/load", "", {{"number", "2"}, {"token", "t"}})).preset,
      1);
  // Body and query together, each field once.
  const auto mixed = ActionOf<SwitchLayer>(Post("/api/layer", R"({"pip": 1})", {{"on", "1"}}));
  EXPECT_EQ(mixed.window, 1);
  EXPECT_TRUE(mixed.on);
}

TEST(RequestDecoderTest, ConnectTakesAnAddressAndAnOptionalPort) {
  const auto plain = ActionOf<Connect>(Post("/api/connect", R"({"host": "192.168.0.10"})"));
  EXPECT_EQ(plain.host, "192.168.0.10");
  // Without a port, Connect takes 61213.
  EXPECT_EQ(plain.port, 61213);
  const auto named =
      ActionOf<Connect>(Post("/api/connect", "", {{"host", "10.0.0.2"}, {"port", "7000"}}));
  EXPECT_EQ(named.host, "10.0.0.2");
  EXPECT_EQ(named.port, 7000);
}

// One refusal: the request parts, the status expected, and a part the reason must contain.
struct BadCase {
  const char* what;
  const char* method;
  const char* path;
  std::string body;
  Query query;
  int status;
  const char* reason;  // a part of the reason given
};

// The cases give the ranges Decode enforces: presets 1 to 10, windows 0 to 3, inputs 0 to 11, pips
// 1 to 3, patterns 0 to 111, modes 0 to 2 and ports 1 to 65535. Numbers must be whole JSON
// integers and switches must be true or false. Hosts must be IPv4 addresses. A value as large as
// 18446744073709551615 gets the range message, not a parse error.
TEST(RequestDecoderTest, WhatTheApiDoesNotDocumentIsRefusedWithAReason) {
  const BadCase cases[] = {
      {"unknown path", "POST", "/api/nothing", "", {}, 404, "no such path"},
      {"state by POST", "POST", "/api/state", "", {}, 405, "takes GET"},
      {"action by GET", "GET", "/api/take", "", {}, 405, "takes POST"},
      {"body over 64 KiB", "POST", "/api/take", std::string(64 * 1024 + 1, ' '), {}, 400, "larger"},
      {"not JSON", "POST", "/api/take", "{", {}, 400, "one JSON object"},
      {"JSON array", "POST", "/api/take", "[1]", {}, 400, "one JSON object"},
      {"unknown field", "POST", "/api/take", R"({"now": true})", {}, 400, "unknown field \"now\""},
      {"unknown parameter", "POST", "/api/read", "", {{"x", "1"}}, 400, "unknown field \"x\""},
      {"state parameter", "GET", "/api/state", "", {{"x", "1"}}, 400, "unknown field"},
      {"state body", "GET", "/api/state", "{}", {}, 400, "no body"},
      {"missing number", "POST", "/api/preset/load", "{}", {}, 400, "\"number\" is missing"},
      {"preset 0", "POST", "/api/preset/load", R"({"number": 0})", {}, 400, "from 1 to 10"},
      {"preset 11", "POST", "/api/preset/save", R"({"number": 11})", {}, 400, "from 1 to 10"},
      {"preset huge",
       "POST",
       "/api/preset/load",
       R"({"number": 18446744073709551615})",
       {},
       400,
       "from 1 to 10"},
      {"preset fraction",
       "POST",
       "/api/preset/load",
       R"({"number": 1.5})",
       {},
       400,
       "whole number"},
      {"preset as text", "POST", "/api/preset/load", R"({"number": "1"})", {}, 400, "whole number"},
      {"preset as bool",
       "POST",
       "/api/preset/load",
       R"({"number": true})",
       {},
       400,
       "whole number"},
      {"window 4", "POST", "/api/route", R"({"window": 4, "input": 0})", {}, 400, "from 0 to 3"},
      {"input -1", "POST", "/api/route", R"({"window": 0, "input": -1})", {}, 400, "from 0 to 11"},
      {"pip 0", "POST", "/api/layer", R"({"pip": 0, "on": true})", {}, 400, "from 1 to 3"},
      {"on as number", "POST", "/api/layer", R"({"pip": 1, "on": 1})", {}, 400, "true or false"},
      {"pattern 112", "POST", "/api/testpattern", R"({"number": 112})", {}, 400, "from 0 to 111"},
      {"mode 3", "POST", "/api/switcher", R"({"mode": 3})", {}, 400, "from 0 to 2"},
      {"query number text", "POST", "/api/switcher", "", {{"mode", "1x"}}, 400, "whole number"},
      {"query number overflow",
       "POST",
       "/api/switcher",
       "",
       {{"mode", "99999999999999999999"}},
       400,
       "whole number"},
      {"query switch", "POST", "/api/freeze", "", {{"on", "yes"}}, 400, "true or false"},
      {"given twice",
       "POST",
       "/api/switcher",
       R"({"mode": 1})",
       {{"mode", "1"}},
       400,
       "given twice"},
      {"host with a slash", "POST", "/api/connect", R"({"host": "a/b"})", {}, 400, "IPv4 address"},
      {"empty host", "POST", "/api/connect", "", {{"host", ""}}, 400, "IPv4 address"},
      {"host number", "POST", "/api/connect", R"({"host": 1})", {}, 400, "IPv4 address"},
      {"host name", "POST", "/api/connect", R"({"host": "wall-1"})", {}, 400, "IPv4 address"},
      {"port 0",
       "POST",
       "/api/connect",
       R"({"host": "10.0.0.1", "port": 0})",
       {},
       400,
       "from 1 to 65535"},
  };
  // Only a part of each reason is checked, so wording may grow around it. The case name tags any
  // failure.
  for (const BadCase& c : cases) {
    const Outcome refused = Refusal(RequestDecoder::Decode(c.method, c.path, c.body, c.query));
    EXPECT_EQ(refused.status, c.status) << c.what;
    EXPECT_NE(refused.reason.find(c.reason), std::string::npos) << c.what << ": " << refused.reason;
  }
}

}  // namespace
}  // namespace qv::control
