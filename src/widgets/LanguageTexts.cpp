/*
 * Adapts the language files and UI string table to Qt strings; the two-argument Lookup treats an
 * empty text as missing and falls back.
 */
#include "LanguageTexts.h"

namespace qv {

QString LanguageTexts::Lookup(std::string_view key) const {
  return QString::fromStdString(files_.LookupString(key));
}

QString LanguageTexts::Lookup(std::string_view key, const char* fallback) const {
  const QString text = Lookup(key);
  return text.isEmpty() ? QString::fromUtf8(fallback) : text;
}

QString LanguageTexts::Ui(int index) const {
  return QString::fromStdString(strings_.Get(index));
}

}  // namespace qv
