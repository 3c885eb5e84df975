#include "ui/main/frmToolBar.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

#include "ui/core/dialog_parts.h"
#include "ui/core/engine_library.h"
#include "ui/core/form_numbers.h"
#include "ui/core/item_forms.h"
#include "ui/core/list_access.h"
#include "ui/core/twips.h"
#include "ui/main/program_settings.h"
#include "ui/widgets/balloon_tip.h"
#include "ui/widgets/program_pictures.h"

namespace ui {
namespace {

constexpr std::string_view kXSetting = "ToolBarXPos";
constexpr std::string_view kYSetting = "ToolBarYPos";
constexpr int kInset = 12;
const char* const kFishWindow = "frmFishPersonalInfo";

int OpenFishWindows() {
    return static_cast<int>(std::count_if(LoadedForms().begin(), LoadedForms().end(),
                                          [](LoadedForm* f) { return f->name() == kFishWindow; }));
}

bool FishWindowOpen(const QString& id) {
    return std::any_of(LoadedForms().begin(), LoadedForms().end(),
                       [&](LoadedForm* f) { return f->name() == kFishWindow && f->Tag() == id; });
}

QString FishId(int32_t index) {
    return GetListText(0, lumarind_api::kListFish, index, lumarind_api::kDetailId);
}

// A setting that holds a whole number of twips, or nothing.
std::optional<int> ReadTwips(std::string_view name) {
    const auto text = ReadProgramSetting(name);
    if (!text) return std::nullopt;
    bool ok = false;
    const double value = QString::fromStdString(*text).trimmed().toDouble(&ok);
    if (!ok) return std::nullopt;
    return RoundHalfEven(value);
}

}  // namespace

frmToolBar::frmToolBar(ToolBarOwner* main)
    : QDialog(main->MainWindow(),
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      LoadedForm(this),
      main_(main),
      window_(main->MainWindow()) {
    setObjectName("frmToolBar");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("ツールバー"));
    setStyleSheet("QDialog { background: white; }");
    picBalloon = new BalloonTip(this);
    mnuFishPopup = new QMenu("Fish Popup", this);
    mnuFishPopup->setObjectName("mnuFishPopup");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(2);
    // Each button shows its pictures, or a short text when they are missing.
    row->addWidget(AddToolButton("CCFeedFish", tr("餌"), "feed", tr("餌の投入"), false));
    row->addWidget(
        AddToolButton("ccFishInfo", tr("魚"), "fish", tr("魚個別プルダウンリスト"), false));
    row->addWidget(AddToolButton("ccSoundOnOff", tr("音"), "sound", tr("サウンドON/OFF"), true));
    row->addWidget(AddToolButton("ccLightOnOff", tr("照明"), "light", tr("照明ON/OFF"), true));
    row->addWidget(AddToolButton("ccFullScreenOnOff", tr("全画面"), "full-screen",
                                 tr("フルスクリーン"), true));
    row->addWidget(
        AddToolButton("ccMenuBarOnOff", tr("メニュー"), "menu-bar", tr("メニューバー消去"), true));
    row->addWidget(AddToolButton("ccNameOnOff", tr("名前"), "names", tr("名前表示"), true));
    // Each button first hides its balloon.
    const auto on_click = [this](const char* name, auto work) {
        connect(Button(name), &QPushButton::clicked, this, [this, work] {
            BalloonTip::HideBalloon(picBalloon);
            work();
        });
    };
    // The engine reports its own failures and notices of feeding.
    on_click("CCFeedFish", [this] {
        if (main_->session() != nullptr) main_->session()->call(&EngineApi::AddFood);
    });
    on_click("ccFishInfo", [this] { ccFishInfo_Click(); });
    on_click("ccSoundOnOff", [this] { main_->mnuSound_Click(); });
    on_click("ccLightOnOff", [this] { ccLightOnOff_Click(); });
    on_click("ccFullScreenOnOff", [this] { main_->mnuDisplayFullscreen_Click(); });
    on_click("ccMenuBarOnOff", [this] { main_->mnuMenuBar_Click(); });
    on_click("ccNameOnOff", [this] { main_->mnuNames_Click(); });
    PopulateForm();
    setFixedSize(sizeHint());
}

QPushButton* frmToolBar::AddToolButton(const char* name, const QString& face, const char* picture,
                                       const QString& balloon, bool two_state) {
    PictureButton* button = AddButton(this, name, face, picBalloon, balloon);
    button->setCheckable(two_state);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet("QPushButton { padding: 4px 8px; }");
    button->setFaces(ToolbarButtonFaces(picture));
    return button;
}

QPushButton* frmToolBar::Button(const char* name) const {
    return findChild<QPushButton*>(name);
}

void frmToolBar::PopulateForm() {
    using namespace lumarind_api;
    const auto checked = [this](const char* item) { return main_->MenuItem(item)->isChecked(); };
    const bool sound = SoundAvailable();
    Button("ccSoundOnOff")->setChecked(sound && checked("mnuSound"));
    Button("ccSoundOnOff")->setEnabled(sound);
    const bool full_screen = checked("mnuDisplayFullscreen");
    Button("ccFullScreenOnOff")->setChecked(full_screen);
    Button("ccMenuBarOnOff")->setEnabled(full_screen);
    Button("ccMenuBarOnOff")->setChecked(!checked("mnuMenuBar"));
    Button("ccNameOnOff")->setChecked(checked("mnuNames"));
    Button("ccLightOnOff")->setChecked(GetListText(0, kListLight, 0, kDetailLamp) == "ON");
    // The list needs fish, and a fish window to open for them.
    Button("ccFishInfo")->setEnabled(ListCount(0, kListFish) != 0 && CanShowItemInfo(kListFish));
    Button("ccNameOnOff")->setEnabled(ListCount(0, kListFish) + ListCount(0, kListEgg) != 0);
    Button("CCFeedFish")->setEnabled(FoodToAdd() != 0);
}

// The amounts one feeding drops, over every food, each added as a 16-bit whole number.
int16_t frmToolBar::FoodToAdd() {
    using namespace lumarind_api;
    int16_t sum = 0;
    const int32_t foods = ListCount(0, kListFood);
    for (int32_t i = 0; i < foods; ++i) {
        const double amount = LeadingNumber(GetListText(0, kListFood, i, kDetailAddAmount));
        sum = static_cast<int16_t>(RoundHalfEven(sum + amount));
    }
    return sum;
}

// The lamp follows the button; a write the engine refused puts the button back.
void frmToolBar::ccLightOnOff_Click() {
    QPushButton* button = Button("ccLightOnOff");
    const bool on = button->isChecked();
    if (!SetListText(0, lumarind_api::kListLight, 0, kDetailLamp, on ? "ON" : "OFF"))
        button->setChecked(!on);
}

bool frmToolBar::FillFishPopup() {
    using namespace lumarind_api;
    const int32_t fish = ListCount(0, kListFish);
    if (fish < 1) return false;
    const int open = OpenFishWindows();
    mnuFishPopup->clear();
    for (int32_t i = 0; i < fish; ++i) {
        const QString name = GetListText(0, kListFish, i, kDetailName);
        connect(mnuFishPopup->addAction(name), &QAction::triggered, this,
                [this, i] { ShowItemInfo(this, false, FishId(i), kListFish); });
    }
    mnuFishPopup->addSeparator();
    QAction* open_all = mnuFishPopup->addAction(tr("全て開く"));
    open_all->setEnabled(open != fish);
    connect(open_all, &QAction::triggered, this, &frmToolBar::OpenAllFish);
    QAction* close_all = mnuFishPopup->addAction(tr("全て閉じる"));
    close_all->setEnabled(open >= 1);
    connect(close_all, &QAction::triggered, this, [] { UnloadForms(kFishWindow); });
    return true;
}

void frmToolBar::ccFishInfo_Click() {
    if (!FillFishPopup()) return;
    const QPoint corner = Button("ccFishInfo")->pos();
    mnuFishPopup->popup(mapToGlobal(corner + QPoint(TwipsToPixels(495), TwipsToPixels(285))));
}

// One fish window more, at `place` (pixels), owned by the shown main form.
bool frmToolBar::OpenAllFishSub(const QString& id, QPoint place) {
    LoadedForm* form = MakeItemForm(lumarind_api::kListFish, window_, id);
    if (form == nullptr) return false;
    ShowChildForm(window_, form->widget(), false, place);
    QCoreApplication::processEvents();
    return true;
}

// Windows in columns at 65 % of a window's width and rows at 85 % of its height, as many as fit
// on the screen; the next layer starts again 200 twips right and down.
void frmToolBar::OpenAllFish() {
    const int32_t fish = ListCount(0, lumarind_api::kListFish);
    if (fish == 0) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QSize screen = this->screen()->size();
    const int layer_step = TwipsToPixels(200);
    int column = 0, row = 0, offset = 0, columns = 1, rows = 1;
    QSize window;
    const auto advance = [&] {
        if (++column < columns) return;
        column = 0;
        if (++row < rows) return;
        row = 0;
        offset += layer_step;
    };
    const auto measure = [&](QWidget* first) {
        window = first->frameGeometry().size();
        // At least one column and row, however large a window is.
        columns = std::max(1, static_cast<int>(screen.width() / (window.width() * 0.65)));
        rows = std::max(1, static_cast<int>(screen.height() / (window.height() * 0.85)));
    };
    const QString first = FishId(0);
    LoadedForm* open = nullptr;
    for (LoadedForm* f : LoadedForms()) {
        if (f->name() == kFishWindow && f->Tag() == first) open = f;
    }
    if (open != nullptr) {
        measure(open->widget());
    } else if (OpenAllFishSub(first, QPoint(0, 0))) {
        for (LoadedForm* f : LoadedForms()) {
            if (f->name() == kFishWindow && f->Tag() == first) measure(f->widget());
        }
        advance();
    }
    for (int32_t i = 1; i < fish && window.isValid(); ++i) {
        const QString id = FishId(i);
        if (FishWindowOpen(id)) continue;
        const QPoint place(RoundHalfEven(window.width() * column * 0.65) + offset,
                           RoundHalfEven(window.height() * row * 0.85) + offset);
        if (!OpenAllFishSub(id, place)) break;
        advance();
    }
    QApplication::restoreOverrideCursor();
}

// Placed before its window exists: a move() then places the frame's corner, as the position is
// saved. Under a window manager a move() from the show event places the client area instead, one
// title bar lower than the frame, and each start would put the toolbar that much higher.
void frmToolBar::setVisible(bool visible) {
    if (visible && !placed_) {
        placed_ = true;
        PlaceFromSettings();
    }
    QDialog::setVisible(visible);
}

void frmToolBar::PlaceFromSettings() {
    const QSize screen = this->screen()->size();
    const auto x = ReadTwips(kXSetting);
    const auto y = ReadTwips(kYSetting);
    if (x && y) {
        int left = TwipsToPixels(*x);
        int top = TwipsToPixels(*y);
        // Its frame is not known before it shows: the main window's, from the same window
        // manager, is taken for it.
        const QSize frame = size() + window_->frameGeometry().size() - window_->geometry().size();
        if (left > screen.width()) left = screen.width() - frame.width();
        if (top > screen.height()) top = screen.height() - frame.height();
        move(left, top);
        return;
    }
    // 12 pixels inside the main window's client corner, below its caption and menu.
    QWidget* main = window_->isVisible() ? static_cast<QWidget*>(window_)
                                       : static_cast<QWidget*>(GetMainForms().max_main);
    const QPoint corner = main->mapToGlobal(QPoint(0, 0));
    const int menu = main == window_ ? window_->menuWidget()->height() : 0;
    move(corner.x() + kInset, corner.y() + menu + kInset);
}

void frmToolBar::closeEvent(QCloseEvent* event) {
    const QPoint at = frameGeometry().topLeft();
    WriteProgramSetting(kXSetting, std::to_string(at.x() * kTwipsPerPixel));
    WriteProgramSetting(kYSetting, std::to_string(at.y() * kTwipsPerPixel));
    BalloonTip::HideBalloon(picBalloon);
    main_->MenuItem("mnuToolBar")->setChecked(false);
    QDialog::closeEvent(event);
}

}  // namespace ui
