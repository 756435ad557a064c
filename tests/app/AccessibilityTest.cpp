// What a screen reader or a GUI test tool finds in the console: every control
// a person can operate has a role and a name, every page is a named
// container, and the window can be driven through those interfaces alone.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleEditableTextInterface>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QTest>
#include <QWidget>
#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/ZulanDlg.h"
#include "link/DeviceModel.h"
#include "link/LinkHealth.h"
#include "pages/misc/PushReviewDialog.h"
#include "support/ProcessUntil.h"
#include "support/RecordingLink.h"
#include "support/TempDir.h"
#include "widgets/CDropButton.h"
#include "widgets/ZBaseDialog.h"

namespace qv {
namespace {

// The roles treated as something a person operates. Static texts, groups and the like are left to
// the other tests.
bool Operable(QAccessible::Role role) {
  static const std::set<QAccessible::Role> roles = {
      QAccessible::PushButton, QAccessible::CheckBox,     QAccessible::RadioButton,
      QAccessible::ComboBox,   QAccessible::EditableText, QAccessible::SpinBox,
      QAccessible::Slider,     QAccessible::Button,       QAccessible::ButtonMenu};
  return roles.count(role) > 0;
}

// Builds the chain of class names from the topmost ancestor down to the object, then the role
// number, so a failure shows where the nameless control sits.
std::string Describe(QAccessibleInterface* iface) {
  QObject* object = iface->object();
  std::string where;
  for (QObject* o = object; o; o = o->parent()) {
    where = std::string(o->metaObject()->className()) + "/" + where;
  }
  return where + " role " + std::to_string(iface->role());
}

// Every interface under `root`, depth first.
void Walk(QAccessibleInterface* root, const std::function<void(QAccessibleInterface*)>& visit) {
  // Each node is visited before its children; a child index that yields no interface is skipped.
  visit(root);
  for (int i = 0; i < root->childCount(); ++i) {
    if (QAccessibleInterface* child = root->child(i)) Walk(child, visit);
  }
}

class AccessibilityTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, so the temporary directory exists before the window
  // reads its settings from it, and it outlives the window on teardown.
  AccessibilityTest()
      : link(new test::RecordingLink),
        window(std::unique_ptr<CommLink>(link),
               SettingsLocation(dir.path(), true, SettingsLocation::Environment{})) {
    // Both prompts are replaced by lambdas that show nothing, and the second one always answers
    // true, so no test waits on a modal box.
    window.SetPrompts({[](const QString&) {}, [](const QString&) { return true; }});
    window.Start("en_US", std::filesystem::path(QV_SOURCE_DIR) / "lang");
    // The model is process-wide, so it is reset after the window starts; otherwise one test's
    // changes would leak into the next.
    Model() = DeviceModel();  // the process-wide model, fresh for each test
  }
  ~AccessibilityTest() override { window.close(); }

