/*
 * Puts an event filter on a line edit, which sees each key press before the box does: true
 * swallows the key, false lets the box handle it.
 */
#include "ui/widgets/number_keys.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace ui {
namespace {

class NumberKeys : public QObject {
  public:
    // The box is the filter's parent, so the filter is deleted with it.
    NumberKeys(QLineEdit* box, int max_length, bool point)
        : QObject(box), max_length_(max_length), point_(point) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        auto* box = static_cast<QLineEdit*>(watched);
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Backspace) return false;
        const QString text = key->text();
        // Only keys that type a character are looked at.
        if (text.size() != 1 || !text[0].isPrint()) return false;
        // With max_length 3 and "125" in the box, a typed 4 is dropped; with the 2 selected it
        // passes, since it replaces the selection.
        if (box->text().size() == max_length_ && !box->hasSelectedText()) return true;
        const QChar typed = text[0];
        const bool allowed = (typed >= '0' && typed <= '9') || (point_ && typed == '.');
        return !allowed;
    }

  private:
    int max_length_;
    bool point_;
};

}  // namespace

void FilterNumberKeys(QLineEdit* box, int max_length, bool point) {
    box->installEventFilter(new NumberKeys(box, max_length, point));
}

}  // namespace ui
