#include "ui/main/frmMain.h"

#include <QApplication>
#include <QCursor>
#include <QMenuBar>
#include <QMessageBox>
#include <QVBoxLayout>
#include <cstring>

#include "engine/lumarind_api.h"
#include "platform/cp932.h"
#include "ui/main/engine_library.h"
#include "ui/main/frmError.h"
#include "ui/main/frmEvent.h"
#include "ui/main/frmSetupTank.h"
#include "ui/widgets/engine_window_widget.h"

namespace ui {
namespace {

const QString kCaption = QStringLiteral("LUMARIND");
constexpr size_t kMessageTextMax = 511;

// The engine's text at lp (CP932, NUL-terminated, at most 511 bytes read) in UTF-8.
QString MessageText(intptr_t lp) {
    if (lp == 0) return QString();
    const char* text = reinterpret_cast<const char*>(lp);
    const std::string copy(text, strnlen(text, kMessageTextMax));
    return QString::fromStdString(plat::cp932_to_utf8_lossy(copy));
}

}  // namespace

frmMain::frmMain(EngineWindowHost& host) {
    setObjectName("frmMain");
    setWindowTitle(kCaption);
    setStyleSheet("QMainWindow { background: black; }");
    auto* client = new QWidget(this);
    client->setStyleSheet("background: black;");
    setCentralWidget(client);
    picAquarium_ = new EngineWindowWidget(host, "picAquarium", client);
    // Until the tank's size can be read from the engine, the tank picture fills the client area
    // (the main window is sized for a tank of 70 % of the screen, larger than that area).
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(picAquarium_);
    picFullScreen_ = new EngineWindowWidget(host, "picFullScreen");
    picFullScreen_->hide();
    const auto dispatch = [this](uint32_t msg, uintptr_t wp, intptr_t lp) {
        return SubClassAquarium_WndMessage(msg, wp, lp);
    };
    picAquarium_->set_handler(dispatch);
    picFullScreen_->set_handler(dispatch);
    BuildMenus();
    SetMenuBar();
}

frmMain::~frmMain() {
    delete picFullScreen_;
}

QMenu* frmMain::AddMenu(QMenu* parent, const char* name, const char* caption) {
    QMenu* menu = parent != nullptr ? parent->addMenu(QString::fromUtf8(caption))
                                    : menuBar()->addMenu(QString::fromUtf8(caption));
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    items_.insert(name, menu->menuAction());
    return menu;
}

QAction* frmMain::AddItem(QMenu* parent, const char* name, const char* caption) {
    QAction* item = parent->addAction(QString::fromUtf8(caption));
    item->setObjectName(name);
    items_.insert(name, item);
    return item;
}

void frmMain::BuildMenus() {
    QMenu* file = AddMenu(nullptr, "mnuFile", "ファイル(&F)");
    AddItem(file, "mnuNewAquarium", "新規水槽(&N)...");
    AddItem(file, "mnuOpenAquarium", "水槽を開く(&O)...");
    file->addSeparator();
    AddItem(file, "mnuImportFile", "ファイル取り込み(&I)");
    QMenu* exportTo = AddMenu(file, "mnuExportToFile", "ファイル書き出し(&E)...");
    AddItem(exportTo, "mnuExportFish", "魚(&F)...");
    AddItem(exportTo, "mnuExportEggs", "魚卵(&E)...");
    file->addSeparator();
    connect(AddItem(file, "mnuExit", "終了(&X)"), &QAction::triggered, this, &QWidget::close);

    QMenu* edit = AddMenu(nullptr, "mnuEdit", "編集(&E)");
    AddItem(edit, "mnuLayout", "レイアウト(&L)...");
    AddItem(edit, "mnuAquariumInfo", "水槽情報(&A)...");

    QMenu* library = AddMenu(nullptr, "mnuLibrary", "情報(&L)");
    QMenu* fish = AddMenu(library, "mnuFish", "魚(&F)");
    AddItem(fish, "mnuFishType", "種類の情報(&T)...");
    AddItem(fish, "mnuFishPersonal", "個体の情報(&P)...");
    AddItem(fish, "mnuFishEgg", "魚卵の情報(&E)...");
    QMenu* plants = AddMenu(library, "mnuPlants", "水草(&P)");
    AddItem(plants, "mnuPlantType", "種類の情報(&T)...");
    AddItem(plants, "mnuPlantPersonal", "個体の情報(&P)...");
    AddItem(library, "mnuAccesories", "アクセサリー(&A)...");
    AddItem(library, "mnuWater", "水(&W)...");
    AddItem(library, "mnuPathogens", "病原体(&D)...");

    QMenu* attend = AddMenu(nullptr, "mnuAttend", "世話(&A)");
    AddItem(attend, "mnuFood", "餌(&F)...");
    AddItem(attend, "mnuMedication", "薬品(&M)...");
    AddItem(attend, "mnuChangeWater", "水換え(&C)...");
    AddItem(attend, "mnuHeater", "ヒーター(&H)...");
    AddItem(attend, "mnuFilter", "フィルター(&I)...");
    AddItem(attend, "mnuLight", "照明(&L)...");

    QMenu* options = AddMenu(nullptr, "mnuOptions", "オプション(&O)");
    AddItem(options, "mnuDisplayFullscreen", "フルスクリーン(&D)")->setCheckable(true);
    AddItem(options, "mnuMenuBar", "メニューバー(&M)")->setCheckable(true);
    AddItem(options, "mnuNames", "名前(&N)")->setCheckable(true);
    AddItem(options, "mnuSound", "サウンド(&S)")->setCheckable(true);
    AddItem(options, "mnuToolBar", "ツールバー(&T)")->setCheckable(true);
    items_["mnuMenuBar"]->setChecked(true);
    items_["mnuSound"]->setChecked(true);

    QMenu* help = AddMenu(nullptr, "mnuHelp", "ヘルプ(&H)");
    AddItem(help, "mnuAboutLumarind", "LUMARINDについて(&A)...");

    mnuPopup_ = new QMenu("Popup", this);
    mnuPopup_->setObjectName("mnuPopup");
    AddItem(mnuPopup_, "mnuPopupNew", "新規水槽(&N)...");
    AddItem(mnuPopup_, "mnuPopupOpen", "水槽を開く(&O)...");
    mnuPopup_->addSeparator();
    AddItem(mnuPopup_, "mnuPopupImport", "ファイル取り込み(&I)");
    QMenu* popupExport = AddMenu(mnuPopup_, "mnuPopupExport", "ファイル書き出し(&E)...");
    AddItem(popupExport, "mnuPopupExportFish", "魚(&F)...");
    AddItem(popupExport, "mnuPopupExportEggs", "魚卵(&E)...");
    mnuPopup_->addSeparator();
    AddItem(mnuPopup_, "mnuPopupLayout", "レイアウト(&L)...");
    QMenu* popupLibrary = AddMenu(mnuPopup_, "mnuPopupLibrary", "情報(&L)");
    QMenu* popupFish = AddMenu(popupLibrary, "mnuPopupFish", "魚(&F)");
    AddItem(popupFish, "mnuPopupFishType", "種類の情報(&T)...");
    AddItem(popupFish, "mnuPopupFishPersonal", "個体の情報(&P)...");
    AddItem(popupFish, "mnuPopupFishEgg", "魚卵の情報(&E)...");
    QMenu* popupPlants = AddMenu(popupLibrary, "mnuPopupPlants", "水草(&P)");
    AddItem(popupPlants, "mnuPopupPlantType", "種類の情報(&T)...");
    AddItem(popupPlants, "mnuPopupPlantPersonal", "個体の情報(&P)...");
    AddItem(popupLibrary, "mnuPopupAccesories", "アクセサリー(&A)...");
    AddItem(popupLibrary, "mnuPopupWater", "水(&W)...");
    AddItem(popupLibrary, "mnuPopupPathogens", "病原体(&D)...");
    mnuPopup_->addSeparator();
    QAction* popupMenuBar = AddItem(mnuPopup_, "mnuPopupMenuBar", "メニューバー(&M)");
    popupMenuBar->setCheckable(true);
    popupMenuBar->setChecked(true);

    // Items whose forms do not exist yet are shown but cannot be chosen.
    for (auto it = items_.begin(); it != items_.end(); ++it) {
        if (!IsMenuItemBuilt(it.key().toStdString())) it.value()->setEnabled(false);
    }
}

bool frmMain::AquariumOpen() const {
    return windowTitle() != kCaption;
}

void frmMain::SetAquariumCaption(const QString& file) {
    setWindowTitle(file.isEmpty() ? kCaption : kCaption + " - " + file.toUpper());
}

void frmMain::SetMenuBar() {
    MenuState state;
    state.aquarium_open = AquariumOpen();
    state.names_shown = items_["mnuNames"]->isChecked();
    state.maximised = isMaximized() || isFullScreen();
    // The tank's sound flag and its fish and egg counts are read through the engine's lists,
    // which the program does not read yet: Sound and Names stay off until then.
    for (const MenuRule& rule : MenuBarRules(state)) {
        QAction* item = items_.value(QString::fromUtf8(rule.item.data(), rule.item.size()));
        if (item == nullptr) continue;
        if (rule.enabled) item->setEnabled(*rule.enabled && IsMenuItemBuilt(rule.item));
        if (rule.checked) item->setChecked(*rule.checked);
    }
}

void frmMain::RestoreMain() {
    if (isMinimized()) showNormal();
    raise();
    activateWindow();
}

intptr_t frmMain::SubClassAquarium_WndMessage(uint32_t msg, uintptr_t wp, intptr_t lp) {
    switch (msg) {
        case HOST_MSG_POPUP_MENU:
            mnuPopup_->popup(QCursor::pos());
            return 0;
        case HOST_MSG_EVENT: {
            const QString text = MessageText(lp);
            RestoreMain();
            frmEvent form(this, QString::number(wp) + "|" + text);
            form.exec();
            return form.ChildResult();
        }
        case HOST_MSG_PROGRESS:
            return SetupProgress(wp);
        case HOST_MSG_ALERT: {
            const QString text = MessageText(lp);
            if (wp == kAlertBoxStop || wp == kAlertBoxStop + 1 || wp == kAlertBoxNote) {
                const auto icon =
                    wp == kAlertBoxNote ? QMessageBox::Warning : QMessageBox::Critical;
                QMessageBox box(icon, kCaption, text, QMessageBox::Ok, this);
                box.exec();
                return 1;
            }
            if (wp == kAlertBoxQuestionGoOn || wp == kAlertBoxQuestion) {
                RestoreMain();
                frmError form(this, text);
                form.exec();
                return form.ChildResult();
            }
            return 0;
        }
        case HOST_MSG_REFRESH:
            // No open form shows engine data yet; a notice during the set-up is dropped anyway.
            return 0;
        case HOST_MSG_CLOSE_AQUARIUM:
            CloseAquariumSub();
            return 0;
        default:
            return 0;
    }
}

intptr_t frmMain::SetupProgress(uintptr_t step) {
    if (setup_ != nullptr) return setup_->Animate(step);
    if (step != 2300) return 0;
    RestoreMain();
    setup_ = new frmSetupTank(this);
    setup_->show();
    return setup_->Animate(step);
}

void frmMain::CloseAquariumSub() {
    if (session_ != nullptr && session_->open_aquarium()) {
        session_->api().Close(session_->aquarium());
        session_->set_aquarium_open(false);
    }
    SetAquariumCaption(QString());
    SetMenuBar();
}

}  // namespace ui
