// The layout editor and the family tree in the program with the real engine, shown on an X server
// (Xvfb): on the sample aquarium a plant is dragged to a new place and applied (it is there after
// the tank is opened again), an accessory dropped on the bin leaves the tank and its file, and
// Cancel leaves everything; the family-tree button of a third-generation fish's window shows its
// parents, grandparents and children and the tree scrolls. Screenshots go into the build folder
// (ui-layout-*.png, ui-family-tree-*.png).
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "model/disk/ledger_records.h"
#include "tests/ui/installed_engine.h"
#include "tests/ui/modal_user.h"
#include "tests/ui/offscreen_main.h"
#include "tests/ui/queued_events.h"
#include "tests/ui/screenshot.h"
#include "toolbox/clock.h"
#include "ui/core/item_forms.h"
#include "ui/core/list_access.h"
#include "ui/core/loaded_forms.h"
#include "ui/dialogs/frmFamilyTree.h"
#include "ui/dialogs/frmTankLayout.h"
#include "ui/main/frmMain.h"
#include "ui/main/program.h"
#include "ui/main/program_settings.h"
#include "ui/widgets/engine_window_widget.h"

using toolbox::Get_Current_Seconds;
using toolbox::Res_Type;

namespace {

constexpr Res_Type kPlantType = disk::PlantDisk::kType;
constexpr Res_Type kAccessoryType = disk::AccessoryDisk::kType;
constexpr int kFloorTop = 26, kFloorLeft = 29, kFloorBottom = 156, kFloorRight = 354;
constexpr int kTankWidth = 640;

// A tank object's miniature at horizontal place h and depth d: a point just inside its
// bottom-left corner, in the editor's window.
QPoint Grip(int h, int depth) {
    return {kFloorLeft + h * (kFloorRight - kFloorLeft) / kTankWidth + 2,
            kFloorTop + depth * (kFloorBottom - kFloorTop) / 400 - 2};
}

void SendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
    const QPoint global = widget->mapToGlobal(at);
    QMouseEvent event(type, at, global, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// The user's drag in the layout dialog, from and to points of the editor's window; `before_release`
// runs with the button still held at the end.
void DragInEditor(QWidget* dialog, QPoint from, QPoint to,
                  const std::function<void()>& before_release = {}) {
    auto* picture = dialog->findChild<ui::EngineWindowWidget*>("picTank");
    const QPoint frame(1, 1);
    SendMouse(picture, QEvent::MouseButtonPress, from + frame, Qt::LeftButton);
    for (int step = 1; step <= 4; ++step)
        SendMouse(picture, QEvent::MouseMove, from + (to - from) * step / 4 + frame,
                  Qt::LeftButton);
    if (before_release) before_release();
    SendMouse(picture, QEvent::MouseButtonRelease, to + frame, Qt::NoButton);
}

QString EngineFolderOf(const std::filesystem::path& engine) {
    return QString::fromStdString(engine.string());
}

disk::Fish_Ledger_Entry Entry(const char* name, u32 id, u8 sex, const char* mother, u32 mother_id,
                              const char* father, u32 father_id) {
    disk::Fish_Ledger_Entry e;
    e.key = {host_test::kStoredSpeciesId, *disk::Name34::from(name), id};
    e.header_name = *disk::Name34::from(name);
    e.sex = sex;
    e.mother_name = *disk::Name34::from(mother);
    e.mother_id = mother_id;
    e.father_name = *disk::Name34::from(father);
    e.father_id = father_id;
    e.health = mother_id == 0 && father_id == 0 ? 0 : 90;
    e.age = 400 * 1440;
    e.place = *disk::PlaceField::from("OLD.LMN");
    return e;
}

// Starts the program on `tank`; an event window that opening brings (a catch-up's news) is
// closed as the user would. False when the start was refused.
bool StartWithoutQuestions(ui::Program& program, const QString& tank) {
    ModalUser user(std::vector<ModalUser::Step>(32, ModalUser::Key(Qt::Key_Return)));
    const bool started = !program.Start(tank).has_value();
    for (const SeenWindow& seen : user.seen())
        qInfo("shown while opening: %s %s", qPrintable(seen.form), qPrintable(seen.text));
    return started;
}

}  // namespace

class LayoutTreeRealTest : public QObject {
    Q_OBJECT
  private slots:
    void init() {
        QVERIFY(UseTestSystemRoot(root_));
        engine_ = InstallEngine(root_->path().toStdString());
        QVERIFY(!engine_.empty());
        // The engine's full resources (the English edition, whose starters NewTank asks for), gene
        // pools and growth-stage frames, as installed.
        QStringList sources = {QString(LUMARIND_DATA_DIR) + "/en/lumarind.rez",
                               QString(LUMARIND_BIN_DIR) + "/kf.rez"};
        for (const QString& pool :
             QDir(LUMARIND_BIN_DIR).entryList({"GP*.rez", "aw*.rez"}, QDir::Files))
            sources << QString(LUMARIND_BIN_DIR) + "/" + pool;
        for (const QString& source : sources) {
            const QString target = EngineFolderOf(engine_) + "/" + QFileInfo(source).fileName();
            QFile::remove(target);
            QVERIFY(QFile::copy(source, target));
        }
        ui::WriteProgramSetting("ToolBar", "no");
    }

