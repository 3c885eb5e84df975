// The species and plant-type windows (their choice against the requested ID, refills that keep
// or drop the shown type, their designed width made wider for longer captions), the plant window
// (name and memo stored together under the engine's lock, closing when the plant is gone), the
// accessory window, no window for a plant or accessory that is not there, and the generic
// description window.
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>
#include <optional>

#include "tests/ui/fake_engine.h"
#include "tests/ui/grid_captions.h"
#include "tests/ui/list_fixture.h"
#include "tests/ui/longer_captions.h"
#include "tests/ui/modal_user.h"
#include "tests/ui/offscreen_main.h"
#include "ui/core/item_forms.h"
#include "ui/core/list_access.h"
#include "ui/core/list_picture_view.h"
#include "ui/core/twips.h"
#include "ui/dialogs/frmAccInfo.h"
#include "ui/dialogs/frmFishType.h"
#include "ui/dialogs/frmGenericInfo.h"
#include "ui/dialogs/frmPlantPersonal.h"
#include "ui/dialogs/frmPlantType.h"
#include "ui/main/frmMain.h"
#include "ui/main/library_forms.h"
#include "ui/widgets/engine_window_host.h"

using namespace lumarind_api;
using list_fixture::Put;
using list_fixture::PutItems;
using list_fixture::Stored;

namespace {

// Three species, X, Y and Z, with their details.
void PutSpecies() {
    PutItems(kListFishType, {{"Neon", "300001"}, {"Guppy", "300002"}, {"Molly", "300003"}});
    for (int i = 0; i < 3; ++i) {
        Put(kListFishType, i, kDetailScientificName, QString("Scientific %1").arg(i));
        Put(kListFishType, i, kDetailGenre, QString("Genre %1").arg(i));
        Put(kListFishType, i, kDetailHabitat, QString("Habitat %1").arg(i));
        Put(kListFishType, i, kDetailMemo, QString("About %1\r\nmore").arg(i));
    }
}

void PutPlantTypes() {
    PutItems(kListPlantType, {{"Moss", "600001"}, {"Fern", "600002"}, {"Reed", "600003"}});
}

template <class Form>
Form* FindForm(const char* name) {
    for (ui::LoadedForm* form : ui::LoadedForms()) {
        if (form->name() == name) return dynamic_cast<Form*>(form);
    }
    return nullptr;
}

// Records the name of every window shown while it lives.
class ShowWatch : public QObject {
  public:
    explicit ShowWatch(QStringList& shown) : shown_(shown) { qApp->installEventFilter(this); }
    ~ShowWatch() override { qApp->removeEventFilter(this); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow())
            shown_ << watched->objectName();
        return false;
    }

  private:
    QStringList& shown_;
};

}  // namespace

class TypeInfoTest : public QObject {
    Q_OBJECT
  private slots:
    void init() {
        session_.emplace();
        ui::RegisterLibraryForms();
    }
    void cleanup() {
        std::vector<QPointer<QWidget>> open;
        for (ui::LoadedForm* form : ui::LoadedForms()) open.emplace_back(form->widget());
        for (const QPointer<QWidget>& widget : open) delete widget.data();
        session_.reset();
    }

    // Opened from the menu the species window shows the first species; asked for one, that one.
    void species_window_shows_a_species() {
        PutSpecies();
        ui::frmFishType first(nullptr, QString());
        QCOMPARE(first.windowTitle(), QString::fromUtf8("魚種類の情報"));
        QCOMPARE(first.Types()->count(), 3);
        QCOMPARE(first.Types()->currentIndex(), 0);
        QCOMPARE(first.lblScientific->text(), QString("Scientific 0"));
        ui::frmFishType asked(nullptr, "300003");
        QCOMPARE(asked.Types()->currentIndex(), 2);
        QCOMPARE(asked.lblGenre->text(), QString("Genre 2"));
        QCOMPARE(asked.lblHabitat->text(), QString("Habitat 2"));
        QCOMPARE(asked.Memo->toPlainText(), QString("About 2\nmore"));
        QVERIFY(list_fixture::ShowsPicture(asked.Picture(), kListFishType, 2));
        // The user's choice.
        asked.Types()->setCurrentIndex(1);
        emit asked.Types()->activated(1);
        QCOMPARE(asked.lblScientific->text(), QString("Scientific 1"));
        QVERIFY(list_fixture::ShowsPicture(asked.Picture(), kListFishType, 1));
    }

