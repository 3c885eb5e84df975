// What the equipment dialogs (feeder timer, light, light timer, heater, filter) share besides the
// form dialog's keys: a modal, fixed, white form, its balloon, its buttons, the refusal of pasted
// text that is no number, and the information button.
#pragma once

#include <initializer_list>

#include "ui/core/form_dialog.h"

class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;

namespace ui {

class BalloonTip;
class PictureButton;
class SpinRepeat;

class CareDialog : public FormDialog {
    Q_OBJECT
  public:
    CareDialog(QWidget* owner, const char* name, const QString& caption);
    ~CareDialog() override;

    PictureButton* Button(const char* name) const;

  protected:
    // The shared push button (AddButton of the dialog parts), kept out of the focus chain; a
    // balloon when `balloon` is set.
    PictureButton* AddButton(const char* name, const QString& text, const QString& balloon = {});
    // A two-state button: state 2 (checked) shows `on`, state 1 `off`; a click flips it.
    PictureButton* AddSwitch(const char* name, const QString& on, const QString& off,
                             const QString& balloon = {});
    QLabel* AddLabel(const char* name, const QString& text);
    // A number box of at most `max_length` characters (digits, and "." when `point`).
    QLineEdit* AddNumberBox(const char* name, int max_length, bool point = false);
    // A box of two digits, its spin buttons (`up` and `down`, bounded to 0..`max`) and its unit
    // label, in a row; letting a spin button go fills the form again.
    QHBoxLayout* AddSpinRow(const char* box, const char* up, const char* down, int max,
                            const char* unit, const QString& unit_text);
    // A timer's on/off button, which plays its sound when clicked; nothing is written until OK.
    PictureButton* AddTimerSwitch(const char* name);
    QFrame* AddLine(const QString& name);
    // The information button: it opens the description of the item whose ID is the Tag.
    PictureButton* AddInfoButton();
    QLineEdit* Box(const char* name) const;

    // An age as the engine gives it (whole days) and an egg count, with their units.
    static QString AgeText(const QString& days);
    static QString EggCountText(const QString& count);

    // OK shown released again after a refused action.
    void ReleaseOk();
    // Tells the user why the input in `box` was refused and puts the focus there.
    void RefuseInput(QLineEdit* box, const QString& message);
    // Refuses the first of `boxes` that holds anything but digits (only a paste puts it there);
    // true when it refused one. Empty boxes and numbers of any size are the engine's to read.
    bool RefuseNonNumber(std::initializer_list<const char*> boxes);

    BalloonTip* picBalloon;

  private:
    SpinRepeat* spin_ = nullptr;
};

// The spin buttons' step: up gives v + 1 below `max`, else `max`; down gives v - 1 above 1,
// else 0. `v` is the number at the start of the box's text.
QString SpinStep(const QString& text, bool up, int max);

}  // namespace ui
