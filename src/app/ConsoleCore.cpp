/*
 * Builds the console's parts in the order they depend on one another, then runs start-up and a
 * single shutdown. The link library is wrapped in a LoggingLink writing into log_. The encoder,
 * dispatcher and project are handed references to parts constructed before them, which the member
 * declaration order guarantees.
 */
#include "ConsoleCore.h"

#include "diag/LoggingLink.h"

namespace qv {

ConsoleCore::ConsoleCore(DeviceModel& model, std::unique_ptr<CommLink> link,
                         SettingsLocation location, NotificationSink& window)
    : model_(model),
      link_(std::make_unique<LoggingLink>(std::move(link), log_)),
      location_(std::move(location)),
      encoder_(model_, *link_),
      dispatcher_(model_, encoder_, scheduler_, window),
      settings_(location_.InfoIniPath()),
      languages_(location_.LanguageDir(), location_.InfoIniPath()),
      project_(model_, encoder_, dispatcher_, settings_, location_.DataDir()) {}

// The link's thread posts into the scheduler and calls the dispatcher: it
// must be gone before they are.
ConsoleCore::~ConsoleCore() {
  // Shutdown sets shutDown_, so the link is shut down once whether or not Shutdown was called.
  if (!shutDown_) link_->CommShutdown();
}

void ConsoleCore::Start(const std::string& localeName,
                        const std::filesystem::path& shippedLanguages) {
  location_.InstallShippedLanguages(shippedLanguages);
  SelectLanguage(LanguageFiles::DefaultLanguageName(localeName));
  dispatcher_.RegisterHandlers(*link_);
  project_.Start();
}

void ConsoleCore::SelectLanguage(const std::string& name) {
  languages_.SelectLanguage(name);
  languages_.ReloadUiStrings(strings_);
  // The customised resolution's list text follows the language.
  if (!model_.ResoPresets.empty()) model_.ResoPresets.back().text = strings_.Get(96);
}

std::string ConsoleCore::Shutdown() {
  // A second call returns "" without closing the project again.
  if (shutDown_) return {};
  shutDown_ = true;
  link_->CommShutdown();
  return project_.Close();
}

LanguageFiles::PortSwitchList ConsoleCore::UpdatePortSwitchTexts() {
  return languages_.UpdatePortSwitchTexts(model_.rec.CmpBoardIpSrc, model_.rec.CmpBoardMode,
                                          settings_.Language(), strings_);
}

}  // namespace qv
