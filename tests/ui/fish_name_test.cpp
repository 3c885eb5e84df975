// Naming a newborn: the dialog shows the naming record, writes the name into it without the
// engine lock, and answers 1 (stored), 2 (cancelled) or -1 (closed otherwise). The engine's
// worker stand-in sends the request from its own thread, holding the write lock, and waits.
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <atomic>
#include <optional>
#include <thread>

#include "platform/cp932.h"
#include "tests/ui/fake_engine.h"
#include "tests/ui/list_fixture.h"
#include "tests/ui/modal_user.h"
#include "tests/ui/offscreen_main.h"
#include "ui/core/list_access.h"
#include "ui/dialogs/frmFishName.h"
#include "ui/main/frmMain.h"
#include "ui/widgets/engine_window_host.h"
#include "ui/widgets/engine_window_widget.h"

using namespace lumarind_api;
using fake_engine::Details;

namespace {

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

void SetRecord(int32_t detail, const char* utf8) {
    Details()[{0, kListNaming, 0, detail}] = plat::utf8_to_cp932(utf8).value();
}

QString RecordName() {
    return QString::fromStdString(
        plat::cp932_to_utf8_lossy(Details()[{0, kListNaming, 0, kDetailName}]));
}

// Types `name` into the dialog's name box, then does `then` to the dialog.
ModalUser::Step TypeThen(const QString& name, ModalUser::Step then) {
    return [name, then](QWidget* dialog) {
        if (!name.isNull()) dialog->findChild<QLineEdit*>("txtFishName")->setText(name);
        then(dialog);
    };
}

}  // namespace

class FishNameTest : public QObject {
    Q_OBJECT
  private:
    // The worker stand-in: marks the request pending, holds the engine's write lock (any locked
    // write from the program would fail), sends the request and waits for its answer.
    intptr_t RequestName(ui::frmMain& main) {
        std::atomic<bool> answered{false};
        std::atomic<intptr_t> answer{0};
        const plat::Window picture = main.picAquarium()->window();
        fake_engine::NamingPending() = true;
        fake_engine::LockGiven() = false;
        std::thread worker([&] {
            answer = plat::send(picture, HOST_MSG_NAME_FISH, 0, 0);
            fake_engine::NamingPending() = false;
            answered = true;
        });
        const bool in_time = QTest::qWaitFor([&] { return answered.load(); }, 60000);
        // A dialog left open is closed, so that the worker can end.
        while (!answered) {
            if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
            QTest::qWait(10);
        }
        worker.join();
        fake_engine::LockGiven() = true;
        if (!in_time) QTest::qFail("no answer", __FILE__, __LINE__);
        return answer.load();
    }

  private slots:
    void init() {
        session_.emplace();
        SetRecord(kDetailName, "たまご");
        SetRecord(kDetailSpecies, "グッピー");
        SetRecord(kDetailSex, "メス");
        SetRecord(kDetailMotherName, "ハナ");
        SetRecord(kDetailFatherName, "タロウ");
    }
    void cleanup() { session_.reset(); }

    // The record's texts; the egg's line shows the record's own name while the record has no
    // line of its own for the egg's name.
    void shows_the_record() {
        fake_engine::NamingPending() = true;
        ui::frmFishName form(nullptr);
        QCOMPARE(form.windowTitle(), U("魚の命名"));
        QCOMPARE(form.findChild<QLineEdit*>("txtFishName")->text(), U("たまご"));
        const std::pair<const char*, const char*> shown[] = {
            {"lblSpecies", "グッピー"},    {"lblSex", "メス"},       {"lblMother", "ハナ"},
            {"lblFather", "タロウ"},       {"lblEggName", "たまご"}, {"lblName(4)", "卵 の 名前："},
            {"lblName(0)", "新しい名前："}};
        for (const auto& [control, text] : shown) {
            QCOMPARE(form.findChild<QLabel*>(control)->text(), U(text));
        }
        SetRecord(257, "卵一号");
        form.PopulateForm();
        QCOMPARE(form.findChild<QLabel*>("lblEggName")->text(), U("卵一号"));
    }

    // Across threads: the answer and the name the engine then finds in the record.
    void answers_data() {
        QTest::addColumn<QString>("typed");  // null: nothing typed
        QTest::addColumn<int>("act");        // 0 OK, 1 Enter, 2 Cancel, 3 Escape, 4 close box
        QTest::addColumn<qlonglong>("answer");
        QTest::addColumn<QString>("name");
        QTest::newRow("OK untouched") << QString() << 0 << 1LL << U("たまご");
        QTest::newRow("OK typed") << U("ぴよ") << 0 << 1LL << U("ぴよ");
        QTest::newRow("Enter") << U("ぴよ") << 1 << 1LL << U("ぴよ");
        QTest::newRow("Cancel") << U("ぴよ") << 2 << 2LL << U("たまご");
        QTest::newRow("Escape") << U("ぴよ") << 3 << 2LL << U("たまご");
        QTest::newRow("close box") << U("ぴよ") << 4 << -1LL << U("たまご");
    }
    void answers() {
        QFETCH(QString, typed);
        QFETCH(int, act);
        QFETCH(qlonglong, answer);
        QFETCH(QString, name);
        const ModalUser::Step acts[] = {ModalUser::Click("OK"), ModalUser::Key(Qt::Key_Return),
                                        ModalUser::Click("Cancel"), ModalUser::Key(Qt::Key_Escape),
                                        ModalUser::CloseBox()};
        ui::EngineWindowHost host;
        ui::frmMain main(host);
        ModalUser user({TypeThen(typed, acts[act])});
        QCOMPARE(static_cast<qlonglong>(RequestName(main)), answer);
        QCOMPARE(user.seen().at(0).form, QString("frmFishName"));
        QCOMPARE(RecordName(), name);
        QCOMPARE(fake_engine::LockDepth(), 0);
        // The request is over: the record takes no more names.
        QVERIFY(!ui::SetListText(0, kListNaming, 0, kDetailName, "x"));
    }

    // A write the record refuses keeps the dialog open with OK released; a name CP932 cannot
    // hold is refused with a message before it reaches the record.
    void refused_names() {
        ui::frmFishName form(nullptr);
        form.show();
        auto* ok = form.findChild<QPushButton*>("OK");
        ok->click();
        QVERIFY(form.isVisible());
        QVERIFY(!ok->isDown());
        QCOMPARE(form.ChildResult(), -1);
        fake_engine::NamingPending() = true;
        form.findChild<QLineEdit*>("txtFishName")->setText(U("ぴよ😀"));
        ModalUser user({ModalUser::Press(QMessageBox::Ok)});
        ok->click();
        QCOMPARE(user.seen().size(), size_t{1});
        QVERIFY(form.isVisible());
        QCOMPARE(RecordName(), U("たまご"));
    }

  private:
    std::optional<list_fixture::ListSession> session_;
};

LUMARIND_QTEST_MAIN(FishNameTest)
#include "fish_name_test.moc"
