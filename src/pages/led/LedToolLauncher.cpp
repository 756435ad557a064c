/*
 * Runs an external LED configuration tool, with at most one current process in tool_. Stop moves
 * that process into stopping_, asks it to end and kills it after stopGraceMs_. A Start while any
 * stopped process is still alive is only remembered in startPending_; Ended launches the tool once
 * the last one is gone. Each process is a child of the launcher, so the destructor finds both the
 * current and the stopping ones and ends them all.
 */
#include "pages/led/LedToolLauncher.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QTimer>

#include "logic/led/LedToolCommand.h"
#include "project/InfoSettings.h"

namespace qv {

LedToolLauncher::LedToolLauncher(const InfoSettings& settings, int stopGraceMs, QObject* parent)
    : QObject(parent), settings_(settings), stopGraceMs_(stopGraceMs) {}

LedToolLauncher::~LedToolLauncher() {
  const QList<QProcess*> processes = findChildren<QProcess*>();
  for (QProcess* process : processes) {
    // Disconnecting keeps their finished signals from calling Ended while the launcher is being
    // destroyed.
    process->disconnect(this);
    process->terminate();
  }
  // One deadline is shared, so the wait for all of them together stays within kExitGraceMs.
  QDeadlineTimer deadline(kExitGraceMs);
  for (QProcess* process : processes) {
    if (process->state() != QProcess::NotRunning) {
      process->waitForFinished(static_cast<int>(deadline.remainingTime()));
    }
  }
  for (QProcess* process : processes) {
    if (process->state() == QProcess::NotRunning) continue;
    // A process still running after terminate is killed, and each is waited for up to
    // kExitGraceMs.
    process->kill();
    process->waitForFinished(kExitGraceMs);
  }
}

bool LedToolLauncher::Running() const {
  // A start waiting for a stop counts as running, so a second Start adds nothing.
  return startPending_ || (tool_ && tool_->state() != QProcess::NotRunning);
}

void LedToolLauncher::Start() {
  if (Running()) return;
  // Two instances of the tool would contend for the processor's port.
  if (!stopping_.empty()) {
    startPending_ = true;
    return;
  }
  Launch();
}

void LedToolLauncher::Stop() {
  // Stop also cancels a start that was still waiting.
  startPending_ = false;
  if (!tool_) return;
  // tool_ is cleared at once, so a following Start can queue a new launch while this process winds
  // down.
  QProcess* process = std::exchange(tool_, nullptr);
  stopping_.insert(process);
  process->terminate();
  // The timer goes with the process when it ends in time.
  QTimer::singleShot(stopGraceMs_, process, [process] { process->kill(); });
}

void LedToolLauncher::Launch() {
  const std::optional<LedToolCommand> command = LedToolCommand::Find(
      std::filesystem::path(settings_.LedConfigPath()), qgetenv("PATH").toStdString());
  // With no tool found nothing starts, tool_ stays null and Running() stays false.
  if (!command) return;
  auto* process = new QProcess(this);
  process->setProgram(QString::fromStdString(command->program.string()));
  QStringList arguments;
  for (const std::string& argument : command->arguments) {
    arguments.push_back(QString::fromStdString(argument));
  }
  process->setArguments(arguments);
  process->setWorkingDirectory(QString::fromStdString(command->workingFolder.string()));
  // Nobody reads what the tool writes: pipes left unread would fill and
  // stall it.
  process->setStandardInputFile(QProcess::nullDevice());
  process->setStandardOutputFile(QProcess::nullDevice());
  process->setStandardErrorFile(QProcess::nullDevice());
  connect(process, &QProcess::finished, this, [this, process] { Ended(process); });
  // A process that fails to start never emits finished, so that case is sent to Ended here.
  connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
    if (error == QProcess::FailedToStart) Ended(process);
  });
  tool_ = process;
  process->start();
}

void LedToolLauncher::Ended(QProcess* process) {
  // A stopped process ending leaves a newer current tool in place.
  if (process == tool_) tool_ = nullptr;
  stopping_.erase(process);
  // Deleted later because Ended runs from the process's own signal.
  process->deleteLater();
  // The launch waits until every stopped process has ended.
  if (startPending_ && stopping_.empty()) {
    startPending_ = false;
    Launch();
  }
}

}  // namespace qv
