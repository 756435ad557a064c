#include "link/ProtocolNames.h"

#include <algorithm>
#include <array>

#include "link/CommandType.h"
#include "link/ReplyKind.h"

namespace qv {

namespace {

#define QV_PROTOCOL_NAME(name, number) ProtocolName{number, #name},
constexpr std::array kCommandTypes{QV_COMMAND_TYPES(QV_PROTOCOL_NAME)};
constexpr std::array kReplyKinds{QV_REPLY_KINDS(QV_PROTOCOL_NAME)};
#undef QV_PROTOCOL_NAME

std::string Label(std::span<const ProtocolName> names, int number, std::string_view unknown) {
  const auto it = std::find_if(names.begin(), names.end(),
                               [number](const ProtocolName& n) { return n.number == number; });
  std::string label(it == names.end() ? unknown : it->name);
  return label + "(" + std::to_string(number) + ")";
}

}  // namespace

std::span<const ProtocolName> CommandTypeNames() { return kCommandTypes; }
std::span<const ProtocolName> ReplyKindNames() { return kReplyKinds; }

std::string CommandTypeLabel(int type) { return Label(kCommandTypes, type, "Command"); }
std::string ReplyKindLabel(int kind) { return Label(kReplyKinds, kind, "Reply"); }

}  // namespace qv
