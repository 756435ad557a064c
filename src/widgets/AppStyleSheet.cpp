/*
 * Builds the application's Qt style sheet from a text template in which each "@name" token stands
 * for a palette colour, and re-applies styling to a single widget. Written turns the template into
 * finished text, and AppStyleSheet makes that text once and hands out the same string afterwards.
 * Repolish is for widgets whose dynamic properties, such as "stored" or "selected", change after
 * the sheet was applied, so that the property selectors are matched again.
 */
#include "widgets/AppStyleSheet.h"

#include <QStyle>
#include <QWidget>
#include <algorithm>
#include <utility>
#include <vector>

#include "widgets/WidgetColours.h"

namespace qv {

namespace {

// "@name" in the sheet stands for the palette colour of that name.
const std::pair<const char*, const QColor&> kNames[] = {
    {"ground", colours::kGround},
    {"sunken", colours::kSunken},
    {"disabledFace", colours::kDisabledFace},
    {"button", colours::kButton},
    {"buttonHover", colours::kButtonHover},
    {"disabledLine", colours::kDisabledLine},
    {"line", colours::kLine},
    {"accent", colours::kAccent},
    {"accentBright", colours::kAccentBright},
    {"accentHover", colours::kAccentHover},
    {"accentPressed", colours::kAccentPressed},
    {"accentGround", colours::kAccentGround},
    {"text", colours::kText},
    {"textBright", colours::kTextBright},
    {"textDim", colours::kTextDim},
    {"take", colours::kTake},
    {"takePressed", colours::kTakePressed},
};

// Selectors pick controls by class, by object name (#take, #pageClose) and by dynamic property
// ([alwaysOn="true"]). "qv--InputPanel" is how a style sheet names the class qv::InputPanel. A
// token with no entry in kNames is left in the text as written.
const char* const kSheet = R"(
QPushButton {
  color: @text; background: @button;
  border: 1px solid @line; border-radius: 3px; padding: 2px 6px;
}
QPushButton:hover { background: @buttonHover; }
QPushButton:pressed { background: @sunken; }
QPushButton:checked { color: @ground; background: @accent; border-color: @accentBright; }
QPushButton:disabled { color: @textDim; background: @disabledFace; border-color: @disabledLine; }
QPushButton:checked:disabled {
  color: @accentPressed; background: @accentGround; border-color: @accentPressed;
}
QPushButton[stored="true"] { border-color: @accent; }
QPushButton[selected="true"] { color: @ground; background: @accent; border-color: @accentBright; }
QPushButton#take { color: @textBright; background: @take; font-weight: bold; }
QPushButton#take:pressed { background: @takePressed; }
QPushButton#pageClose, QPushButton#previewClose {
  color: @text; background: transparent; border: none; padding: 0;
}
QPushButton#pageClose:hover, QPushButton#previewClose:hover { background: @accent; }
QPushButton#pageClose:pressed { background: @accentPressed; }
qv--InputPanel QPushButton { padding: 0px; font-size: 11px; }
qv--InputPanel QPushButton:checked:hover { background: @accentHover; }
QPushButton[alwaysOn="true"] { color: @ground; background: @accent; border-color: @accentBright; }
QLabel { color: @accent; }
QLabel#linkKind { color: @text; font-weight: bold; }
QLineEdit { color: @accent; background: @ground; border: 1px solid @line; padding: 1px 3px; }
QLineEdit#nameBox {
  color: @text; background: @sunken; border: 1px solid @accent; padding: 0px 2px; font-size: 11px;
}
qv--oRealEdit {
  color: @accent; background: @ground; border: 1px solid @line; padding: 0 3px;
  selection-background-color: @accent; selection-color: @ground;
}
qv--oRealEdit:focus { border-color: @accent; }
QDateTimeEdit {
  color: @accent; background: @ground; border: 1px solid @line; padding: 0 3px;
  selection-background-color: @accent; selection-color: @ground;
}
QDateTimeEdit:focus { border-color: @accent; }
QDateTimeEdit:disabled { color: @textDim; }
qv--oRealEdit:disabled { color: @textDim; }
QDialog { background: @ground; }
QAbstractItemView {
  color: @text; background: @ground; border: 1px solid @line;
  selection-background-color: @accent; selection-color: @ground;
}
QHeaderView::section { color: @text; background: @button; border: 1px solid @line; }
QCheckBox { color: @text; spacing: 6px; }
QCheckBox:disabled { color: @textDim; }
QCheckBox::indicator { width: 13px; height: 13px; border: 1px solid @line; background: @ground; }
QCheckBox::indicator:checked { background: @accent; border-color: @accentBright; }
QScrollBar { background: @sunken; border: 1px solid @line; }
QScrollBar:horizontal { height: 14px; }
QScrollBar:vertical { width: 14px; }
QScrollBar::handle { background: @button; border: 1px solid @line; border-radius: 3px; }
QScrollBar::handle:hover { background: @buttonHover; }
QScrollBar::handle:horizontal { min-width: 24px; }
QScrollBar::handle:vertical { min-height: 24px; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0px; height: 0px; border: none; }
QScrollBar::add-page, QScrollBar::sub-page { background: none; }
QProgressBar { border: 1px solid @line; background: @ground; }
QProgressBar::chunk { background: @accent; }
)";

// Substitutes every palette token into a fresh copy of the template; it is called once, from
// AppStyleSheet.
QString Written() {
  QString sheet = QString::fromUtf8(kSheet);
  // Longer names first, so that "@accentBright" is not read as "@accent".
  std::vector<std::pair<QString, QString>> names;
  for (const auto& [name, colour] : kNames) {
    // Each token becomes "#rrggbb": kGround (16, 16, 16) gives "#101010" and kAccent (239, 156, 0)
    // gives "#ef9c00"; HexRgb drops any alpha.
    names.emplace_back(QStringLiteral("@") + name, colour.name(QColor::HexRgb));
  }
  // Done the other way round, "@accentBright" would come out as "#ef9c00Bright". Names of equal
  // length cannot be prefixes of one another, so their relative order, which std::sort leaves
  // unspecified, does not matter.
  std::sort(names.begin(), names.end(),
            [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
  // Replaces every occurrence, case-sensitively; by the time a short name is replaced, the longer
  // names that begin with it are already gone.
  for (const auto& [name, value] : names) sheet.replace(name, value);
  return sheet;
}

}  // namespace

const QString& AppStyleSheet() {
  // A function-local static is initialised once, on the first call, even when calls are
  // concurrent. The returned reference stays valid until the program ends.
  static const QString sheet = Written();
  return sheet;
}

void Repolish(QWidget& w) {
  // Unpolishing first clears the style's earlier state for the widget, so that polish applies the
  // sheet afresh.
  w.style()->unpolish(&w);
  w.style()->polish(&w);
}

}  // namespace qv
