/*
 * Hosts the engine's tree window for the fish whose ID is the Tag. The constructor builds the
 * picture first, because each FamilyTree call names its window, then asks for the tree at the
 * fish's present index and keeps the outcome for found(). Afterwards the same window gets a
 * repaint on activation and one close.
 */
#include "ui/dialogs/frmFamilyTree.h"

#include <QCloseEvent>
#include <QEvent>

#include "engine/lumarind_api.h"
#include "ui/core/dialog_parts.h"
#include "ui/core/engine_library.h"
#include "ui/core/list_access.h"
#include "ui/widgets/engine_window_host.h"
#include "ui/widgets/engine_window_widget.h"

namespace ui {
namespace {

using namespace lumarind_api;

// The tree window is 339 x 175; the picture adds its one-pixel frame.
constexpr int kTreeWidth = 339;
constexpr int kTreeHeight = 175;
constexpr int kFrame = 1;

}  // namespace

frmFamilyTree::frmFamilyTree(QWidget* owner, const QString& id)
    : InfoDialog(owner, "frmFamilyTree", tr("ファミリーツリー"), 5400, 3360) {
    setTag(id);
    picFamilyTree = new EngineWindowWidget(*EngineWindowHost::installed(), "picFamilyTree", this);
    picFamilyTree->setGeometry(8, 8, kTreeWidth + 2 * kFrame, kTreeHeight + 2 * kFrame);
    picFamilyTree->FollowSize();
    const QRect picture = picFamilyTree->geometry();
    // QRect::right() is x + width - 1: a picture 341 wide at 8 ends at 348, so the button covers
    // 285 to 348 and ends flush with it.
    OK = AddButton(this, "OK", "OK", QRect(picture.right() - 63, picture.bottom() + 9, 64, 28));
    setFixedSize(picture.right() + 9, picture.bottom() + 9 + 28 + 8);
    connect(OK, &QPushButton::clicked, this, &QWidget::close);
    SetKeys(
        OK, [this] { close(); }, [this] { close(); });
    const int32_t index = FindListItem(Tag(), kListFish, kDetailId);
    opened_ = index != -1 &&
              CallEngine(&EngineApi::FamilyTree, picFamilyTree->window(), kTreeOpen, index) != 0;
    picFamilyTree->SyncScrollBars();
    // Marks the tree closed at once, so changeEvent sends no repaint for a tree that did not open.
    if (!opened_) CloseTree();
}

frmFamilyTree::~frmFamilyTree() {
    CloseTree();
}

void frmFamilyTree::CloseTree() {
    if (tree_closed_) return;
    tree_closed_ = true;
    // The engine's close needs no fish: it is sent also when the fish has left the tank.
    CallEngine(&EngineApi::FamilyTree, picFamilyTree->window(), kTreeClose, 0);
}

void frmFamilyTree::PopulateForm() {
    if (FindListItem(Tag(), kListFish, kDetailId) == -1) close();
}

void frmFamilyTree::changeEvent(QEvent* event) {
    // ActivationChange comes on losing activation too; isActiveWindow() keeps only the gain.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !tree_closed_) {
        CallEngine(&EngineApi::FamilyTree, picFamilyTree->window(), kTreeRepaint, 0);
    }
    FormDialog::changeEvent(event);
}

void frmFamilyTree::closeEvent(QCloseEvent* event) {
    CloseTree();
    FormDialog::closeEvent(event);
}

}  // namespace ui
