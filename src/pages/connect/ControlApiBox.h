#pragma once
// The control API on the connection page: where it listens (or that it is
// off) and the token its clients present, with a button that copies the
// token for pasting into a button panel's or show controller's settings.

#include <QString>

#include "widgets/CSxGroupBox.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace qv {

class LanguageTexts;

class ControlApiBox final : public CSxGroupBox {
  Q_OBJECT

 public:
  static constexpr int kHeight = 120;

  explicit ControlApiBox(QWidget* parent = nullptr);

  // `where` is "address:port", empty while the API is off.
  void Show(const QString& where, const QString& token);
  void ApplyLanguage(const LanguageTexts& texts);

  QString where() const { return where_; }
  // The token onto the clipboard, as the button does.
  void CopyToken();

 private:
  void ShowWhere();

  QLabel* addressLabel_ = nullptr;
  QLabel* address_ = nullptr;
  QLabel* tokenLabel_ = nullptr;
  QLineEdit* token_ = nullptr;
  QPushButton* copy_ = nullptr;
  QString where_;
  QString offText_ = QStringLiteral("Off");
};

}  // namespace qv
