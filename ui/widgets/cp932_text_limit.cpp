/*
 * Measures text in CP932 bytes by converting it one code point at a time, and uses that measure to
 * trim edits in two kinds of text box. Each box carries its earlier text in a dynamic property;
 * the change handlers pass that and the new text to FitEdit, which finds the inserted run by
 * comparison and shortens it. A separate check looks for characters that have no CP932 form and
 * reports the first to the user.
 */
#include "ui/widgets/cp932_text_limit.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <algorithm>

#include "platform/cp932.h"

namespace ui {
namespace {

int CharacterLength(char32_t c) {
    const auto bytes = plat::utf8_to_cp932(QString::fromUcs4(&c, 1).toStdString());
    return bytes ? static_cast<int>(bytes->size()) : 1;
}

int Length(const QList<uint>& characters, qsizetype from, qsizetype to) {
    int bytes = 0;
    for (qsizetype i = from; i < to; ++i) bytes += CharacterLength(characters[i]);
    return bytes;
}

QString Text(const QList<uint>& characters, qsizetype from, qsizetype to) {
    const auto* data = reinterpret_cast<const char32_t*>(characters.constData());
    return QString::fromUcs4(data + from, to - from);
}

// The box's text after its last change, to tell what an edit inserted.
constexpr const char* kLastText = "lastFittingText";

}  // namespace

int Cp932Length(const QString& text) {
    const QList<uint> characters = text.toUcs4();
    return Length(characters, 0, characters.size());
}

QString FitEdit(const QString& before, const QString& after, int max_bytes, int& cursor) {
    const QList<uint> old_text = before.toUcs4();
    const QList<uint> text = after.toUcs4();
    if (Length(text, 0, text.size()) <= max_bytes) return after;
    // The edit replaced old_text[head, old_text.size() - tail) by text[head, text.size() - tail).
    qsizetype head = 0;
    while (head < old_text.size() && head < text.size() && old_text[head] == text[head]) ++head;
    // The tail may not overlap the head, or repeated characters would be counted twice: from "aa"
    // to "aaa" the head is 2 and the tail 0, so the insertion is the last "a".
    qsizetype tail = 0;
    while (tail < old_text.size() - head && tail < text.size() - head &&
           old_text[old_text.size() - 1 - tail] == text[text.size() - 1 - tail]) {
        ++tail;
    }
    const qsizetype inserted_end = text.size() - tail;
    // What the text around the insertion leaves free. With a limit of 6, "abcd" edited to "ab漢字cd"
    // leaves 2 bytes: 漢 fits, 字 does not, and the result is "ab漢cd" with the cursor at 3. Negative
    // room keeps none of the insertion.
    int room = max_bytes - Length(text, 0, head) - Length(text, inserted_end, text.size());
    qsizetype kept = head;
    while (kept < inserted_end && CharacterLength(text[kept]) <= room) {
        room -= CharacterLength(text[kept]);
        ++kept;
    }
    QString fitted = Text(text, 0, kept);
    // Taken before the tail is appended, and in UTF-16 units as Qt counts cursor positions, not in
    // code points.
    cursor = static_cast<int>(fitted.size());
    fitted += Text(text, inserted_end, text.size());
    // Text that was already too long before the edit is cut at its end.
    QList<uint> result = fitted.toUcs4();
    while (Length(result, 0, result.size()) > max_bytes) result.removeLast();
    fitted = Text(result, 0, result.size());
    cursor = std::min(cursor, static_cast<int>(fitted.size()));
    return fitted;
}

QString FirstCharacterOutsideCp932(const QString& text) {
    // Going by code points keeps a surrogate pair whole in the returned string.
    for (const uint c : text.toUcs4()) {
        const char32_t character = c;
        const QString one = QString::fromUcs4(&character, 1);
        if (!plat::utf8_to_cp932(one.toStdString())) return one;
    }
    return QString();
}

void LimitCp932Bytes(QLineEdit* box, int max_bytes) {
    box->setProperty(kLastText, box->text());
    QObject::connect(box, &QLineEdit::textChanged, box,
                     [box](const QString& text) { box->setProperty(kLastText, text); });
    // setText() does not emit textEdited, so text set by the program is not cut here and the
    // correction below does not re-enter this handler.
    QObject::connect(box, &QLineEdit::textEdited, box, [box, max_bytes](const QString& text) {
        int cursor = box->cursorPosition();
        const QString fitted =
            FitEdit(box->property(kLastText).toString(), text, max_bytes, cursor);
        if (fitted == text) return;
        box->setText(fitted);
        box->setCursorPosition(cursor);
    });
}

void LimitCp932Bytes(QPlainTextEdit* box, int max_bytes) {
    box->setProperty(kLastText, box->toPlainText());
    QObject::connect(box, &QPlainTextEdit::textChanged, box, [box, max_bytes] {
        const QString text = box->toPlainText();
        int cursor = box->textCursor().position();
        const QString fitted =
            FitEdit(box->property(kLastText).toString(), text, max_bytes, cursor);
        // Stored before setPlainText(), which emits textChanged at once: the nested call then
        // finds text that fits and returns without another correction.
        box->setProperty(kLastText, fitted);
        if (fitted == text) return;
        box->setPlainText(fitted);  // changed again, now within the limit
        QTextCursor at = box->textCursor();
        at.setPosition(cursor);
        box->setTextCursor(at);
    });
}

bool CheckCp932(QWidget* owner, const QString& text) {
    const QString refused = FirstCharacterOutsideCp932(text);
    if (refused.isEmpty()) return true;
    QMessageBox::information(
        owner, "LUMARIND",
        QCoreApplication::translate("ui::Cp932TextLimit", "「%1」は使えない文字です。")
            .arg(refused));
    return false;
}

}  // namespace ui
