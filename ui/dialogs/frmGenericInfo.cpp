/*
 * Shows the description of one item whose kind is not known beforehand. The constructor builds a
 * read-only memo and calls PopulateForm, which looks for the form's tag in one engine list after
 * another and takes caption and text from the first match.
 */
#include "ui/dialogs/frmGenericInfo.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>

#include "ui/core/dialog_parts.h"
#include "ui/core/list_access.h"
#include "ui/core/twips.h"
#include "ui/dialogs/info_layout.h"

namespace ui {
namespace {

// The captions are only marked for translation here and translated when shown. The context in each
// mark must match the class whose tr() looks them up.
struct SearchedKind {
    int32_t kind;
    const char* caption;
};

// Searched in this order; the first kind holding the ID names the window.
constexpr std::array<SearchedKind, 7> kSearched = {{
    {lumarind_api::kListFood, QT_TRANSLATE_NOOP("ui::frmGenericInfo", "餌の設定")},
    {lumarind_api::kListAutoFeeder, QT_TRANSLATE_NOOP("ui::frmGenericInfo", "タイマーの設定")},
    {lumarind_api::kListDrug, QT_TRANSLATE_NOOP("ui::frmGenericInfo", "薬品")},
    {lumarind_api::kListHeater, QT_TRANSLATE_NOOP("ui::frmGenericInfo", "ヒーター設定")},
    {lumarind_api::kListFilter, QT_TRANSLATE_NOOP("ui::frmGenericInfo", "フィルター設定")},
    {lumarind_api::kListLight, QT_TRANSLATE_NOOP("ui::frmGenericInfo", "ライトタイマー")},
    {lumarind_api::kListWater, QT_TRANSLATE_NOOP("ui::frmGenericInfo", "水換え設定")},
}};

}  // namespace

frmGenericInfo::frmGenericInfo(QWidget* owner, const QString& id)
    : InfoDialog(owner, "frmGenericInfo", "", id) {
    auto* column = new QVBoxLayout(this);
    Memo = new QPlainTextEdit(this);
    Memo->setObjectName("Memo");
    Memo->setReadOnly(true);
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo->setFixedSize(TwipsToPixels(4000), TwipsToPixels(2300));
    column->addWidget(Memo);
    OK = AddButton(this, "OK", "OK");
    column->addWidget(OK, 0, Qt::AlignRight);
    connect(OK, &QPushButton::clicked, this, &QWidget::close);
    // Both keys close the window, since there is nothing to store.
    SetKeys(
        OK, [this] { close(); }, [this] { close(); });
    PopulateForm();
}

void frmGenericInfo::PopulateForm() {
    for (const SearchedKind& searched : kSearched) {
        const int32_t index = FindListItem(Tag(), searched.kind, lumarind_api::kDetailId);
        // A negative index means this kind lacks the ID. The first hit ends the search, so an ID
        // held by both a food and a heater would show the food.
        if (index < 0) continue;
        setWindowTitle(tr(searched.caption));
        Memo->setPlainText(
            ShownText(GetListText(0, searched.kind, index, lumarind_api::kDetailMemo)));
        return;
    }
}

}  // namespace ui
