#include "ui/main/frmToolBar.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>

#include "ui/main/form_helpers.h"
#include "ui/main/frmMain.h"
#include "ui/main/program_settings.h"
#include "ui/widgets/balloon_tip.h"

namespace ui {
namespace {

constexpr std::string_view kXSetting = "ToolBarXPos";
constexpr std::string_view kYSetting = "ToolBarYPos";
constexpr int kInset = 12;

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

frmToolBar::frmToolBar(frmMain* main)
    : QDialog(main,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      LoadedForm(this),
      main_(main) {
    setObjectName("frmToolBar");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromUtf8("ツールバー"));
    setStyleSheet("QDialog { background: white; }");
    picBalloon = new BalloonTip(this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(2);
    // The buttons show short texts: the program has no button pictures yet.
    row->addWidget(AddButton("CCFeedFish", "餌", "餌の投入", false));
    row->addWidget(AddButton("ccFishInfo", "魚", "魚個別プルダウンリスト", false));
    row->addWidget(AddButton("ccSoundOnOff", "音", "サウンドON/OFF", true));
    row->addWidget(AddButton("ccLightOnOff", "照明", "照明ON/OFF", true));
    row->addWidget(AddButton("ccFullScreenOnOff", "全画面", "フルスクリーン", true));
    row->addWidget(AddButton("ccMenuBarOnOff", "メニュー", "メニューバー消去", true));
    row->addWidget(AddButton("ccNameOnOff", "名前", "名前表示", true));
    connect(Button("ccFullScreenOnOff"), &QPushButton::clicked, this, [this] {
        BalloonTip::HideBalloon(picBalloon);
        main_->mnuDisplayFullscreen_Click();
    });
    connect(Button("ccMenuBarOnOff"), &QPushButton::clicked, this, [this] {
        BalloonTip::HideBalloon(picBalloon);
        main_->mnuMenuBar_Click();
    });
    PopulateForm();
    setFixedSize(sizeHint());
}

QPushButton* frmToolBar::AddButton(const char* name, const char* face, const char* balloon,
                                   bool two_state) {
    auto* button = new QPushButton(QString::fromUtf8(face), this);
    button->setObjectName(name);
    button->setCheckable(two_state);
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet("QPushButton { padding: 4px 8px; }");
    picBalloon->attach(button, QString::fromUtf8(balloon));
    return button;
}

QPushButton* frmToolBar::Button(const char* name) const {
    return findChild<QPushButton*>(name);
}

void frmToolBar::PopulateForm() {
    const auto checked = [this](const char* item) { return main_->MenuItem(item)->isChecked(); };
    const bool full_screen = checked("mnuDisplayFullscreen");
    Button("ccFullScreenOnOff")->setChecked(full_screen);
    Button("ccMenuBarOnOff")->setEnabled(full_screen);
    Button("ccMenuBarOnOff")->setChecked(!checked("mnuMenuBar"));
    Button("ccNameOnOff")->setChecked(checked("mnuNames"));
    // Sound, light, names, the fish list and feeding read and write the engine's lists and call
    // its sound and care routines, which the engine does not offer yet: those buttons stay off.
    Button("ccSoundOnOff")->setChecked(false);
    for (const char* name :
         {"CCFeedFish", "ccFishInfo", "ccSoundOnOff", "ccLightOnOff", "ccNameOnOff"}) {
        Button(name)->setEnabled(false);
    }
}

void frmToolBar::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (placed_) return;
    placed_ = true;
    PlaceFromSettings();
}

void frmToolBar::PlaceFromSettings() {
    const QSize screen = this->screen()->size();
    const auto x = ReadTwips(kXSetting);
    const auto y = ReadTwips(kYSetting);
    if (x && y) {
        int left = TwipsToPixels(*x);
        int top = TwipsToPixels(*y);
        const QSize frame = frameGeometry().size();
        if (left > screen.width()) left = screen.width() - frame.width();
        if (top > screen.height()) top = screen.height() - frame.height();
        move(left, top);
        return;
    }
    // 12 pixels inside the main window's client corner, below its caption and menu.
    QWidget* main = main_->isVisible() ? static_cast<QWidget*>(main_)
                                       : static_cast<QWidget*>(GetMainForms().max_main);
    const QPoint corner = main->mapToGlobal(QPoint(0, 0));
    const int menu = main == main_ ? main_->menuWidget()->height() : 0;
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
