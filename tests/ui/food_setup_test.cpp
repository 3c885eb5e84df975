// The food dialog against the fake engine, which keeps amounts within the stock and answers every
// amount written as not taken, as the real engine does: the amount box always shows the amount in
// force, feeding is offered exactly while some amount is set, and removals the engine refuses
// without asking are told.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <optional>

#include "tests/ui/fake_engine.h"
#include "tests/ui/list_fixture.h"
#include "tests/ui/modal_user.h"
#include "tests/ui/offscreen_main.h"
#include "tests/ui/queued_events.h"
#include "ui/core/item_forms.h"
#include "ui/core/list_access.h"
#include "ui/dialogs/frmFoodSetup.h"
#include "ui/widgets/spin_repeat.h"

namespace {

using fake_engine::Commands;
using fake_engine::Details;

void AddFood(int32_t index, const std::string& name, const std::string& id,
             const std::string& stock, const std::string& amount) {
    Details()[{0, 9, index, 100}] = name;
    Details()[{0, 9, index, 102}] = id;
    Details()[{0, 9, index, 800}] = stock;
    Details()[{0, 9, index, 801}] = amount;
    Details()[{0, 9, index, 802}] = "Type " + name;
    fake_engine::Counts()[{0, 9}] = index + 1;
}

// Amounts up to the food's stock in spoonfuls (its stock / 10) are kept; every write answers 0.
int32_t KeepWithinStock(const fake_engine::Address& at, const std::string& text) {
    const auto [source, kind, index, detail] = at;
    if (kind != 9 || detail != 801) return 1;
    const int stock = std::stoi(Details()[{0, 9, index, 800}]) / 10;
    if (std::stoi(text) <= stock) Details()[at] = text;
    return 0;
}

// A stand-in for the toolbar, counting its refills.
class CountingForm : public QWidget, public ui::LoadedForm {
  public:
    explicit CountingForm(const char* name) : LoadedForm(this) { setObjectName(name); }
    void PopulateForm() override { ++refills; }
    int refills = 0;
};

QString Text(const QWidget& form, const char* name) {
    if (auto* box = form.findChild<QLineEdit*>(name)) return box->text();
    return form.findChild<QLabel*>(name)->text();
}

bool Enabled(const QWidget& form, const char* name) {
    return form.findChild<QWidget*>(name)->isEnabled();
}

}  // namespace

class FoodSetupTest : public QObject {
    Q_OBJECT
  private slots:
    void init() {
        session_.emplace();
        fake_engine::WriteHook() = KeepWithinStock;
    }
    void cleanup() {
        fake_engine::WriteHook() = nullptr;
        session_.reset();
    }

    void no_food() {
        ui::frmFoodSetup form(nullptr);
        QCOMPARE(form.findChild<QListWidget*>("FoodList")->count(), 0);
        QCOMPARE(Text(form, "AmountToAdd"), QString("0"));
        QCOMPARE(Text(form, "TotalAddAmount"), QString::fromUtf8("0 杯"));
        QCOMPARE(Text(form, "pnlInfo(1)"), QString());
        for (const char* name :
             {"AmountToAdd", "ccAmountUp", "ccAmountDown", "Delete", "Info", "Feed"}) {
            QVERIFY2(!Enabled(form, name), name);
        }
        QVERIFY(Enabled(form, "Timer") && Enabled(form, "Import"));
    }

    // The captions of the kind, the remainder, the amount and its unit.
    void captions() {
        ui::frmFoodSetup form(nullptr);
        const char* const texts[] = {"種類：", "残量：", "投入する量：", "杯"};
        for (int i = 0; i < 4; ++i) {
            const auto* label = form.findChild<QLabel*>(QString("lblName(%1)").arg(i));
            QVERIFY2(label != nullptr, texts[i]);
            QCOMPARE(label->text(), QString::fromUtf8(texts[i]));
        }
    }

