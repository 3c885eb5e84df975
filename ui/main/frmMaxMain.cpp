/*
 * Sizes and centres the engine's picture on a black window and passes input back through three
 * optional handlers. PopulateForm supplies the tank size; from then on it and each resize run
 * LayOut, and the layout handler is called only after the picture has its new geometry. Leaving
 * the program minimises the window, and returning brings it back to full screen.
 */
#include "ui/main/frmMaxMain.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include "ui/widgets/engine_window_widget.h"

namespace ui {

frmMaxMain::frmMaxMain(EngineWindowHost& host)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
    setObjectName("frmMaxMain");
    setAutoFillBackground(true);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    picAquarium_ = new EngineWindowWidget(host, "picAquarium", this);
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            &frmMaxMain::ApplicationStateChanged);
}

void frmMaxMain::PopulateForm(QSize tank, const QString& caption) {
    tank_ = tank;
    setWindowTitle(caption);
    LayOut();
    if (on_layout_) on_layout_();
}

void frmMaxMain::LayOut() {
    const int w = tank_.width() + 2;
    const int h = tank_.height() + 2;
    // A 640 by 480 tank needs 642 by 482 with its one-pixel border, so a 1920 by 1080 form puts it
    // at 639, 299.
    const int left = w < width() ? (width() - w) / 2 : 0;
    const int top = h < height() ? (height() - h) / 2 : 0;
    picAquarium_->setGeometry(left, top, std::min(w, width()), std::min(h, height()));
    picAquarium_->FollowSize();
}

void frmMaxMain::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayOut();
    // Only the shown form holds the tank; a hidden one must not take it from the main window.
    if (isVisible() && on_layout_) on_layout_();
}

void frmMaxMain::keyPressEvent(QKeyEvent* event) {
    if (on_key_) on_key_();
    event->accept();
}

void frmMaxMain::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton && on_popup_) on_popup_();
    QWidget::mouseReleaseEvent(event);
}

// Out of the way while another program is in use, back when the program is again.
void frmMaxMain::ApplicationStateChanged(Qt::ApplicationState state) {
    // A minimised window still counts as visible in Qt, so the restoring branch below is reached.
    if (!isVisible()) return;
    if (state == Qt::ApplicationActive) {
        if (isMinimized()) showFullScreen();
    } else if (state == Qt::ApplicationInactive && !isMinimized()) {
        showMinimized();
    }
}

}  // namespace ui
