/*
 * Shows one fish and follows its changes. The constructor builds the controls with the state
 * panels hidden, looks the fish up by its Tag and fills the window. PopulateForm rewrites all
 * values and PopulateDetail only those in a code list; both renew index_ first, because Detail()
 * reads at that index. SetGraph turns a number text into a label, a bar length and a colour, and
 * PopulateHealthIcons chooses the panels to show. The buttons store the name or open the windows
 * for the species, the notes and the family tree.
 */
#include "ui/dialogs/frmFishPersonalInfo.h"

#include <QFrame>
#include <QLineEdit>
#include <QPointer>

#include "engine/lumarind_api.h"
#include "ui/core/dialog_parts.h"
#include "ui/core/form_numbers.h"
#include "ui/core/form_text.h"
#include "ui/core/item_forms.h"
#include "ui/core/list_access.h"
#include "ui/core/list_picture_view.h"
#include "ui/core/twips.h"
#include "ui/dialogs/frmFishPersonalNote.h"
#include "ui/dialogs/info_layout.h"
#include "ui/dialogs/state_icons.h"
#include "ui/widgets/balloon_tip.h"
#include "ui/widgets/cp932_text_limit.h"
#include "ui/widgets/value_bar.h"

namespace ui {
namespace {

using namespace lumarind_api;

constexpr int kNameBytes = 31;
constexpr int kPanelLeft = 2580;
constexpr int kPanelWidth = 2190;
// The values beside their captions; the birthplace, below the picture, runs to the right edge.
constexpr int kValueLeft = 960;
constexpr int kValueWidth = 2520;
constexpr int kWideValueWidth = 3765;
constexpr int kPictureLeft = 3540;
// The values inside the state panels, to the panels' right edge.
constexpr int kPanelValueLeft = 900;
constexpr int kPanelValueWidth = kPanelWidth - kPanelValueLeft;
constexpr int kSickTop = 1650;
// The first line below the sickness panel, which is 555 high: 1650 + 555 = 2205. A change to that
// panel's top or height has to be followed here.
constexpr int kPregnantLocationTop = 2205;

// The explicit hide() matters: Qt shows a window's children along with it, except those hidden by
// name. A panel thus appears only once PopulateHealthIcons shows it.
QFrame* AddPanel(QWidget* parent, const char* name, QRect place, bool raised) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setGeometry(place);
    if (raised) panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->hide();
    return panel;
}

}  // namespace

