/*
 * Shows one clutch of eggs and lets the user rename it. The window holds the clutch's ID as its
 * tag and finds the list index from it again before each refresh, so changes in the list do not
 * lead it to another clutch. PopulateForm rewrites every field and PopulateDetail just the named
 * ones, both reading through Detail. StoreName is the one write: it sends the name by ID,
 * refreshes other forms and closes the window. The note and parent dialogs get the same ID.
 */
#include "ui/dialogs/frmEggPersonalInfo.h"

#include <QLineEdit>

#include "engine/lumarind_api.h"
#include "ui/core/dialog_parts.h"
#include "ui/core/form_numbers.h"
#include "ui/core/form_text.h"
#include "ui/core/item_forms.h"
#include "ui/core/list_access.h"
#include "ui/core/list_picture_view.h"
#include "ui/core/twips.h"
#include "ui/dialogs/frmEggParentInfo.h"
#include "ui/dialogs/frmFishPersonalNote.h"
#include "ui/dialogs/info_layout.h"
#include "ui/widgets/balloon_tip.h"
#include "ui/widgets/cp932_text_limit.h"

namespace ui {
namespace {

using namespace lumarind_api;

// Counted in CP932 bytes, where a kanji takes two: 31 bytes hold 15 kanji and one ASCII character.
constexpr int kNameBytes = 31;
// The values beside their captions, up to the picture.
constexpr int kValueLeft = 960;
// The values end at 960 + 2520 = 3480, 60 twips short of the picture.
constexpr int kValueWidth = 2520;
constexpr int kPictureLeft = 3540;

}  // namespace

frmEggPersonalInfo::frmEggPersonalInfo(QWidget* owner, const QString& id)
    : InfoDialog(owner, "frmEggPersonalInfo", tr("魚卵個体情報"), 4800, 2760) {
    // Qt deletes the window after close(), so it has to be made with new and the caller must not
    // keep a plain pointer to it past that.
    setAttribute(Qt::WA_DeleteOnClose);
    setTag(id);

    // Top to bottom as designed: name, species, count, laying date, birthplace, age.
    struct Row {
        int label;
        QString caption;
        int value;
    };
    // The numbers belong to the control names and to pnlInfo, not to the position: age has number
    // 3 but stands in the last row, at 120 + 255 * 5 = 1395.
    const Row rows[] = {{0, tr("名  前："), 0}, {1, tr("種  類："), 1}, {2, tr("個体数："), 2},
                        {4, tr("産卵日："), 4}, {5, tr("出生地："), 5}, {3, tr("年  齢："), 3}};
    QList<QLabel*> captions;
    for (int row = 0; row < 6; ++row) {
        const int top = 120 + 255 * row;
        captions << AddLabel(this, QString("lblName(%1)").arg(rows[row].label).toUtf8(),
                             rows[row].caption, Twips(120, top, kValueLeft - 120, 240));
        // Value 0 is the name, which gets the text box below instead of a label; pnlInfo[0]
        // therefore stays null and must not be used.
        if (rows[row].value > 0) {
            pnlInfo[rows[row].value] =
                AddLabel(this, QString("pnlInfo(%1)").arg(rows[row].value).toUtf8(), QString(),
                         Twips(kValueLeft, top, kValueWidth, 240));
        }
    }
    txtEggName = AddTextBox(this, "txtEggName", Twips(kValueLeft, 120, kValueWidth, 240));
    LimitCp932Bytes(txtEggName, kNameBytes);
    FitCaptions(captions, {txtEggName, pnlInfo[1], pnlInfo[2], pnlInfo[3], pnlInfo[4], pnlInfo[5]});

    ccPicture = new ListPictureView(Twips(0, 0, 1245, 1245).size(), this);
    ccPicture->setObjectName("ccPicture");
    ccPicture->move(Twips(kPictureLeft, 120, 0, 0).topLeft());
    // Gets a function instead of an index, as a stored index could come to mean another clutch
    // once the list changes.
    ccPicture->setItem(0, kListEgg, [this] { return FindEgg(); });

    Info = AddButton(this, "Info", tr("種類"), Twips(120, 2220, 720, 420));
    InfoNote = AddButton(this, "InfoNote", tr("メモ"), Twips(900, 2220, 720, 420));
    ParentInfo = AddButton(this, "ParentInfo", tr("両親"), Twips(1680, 2220, 720, 420));
    OK = AddButton(this, "OK", "OK", Twips(2580, 2220, 960, 420));
    Cancel = AddButton(this, "Cancel", tr("キャンセル"), Twips(3600, 2220, 1140, 420));
    picBalloon = new BalloonTip(this);
    picBalloon->setObjectName("picBalloon");
    picBalloon->attach(Info, tr("種類情報"));
    picBalloon->attach(InfoNote, tr("メモ"));
    picBalloon->attach(ParentInfo, tr("両親の情報"));
    Info->setEnabled(CanShowItemInfo(kListFishType));
    connect(OK, &QPushButton::clicked, this, &frmEggPersonalInfo::StoreName);
    connect(Cancel, &QPushButton::clicked, this, &QWidget::close);
    SetKeys(
        OK, [this] { StoreName(); }, [this] { close(); });
    connect(Info, &QPushButton::clicked, this, &frmEggPersonalInfo::InfoAction);
    connect(InfoNote, &QPushButton::clicked, this, &frmEggPersonalInfo::InfoNoteAction);
    connect(ParentInfo, &QPushButton::clicked, this, &frmEggPersonalInfo::ParentInfoAction);

    index_ = FindEgg();
    // For a missing clutch PopulateForm would call close(), and with WA_DeleteOnClose that deletes
    // the window the caller is about to ask for found().
    if (found()) PopulateForm();
}

int32_t frmEggPersonalInfo::FindEgg() const {
    return FindListItem(Tag(), kListEgg, kDetailId);
}

// Reads at index_ as it stands, so a caller has to run FindEgg and check the result first.
QString frmEggPersonalInfo::Detail(int32_t detail) const {
    return GetListText(0, kListEgg, index_, detail);
}

QString frmEggPersonalInfo::EggCountText() const {
    return CountText(Detail(kDetailEggCount), tr("1 個"), tr("%1 個 "));
}

QString frmEggPersonalInfo::AgeText() const {
    return CountText(Detail(kDetailAge), tr("1 日"), tr("%1 日 "));
}

void frmEggPersonalInfo::PopulateForm() {
    index_ = FindEgg();
    if (index_ < 0) {
        close();
        return;
    }
    // Replaces whatever the box holds, including a name typed but not yet stored.
    txtEggName->setText(Detail(kDetailName));
    pnlInfo[1]->setText(Detail(kDetailSpecies));
    pnlInfo[2]->setText(EggCountText());
    pnlInfo[3]->setText(AgeText());
    pnlInfo[4]->setText(Detail(kDetailEggLaidDate));
    pnlInfo[5]->setText(Detail(kDetailBirthPlace));
    ccPicture->redraw();
}

// `codes` is a list of detail numbers separated by '|'. Each pass takes the first one off `rest`,
// until it is empty; numbers this window does not show are skipped.
void frmEggPersonalInfo::PopulateDetail(const QString& codes) {
    index_ = FindEgg();
    if (index_ < 0) return;
    QString rest = codes;
    while (!rest.isEmpty()) {
        switch (static_cast<int>(LeadingNumber(SplitHead(rest, '|')))) {
            case kDetailName:
                txtEggName->setText(Detail(kDetailName));
                break;
            case kDetailSpecies:
                pnlInfo[1]->setText(Detail(kDetailSpecies));
                break;
            case kDetailEggCount:
                pnlInfo[2]->setText(EggCountText());
                break;
            case kDetailAge:
                pnlInfo[3]->setText(AgeText());
                break;
            case kDetailEggLaidDate:
                pnlInfo[4]->setText(Detail(kDetailEggLaidDate));
                break;
            case kDetailBirthPlace:
                pnlInfo[5]->setText(Detail(kDetailBirthPlace));
                break;
            default:
                break;
        }
    }
}

// Gives false, with the window open and the typed name kept, when the text fails the CP932 check
// or the engine does not take it. The order matters: other forms are refreshed only after the
// write succeeded, and the window closes last.
bool frmEggPersonalInfo::StoreName() {
    const QString name = txtEggName->text();
    if (!CheckCp932(this, name)) return false;
    // Names the clutch by its ID, since index_ may be out of date by the time the user presses OK.
    if (!SetListTextLocked(0, kListEgg, Tag(), kDetailName, name)) return false;
    RefreshForms(2703);
    close();
    return true;
}

void frmEggPersonalInfo::InfoAction() {
    BalloonTip::HideBalloon(picBalloon);
    // The species is passed by the name shown in the label, so this depends on pnlInfo[1] being
    // filled.
    ShowTypeInfo(this, kListFishType, pnlInfo[1]->text());
}

void frmEggPersonalInfo::InfoNoteAction() {
    BalloonTip::HideBalloon(picBalloon);
    frmFishPersonalNote note(this, Tag());
    if (note.found()) ShowChildForm(this, &note, true);
}

void frmEggPersonalInfo::ParentInfoAction() {
    BalloonTip::HideBalloon(picBalloon);
    // Lives on the stack for the modal run, so unlike this window it must not be set to delete
    // itself on close.
    frmEggParentInfo parents(this, Tag());
    if (parents.found()) ShowChildForm(this, &parents, true);
}

}  // namespace ui
