// The main window's development menu: engine registration by hand, the list debug window, the
// naming dialog, sample event windows and the engine's test commands.
#include <QMenuBar>

#include "engine/lumarind_api.h"
#include "ui/core/engine_library.h"
#include "ui/core/list_access.h"
#include "ui/main/frmEvent.h"
#include "ui/main/frmListDebug.h"
#include "ui/main/frmMain.h"
#include "ui/main/program_settings.h"
#include "ui/widgets/engine_window_widget.h"

using lumarind_api::HOST_MSG_NAME_FISH;

namespace ui {
namespace {

// A menu item that sends `code` to the engine through SendTestCommand.
struct TestCommand {
    const char* item;
    const char* caption;
    int32_t code;
};

// TestMenu's commands (the special objects' ones, 2411 and up, are numbered here only).
constexpr TestCommand kTestCommands[] = {
    {"mnuTestKillFish", "Kill Fish", lumarind_api::kTestKillFish},
    {"mnuTestStartCoupling", "Start Coupling", lumarind_api::kTestStartCoupling},
    {"mnuTestStartPregnant", "Start Pregnant", lumarind_api::kTestStartPregnant},
    {"mnuTestStartEggOut", "Start Egg Out", lumarind_api::kTestStartEggOut},
    {"mnuTestStartLayEgg", "Start Lay Egg", lumarind_api::kTestStartLayEgg},
    {"mnuTestGiveBirth", "Give Birth", lumarind_api::kTestGiveBirth},
    {"mnuTestGiveBirthPregnant", "Give Birth From Pregnant",
     lumarind_api::kTestGiveBirthFromPregnant},
    {"mnuTestMakeFishSick", "Make Fish Sick", lumarind_api::kTestMakeFishSick},
    {"mnuTestEggDead", "Egg Dead", lumarind_api::kTestEggDead},
    {"mnuTestFishMiscarriage", "Fish Miscarriage", lumarind_api::kTestMiscarriage},
    {"mnuTestCureSick", "Cure Sick", lumarind_api::kTestCureSick},
    {"mnuThrowUpObject", "ThrowUpObject", 2411},
    {"mnuEggChange", "EggChange", 2412}};

// A menu item that opens a sample event window. `text` starts with "|" because ShowTestEvent puts
// the code in front of it: 2401 and "|Adding food." give "2401|Adding food.". These codes are a
// separate series from the engine's test commands: 2411 is a dead egg here but ThrowUpObject in
// the table above.
struct TestEvent {
    const char* item;
    const char* caption;
    int code;
    const char* text;
};

// QT_TRANSLATE_NOOP leaves the caption as it is and marks it for the translation files under the
// context ui::frmMain.
constexpr TestEvent kTestEvents[] = {
    {"mnuTestEventAddFood", QT_TRANSLATE_NOOP("ui::frmMain", "餌の投入"), 2401, "|Adding food."},
    {"mnuTestEventPutDrug", "Put Drug", 2402, "|Adding drugs."},
    {"mnuTestEventChangeWater", QT_TRANSLATE_NOOP("ui::frmMain", "水交換"), 2403,
     "|Changing water."},
    {"mnuTestEventCleanFilter", "Clean Filter", 2404, "|Cleaning filter."},
    {"mnuTestEventFishDead", "Fish Dead", 2405, "|Fish dead."},
    {"mnuTestEventLayEgg", "Lay Egg", 2406, "|Laying eggs."},
    {"mnuTestEventBabyOut", "Baby Comes Out", 2407, "|Babies being born."},
    {"mnuTestEventSick", "Sick", 2408, "|Fish sick."},
    {"mnuTestEventPregnant", "Pregnant", 2409, "|Fish pregnant."},
    {"mneTestEventCouple", "Couple", 2410, "|Coupling."},
    {"mnuTestEventEggDead", "Egg Dead", 2411, "|Egg dead."},
    {"mneTestEventBorn", "Born", 2412, "|Born."},
    {"mneTestEventMiscarriage", "Miscarriage", 2413, "|Miscarriage."},
    {"mnuTestEventFishRecover", "Fish Recover", 2414, "|Fish Recovering."}};

constexpr int kSpecialMails = 10;
// Mails are counted from 1, so they take the event codes 2415 to 2424, right after the last code
// of kTestEvents.
constexpr int kSpecialMailCodeBase = 2414;
// Changes are also counted from 1, but the sender subtracts 1, so they run from 2414 to 2419.
// These are engine commands, not event codes, and the overlap with the mails does no harm.
constexpr int kFirstChangeCommand = 2414;
constexpr int kChanges = 6;

}  // namespace

// Builds the whole menu first, whatever the user's setting, and lets the setting hide parts of it
// at the end. The setting is read once here, so a later change has no effect on a menu already
// built.
void frmMain::BuildTestMenu(QAction* before) {
    auto* test = new QMenu(QStringLiteral("&Demonstrate"), this);
    test->setObjectName("mnuTest");
    test->menuAction()->setObjectName("mnuTest");
    menuBar()->insertMenu(before, test);
    items_.insert("mnuTest", test->menuAction());
    // Separators are recorded in items_ like the menu itself, so that the mode switch below can
    // hide one by its name.
    const auto separator = [this, test](const char* name) {
        QAction* line = test->addSeparator();
        line->setObjectName(name);
        items_.insert(name, line);
    };

    connect(AddItem(test, "mnuFileRegister", "Register"), &QAction::triggered, this,
            &frmMain::mnuFileRegister_Click);
    connect(AddItem(test, "mnuFileUnregister", "Unregister"), &QAction::triggered, this,
            &frmMain::mnuFileUnregister_Click);
    connect(AddItem(test, "mnuListDebug", "&List Debug"), &QAction::triggered, this, [this] {
        // The form lives on the stack and is destroyed when the lambda ends, so ShowChildForm must
        // be finished with it by the time it returns.
        frmListDebug form(this);
        ShowChildForm(this, &form, true);
    });
    separator("mnuTestSep");
    connect(AddItem(test, "mnuTestFishName", "Fish Naming"), &QAction::triggered, this,
            &frmMain::mnuTestFishName_Click);

    QMenu* events = AddMenu(test, "mnuTestEventS", "Events");
    for (const TestEvent& event : kTestEvents) {
        // `event` is captured by value: the loop's reference is gone when the item is clicked,
        // while the copied text pointers still lead to string literals.
        connect(AddItem(events, event.item, event.caption), &QAction::triggered, this,
                [this, event] { ShowTestEvent(event.code, QString::fromUtf8(event.text)); });
    }
    // This item and the next send the same codes as mnuThrowUpObject and mnuEggChange at the end
    // of the menu. They sit among the events but go to the engine and open no event window here.
    connect(AddItem(events, "mnuTestEventThrowUpObject", "Throw Up Object"), &QAction::triggered,
            this, [this] { SendTestCommand(2411); });
    connect(AddItem(events, "mnuTestEventEggChange", "Egg Change"), &QAction::triggered, this,
            [this] { SendTestCommand(2412); });
    for (int mail = 1; mail <= kSpecialMails; ++mail) {
        // The names run from "mnuTestEventSpecMail(1)" to "mnuTestEventSpecMail(10)". The pointers
        // handed to AddItem are good for this pass of the loop only, so it must not keep them.
        const QByteArray name = "mnuTestEventSpecMail(" + QByteArray::number(mail) + ")";
        const QByteArray caption = "Spec Mail " + QByteArray::number(mail);
        connect(AddItem(events, name.constData(), caption.constData()), &QAction::triggered, this,
                [this, mail] {
                    ShowTestEvent(kSpecialMailCodeBase + mail,
                                  "|Spec Mail " + QString::number(mail) + ".");
                });
    }

    QMenu* changes = AddMenu(test, "mnuTestP767Changes", "P767 Changes");
    for (int change = 1; change <= kChanges; ++change) {
        const QByteArray name = "mnuP767_CHANGE_MITEM" + QByteArray::number(change);
        const QByteArray caption = "Change" + QByteArray::number(change);
        // Change1 sends 2414 + 1 - 1 = 2414, and Change6 sends 2419.
        connect(AddItem(changes, name.constData(), caption.constData()), &QAction::triggered, this,
                [this, change] { SendTestCommand(kFirstChangeCommand + change - 1); });
    }
    separator("mnuTestSep2");
    for (const TestCommand& command : kTestCommands) {
        connect(AddItem(test, command.item, command.caption), &QAction::triggered, this,
                [this, code = command.code] { SendTestCommand(code); });
    }

    switch (TestMenuModeOf(ReadTestMenuSetting())) {
        case TestMenuMode::Hidden:
            items_["mnuTest"]->setVisible(false);
            break;
        case TestMenuMode::WithoutEngineItems:
            // These names must match keys of items_: looking up an unknown one would give a null
            // action, which is used at once. With the four hidden, the menu starts at Fish Naming.
            for (const char* item :
                 {"mnuFileRegister", "mnuFileUnregister", "mnuListDebug", "mnuTestSep"}) {
                items_[item]->setVisible(false);
            }
            break;
        case TestMenuMode::Whole:
            break;
    }
}

void frmMain::mnuFileRegister_Click() {
    // Registering by hand is ignored while the session has an aquarium, and before there is a
    // session.
    if (session_ == nullptr || session_->aquarium() != 0) return;
    session_->register_again(picAquarium_->window(), picFullScreen()->window());
}

void frmMain::mnuFileUnregister_Click() {
    if (session_ != nullptr) session_->unregister();
}

// Asks the tank picture's own message handler for a name, as the engine does for a newborn.
void frmMain::mnuTestFishName_Click() {
    // The handler gets the address of this local, so it may be used during the call but not kept
    // afterwards.
    int32_t zero = 0;
    plat::send(picAquarium_->window(), HOST_MSG_NAME_FISH, 0, reinterpret_cast<intptr_t>(&zero));
}

void frmMain::ShowTestEvent(int code, const QString& text) {
    // The window gets code and text as one string, such as "2415|Spec Mail 1.". The engine is not
    // called here, so a sample can be shown without a session.
    frmEvent form(this, QString::number(code) + text);
    ShowChildForm(this, &form, true);
}

void frmMain::SendTestCommand(int code) {
    // The engine commands of all the submenus and of the main list pass through here, and without
    // a session a click does nothing.
    if (session_ != nullptr) CallEngine(&EngineApi::TestMenu, code);
}

}  // namespace ui
