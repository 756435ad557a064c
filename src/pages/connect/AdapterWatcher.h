#pragma once
// Tells when the computer's network adapters or their addresses change: a
// cable pulled or plugged, a USB adapter unplugged, an address given. The
// kernel's routing socket says so as it happens; where it cannot be opened,
// the adapters are read every two seconds and compared.

#include <QObject>
#include <QTimer>
#include <vector>

#include "comm/NetworkAdapter.h"

class QSocketNotifier;

namespace qv {

class AdapterWatcher final : public QObject {
  Q_OBJECT

 public:
  explicit AdapterWatcher(QObject* parent = nullptr);
  ~AdapterWatcher() override;

  const std::vector<comm::NetworkAdapter>& adapters() const { return adapters_; }

 signals:
  void changed(const std::vector<comm::NetworkAdapter>& adapters);

 private:
  void Drain();
  void Read();

  int socket_ = -1;
  QSocketNotifier* notifier_ = nullptr;
  QTimer poll_;
  std::vector<comm::NetworkAdapter> adapters_;
};

}  // namespace qv
