/*
 * Runs the main window: it builds the menus, sizes and centres the tank picture, opens and closes
 * aquariums through the engine session, and answers the engine's messages. Both tank pictures, the
 * one here and the full-screen one, send their messages to the same dispatcher, whose return value
 * is the engine's answer. The window title doubles as the record of whether an aquarium is open,
 * so the caption is set before the menus are updated. Item ticks hold the state of the toolbar,
 * menu bar, sound and names, and handlers read them before changing anything.
 */
#include "ui/main/frmMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFileDialog>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <cstring>

#include "engine/lumarind_api.h"
#include "platform/cp932.h"
#include "ui/core/engine_library.h"
#include "ui/core/event_guard.h"
#include "ui/core/form_numbers.h"
#include "ui/core/form_text.h"
#include "ui/core/list_access.h"
#include "ui/core/loaded_forms.h"
#include "ui/core/quiet_alerts.h"
#include "ui/core/save_file_name.h"
#include "ui/dialogs/frmChangeWater.h"
#include "ui/dialogs/frmDrugSetup.h"
#include "ui/dialogs/frmExportFish.h"
#include "ui/dialogs/frmFilterSetup.h"
#include "ui/dialogs/frmFishName.h"
#include "ui/dialogs/frmFoodSetup.h"
#include "ui/dialogs/frmHeaterSetup.h"
#include "ui/dialogs/frmImportFilesDialog.h"
#include "ui/dialogs/frmLightSetup.h"
#include "ui/main/frmError.h"
#include "ui/main/frmEvent.h"
#include "ui/main/frmMaxMain.h"
#include "ui/main/frmNewAquarium.h"
#include "ui/main/frmSetupTank.h"
#include "ui/main/frmToolBar.h"
#include "ui/main/library_forms.h"
#include "ui/main/program_settings.h"
#include "ui/widgets/engine_window_widget.h"

using lumarind_api::HOST_MSG_ALERT;
using lumarind_api::HOST_MSG_CLOSE_AQUARIUM;
using lumarind_api::HOST_MSG_EVENT;
using lumarind_api::HOST_MSG_NAME_FISH;
using lumarind_api::HOST_MSG_OPEN_JOURNAL;
using lumarind_api::HOST_MSG_POPUP_MENU;
using lumarind_api::HOST_MSG_PROGRESS;
using lumarind_api::HOST_MSG_REFRESH;
using lumarind_api::HOST_MSG_SAVE_JOURNAL;
using lumarind_api::kAlertBoxNote;
using lumarind_api::kAlertBoxQuestion;
using lumarind_api::kAlertBoxQuestionGoOn;
using lumarind_api::kAlertBoxStop;
using lumarind_api::kFullScreenOff;
using lumarind_api::kFullScreenOn;
using lumarind_api::kHostAnswerCancel;
using lumarind_api::kHostAnswerGoOn;
using lumarind_api::kShowNamesOff;
using lumarind_api::kShowNamesOn;

