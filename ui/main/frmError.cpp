/*
 * Puts a message to the user with OK and Cancel and keeps the answer for the caller. Buttons and
 * keys meet in Answer, which stores the result before it ends the dialog; the caller reads
 * ChildResult afterwards.
 */
#include "ui/main/frmError.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/widgets/program_pictures.h"

namespace ui {

frmError::frmError(QWidget* owner, const QString& message)
    : FormDialog(owner, "frmError", "LUMARIND", {}) {
    setStyleSheet("background: white;");
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    ccExclaim = new QLabel(this);
    ccExclaim->setObjectName("ccExclaim");
    ccExclaim->setPixmap(ProgramPicture("exclaim.png"));
    lblError = new QLabel(message, this);
    lblError->setObjectName("lblError");
    lblError->setWordWrap(true);
    row->addWidget(ccExclaim, 0, Qt::AlignTop);
    row->addWidget(lblError, 1);
    layout->addLayout(row);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("OK");
    ok->setDefault(true);
    auto* cancel = new QPushButton(tr("キャンセル"), this);
    cancel->setObjectName("Cancel");
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { Answer(1); });
    connect(cancel, &QPushButton::clicked, this, [this] { Answer(2); });
}

// Sets both the stored answer and the dialog's own result. Closing by the close box does not come
// through here, so child_result_ keeps its initial -1.
void frmError::Answer(int result) {
    child_result_ = result;
    done(result);
}

void frmError::keyPressEvent(QKeyEvent* event) {
    // Escape is caught before the base class sees it, so that it counts as an explicit Cancel (2)
    // and not as a plain close.
    if (event->key() == Qt::Key_Escape) return Answer(2);
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return Answer(1);
    FormDialog::keyPressEvent(event);
}

}  // namespace ui
