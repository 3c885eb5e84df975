// The medication dialog against the fake engine: the amount box and the dose button, a dose
// beyond the stock cut only when the box is left, a refused dose keeping the dialog open, and
// removals.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <optional>
#include <utility>

#include "tests/ui/fake_engine.h"
#include "tests/ui/list_fixture.h"
#include "tests/ui/modal_user.h"
#include "tests/ui/offscreen_main.h"
#include "tests/ui/queued_events.h"
#include "ui/core/list_access.h"
#include "ui/dialogs/frmDrugSetup.h"

namespace {

using fake_engine::Details;
using fake_engine::Writes;

void AddDrug(int32_t index, const std::string& name, const std::string& id,
             const std::string& stock) {
    Details()[{0, 10, index, 100}] = name;
    Details()[{0, 10, index, 102}] = id;
    Details()[{0, 10, index, 800}] = stock;
    fake_engine::Counts()[{0, 10}] = index + 1;
}

QString Text(const QWidget& form, const char* name) {
    if (auto* box = form.findChild<QLineEdit*>(name)) return box->text();
    return form.findChild<QLabel*>(name)->text();
}

bool Enabled(const QWidget& form, const char* name) {
    return form.findChild<QWidget*>(name)->isEnabled();
}

}  // namespace

class DrugSetupTest : public QObject {
    Q_OBJECT
  private slots:
    void init() { session_.emplace(); }
    void cleanup() { session_.reset(); }

    void no_medicine() {
        ui::frmDrugSetup form(nullptr);
        QCOMPARE(form.findChild<QListWidget*>("DrugList")->count(), 0);
        QCOMPARE(Text(form, "lblRemainingAmount"), QString());
        QCOMPARE(Text(form, "AddAmount"), QString("0"));
        for (const char* name : {"AddAmount", "Info", "DrugDelete", "OK"}) {
            QVERIFY2(!Enabled(form, name), name);
        }
    }

    // The captions of the remainder and of the dose.
    void captions() {
        ui::frmDrugSetup form(nullptr);
        const std::pair<const char*, const char*> captions[] = {{"lblRemaining", "残  量："},
                                                                {"Label1", "投入量："}};
        for (const auto& [name, text] : captions) {
            const auto* label = form.findChild<QLabel*>(name);
            QVERIFY2(label != nullptr, name);
            QCOMPARE(label->text(), QString::fromUtf8(text));
        }
    }

    // OK is offered exactly while the amount is not 0; choosing a row resets the amount.
    void amount_enables_the_dose() {
        AddDrug(0, "Salt", "1001", "30");
        AddDrug(1, "Green", "1002", "200");
        ui::frmDrugSetup form(nullptr);
        form.show();
        auto* box = form.findChild<QLineEdit*>("AddAmount");
        QCOMPARE(Text(form, "lblRemainingAmount"), QString("30"));
        QVERIFY(!Enabled(form, "OK"));
        struct Case {
            const char* typed;
            bool offered;
        };
        for (const Case& c : {Case{"0000", false}, Case{"0005", true}, Case{"", false},
                              Case{"12", true}, Case{"0", false}}) {
            box->selectAll();
            QTest::keyClicks(box, c.typed);
            if (QString(c.typed).isEmpty()) QTest::keyClick(box, Qt::Key_Backspace);
            QVERIFY2(Enabled(form, "OK") == c.offered, c.typed);
        }
        box->selectAll();
        QTest::keyClicks(box, "12345");
        QCOMPARE(box->text(), QString("1234"));
        form.findChild<QListWidget*>("DrugList")->setCurrentRow(1);
        QCOMPARE(Text(form, "lblRemainingAmount"), QString("200"));
        QCOMPARE(box->text(), QString("0"));
        QVERIFY(!Enabled(form, "OK"));
        QCOMPARE(Writes().size(), size_t{0});
    }

    // Remaining 30: leaving the box with 50 cuts it to 30; Enter before the box is left asks the
    // engine for 50 (it doses at most the stock) and the dialog goes; a pasted text that is no
    // number is refused with the reason and never sent.
    void dose_beyond_the_stock() {
        AddDrug(0, "Salt", "1001", "30");
        ui::frmDrugSetup form(nullptr);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        auto* box = form.findChild<QLineEdit*>("AddAmount");
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, "50");
        form.findChild<QListWidget*>("DrugList")->setFocus();
        QCOMPARE(box->text(), QString("30"));

        box->setFocus();
        box->setText("5x");
        {
            ModalUser user({ModalUser::Press(QMessageBox::Ok)});
            QTest::keyClick(box, Qt::Key_Return);
            QTRY_COMPARE(user.seen().size(), size_t{1});
            QVERIFY(user.seen()[0].text.contains(QString::fromUtf8("数字")));
        }
        QCOMPARE(Writes().size(), size_t{0});
        QVERIFY(form.isVisible());

        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, "50");
        {
            ModalUser user({ModalUser::Press(QMessageBox::Ok)});
            QTest::keyClick(box, Qt::Key_Return);
            QCOMPARE(user.seen().size(), size_t{0});
        }
        QCOMPARE(Writes().size(), size_t{1});
        QCOMPARE(QString::fromStdString(Details()[{0, 10, 0, 801}]), QString("50"));
        QVERIFY(!form.isVisible());
    }

    // A dose the engine refuses keeps the dialog open with the amount as typed.
    void refused_dose_stays_open() {
        AddDrug(0, "Salt", "1001", "30");
        fake_engine::WritesTaken() = false;
        ui::frmDrugSetup form(nullptr);
        form.show();
        auto* box = form.findChild<QLineEdit*>("AddAmount");
        box->setText("5");
        form.findChild<QPushButton*>("OK")->click();
        QVERIFY(form.isVisible());
        QCOMPARE(box->text(), QString("5"));
        QCOMPARE(Writes().size(), size_t{1});
    }

    // Removal: refilled after it in any case; a removal refused without a question is told.
    void delete_table() {
        struct Case {
            int32_t answer;
            int rows_after;
            bool told;
        };
        for (const Case& c : {Case{1, 1, false}, Case{0, 2, true}}) {
            session_.emplace();
            AddDrug(0, "Salt", "1001", "30");
            AddDrug(1, "Green", "1002", "200");
            fake_engine::RemoveResult() = c.answer;
            ui::frmDrugSetup form(nullptr);
            form.show();
            form.findChild<QListWidget*>("DrugList")->setCurrentRow(1);
            ModalUser user({ModalUser::Press(QMessageBox::Ok)});
            form.findChild<QPushButton*>("DrugDelete")->click();
            const auto& commands = fake_engine::Commands();
            QCOMPARE(std::count(commands.begin(), commands.end(), "RemoveItem 0 10 1"), 1);
            auto* list = form.findChild<QListWidget*>("DrugList");
            QCOMPARE(list->count(), c.rows_after);
            QCOMPARE(list->currentRow(), 0);
            DeliverQueuedEvents();
            QTRY_COMPARE(user.seen().size(), size_t{c.told ? 1u : 0u});
        }
    }

  private:
    std::optional<list_fixture::ListSession> session_;
};

LUMARIND_QTEST_MAIN(DrugSetupTest)
#include "drug_setup_test.moc"