namespace ui {
namespace {

// The bare caption also means that no aquarium is open: AquariumOpen compares the title with it.
const QString kCaption = QStringLiteral("LUMARIND");
constexpr size_t kMessageTextMax = 511;
constexpr size_t kLedgerBufferBytes = 256;
constexpr std::string_view kToolBarSetting = "ToolBar";
constexpr int kSmallestSide = 150;
constexpr int kShowInTankPicture = 1;
constexpr int kShowInFullScreenPicture = 0;

// The engine's text at lp (CP932, NUL-terminated, at most 511 bytes read) in UTF-8.
QString MessageText(intptr_t lp) {
    if (lp == 0) return QString();
    const char* text = reinterpret_cast<const char*>(lp);
    // The length is bounded before the copy, so a text without a terminator is cut at 511 bytes
    // instead of being read on. A two-byte character split by the cut is left to the lossy
    // conversion.
    const std::string copy(text, strnlen(text, kMessageTextMax));
    return QString::fromStdString(plat::cp932_to_utf8_lossy(copy));
}

QString AskOpenAquarium(QWidget* owner) {
    return QFileDialog::getOpenFileName(owner, QString(), QString(), AquariumFileFilter(), nullptr,
                                        QFileDialog::DontUseNativeDialog);
}

QString AskLedgerFile(QWidget* owner, bool save) {
    const QString name = "lumarind.ljn";
    const QString filter = frmMain::tr("ジャーナルファイル (*.ljn);;All Files (*)");
    return save ? QFileDialog::getSaveFileName(owner, QString(), name, filter, nullptr,
                                               QFileDialog::DontUseNativeDialog)
                : QFileDialog::getOpenFileName(owner, QString(), name, filter, nullptr,
                                               QFileDialog::DontUseNativeDialog);
}

}  // namespace

frmMain::frmMain(EngineWindowHost& host) {
    setObjectName("frmMain");
    setWindowTitle(kCaption);
    setStyleSheet("QMainWindow { background: black; }");
    client_ = new QWidget(this);
    // Black behind the tank picture only (a style sheet would also blacken the scroll bars).
    client_->setAutoFillBackground(true);
    QPalette black = client_->palette();
    black.setColor(QPalette::Window, Qt::black);
    client_->setPalette(black);
    setCentralWidget(client_);
    picAquarium_ = new EngineWindowWidget(host, "picAquarium", client_);
    // Created without a parent, so the destructor has to delete it.
    maxMain_ = new frmMaxMain(host);
    // One dispatcher for both pictures: the engine gets the same answers whichever of them it is
    // showing the tank in.
    const auto dispatch = [this](uint32_t msg, uintptr_t wp, intptr_t lp) {
        return SubClassAquarium_WndMessage(msg, wp, lp);
    };
    picAquarium_->set_handler(dispatch);
    picFullScreen()->set_handler(dispatch);
    // Each picture, when it paints, asks the engine to show the tank in it.
    picAquarium_->set_paint_hook([this] { ShowNormalTank(kShowInTankPicture); });
    picFullScreen()->set_paint_hook([this] { ShowNormalTank(kShowInFullScreenPicture); });
    maxMain_->set_layout_handler([this] { ShowNormalTank(kShowInFullScreenPicture); });
    maxMain_->set_key_handler([this] { mnuMenuBar_Click(); });
    maxMain_->set_popup_handler([this] { ShowPopup(); });
    ask_open_aquarium = AskOpenAquarium;
    ask_ledger_file = AskLedgerFile;
    // The menus come first: ConnectLibraryMenus looks items up by name, and SetMenuBar reads their
    // ticks.
    BuildMenus();
    RegisterLibraryForms();
    ConnectLibraryMenus(*this, [this](const QString& name) { return MenuItem(name); });
    SetMainForms({this, maxMain_, [this] { SetMenuBar(); }});
    SetMenuBar();
}

frmMain::~frmMain() {
    // The list session is cleared only when it is still this window's, so that one set by someone
    // else since is left in place.
    if (session_ != nullptr && ListSession() == session_) SetListSession(nullptr);
    // Drops the callback that captured this window before the window goes.
    SetMainForms({});
    delete maxMain_;
}

EngineWindowWidget* frmMain::picFullScreen() const {
    return maxMain_->picAquarium();
}

QMenu* frmMain::AddMenu(QMenu* parent, const QString& name, const char* caption) {
    // A null parent puts the menu in the menu bar. The menu's own action is registered under the
    // same name, so a rule can enable or disable a whole submenu like a single item.
    QMenu* menu =
        parent != nullptr ? parent->addMenu(tr(caption)) : menuBar()->addMenu(tr(caption));
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    items_.insert(name, menu->menuAction());
    return menu;
}

QAction* frmMain::AddItem(QMenu* parent, const QString& name, const char* caption) {
    QAction* item = parent->addAction(tr(caption));
    item->setObjectName(name);
    // Names have to be unique, since a second item of the same name would replace the first in the
    // table.
    items_.insert(name, item);
    return item;
}

// The items of the information menu, in the menu bar and in the pop-up menu; `prefix` ("mnu" or
// "mnuPopup") begins each item's name.
void frmMain::AddLibraryItems(QMenu* library, const QString& prefix) {
    QMenu* fish = AddMenu(library, prefix + "Fish", QT_TR_NOOP("魚(&F)"));
    AddItem(fish, prefix + "FishType", QT_TR_NOOP("種類の情報(&T)..."));
    AddItem(fish, prefix + "FishPersonal", QT_TR_NOOP("個体の情報(&P)..."));
    AddItem(fish, prefix + "FishEgg", QT_TR_NOOP("魚卵の情報(&E)..."));
    QMenu* plants = AddMenu(library, prefix + "Plants", QT_TR_NOOP("水草(&P)"));
    AddItem(plants, prefix + "PlantType", QT_TR_NOOP("種類の情報(&T)..."));
    AddItem(plants, prefix + "PlantPersonal", QT_TR_NOOP("個体の情報(&P)..."));
    AddItem(library, prefix + "Accesories", QT_TR_NOOP("アクセサリー(&A)..."));
    AddItem(library, prefix + "Water", QT_TR_NOOP("水(&W)..."));
    AddItem(library, prefix + "Pathogens", QT_TR_NOOP("病原体(&D)..."));
}

void frmMain::BuildMenus() {
    QMenu* file = AddMenu(nullptr, "mnuFile", QT_TR_NOOP("ファイル(&F)"));
    connect(AddItem(file, "mnuNewAquarium", QT_TR_NOOP("新規水槽(&N)...")), &QAction::triggered,
            this, &frmMain::mnuNewAquarium_Click);
    connect(AddItem(file, "mnuOpenAquarium", QT_TR_NOOP("水槽を開く(&O)...")), &QAction::triggered,
            this, &frmMain::mnuOpenAquarium_Click);
    file->addSeparator();
    connect(AddItem(file, "mnuImportFile", QT_TR_NOOP("ファイル取り込み(&I)")), &QAction::triggered,
            this, &frmMain::ShowImportFiles);
    QMenu* exportTo = AddMenu(file, "mnuExportToFile", QT_TR_NOOP("ファイル書き出し(&E)..."));
    connect(AddItem(exportTo, "mnuExportFish", QT_TR_NOOP("魚(&F)...")), &QAction::triggered, this,
            [this] { ShowExport("frmExportFish"); });
    connect(AddItem(exportTo, "mnuExportEggs", QT_TR_NOOP("魚卵(&E)...")), &QAction::triggered,
            this, [this] { ShowExport("frmExportEggs"); });
    file->addSeparator();
    connect(AddItem(file, "mnuExit", QT_TR_NOOP("終了(&X)")), &QAction::triggered, this,
            &QWidget::close);

    QMenu* edit = AddMenu(nullptr, "mnuEdit", QT_TR_NOOP("編集(&E)"));
    AddItem(edit, "mnuLayout", QT_TR_NOOP("レイアウト(&L)..."));
    AddItem(edit, "mnuAquariumInfo", QT_TR_NOOP("水槽情報(&A)..."));

    QMenu* library = AddMenu(nullptr, "mnuLibrary", QT_TR_NOOP("情報(&L)"));
    AddLibraryItems(library, "mnu");

    QMenu* attend = AddMenu(nullptr, "mnuAttend", QT_TR_NOOP("世話(&A)"));
    connect(AddItem(attend, "mnuFood", QT_TR_NOOP("餌(&F)...")), &QAction::triggered, this,
            [this] { frmFoodSetup::Open(this); });
    connect(AddItem(attend, "mnuMedication", QT_TR_NOOP("薬品(&M)...")), &QAction::triggered, this,
            [this] { frmDrugSetup::Open(this); });
    connect(AddItem(attend, "mnuChangeWater", QT_TR_NOOP("水換え(&C)...")), &QAction::triggered,
            this, [this] { frmChangeWater::Open(this); });
    connect(AddItem(attend, "mnuHeater", QT_TR_NOOP("ヒーター(&H)...")), &QAction::triggered, this,
            [this] { ShowModal<frmHeaterSetup>(); });
    connect(AddItem(attend, "mnuFilter", QT_TR_NOOP("フィルター(&I)...")), &QAction::triggered,
            this, [this] { ShowModal<frmFilterSetup>(); });
    connect(AddItem(attend, "mnuLight", QT_TR_NOOP("照明(&L)...")), &QAction::triggered, this,
            [this] { ShowModal<frmLightSetup>(); });

    QMenu* options = AddMenu(nullptr, "mnuOptions", QT_TR_NOOP("オプション(&O)"));
    QAction* fullscreen =
        AddItem(options, "mnuDisplayFullscreen", QT_TR_NOOP("フルスクリーン(&D)"));
    QAction* menubar = AddItem(options, "mnuMenuBar", QT_TR_NOOP("メニューバー(&M)"));
    QAction* names = AddItem(options, "mnuNames", QT_TR_NOOP("名前(&N)"));
    QAction* sound = AddItem(options, "mnuSound", QT_TR_NOOP("サウンド(&S)"));
    QAction* toolbar = AddItem(options, "mnuToolBar", QT_TR_NOOP("ツールバー(&T)"));
    for (QAction* item : {fullscreen, menubar, names, sound, toolbar}) item->setCheckable(true);
    items_["mnuMenuBar"]->setChecked(true);
    items_["mnuSound"]->setChecked(true);
    // The handlers set the check themselves; Qt's own flip is undone first.
    const auto own_check = [](QAction* item, auto handler) {
        return [item, handler] {
            // The handlers take the tick as the state before the click. With names hidden,
            // mnuNames_Click must still see an unticked item to send the "on" command, and it
            // ticks the item only when the engine agrees; a refusal then leaves the tick as it
            // was.
            item->setChecked(!item->isChecked());
            handler();
        };
    };
    connect(fullscreen, &QAction::triggered, this,
            own_check(fullscreen, [this] { mnuDisplayFullscreen_Click(); }));
    connect(menubar, &QAction::triggered, this, own_check(menubar, [this] { mnuMenuBar_Click(); }));
    connect(toolbar, &QAction::triggered, this, own_check(toolbar, [this] { mnuToolbar_Click(); }));
    connect(names, &QAction::triggered, this, own_check(names, [this] { mnuNames_Click(); }));
    connect(sound, &QAction::triggered, this, own_check(sound, [this] { mnuSound_Click(); }));

    QMenu* help = AddMenu(nullptr, "mnuHelp", QT_TR_NOOP("ヘルプ(&H)"));
    connect(AddItem(help, "mnuAboutLumarind", QT_TR_NOOP("LUMARINDについて(&A)...")),
            &QAction::triggered, this, &frmMain::mnuAboutLumarind_Click);

    mnuPopup_ = new QMenu("Popup", this);
    mnuPopup_->setObjectName("mnuPopup");
    connect(AddItem(mnuPopup_, "mnuPopupNew", QT_TR_NOOP("新規水槽(&N)...")), &QAction::triggered,
            this, &frmMain::mnuNewAquarium_Click);
    connect(AddItem(mnuPopup_, "mnuPopupOpen", QT_TR_NOOP("水槽を開く(&O)...")),
            &QAction::triggered, this, &frmMain::mnuOpenAquarium_Click);
    mnuPopup_->addSeparator();
    connect(AddItem(mnuPopup_, "mnuPopupImport", QT_TR_NOOP("ファイル取り込み(&I)")),
            &QAction::triggered, this, &frmMain::ShowImportFiles);
    QMenu* popupExport =
        AddMenu(mnuPopup_, "mnuPopupExport", QT_TR_NOOP("ファイル書き出し(&E)..."));
    connect(AddItem(popupExport, "mnuPopupExportFish", QT_TR_NOOP("魚(&F)...")),
            &QAction::triggered, this, [this] { ShowExport("frmExportFish"); });
    connect(AddItem(popupExport, "mnuPopupExportEggs", QT_TR_NOOP("魚卵(&E)...")),
            &QAction::triggered, this, [this] { ShowExport("frmExportEggs"); });
    mnuPopup_->addSeparator();
    AddItem(mnuPopup_, "mnuPopupLayout", QT_TR_NOOP("レイアウト(&L)..."));
    QMenu* popupLibrary = AddMenu(mnuPopup_, "mnuPopupLibrary", QT_TR_NOOP("情報(&L)"));
    // Its own translation: the pop-up menu's other items take the menu bar's letter.
    popupLibrary->setTitle(tr("情報(&L)", "pop-up menu"));
    AddLibraryItems(popupLibrary, "mnuPopup");
    mnuPopup_->addSeparator();
    QAction* popupMenuBar = AddItem(mnuPopup_, "mnuPopupMenuBar", QT_TR_NOOP("メニューバー(&M)"));
    popupMenuBar->setCheckable(true);
    popupMenuBar->setChecked(true);
    // Shares the handler of the menu bar's own item, which sets both ticks, so the two stay alike
    // whichever is clicked.
    connect(popupMenuBar, &QAction::triggered, this,
            own_check(popupMenuBar, [this] { mnuMenuBar_Click(); }));

    BuildTestMenu(help->menuAction());
}

// The list functions use a session of their own setting, so both are changed together; a null
// session makes the engine calls guarded by session_ do nothing.
void frmMain::set_session(EngineSession* session) {
    session_ = session;
    SetListSession(session);
}

bool frmMain::AquariumOpen() const {
    return windowTitle() != kCaption;
}

void frmMain::SetAquariumCaption(const QString& file) {
    // An empty file name gives the bare caption and so marks the aquarium as closed. For an open
    // one the title looks like "LUMARIND - REEF".
    setWindowTitle(file.isEmpty() ? kCaption : kCaption + " - " + FileTitle(file).toUpper());
}

void frmMain::ShowExport(const QString& message) {
    frmExportFish form(this, message);
    ShowChildForm(this, &form, true);
}

void frmMain::ShowImportFiles() {
    frmImportFilesDialog form(this, QString());
    ShowChildForm(this, &form, true);
}

// Collects the present state and lets MenuBarRules decide. A rule may leave `enabled` or `checked`
// unset, and that property then keeps its value; a rule for an unknown item is skipped.
void frmMain::SetMenuBar() {
    MenuState state;
    state.aquarium_open = AquariumOpen();
    state.names_shown = items_["mnuNames"]->isChecked();
    state.maximised = isMaximized() || isFullScreen();
    // The engine is asked about sound and lists only with an aquarium open; otherwise the state's
    // defaults stand.
    if (state.aquarium_open) {
        state.sound_available = SoundAvailable();
        state.fish_and_eggs =
            ListCount(0, lumarind_api::kListFish) + ListCount(0, lumarind_api::kListEgg);
    }
    for (const MenuRule& rule : MenuBarRules(state)) {
        QAction* item = items_.value(QString::fromUtf8(rule.item.data(), rule.item.size()));
        if (item == nullptr) continue;
        if (rule.enabled) item->setEnabled(*rule.enabled);
        if (rule.checked) item->setChecked(*rule.checked);
    }
}

QSize frmMain::TankSize() const {
    return OpenTankSize(screen()->size());
}

void frmMain::SizeMainWindow() {
    // A maximised or full-screen window keeps its size; only the picture inside it is placed
    // again.
    if (isMaximized() || isFullScreen()) {
        PopulateForm();
        return;
    }
    const QRect area = screen()->availableGeometry();
    // The frame around the client area (known once the window has been shown).
    const QSize frame = frameGeometry().size() - geometry().size();
    const QSize tank = TankSize();
    const int menu = menuBar()->isVisible() ? menuBar()->sizeHint().height() : 0;
    // The client area is the tank plus a one-pixel border on each side, and the menu bar in
    // height: a tank of 800 by 600 with a 20-pixel menu bar gives 802 by 622. The screen area less
    // the frame is the upper limit.
    const int width = std::min(tank.width() + 2, area.width() - frame.width());
    const int height = std::min(tank.height() + 2 + menu, area.height() - frame.height());
    // The resize below triggers resizeEvent, which returns early while this guard is held; the
    // layout is then done once, by the explicit call at the end.
    EventGuardScope guard;
    setMinimumSize(kSmallestSide, kSmallestSide);
    // The user may shrink the window but not draw it larger than the tank. Going full screen has
    // to lift this limit first.
    setMaximumSize(width, height);
    resize(width, height);
    move(area.x() + (area.width() - width - frame.width()) / 2,
         area.y() + (area.height() - height - frame.height()) / 2);
    PopulateForm();
}

void frmMain::PopulateForm() {
    const QSize client = client_->size();
    const QSize tank = TankSize() + QSize(2, 2);
    // Centres a picture smaller than the client area and pins a larger one to the corner, cut to
    // the client size. A 642 by 482 picture in 1000 by 700 goes to 179, 109.
    const int left = tank.width() < client.width() ? (client.width() - tank.width()) / 2 : 0;
    const int top = tank.height() < client.height() ? (client.height() - tank.height()) / 2 : 0;
    if (session_ != nullptr) {
        const bool normal = !(isMaximized() || isFullScreen());
        CallEngine(&EngineApi::FullScreen, normal ? kFullScreenOff : kFullScreenOn);
    }
    picAquarium_->setGeometry(left, top, std::min(tank.width(), client.width()),
                              std::min(tank.height(), client.height()));
    // Comes after setGeometry, because the engine window takes its size from the widget's new one.
    picAquarium_->FollowSize();
    SetMenuBar();
    update();
    ShowNormalTank(kShowInTankPicture);
}

void frmMain::ShowNormalTank(int mode) {
    if (session_ != nullptr) CallEngine(&EngineApi::ShowNormalTank, mode);
}

void frmMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    EventGuardScope guard;
    // Skips resizes caused by code that already holds the guard and calls PopulateForm itself,
    // such as SizeMainWindow.
    if (!guard.entered()) return;
    PopulateForm();
    RefreshForms(2712);
}

