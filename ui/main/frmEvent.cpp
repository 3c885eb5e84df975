#include "ui/main/frmEvent.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/main/program_pictures.h"
#include "ui/widgets/picture_button.h"

namespace ui {
namespace {

// The first of each event's four animation pictures; 0 for codes without one.
int FirstPictureOf(int code) {
    if (code >= 2401 && code <= 2412) return 1 + 4 * (code - 2401);
    if (code == 2413) return 41;
    if (code == 2414) return 49;
    if (code >= 2415 && code <= 2424) return 53;
    if (code == 2425) return 17;
    if (code == 2426) return 57;
    return 0;
}

constexpr int kTickMs = 83;
constexpr int kTicksWithoutButton = 20;
constexpr int kTicksWithButton = 960;

}  // namespace

frmEvent::frmEvent(QWidget* owner, const QString& message)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), LoadedForm(this) {
    setObjectName("frmEvent");
    setWindowTitle("LUMARIND");
    setStyleSheet("background: white;");
    auto* layout = new QVBoxLayout(this);
    ccEvent = new PictureButton(QString(), this);
    ccEvent->setObjectName("ccEvent");
    ccEvent->setFocusPolicy(Qt::NoFocus);
    ccEvent->setAutoDefault(false);
    layout->addWidget(ccEvent, 0, Qt::AlignHCenter);
    lblEventText = new QLabel(this);
    lblEventText->setObjectName("lblEventText");
    lblEventText->setWordWrap(true);
    OK = new QPushButton("OK", this);
    OK->setObjectName("OK");
    OK->setDefault(true);
    layout->addWidget(lblEventText);
    layout->addWidget(OK);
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
    if (bar < 0) return;
    const int code = tag.left(bar).toInt();
    first_picture_ = FirstPictureOf(code);
    picture_ = first_picture_;
    ShowPicture();
    has_ok_ = !(code >= 2401 && code <= 2404);
    OK->setVisible(has_ok_);
    lblEventText->setText(tag.mid(bar + 1));
}

void frmEvent::Tick() {
    picture_ = picture_ == first_picture_ + 3 ? first_picture_ : picture_ + 1;
    ShowPicture();
    ++ticks_;
    if ((!has_ok_ && ticks_ >= kTicksWithoutButton) || (has_ok_ && ticks_ > kTicksWithButton)) {
        Timer.stop();
        reject();
    }
}

void frmEvent::ShowPicture() {
    // The event pictures are installed as events/<index>.png; a missing one leaves the last.
    const QPixmap picture = ProgramPicture(QString("events/%1.png").arg(picture_));
    ccEvent->setFaces({picture, picture, picture});
}

void frmEvent::keyPressEvent(QKeyEvent* event) {
    // Escape does not close the pop-up; Enter answers OK only while the button is there.
    if (event->key() == Qt::Key_Escape) return;
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !has_ok_) return;
    QDialog::keyPressEvent(event);
}

}  // namespace ui
