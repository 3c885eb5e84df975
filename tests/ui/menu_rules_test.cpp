/*
 * Checks which menu items are enabled and checked in a given state of the program. The table test
 * feeds rows of state, item name and expected code to ui::MenuBarRules and reads the answer
 * through RuleOf, so it needs no window. The other two tests each build their own ui::frmMain and
 * look at its real actions and menus: one at captions and enabled items before and after an
 * aquarium is announced, the other at whether the pop-up information menu mirrors the menu bar's.
 */
#include <QAction>
#include <QMenu>
#include <QTest>
#include <functional>

#include "tests/ui/offscreen_main.h"
#include "ui/main/frmMain.h"
#include "ui/main/menu_rules.h"
#include "ui/widgets/engine_window_host.h"

namespace {

// The rule's state for `item`: "" untouched, else "e"/"d" (enabled/disabled) then "c"/"u"
// (checked/unchecked) when the check is set.
QString RuleOf(const std::vector<ui::MenuRule>& rules, std::string_view item) {
    for (const auto& rule : rules) {
        // The first rule for an item decides; a second one for the same name would go unnoticed.
        if (rule.item != item) continue;
        QString s;
        // Each optional is tested for presence before its value is read, so "set to false" and
        // "not set" stay apart: enabled=false with checked=true gives "dc", checked=false alone
        // gives "u".
        if (rule.enabled) s += *rule.enabled ? "e" : "d";
        if (rule.checked) s += *rule.checked ? "c" : "u";
        return s;
    }
    // An item without a rule reads the same as one whose rule sets neither field: both compare
    // equal to "".
    return QString();
}

}  // namespace

class MenuRulesTest : public QObject {
    Q_OBJECT
  private slots:
    // Each row must give its values in the order and types of these columns; the string literals
    // become QString.
    void rules_data() {
        QTest::addColumn<bool>("open");
        QTest::addColumn<bool>("names");
        QTest::addColumn<bool>("sound");
        QTest::addColumn<int>("fish");
        QTest::addColumn<bool>("maximised");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("expected");
        // No aquarium: only File's New and Open and Help; the menu bar item is off but checked.
        QTest::newRow("closed new") << false << false << false << 0 << false << "mnuNewAquarium"
                                    << "e";
        QTest::newRow("closed popup open")
            << false << false << false << 0 << false << "mnuPopupOpen"
            << "e";
        QTest::newRow("closed import") << false << false << false << 0 << false << "mnuImportFile"
                                       << "d";
        QTest::newRow("closed options") << false << false << false << 0 << false << "mnuOptions"
                                        << "d";
        QTest::newRow("closed popup layout")
            << false << false << false << 0 << false << "mnuPopupLayout"
            << "d";
        // Nothing may be said about Help while no aquarium is open, whereas the "open help" row
        // expects it to be enabled.
        QTest::newRow("closed help untouched") << false << false << false << 0 << false << "mnuHelp"
                                               << "";
        QTest::newRow("closed menubar") << false << false << false << 0 << true << "mnuMenuBar"
                                        << "d";
        // Two inputs meet here: no aquarium gives the "d", the maximised window gives the "c".
        QTest::newRow("closed popup menubar")
            << false << false << false << 0 << true << "mnuPopupMenuBar"
            << "dc";
        // An aquarium open.
        QTest::newRow("open library") << true << false << true << 1 << false << "mnuLibrary"
                                      << "e";
        QTest::newRow("open help") << true << false << true << 1 << false << "mnuHelp"
                                   << "e";
        QTest::newRow("open layout") << true << false << true << 1 << false << "mnuLayout"
                                     << "e";
        QTest::newRow("names: no layout") << true << true << true << 1 << false << "mnuLayout"
                                          << "d";
        QTest::newRow("names: no info") << true << true << true << 1 << false << "mnuAquariumInfo"
                                        << "d";
        QTest::newRow("names: no water change")
            << true << true << true << 1 << false << "mnuChangeWater"
            << "d";
        // The names switch off the menu bar's layout item but not its pop-up twin, so the two
        // can't share one condition.
        QTest::newRow("names: popup layout stays")
            << true << true << true << 1 << false << "mnuPopupLayout"
            << "e";
        QTest::newRow("sound there") << true << false << true << 1 << false << "mnuSound"
                                     << "e";
        // A missing sound library also clears the check; with the library there, the row above
        // expects "e" alone, leaving the check as it was.
        QTest::newRow("no sound library") << true << false << false << 1 << false << "mnuSound"
                                          << "du";
        QTest::newRow("no fish nor eggs") << true << false << true << 0 << false << "mnuNames"
                                          << "d";
        QTest::newRow("fish or eggs") << true << false << true << 2 << false << "mnuNames"
                                      << "e";
        // Only the check follows the window's state; no "e" or "d" is expected for this item.
        QTest::newRow("normal: full screen off")
            << true << false << true << 1 << false << "mnuDisplayFullscreen"
            << "u";
        QTest::newRow("maximised: full screen on")
            << true << false << true << 1 << true << "mnuDisplayFullscreen"
            << "c";
        QTest::newRow("normal: no menubar item")
            << true << false << true << 1 << false << "mnuMenuBar"
            << "d";
        QTest::newRow("maximised: menubar item")
            << true << false << true << 1 << true << "mnuMenuBar"
            << "e";
        QTest::newRow("maximised: popup menubar")
            << true << false << true << 1 << true << "mnuPopupMenuBar"
            << "ec";
        // The rule for this item enables it when nothing is open and is silent otherwise, so the
        // item keeps whatever state it had.
        QTest::newRow("new untouched when open")
            << true << false << true << 1 << false << "mnuNewAquarium"
            << "";
    }

