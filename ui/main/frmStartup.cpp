/*
 * Offers the first choice of a session and hands control to the main window. New and Open first
 * obtain an answer, and only then show the main window, close this one and pass the answer on; a
 * cancelled question leaves this window open. Every way of ending meets in handed_over_, which
 * tells closeEvent whether the close was already dealt with or must count as Quit.
 */
#include "ui/main/frmStartup.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/core/twips.h"
#include "ui/main/frmAbout.h"
#include "ui/main/frmMain.h"
#include "ui/main/frmNewAquarium.h"
#include "ui/widgets/program_pictures.h"

namespace ui {
namespace {

constexpr int kWidthTwips = 5700;
constexpr int kHeightTwips = 3615;

}  // namespace

frmStartup::frmStartup(frmMain* main, std::function<void()> quit)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      LoadedForm(this),
      main_(main),
      quit_(std::move(quit)),
      picture_(ProgramPicture("welcome.png")) {
    setObjectName("frmStartup");
    // Deletion follows the close, so the window has to be created on the heap.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Welcome to LUMARIND"));
    setFixedSize(TwipsToPixels(kWidthTwips), TwipsToPixels(kHeightTwips));
    // The buttons sit in the lower part, where the welcome picture fades to white.
    auto* column = new QVBoxLayout(this);
    // The spare height is split three parts above the buttons to one part below, which keeps them
    // low in the window.
    column->addStretch(3);
    const auto add = [&](const char* name, const QString& text, void (frmStartup::*click)()) {
        auto* button = new QPushButton(text, this);
        button->setObjectName(name);
        button->setAutoDefault(false);
        button->setMinimumWidth(width() / 3);
        column->addWidget(button, 0, Qt::AlignHCenter);
        connect(button, &QPushButton::clicked, this, click);
    };
    add("ccNew", tr("新規水槽"), &frmStartup::ccNew_Click);
    add("ccOpen", tr("水槽を開く"), &frmStartup::ccOpen_Click);
    add("ccQuit", tr("終了"), &frmStartup::ccQuit_Click);
    column->addStretch(1);
    // The version in the bottom right-hand corner.
    auto* version = new QLabel(VersionText(), this);
    version->setObjectName("ccVersion");
    version->setStyleSheet("color: gray;");
    version->adjustSize();
    version->move(width() - version->width() - 8, height() - version->height() - 4);
}

void frmStartup::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!picture_.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(rect(), picture_);
    } else {
        DrawTitle(painter);
    }
}

// The title the welcome picture holds, for a program without its pictures.
void frmStartup::DrawTitle(QPainter& painter) {
    QFont title = font();
    title.setPointSizeF(title.pointSizeF() * 2.2);
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(QColor(0x0b, 0x4f, 0x7c));
    // The rectangle ends at half the height, so the title is centred in the upper half, clear of
    // the buttons.
    painter.drawText(rect().adjusted(0, 8, 0, -height() / 2), Qt::AlignCenter, "LUMARIND");
}

void frmStartup::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        ccOpen_Click();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        ccQuit_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

// The flag is set before close(), or closeEvent would run the quit handler. The main window is
// shown first, so the program is not left without a visible window, which by default makes Qt
// quit. Deletion after close() is deferred, so the callers can still use main_ afterwards.
void frmStartup::HandOverToMain() {
    handed_over_ = true;
    main_->show();
    main_->SizeMainWindow();
    close();
}

void frmStartup::ccNew_Click() {
    // The dialog lives on the stack and belongs to the main window, which is still hidden at this
    // point. Its answer is read before the hand-over.
    frmNewAquarium form(main_);
    ShowChildForm(main_, &form, true);
    const QString text = form.ChildResult();
    if (text.isEmpty() || text == "-1") return;
    HandOverToMain();
    main_->NewAquarium(text);
}

void frmStartup::ccOpen_Click() {
    const QString file = main_->ask_open_aquarium(this);
    if (file.isEmpty()) return;
    HandOverToMain();
    main_->OpenAquarium(file);
}

void frmStartup::ccQuit_Click() {
    // Set before quitting, so that a close arriving during shutdown does not call the quit handler
    // a second time.
    handed_over_ = true;
    hide();
    if (quit_) quit_();
}

// Closed by the window manager: the same as Quit, or nothing would be left on the screen.
void frmStartup::closeEvent(QCloseEvent* event) {
    QDialog::closeEvent(event);
    if (!handed_over_) ccQuit_Click();
}

}  // namespace ui