    // Each row of the type windows has its caption in the captions' column, beside its value,
    // and the description its caption above it.
    void captions_of_the_rows() {
        PutSpecies();
        PutPlantTypes();
        ui::frmFishType species(nullptr, QString());
        ui::frmPlantType plants(nullptr, "600001");
        QCOMPARE(grid_captions::OfRows(&species, 4),
                 (QStringList{QString::fromUtf8("名前："), QString::fromUtf8("学名："),
                              QString::fromUtf8("ジャンル："), QString::fromUtf8("生息地域：")}));
        QCOMPARE(grid_captions::OfRows(&plants, 2),
                 (QStringList{QString::fromUtf8("種類："), QString::fromUtf8("学名：")}));
        QCOMPARE(grid_captions::Above(&species, species.Memo), QString::fromUtf8("概説"));
        QCOMPARE(grid_captions::Above(&plants, plants.Memo), QString::fromUtf8("概説"));
    }

    // The type windows keep their designed width, fixed; a caption translated longer than its
    // source widens them, so that the list of types keeps its room.
    void designed_width_grows_with_the_captions_data() {
        QTest::addColumn<std::function<ui::TypeInfoForm*()>>("make");
        QTest::addColumn<int>("designed");  // twips
        QTest::newRow("species") << std::function<ui::TypeInfoForm*()>([] {
            return new ui::frmFishType(nullptr, QString());
        }) << 5400;
        QTest::newRow("plant types") << std::function<ui::TypeInfoForm*()>([] {
            return new ui::frmPlantType(nullptr, "600001");
        }) << 5265;
    }
    void designed_width_grows_with_the_captions() {
        QFETCH(std::function<ui::TypeInfoForm*()>, make);
        QFETCH(int, designed);
        PutSpecies();
        PutPlantTypes();
        const std::unique_ptr<ui::TypeInfoForm> as_designed(make());
        as_designed->show();
        QCOMPARE(as_designed->minimumWidth(), ui::TwipsToPixels(designed));
        QCOMPARE(as_designed->maximumWidth(), ui::TwipsToPixels(designed));
        LongerCaptions translator({QString::fromUtf8("学名：")}, QString(20, '+'));
        QCoreApplication::installTranslator(&translator);
        const std::unique_ptr<ui::TypeInfoForm> longer(make());
        QCoreApplication::removeTranslator(&translator);
        longer->show();
        QCOMPARE_GT(longer->width(), as_designed->width());
        QCOMPARE(longer->minimumWidth(), longer->maximumWidth());
        QCOMPARE_GE(longer->Types()->width(), as_designed->Types()->width());
    }

    // Asked again for X while the user shows Y: the species window keeps Y (X is still its
    // Tag), the plant-type window (whose Tag follows the choice) switches to X; a third ID
    // switches both.
    void asked_again() {
        PutSpecies();
        PutPlantTypes();
        ui::ShowItemInfo(nullptr, false, "300001", kListFishType);
        ui::ShowItemInfo(nullptr, false, "600001", kListPlantType);
        auto* species = FindForm<ui::frmFishType>("frmFishType");
        auto* plants = FindForm<ui::frmPlantType>("frmPlantType");
        QVERIFY(species != nullptr && plants != nullptr);
        for (ui::TypeInfoForm* form :
             {static_cast<ui::TypeInfoForm*>(species), static_cast<ui::TypeInfoForm*>(plants)}) {
            form->Types()->setCurrentIndex(1);
            emit form->Types()->activated(1);
        }
        ui::ShowItemInfo(nullptr, false, "300001", kListFishType);
        ui::ShowItemInfo(nullptr, false, "600001", kListPlantType);
        QCOMPARE(species->Types()->currentIndex(), 1);
        QCOMPARE(plants->Types()->currentIndex(), 0);
        ui::ShowItemInfo(nullptr, false, "300003", kListFishType);
        ui::ShowItemInfo(nullptr, false, "600003", kListPlantType);
        QCOMPARE(species->Types()->currentIndex(), 2);
        QCOMPARE(plants->Types()->currentIndex(), 2);
        int windows = 0;
        for (ui::LoadedForm* form : ui::LoadedForms()) windows += form->name() == "frmFishType";
        QCOMPARE(windows, 1);
    }

    // A change notice refills with no request: a species window holding the ID it was asked for
    // goes to the first species once, then keeps the user's choice; the plant-type window goes
    // back to its first entry on every refill. A species gone from the tank closes the window.
    void refill_by_notice() {
        PutSpecies();
        PutPlantTypes();
        ui::frmFishType* species = new ui::frmFishType(nullptr, "300003");
        ui::frmPlantType* plants = new ui::frmPlantType(nullptr, "600003");
        QPointer<QWidget> species_window(species);
        ui::RefreshForms(2701);
        QCOMPARE(species->Types()->currentIndex(), 0);
        QCOMPARE(species->Tag(), QString());
        species->Types()->setCurrentIndex(2);
        emit species->Types()->activated(2);
        ui::RefreshForms(2700);
        QCOMPARE(species->Types()->currentIndex(), 2);
        ui::RefreshForms(2704);
        QCOMPARE(plants->Types()->currentIndex(), 0);
        species->show();
        list_fixture::RemoveItem(kListFishType, 2);
        ui::RefreshForms(2702);
        QTRY_VERIFY(species_window.isNull());
        delete plants;
    }