    void rules() {
        QFETCH(bool, open);
        QFETCH(bool, names);
        QFETCH(bool, sound);
        QFETCH(int, fish);
        QFETCH(bool, maximised);
        QFETCH(QString, item);
        QFETCH(QString, expected);
        // The braces fill the state by position, and three bools stand side by side: swapping two
        // of them would still compile and only show up as wrong results.
        const auto rules = ui::MenuBarRules({open, names, sound, fish, maximised});
        QCOMPARE(RuleOf(rules, item.toStdString()), expected);
    }

    // The window's menus: the captions given, and the items offered with an aquarium open.
    void window_menus() {
        // Declared before the form, which is given a reference to it, so the form is destroyed
        // first.
        ui::EngineWindowHost host;
        ui::frmMain form(host);
        QCOMPARE(form.MenuItem("mnuFile")->text(), QString::fromUtf8("ファイル(&F)"));
        QCOMPARE(form.MenuItem("mnuAboutLumarind")->text(),
                 QString::fromUtf8("LUMARINDについて(&A)..."));
        QVERIFY(form.MenuItem("mnuExit")->isEnabled());
        QVERIFY(!form.MenuItem("mnuOptions")->isEnabled());
        QVERIFY(form.MenuItem("mnuMenuBar")->isChecked());
        form.SetAquariumCaption("sample.lmn");
        QCOMPARE(form.windowTitle(), QString("LUMARIND - SAMPLE.LMN"));
        // No tank is loaded here: the caption and this call are enough to turn mnuOptions from
        // disabled, as checked above, to enabled.
        form.SetMenuBar();
        QVERIFY(form.MenuItem("mnuOptions")->isEnabled());
        QVERIFY(form.MenuItem("mnuLibrary")->isEnabled());
        for (const char* built :
             {"mnuNewAquarium", "mnuOpenAquarium", "mnuToolBar", "mnuFood", "mnuMedication",
              "mnuChangeWater", "mnuExportFish", "mnuExportEggs", "mnuPopupExportFish",
              "mnuPopupExportEggs", "mnuImportFile", "mnuPopupImport", "mnuLayout",
              "mnuPopupLayout"}) {
            // The item's name is the failure message, since the loop would otherwise not tell
            // which one was off.
            QVERIFY2(form.MenuItem(built)->isEnabled(), built);
        }
    }

    // The pop-up menu's information menu offers what the menu bar's does: the same items and
    // submenus in the same order under the same captions, each named as its twin in the menu bar
    // with "mnuPopup" for "mnu" (the name by which its form is connected).
    void popup_library_as_the_menu_bar() {
        ui::EngineWindowHost host;
        ui::frmMain form(host);
        // Flattens a menu into one line per item, with the prefix cut off and two spaces of indent
        // per level, so that two menus can be compared as plain lists.
        const auto tree = [&](const char* menu, const QString& prefix) {
            QStringList lines;
            // A std::function, because the lambda has to call itself for submenus.
            const std::function<void(const QMenu*, const QString&)> walk =
                [&](const QMenu* m, const QString& indent) {
                    for (const QAction* item : m->actions()) {
                        // A submenu's name is read from its QMenu, not from the action that opens
                        // it.
                        const QString name =
                            item->menu() ? item->menu()->objectName() : item->objectName();
                        // On failure this leaves only the current walk call, but the test is
                        // already marked as failed. An unnamed entry fails too, as an empty name
                        // lacks the prefix.
                        QVERIFY2(name.startsWith(prefix), qPrintable(name));
                        lines << indent + name.mid(prefix.size()) + " " + item->text();
                        if (item->menu()) walk(item->menu(), indent + "  ");
                    }
                };
            const auto* top = form.findChild<QMenu*>(menu);
            // A menu that isn't found yields an empty list instead of a crash.
            if (top != nullptr) walk(top, "");
            return lines;
        };
        const QStringList bar = tree("mnuLibrary", "mnu");
        // Keeps the comparison below from passing on two empty lists; the leading spaces also show
        // that the walk went down into a submenu.
        QVERIFY(bar.contains(QString::fromUtf8("  FishType 種類の情報(&T)...")));
        QCOMPARE(tree("mnuPopupLibrary", "mnuPopup"), bar);
    }
};

LUMARIND_QTEST_MAIN(MenuRulesTest)
#include "menu_rules_test.moc"
