// The splash shown while the program starts, and the same window as the About box.
#pragma once

#include <QPixmap>
#include <QTimer>

#include "ui/core/form_dialog.h"

namespace ui {

// "Version 1.7.0": the one version of the build, which every tool prints for --version; the
// splash, the About window, the welcome window and the credits show it.
QString VersionText();

class frmAbout : public FormDialog {
    Q_OBJECT
  public:
    // `startup`: the splash of the start (Tag "Startup"); otherwise the About window, which shows
    // the credits.
    frmAbout(QWidget* owner, bool startup);

    // The splash closes itself after two seconds (the start-up enables it when no aquarium
    // opened).
    void StartTimer() { Timer.start(); }
    bool CreditsShown() const;
    // The installed splash picture is the background; without it the window draws its own.
    bool PictureShown() const { return !picture_.isNull(); }

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    QTimer Timer;
    bool credits_;
    QPixmap picture_;
};

}  // namespace ui
