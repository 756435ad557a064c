/*
 * Reads and writes single keys of the INI file at path_ through ReadProfileString and
 * WriteProfileString. Each setter returns the write's error text, empty on success. Sections are
 * fixed names or are built from a bank and preset, an input code or a hardware address.
 */
#include "InfoSettings.h"

#include <cstdio>

#include "base/IniFile.h"

namespace qv {

namespace {

std::string PresetSection(int bank, int preset) {
  // Bank 1, preset 4 gives "PRESET1-4".
  return "PRESET" + std::to_string(bank) + "-" + std::to_string(preset);
}

std::string InputSection(int inputCode) {
  // Input code 3 gives "InPutSrcRemark-3".
  return "InPutSrcRemark-" + std::to_string(inputCode);
}

}  // namespace

std::string InfoSettings::Read(const std::string& section, const std::string& key,
                               std::size_t maxChars, const std::string& defaultValue) const {
  return ReadProfileString(path_, section, key, defaultValue, maxChars);
}

std::string InfoSettings::Write(const std::string& section, const std::string& key,
                                const std::string& value) const {
  return WriteProfileString(path_, section, key, value);
}

std::string InfoSettings::ProjectPath() const {
  return Read("Project", "FilePath");
}
std::string InfoSettings::SetProjectPath(const std::string& projectPath) {
  return Write("Project", "FilePath", projectPath);
}

std::string InfoSettings::Language() const {
  // The language name is capped at 100 characters.
  return Read("Setting", "Language", 100);
}
std::string InfoSettings::SetLanguage(const std::string& name) {
  return Write("Setting", "Language", name);
}

// Serial ports are device names here (ttyUSB0, /dev/pts/7), not numbers: no
// ten-character cut.
std::string InfoSettings::SerialPort() const {
  return Read("COM", "port");
}
std::string InfoSettings::SerialTimeout() const {
  return Read("COM", "timeout");
}
std::string InfoSettings::SetSerialLink(const std::string& port) {
  // The time-out "1" is written only after the port succeeds, and the first error is the one
  // returned.
  std::string error = Write("COM", "port", port);
  if (error.empty()) error = Write("COM", "timeout", "1");
  return error;
}

std::string InfoSettings::InputRemark(int inputCode) const {
  return Read(InputSection(inputCode), "REMARKSTR");
}
std::string InfoSettings::SetInputRemark(int inputCode, const std::string& name) {
  return Write(InputSection(inputCode), "REMARKSTR", name);
}

std::string InfoSettings::PresetName(int bank, int preset) const {
  // A name never written or renamed to nothing: a button is never blank.
  const std::string name = Read(PresetSection(bank, preset), "PNAMESTR", 256);
  // Bank 2, preset 0 unnamed gives "2-0".
  return name.empty() ? std::to_string(bank) + "-" + std::to_string(preset) : name;
}
std::string InfoSettings::SetPresetName(int bank, int preset, const std::string& name) {
  return Write(PresetSection(bank, preset), "PNAMESTR", name);
}

std::string InfoSettings::MacSection(const std::array<uint8_t, 6>& mac) {
  char text[32];
  // Lowercase hex without zero padding, so 0x0A then 0x00 gives "a-0"; the longest form, 17
  // characters, fits the buffer.
  std::snprintf(text, sizeof text, "%x-%x-%x-%x-%x-%x", mac[0], mac[1], mac[2], mac[3], mac[4],
                mac[5]);
  return text;
}

std::string InfoSettings::MachineName(const std::array<uint8_t, 6>& mac, int ordinal) const {
  std::string name = Read(MacSection(mac), "MachineName");
  // Ordinal 0 gives "QV41X-1".
  return name.empty() ? "QV41X-" + std::to_string(ordinal + 1) : name;
}
std::string InfoSettings::SetMachineName(const std::array<uint8_t, 6>& mac,
                                         const std::string& name) {
  return Write(MacSection(mac), "MachineName", name);
}

std::string InfoSettings::LedConfigPath() const {
  return Read("LED_CONFIG", "LED_CONFIGPATH");
}

// The control values come back as stored text; callers interpret them.
std::string InfoSettings::ControlPort() const {
  return Read("CONTROL", "PORT");
}
std::string InfoSettings::ControlAddress() const {
  return Read("CONTROL", "ADDRESS");
}
std::string InfoSettings::ControlToken() const {
  return Read("CONTROL", "TOKEN");
}
std::string InfoSettings::SetControlToken(const std::string& token) {
  return Write("CONTROL", "TOKEN", token);
}

}  // namespace qv
