/*
 * Holds the common frame of a two-step construction: the constructor parses the message and
 * creates the widgets, the derived form adds its labels to the grid, and Finish lays everything
 * out, connects it and fills it. Button, double-click and Enter all lead to ImportAction, which
 * hands the current row to the derived class.
 */
#include "ui/dialogs/import_item_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>

#include "ui/core/form_text.h"
#include "ui/core/list_picture_view.h"
#include "ui/widgets/balloon_tip.h"
#include "ui/widgets/picture_button.h"

namespace ui {
namespace {

constexpr QSize kPreviewSize(160, 120);

}  // namespace

ImportItemDialog::ImportItemDialog(QWidget* owner, const char* name, const QString& caption,
                                   const QString& message, const char* list)
    : CareDialog(owner, name, caption) {
    QString rest = message;
    bool number = false;
    // For "12,a.dat" the handle is 12 and `rest` keeps "a.dat" as the file name. A head that is no
    // number gives the handle -1.
    const int handle = SplitHead(rest, ',').trimmed().toInt(&number);
    handle_ = number ? handle : -1;
    file_name_ = rest;
    grid_ = new QGridLayout(this);
    list_ = new QListWidget(this);
    list_->setObjectName(list);
    ccPicture = new ListPictureView(kPreviewSize, this);
    ccPicture->setObjectName("ccPicture");
    AddButton("ccImport", tr("取り込み"), tr("取り込み"));
    AddButton("OK", "OK");
}

void ImportItemDialog::Finish() {
    // Read before anything is added here, so it counts the derived form's label rows. With 4 of
    // them the list spans rows 0 to 4, the picture stands in row 4 and the buttons in row 5.
    const int rows = grid_->rowCount();
    grid_->addWidget(list_, 0, 0, rows + 1, 1);
    grid_->addWidget(ccPicture, rows, 1, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button("ccImport"));
    buttons->addWidget(Button("OK"));
    grid_->addLayout(buttons, rows + 1, 0, 1, 3);
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0) EntryChosen(row);
    });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { ImportAction(); });
    connect(Button("ccImport"), &QPushButton::clicked, this, [this] { ImportAction(); });
    connect(Button("OK"), &QPushButton::clicked, this, &QDialog::accept);
    SetKeys(
        Button("ccImport"), [this] { ImportAction(); }, [this] { reject(); });
    // Runs after the connections, so a row selected while filling already reaches EntryChosen.
    PopulateForm();
    setFixedSize(sizeHint());
}

void ImportItemDialog::ImportAction() {
    BalloonTip::HideBalloon(picBalloon);
    const int row = list_->currentRow();
    if (row < 0) return;
    ImportEntry(row);
    list_->setFocus();
}

}  // namespace ui
