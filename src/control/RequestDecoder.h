#pragma once
// Turns a request of the control API (method, path, body and query
// parameters) into the action it asks for, or into the status and reason it
// is refused with. Only what the API documents passes: a body is one JSON
// object of at most kMaxBody bytes, each field is known to its path, given
// once, of its type and within its range.

#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "control/ControlAction.h"

namespace qv::control {

class RequestDecoder {
 public:
  static constexpr std::size_t kMaxBody = 64 * 1024;
  // The query parameter that carries the token; the decoder passes over it.
  static constexpr std::string_view kTokenParameter = "token";

  using Query = std::vector<std::pair<std::string, std::string>>;
  using Result = std::variant<Action, Outcome>;

  static Result Decode(std::string_view method, std::string_view path, std::string_view body,
                       const Query& query);
};

}  // namespace qv::control