void frmMain::keyPressEvent(QKeyEvent* event) {
    // With the menu bar switched off, a key press brings it back and is used up by that; it does
    // not reach the base class.
    if (!items_["mnuMenuBar"]->isChecked()) {
        mnuMenuBar_Click();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void frmMain::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) ShowPopup();
    QMainWindow::mouseReleaseEvent(event);
}

void frmMain::ShowPopup() {
    // popup returns at once, so the engine's message is answered before the user has chosen
    // anything.
    mnuPopup_->popup(QCursor::pos());
}

// Answers one engine message. The engine waits for the return value, so cases that ask the user
// run a modal form first and return its result; messages that need no answer, and unknown ones,
// give 0.
intptr_t frmMain::SubClassAquarium_WndMessage(uint32_t msg, uintptr_t wp, intptr_t lp) {
    switch (msg) {
        case HOST_MSG_POPUP_MENU:
            ShowPopup();
            return 0;
        case HOST_MSG_EVENT: {
            const QString text = MessageText(lp);
            RestoreMain(this);
            // Rebuilds the "code|text" form that frmEvent splits at its first bar; a bar within
            // the text does no harm.
            frmEvent form(this, QString::number(wp) + "|" + text);
            ShowChildForm(this, &form, true);
            return form.ChildResult();
        }
        case HOST_MSG_PROGRESS:
            return SetupProgress(wp);
        case HOST_MSG_NAME_FISH: {
            // The worker waits inside this request: the answer goes back when the dialog ends.
            RestoreMain(this);
            frmFishName form(this);
            ShowChildForm(this, &form, true);
            return form.ChildResult();
        }
        case HOST_MSG_ALERT: {
            // In quiet mode no window opens: both kinds of question are answered with Cancel and
            // other alerts with "go on".
            if (EngineAlertsQuiet()) {
                return wp == kAlertBoxQuestionGoOn || wp == kAlertBoxQuestion ? kHostAnswerCancel
                                                                              : kHostAnswerGoOn;
            }
            const QString text = MessageText(lp);
            if (wp == kAlertBoxStop || wp == kAlertBoxStop + 1 || wp == kAlertBoxNote) {
                const auto icon =
                    wp == kAlertBoxNote ? QMessageBox::Warning : QMessageBox::Critical;
                QMessageBox box(icon, kCaption, text, QMessageBox::Ok, this);
                box.exec();
                // These boxes have only an OK button, so the answer is 1 however they are closed.
                return 1;
            }
            if (wp == kAlertBoxQuestionGoOn || wp == kAlertBoxQuestion) {
                RestoreMain(this);
                frmError form(this, text);
                ShowChildForm(this, &form, true);
                // Closing the box without an answer (-1) counts as declining too. CloseTank
                // compares this counter to learn whether the user stopped a close.
                if (form.ChildResult() != 1) ++questionsDeclined_;
                return form.ChildResult();
            }
            return 0;
        }
        case HOST_MSG_OPEN_JOURNAL:
        case HOST_MSG_SAVE_JOURNAL:
            return LedgerFile(msg == HOST_MSG_SAVE_JOURNAL, lp);
        // Notices are dropped while the set-up form exists. After that, a text narrows the refresh
        // to one detail, and a zero lp refreshes the forms for the whole kind in wp.
        case HOST_MSG_REFRESH:
            // The notice's text is a copy owned by the message; it is read here and never kept.
            if (setup_ != nullptr) return 0;
            if (lp != 0) {
                RefreshDetail(static_cast<int>(wp), MessageText(lp));
            } else {
                RefreshForms(static_cast<int>(wp));
            }
            return 0;
        case HOST_MSG_CLOSE_AQUARIUM:
            CloseAquariumSub();
            return 0;
        default:
            return 0;
    }
}