    void rows_and_selection() {
        AddFood(0, "Flakes", "901", "1000", "2");
        AddFood(1, "Pellets", "902", "500", "3");
        ui::frmFoodSetup form(nullptr);
        auto* list = form.findChild<QListWidget*>("FoodList");
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->item(1)->text(), QString("Pellets"));
        QCOMPARE(list->item(1)->data(Qt::UserRole).toInt(), 902);
        QCOMPARE(list->currentRow(), 0);
        QCOMPARE(Text(form, "pnlInfo(0)"), QString("Type Flakes"));
        QCOMPARE(Text(form, "pnlInfo(1)"), QString("1000 mg"));
        QCOMPARE(Text(form, "AmountToAdd"), QString("2"));
        QCOMPARE(Text(form, "TotalAddAmount"), QString::fromUtf8("5 杯"));
        QVERIFY(Enabled(form, "Feed"));
        list->setCurrentRow(1);
        QCOMPARE(Text(form, "pnlInfo(1)"), QString("500 mg"));
        QCOMPARE(Text(form, "AmountToAdd"), QString("3"));
        // Filling and choosing a row write nothing.
        QCOMPARE(fake_engine::Writes().size(), size_t{0});
    }

    // Each keystroke is written; the box then shows what the engine keeps.
    void typing_writes_every_keystroke() {
        AddFood(0, "Flakes", "901", "1000", "0");
        ui::frmFoodSetup form(nullptr);
        form.show();
        auto* box = form.findChild<QLineEdit*>("AmountToAdd");
        box->setFocus();
        struct Step {
            Qt::Key key;
            const char* shown;
        };
        // 100 spoonfuls are in stock: "1", "10", "100" kept; a fourth digit cannot be typed;
        // emptying the box stores 0.
        box->end(false);
        const Step steps[] = {{Qt::Key_1, "1"},          {Qt::Key_0, "10"},
                              {Qt::Key_0, "100"},        {Qt::Key_5, "100"},
                              {Qt::Key_Backspace, "10"}, {Qt::Key_5, "10"},
                              {Qt::Key_Backspace, "1"},  {Qt::Key_Backspace, "0"}};
        for (const Step& step : steps) {
            QTest::keyClick(box, step.key);
            QCOMPARE(box->text(), QString(step.shown));
            QCOMPARE(QString::fromStdString(Details()[{0, 9, 0, 801}]), QString(step.shown));
        }
    }

    // Feeding is offered exactly while the total is not 0; the toolbar is refreshed once each
    // time that changes.
    void feed_follows_the_total() {
        AddFood(0, "Flakes", "901", "1000", "0");
        AddFood(1, "Pellets", "902", "500", "0");
        CountingForm toolbar("frmToolBar");
        ui::frmFoodSetup form(nullptr);
        form.show();
        QVERIFY(!Enabled(form, "Feed"));
        QTest::keyClick(&form, Qt::Key_Return);
        QVERIFY(std::find(Commands().begin(), Commands().end(), "AddFood") == Commands().end());
        auto* box = form.findChild<QLineEdit*>("AmountToAdd");
        box->setText("1");
        QVERIFY(Enabled(form, "Feed"));
        QCOMPARE(toolbar.refills, 1);
        QCOMPARE(Text(form, "TotalAddAmount"), QString::fromUtf8("1 杯"));
        box->setText("2");
        QCOMPARE(toolbar.refills, 1);
        Details()[{0, 9, 0, 800}] = "990";
        QTest::keyClick(&form, Qt::Key_Return);
        QCOMPARE(Commands().back(), std::string("AddFood"));
        QCOMPARE(Text(form, "pnlInfo(1)"), QString("990 mg"));
        box->setText("0");
        QVERIFY(!Enabled(form, "Feed"));
        QCOMPARE(toolbar.refills, 2);
    }

    // The spin buttons move the amount within 0..99 and write once, when let go.
    void spin_stays_within_0_to_99() {
        AddFood(0, "Flakes", "901", "5000", "98");
        ui::frmFoodSetup form(nullptr);
        form.show();
        auto* up = form.findChild<QPushButton*>("ccAmountUp");
        QTest::mousePress(up, Qt::LeftButton);
        QCOMPARE(Text(form, "AmountToAdd"), QString("99"));
        // Held until the repeat has stepped (its timer then runs at the short interval).
        auto* spin = form.findChild<ui::SpinRepeat*>();
        QVERIFY(spin != nullptr);
        QTRY_COMPARE(spin->timer().interval(), ui::SpinRepeat::kRepeatMs);
        QCOMPARE(Text(form, "AmountToAdd"), QString("99"));
        QCOMPARE(fake_engine::Writes().size(), size_t{0});
        QTest::mouseRelease(up, Qt::LeftButton);
        QCOMPARE(fake_engine::Writes().size(), size_t{1});
        QCOMPARE(QString::fromStdString(Details()[{0, 9, 0, 801}]), QString("99"));
        QCOMPARE(Text(form, "TotalAddAmount"), QString::fromUtf8("99 杯"));
        Details()[{0, 9, 0, 801}] = "0";
        ui::RefreshForms(2710);
        auto* down = form.findChild<QPushButton*>("ccAmountDown");
        QTest::mousePress(down, Qt::LeftButton);
        QTest::mouseRelease(down, Qt::LeftButton);
        QCOMPARE(Text(form, "AmountToAdd"), QString("0"));
        // A spun amount beyond the stock: the box shows the amount in force again.
        Details()[{0, 9, 0, 800}] = "10";
        QTest::mousePress(up, Qt::LeftButton);
        QTest::mouseRelease(up, Qt::LeftButton);
        QCOMPARE(Text(form, "AmountToAdd"), QString("1"));
        QTest::mousePress(up, Qt::LeftButton);
        QTest::mouseRelease(up, Qt::LeftButton);
        QCOMPARE(Text(form, "AmountToAdd"), QString("1"));
    }

    // Deleting: a removal refills the list; one the engine refused without asking is told; a
    // question the user cancelled is not.
    void delete_table() {
        struct Case {
            int32_t answer;
            bool asked;
            int rows_after;
            bool told;
        };
        const Case cases[] = {{1, true, 1, false}, {0, false, 2, true}, {0, true, 2, false}};
        for (const Case& c : cases) {
            session_.emplace();
            AddFood(0, "Flakes", "901", "1000", "1");
            AddFood(1, "Pellets", "902", "500", "0");
            fake_engine::RemoveResult() = c.answer;
            fake_engine::RemoveHook() = [&c] {
                if (c.asked) CountingForm question("frmError");
            };
            CountingForm toolbar("frmToolBar");
            ui::frmFoodSetup form(nullptr);
            form.show();
            ModalUser user({ModalUser::Press(QMessageBox::Ok)});
            form.findChild<QPushButton*>("Delete")->click();
            QCOMPARE(std::count(Commands().begin(), Commands().end(), "RemoveItem 0 9 0"), 1);
            QCOMPARE(form.findChild<QListWidget*>("FoodList")->count(), c.rows_after);
            DeliverQueuedEvents();
            QTRY_COMPARE(user.seen().size(), size_t{c.told ? 1u : 0u});
            QCOMPARE(toolbar.refills, 1);
            fake_engine::RemoveHook() = nullptr;
        }
    }

    // Information: the food's ID. The feeder dialog opens modally; already open: "Error".
    void timer_and_information() {
        AddFood(0, "Flakes", "901", "1000", "1");
        ui::frmFoodSetup form(nullptr);
        form.show();
        QStringList opened;
        const auto maker = [&opened](const char* name) {
            return [&opened, name](QWidget* owner, const QString& message) -> ui::LoadedForm* {
                opened << QString(name) + " " + message;
                auto* dialog = new CountingDialog(owner);
                QTimer::singleShot(0, dialog, &QDialog::reject);
                return dialog;
            };
        };
        ui::RegisterItemForm("frmGenericInfo", maker("frmGenericInfo"));
        form.findChild<QPushButton*>("Info")->click();
        QCOMPARE(opened, QStringList{"frmGenericInfo 901"});
        {
            ModalUser user({ModalUser::Key(Qt::Key_Escape)});
            form.findChild<QPushButton*>("Timer")->click();
            QCOMPARE(user.seen().size(), size_t{1});
            QCOMPARE(user.seen()[0].form, QString("frmFoodTimer"));
        }
        {
            CountingForm timer("frmFoodTimer");
            ModalUser user({ModalUser::Press(QMessageBox::Ok)});
            form.findChild<QPushButton*>("Timer")->click();
            QCOMPARE(user.seen().size(), size_t{1});
            QCOMPARE(user.seen()[0].text, QString("Error"));
        }
        QCOMPARE(opened.size(), 1);
        ui::UnregisterItemForm("frmGenericInfo");
    }

  private:
    class CountingDialog : public QDialog, public ui::LoadedForm {
      public:
        explicit CountingDialog(QWidget* owner) : QDialog(owner), LoadedForm(this) {}
    };
    std::optional<list_fixture::ListSession> session_;
};

LUMARIND_QTEST_MAIN(FoodSetupTest)
#include "food_setup_test.moc"
