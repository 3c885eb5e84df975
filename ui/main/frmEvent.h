// The event pop-up: an engine event's picture animation and text with an OK button, or without
// one for the short care events, which close by themselves; it plays the event's sound.
#pragma once

#include <QTimer>
#include "ui/core/form_dialog.h"

class QLabel;
class QPushButton;

namespace ui {

class frmEvent : public FormDialog {
    Q_OBJECT
  public:
    // `message`: the event code in decimal, "|", the event text.
    frmEvent(QWidget* owner, const QString& message);

    // 1 after OK, -1 when the window closed by itself.
    int ChildResult() const { return child_result_; }
    int FirstPicture() const { return first_picture_; }
    // The picture shown now: first .. first + 3 in turn (0: none).
    int Picture() const { return picture_; }
    bool HasOkButton() const { return has_ok_; }
    // One beat of the 83 ms timer: the next picture; the window closes itself after its time.
    void Tick();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Plays the event's sound the first time the window shows (while the sound item is ticked).
    void showEvent(QShowEvent* event) override;

  private:
    void PopulateForm(const QString& tag);
    void ShowPicture();

    QLabel* ccEvent;
    QLabel* lblEventText;
    QPushButton* OK;
    QTimer Timer;
    int first_picture_ = 0;
    int picture_ = 0;
    int ticks_ = 0;
    int32_t sound_ = 0;
    bool sounded_ = false;
    bool has_ok_ = true;
    int child_result_ = -1;
};

}  // namespace ui