// Drives the set-up animation step by step. The first step creates the form, later ones go to the
// existing form, and the form's answer is passed back to the engine.
intptr_t frmMain::SetupProgress(uintptr_t step) {
    if (setup_ != nullptr) {
        const int answer = setup_->Animate(step);
        // The last step closes the form; it goes now, not at its deferred deletion, which Qt runs
        // only once the event loop it was closed in has ended: on a start with a tank named on
        // the command line that is the program's own loop, and every change notice of the run
        // would be dropped.
        if (!setup_->isVisible()) delete setup_.data();
        return answer;
    }
    // Only this step may create the form; other steps arriving without one are answered with 0.
    if (step != 2300) return 0;
    RestoreMain(this);
    setup_ = new frmSetupTank(this);
    // Shown without blocking, since the engine sends the following steps only after this call has
    // returned.
    ShowChildForm(this, setup_, false);
    const int answer = setup_->Animate(step);
    // The sound belongs to creating a tank, not to opening one; creatingAquarium_ tells the two
    // apart.
    if (creatingAquarium_ && items_["mnuSound"]->isChecked() && session_ != nullptr) {
        CallEngine(&EngineApi::Sound, 8074);
    }
    return answer;
}

// Fills the engine's buffer at lp with the path the user picks and returns whether to go on.
intptr_t frmMain::LedgerFile(bool save, intptr_t lp) {
    if (lp == 0) return kHostAnswerCancel;
    char* buffer = reinterpret_cast<char*>(lp);
    // Emptied first, so that after a cancel or a refusal the engine finds an empty text and not
    // old contents.
    buffer[0] = '\0';
    const QString chosen = ask_ledger_file(this, save);
    if (chosen.isEmpty()) return kHostAnswerCancel;
    const QByteArray path = QFile::encodeName(chosen);
    // A path that does not fit the engine's buffer is refused, never cut.
    if (static_cast<size_t>(path.size()) >= kLedgerBufferBytes) {
        QMessageBox::information(this, kCaption, InvalidPathText(chosen));
        return kHostAnswerCancel;
    }
    // The extra byte copies the terminator that QByteArray keeps after its data.
    std::memcpy(buffer, path.constData(), static_cast<size_t>(path.size()) + 1);
    return kHostAnswerGoOn;
}

