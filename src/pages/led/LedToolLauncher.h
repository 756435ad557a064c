#pragma once
// The LED configuration tool as the console runs it: started from the folder
// Info.ini names, and known by the process the console started, not by a
// window of that name, so that it is found the same under X11 and Wayland
// and a tool the operator opened by hand is never stopped. Only QtCore: no
// call waits on the tool, except a short wait at exit.

#include <QObject>
#include <set>

class QProcess;

namespace qv {

class InfoSettings;

class LedToolLauncher final : public QObject {
  Q_OBJECT

 public:
  // How long a stopped tool has to end by itself before it is killed.
  static constexpr int kStopGraceMs = 2000;
  // At exit the console waits this long for the tool to end, and as long
  // again once it killed it.
  static constexpr int kExitGraceMs = 500;

  explicit LedToolLauncher(const InfoSettings& settings, int stopGraceMs = kStopGraceMs,
                           QObject* parent = nullptr);
  // Ends the tools the console started, waiting no more than twice
  // kExitGraceMs.
  ~LedToolLauncher() override;

  // The tool the console started is starting or running, or starts as soon
  // as the one it stopped has ended.
  bool Running() const;
  // Starts the tool from the folder Info.ini names at that moment, once a
  // tool being stopped has ended; nothing when it runs already or there is
  // no tool to start. A failed start leaves it not running, without a word.
  void Start();
  // Asks the running tool to end and kills it if it has not after the
  // grace period; a pending start is dropped.
  void Stop();

 private:
  void Launch();
  void Ended(QProcess* process);

  const InfoSettings& settings_;
  const int stopGraceMs_;
  QProcess* tool_ = nullptr;      // the instance the operator works with
  std::set<QProcess*> stopping_;  // asked to end, not ended yet
  bool startPending_ = false;     // waits for stopping_ to empty
};

}  // namespace qv
