/*
 * Works out the control API's settings from the command line and Info.ini. Where the kept token is
 * missing or too short, it makes a new one and tries to store it.
 */
#include "control/ControlConfig.h"

#include <charconv>

#include "control/AccessToken.h"

namespace qv::control {

namespace {

// Only a whole decimal text within 0..65535 passes, so "80x", "-1" and "" give none.
std::optional<int> PortOf(const std::string& text) {
  int port = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
  if (error != std::errc() || end != text.data() + text.size() || port < 0 || port > 65535) {
    return std::nullopt;
  }
  return port;
}

}  // namespace

ControlConfig ControlConfig::Resolve(InfoSettings& settings, std::optional<int> portOption) {
  ControlConfig config;
  if (portOption) {
    config.port = *portOption;
  } else {
    const std::string text = settings.ControlPort();
    // An empty PORT counts as 0, which turns the API off below without a note.
    const std::optional<int> port = text.empty() ? 0 : PortOf(text);
    if (!port) {
      config.note = "Info.ini [CONTROL] PORT \"" + text +
                    "\" is not a port 1..65535: the control API stays off";
      return config;
    }
    config.port = *port;
  }
  // A port of 0 from either source leaves the API off with no address or token read.
  config.enabled = config.port != 0;
  if (!config.enabled) return config;
  const std::string address = settings.ControlAddress();
  if (!address.empty()) config.address = address;
  config.token = settings.ControlToken();
  if (config.token.size() < kShortestToken) {
    config.token = AccessToken::Generate();
    // The new token is used for this run even when storing it fails; the note then says why.
    const std::string error = settings.SetControlToken(config.token);
    config.note = error.empty() ? "a new control API token is kept in Info.ini [CONTROL] TOKEN"
                                : "the control API token cannot be kept: " + error;
  }
  return config;
}

}  // namespace qv::control