// Whether the toolbar is to be shown with the next aquarium: as it is now when one is open (which
// is then closed), else as the program last ended.
bool frmMain::ToolbarMemory() {
    if (AquariumOpen()) {
        // Read before the close, which unloads the toolbar with the other forms.
        const bool shown = items_["mnuToolBar"]->isChecked();
        CloseAquariumSub();
        return shown;
    }
    const auto setting = ReadProgramSetting(kToolBarSetting);
    // No setting counts as shown; only "no", in upper or lower case, hides the toolbar.
    return !setting || QString::fromStdString(*setting).toLower() != "no";
}

// Closes the present aquarium, opens `file` and brings the window into shape for it. False when
// the old aquarium stayed open, no session is set or the engine refused the file.
bool frmMain::OpenAquarium(const QString& file) {
    creatingAquarium_ = false;
    const bool toolbar = ToolbarMemory();
    // ToolbarMemory has tried to close the old aquarium. If one is still open, the close was
    // refused, and the old tank must not be replaced.
    if (AquariumOpen() || session_ == nullptr) return false;
    const QByteArray path = QFile::encodeName(file);
    if (!session_->open(path.constData())) return false;
    SetSaveFolderFrom(file);
    // The caption goes before SetMenuBar, which learns from it that an aquarium is open, and the
    // window is shown before SizeMainWindow, which needs the real frame size.
    SetAquariumCaption(file);
    SetMenuBar();
    show();
    SizeMainWindow();
    // The click handler toggles, so this relies on the item being unticked once the old aquarium's
    // forms are gone.
    if (toolbar) mnuToolbar_Click();
    return true;
}

