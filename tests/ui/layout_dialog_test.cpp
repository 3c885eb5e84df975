// The layout and family-tree dialogs against a stand-in engine: the bin lights up while a drag is
// over it and asks for the dropped thing to be deleted; a layout dialog whose editor refuses to
// close stays open, yet is ended when the aquarium closes; the tree opens for a fish of the tank
// only and closes itself once the fish has left.
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include "tests/ui/fake_engine.h"
#include "tests/ui/offscreen_main.h"
#include "tests/ui/temp_system_root.h"
#include "ui/core/list_access.h"
#include "ui/core/loaded_forms.h"
#include "ui/dialogs/frmFamilyTree.h"
#include "ui/dialogs/frmTankLayout.h"
#include "ui/widgets/engine_window_host.h"
#include "ui/widgets/engine_window_widget.h"

using fake_engine::Commands;

using lumarind_api::HOST_MSG_LAYOUT_DRAG;
using lumarind_api::HOST_MSG_LAYOUT_DROP;

class LayoutDialogTest : public QObject {
    Q_OBJECT
  private slots:
    void init() {
        QVERIFY(UseTempSystemRoot(root_));
        session_ = fake_engine::Session();
        ui::SetListSession(session_.get());
        host_ = std::make_unique<ui::EngineWindowHost>();
    }
    void cleanup() {
        host_.reset();
        ui::SetListSession(nullptr);
        session_.reset();
    }

    void bin_lights_while_a_drag_is_over_it() {
        ui::frmTankLayout form(nullptr);
        QVERIFY(form.opened());
        QCOMPARE(Commands(), std::vector<std::string>{"TankLayout 2000"});
        const plat::Window picture = form.findChild<ui::EngineWindowWidget*>("picTank")->window();
        auto* bin = form.findChild<QWidget*>("ccTrash");
        // Its balloon names it.
        QCOMPARE(bin->property("balloonText").toString(), QString::fromUtf8("ごみ箱"));
        // The editor's window sits inside the picture's one-pixel frame.
        const QPoint origin = form.findChild<QWidget*>("picTank")->pos() + QPoint(1, 1);
        const QPoint over = bin->geometry().center() - origin;
        const QPoint edge = bin->geometry().topLeft() - origin;
        struct Case {
            const char* what;
            int x, y;
            bool lit;
        };
        const Case cases[] = {
            {"over the bin", over.x(), over.y(), true},
            {"on its edge (strictly inside only)", edge.x(), edge.y(), false},
            {"in the plan", 100, 100, false},
            {"back over the bin", over.x(), over.y(), true},
            {"left of the window (negative)", -5, over.y(), false},
        };
        for (const Case& c : cases) {
            plat::send(picture, HOST_MSG_LAYOUT_DRAG, 1, plat::point_lparam(c.x, c.y));
            QVERIFY2(form.binHighlighted() == c.lit, c.what);
        }
        // A drop away from the bin asks nothing; one over it asks once and puts the bin out.
        Commands().clear();
        plat::send(picture, HOST_MSG_LAYOUT_DROP, 0, 0);
        QVERIFY(Commands().empty());
        plat::send(picture, HOST_MSG_LAYOUT_DRAG, 1, plat::point_lparam(over.x(), over.y()));
        plat::send(picture, HOST_MSG_LAYOUT_DROP, 0, 0);
        QCOMPARE(Commands(), std::vector<std::string>{"TankLayout 2001"});
        QVERIFY(!form.binHighlighted());
    }

    void a_refused_close_keeps_it_until_the_aquarium_closes() {
        auto* form = new ui::frmTankLayout(nullptr);
        const QPointer<QWidget> alive(form);
        form->show();
        fake_engine::LayoutCloseResult() = 0;
        QVERIFY(!form->close());
        QVERIFY(form->isVisible());
        // Closing the aquarium unloads every form: this one goes all the same, its editor told
        // to close once more.
        Commands().clear();
        ui::UnloadFormsExcept(nullptr, nullptr);
        QVERIFY(alive.isNull());
        QCOMPARE(Commands(), (std::vector<std::string>{"TankLayout 2002", "TankLayout 2002"}));
    }

    void apply_refused_keeps_it_open() {
        ui::frmTankLayout form(nullptr);
        form.show();
        fake_engine::CommandResult() = 0;
        QVERIFY(!form.ApplyLayout());
        QVERIFY(form.isVisible());
        fake_engine::CommandResult() = 1;
        QVERIFY(form.ApplyLayout());
        QVERIFY(!form.isVisible());
    }

    void family_tree_follows_its_fish() {
        using namespace lumarind_api;
        fake_engine::Counts()[{0, kListFish}] = 1;
        fake_engine::Details()[{0, kListFish, 0, kDetailId}] = "200007";
        {
            ui::frmFamilyTree form(nullptr, "200007");
            QVERIFY(form.found());
            QCOMPARE(Commands(), std::vector<std::string>{"FamilyTree 2600 0"});
            form.show();
            // The fish leaves the tank: the next refill closes the window and its tree.
            Commands().clear();
            fake_engine::Counts()[{0, kListFish}] = 0;
            ui::RefreshForms(2700);
            QVERIFY(!form.isVisible());
            QCOMPARE(Commands(), std::vector<std::string>{"FamilyTree 2601 0"});
        }
        // A fish not in the tank, or a tree the engine does not show: no window, the tree closed.
        for (const bool fish_there : {false, true}) {
            fake_engine::Counts()[{0, kListFish}] = fish_there ? 1 : 0;
            fake_engine::CommandResult() = 0;
            Commands().clear();
            ui::frmFamilyTree form(nullptr, "200007");
            QVERIFY(!form.found());
            QCOMPARE(Commands().back(), std::string("FamilyTree 2601 0"));
            QCOMPARE(Commands().size(), size_t(fish_there ? 2 : 1));
        }
    }

  private:
    std::unique_ptr<QTemporaryDir> root_;
    std::unique_ptr<ui::EngineSession> session_;
    std::unique_ptr<ui::EngineWindowHost> host_;
};

LUMARIND_QTEST_MAIN(LayoutDialogTest)
#include "layout_dialog_test.moc"
