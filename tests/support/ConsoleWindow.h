#pragma once
// The console window on the real link library, as tests of the window and
// its pages against simulated processors make it: a settings folder of its
// own, prompts answered without a person, and the controls found and pressed
// through the accessibility interfaces, as a screen reader or a GUI test
// tool finds and presses them.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QCoreApplication>
#include <QTest>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ZulanDlg.h"
#include "comm/CommLibrary.h"
#include "support/ProcessUntil.h"
#include "support/TempDir.h"
#include "widgets/ZBaseDialog.h"

namespace qv::test {

class ConsoleWindowTest : public ::testing::Test {
 protected:
  ConsoleWindowTest() {
    Model() = DeviceModel();
    auto library = std::make_unique<comm::CommLibrary>();
    link = library.get();
    window = std::make_unique<ZulanDlg>(
        std::move(library), SettingsLocation(dir.path(), true, SettingsLocation::Environment{}));
    window->SetPrompts({[this](const QString& text) { informed.push_back(text); },
                        [this](const QString& text) {
                          confirmed.push_back(text);
                          return answer;
                        }});
    window->Start("en_US", std::filesystem::path(QV_SOURCE_DIR) / "lang");
  }
  ~ConsoleWindowTest() override { window->close(); }

  // Shown at its smallest size and active, as an operator sees it.
  void ShowWindow() {
    window->resize(ZulanDlg::kMinWidth, ZulanDlg::kMinHeight);
    window->show();
    QApplication::setActiveWindow(window.get());
  }

  // The first shown interface under `root` with `role` whose name starts with `name`.
  static QAccessibleInterface* Find(QAccessibleInterface* root, QAccessible::Role role,
                                    const QString& name) {
    return FindWhere(root, [&](QAccessibleInterface* i) {
      return i->role() == role && i->text(QAccessible::Name).startsWith(name);
    });
  }
  // The first shown text under `root` named `name` (its label or group) that
  // shows `value`: what it shows starts its description.
  static QAccessibleInterface* FindValue(QAccessibleInterface* root, const QString& name,
                                         const QString& value) {
    return FindWhere(root, [&](QAccessibleInterface* i) {
      return i->role() == QAccessible::StaticText && i->text(QAccessible::Name).startsWith(name) &&
             i->text(QAccessible::Description).startsWith(value);
    });
  }
  static QAccessibleInterface* FindWhere(QAccessibleInterface* root,
                                         const std::function<bool(QAccessibleInterface*)>& match) {
    if (!root->state().invisible && match(root)) return root;
    for (int i = 0; i < root->childCount(); ++i) {
      if (QAccessibleInterface* child = root->child(i)) {
        if (QAccessibleInterface* found = FindWhere(child, match)) return found;
      }
    }
    return nullptr;
  }
  QAccessibleInterface* Find(QAccessible::Role role, const QString& name) {
    return Find(QAccessible::queryAccessibleInterface(window.get()), role, name);
  }
  // Waits for a control that appears once a page opens.
  QAccessibleInterface* Await(QAccessible::Role role, const QString& name) {
    QAccessibleInterface* found = nullptr;
    ProcessUntil([&] { return (found = Find(role, name)) != nullptr; });
    return found;
  }
  // Presses the page button named `button` and returns page `id` once it is
  // shown, for finding the page's own controls.
  QAccessibleInterface* OpenPage(const QString& button, PageId id) {
    Press(Find(QAccessible::PushButton, button));
    ProcessUntil([&] { return window->page(id)->isVisible(); });
    return QAccessible::queryAccessibleInterface(window->page(id));
  }
  static void Press(QAccessibleInterface* control) {
    ASSERT_NE(control, nullptr);
    ASSERT_NE(control->actionInterface(), nullptr);
    control->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCoreApplication::processEvents();
  }
  // Types `text` over what the field holds and commits it with Enter.
  static void TypeInto(QAccessibleInterface* field, const QString& text) {
    ASSERT_NE(field, nullptr);
    auto* widget = qobject_cast<QWidget*>(field->object());
    ASSERT_NE(widget, nullptr);
    widget->setFocus();
    QTest::keyClick(widget, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(widget, text);
    QTest::keyClick(widget, Qt::Key_Return);
  }

  TempDir dir;
  comm::CommLibrary* link = nullptr;  // owned by the window
  std::unique_ptr<ZulanDlg> window;
  std::vector<QString> informed;
  std::vector<QString> confirmed;
  bool answer = true;  // what a question is answered
};

}  // namespace qv::test
