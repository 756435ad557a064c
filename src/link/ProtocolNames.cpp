/*
 * Builds the readable names of command types and reply kinds from the same X-macro lists the enums
 * use, so a name cannot drift from its number. It formats a number as name(number), with a generic
 * name for numbers not in the lists.
 */
#include "link/ProtocolNames.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "link/CommandType.h"
#include "link/ReplyKind.h"

namespace qv {

namespace {

// Each list entry becomes a {number, "name"} pair, in the order the list gives it.
#define QV_PROTOCOL_NAME(name, number) ProtocolName{number, #name},
constexpr std::array kCommandTypes{QV_COMMAND_TYPES(QV_PROTOCOL_NAME)};
constexpr std::array kReplyKinds{QV_REPLY_KINDS(QV_PROTOCOL_NAME)};
#undef QV_PROTOCOL_NAME

// A linear search where the first match wins; the number is appended in decimal by to_chars, and
// 16 bytes hold any int with its sign.
void AppendLabel(std::string& out, std::span<const ProtocolName> names, int number,
                 std::string_view unknown) {
  const auto it = std::find_if(names.begin(), names.end(),
                               [number](const ProtocolName& n) { return n.number == number; });
  out += it == names.end() ? unknown : it->name;
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  out += '(';
  out.append(digits, end);
  out += ')';
}

}  // namespace

std::span<const ProtocolName> CommandTypeNames() { return kCommandTypes; }
std::span<const ProtocolName> ReplyKindNames() { return kReplyKinds; }

void AppendCommandTypeLabel(std::string& out, int type) {
  AppendLabel(out, kCommandTypes, type, "Command");
}

void AppendReplyKindLabel(std::string& out, int kind) {
  AppendLabel(out, kReplyKinds, kind, "Reply");
}

std::string CommandTypeLabel(int type) {
  std::string label;
  AppendCommandTypeLabel(label, type);
  return label;
}

std::string ReplyKindLabel(int kind) {
  std::string label;
  AppendReplyKindLabel(label, kind);
  return label;
}

}  // namespace qv
