/*
 * Decodes control API requests from a table. Paths lists each POST path with its field rules and a
 * function that builds the Action from checked values. Decode finds the path, parses the JSON body
 * and then the query parameters, passing each field through AddField. AddField refuses unknown or
 * repeated names and checks type and range with the ValueOf overload for that source. Body and
 * query fill one Values map. Only after every field passes are required fields checked and make
 * called, so make may read values without further checks.
 */
#include "control/RequestDecoder.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <functional>
#include <map>
#include <optional>

#include "link/CommLink.h"
#include "link/DeviceModel.h"
#include "link/InputCode.h"
#include "logic/connect/ConnectionControl.h"
#include "logic/testpattern/TestPatternControl.h"

namespace qv::control {

namespace {

// Chooses the ValueOf branch that checks a field and the Value alternative it stores.
enum class Kind { Number, Switch, Host };

// Switcher modes: 0 off, 1 one panel, 2 two panels.
constexpr int kTwoPanels = 2;
// The connection page's rule for the addresses it links to.
constexpr const char* kHostRule = " must be an IPv4 address such as 192.168.0.10";

// min and max are inclusive and apply to Number fields only. When a field is optional, its path's
// make must supply a fallback.
struct FieldRule {
  std::string_view name;
  Kind kind = Kind::Number;
  long long min = 0;
  long long max = 0;
  bool required = true;
};

using Value = std::variant<long long, bool, std::string>;
using Values = std::map<std::string, Value, std::less<>>;

struct PathRule {
  std::string_view path;
  std::vector<FieldRule> fields;
  std::function<Action(const Values&)> make;
};

// Reads a value that has already passed its rule's range.
int NumberOf(const Values& values, std::string_view name, int fallback = 0) {
  const auto it = values.find(name);
  return it == values.end() ? fallback : static_cast<int>(std::get<long long>(it->second));
}
// Used only for required Switch fields, so by the time make runs, find always succeeds.
bool SwitchOf(const Values& values, std::string_view name) {
  return std::get<bool>(values.find(name)->second);
}

// Numbers are as the operator sees them: preset 1 is the first button.
const std::vector<PathRule>& Paths() {
  // Preset and template numbers are moved down by one, so 1..kPresetCount becomes
  // 0..kPresetCount-1. Window, input, pattern and mode pass through unchanged.
  static const std::vector<PathRule> paths = {
      {"/api/preset/load",
       {{"number", Kind::Number, 1, kPresetCount}},
       [](const Values& v) { return Action(LoadPreset{NumberOf(v, "number") - 1}); }},
      {"/api/preset/save",
       {{"number", Kind::Number, 1, kPresetCount}},
       [](const Values& v) { return Action(SavePreset{NumberOf(v, "number") - 1}); }},
      {"/api/template/load",
       {{"number", Kind::Number, 1, kPresetCount}},
       [](const Values& v) { return Action(LoadTemplate{NumberOf(v, "number") - 1}); }},
      {"/api/take", {}, [](const Values&) { return Action(Take{}); }},
      {"/api/freeze",
       {{"on", Kind::Switch}},
       [](const Values& v) { return Action(Freeze{SwitchOf(v, "on")}); }},
      {"/api/route",
       {{"window", Kind::Number, 0, kWindowCount - 1},
        {"input", Kind::Number, 0, kInputCodeCount - 1}},
       [](const Values& v) {
         return Action(Route{NumberOf(v, "window"), NumberOf(v, "input")});
       }},
      {"/api/layer",
       {{"pip", Kind::Number, 1, kWindowCount - 1}, {"on", Kind::Switch}},
       [](const Values& v) {
         // The wire field is named pip but fills SwitchLayer's window. Its range starts at 1, so
         // window 0 cannot be given here.
         return Action(SwitchLayer{NumberOf(v, "pip"), SwitchOf(v, "on")});
       }},
      {"/api/testpattern",
       {{"number", Kind::Number, 0, TestPatternControl::kLastPattern}},
       [](const Values& v) { return Action(RunTestPattern{NumberOf(v, "number")}); }},
      {"/api/switcher",
       {{"mode", Kind::Number, 0, kTwoPanels}},
       [](const Values& v) { return Action(SetSwitcherMode{NumberOf(v, "mode")}); }},
      {"/api/connect",
       {{"host", Kind::Host}, {"port", Kind::Number, 1, 65535, false}},
       [](const Values& v) {
         // port is optional; without it NumberOf returns kDefaultLinkPort.
         return Action(Connect{std::get<std::string>(v.find("host")->second),
                               NumberOf(v, "port", kDefaultLinkPort)});
       }},
      {"/api/read", {}, [](const Values&) { return Action(ReadProcessor{}); }},
  };
  return paths;
}

Outcome BadRequest(std::string reason) {
  return {400, std::move(reason)};
}

std::string Quoted(std::string_view name) {
  return "\"" + std::string(name) + "\"";
}

std::string RangeText(const FieldRule& rule) {
  return Quoted(rule.name) + " must be a whole number from " + std::to_string(rule.min) + " to " +
         std::to_string(rule.max);
}

std::optional<Outcome> CheckRange(const FieldRule& rule, long long number) {
  if (number < rule.min || number > rule.max) return BadRequest(RangeText(rule));
  return std::nullopt;
}

// A field's value from the JSON body, or why it is refused.
std::variant<Value, Outcome> ValueOf(const FieldRule& rule, const nlohmann::json& json) {
  switch (rule.kind) {
    case Kind::Number: {
      // Unsigned numbers are compared with max before the cast. This keeps a value above the long
      // long range from wrapping negative and being judged by the signed check.
      if (json.is_number_unsigned()) {
        const auto number = json.get<unsigned long long>();
        if (number > static_cast<unsigned long long>(rule.max)) return BadRequest(RangeText(rule));
        if (auto refused = CheckRange(rule, static_cast<long long>(number))) return *refused;
        return Value(static_cast<long long>(number));
      }
      // Floats, strings and other types get the range text. nlohmann::json does not count 1.0 as
      // an integer.
      if (!json.is_number_integer()) return BadRequest(RangeText(rule));
      const auto number = json.get<long long>();
      if (auto refused = CheckRange(rule, number)) return *refused;
      return Value(number);
    }
    case Kind::Switch:
      if (!json.is_boolean()) return BadRequest(Quoted(rule.name) + " must be true or false");
      return Value(json.get<bool>());
    case Kind::Host:
      // get_ref checks the string without copying it; the string is copied only once accepted.
      if (!json.is_string() || !ConnectionControl::IsAddress(json.get_ref<const std::string&>())) {
        return BadRequest(Quoted(rule.name) + kHostRule);
      }
      return Value(json.get<std::string>());
  }
  // Reached only for a Kind outside the three cases.
  return BadRequest(Quoted(rule.name) + " has no value");
}

// A field's value from a query parameter, or why it is refused.
std::variant<Value, Outcome> ValueOf(const FieldRule& rule, const std::string& text) {
  switch (rule.kind) {
    case Kind::Number: {
      long long number = 0;
      // from_chars takes a leading minus but no plus or spaces, so "+3" and " 3" are refused.
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
      if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return BadRequest(RangeText(rule));
      }
      if (auto refused = CheckRange(rule, number)) return *refused;
      return Value(number);
    }
    case Kind::Switch:
      // Only these four spellings are accepted, and case matters.
      if (text == "true" || text == "1") return Value(true);
      if (text == "false" || text == "0") return Value(false);
      return BadRequest(Quoted(rule.name) + " must be true or false");
    case Kind::Host:
      if (!ConnectionControl::IsAddress(text)) return BadRequest(Quoted(rule.name) + kHostRule);
      return Value(text);
  }
  return BadRequest(Quoted(rule.name) + " has no value");
}

const FieldRule* RuleOf(const PathRule& route, std::string_view name) {
  for (const FieldRule& rule : route.fields) {
    if (rule.name == name) return &rule;
  }
  return nullptr;
}

// Adds one field to `values`; a refusal when it is unknown, given before or bad.
template <typename Source>
std::optional<Outcome> AddField(const PathRule& route, const std::string& name,
                                const Source& source, Values& values) {
  const FieldRule* rule = RuleOf(route, name);
  if (!rule) {
    return BadRequest("unknown field " + Quoted(name) + " for " + std::string(route.path));
  }
  // values already holds the body's fields, so a field given in both the body and the query is
  // refused here.
  if (values.contains(name)) return BadRequest(Quoted(name) + " is given twice");
  auto value = ValueOf(*rule, source);
  if (auto* refused = std::get_if<Outcome>(&value)) return *refused;
  values.emplace(name, std::get<Value>(std::move(value)));
  return std::nullopt;
}

}  // namespace

