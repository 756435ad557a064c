#include "ZulanApp.h"

#include <QApplication>
#include <QIcon>
#include <QLocale>
#include <QTimer>
#include <charconv>
#include <iostream>

#include "ControlApi.h"
#include "SignalCloser.h"
#include "ZulanDlg.h"
#include "base/Version.h"
#include "comm/CommLibrary.h"
#include "i18n/ShippedFiles.h"
#include "logic/connect/ConnectionControl.h"

namespace qv {

const char* ZulanApp::Usage() {
  return "Usage: qvconsole [--connect HOST[:PORT]] [--control-port N]\n"
         "  --connect HOST[:PORT]  link to the processor at HOST (port 61213) once started\n"
         "  --control-port N       serve the control API on port N (Info.ini [CONTROL] PORT)\n"
         "  --help                 print this and exit\n"
         "  --version              print the version and exit\n"
         "Info.ini and the Project and Language folders are kept in\n"
         "$XDG_CONFIG_HOME/qvconsole (by default ~/.config/qvconsole); a development\n"
         "build keeps them beside the program when it may write there.\n";
}

namespace {

std::optional<int> PortOf(const std::string& text) {
  int port = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), port);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || port < 1 ||
      port > 65535) {
    return std::nullopt;
  }
  return port;
}

}  // namespace

std::optional<ZulanApp::Arguments> ZulanApp::ParseArguments(const std::vector<std::string>& args,
                                                            std::string* error) {
  Arguments parsed;
  if (args.empty()) return parsed;
  if (args[0] == "--help" || args[0] == "-h" || args[0] == "--version") {
    if (args.size() != 1) {
      *error = args[0] + " takes nothing else";
      return std::nullopt;
    }
    parsed.action = args[0] == "--version" ? Arguments::Action::Version : Arguments::Action::Help;
    return parsed;
  }
  for (std::size_t i = 0; i < args.size(); i += 2) {
    const std::string& option = args[i];
    const bool connect = option == "--connect";
    if (!connect && option != "--control-port") {
      *error = "unknown option " + option;
      return std::nullopt;
    }
    if (i + 1 == args.size()) {
      *error = connect ? "--connect needs HOST[:PORT]" : "--control-port needs a port";
      return std::nullopt;
    }
    const std::string& text = args[i + 1];
    if (!connect) {
      parsed.controlPort = PortOf(text);
      if (!parsed.controlPort) {
        *error = "--control-port: the port must be 1..65535";
        return std::nullopt;
      }
      continue;
    }
    Target target;
    const auto colon = text.rfind(':');
    target.host = text.substr(0, colon);
    if (colon != std::string::npos) {
      const std::optional<int> port = PortOf(text.substr(colon + 1));
      if (!port) {
        *error = "--connect: the port must be 1..65535";
        return std::nullopt;
      }
      target.port = *port;
    }
    if (target.host.empty()) {
      *error = "--connect needs a host";
      return std::nullopt;
    }
    // The processor's device address is the last number of its address.
    if (!ConnectionControl::IsAddress(target.host)) {
      *error = "--connect: " + target.host +
               " is not an IPv4 address (four numbers 0..255, such as 192.168.1.110)";
      return std::nullopt;
    }
    parsed.target = target;
  }
  return parsed;
}

int ZulanApp::Run(int argc, char** argv) {
  // Read before the toolkit starts, which would need a display for --help
  // and take options of its own; it is given none.
  std::string error;
  const auto parsed = ParseArguments(std::vector<std::string>(argv + 1, argv + argc), &error);
  if (!parsed) {
    std::cerr << "qvconsole: " << error << "\n" << Usage();
    return 2;
  }
  if (parsed->action == Arguments::Action::Help) {
    std::cout << Usage();
    return 0;
  }
  if (parsed->action == Arguments::Action::Version) {
    std::cout << "qvconsole " << kVersion << "\n";
    return 0;
  }
  int toolkitArgc = 1;
  QApplication app(toolkitArgc, argv);
  // Lets the desktop match the window to the menu entry and its icon.
  QGuiApplication::setDesktopFileName(QStringLiteral("qvconsole"));
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("qvconsole")));
  // Made before the window, so that it outlives the window's shutdown and a
  // signal during start-up waits for the event loop.
  SignalCloser closer;
  if (!closer.catching()) {
    std::cerr << "qvconsole: SIGTERM and SIGINT will end the console without saving\n";
  }
  SettingsLocation location = SettingsLocation::FromProcess();
  if (!location.error().empty()) std::cerr << "qvconsole: " << location.error() << "\n";

  ZulanDlg window(std::make_unique<comm::CommLibrary>(), std::move(location));
  window.Start(QLocale::system().name().toStdString(), ShippedFiles::FromProcess().LanguageDir());
  window.show();
  // A signal closes the console as its window's close button does: the link
  // shuts down and the project is saved. Quitting as well ends the run even
  // when another top-level window is still open.
  // Nobody may be there to answer a message box (a logout, a shutdown): what
  // the console would ask or tell goes to the terminal instead.
  QObject::connect(&closer, &SignalCloser::closeRequested, &window, [&window] {
    window.SetPrompts(
        {[](const QString& text) { std::cerr << "qvconsole: " << text.toStdString() << "\n"; },
         [](const QString&) { return false; }});
    window.close();
  });
  QObject::connect(&closer, &SignalCloser::closeRequested, &app, &QCoreApplication::quit);
  // The control API, when it is on, opens once the window stands.
  ControlApi api(window);
  QObject::connect(&api, &ControlApi::notice, [](const QString& line) {
    std::cerr << "qvconsole: " << line.toStdString() << "\n";
  });
  const QString apiError =
      api.Open(control::ControlConfig::Resolve(window.core().settings(), parsed->controlPort));
  if (!apiError.isEmpty()) std::cerr << "qvconsole: " << apiError.toStdString() << "\n";
  if (parsed->target) {
    const Target target = *parsed->target;
    QTimer::singleShot(0, &window,
                       [&window, target] { window.ConnectTo(target.host, target.port); });
  }
  return app.exec();
}

}  // namespace qv
