/*
 * Hosts the engine's layout editor in a child window and drives it through TankLayout calls: open,
 * delete dropped, apply and close. The editor reports drags and drops to EditorMessage, which
 * works out whether the item is over the bin and has the engine delete it when dropped there.
 * ApplyLayout and closeEvent both end the editor through CloseEditor, and the destructor does so
 * if neither has. The flag editor_closed_ is what they share, so that an editor already closed is
 * not closed again.
 */
#include "ui/dialogs/frmTankLayout.h"

#include <QCloseEvent>
#include <QPainter>
#include <QPainterPath>

#include "engine/lumarind_api.h"
#include "ui/core/dialog_parts.h"
#include "ui/core/engine_library.h"
#include "ui/core/list_access.h"
#include "ui/widgets/balloon_tip.h"
#include "ui/widgets/engine_window_host.h"
#include "ui/widgets/engine_window_widget.h"

using lumarind_api::HOST_MSG_LAYOUT_DRAG;
using lumarind_api::HOST_MSG_LAYOUT_DROP;
using lumarind_api::kLayoutApply;
using lumarind_api::kLayoutClose;
using lumarind_api::kLayoutDeleteDropped;
using lumarind_api::kLayoutOpen;

namespace ui {
namespace {

// The editor's window is 385 x 181; the picture adds its one-pixel frame.
constexpr int kEditorWidth = 385;
constexpr int kEditorHeight = 181;
constexpr int kFrame = 1;
constexpr int kBinSize = 56;
constexpr int kChangeAccessories = 2706;
constexpr int kChangePlants = 2704;
// A drag point's coordinate at or above this was left of or above the editor (16-bit negative).
constexpr int kOutsideCoordinate = 32768;

// The bin: a grey can, or with its lid lifted on a warm ground while something is over it.
QPixmap BinFace(bool highlighted, bool disabled) {
    // The drawing below uses fixed coordinates made for a 56-pixel square, so kBinSize cannot
    // change without them.
    QPixmap face(kBinSize, kBinSize);
    face.fill(highlighted ? QColor(255, 214, 120) : QColor(236, 236, 236));
    QPainter p(&face);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor metal = disabled ? QColor(170, 170, 170) : QColor(96, 104, 112);
    p.setPen(QPen(metal.darker(140), 2));
    p.setBrush(metal);
    QPainterPath can;
    can.moveTo(14, 18);
    can.lineTo(42, 18);
    can.lineTo(38, 50);
    can.lineTo(18, 50);
    can.closeSubpath();
    p.drawPath(can);
    p.setPen(QPen(metal.lighter(160), 2));
    for (int x : {22, 28, 34}) p.drawLine(x, 23, x + (x - 28) / 6, 45);
    p.setPen(QPen(metal.darker(140), 2));
    p.save();
    // The lid turns about its left end at (12, 14): the origin is moved there, turned, and moved
    // back. As y grows downwards, -25 degrees raises the right end.
    if (highlighted) {
        p.translate(12, 14);
        p.rotate(-25);
        p.translate(-12, -14);
    }
    p.drawRect(QRectF(11, 12, 34, 5));
    p.drawRect(QRectF(24, 8, 8, 4));
    p.restore();
    return face;
}

}  // namespace

frmTankLayout::frmTankLayout(QWidget* owner)
    : InfoDialog(owner, "frmTankLayout", tr("水槽レイアウト"), 7560, 3060) {
    EngineWindowHost* host = EngineWindowHost::installed();
    // The host is dereferenced here, so it must be installed before this dialog is created.
    picTank = new EngineWindowWidget(*host, "picTank", this);
    picTank->setGeometry(8, 8, kEditorWidth + 2 * kFrame, kEditorHeight + 2 * kFrame);
    picTank->set_handler([this](uint32_t message, uintptr_t wparam, intptr_t lparam) -> intptr_t {
        return EditorMessage(message, wparam, lparam);
    });
    picTank->FollowSize();
    // QRect::right() is the last pixel inside: 8 + 387 - 1 = 394, so the column starts at 410. The
    // window's width below then comes to 410 + 64 + 8 = 482, and its height to 190 + 9 = 199.
    const int column = picTank->geometry().right() + 16;
    ccTrash = new PictureButton(QString(), this);
    ccTrash->setObjectName("ccTrash");
    ccTrash->setFaces({BinFace(false, false), BinFace(true, false), BinFace(false, true)});
    ccTrash->setGeometry(column + 4, 8, kBinSize, kBinSize);
    OK = AddButton(this, "OK", "OK", QRect(column, 104, 64, 28));
    Cancel = AddButton(this, "Cancel", tr("キャンセル"), QRect(column, 140, 64, 28));
    setFixedSize(column + 64 + 8, picTank->geometry().bottom() + 9);
    picBalloon = new BalloonTip(this);
    picBalloon->setObjectName("picBalloon");
    picBalloon->attach(ccTrash, tr("ごみ箱"));
    connect(ccTrash, &QPushButton::clicked, this, [this] { BalloonTip::HideBalloon(picBalloon); });
    connect(OK, &QPushButton::clicked, this, &frmTankLayout::ApplyLayout);
    connect(Cancel, &QPushButton::clicked, this, &QWidget::close);
    SetKeys(
        OK, [this] { ApplyLayout(); }, [this] { close(); });
    // The editor is opened last, once its window and the message handler are in place. Only a
    // result of 1 counts as opened.
    opened_ = CallEngine(&EngineApi::TankLayout, picTank->window(), kLayoutOpen) == 1;
    // A failed opening leaves the engine's window for the close (the engine told the user why).
    if (!opened_) CloseEditor();
}

frmTankLayout::~frmTankLayout() {
    // A dialog deleted without closing (the aquarium closed under it) still ends the editor.
    if (!editor_closed_) {
        // The close is sent directly and its result ignored, because a refusal cannot stop the
        // destruction.
        editor_closed_ = true;
        CallEngine(&EngineApi::TankLayout, picTank->window(), kLayoutClose);
    }
}

bool frmTankLayout::CloseEditor() {
    if (editor_closed_) return true;
    // Without an engine there is no editor to keep open.
    if (ListSession() != nullptr &&
        CallEngine(&EngineApi::TankLayout, picTank->window(), kLayoutClose) == 0)
        return false;
    // The flag is set only after the engine has agreed, so a refused close can be tried again
    // later.
    editor_closed_ = true;
    return true;
}

void frmTankLayout::SetBin(bool highlighted) {
    // The flag is kept for the drop message, which acts on the result of the last drag.
    bin_highlighted_ = highlighted;
    ccTrash->setDown(highlighted);
}

intptr_t frmTankLayout::EditorMessage(uint32_t message, uintptr_t, intptr_t lparam) {
    if (message == HOST_MSG_LAYOUT_DRAG) {
        // Both coordinates are packed into one value, x in the low 16 bits and y in the high 16:
        // 0x00640032 means x = 50 and y = 100. An x of -1 arrives as 65535 and so counts as
        // outside.
        const int x = static_cast<int>(static_cast<uint32_t>(lparam) & 0xFFFF);
        const int y = static_cast<int>((static_cast<uint32_t>(lparam) >> 16) & 0xFFFF);
        bool over = false;
        if (x < kOutsideCoordinate && y < kOutsideCoordinate) {
            // The editor's window sits at the picture's corner, inside its frame.
            const QPoint at = picTank->pos() + QPoint(kFrame + x, kFrame + y);
            const QRect bin = ccTrash->geometry();
            // The edges themselves do not count. The bin starts at 414 and is 56 wide, so at.x()
            // must lie from 415 to 469.
            over = bin.left() < at.x() && at.x() < bin.left() + bin.width() && bin.top() < at.y() &&
                   at.y() < bin.top() + bin.height();
        }
        SetBin(over);
    } else if (message == HOST_MSG_LAYOUT_DROP) {
        // The drop's own position is not read. Without a highlighted bin nothing is deleted, and
        // clearing the highlight afterwards keeps a later drop from deleting by mistake.
        if (bin_highlighted_) {
            CallEngine(&EngineApi::TankLayout, picTank->window(), kLayoutDeleteDropped);
            SetBin(false);
        }
    }
    return 0;
}

bool frmTankLayout::ApplyLayout() {
    // When the engine does not take the plan, the editor stays open and the user can go on
    // working.
    if (CallEngine(&EngineApi::TankLayout, picTank->window(), kLayoutApply) != 1) return false;
    RefreshForms(kChangeAccessories);
    RefreshForms(kChangePlants);
    // The editor is ended before the dialog closes. If the engine refuses, editor_closed_ stays
    // false and the destructor sends the close again.
    CloseEditor();
    accept();
    return true;
}

void frmTankLayout::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps the window open for as long as the engine still holds its editor.
    if (!CloseEditor()) {
        event->ignore();
        return;
    }
    FormDialog::closeEvent(event);
}

}  // namespace ui
