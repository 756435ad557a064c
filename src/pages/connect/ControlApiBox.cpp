/*
 * Builds the Control API group box from fixed-position labels, a selectable address label, a
 * read-only token field and a copy button. Show stores the address and sets the token, and
 * ShowWhere then displays either the address or the translated off word. ApplyLanguage re-runs
 * ShowWhere, so the off word and the accessible names both follow a language change.
 */
#include "pages/connect/ControlApiBox.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "widgets/LanguageTexts.h"

namespace qv {

ControlApiBox::ControlApiBox(QWidget* parent) : CSxGroupBox(QStringLiteral("Control API"), parent) {
  addressLabel_ = new QLabel(QStringLiteral("Address :"), this);
  addressLabel_->setGeometry(12, 24, 70, 24);
  address_ = new QLabel(this);
  address_->setGeometry(86, 24, 176, 24);
  address_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  addressLabel_->setBuddy(address_);
  tokenLabel_ = new QLabel(QStringLiteral("Token :"), this);
  tokenLabel_->setGeometry(12, 54, 70, 24);
  token_ = new QLineEdit(this);
  token_->setGeometry(86, 54, 176, 24);
  token_->setReadOnly(true);
  tokenLabel_->setBuddy(token_);
  copy_ = new QPushButton(QStringLiteral("Copy"), this);
  copy_->setGeometry(86, 84, 176, 26);
  connect(copy_, &QPushButton::clicked, this, &ControlApiBox::CopyToken);
  // Starts in the off state: an empty address shows the off word, and an empty token disables the
  // copy button.
  Show({}, {});
}

void ControlApiBox::Show(const QString& where, const QString& token) {
  where_ = where;
  token_->setText(token);
  // Scrolls a long token back to its start so its beginning is visible in the narrow field.
  token_->setCursorPosition(0);
  copy_->setEnabled(!token.isEmpty());
  ShowWhere();
}

void ControlApiBox::ShowWhere() {
  address_->setText(where_.isEmpty() ? offText_ : where_);
  // A label is read by its text; the field next to it by its label.
  address_->setAccessibleName(addressLabel_->text() + QLatin1Char(' ') + address_->text());
  token_->setAccessibleName(tokenLabel_->text());
}

void ControlApiBox::ApplyLanguage(const LanguageTexts& texts) {
  SetCaption(texts.Lookup("IDS_CONTROL_API", "Control API"));
  addressLabel_->setText(texts.Lookup("IDS_CONTROL_ADDRESS", "Address :"));
  tokenLabel_->setText(texts.Lookup("IDS_CONTROL_TOKEN", "Token :"));
  copy_->setText(texts.Lookup("IDS_CONTROL_COPY", "Copy"));
  offText_ = texts.Lookup("IDS_CONTROL_OFF", "Off");
  ShowWhere();
}

void ControlApiBox::CopyToken() {
  if (!token_->text().isEmpty()) QGuiApplication::clipboard()->setText(token_->text());
}

}  // namespace qv
