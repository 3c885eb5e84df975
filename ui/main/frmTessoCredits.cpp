/*
 * Plays a fixed series of slides in a borderless window. The slide widget holds the current number
 * and draws the matching table entry, while the window's timer moves that number on. Clicks, keys
 * and the tick after the last slide all end in accept(), after which the window deletes itself.
 */
#include "ui/main/frmTessoCredits.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>

#include "ui/core/twips.h"
#include "ui/main/frmAbout.h"

namespace ui {
namespace {

// The border around the slide, on each side (150 twips in all).
constexpr int kBorderTwips = 75;

struct Slide {
    const char* heading;
    const char* line;  // nullptr: the version
};

// Slide number n uses entry n - 1, so the table needs exactly kSlides entries. Texts without a
// translation also pass through translate, which returns them unchanged.
constexpr Slide kSlideTexts[CreditsSlides::kSlides] = {
    {"LUMARIND", nullptr},
    {QT_TRANSLATE_NOOP("ui::frmTessoCredits", "企画"), "Lumarind"},
    {QT_TRANSLATE_NOOP("ui::frmTessoCredits", "プログラム"), "Lumarind"},
    {QT_TRANSLATE_NOOP("ui::frmTessoCredits", "グラフィック"), "Lumarind"},
    {QT_TRANSLATE_NOOP("ui::frmTessoCredits", "サウンド"), "Lumarind"},
    {QT_TRANSLATE_NOOP("ui::frmTessoCredits", "魚類データ"), "Lumarind"},
    {QT_TRANSLATE_NOOP("ui::frmTessoCredits", "テスト"), "Lumarind"},
    {"Qt 6", "The Qt Company and contributors"},
    {"Special Thanks", QT_TRANSLATE_NOOP("ui::frmTessoCredits", "すべてのアクアリストへ")},
    {"LUMARIND", "© Lumarind"}};

}  // namespace

CreditsSlides::CreditsSlides(QWidget* parent) : QAbstractButton(parent) {
    setObjectName("ccCredits");
    // Keys belong to the window: Space must not click the picture.
    setFocusPolicy(Qt::NoFocus);
}

QSize CreditsSlides::PictureSize() {
    return QSize(360, 240);
}

// Values outside the range are pulled in, 0 to 1 and 11 to 10, which keeps the table lookup in
// paintEvent within bounds.
void CreditsSlides::setValue(int value) {
    value_ = std::clamp(value, 1, kSlides);
    update();
}

// A slide, inside a white border: a water-coloured band at the top, the heading and its line
// centred below it, and the slide's place among the ten as small dots.
void CreditsSlides::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), Qt::white);
    const int border = TwipsToPixels(kBorderTwips);
    const QRect area = rect().adjusted(border, border, -border, -border);
    QLinearGradient band(area.topLeft(), area.topRight());
    band.setColorAt(0, QColor(0x1c, 0x6e, 0xa4));
    band.setColorAt(1, QColor(0x3f, 0xb0, 0xc8));
    // The parts scale with the area: at a height of 240 the band is 40 pixels high, the heading 30
    // and the line below it 17.
    painter.fillRect(QRect(area.left(), area.top(), area.width(), area.height() / 6), band);
    const Slide& slide = kSlideTexts[value_ - 1];
    QFont heading = font();
    heading.setPixelSize(area.height() / 8);
    heading.setBold(true);
    painter.setFont(heading);
    painter.setPen(QColor(0x06, 0x23, 0x3d));
    const int middle = area.top() + area.height() / 2;
    // The heading is aligned to the bottom of a box that ends at the middle, and the line to the
    // top of one that starts 8 pixels lower. The gap between them therefore stays the same
    // whatever the font.
    painter.drawText(
        QRect(area.left(), middle - area.height() / 5, area.width(), area.height() / 5),
        Qt::AlignHCenter | Qt::AlignBottom,
        QCoreApplication::translate("ui::frmTessoCredits", slide.heading));
    QFont line = font();
    line.setPixelSize(area.height() / 14);
    painter.setFont(line);
    painter.setPen(QColor(0x30, 0x30, 0x30));
    painter.drawText(QRect(area.left(), middle + 8, area.width(), area.height() / 5),
                     Qt::AlignHCenter | Qt::AlignTop,
                     slide.line != nullptr
                         ? QCoreApplication::translate("ui::frmTessoCredits", slide.line)
                         : VersionText());
    const int dot = 6;
    // Each dot takes twice its width, so ten dots of 6 pixels fill 120 and the row starts 60 left
    // of the centre.
    const int left = area.center().x() - (kSlides * dot * 2) / 2;
    for (int i = 0; i < kSlides; ++i) {
        painter.setBrush(i + 1 == value_ ? QColor(0x1c, 0x6e, 0xa4) : QColor(0xd0, 0xd8, 0xe0));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QRect(left + i * dot * 2, area.bottom() - 3 * dot, dot, dot));
    }
}

frmTessoCredits::frmTessoCredits(QWidget* owner, const QString&)
    : FormDialog(owner, "frmTessoCredits", "", Qt::Dialog | Qt::CustomizeWindowHint) {
    // The window is deleted once closed, so the maker must not keep a pointer to it.
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    ccCredits = new CreditsSlides(this);
    connect(ccCredits, &QAbstractButton::clicked, this, &QDialog::accept);
    // Enter and Escape close it as a click does.
    SetKeys(
        nullptr, [this] { accept(); }, [this] { accept(); });
    // The border is added outside the picture size, and paintEvent takes it off again, so the
    // slide keeps its full area.
    const QSize size = CreditsSlides::PictureSize() +
                       QSize(TwipsToPixels(2 * kBorderTwips), TwipsToPixels(2 * kBorderTwips));
    setFixedSize(size);
    ccCredits->setGeometry(QRect(QPoint(0, 0), size));
    if (const QScreen* screen =
            owner != nullptr ? owner->screen() : QApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // The screen's own origin is added because a second screen does not start at 0. On one
        // that starts at 1920 and is 1920 wide, a window of 370 pixels goes to 1920 + 775 = 2695.
        move(area.x() + (area.width() - size.width()) / 2,
             area.y() + (area.height() - size.height()) / 2);
    }
    Timer.setInterval(kSlideMs);
    connect(&Timer, &QTimer::timeout, this, &frmTessoCredits::Timer_Timer);
    // Slide 1 is already showing, so the first tick brings slide 2 and the tenth closes the
    // window, 40 seconds after the start.
    Timer.start();
}

void frmTessoCredits::Timer_Timer() {
    if (ccCredits->value() < CreditsSlides::kSlides) {
        ccCredits->setValue(ccCredits->value() + 1);
        return;
    }
    // Stopped before closing, so that no further tick calls accept() again.
    Timer.stop();
    accept();
}

void frmTessoCredits::mouseReleaseEvent(QMouseEvent* event) {
    // The slide widget covers the window and reports a left click itself. Releases it ignores,
    // such as the right button's, are passed on to here and must not close the window.
    if (event->button() == Qt::LeftButton) accept();
}

}  // namespace ui
