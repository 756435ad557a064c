/*
 * Runs one qvctl command against a processor. The constructor wires the link, the dispatcher and
 * an acknowledgement handler. Run connects for every command but search, then calls that command's
 * method. Notify, CloseWaitingDialog and the Ack handler record what replies report in counters
 * and linkUp_. Each command reads a counter, sends through encoder_, and has loop_ run until the
 * counter passes that reading or the timeout ends. Failures print one "qvctl:" line on err_ and
 * end as kFailed or kUsage.
 */
#include "CtlSession.h"

#include <algorithm>
#include <cstdio>

#include "comm/NetworkAdapter.h"
#include "link/ProtocolNames.h"
#include "link/ReplyKind.h"
#include "project/ProjectFile.h"
#include "project/ProjectSession.h"

namespace qv::ctl {

namespace {

using std::chrono::milliseconds;

// Strips spaces only, not tabs; an empty or all-space label gives an empty string, and "  HDMI 1 "
// gives "HDMI 1".
std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Takes a rate in hundredths: 5994 prints "59.94 Hz", and %02u keeps the zero in 605 as "6.05 Hz".
std::string Hz(uint16_t hundredths) {
  char text[32];
  std::snprintf(text, sizeof text, "%u.%02u Hz", hundredths / 100u, hundredths % 100u);
  return text;
}

}  // namespace

// library_ is a plain pointer to the library handed to link_ through a unique_ptr, so it is usable
// only while link_ lives.
CtlSession::CtlSession(CtlOptions options, std::ostream& out, std::ostream& err)
    : options_(std::move(options)),
      out_(out),
      err_(err),
      library_(new comm::CommLibrary),
      link_(std::unique_ptr<CommLink>(library_), log_) {
  // Lines as the console's log window exports them, as they happen.
  if (options_.verbose) {
    log_.SetEcho([this](const DiagnosticsLog::Entry& entry) {
      err_ << log_.Format(entry) << '\n' << std::flush;
    });
  }
  dispatcher_.RegisterHandlers(link_);
  // Acknowledgement frames proper, not every reply that notes an answer: a
  // command counts as taken only when the processor says so.
  link_.CommRegisterHandler(
      [this](const ReplyView& view) {
        // acks_ grows over the whole session; WaitAcks compares it with a value read before each
        // send.
        ++acks_;
        dispatcher_.OnReply(static_cast<int>(ReplyKind::Ack), view);
      },
      static_cast<int>(ReplyKind::Ack));
  // Hands the --target addresses to the library for search.
  library_->CommSetDiscoveryTargets(options_.searchTargets);
}

// The link's thread posts into the loop and the dispatcher: stop it first.
CtlSession::~CtlSession() {
  link_.CommShutdown();
}

void CtlSession::Notify(ReplyKind kind, int arg) {
  switch (kind) {
    case ReplyKind::SearchStatusReply:
      // The link counts as up only while a status reply for linkAddress_ says a reply arrived; a
      // later one with ReplyArrived 0 sets it back to false.
      if (model_.ReplyAddress == linkAddress_) linkUp_ = model_.ReplyArrived != 0;
      return;
    case ReplyKind::Ack:
      // Acknowledgements are counted by the constructor's handler and never echoed.
      return;
    case ReplyKind::FullStateReply:
      // Lets FullRead see that a new whole state arrived; the reply still falls through to the
      // echo below.
      ++fullStates_;
      break;
    case ReplyKind::HostFoundReply: {
      // Each host is listed once, keyed by its text; a host with no text is dropped.
      if (model_.HostText.empty() || found_.count(model_.HostText)) return;
      const uint32_t a = model_.HostInfo[0], b = model_.HostInfo[1];
      char mac[32];
      // Low byte first: the four bytes of HostInfo[0], then the low two of HostInfo[1], so
      // HostInfo[0] 0x44332211 starts "11:22:33:44".
      std::snprintf(mac, sizeof mac, "%02x:%02x:%02x:%02x:%02x:%02x", a & 0xFF, a >> 8 & 0xFF,
                    a >> 16 & 0xFF, a >> 24 & 0xFF, b & 0xFF, b >> 8 & 0xFF);
      found_[model_.HostText] = {model_.HostAdapter,
                                 model_.HostText + "  " + mac + "  " + model_.HostName};
      return;
    }
    default:
      break;
  }
  // Only Send sets echoReplies_, so other commands print no reply lines.
  if (echoReplies_)
    out_ << "reply " << ReplyKindLabel(static_cast<int>(kind)) << " " << arg << "\n";
}

void CtlSession::CloseWaitingDialog() {
  // Only counted; FullRead takes a rise in it as the end of the read.
  ++waitingClosed_;
}

// Returns false so callers can write "return done || Fail(...)".
bool CtlSession::Fail(const std::string& message) {
  err_ << "qvctl: " << message << "\n";
  return false;
}

// Prints like Fail and returns the exit code for Run to hand back.
int CtlSession::Exit(int code, const std::string& message) {
  Fail(message);
  return code;
}

bool CtlSession::Connect() {
  const milliseconds timeout(options_.timeoutMs);
  if (!options_.serial.empty()) {
    // A serial line addresses all devices; a network link addresses the one device address derived
    // from the host.
    const uint8_t all[] = {comm::kAllDevices};
    link_.CommSetAddressList(all);
    // CommOpenSerial returning 0 means the line could not be opened.
    if (link_.CommOpenSerial(options_.serial, options_.baud) == 0) {
      return Fail("cannot open the serial line " + options_.serial);
    }
    linkAddress_ = comm::kAllDevices;
    model_.NetworkMode = 0;
  } else {
    linkAddress_ = comm::CommLibrary::DeviceAddressOf(options_.host);
    model_.TargetAddress = linkAddress_;
    const uint8_t list[] = {linkAddress_};
    link_.CommSetAddressList(list);
    link_.CommOpenHost(options_.host, options_.port);
  }
  // Opening is not enough: the command proceeds only after a status reply sets linkUp_, within
  // --timeout.
  if (!loop_.RunUntil([this] { return linkUp_; }, timeout)) {
    return Fail("no link to " + (options_.serial.empty()
                                     ? options_.host + ":" + std::to_string(options_.port)
                                     : options_.serial));
  }
  // Selecting the host applies only to network links.
  if (!options_.serial.empty()) return true;
  link_.CommSelectHost(options_.host);
  return true;
}

bool CtlSession::FullRead() {
  // Read before sending, so replies to an earlier read cannot end this wait.
  const int states = fullStates_;
  const int closed = waitingClosed_;
  encoder_.EncodeAndSend(CommandType::QueryFullState);
  // The read is over when the reply that closes the console's waiting notice
  // has come after the whole state.
  const bool done = loop_.RunUntil(
      [&] { return fullStates_ > states && waitingClosed_ > closed && !dispatcher_.Waiting(); },
      milliseconds(options_.timeoutMs));
  return done || Fail("the processor did not send its whole state");
}

bool CtlSession::WaitAcks(int since, int count) {
  // since is acks_ read by the caller before it sent; e.g. since 4 and count 2 waits until acks_
  // reaches 6.
  const int target = since + count;
  return loop_.RunUntil([&] { return acks_ >= target; }, milliseconds(options_.timeoutMs)) ||
         Fail("the processor did not acknowledge");
}

int CtlSession::Run() {
  const std::string& c = options_.command;
  // search works without a link; every other command connects first and stops if that fails.
  if (c == "search") return Search();
  if (!Connect()) return kFailed;
  if (c == "pull") return Pull();
  if (c == "push") return Push();
  if (c == "send") return Send();
  if (c == "route") return Route();
  if (c == "preset" || c == "template") return PresetOrTemplate();
  if (c == "take") return Take();
  if (c == "status") return Status();
  return kUsage;
}

int CtlSession::Pull() {
  if (!FullRead()) return kFailed;
  // args[0] is the single project file the parser requires for pull.
  const std::string error = ProjectFile::WriteProject(model_, options_.args[0]);
  if (!error.empty()) return Exit(kFailed, error);
  return kOk;
}

int CtlSession::Push() {
  const auto record = ProjectFile::ReadProjectRecord(options_.args[0]);
  if (!record) return Exit(kFailed, "cannot read " + options_.args[0]);
  // The record goes into the model through the dispatcher, and SendConfiguration then sends from
  // that model.
  dispatcher_.ApplyProjectRecord(*record);
  const int acks = acks_;
  ProjectSession::SendConfiguration(model_, encoder_);
  return WaitAcks(acks, 2) ? kOk : kFailed;  // the feathering, then the record
}

int CtlSession::Send() {
  if (options_.pull && !FullRead()) return kFailed;
  if (!options_.project.empty()) {
    const auto record = ProjectFile::ReadProjectRecord(options_.project);
    if (!record) return Exit(kFailed, "cannot read " + options_.project);
    dispatcher_.ApplyProjectRecord(*record);
  }
  // numbers[0] is the type, which the parser always puts first; the remaining numbers, each
  // 0..255, become the byte arguments.
  std::vector<uint8_t> args(options_.numbers.begin() + 1, options_.numbers.end());
  // Set before sending so replies to this command are printed.
  echoReplies_ = true;
  const int acks = acks_;
  const int result = encoder_.EncodeAndSend(options_.numbers[0], std::span<const uint8_t>(args));
  // kRejected counts as a usage error; any other negative result means the command could not be
  // sent.
  if (result == CommandEncoder::kRejected) {
    return Exit(kUsage,
                "the arguments name a window, cell, slot or record the model does not have");
  }
  if (result < 0) return Exit(kFailed, "no route to the processor");
  return WaitAcks(acks, 1) ? kOk : kFailed;
}

int CtlSession::Route() {
  const int window = options_.numbers[0];
  // The command names only the window, so the input it sends must already be in the model.
  model_.rec.Chnl[window].ChnlInput = static_cast<uint8_t>(options_.numbers[1]);
  const int acks = acks_;
  encoder_.EncodeAndSend(CommandType::SetWindowInput, {static_cast<uint8_t>(window)});
  return WaitAcks(acks, 1) ? kOk : kFailed;
}

int CtlSession::PresetOrTemplate() {
  const bool load = options_.args[0] == "load";
  const bool preset = options_.command == "preset";
  const uint8_t number = static_cast<uint8_t>(options_.numbers[0]);
  // Templates are addressed with operation 0 for both load and save.
  const uint8_t operation = preset ? (load ? 1 : 2) : 0;
  const int acks = acks_;
  encoder_.EncodeAndSend(CommandType::PresetCommand, {operation, number});
  if (!WaitAcks(acks, 1)) return kFailed;
  // After a load is acknowledged, the whole state is read back into the model.
  if (load && !FullRead()) return kFailed;
  return kOk;
}

int CtlSession::Take() {
  const int acks = acks_;
  encoder_.EncodeAndSend(CommandType::Take);
  return WaitAcks(acks, 1) ? kOk : kFailed;
}

int CtlSession::Search() {
  const std::vector<comm::NetworkAdapter> adapters = comm::UsableAdapters();
  // --local must match an adapter UsableAdapters lists, or search stops before sending anything.
  if (!options_.local.empty() && !comm::AdapterWithAddress(adapters, options_.local)) {
    return Exit(kFailed, "no usable adapter has the address " + options_.local +
                             " (unplugged, down or without a cable)");
  }
  link_.CommSetLocalAddress(options_.local);
  encoder_.EncodeAndSend(CommandType::SearchPing, {0xFF});
  // Processors answer within moments; a quiet network is not an error.
  loop_.RunFor(milliseconds(std::min(options_.timeoutMs, 1500)));
  // Grouped by the adapter they answered on, adapters in the system's order.
  std::vector<std::string> groups;
  for (const comm::NetworkAdapter& adapter : adapters) {
    // Several adapters can share a name, so each name is kept once in first-seen order, and its
    // heading lists the addresses of every adapter with that name.
    if (std::find(groups.begin(), groups.end(), adapter.name) == groups.end()) {
      groups.push_back(adapter.name);
    }
  }
  // The empty group collects answers with no adapter name and is printed last.
  groups.push_back({});  // asked directly
  for (const std::string& group : groups) {
    std::string heading = group.empty() ? "asked directly (this computer, --target):" : group;
    if (!group.empty()) {
      for (const comm::NetworkAdapter& adapter : adapters) {
        if (adapter.name == group) heading += " " + adapter.AddressText();
      }
      heading += ":";
    }
    bool any = false;
    for (const auto& [ip, found] : found_) {
      if (found.adapter != group) continue;
      // A heading is printed only before its group's first answer, so groups with no answers print
      // nothing.
      if (!any) out_ << heading << "\n";
      any = true;
      out_ << "  " << found.line << "\n";
    }
  }
  if (found_.empty()) out_ << "no processor answered\n";
  return kOk;
}

int CtlSession::Status() {
  // Needs a fresh whole state; prints the output, each usable input, each window and the stored
  // presets.
  if (!FullRead()) return kFailed;
  const DeviceStatusRecord& r = model_.rec;
  out_ << "output: " << r.HReso << "x" << r.VReso << " " << Hz(r.Fps) << " (preset " << r.ResoIndex
       << ")\n";
  for (int i = 0; i < kInputSlotCount; ++i) {
    const InputLabel& label = model_.InputLabels[i];
    if (!label.usable) continue;
    out_ << "input " << i << " " << Trim(label.label) << ": ";
    // A nonzero InputState means a signal, whose size and rate come from InputReso.
    if (r.InputState[i]) {
      out_ << r.InputReso[i].HAct << "x" << r.InputReso[i].VAct << " " << Hz(r.InputReso[i].Fps)
           << "\n";
    } else {
      out_ << "no signal\n";
    }
  }
  for (int k = 0; k < kWindowCount; ++k) {
    const ChnlData& ch = r.Chnl[k];
    const int input = ch.ChnlInput;
    // Window 0 is the main one and shows as on whatever ChnlOnOff says. The input shows as its
    // trimmed label when its code is below kInputCodeCount, otherwise as the raw number.
    out_ << "window " << k << (k == 0 ? " (main)" : " (PIP " + std::to_string(k) + ")") << ": "
         << (ch.ChnlOnOff || k == 0 ? "on" : "off") << ", input "
         << (input < kInputCodeCount ? Trim(model_.InputLabels[input].label)
                                     : std::to_string(input))
         << ", " << ch.HPos << "," << ch.VPos << " " << ch.HAct << "x" << ch.VAct << "\n";
  }
  out_ << "switcher mode: " << r.PvwMode << ", presets stored:";
  for (int n = 0; n < kPresetCount; ++n) {
    if (model_.PresetValid[n]) out_ << " " << n;
  }
  out_ << "\n";
  return kOk;
}

}  // namespace qv::ctl
