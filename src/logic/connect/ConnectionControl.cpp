/*
 * Keeps the serial port list and its drop-down choice in step with ports coming and going, and
 * opens and closes the serial line through the encoder's link. Network destinations typed by the
 * operator are passed to the link only when they read as addresses. Each serial call returns
 * Effects for the window instead of touching it. openPort_ records the port a line is open on, so
 * that PortsChanged can close the line when that port disappears.
 */
#include "logic/connect/ConnectionControl.h"

#include <algorithm>

#include "comm/NetworkAdapter.h"
#include "logic/connect/MachineList.h"

namespace qv {

std::string ConnectionControl::DevicePath(const std::string& port) {
  // A leading '/' means a full path; "ttyUSB0" becomes "/dev/ttyUSB0", and "" stays "".
  return port.empty() || port.front() == '/' ? port : "/dev/" + port;
}

int ConnectionControl::IndexOf(const std::string& port) const {
  const auto it = std::find(ports_.begin(), ports_.end(), port);
  return it == ports_.end() ? -1 : static_cast<int>(it - ports_.begin());
}

void ConnectionControl::RefreshPorts(std::vector<std::string> ports) {
  ports_ = std::move(ports);
  // A remembered port missing from the list gives -1, which max turns into 0, the first port.
  selected_ = ports_.empty() ? -1 : std::max(0, IndexOf(settings_.SerialPort()));
}

ConnectionControl::Effects ConnectionControl::PortsChanged(std::vector<std::string> ports) {
  Effects effects;
  // Read before ports_ is replaced, because selected_ indexes the old list.
  const std::string chosen = selected_ >= 0 ? ports_[selected_] : std::string();
  const bool arrived =
      std::any_of(ports.begin(), ports.end(), [&](const std::string& p) { return IndexOf(p) < 0; });
  ports_ = std::move(ports);
  effects.portListChanged = true;
  selected_ = ports_.empty() ? -1 : std::max(0, IndexOf(chosen));
  if (arrived && !serialOpen_) {
    const int remembered = IndexOf(settings_.SerialPort());
    if (remembered >= 0) selected_ = remembered;
  }
  if (serialOpen_ && IndexOf(openPort_) < 0) {
    // CloseSerial returns fresh Effects, so portListChanged has to be set again.
    effects = CloseSerial();
    effects.portListChanged = true;
  }
  return effects;
}

ConnectionControl::Effects ConnectionControl::OpenSerial(int baud) {
  Effects effects;
  if (selected_ < 0) {
    // No port to open ("N/A"): a button that did nothing would leave the
    // operator waiting for a link that never comes.
    effects.lampChanged = true;
    effects.connectFailed = true;
    return effects;
  }
  CommLink& link = encoder_.link();
  const uint8_t all[] = {kBroadcastAddress};
  // Only the broadcast address is listed, so the state query reaches whatever processor is on the
  // line.
  link.CommSetAddressList(all);
  const std::string port = ports_[selected_];
  // A baud outside the range is pulled in, e.g. 9600 opens at 38400.
  serialOpen_ = link.CommOpenSerial(DevicePath(port), std::clamp(baud, kMinBaud, kMaxBaud)) != 0;
  effects.lampChanged = true;
  effects.lamp = serialOpen_;
  if (!serialOpen_) {
    effects.connectFailed = true;
    return effects;
  }
  openPort_ = port;
  DeviceModel& model = encoder_.model();
  // What another processor reported says nothing about the one on this line.
  model.ReportedRecord.reset();
  encoder_.EncodeAndSend(CommandType::QueryFullState);
  effects.showReadingNotice = true;
  if (model.NetworkMode == 1) {
    model.NetworkMode = 0;
    effects.switchedToSerial = true;
  }
  // The port is remembered only once a line has opened on it.
  effects.settingsError = settings_.SetSerialLink(port);
  return effects;
}

ConnectionControl::Effects ConnectionControl::CloseSerial() {
  Effects effects;
  encoder_.link().CommCloseSerial();
  // The lamp is put out only in serial mode; in network mode it shows the network target.
  if (encoder_.model().NetworkMode == 0) {
    effects.lampChanged = true;
    effects.lamp = false;
  }
  serialOpen_ = false;
  openPort_.clear();
  return effects;
}

bool ConnectionControl::IsAddress(const std::string& address) {
  return comm::NetworkAdapter::ParseDotted(address).has_value();
}

bool ConnectionControl::OpenHost(const std::string& address) {
  if (!IsAddress(address)) return false;
  encoder_.link().CommOpenHost(address, kDefaultLinkPort);
  return true;
}

bool ConnectionControl::CloseHost(const std::string& address) {
  if (!IsAddress(address)) return false;
  encoder_.link().CommCloseHost(address);
  return true;
}

}  // namespace qv
