// Drives the control API's request decoding with arbitrary requests: the
// input's first line is the path, its second the query string
// ("name=value&..."), the rest the body; "GET " before the path makes it a GET.
// Decoding must never crash, every refusal carries a status and a reason,
// and every action decoded is one the API documents.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "control/RequestDecoder.h"
#include "link/DeviceModel.h"

namespace {

std::string_view Line(std::string_view& rest) {
  const std::size_t end = rest.find('\n');
  const std::string_view line = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  return line;
}

qv::control::RequestDecoder::Query ParseQuery(std::string_view text) {
  qv::control::RequestDecoder::Query query;
  while (!text.empty()) {
    const std::size_t amp = text.find('&');
    const std::string_view pair = text.substr(0, amp);
    const std::size_t eq = pair.find('=');
    query.emplace_back(std::string(pair.substr(0, eq)), eq == std::string_view::npos
                                                            ? std::string()
                                                            : std::string(pair.substr(eq + 1)));
    text = amp == std::string_view::npos ? std::string_view() : text.substr(amp + 1);
  }
  return query;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  std::string_view path = Line(rest);
  std::string_view method = "POST";
  if (path.starts_with("GET ")) {
    method = "GET";
    path.remove_prefix(4);
  }
  const auto query = ParseQuery(Line(rest));
  const auto result = qv::control::RequestDecoder::Decode(method, path, rest, query);
  if (const auto* refused = std::get_if<qv::control::Outcome>(&result)) {
    if (refused->ok() || refused->reason.empty()) std::abort();
    return 0;
  }
  const auto& action = std::get<qv::control::Action>(result);
  if (const auto* preset = std::get_if<qv::control::LoadPreset>(&action)) {
    if (preset->preset < 0 || preset->preset >= qv::kPresetCount) std::abort();
  }
  if (const auto* route = std::get_if<qv::control::Route>(&action)) {
    if (route->window < 0 || route->window >= qv::kWindowCount || route->input < 0 ||
        route->input >= qv::kInputCodeCount) {
      std::abort();
    }
  }
  if (const auto* connect = std::get_if<qv::control::Connect>(&action)) {
    if (connect->host.empty() || connect->port < 1 || connect->port > 65535) std::abort();
  }
  return 0;
}
