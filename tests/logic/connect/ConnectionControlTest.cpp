/*
 * Tests ConnectionControl against a link whose serial open can be made to fail, with an Info.ini
 * in a temporary folder. The tests cover the port list and its remembered choice, and opening the
 * serial line: baud cap, device path, address, first command and saved settings. They also check
 * that the line closes when its port is unplugged, that host links take only IPv4 addresses, and
 * that a settings file that cannot be written is reported.
 */
#include <gtest/gtest.h>

#include "logic/connect/ConnectionControl.h"
#include "support/RecordingLink.h"
#include "support/TempDir.h"

namespace qv {
namespace {

// Records the port and baud the control opens with, and returns 1 or 0 as accept says; the tests
// treat 0 as a refused open.
class RefusingLink : public test::RecordingLink {
 public:
  int CommOpenSerial(const std::string& port, int baud) override {
    opened = port;
    openedBaud = baud;
    return accept ? 1 : 0;
  }
  bool accept = true;
  std::string opened;
  int openedBaud = 0;
};

// Members are built in order: settings needs dir's path, and control needs the encoder and the
// settings.
struct Fixture {
  test::TempDir dir;
  DeviceModel model;
  RefusingLink link;
  CommandEncoder encoder{model, link};
  InfoSettings settings{dir.path() / "Info.ini"};
  ConnectionControl control{encoder, settings};
};

// The remembered port is selected when it is in the list; otherwise the first port is selected,
// and with no ports, -1.
TEST(ConnectionControl, ThePortListStartsOnTheRememberedPort) {
  struct Case {
    const char* remembered;
    std::vector<std::string> ports;
    int selected;
  };
  const Case cases[] = {{"", {"ttyS0", "ttyUSB0"}, 0},
                        {"ttyUSB0", {"ttyS0", "ttyUSB0"}, 1},
                        {"ttyUSB7", {"ttyS0", "ttyUSB0"}, 0},
                        {"ttyUSB0", {}, -1}};
  for (const Case& c : cases) {
    Fixture f;
    // An empty name saves nothing, so that case starts with no remembered port.
    if (*c.remembered) f.settings.SetSerialLink(c.remembered);
    f.control.RefreshPorts(c.ports);
    EXPECT_EQ(f.control.selected(), c.selected) << c.remembered;
  }
}

TEST(ConnectionControl, OpeningTheSerialLineReadsTheProcessorAndRemembersThePort) {
  Fixture f;
  f.control.RefreshPorts({"ttyS0", "ttyUSB0"});
  f.control.Select(1);
  // A reported record is set before opening, so the test can see that opening clears it.
  f.model.ReportedRecord = f.model.rec;  // read from the processor linked before
  // 999999 is above kMaxBaud and is opened at kMaxBaud, and the selected name is opened under
  // /dev/.
  const auto opened = f.control.OpenSerial(999999);
  EXPECT_FALSE(f.model.ReportedRecord) << "nothing read from this one yet";
  EXPECT_EQ(f.link.opened, "/dev/ttyUSB0");
  EXPECT_EQ(f.link.openedBaud, ConnectionControl::kMaxBaud);
  EXPECT_EQ(f.link.addresses, std::vector<uint8_t>{255});
  EXPECT_TRUE(opened.lamp && opened.showReadingNotice && opened.switchedToSerial);
  EXPECT_EQ(f.link.SentTypes(), std::vector<int>{0});
  EXPECT_EQ(f.settings.SerialPort(), "ttyUSB0");
  EXPECT_EQ(f.settings.SerialTimeout(), "1");
  EXPECT_FALSE(f.control.OpenSerial(115200).switchedToSerial);  // already in serial mode

  // A refused open sends nothing, saves no port and leaves NetworkMode at 1.
  Fixture refused;
  refused.link.accept = false;
  refused.control.RefreshPorts({"ttyS0"});
  const auto failed = refused.control.OpenSerial(115200);
  EXPECT_TRUE(failed.connectFailed);
  EXPECT_FALSE(failed.lamp);
  EXPECT_TRUE(refused.link.sent.empty());
  EXPECT_EQ(refused.settings.SerialPort(), "");
  EXPECT_EQ(refused.model.NetworkMode, 1);
}

TEST(ConnectionControl, UnpluggingTheOpenPortClosesTheLine) {
  Fixture f;
  f.control.RefreshPorts({"ttyUSB0", "ttyUSB1"});
  f.control.OpenSerial(115200);
  // Another adapter goes: the line stays, the choice too.
  f.control.PortsChanged({"ttyUSB0"});
  EXPECT_TRUE(f.control.serialOpen());
  EXPECT_EQ(f.control.selected(), 0);
  // Only the loss of the open port closes the line, and it reports the lamp as changed and off.
  const auto gone = f.control.PortsChanged({"ttyS0"});
  EXPECT_FALSE(f.control.serialOpen());
  EXPECT_TRUE(gone.lampChanged);
  EXPECT_FALSE(gone.lamp);
  // It comes back: with no line open, the remembered port is chosen again.
  f.control.PortsChanged({"ttyS0", "ttyUSB0"});
  EXPECT_EQ(f.control.selected(), 1);
}

TEST(ConnectionControl, OnlyIPv4AddressesOpenOrCloseALink) {
  Fixture f;
  // Each string is malformed: an empty part, a trailing dot, a part of four digits or over 255,
  // letters, empty, or only three parts. Both calls refuse all of them.
  for (const char* address : {"192.168..110", "192.168.1.110.", "1234.1.1.1", "abc.d.e.f",
                              "192.168.1.256", "", "192.168.1"}) {
    EXPECT_FALSE(f.control.OpenHost(address)) << address;
    EXPECT_FALSE(f.control.CloseHost(address)) << address;
  }
  EXPECT_TRUE(f.control.OpenHost("192.168.1.110"));
  EXPECT_TRUE(f.control.CloseHost("192.168.1.110"));
}

// With the list empty the selection is -1, so the open fails and reports the lamp off.
TEST(ConnectionControl, ConnectWithNoSerialPortSaysItFailed) {
  Fixture f;
  f.control.RefreshPorts({});
  ASSERT_EQ(f.control.selected(), -1);  // "N/A"
  const ConnectionControl::Effects effects = f.control.OpenSerial(115200);
  EXPECT_TRUE(effects.connectFailed);
  EXPECT_TRUE(effects.lampChanged);
  EXPECT_FALSE(effects.lamp);
  EXPECT_FALSE(f.control.serialOpen());
}

TEST(ConnectionControl, APortInfoIniCannotRememberIsReportedAndTheLineStaysOpen) {
  Fixture f;
  // Info.ini in a folder that is not there: every write fails.
  InfoSettings unwritable{f.dir.path() / "gone" / "Info.ini"};
  // This second control shares the fixture's encoder and link but writes to the unwritable
  // settings.
  ConnectionControl control{f.encoder, unwritable};
  control.RefreshPorts({"ttyS0"});
  control.Select(0);
  const ConnectionControl::Effects effects = control.OpenSerial(115200);
  // The error message names the file, and the line stays open despite it.
  EXPECT_NE(effects.settingsError.find("Info.ini"), std::string::npos) << effects.settingsError;
  EXPECT_TRUE(control.serialOpen());
  EXPECT_TRUE(effects.lamp);
  EXPECT_FALSE(effects.connectFailed);
  EXPECT_EQ(f.link.opened, "/dev/ttyS0");
  EXPECT_EQ(f.link.SentTypes(), std::vector<int>{0});

  // The fixture's own control, with writable settings, reports no error.
  f.control.RefreshPorts({"ttyS0"});
  EXPECT_EQ(f.control.OpenSerial(115200).settingsError, "");
}

}  // namespace
}  // namespace qv