    void layout_on_the_sample_aquarium() {
        const QString tank = root_->filePath("sample.lmn");
        QCOMPARE(NewTank(engine_, tank, 640, 480), 0);
        QCOMPARE(QProcess::execute(LUMARIND_SAMPLE_TOOL,
                                   {tank, LUMARIND_SAMPLE_RECIPE, LUMARIND_DATA_DIR}),
                 0);
        const std::string path = tank.toStdString();
        // The java fern at 560, depth 200.
        i16 fern = 0;
        QString placed;
        const auto ids = host_test::resource_ids(path);
        for (u16 id : ids.at(kPlantType)) {
            const auto plant = host_test::read_plant(path, static_cast<i16>(id));
            if (!plant) continue;
            placed += QString(" %1:%2/%3").arg(id).arg(plant->position_h).arg(plant->depth);
            if (plant->position_h == 560 && plant->depth == 200) fern = static_cast<i16>(id);
        }
        QVERIFY2(fern != 0, qPrintable(placed));
        const auto accessories = ids.at(kAccessoryType);
        QCOMPARE(accessories.size(), size_t(3));
        // The accessory furthest left (the clay pot), which nothing covers on the plan.
        u16 pot_id = 0;
        disk::AccessoryDisk pot;
        for (u16 id : accessories) {
            const auto accessory = host_test::read_accessory(path, static_cast<i16>(id));
            QVERIFY(accessory.has_value());
            if (pot_id == 0 || accessory->position_h < pot.position_h) {
                pot_id = id;
                pot = *accessory;
            }
        }

        ui::Program program;
        QStringList told;
        program.tell_user = [&](const QString& text) { told << text; };
        QVERIFY(StartWithoutQuestions(program, tank));
        ui::frmMain* main = program.main_form();
        QAction* layout = main->MenuItem("mnuLayout");
        QVERIFY(layout->isEnabled());
        QVERIFY(main->MenuItem("mnuPopupLayout")->isEnabled());

        // Cancel after moving the fern: nothing changes.
        {
            ModalUser user({[&](QWidget* dialog) {
                DragInEditor(dialog, Grip(560, 200), Grip(560, 200) + QPoint(-120, 20));
                dialog->findChild<QAbstractButton*>("Cancel")->click();
            }});
            layout->trigger();
            QCOMPARE(user.seen().size(), size_t(1));
        }
        QCOMPARE(ui::ListCount(0, lumarind_api::kListAccessory), 3);

        // The fern moves 200 to the left and 30 forward; OK applies it.
        {
            ModalUser user({[&](QWidget* dialog) {
                DragInEditor(dialog, Grip(560, 200), Grip(560, 200) + QPoint(-200, 30));
                SaveScreenshot(dialog, "ui-layout-fern-moved.png");
                dialog->findChild<QAbstractButton*>("OK")->click();
            }});
            layout->trigger();
            QCOMPARE(user.seen().size(), size_t(1));
        }
        SaveScreenshot(main, "ui-layout-tank-after-move.png");

        // The clay pot is dragged onto the bin, which lights up, and let go there.
        bool bin_lit = false;
        {
            ModalUser user({[&](QWidget* dialog) {
                auto* form = static_cast<ui::frmTankLayout*>(dialog);
                auto* picture = dialog->findChild<ui::EngineWindowWidget*>("picTank");
                auto* bin = dialog->findChild<QAbstractButton*>("ccTrash");
                const QPoint over_bin = bin->geometry().center() - picture->pos() - QPoint(1, 1);
                DragInEditor(dialog, Grip(pot.position_h, pot.depth), over_bin, [&] {
                    bin_lit = form->binHighlighted();
                    SaveScreenshot(dialog, "ui-layout-pot-over-bin.png");
                });
                dialog->findChild<QAbstractButton*>("OK")->click();
            }});
            layout->trigger();
        }
        QVERIFY(bin_lit);
        QCOMPARE(ui::ListCount(0, lumarind_api::kListAccessory), 2);

        // Saved: closed, the file holds the fern at its new place and no pot; it opens again.
        main->CloseAquariumSub();
        const auto fern_after = host_test::read_plant(path, fern);
        QVERIFY(fern_after.has_value());
        QVERIFY2(fern_after->position_h >= 140 && fern_after->position_h <= 170,
                 qPrintable(QString::number(fern_after->position_h)));
        QVERIFY(std::abs(fern_after->depth - 292) <= 2);
        const auto left = host_test::resource_ids(path).at(kAccessoryType);
        QCOMPARE(left.size(), size_t(2));
        QVERIFY(std::find(left.begin(), left.end(), pot_id) == left.end());
        QSignalSpy painted(main->picAquarium(), &ui::EngineWindowWidget::engineDrawingPainted);
        QVERIFY(main->OpenAquarium(tank));
        QVERIFY2(QTest::qWaitFor([&] { return !painted.isEmpty(); }, kEventLimitMs),
                 "the reopened tank was never painted");
        SaveScreenshot(main, "ui-layout-tank-reopened.png");
        QCOMPARE(ui::ListCount(0, lumarind_api::kListAccessory), 2);
        QVERIFY2(told.isEmpty(), qPrintable(told.join(" | ")));
    }

