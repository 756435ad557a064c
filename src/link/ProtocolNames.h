#pragma once
// The names of command types and reply kinds, for people: the diagnostics
// log, qvctl and docs/protocol.md use these and no others.

#include <span>
#include <string>
#include <string_view>

namespace qv {

struct ProtocolName {
  int number;
  std::string_view name;
};

// Every known command type, and every reply kind, in number order.
std::span<const ProtocolName> CommandTypeNames();
std::span<const ProtocolName> ReplyKindNames();

// "SetWindowInput(7)"; an unknown number reads "Command(99)" or "Reply(40)".
std::string CommandTypeLabel(int type);
std::string ReplyKindLabel(int kind);
// The same, added to the end of `out` (the log's hot path builds one string).
void AppendCommandTypeLabel(std::string& out, int type);
void AppendReplyKindLabel(std::string& out, int kind);

}  // namespace qv