  test::TempDir dir;
  // A raw pointer is kept so the push test can inspect what was recorded; the window deletes it.
  test::RecordingLink* link;  // owned by the window
  ZulanDlg window;
};

TEST_F(AccessibilityTest, EveryOperableControlOfTheWindowAndItsPagesHasAName) {
  // Names come from the language file, so each check runs in English and again after switching to
  // Chinese.
  for (const bool chinese : {false, true}) {
    window.SwitchLanguage(chinese ? ControlColumn::Language::Chinese
                                  : ControlColumn::Language::English);
    std::vector<std::string> nameless;
    int operable = 0;
    Walk(QAccessible::queryAccessibleInterface(&window), [&](QAccessibleInterface* iface) {
      if (!Operable(iface->role())) return;
      ++operable;
      if (iface->text(QAccessible::Name).trimmed().isEmpty()) nameless.push_back(Describe(iface));
    });
    // Guards against an empty walk: with no controls reached, the nameless list would be empty and
    // the test would pass for nothing.
    EXPECT_GT(operable, 40) << "the walk reached the window's controls";
    EXPECT_EQ(nameless, std::vector<std::string>{}) << (chinese ? "Chinese" : "English");
  }
}

// The texts a screen reader reads out, in the window and on every page:
// none is nameless, not even a status line or a clock before it shows
// anything, and each is renamed with the language.
TEST_F(AccessibilityTest, EveryTextOfTheWindowAndItsPagesHasAName) {
  for (const bool chinese : {false, true}) {
    window.SwitchLanguage(chinese ? ControlColumn::Language::Chinese
                                  : ControlColumn::Language::English);
    std::vector<std::string> nameless;
    std::set<QString> names;
    int texts = 0;
    Walk(QAccessible::queryAccessibleInterface(&window), [&](QAccessibleInterface* iface) {
      if (iface->role() != QAccessible::StaticText) return;
      ++texts;
      names.insert(iface->text(QAccessible::Name));
      if (iface->text(QAccessible::Name).trimmed().isEmpty()) nameless.push_back(Describe(iface));
    });
    EXPECT_GT(texts, 40) << "the walk reached the pages' texts";
    EXPECT_EQ(nameless, std::vector<std::string>{}) << (chinese ? "Chinese" : "English");
    // Besides being non-empty, these known captions must be present in the active language, which
    // shows that the texts were renamed.
    for (const char* name : chinese
                                ? std::vector<const char*>{"系统信息", "连接状态", "设备时间"}
                                : std::vector<const char*>{"System Information",
                                                           "Connection Status", "Machine Time"}) {
      EXPECT_TRUE(names.count(QString::fromUtf8(name))) << name;
    }
  }
}

// A status line is named after what it is, and what it shows is still read
// out, as its description.
TEST_F(AccessibilityTest, TheLinkHealthLineIsNamedAndReadsItsFigures) {
  auto* health = window.controlColumn().findChild<QLabel*>("linkHealth");
  ASSERT_TRUE(health);
  // The figures are set once before the loop, so the checks also show that a language switch keeps
  // the description built from them. A round trip of 3000 microseconds must read "3.0 ms", and the
  // two bad frames must show as a 2.
  LinkHealth figures;
  figures.up = true;
  figures.roundTrip = std::chrono::microseconds(3000);
  figures.sinceLastReply = std::chrono::milliseconds(200);
  figures.badFrames = 2;
  window.controlColumn().SetHealth(figures);
  for (const bool chinese : {false, true}) {
    window.SwitchLanguage(chinese ? ControlColumn::Language::Chinese
                                  : ControlColumn::Language::English);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(health);
    EXPECT_EQ(iface->text(QAccessible::Name),
              chinese ? QString::fromUtf8("链路状况") : QStringLiteral("Link Health"));
    const QString description = iface->text(QAccessible::Description);
    // The description starts with what the label displays, and the figures follow it.
    EXPECT_TRUE(description.startsWith(health->text())) << description.toStdString();
    EXPECT_TRUE(description.contains(QStringLiteral("3.0 ms"))) << description.toStdString();
    EXPECT_TRUE(description.contains(QLatin1Char('2'))) << description.toStdString();
  }
}

// The two lists of the sync group set different things: each is named
// after what it sets, not both after the group.
TEST_F(AccessibilityTest, TheSyncListsAreNamedAfterWhatEachSets) {
  for (const bool chinese : {false, true}) {
    window.SwitchLanguage(chinese ? ControlColumn::Language::Chinese
                                  : ControlColumn::Language::English);
    ControlColumn& column = window.controlColumn();
    const QString lock =
        QAccessible::queryAccessibleInterface(&column.genlockList())->text(QAccessible::Name);
    const QString mode =
        QAccessible::queryAccessibleInterface(&column.syncModeList())->text(QAccessible::Name);
    EXPECT_EQ(lock, chinese ? QString::fromUtf8("同步锁定") : "Sync Lock");
    EXPECT_EQ(mode, chinese ? QString::fromUtf8("同步模式") : "Sync Mode");
  }
}

TEST_F(AccessibilityTest, TheLogWindowOpensFromTheKeyboardAndNamesItsControls) {
  window.show();
  // The window is made active so that the Ctrl+L shortcut reaches it.
  QApplication::setActiveWindow(&window);
  for (const bool chinese : {false, true}) {
    window.SwitchLanguage(chinese ? ControlColumn::Language::Chinese
                                  : ControlColumn::Language::English);
    QTest::keyClick(&window, Qt::Key_L, Qt::ControlModifier);
    ASSERT_TRUE(
        test::ProcessUntil([&] { return window.logWindow() && window.logWindow()->isVisible(); }));
    QAccessibleInterface* log = QAccessible::queryAccessibleInterface(window.logWindow());
    EXPECT_EQ(log->text(QAccessible::Name),
              chinese ? QString::fromUtf8("诊断日志") : "Diagnostics Log");
    std::vector<std::string> nameless;
    std::set<QString> names;
    Walk(log, [&](QAccessibleInterface* iface) {
      // The log's table has no operable role of its own but must be named too.
      if (!Operable(iface->role()) && iface->role() != QAccessible::Table) return;
      names.insert(iface->text(QAccessible::Name));
      if (iface->text(QAccessible::Name).trimmed().isEmpty()) nameless.push_back(Describe(iface));
    });
    EXPECT_EQ(nameless, std::vector<std::string>{}) << (chinese ? "Chinese" : "English");
    const QString filter = chinese ? QString::fromUtf8("筛选") : QStringLiteral("Filter");
    EXPECT_TRUE(names.count(filter)) << filter.toStdString();
    // The log is closed so that the next language's Ctrl+L opens it again rather than finding it
    // already open.
    window.logWindow()->close();
  }
}

TEST_F(AccessibilityTest, EveryPageIsAContainerNamedByItsTitleOrButton) {
  std::vector<std::string> nameless;
  // Every page found is checked, shown or hidden, since each page is created once and kept.
  for (ZBaseDialog* page : window.findChildren<ZBaseDialog*>()) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(page);
    ASSERT_NE(iface, nullptr);
    if (iface->text(QAccessible::Name).isEmpty()) nameless.push_back(Describe(iface));
    // A page with a title band must be named exactly by that title. Pages without a band only need
    // some name, which the window gives them from their page button.
    if (page->hasTitleBand()) {
      EXPECT_EQ(iface->text(QAccessible::Name), page->title());
    }
  }
  EXPECT_EQ(nameless, std::vector<std::string>{});
}