// Takes "name|width|height" and cuts the parts off the front in turn: "reef|60|45" gives the name
// reef, width 60 and height 45. An empty name ends it before the present aquarium is touched.
void frmMain::NewAquarium(QString text) {
    const QString name = SplitHead(text, '|');
    const int width = RoundHalfEven(LeadingNumber(SplitHead(text, '|')));
    const int height = RoundHalfEven(LeadingNumber(SplitHead(text, '|')));
    if (name.isEmpty()) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool toolbar = ToolbarMemory();
    const QByteArray path = QFile::encodeName(name);
    // Set before the create call, because the engine may report its set-up steps during that call
    // and SetupProgress then reads this flag.
    creatingAquarium_ = true;
    const bool made =
        !AquariumOpen() && session_ != nullptr && session_->create(path.constData(), width, height);
    if (made) {
        SetSaveFolderFrom(name);
        SetAquariumCaption(name);
        SetMenuBar();
        show();
        SizeMainWindow();
        if (toolbar) mnuToolbar_Click();
    }
    // Restored on success and failure alike, and before the question below, which would otherwise
    // appear under a wait cursor.
    QApplication::restoreOverrideCursor();
    if (!made) return;
    // The new tank is empty: the user may bring items in at once, gravel first, since the engine
    // takes plants only once gravel is in (the gravel a new tank shows is a stand-in).
    frmError question(this, tr("魚、底砂、水草、アクセサリーなどのアイテムを取り込みますか？\n"
                               "水草を植えるには、先に底砂を取り込んでください。"));
    ShowChildForm(this, &question, true);
    // Only OK goes on to the import; Cancel and the close box both leave the tank empty.
    if (question.ChildResult() != 1) return;
    frmImportFilesDialog form(this, QString());
    form.ShowGravelFirst();
    ShowChildForm(this, &form, true);
}