frmFishPersonalInfo::frmFishPersonalInfo(QWidget* owner, const QString& id)
    : InfoDialog(owner, "frmFishPersonalInfo", tr("魚個体情報"), 4800, 3615) {
    // Qt deletes the window after an accepted close, so it has to be created with new, and a
    // pointer to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setTag(id);

    const QString captions[] = {tr("名  前："), tr("種  類："), tr("性  別："),
                                tr("年  齢："), tr("出生日："), tr("出生地：")};
    QList<QLabel*> caption_column;
    for (int i = 0; i < 6; ++i) {
        const int top = 120 + 255 * i;
        caption_column << AddLabel(this, QString("lblName(%1)").arg(i).toUtf8(), captions[i],
                                   Twips(120, top, kValueLeft - 120, 240));
        // Slot 0 of pnlInfo stays null: the name's row gets the text box instead of a label.
        if (i > 0) {
            pnlInfo[i] =
                AddLabel(this, QString("pnlInfo(%1)").arg(i).toUtf8(), QString(),
                         Twips(kValueLeft, top, i == 5 ? kWideValueWidth : kValueWidth, 240));
        }
    }
    txtFishName = AddTextBox(this, "txtFishName", Twips(kValueLeft, 120, kValueWidth, 240));
    LimitCp932Bytes(txtFishName, kNameBytes);
    FitCaptions(caption_column,
                {txtFishName, pnlInfo[1], pnlInfo[2], pnlInfo[3], pnlInfo[4], pnlInfo[5]});

    ccPicture = new ListPictureView(Twips(0, 0, 1245, 1245).size(), this);
    ccPicture->setObjectName("ccPicture");
    ccPicture->move(Twips(kPictureLeft, 120, 0, 0).topLeft());
    // The picture is given a function and not a fixed number, so that the fish's index can be
    // looked up again after others have come or gone.
    ccPicture->setItem(0, kListFish, [this] { return FindFish(); });

    // The life signs: five bars with the engine's numbers beside them.
    pnlLifeSignsFishInfo =
        AddPanel(this, "pnlLifeSignsFishInfo", Twips(120, 1710, 2370, 1335), true);
    const QString signs[] = {tr("健康度："), tr("満腹度："), tr("元気度："), tr("勇敢度："),
                             tr("パワー：")};
    QList<QLabel*> sign_captions;
    for (int i = 0; i < 5; ++i) {
        const int top = 60 + 255 * i;
        // The numbering goes on from the six captions above, from lblName(6) to lblName(10).
        sign_captions << AddLabel(pnlLifeSignsFishInfo, QString("lblName(%1)").arg(6 + i).toUtf8(),
                                  signs[i], Twips(60, top, 720, 240));
        ccGraph[i] = new ValueBar(Twips(0, 0, 1080, 150).size(), pnlLifeSignsFishInfo);
        ccGraph[i]->setObjectName(QString("ccGraph(%1)").arg(i));
        ccGraph[i]->move(Twips(780, top + 45, 0, 0).topLeft());
        lblGraphNum[i] = AddLabel(pnlLifeSignsFishInfo, QString("lblGraphNum(%1)").arg(i).toUtf8(),
                                  QString(), Twips(1905, top, 420, 240));
    }
    FitCaptions(sign_captions, {ccGraph[0], ccGraph[1], ccGraph[2], ccGraph[3], ccGraph[4]});

    // Sickness: its name and its level as a bar.
    pnlSickFish =
        AddPanel(this, "pnlSickFish", Twips(kPanelLeft, kSickTop, kPanelWidth, 555), false);
    AddStateIcon(pnlSickFish, "picSick", StateIcon::Sick, Twips(30, 30, 240, 240));
    QLabel* sick_name =
        AddLabel(pnlSickFish, "lblSickName", tr("病　名"), Twips(300, 15, 600, 240));
    pnlInfo[6] = AddLabel(pnlSickFish, "pnlInfo(6)", QString(),
                          Twips(kPanelValueLeft, 15, kPanelValueWidth, 240));
    QLabel* sick_level =
        AddLabel(pnlSickFish, "lblSickLevel", tr("病気度"), Twips(300, 285, 600, 240));
    ccGraph[5] = new ValueBar(Twips(0, 0, 840, 150).size(), pnlSickFish);
    ccGraph[5]->setObjectName("ccGraph(5)");
    ccGraph[5]->move(Twips(900, 330, 0, 0).topLeft());
    lblGraphNum[5] = AddLabel(pnlSickFish, "lblGraphNum(5)", QString(), Twips(1785, 285, 390, 240));
    FitCaptions({sick_name, sick_level}, {pnlInfo[6], ccGraph[5]});

    // The cause of death takes two lines below its caption.
    pnlDeathInfo =
        AddPanel(this, "pnlDeathInfo", Twips(kPanelLeft, kSickTop, kPanelWidth, 1035), false);
    AddStateIcon(pnlDeathInfo, "picDead", StateIcon::Dead, Twips(30, 30, 240, 240));
    QLabel* death_date =
        AddLabel(pnlDeathInfo, "lblDeathDate", tr("死亡日"), Twips(300, 15, 600, 240));
    pnlInfo[7] = AddLabel(pnlDeathInfo, "pnlInfo(7)", QString(),
                          Twips(kPanelValueLeft, 15, kPanelValueWidth, 240));
    FitCaptions({death_date}, {pnlInfo[7]});
    AddLabel(pnlDeathInfo, "lblDeathCause", tr("死　因"), Twips(300, 285, 600, 240));
    pnlInfo[8] =
        AddLabel(pnlDeathInfo, "pnlInfo(8)", QString(), Twips(300, 540, kPanelWidth - 300, 480));
    pnlInfo[8]->setWordWrap(true);
    pnlInfo[8]->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // Holds nothing and stays hidden: only its y() is used, as the lower of the two places for the
    // pregnancy panel.
    pnlPregnantLocation =
        AddPanel(this, "pnlPregnantLocation",
                 Twips(kPanelLeft, kPregnantLocationTop, kPanelWidth, 300), false);
    pnlPregnantFish =
        AddPanel(this, "pnlPregnantFish", Twips(kPanelLeft, kSickTop, kPanelWidth, 300), false);
    AddStateIcon(pnlPregnantFish, "picPregnant", StateIcon::Pregnant, Twips(30, 30, 240, 240));
    QLabel* pregnant_date =
        AddLabel(pnlPregnantFish, "lblPregnantDate", tr("抱卵日"), Twips(300, 30, 600, 240));
    pnlInfo[9] = AddLabel(pnlPregnantFish, "pnlInfo(9)", QString(),
                          Twips(kPanelValueLeft, 30, kPanelValueWidth, 240));
    FitCaptions({pregnant_date}, {pnlInfo[9]});

    Info = AddButton(this, "Info", tr("種類"), Twips(120, 3090, 720, 420));
    Notes = AddButton(this, "Notes", tr("メモ"), Twips(900, 3090, 720, 420));
    ParentInfo = AddButton(this, "ParentInfo", tr("家系"), Twips(1680, 3090, 720, 420));
    OK = AddButton(this, "OK", "OK", Twips(2580, 3090, 960, 420));
    Cancel = AddButton(this, "Cancel", tr("キャンセル"), Twips(3600, 3090, 1140, 420));
    picBalloon = new BalloonTip(this);
    picBalloon->setObjectName("picBalloon");
    picBalloon->attach(Info, tr("種類の情報"));
    picBalloon->attach(Notes, tr("メモ"));
    picBalloon->attach(ParentInfo, tr("ファミリーツリー"));
    Info->setEnabled(CanShowItemInfo(kListFishType));
    ParentInfo->setEnabled(CanMakeForm("frmFamilyTree"));
    connect(OK, &QPushButton::clicked, this, &frmFishPersonalInfo::OkAction);
    connect(Cancel, &QPushButton::clicked, this, &QWidget::close);
    SetKeys(
        OK, [this] { StoreName(); }, [this] { close(); });
    connect(Info, &QPushButton::clicked, this, &frmFishPersonalInfo::InfoAction);
    connect(Notes, &QPushButton::clicked, this, &frmFishPersonalInfo::NotesAction);
    connect(ParentInfo, &QPushButton::clicked, this, &frmFishPersonalInfo::ParentInfoAction);

    // found() reads index_, so the creator can tell at once that no fish has this ID. The fill is
    // skipped then, because PopulateForm would call close() on a window still under construction.
    index_ = FindFish();
    if (found()) PopulateForm();
}

