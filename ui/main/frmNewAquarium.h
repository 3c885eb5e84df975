// The new-aquarium dialog: the tank's size in pixels and the file to create. Its answer is
// "file|width|height", or the empty text when cancelled.
#pragma once

#include <array>

#include "ui/core/form_dialog.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace ui {

class frmNewAquarium : public FormDialog {
    Q_OBJECT
  public:
    explicit frmNewAquarium(QWidget* owner);

    const QString& ChildResult() const { return child_result_; }
    // Puts a side outside 250..2000 back to the nearest limit, with the message; true when it was
    // within the limits.
    bool CheckWidth();
    bool CheckHeight();

    // The save dialog; replaceable so that tests can answer it. Empty: cancelled.
    std::function<QString(QWidget*)> ask_file_name;
    // Asked when the chosen file exists: whether it may be replaced (the keeper told what it
    // holds); true for yes.
    std::function<bool(QWidget*, const QString&)> confirm_replace;

    static constexpr int kMinSide = 250;
    static constexpr int kMaxSide = 2000;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Size {
        int width;
        int height;
        const char* caption;
    };
    bool CheckSide(QLineEdit* box, const QString& message);
    void SizeChosen(int index);
    void SizeTyped();
    void OkAction();
    void CancelAction();

    std::array<Size, 9> sizes_;
    QComboBox* cmbAquariumSize;
    QLineEdit* txtHeight;
    QLineEdit* txtWidth;
    QPushButton* OK;
    QPushButton* Cancel;
    QString child_result_;
};

}  // namespace ui