    void plant_window() {
        PutPlantTypes();
        PutItems(kListPlant, {{"Moss 1", "500001"}, {"Fern 1", "500002"}});
        Put(kListPlant, 1, kDetailSpecies, "Fern");
        Put(kListPlant, 1, kDetailMemo, "line 1\r\nline 2");
        ui::frmPlantPersonal form(nullptr, "500002");
        QCOMPARE(form.windowTitle(), QString::fromUtf8("水草個体情報"));
        QCOMPARE(grid_captions::OfRows(&form, 2),
                 (QStringList{QString::fromUtf8("名前："), QString::fromUtf8("種類：")}));
        QCOMPARE(form.Info->property("balloonText").toString(), QString::fromUtf8("種類の情報"));
        QCOMPARE(form.txtPlantName->text(), QString("Fern 1"));
        QCOMPARE(form.lblSpecies->text(), QString("Fern"));
        QCOMPARE(form.Memo->toPlainText(), QString("line 1\nline 2"));
        QVERIFY(list_fixture::ShowsPicture(form.ccPicture, kListPlant, 1));
        QVERIFY(!form.Memo->isReadOnly());
        // The name holds 31 bytes of code page 932.
        form.txtPlantName->clear();
        for (int i = 0; i < 20; ++i) {
            QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8("藻"));
            QApplication::sendEvent(form.txtPlantName, &typed);
        }
        QCOMPARE(form.txtPlantName->text(), QString::fromUtf8("藻").repeated(15));
    }

    // OK stores name and memo while holding the engine's lock and refreshes the plant list; a
    // refused lock leaves the window open and nothing written; text the engine cannot store is
    // refused with a message.
    void plant_ok() {
        PutItems(kListPlant, {{"Moss 1", "500001"}});
        QPointer<ui::frmPlantPersonal> form = new ui::frmPlantPersonal(nullptr, "500001");
        form->show();
        form->txtPlantName->setText(QString::fromUtf8("苔"));
        form->Memo->setPlainText("a\nb");
        fake_engine::LockGiven() = false;
        form->OkAction();
        QVERIFY(form->isVisible());
        QVERIFY(!form->OK->isDown());
        QCOMPARE(Stored(kListPlant, 0, kDetailName), QString("Moss 1"));
        fake_engine::LockGiven() = true;
        {
            ModalUser user({ModalUser::Press(QMessageBox::Ok)});
            form->Memo->setPlainText(QString::fromUtf8("🐟"));
            form->OkAction();
            QCOMPARE(user.seen().size(), size_t{1});
            QVERIFY(form->isVisible());
            QCOMPARE(Stored(kListPlant, 0, kDetailName), QString("Moss 1"));
        }
        form->Memo->setPlainText("a\nb");
        QTest::keyClick(form->txtPlantName, Qt::Key_Return);
        QCOMPARE(Stored(kListPlant, 0, kDetailName), QString::fromUtf8("苔"));
        QCOMPARE(Stored(kListPlant, 0, kDetailMemo), QString("a\nb"));
        QCOMPARE(fake_engine::LockDepth(), 0);
        QTRY_VERIFY(form.isNull());
    }

    // Enter inside the memo starts a new line; Escape closes without storing.
    void plant_keys() {
        PutItems(kListPlant, {{"Moss 1", "500001"}});
        QPointer<ui::frmPlantPersonal> form = new ui::frmPlantPersonal(nullptr, "500001");
        form->show();
        form->Memo->setFocus();
        QTest::keyClicks(form->Memo, "x");
        QTest::keyClick(form->Memo, Qt::Key_Return);
        QCOMPARE(form->Memo->toPlainText(), QString("x\n"));
        QCOMPARE(Stored(kListPlant, 0, kDetailMemo), QString());
        QTest::keyClick(form, Qt::Key_Escape);
        QTRY_VERIFY(form.isNull());
        QCOMPARE(Stored(kListPlant, 0, kDetailMemo), QString());
    }

    // Info opens the plant type's window with that type, with the click sound while sound is on;
    // a type the tank does not have opens nothing.
    void plant_info() {
        ui::EngineWindowHost host;
        ui::frmMain main(host);
        main.set_session(session_->get());
        PutPlantTypes();
        PutItems(kListPlant, {{"Fern 1", "500001"}, {"Odd 1", "500002"}});
        Put(kListPlant, 0, kDetailSpecies, "Fern");
        Put(kListPlant, 1, kDetailSpecies, "Unknown");
        ui::frmPlantPersonal form(nullptr, "500001");
        form.Info->click();
        auto* types = FindForm<ui::frmPlantType>("frmPlantType");
        QVERIFY(types != nullptr);
        QCOMPARE(types->Types()->currentIndex(), 1);
        QCOMPARE(fake_engine::Commands(), std::vector<std::string>{"Sound 13606"});
        delete types;
        main.MenuItem("mnuSound")->setChecked(false);
        form.Info->click();
        QCOMPARE(fake_engine::Commands().size(), size_t{1});
        delete FindForm<ui::frmPlantType>("frmPlantType");
        ui::frmPlantPersonal odd(nullptr, "500002");
        odd.Info->click();
        QVERIFY(FindForm<ui::frmPlantType>("frmPlantType") == nullptr);
        main.set_session(nullptr);
    }

    // The plant and accessory windows close when a refill no longer finds their item.
    void gone_item_closes() {
        PutItems(kListPlant, {{"Moss 1", "500001"}, {"Fern 1", "500002"}});
        PutItems(kListAccessory, {{"Rock", "700001"}});
        Put(kListAccessory, 0, kDetailMemo, "A rock");
        QPointer<ui::frmPlantPersonal> plant = new ui::frmPlantPersonal(nullptr, "500002");
        QPointer<ui::frmAccInfo> rock = new ui::frmAccInfo(nullptr, "700001");
        plant->show();
        rock->show();
        QCOMPARE(rock->windowTitle(), QString::fromUtf8("アクセサリー情報"));
        QCOMPARE(rock->pnlAccName->text(), QString("Rock"));
        QCOMPARE(rock->pnlDescription->toPlainText(), QString("A rock"));
        // The first plant leaves: the window finds its plant at its new index.
        list_fixture::RemoveItem(kListPlant, 0);
        ui::RefreshForms(2704);
        QVERIFY(!plant.isNull());
        QCOMPARE(plant->txtPlantName->text(), QString("Fern 1"));
        QVERIFY(list_fixture::ShowsPicture(plant->ccPicture, kListPlant, 0));
        list_fixture::RemoveItem(kListPlant, 0);
        list_fixture::RemoveItem(kListAccessory, 0);
        ui::RefreshForms(2704);
        ui::RefreshForms(2706);
        QTRY_VERIFY(plant.isNull());
        QTRY_VERIFY(rock.isNull());
    }

    // A plant or accessory that is not there gets no window, not even for a moment.
    void no_window_for_a_missing_item() {
        PutItems(kListPlant, {{"Moss 1", "500001"}});
        PutItems(kListAccessory, {{"Rock", "700001"}});
        QStringList shown;
        ShowWatch watch(shown);
        for (const int kind : {kListPlant, kListAccessory}) {
            ui::ShowItemInfo(nullptr, false, "999999", kind);
            QCoreApplication::processEvents();
            QVERIFY(ui::LoadedForms().empty());
        }
        QCOMPARE(shown, QStringList());
        ui::ShowItemInfo(nullptr, false, "500001", kListPlant);
        QCOMPARE(shown, QStringList{"frmPlantPersonal"});
    }

    void generic_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("caption");
        QTest::newRow("food") << kListFood << "餌の設定";
        QTest::newRow("feeder") << kListAutoFeeder << "タイマーの設定";
        QTest::newRow("medicine") << kListDrug << "薬品";
        QTest::newRow("heater") << kListHeater << "ヒーター設定";
        QTest::newRow("filter") << kListFilter << "フィルター設定";
        QTest::newRow("light") << kListLight << "ライトタイマー";
        QTest::newRow("water") << kListWater << "水換え設定";
    }
    // The kind holding the ID names the window and gives the text.
    void generic() {
        QFETCH(int, kind);
        QFETCH(QString, caption);
        PutItems(kind, {{"other", "1"}, {"this", "42"}});
        Put(kind, 1, kDetailMemo, "About it");
        ui::frmGenericInfo form(nullptr, "42");
        QCOMPARE(form.windowTitle(), caption);
        QCOMPARE(form.Memo->toPlainText(), QString("About it"));
    }
    // The first kind in the order wins; an ID no kind holds leaves the window without caption
    // and text.
    void generic_order_and_unknown() {
        PutItems(kListDrug, {{"drug", "42"}});
        PutItems(kListFood, {{"food", "42"}});
        Put(kListFood, 0, kDetailMemo, "Food text");
        ui::frmGenericInfo food(nullptr, "42");
        QCOMPARE(food.windowTitle(), QString::fromUtf8("餌の設定"));
        QCOMPARE(food.Memo->toPlainText(), QString("Food text"));
        ui::frmGenericInfo none(nullptr, "99");
        QCOMPARE(none.windowTitle(), QString());
        QCOMPARE(none.Memo->toPlainText(), QString());
    }

  private:
    std::optional<list_fixture::ListSession> session_;
};

LUMARIND_QTEST_MAIN(TypeInfoTest)
#include "type_info_test.moc"