int32_t frmFishPersonalInfo::FindFish() const {
    return FindListItem(Tag(), kListFish, kDetailId);
}

// Reads at index_ as it stands, so a caller must renew it with FindFish() first; an index left
// from an earlier fill may belong to another fish by now.
QString frmFishPersonalInfo::Detail(int32_t detail) const {
    return GetListText(0, kListFish, index_, detail);
}

QString frmFishPersonalInfo::AgeText() const {
    return CountText(Detail(kDetailAge), tr("1 日"), tr("%1 日 "));
}

// Bars 2 to 4 are blue at any value. Bars 0 and 1 run from red when low to green when full, and
// bar 5 takes the same table backwards, because a high sickness is the bad end.
QColor frmFishPersonalInfo::BarColour(int bar, float value) {
    if (bar >= 2 && bar <= 4) return QColor(51, 102, 204);
    // Bands from the bottom, each with both ends: a value on a boundary takes the lower band.
    static const QColor kRising[] = {
        {238, 0, 0}, {255, 102, 0}, {255, 204, 51}, {153, 255, 0}, {0, 255, 153}};
    static const float kTops[] = {0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
    if (value < 0.0f) return Qt::black;
    for (int band = 0; band < 5; ++band) {
        // A value of 0.9 falls in band 4: green for bar 0, red for bar 5. At 0.5, band 2, both are
        // yellow. Above 1.0 no band matches and the colour is black, as it is below 0.
        if (value <= kTops[band]) return bar == 5 ? kRising[4 - band] : kRising[band];
    }
    return Qt::black;
}

void frmFishPersonalInfo::SetGraph(int bar, const QString& number) {
    lblGraphNum[bar]->setText(number);
    // Divided as float, so that boundaries match BarColour's table: 20 gives 0.2f, equal to the
    // first top, and takes the lowest band.
    const float value = static_cast<float>(LeadingNumber(number)) / 100.0f;
    ccGraph[bar]->setValue(value);
    ccGraph[bar]->setFillColour(BarColour(bar, value));
}

void frmFishPersonalInfo::PopulateForm() {
    index_ = FindFish();
    // Nothing may be read past this point without a fish, since Detail() would pass on a negative
    // index.
    if (index_ < 0) {
        close();
        return;
    }
    txtFishName->setText(Detail(kDetailName));
    pnlInfo[1]->setText(Detail(kDetailSpecies));
    pnlInfo[2]->setText(Detail(kDetailSex));
    pnlInfo[3]->setText(AgeText());
    pnlInfo[4]->setText(Detail(kDetailBirthDate));
    pnlInfo[5]->setText(Detail(kDetailBirthPlace));
    // Relies on the five codes from kDetailHealth being consecutive and in the order of the bars;
    // PopulateDetail relies on the same when it turns a code back into a bar number.
    for (int i = 0; i < 5; ++i) SetGraph(i, Detail(kDetailHealth + i));
    PopulateHealthIcons();
    ccPicture->redraw();
}

void frmFishPersonalInfo::PopulateHealthIcons() {
    pnlInfo[7]->setText(Detail(kDetailDeathDate));
    // The death date decides: any text there means dead. A window opened on a fish already dead
    // keeps its life signs panel hidden, since that panel is shown only further down.
    if (!pnlInfo[7]->text().isEmpty()) {
        // Dead: the life signs and the pregnancy keep what they showed.
        pnlInfo[8]->setText(Detail(kDetailDeathCause));
        pnlDeathInfo->show();
        pnlSickFish->hide();
        return;
    }
    pnlDeathInfo->hide();
    pnlLifeSignsFishInfo->show();
    // Must come before the next line, which reads the level back from the bar.
    SetGraph(5, Detail(kDetailSicknessLevel));
    const float sickness = ccGraph[5]->value();
    if (sickness > 0) {
        pnlInfo[6]->setText(Detail(kDetailDisease));
        pnlSickFish->show();
    } else {
        pnlSickFish->hide();
    }
    pnlInfo[9]->setText(Detail(kDetailPregnantDate));
    if (pnlInfo[9]->text().isEmpty()) {
        pnlPregnantFish->hide();
        return;
    }
    // Chosen anew at each refill, as sickness comes and goes: with it the pregnancy panel sits
    // below at 2205 twips, without it at 1650, where the sickness panel would be.
    const int top = sickness != 0 ? pnlPregnantLocation->y() : pnlSickFish->y();
    pnlPregnantFish->move(pnlPregnantFish->x(), top);
    pnlPregnantFish->show();
}

void frmFishPersonalInfo::PopulateDetail(const QString& codes) {
    index_ = FindFish();
    if (index_ < 0) return;
    QString rest = codes;
    // Each pass takes one code off the front of `rest`: "210|211" handles 210, then 211, and ends
    // when the text is empty. Codes without a case are skipped.
    while (!rest.isEmpty()) {
        const int code = static_cast<int>(LeadingNumber(SplitHead(rest, '|')));
        switch (code) {
            case kDetailName:
                txtFishName->setText(Detail(kDetailName));
                break;
            case kDetailSpecies:
            case kDetailSex:
                // Species goes to slot 1 and sex to slot 2, which needs the two codes to be
                // neighbours. The birth date and birthplace below are mapped to slots 4 and 5 in
                // the same way.
                pnlInfo[code - kDetailSpecies + 1]->setText(Detail(code));
                break;
            case kDetailAge:
                pnlInfo[3]->setText(AgeText());
                break;
            case kDetailBirthDate:
            case kDetailBirthPlace:
                pnlInfo[code - kDetailBirthDate + 4]->setText(Detail(code));
                break;
            case kDetailHealth:
            case kDetailAte:
            case kDetailVigour:
            case kDetailCourage:
            case kDetailPower:
                SetGraph(code - kDetailHealth, Detail(code));
                break;
            case kDetailSicknessLevel:
            case kDetailDisease:
            case kDetailPregnantDate:
            case kDetailDeathDate:
            case kDetailDeathCause:
                // These details decide together which panels are visible and where, so a change in
                // one runs the whole choice again.
                PopulateHealthIcons();
                break;
            default:
                break;
        }
    }
}

bool frmFishPersonalInfo::StoreName() {
    const QString name = txtFishName->text();
    if (!CheckCp932(this, name)) return false;
    // The fish is given by its ID and not by index_, which may be out of date since the last
    // refill. On failure the window stays open with the typed name.
    if (!SetListTextLocked(0, kListFish, Tag(), kDetailName, name)) return false;
    // Follows the store, so that forms refilled by it read the new name.
    RefreshForms(2701);
    close();
    return true;
}

void frmFishPersonalInfo::OkAction() {
    StoreName();
}

void frmFishPersonalInfo::InfoAction() {
    BalloonTip::HideBalloon(picBalloon);
    // Takes the species as the label shows it, so no index has to be renewed here.
    ShowTypeInfo(this, kListFishType, pnlInfo[1]->text());
}

void frmFishPersonalInfo::NotesAction() {
    BalloonTip::HideBalloon(picBalloon);
    frmFishPersonalNote note(this, Tag());
    // The note lives on the stack, so ShowChildForm must not return before the note is finished
    // with.
    if (note.found()) ShowChildForm(this, &note, true);
}

void frmFishPersonalInfo::ParentInfoAction() {
    BalloonTip::HideBalloon(picBalloon);
    LoadedForm* tree = MakeNamedForm("frmFamilyTree", this, Tag());
    if (tree == nullptr) return;
    // The tree window may be destroyed while it is shown. QPointer then turns null, and the delete
    // below does nothing; a plain pointer would be deleted twice.
    const QPointer<QWidget> window = tree->widget();
    ShowChildForm(this, window, true);
    delete window.data();
}

}  // namespace ui
