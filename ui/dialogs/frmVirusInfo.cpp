/*
 * Shows a pathogen's name, picture and a description spread over several pages. Fill loads the
 * names once and picks the requested one, and UpdateVirusType then reads that pathogen's headings
 * and goes to its first page. Forward and Back change page_ and wrap around at the ends, and
 * UpdateDescription shows the heading and text for it. The position in the drop-down list doubles
 * as the engine's list index, so the items must stay in the engine's order.
 */
#include "ui/dialogs/frmVirusInfo.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "ui/core/dialog_parts.h"
#include "ui/core/form_text.h"
#include "ui/core/list_access.h"
#include "ui/core/list_picture_view.h"
#include "ui/core/twips.h"
#include "ui/dialogs/info_layout.h"

namespace ui {

// Cuts the text at each bar, up to max_pages parts: "a|b|c" with a limit of 2 gives "a" and "b". A
// text without a bar gives one heading, even when it is empty, so the result has at least one
// entry.
QStringList SplitHeadings(QString text, int max_pages) {
    QStringList headings;
    for (;;) {
        // This is tested before SplitHead, which takes the head and its bar off the text.
        const bool last = !text.contains('|');
        headings << SplitHead(text, '|');
        if (last || headings.size() >= max_pages) return headings;
    }
}

frmVirusInfo::frmVirusInfo(QWidget* owner, const QString& name)
    : InfoDialog(owner, "frmVirusInfo", tr("病原体の情報"), QString()) {
    auto* grid = new QGridLayout(this);
    ccPicture = new ListPictureView(QSize(TwipsToPixels(1245), TwipsToPixels(1245)), this);
    ccPicture->setObjectName("ccPicture");
    grid->addWidget(Framed(ccPicture), 0, 0, 3, 1, Qt::AlignTop);
    AddCaption(grid, 0, tr("病原体名："));
    VirusType = new QComboBox(this);
    VirusType->setObjectName("VirusType");
    grid->addWidget(VirusType, 0, 2, 1, 3);
    lblScientific = AddValue(grid, 1, tr("学名："), "lblScientific", 3);
    lblHeading = new QLabel(tr("概説"), this);
    lblHeading->setObjectName("lblHeading");
    cmdBack = AddButton(this, "cmdBack", "<<<<");
    cmdForward = AddButton(this, "cmdForward", ">>>>");
    grid->addWidget(lblHeading, 3, 0, 1, 3);
    grid->addWidget(cmdBack, 3, 3);
    grid->addWidget(cmdForward, 3, 4);
    txtDescription = new QPlainTextEdit(this);
    txtDescription->setObjectName("txtDescription");
    txtDescription->setReadOnly(true);
    txtDescription->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtDescription->setFixedHeight(TwipsToPixels(1500));
    grid->addWidget(txtDescription, 4, 0, 1, 5);
    setFixedWidth(TwipsToPixels(6300));
    // The activated signal comes from the user's choice only, not from setCurrentIndex, which is
    // why Fill calls UpdateVirusType itself.
    connect(VirusType, &QComboBox::activated, this, &frmVirusInfo::UpdateVirusType);
    connect(cmdForward, &QPushButton::clicked, this, &frmVirusInfo::Forward);
    connect(cmdBack, &QPushButton::clicked, this, &frmVirusInfo::Back);
    SetKeys(
        nullptr, [this] { close(); }, [this] { close(); });
    Fill(name);
}

// Read once: pathogens the engine adds or removes later show when the window opens again.
void frmVirusInfo::Fill(const QString& requested) {
    using namespace lumarind_api;
    const QSignalBlocker quiet(VirusType);
    const int32_t count = ListCount(0, kListPathogen);
    for (int32_t i = 0; i < count; ++i) {
        VirusType->addItem(GetListText(0, kListPathogen, i, kDetailName),
                           ItemIdNumber(GetListText(0, kListPathogen, i, kDetailId)));
    }
    // With no pathogens headings_ stays empty, and Forward and Back then do nothing.
    if (VirusType->count() == 0) return;
    int position = 0;
    for (int i = 0; i < VirusType->count(); ++i) {
        // The first match wins, and a name that is not found leaves the choice on the first
        // pathogen.
        if (GetListText(0, kListPathogen, i, kDetailName) == requested) {
            position = i;
            break;
        }
    }
    VirusType->setCurrentIndex(position);
    UpdateVirusType();
}

void frmVirusInfo::UpdateVirusType() {
    using namespace lumarind_api;
    const int index = VirusType->currentIndex();
    if (index < 0) return;
    lblScientific->setText(GetListText(0, kListPathogen, index, kDetailScientificName));
    headings_ =
        SplitHeadings(GetListText(0, kListPathogen, index, kDetailDescriptionHeadings), kMaxPages);
    // The page goes back to 0 before the update, since the new pathogen may have fewer pages than
    // the one shown before.
    page_ = 0;
    UpdateDescription();
    ccPicture->setItem(0, kListPathogen, index);
}

void frmVirusInfo::UpdateDescription() {
    using namespace lumarind_api;
    // value() gives an empty text for a page outside the list, where an index operator would not
    // allow it.
    lblHeading->setText(headings_.value(page_));
    // The pages are consecutive detail numbers, so page_ 2 reads kDetailFirstPage + 2.
    txtDescription->setPlainText(ShownText(
        GetListText(0, kListPathogen, VirusType->currentIndex(), kDetailFirstPage + page_)));
}

void frmVirusInfo::Forward() {
    // An empty list would make the remainder below divide by zero.
    if (headings_.isEmpty()) return;
    // With three headings the pages run 0, 1, 2 and then 0 again.
    page_ = (page_ + 1) % headings_.size();
    UpdateDescription();
}

void frmVirusInfo::Back() {
    if (headings_.isEmpty()) return;
    // Page 0 is handled apart because page_ - 1 would be negative there: with three headings it
    // goes to page 2.
    page_ = page_ == 0 ? headings_.size() - 1 : page_ - 1;
    UpdateDescription();
}

}  // namespace ui
