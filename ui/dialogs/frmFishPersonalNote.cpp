/*
 * Edits the memo of one fish or egg. The constructor keeps the item's ID as the form's tag, builds
 * the controls and fills them through PopulateForm. StoreMemo finds the item again by that same
 * tag, not by a remembered index.
 */
#include "ui/dialogs/frmFishPersonalNote.h"

#include <QPlainTextEdit>

#include "engine/lumarind_api.h"
#include "ui/core/dialog_parts.h"
#include "ui/core/list_access.h"
#include "ui/widgets/balloon_tip.h"
#include "ui/widgets/cp932_text_limit.h"

namespace ui {
namespace {

using namespace lumarind_api;

// Counted in CP932 bytes, where a full-width character takes two: 127 of them use 254 bytes.
constexpr int kMemoBytes = 255;

}  // namespace

frmFishPersonalNote::frmFishPersonalNote(QWidget* owner, const QString& id)
    : InfoDialog(owner, "frmFishPersonalNote", tr("メモ"), 4200, 2700) {
    setTag(id);
    Memo = new QPlainTextEdit(this);
    Memo->setObjectName("Memo");
    Memo->setGeometry(Twips(120, 120, 3960, 1860));
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    LimitCp932Bytes(Memo, kMemoBytes);
    OK = AddButton(this, "OK", "OK", Twips(1860, 2130, 960, 420));
    Cancel = AddButton(this, "Cancel", tr("キャンセル"), Twips(2880, 2130, 1200, 420));
    connect(OK, &QPushButton::clicked, this, &frmFishPersonalNote::StoreMemo);
    connect(Cancel, &QPushButton::clicked, this, &QWidget::close);
    // Enter inside the memo starts a new line there and never reaches the form.
    SetKeys(
        OK, [this] { StoreMemo(); }, [this] { close(); });
    // Comes last because it writes into Memo; when neither list has the ID, found() tells the
    // caller.
    PopulateForm();
}

void frmFishPersonalNote::PopulateForm() {
    int32_t kind = kListFish;
    int32_t index = FindListItem(Tag(), kListFish, kDetailId);
    if (index == -1) {
        kind = kListEgg;
        index = FindListItem(Tag(), kListEgg, kDetailId);
    }
    found_ = index != -1;
    if (!found_) {
        close();
        return;
    }
    Memo->setPlainText(GetListText(0, kind, index, kDetailMemo));
}

bool frmFishPersonalNote::StoreMemo() {
    const QString memo = Memo->toPlainText();
    if (!CheckCp932(this, memo)) return false;
    // The egg list is tried only after the fish list refuses. If both refuse, the window stays
    // open with the typed text.
    if (!SetListTextLocked(0, kListFish, Tag(), kDetailMemo, memo) &&
        !SetListTextLocked(0, kListEgg, Tag(), kDetailMemo, memo)) {
        return false;
    }
    accept();
    return true;
}

}  // namespace ui