// Asks the engine to close and tells apart why it did not. The session must not be null here; both
// callers check that and that an aquarium is open. `toolbar` is whether the toolbar was shown
// before the forms were unloaded.
frmMain::CloseOutcome frmMain::CloseTank(bool toolbar) {
    const int declined = questionsDeclined_;
    if (session_->close()) return CloseOutcome::Closed;
    // The toolbar went with the other forms; the tank stays, and so does the toolbar.
    if (toolbar && !items_["mnuToolBar"]->isChecked()) mnuToolbar_Click();
    // The counter moved only if the user declined a question during this close: from 3 to 4 means
    // the user kept the tank, while an unchanged 3 means the engine refused by itself.
    return questionsDeclined_ != declined ? CloseOutcome::KeptByKeeper : CloseOutcome::Refused;
}

// Closes the aquarium but keeps the program running. The forms go first and the window returns to
// its normal state with the menu bar on, even if the close is then refused.
void frmMain::CloseAquariumSub() {
    // Taken before the forms are unloaded, since the toolbar is one of them.
    const bool toolbar = items_["mnuToolBar"]->isChecked();
    UnloadFormsExcept(this, maxMain_);
    if (isMaximized() || isFullScreen()) showNormal();
    items_["mnuDisplayFullscreen"]->setChecked(false);
    if (!items_["mnuMenuBar"]->isChecked()) mnuMenuBar_Click();
    if (session_ == nullptr || !session_->open_aquarium()) return;
    // A close the engine refused (the keeper kept the tank, or its lock was busy) leaves it open.
    if (CloseTank(toolbar) != CloseOutcome::Closed) return;
    // Only now does the title lose the file name; SetMenuBar and AquariumOpen would otherwise
    // still see an open aquarium.
    SetAquariumCaption(QString());
    SetMenuBar();
    SizeMainWindow();
}

void frmMain::closeEvent(QCloseEvent* event) {
    const bool toolbar = items_["mnuToolBar"]->isChecked();
    // Stored only with an aquarium open, as the toolbar's tick says nothing about the user's wish
    // without one, and before the unloading below takes the toolbar away.
    if (AquariumOpen()) WriteProgramSetting(kToolBarSetting, toolbar ? "yes" : "no");
    UnloadFormsExcept(this, maxMain_);
    // The keeper who answers Cancel to a failed save keeps the tank and the program: ending the
    // engine now would close the tank anyway, unsaved.
    if (session_ != nullptr && session_->open_aquarium() &&
        CloseTank(toolbar) == CloseOutcome::KeptByKeeper) {
        event->ignore();
        return;
    }
    maxMain_->hide();
    // Close (the aquarium is saved), UnRegister and the library's unloading, in that order.
    if (session_ != nullptr) session_->end();
    event->accept();
    // Runs last, after the session has ended and the event has been accepted; it may be unset.
    if (on_unload) on_unload();
}

