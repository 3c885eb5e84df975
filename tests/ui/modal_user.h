// A scripted user for the program's tests: each time a modal window comes up, the next step of
// the script is done to it, and the window's name and text are recorded.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <vector>

struct SeenWindow {
    QString form;  // objectName, or "QMessageBox"
    QString text;  // a message box's text, or the form's message label
};

class ModalUser : public QObject {
  public:
    using Step = std::function<void(QWidget*)>;

    explicit ModalUser(std::vector<Step> steps) : steps_(std::move(steps)) {
        connect(&timer_, &QTimer::timeout, this, &ModalUser::Look);
        timer_.start(10);
    }

    const std::vector<SeenWindow>& seen() const { return seen_; }

    // Steps for the usual answers.
    static Step Press(QMessageBox::StandardButton button) {
        return [button](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) box->button(button)->click();
        };
    }
    static Step Click(const char* name) {
        return [name](QWidget* modal) { modal->findChild<QAbstractButton*>(name)->click(); };
    }
    static Step Key(Qt::Key key) {
        return [key](QWidget* modal) { QTest::keyClick(modal, key); };
    }
    static Step CloseBox() {
        return [](QWidget* modal) { modal->close(); };
    }
    static Step Leave() {
        return [](QWidget*) {};
    }

  private:
    void Look() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || modal == last_) return;
        last_ = modal;
        SeenWindow seen{modal->objectName(), {}};
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            seen = {"QMessageBox", box->text()};
        } else {
            for (const char* label : {"lblError", "lblEventText"}) {
                if (auto* found = modal->findChild<QLabel*>(label)) seen.text = found->text();
            }
        }
        seen_.push_back(seen);
        if (next_ < steps_.size()) steps_[next_++](modal);
    }

    std::vector<Step> steps_;
    size_t next_ = 0;
    std::vector<SeenWindow> seen_;
    QPointer<QWidget> last_;
    QTimer timer_;
};