RequestDecoder::Result RequestDecoder::Decode(std::string_view method, std::string_view path,
                                              std::string_view body, const Query& query) {
  // /api/state is handled before the table because it alone takes GET and accepts no field but the
  // token.
  if (path == "/api/state") {
    if (method != "GET") return Outcome{405, "/api/state takes GET"};
    if (!body.empty()) return BadRequest("/api/state takes no body");
    for (const auto& [name, value] : query) {
      if (name != kTokenParameter)
        return BadRequest("unknown field " + Quoted(name) + " for /api/state");
    }
    return Action(GetState{});
  }
  const PathRule* route = nullptr;
  for (const PathRule& r : Paths()) {
    // The table's paths are distinct, so at most one matches.
    if (r.path == path) route = &r;
  }
  if (!route) return Outcome{404, "no such path: " + std::string(path)};
  // A known path with the wrong method gets 405; an unknown path gets 404 whatever its method.
  if (method != "POST") return Outcome{405, std::string(path) + " takes POST"};
  if (body.size() > kMaxBody) {
    return BadRequest("the body is larger than " + std::to_string(kMaxBody) + " bytes");
  }

  Values values;
  if (!body.empty()) {
    // With exceptions off, malformed text gives a discarded value instead of throwing.
    const nlohmann::json json = nlohmann::json::parse(body, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
      return BadRequest("the body must be one JSON object");
    }
    for (const auto& [name, value] : json.items()) {
      if (auto refused = AddField(*route, name, value, values)) return *refused;
    }
  }
  for (const auto& [name, value] : query) {
    // The token parameter serves access checking, not the action.
    if (name == kTokenParameter) continue;
    if (auto refused = AddField(*route, name, value, values)) return *refused;
  }
  // Presence is checked last, so a bad or unknown field is reported before a missing one.
  for (const FieldRule& rule : route->fields) {
    if (rule.required && !values.contains(rule.name))
      return BadRequest(Quoted(rule.name) + " is missing");
  }
  return route->make(values);
}

}  // namespace qv::control
