/*
 * Shows the names, birthplaces and birth dates of both parents of one clutch of eggs. The
 * constructor keeps the clutch's ID as the tag, builds the labels from a table and calls
 * PopulateForm, which looks the ID up and fills them. The caller has to ask found() before showing
 * the window.
 */
#include "ui/dialogs/frmEggParentInfo.h"

#include "engine/lumarind_api.h"
#include "ui/core/dialog_parts.h"
#include "ui/core/list_access.h"
#include "ui/dialogs/info_layout.h"

namespace ui {
namespace {

using namespace lumarind_api;

// The engine answers "0" for a birth date it does not know.
QString BirthDate(const QString& date) {
    return date == "0" ? QString("-") : date;
}

}  // namespace

frmEggParentInfo::frmEggParentInfo(QWidget* owner, const QString& id)
    : InfoDialog(owner, "frmEggParentInfo", tr("両親の情報"), 4500, 2580) {
    setTag(id);
    struct Row {
        QString caption;
        const char* name;
        // Points at the member that the loop below fills, so the six label pointers are set before
        // PopulateForm uses them.
        QLabel** value;
    };
    const Row rows[] = {{tr("母親の名前 ："), "lblMother", &lblMother},
                        {tr("出生地："), "lblMotherBirthPlace", &lblMotherBirthPlace},
                        {tr("出生日："), "lblMotherBirthDate", &lblMotherBirthDate},
                        {tr("父親の名前 ："), "lblFather", &lblFather},
                        {tr("出生地："), "lblFatherBirthPlace", &lblFatherBirthPlace},
                        {tr("出生日："), "lblFatherBirthDate", &lblFatherBirthDate}};
    QList<QLabel*> captions;
    QList<QWidget*> values;
    for (int i = 0; i < 6; ++i) {
        // The father's rows a little apart from the mother's.
        const int top = 120 + 255 * i + (i >= 3 ? 150 : 0);
        // Rows 0 and 3 are the names, the others are set in under them. Row 4 gets top 120 + 1020
        // + 150 = 1290, indent 360 and caption width 1080, so its caption still ends at 1440,
        // where the values begin.
        const int indent = i % 3 == 0 ? 120 : 360;
        captions << AddLabel(this, QString("lblCaption(%1)").arg(i).toUtf8(), rows[i].caption,
                             Twips(indent, top, 1440 - indent, 240));
        *rows[i].value = AddLabel(this, rows[i].name, QString(), Twips(1440, top, 2940, 240));
        values << *rows[i].value;
    }
    FitCaptions(captions, values);
    OK = AddButton(this, "OK", "OK", Twips(3420, 1860, 960, 420));
    connect(OK, &QPushButton::clicked, this, &QWidget::close);
    SetKeys(
        OK, [this] { close(); }, [this] { close(); });
    PopulateForm();
}

void frmEggParentInfo::PopulateForm() {
    // Looked up again at each call, because a clutch's index can shift when the list changes while
    // its ID stays.
    const int32_t index = FindListItem(Tag(), kListEgg, kDetailId);
    found_ = index >= 0;
    if (!found_) {
        close();
        return;
    }
    const auto detail = [index](int32_t code) { return GetListText(0, kListEgg, index, code); };
    lblMother->setText(detail(kDetailMotherName));
    lblMotherBirthPlace->setText(detail(kDetailMotherBirthPlace));
    lblMotherBirthDate->setText(BirthDate(detail(kDetailMotherBirthDate)));
    lblFather->setText(detail(kDetailFatherName));
    lblFatherBirthPlace->setText(detail(kDetailFatherBirthPlace));
    lblFatherBirthDate->setText(BirthDate(detail(kDetailFatherBirthDate)));
}

}  // namespace ui
