// The windows that list the tank's fish, eggs, plants and accessories: entries in the engine's
// order carrying their IDs, OK only with entries, one information window per item, the credits
// accessory, and refills by change notice.
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>
#include <optional>

#include "tests/ui/fake_engine.h"
#include "tests/ui/list_fixture.h"
#include "tests/ui/offscreen_main.h"
#include "ui/core/item_forms.h"
#include "ui/core/list_access.h"
#include "ui/dialogs/frmAccList.h"
#include "ui/dialogs/frmFishPersonalList.h"
#include "ui/dialogs/frmPlantPersonal.h"
#include "ui/dialogs/frmPlantPersonalList.h"
#include "ui/main/library_forms.h"

using namespace lumarind_api;
using list_fixture::Put;
using list_fixture::PutItems;

namespace {

// A stand-in information window: a plain registered form.
class StandIn : public QWidget, public ui::LoadedForm {
  public:
    StandIn(QWidget* owner, const char* name) : QWidget(owner, Qt::Window), LoadedForm(this) {
        setObjectName(name);
        setAttribute(Qt::WA_DeleteOnClose);
    }
};

using ListMaker = std::function<ui::ItemListForm*()>;

int CountLoaded(const QString& name) {
    int count = 0;
    for (ui::LoadedForm* form : ui::LoadedForms()) count += form->name() == name ? 1 : 0;
    return count;
}

}  // namespace

Q_DECLARE_METATYPE(ListMaker)

class ItemListsTest : public QObject {
    Q_OBJECT
  private slots:
    void init() {
        session_.emplace();
        ui::RegisterLibraryForms();
        for (const char* name : {"frmFishPersonalInfo", "frmEggPersonalInfo", "frmTessoCredits"}) {
            ui::RegisterItemForm(
                name, [name](QWidget* owner, const QString&) { return new StandIn(owner, name); });
        }
    }
    void cleanup() {
        std::vector<QPointer<QWidget>> open;
        for (ui::LoadedForm* form : ui::LoadedForms()) open.emplace_back(form->widget());
        for (const QPointer<QWidget>& widget : open) delete widget.data();
        session_.reset();
    }

    void filled_data() {
        QTest::addColumn<ListMaker>("make");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("list");
        QTest::addColumn<bool>("cancel");
        QTest::newRow("fish") << ListMaker([] {
            return new ui::frmFishPersonalList(nullptr, "frmFishPersonalList");
        }) << kListFish << "魚リスト"
                              << "FishList" << true;
        QTest::newRow("eggs") << ListMaker([] {
            return new ui::frmFishPersonalList(nullptr, "frmEggPersonalList");
        }) << kListEgg << "魚卵リスト"
                              << "FishList" << true;
        QTest::newRow("plants") << ListMaker([] { return new ui::frmPlantPersonalList(nullptr); })
                                << kListPlant << "水草個体リスト"
                                << "PlantList" << true;
        QTest::newRow("accessories") << ListMaker([] { return new ui::frmAccList(nullptr); })
                                     << kListAccessory << "アクセサリーリスト"
                                     << "AccessoryList" << false;
    }
    // Names in the engine's order, each carrying its ID; the first selected and OK enabled. With
    // no item the list is empty and OK disabled. Cancel speaks Japanese as every dialog does.
    void filled() {
        QFETCH(ListMaker, make);
        QFETCH(int, kind);
        QFETCH(QString, caption);
        QFETCH(QString, list);
        QFETCH(bool, cancel);
        std::unique_ptr<ui::ItemListForm> empty(make());
        QCOMPARE(empty->windowTitle(), caption);
        QCOMPARE(empty->List()->objectName(), list);
        QCOMPARE(empty->List()->count(), 0);
        QVERIFY(!empty->OkButton()->isEnabled());
        const auto* cancel_button = empty->findChild<QPushButton*>("Cancel");
        QCOMPARE(cancel_button != nullptr, cancel);
        if (cancel) QCOMPARE(cancel_button->text(), QString::fromUtf8("キャンセル"));

        PutItems(kind, {{QString::fromUtf8("ネオン"), "200007"}, {"Bob", "200012"}});
        std::unique_ptr<ui::ItemListForm> form(make());
        QCOMPARE(form->List()->count(), 2);
        QCOMPARE(form->List()->item(0)->text(), QString::fromUtf8("ネオン"));
        QCOMPARE(form->List()->item(1)->data(Qt::UserRole).toInt(), 200012);
        QCOMPARE(form->List()->currentRow(), 0);
        QVERIFY(form->OkButton()->isEnabled());
    }

    // A Tag that is neither list leaves the list empty.
    void unknown_tag() {
        PutItems(kListFish, {{"Bob", "200012"}});
        ui::frmFishPersonalList form(nullptr, "frmSomething");
        QCOMPARE(form.List()->count(), 0);
        QVERIFY(!form.OkButton()->isEnabled());
    }