// The review of what a push would change is a dialog of its own, above the
// window: reached the same way, in both languages, with its list of changes.
TEST_F(AccessibilityTest, TheReviewBeforeAPushIsNamedAndDrivenLikeThePages) {
  DeviceModel& model = Model();
  // The reported record equals the project, then one field is changed by 16, so the review has a
  // change to list.
  model.ReportedRecord = model.rec;
  model.ProjectSinceReport = true;
  model.rec.HReso = model.ReportedRecord->HReso + 16;
  // Presses only the first push button with that exact name, through its accessible action, and
  // reports whether one was found.
  const auto press = [](QAccessibleInterface* root, const QString& name) {
    bool pressed = false;
    Walk(root, [&](QAccessibleInterface* iface) {
      if (pressed || iface->role() != QAccessible::PushButton ||
          iface->text(QAccessible::Name) != name) {
        return;
      }
      iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
      pressed = true;
    });
    return pressed;
  };
  for (const bool chinese : {false, true}) {
    window.SwitchLanguage(chinese ? ControlColumn::Language::Chinese
                                  : ControlColumn::Language::English);
    ZBaseDialog* misc = window.page(PageId::Misc);
    ASSERT_TRUE(press(QAccessible::queryAccessibleInterface(misc),
                      chinese ? QString::fromUtf8("写入数据到设备") : "Set Data To Machine"));
    PushReviewDialog* review = nullptr;
    // The review is found as a child of the misc page once the event loop has created it.
    ASSERT_TRUE(test::ProcessUntil([&] { return review = misc->findChild<PushReviewDialog*>(); }));
    std::vector<std::string> nameless;
    std::set<QString> names;
    Walk(QAccessible::queryAccessibleInterface(review), [&](QAccessibleInterface* iface) {
      // The list of changes is a tree, so the Tree role is checked alongside the operable ones.
      if (!Operable(iface->role()) && iface->role() != QAccessible::Tree) return;
      names.insert(iface->text(QAccessible::Name));
      if (iface->text(QAccessible::Name).trimmed().isEmpty()) nameless.push_back(Describe(iface));
    });
    EXPECT_EQ(nameless, std::vector<std::string>{});
    const QString cancel = chinese ? QString::fromUtf8("取消") : "Cancel";
    EXPECT_TRUE(names.count(chinese ? QString::fromUtf8("发送") : "Push"));
    EXPECT_TRUE(names.count(chinese ? QString::fromUtf8("将要更改的内容") : "What Will Change"));
    ASSERT_TRUE(press(QAccessible::queryAccessibleInterface(review), cancel));
    EXPECT_TRUE(test::ProcessUntil([&] {
      // Deferred deletions are delivered explicitly so that a review scheduled for deletion by
      // Cancel is actually gone when findChild runs.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      return misc->findChild<PushReviewDialog*>() == nullptr;
    }));
  }
  // Both rounds ended with Cancel, so the recording link must hold no records.
  EXPECT_TRUE(link->records.empty()) << "nothing was pushed";
}

}  // namespace
}  // namespace qv