void frmMain::mnuNewAquarium_Click() {
    frmNewAquarium form(this);
    ShowChildForm(this, &form, true);
    const QString text = form.ChildResult();
    // An empty text and "-1" both mean that the dialog gave no new aquarium.
    if (!text.isEmpty() && text != "-1") NewAquarium(text);
}

void frmMain::mnuOpenAquarium_Click() {
    const QString file = ask_open_aquarium(this);
    if (!file.isEmpty()) OpenAquarium(file);
}

void frmMain::mnuDisplayFullscreen_Click() {
    {
        // Held only within the inner braces: resize events during the switch are ignored,
        // PopulateForm lays out once at the end, and the guard is released before the other forms
        // are refreshed.
        EventGuardScope guard;
        QAction* item = items_["mnuDisplayFullscreen"];
        if (item->isChecked()) {
            item->setChecked(false);
            showNormal();
            if (!items_["mnuMenuBar"]->isChecked()) mnuMenuBar_Click();
            SizeMainWindow();
        } else {
            item->setChecked(true);
            // SizeMainWindow capped the window at the tank's size; without lifting that cap it
            // could not grow to fill the screen.
            setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            showMaximized();
        }
        PopulateForm();
    }
    RefreshForms(2712);
}

// Moves the open forms to the main window now in use, so that they do not stay tied to the hidden
// one. Both main windows and widgets that are not windows of their own are passed over.
void frmMain::OwnLoadedFormsBy(QWidget* owner) {
    // Works on a copy of the list, so that forms loading or unloading meanwhile cannot upset the
    // loop.
    for (LoadedForm* form : std::vector<LoadedForm*>(LoadedForms())) {
        QWidget* widget = form->widget();
        if (widget == this || widget == maxMain_ || !widget->isWindow()) continue;
        // Changing the parent hides a window and may move it, so visibility and position are noted
        // first and restored afterwards.
        const bool shown = widget->isVisible();
        const QPoint at = widget->pos();
        widget->setParent(owner, widget->windowFlags());
        widget->move(at);
        if (shown) {
            widget->show();
            widget->raise();
        }
    }
}

// Switches between the normal window and the full-screen one without a menu bar. The new window is
// shown first and then takes over the loaded forms; both ticks change only after that.
void frmMain::mnuMenuBar_Click() {
    QAction* item = items_["mnuMenuBar"];
    const bool now_on = !item->isChecked();
    if (!now_on) {
        hide();
        ShowNormalTank(kShowInFullScreenPicture);
        maxMain_->showFullScreen();
        maxMain_->PopulateForm(TankSize(), windowTitle());
        OwnLoadedFormsBy(maxMain_);
    } else {
        maxMain_->hide();
        ShowNormalTank(kShowInTankPicture);
        show();
        OwnLoadedFormsBy(this);
    }
    item->setChecked(now_on);
    items_["mnuPopupMenuBar"]->setChecked(now_on);
    RefreshForms(2712);
}

void frmMain::mnuSound_Click() {
    QAction* item = items_["mnuSound"];
    // Sends 0 to switch the sound off and 1 to switch it on. The tick follows only when the engine
    // answers 1, so it shows the engine's state and not the click.
    if (session_ != nullptr && CallEngine(&EngineApi::Sound, item->isChecked() ? 0 : 1) == 1)
        item->setChecked(!item->isChecked());
    RefreshForms(2712);
}

void frmMain::mnuNames_Click() {
    QAction* item = items_["mnuNames"];
    const int32_t command = item->isChecked() ? kShowNamesOff : kShowNamesOn;
    if (session_ != nullptr && CallEngine(&EngineApi::ShowNames, command) == 1)
        item->setChecked(!item->isChecked());
    // Needed because the menu rules take the names tick as one of their inputs.
    SetMenuBar();
    RefreshForms(2712);
}

void frmMain::mnuToolbar_Click() {
    QAction* item = items_["mnuToolBar"];
    // The tick is turned first and then decides the action: ticked creates the toolbar, unticked
    // closes it.
    item->setChecked(!item->isChecked());
    if (!item->isChecked()) {
        // Closing a form can change the list of loaded forms, hence the copy.
        for (LoadedForm* form : std::vector<LoadedForm*>(LoadedForms())) {
            if (form->name() == "frmToolBar") form->widget()->close();
        }
        return;
    }
    auto* toolbar = new frmToolBar(this);
    ShowChildForm(this, toolbar, false);
}

void frmMain::mnuAboutLumarind_Click() {
    // Keeps a second About window from opening over the first, and does nothing when no maker has
    // been set.
    if (IsFormLoaded("frmAbout") || !make_about) return;
    QWidget* about = make_about(this);
    if (items_["mnuSound"]->isChecked() && session_ != nullptr) {
        CallEngine(&EngineApi::Sound, 9001);
    }
    ShowChildForm(this, about, true);
}

}  // namespace ui