    // Choosing a fish twice brings its window forward instead of opening a second one; another
    // fish gets its own window; the list stays open. No selection: nothing happens.
    void one_window_per_fish() {
        PutItems(kListFish, {{"Bob", "200012"}, {"Ann", "200013"}});
        auto* list = new ui::frmFishPersonalList(nullptr, "frmFishPersonalList");
        list->show();
        list->Choose();
        list->Choose();
        QCOMPARE(CountLoaded("frmFishPersonalInfo"), 1);
        QCOMPARE(ui::LoadedForms().back()->Tag(), QString("200012"));
        list->List()->setCurrentRow(1);
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(CountLoaded("frmFishPersonalInfo"), 2);
        QCOMPARE(ui::LoadedForms().back()->Tag(), QString("200013"));
        QVERIFY(list->isVisible());
        list->List()->setCurrentRow(-1);
        list->Choose();
        QCOMPARE(CountLoaded("frmFishPersonalInfo"), 2);
    }

    // The egg list opens the clutch's window; the plant list the plant's, once per plant.
    void eggs_and_plants_open_their_windows() {
        PutItems(kListEgg, {{"Clutch", "400003"}});
        ui::frmFishPersonalList eggs(nullptr, "frmEggPersonalList");
        eggs.Choose();
        QCOMPARE(CountLoaded("frmEggPersonalInfo"), 1);
        PutItems(kListPlant, {{"Moss", "500001"}});
        ui::frmPlantPersonalList plants(nullptr);
        plants.Choose();
        plants.Choose();
        QCOMPARE(CountLoaded("frmPlantPersonal"), 1);
        QCOMPARE(ui::LoadedForms().back()->Tag(), QString("500001"));
    }

    // An accessory of kind "2" opens the credits slide show, modal, instead of an information
    // window; any other the accessory's window.
    void credits_accessory() {
        PutItems(kListAccessory, {{"Rock", "700001"}, {"Tesso", "700002"}});
        Put(kListAccessory, 1, kDetailAccessoryKind, "2");
        Put(kListAccessory, 0, kDetailAccessoryKind, "1");
        ui::frmAccList list(nullptr);
        list.List()->setCurrentRow(1);
        list.Choose();
        QCOMPARE(CountLoaded("frmTessoCredits"), 1);
        QCOMPARE(CountLoaded("frmAccInfo"), 0);
        QWidget* credits = ui::LoadedForms().back()->widget();
        QCOMPARE(credits->windowModality(), Qt::ApplicationModal);
        list.List()->setCurrentRow(0);
        list.Choose();
        QCOMPARE(CountLoaded("frmAccInfo"), 1);
    }

    // The main window opens the fish and egg lists once each, told apart by their Tag.
    void one_list_of_each() {
        ui::ShowItemInfo(nullptr, false, "frmFishPersonalList", ui::kItemKindFishList);
        ui::ShowItemInfo(nullptr, false, "frmEggPersonalList", ui::kItemKindFishList);
        ui::ShowItemInfo(nullptr, false, "frmFishPersonalList", ui::kItemKindFishList);
        QCOMPARE(CountLoaded("frmFishPersonalList"), 2);
    }

    // A fish notice rebuilds the fish list with the first entry selected; the egg list keeps its
    // entries and selection until an egg notice.
    void refill_by_notice() {
        PutItems(kListFish, {{"Bob", "200012"}, {"Ann", "200013"}});
        PutItems(kListEgg, {{"C1", "400001"}, {"C2", "400002"}});
        ui::frmFishPersonalList fish(nullptr, "frmFishPersonalList");
        ui::frmFishPersonalList eggs(nullptr, "frmEggPersonalList");
        fish.List()->setCurrentRow(1);
        eggs.List()->setCurrentRow(1);
        PutItems(kListFish, {{"Bob", "200012"}, {"Ann", "200013"}, {"Kai", "200014"}});
        PutItems(kListEgg, {{"C1", "400001"}});
        ui::RefreshForms(2700);
        QCOMPARE(fish.List()->count(), 3);
        QCOMPARE(fish.List()->currentRow(), 0);
        QCOMPARE(eggs.List()->count(), 2);
        QCOMPARE(eggs.List()->currentRow(), 1);
        ui::RefreshForms(2703);
        QCOMPARE(eggs.List()->count(), 1);
        QCOMPARE(eggs.List()->currentRow(), 0);
    }

    // Escape closes a list window, with or without a Cancel button.
    void escape_closes() {
        QPointer<ui::ItemListForm> list = new ui::frmAccList(nullptr);
        list->show();
        QTest::keyClick(list, Qt::Key_Escape);
        QTRY_VERIFY(list.isNull());
    }

  private:
    std::optional<list_fixture::ListSession> session_;
};

LUMARIND_QTEST_MAIN(ItemListsTest)
#include "item_lists_test.moc"
