/*
 * Shows one engine event as a looping four-picture animation with its text, and closes itself
 * after a time. The constructor builds the widgets, lets PopulateForm derive pictures, sound and
 * button from the event code, and starts the timer. Tick then both advances the animation and
 * counts towards the closing time. The sound waits for the first show event.
 */
#include "ui/main/frmEvent.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/core/form_sound.h"
#include "ui/core/twips.h"
#include "ui/widgets/program_pictures.h"

namespace ui {
namespace {

// The first of each event's four animation pictures; 0 for codes without one.
int FirstPictureOf(int code) {
    // Each code has a block of four pictures: 2401 starts at 1, 2402 at 5, 2412 at 45. Some later
    // codes borrow a block: 2413 uses that of 2411 (41), 2425 that of 2405 (17).
    if (code >= 2401 && code <= 2412) return 1 + 4 * (code - 2401);
    if (code == 2413) return 41;
    if (code == 2414) return 49;
    if (code >= 2415 && code <= 2424) return 53;
    if (code == 2425) return 17;
    if (code == 2426) return 57;
    return 0;
}

// The sound each event plays when it is shown; 0 for codes without one.
int32_t SoundOf(int code) {
    switch (code) {
        case 2401:
        case 2402:
            return 16016;
        case 2403:
            return 7462;
        case 2404:
            return 8074;
        case 2405:
        case 2411:
        case 2413:
        case 2425:
            return 32080;
        case 2406:
            return 29264;
        case 2407:
        case 2412:
            return 25304;
        case 2408:
            return 21371;
        case 2409:
            return 16517;
        case 2410:
        case 2426:
            return 28916;
        case 2414:
            return 27034;
        default:
            return code >= 2415 && code <= 2424 ? 29264 : 0;
    }
}

constexpr int kTickMs = 83;
constexpr int kTicksWithoutButton = 20;
constexpr int kTicksWithButton = 960;

}  // namespace

frmEvent::frmEvent(QWidget* owner, const QString& message)
    : FormDialog(owner, "frmEvent", "LUMARIND",
                 Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setStyleSheet("background: white;");
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    ccEvent = new QLabel(this);
    ccEvent->setObjectName("ccEvent");
    ccEvent->setAlignment(Qt::AlignCenter);
    lblEventText = new QLabel(this);
    lblEventText->setObjectName("lblEventText");
    lblEventText->setWordWrap(true);
    lblEventText->setMinimumWidth(TwipsToPixels(3000));
    row->addWidget(ccEvent, 0, Qt::AlignTop);
    row->addWidget(lblEventText, 1);
    OK = new QPushButton("OK", this);
    OK->setObjectName("OK");
    OK->setDefault(true);
    layout->addLayout(row);
    layout->addWidget(OK, 0, Qt::AlignRight);
    connect(OK, &QPushButton::clicked, this, [this] {
        child_result_ = 1;
        accept();
    });
    PopulateForm(message);
    Timer.setInterval(kTickMs);
    connect(&Timer, &QTimer::timeout, this, &frmEvent::Tick);
    Timer.start();
}

void frmEvent::PopulateForm(const QString& tag) {
    const qsizetype bar = tag.indexOf('|');
    // Without a bar the defaults stay: no picture, no sound, no text, and the OK button shown.
    if (bar < 0) return;
    const int code = tag.left(bar).toInt();
    first_picture_ = FirstPictureOf(code);
    picture_ = first_picture_;
    sound_ = SoundOf(code);
    // Decides the closing time as well as the button, since Tick picks its limit by has_ok_.
    has_ok_ = !(code >= 2401 && code <= 2404);
    OK->setVisible(has_ok_);
    // Only the first bar separates, so bars inside the event text are kept.
    lblEventText->setText(tag.mid(bar + 1));
    ShowPicture();
}

void frmEvent::ShowPicture() {
    const QPixmap picture =
        picture_ > 0
            ? ProgramPicture(QString("events/event-%1.png").arg(picture_, 2, 10, QChar('0')))
            : QPixmap();
    ccEvent->setPixmap(picture);
    ccEvent->setVisible(!picture.isNull());
}

void frmEvent::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A window hidden and shown again gets further show events; the flag keeps the sound from
    // repeating.
    if (sounded_) return;
    sounded_ = true;
    if (sound_ != 0) PlayFormSound(sound_);
}

void frmEvent::Tick() {
    // Wraps after the fourth picture: from 5 the order is 5, 6, 7, 8, 5.
    picture_ = picture_ == first_picture_ + 3 ? first_picture_ : picture_ + 1;
    if (first_picture_ > 0) ShowPicture();
    ++ticks_;
    // Without a button the window closes at tick 20, about 1.7 seconds; with one at tick 961,
    // about 80 seconds. reject leaves child_result_ at -1.
    if ((!has_ok_ && ticks_ >= kTicksWithoutButton) || (has_ok_ && ticks_ > kTicksWithButton)) {
        Timer.stop();
        reject();
    }
}

void frmEvent::keyPressEvent(QKeyEvent* event) {
    // Escape does not close the pop-up; Enter answers OK only while the button is there.
    if (event->key() == Qt::Key_Escape) return;
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !has_ok_) return;
    FormDialog::keyPressEvent(event);
}

}  // namespace ui
