/*
 * Keeps projectPath_, the current project, and moves the model between it and the processor using
 * ProjectFile, InfoSettings and the encoder.
 */
#include "ProjectSession.h"

#include "ProjectFile.h"

namespace qv {

void ProjectSession::Start() {
  projectPath_ = settings_.ProjectPath();
  const std::string today = ProjectFile::TodayText();
  // A remembered name that now leads to another show's file is not taken:
  // closing would write over it. The dated project is used instead.
  if (!ProjectFile::EnsureProjectFile(projectPath_, dataDir_, today).empty()) {
    // With an empty path, EnsureProjectFile always picks the dated project and never refuses.
    projectPath_.clear();
    ProjectFile::EnsureProjectFile(projectPath_, dataDir_, today);
  }
  // A missing or unreadable file leaves the model as it is.
  ProjectFile::ReadProject(projectPath_, dispatcher_);
}

std::string ProjectSession::Close() {
  // The path is remembered even if the save fails; a save error is reported before a settings
  // error.
  std::string error = settings_.SetProjectPath(projectPath_);
  const std::string saveError = ProjectFile::WriteProject(model_, projectPath_);
  return saveError.empty() ? error : saveError;
}

std::string ProjectSession::Open(const std::string& path) {
  if (!ProjectFile::ReadProject(path, dispatcher_)) return "cannot read " + path;
  // The path is adopted only after it has been read.
  projectPath_ = path;
  settings_.SetProjectPath(projectPath_);
  return {};
}

std::string ProjectSession::Save(const std::string& path) {
  // A copy, so ".pro" is added only to the target and the current project stays.
  std::string target = path;
  if (std::string error =
          ProjectFile::EnsureProjectFile(target, dataDir_, ProjectFile::TodayText());
      !error.empty()) {
    return error;
  }
  return ProjectFile::WriteProject(model_, target);
}

void ProjectSession::GetDataFromMachine() {
  encoder_.EncodeAndSend(CommandType::QueryFullState);
}

void ProjectSession::SendConfiguration(DeviceModel& model, CommandEncoder& encoder) {
  // Feathering is turned off in the model and on the processor before the full state is written.
  model.FeatherOnOff = 0;
  encoder.EncodeAndSend(CommandType::SetFeather, {3});
  encoder.EncodeAndSend(CommandType::WriteFullState, {0});
}

}  // namespace qv