    void family_tree_of_a_third_generation_fish() {
        const QString tank = root_->filePath("family.lmn");
        QCOMPARE(NewTank(engine_, tank, 640, 480), 0);
        disk::Fish_Info_Record tri = host_test::stored_fish("Tri", 'F', 3, 200 * 1440);
        tri.mother = {*disk::Name34::from("Mum"), 21};
        tri.father = {*disk::Name34::from("Dad"), 22};
        QCOMPARE(host_test::put_fish(tank.toStdString(), {tri}, 2000 * 1440), std::string());
        QCOMPARE(host_test::set_clock_and_speed(tank.toStdString(), Get_Current_Seconds(), 1.0),
                 std::string());
        // The ledger the host tool's registration left, with Tri's family in it.
        QString ledger;
        for (QDirIterator it(root_->path(), {"lumarind.ljn"}, QDir::Files,
                             QDirIterator::Subdirectories);
             it.hasNext();)
            ledger = it.next();
        QVERIFY(!ledger.isEmpty());
        const std::vector<disk::Fish_Ledger_Entry> family = {
            Entry("Mum", 21, 'F', "Granny May", 31, "Grandpa Max", 32),
            Entry("Dad", 22, 'M', "Granny Dot", 33, "Grandpa Don", 34),
            Entry("Granny May", 31, 'F', "none", 0, "none", 0),
            Entry("Grandpa Max", 32, 'M', "none", 0, "none", 0),
            Entry("Granny Dot", 33, 'F', "none", 0, "none", 0),
            Entry("Grandpa Don", 34, 'M', "none", 0, "none", 0),
            Entry("Kid One", 41, 'M', "Tri", 3, "Stranger", 50),
            Entry("Kid Two", 42, 'F', "Tri", 3, "Stranger", 50),
            Entry("Kid Three", 43, 'F', "Tri", 3, "Stranger", 50),
        };
        QCOMPARE(host_test::put_res(ledger.toStdString(), disk::kFishLedgerType,
                                    disk::kFishLedgerId, *disk::pack_fish_ledger(family)),
                 std::string());

        ui::Program program;
        QStringList told;
        program.tell_user = [&](const QString& text) { told << text; };
        QVERIFY(StartWithoutQuestions(program, tank));
        ui::frmMain* main = program.main_form();
        const QString id = ui::GetListText(0, lumarind_api::kListFish, 0, lumarind_api::kDetailId);
        // The fish's information window (not shown here: the test's species has no display
        // picture, whose absence the engine would report) opens the tree from its button.
        ui::LoadedForm* info = ui::MakeItemForm(lumarind_api::kListFish, main, id);
        QVERIFY(info != nullptr);
        const QPointer<QWidget> info_window = info->widget();
        auto* family_tree_button = info_window->findChild<QAbstractButton*>("ParentInfo");
        QVERIFY(family_tree_button->isEnabled());
        bool scrolled = false;
        {
            ModalUser user({[&](QWidget* dialog) {
                auto* tree = static_cast<ui::frmFamilyTree*>(dialog);
                QCOMPARE(tree->Tag(), id);
                QCoreApplication::processEvents();
                SaveScreenshot(dialog, "ui-family-tree-top.png");
                QScrollBar* down = nullptr;
                for (QScrollBar* bar : tree->picture()->findChildren<QScrollBar*>()) {
                    if (bar->orientation() == Qt::Vertical && bar->isVisible()) down = bar;
                }
                if (down != nullptr) {
                    for (int i = 0; i < 6; ++i) down->triggerAction(QScrollBar::SliderPageStepAdd);
                    scrolled = down->value() > 0;
                }
                QCoreApplication::processEvents();
                SaveScreenshot(dialog, "ui-family-tree-bottom.png");
                dialog->findChild<QAbstractButton*>("OK")->click();
            }});
            family_tree_button->click();
            QCOMPARE(user.seen().size(), size_t(1));
            QCOMPARE(user.seen()[0].form, QString("frmFamilyTree"));
        }
        QVERIFY(!ui::IsFormLoaded("frmFamilyTree"));
        delete info_window.data();
        QVERIFY(scrolled);
        QVERIFY2(told.isEmpty(), qPrintable(told.join(" | ")));
    }

  private:
    std::unique_ptr<QTemporaryDir> root_;
    std::filesystem::path engine_;
};

LUMARIND_QTEST_MAIN(LayoutTreeRealTest)
#include "layout_tree_real_test.moc"
