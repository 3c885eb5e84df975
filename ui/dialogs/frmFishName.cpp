/*
 * Asks for the name of a newly hatched fish and puts it into the engine's naming record. The
 * constructor lays out the controls and fills them through PopulateForm. StoreName writes the name
 * back and closes with result 1, CancelAction closes with 2, and a refused name leaves the window
 * open for another try.
 */
#include "ui/dialogs/frmFishName.h"

#include <QLineEdit>

#include "engine/lumarind_api.h"
#include "ui/core/dialog_parts.h"
#include "ui/core/list_access.h"
#include "ui/core/list_picture_view.h"
#include "ui/dialogs/info_layout.h"
#include "ui/widgets/balloon_tip.h"
#include "ui/widgets/cp932_text_limit.h"

namespace ui {
namespace {

using namespace lumarind_api;

constexpr int kNameBytes = 31;
// The egg's name, should the naming record offer it.
constexpr int32_t kDetailEggName = 257;

}  // namespace

frmFishName::frmFishName(QWidget* owner)
    : InfoDialog(owner, "frmFishName", tr("魚の命名"), 4845, 3225) {
    struct Row {
        int label;
        QString caption;
        const char* value;
        QLabel** control;
    };
    // The rows stand in screen order, while `label` is only the number in the caption's object
    // name: the species comes first as lblName(5). The last row has no value label, because the
    // text box takes that place.
    const Row rows[] = {{5, tr("種  類："), "lblSpecies", &lblSpecies},
                        {2, tr("性  別："), "lblSex", &lblSex},
                        {1, tr("母親の名前 ："), "lblMother", &lblMother},
                        {3, tr("父親の名前 ："), "lblFather", &lblFather},
                        {4, tr("卵 の 名前："), "lblEggName", &lblEggName},
                        {0, tr("新しい名前："), nullptr, nullptr}};
    QList<QLabel*> captions;
    for (int row = 0; row < 6; ++row) {
        // The new name a little apart from what is known of the newborn.
        const int top = 120 + 285 * row + (row == 5 ? 180 : 0);
        captions << AddLabel(this, QString("lblName(%1)").arg(rows[row].label).toUtf8(),
                             rows[row].caption, Twips(120, top, 1200, 240));
        if (rows[row].control != nullptr) {
            *rows[row].control =
                AddLabel(this, rows[row].value, QString(), Twips(1320, top, 2040, 240));
        }
    }
    // The same top as the last caption in the loop: 120 + 1425 + 180 = 1725 twips.
    txtFishName = AddTextBox(this, "txtFishName", Twips(1320, 120 + 285 * 5 + 180, 3360, 240));
    LimitCp932Bytes(txtFishName, kNameBytes);
    FitCaptions(captions, {lblSpecies, lblSex, lblMother, lblFather, lblEggName, txtFishName});

    ccPicture = new ListPictureView(Twips(0, 0, 1245, 1245).size(), this);
    ccPicture->setObjectName("ccPicture");
    ccPicture->move(Twips(3480, 120, 0, 0).topLeft());
    ccPicture->setItem(0, kListNaming, 0);

    OK = AddButton(this, "OK", "OK", Twips(2580, 2610, 960, 420));
    Cancel = AddButton(this, "Cancel", tr("キャンセル"), Twips(3600, 2610, 1140, 420));
    connect(OK, &QPushButton::clicked, this, &frmFishName::StoreName);
    connect(Cancel, &QPushButton::clicked, this, &frmFishName::CancelAction);
    SetKeys(
        OK, [this] { StoreName(); }, [this] { CancelAction(); });
    // Comes last, since it writes to the labels, the text box and the picture made above.
    PopulateForm();
}

void frmFishName::PopulateForm() {
    const auto detail = [](int32_t code) { return GetListText(0, kListNaming, 0, code); };
    // A refill replaces whatever the user has typed so far.
    txtFishName->setText(detail(kDetailName));
    lblSpecies->setText(detail(kDetailSpecies));
    lblSex->setText(detail(kDetailSex));
    lblMother->setText(detail(kDetailMotherName));
    lblFather->setText(detail(kDetailFatherName));
    // Without the egg's own line the record's name is the egg's: the engine fills it with the
    // clutch's name before asking.
    const QString egg = detail(kDetailEggName);
    // The fallback reads the text box, so the line that fills the box must stay ahead of this one.
    lblEggName->setText(egg.isEmpty() ? txtFishName->text() : egg);
    ccPicture->redraw();
}

bool frmFishName::StoreName() {
    const QString name = txtFishName->text();
    // Either refusal returns before the result is touched, so it stays -1 and the typed text stays
    // in the box.
    if (!CheckCp932(this, name)) return false;
    // The worker holds the write lock while it waits for this answer: the record is written
    // without it.
    if (!SetListText(0, kListNaming, 0, kDetailName, name)) return false;
    RefreshForms(2701);
    // Set before accept(), so that the answer is already there for anything that runs as the
    // dialog finishes.
    child_result_ = 1;
    accept();
    return true;
}

void frmFishName::CancelAction() {
    child_result_ = 2;
    reject();
}

}  // namespace ui
