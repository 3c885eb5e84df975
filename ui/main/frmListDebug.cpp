/*
 * Shows one chosen detail for the items of one chosen engine list and opens an editor for a
 * clicked line. The two selectors carry the engine's codes as item data, and a change in either
 * reads the whole list again. The lines stand in item order, so a row number doubles as the
 * engine's item index; EditLine relies on that. After an edit the list is read afresh instead of
 * being patched.
 */
#include "ui/main/frmListDebug.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>

#include "ui/core/dialog_parts.h"
#include "ui/core/list_access.h"
#include "ui/main/frmListDetail.h"

namespace ui {
namespace {

// `value` is the code sent to the engine; `text` is only what the selector shows.
struct Entry {
    const char* text;
    int32_t value;
};

// The Japanese names are marked for translation here and translated in Fill. The context in the
// marker has to match the class whose tr is called, or the lookup finds nothing.
constexpr Entry kKinds[] = {{"Tank", 1},
                            {"Fish individuals", 2},
                            {"Fish Type", 3},
                            {" Eggs ", 4},
                            {"Plant Individuals", 5},
                            {"Plant Type", 6},
                            {QT_TRANSLATE_NOOP("ui::frmListDebug", "アクセサリー"), 7},
                            {"Pathogens", 8},
                            {QT_TRANSLATE_NOOP("ui::frmListDebug", "餌の設定"), 9},
                            {"Drugs", 10},
                            {QT_TRANSLATE_NOOP("ui::frmListDebug", "ヒーター設定"), 11},
                            {QT_TRANSLATE_NOOP("ui::frmListDebug", "フィルター設定"), 12},
                            {"Auto Feeder", 13},
                            {QT_TRANSLATE_NOOP("ui::frmListDebug", "照明設定"), 14},
                            {"Water", 15},
                            {QT_TRANSLATE_NOOP("ui::frmListDebug", "底砂"), 16},
                            {QT_TRANSLATE_NOOP("ui::frmListDebug", "背景"), 17}};

// Some codes are out of numeric order (301 before 300, 515 before 513), so an entry's position
// says nothing about its code; it has to be read from the item data.
constexpr Entry kDetails[] = {
    {"Name", 100},
    {QT_TRANSLATE_NOOP("ui::frmListDebug", "メモ"), 101},
    {"ID", 102},
    {QT_TRANSLATE_NOOP("ui::frmListDebug", "種      類："), 200},
    {"Sex", 201},
    {"Scientific Name", 202},
    {"Genre", 203},
    {"Habitat", 204},
    {"Age", 205},
    {"Birth Date", 206},
    {"Birth Place", 207},
    {"Parents", 208},
    {"Children", 209},
    {"Health", 210},
    {"Ate", 211},
    {"Vigour", 212},
    {"Courage", 213},
    {"Power", 214},
    {"Sickness Level", 215},
    {"Disease", 216},
    {"Pregnant", 217},
    {"Pregnant Date", 218},
    {"Death Date", 219},
    {"Cause of Death", 220},
    {"Width (cm)", 301},
    {"Height (cm)", 300},
    {"Width (pixels)", 303},
    {"Height (pixels)", 302},
    {"Egg Laid Date", 400},
    {"Egg Count", 401},
    {QT_TRANSLATE_NOOP("ui::frmListDebug", "シミュレーション速度設定"), 502},
    {"Auto Feeder On/Off", 503},
    {"Auto Feeder Add In Hours", 504},
    {"Auto Feeder Add In Minutes", 505},
    {"Auto Feeder Interval", 506},
    {"Set Time", 507},
    {"Heater Temp (C)", 508},
    {"Heater Temp (F)", 509},
    {"Filter Dirtiness", 510},
    {"Light Setting", 512},
    {"Light Timer Setting", 515},
    {"Light On Time", 513},
    {"Light Off Time", 514},
    {"Water Volume", 600},
    {"Water Temp (C)", 601},
    {"Water Temp (F)", 602},
    {"pH", 603},
    {"GH", 604},
    {"O2", 605},
    {"CO2", 606},
    {"Nitric Acid", 607},
    {"Ammonia", 608},
    {"Chlorine", 609},
    {"Magnesium", 610},
    {"Calcium", 611},
    {"Protein", 612},
    {"Carbohydrate", 613},
    {"Fat", 614},
    {"Vitamins", 615},
    {"Remaining Amount", 800},
    {"Add Amount", 801},
    {"Food Type Name", 802},
    {"Version Info", 900},
    {"Description Headings", 1000}};

QComboBox* AddDropDown(QWidget* parent, const char* name, QRect place) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setGeometry(place);
    return box;
}

// Stores the code beside the translated text, so neither translation nor reordering changes what
// is sent to the engine.
void Fill(QComboBox* box, const auto& entries) {
    for (const Entry& entry : entries) box->addItem(frmListDebug::tr(entry.text), entry.value);
    box->setCurrentIndex(0);
}

}  // namespace

frmListDebug::frmListDebug(QWidget* owner)
    : InfoDialog(owner, "frmListDebug", "List Debug", 5055, 4020) {
    QFont face(QString::fromUtf8("ＭＳ ゴシック"));
    face.setPointSizeF(8.25);
    face.setBold(true);
    setFont(face);
    AddLabel(this, "Label4", "List", Twips(60, 60, 1400, 255));
    AquariumSubListType = AddDropDown(this, "AquariumSubListType", Twips(1500, 60, 3375, 315));
    AddLabel(this, "Label5", "Detail Type", Twips(60, 420, 1400, 255));
    AquariumDetailType = AddDropDown(this, "AquariumDetailType", Twips(1500, 420, 3375, 315));
    AddLabel(this, "Label6", "List Data", Twips(60, 900, 1400, 255));
    DetailList = new QListWidget(this);
    DetailList->setObjectName("DetailList");
    DetailList->setGeometry(Twips(1500, 900, 3375, 2175));
    cmdOK = new QPushButton("OK", this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setGeometry(Twips(2160, 3300, 1095, 375));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(DetailList, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { EditLine(DetailList->row(item)); });
    // Filled before the signals are connected, so that building the selectors does not read the
    // engine's list again and again; the one read follows at the end of the constructor.
    PopulateDropDowns();
    for (QComboBox* box : {AquariumSubListType, AquariumDetailType}) {
        connect(box, &QComboBox::currentIndexChanged, this, &frmListDebug::DisplayDetailItems);
    }
    DisplayDetailItems();
}

void frmListDebug::PopulateDropDowns() {
    AquariumSubListType->clear();
    AquariumDetailType->clear();
    Fill(AquariumSubListType, kKinds);
    Fill(AquariumDetailType, kDetails);
}

void frmListDebug::DisplayDetailItems() {
    DetailList->clear();
    // Clearing a selector reports index -1. When PopulateDropDowns runs after the signals are
    // connected, this keeps a half-filled pair from asking the engine with no code.
    if (AquariumSubListType->currentIndex() < 0 || AquariumDetailType->currentIndex() < 0) return;
    const int32_t kind = AquariumSubListType->currentData().toInt();
    const int32_t detail = AquariumDetailType->currentData().toInt();
    const int32_t count = ListCount(0, kind);
    // Adding in ascending order keeps row i equal to item index i. Sorting or skipping items here
    // would make EditLine work on the wrong item.
    for (int32_t i = 0; i < count; ++i) DetailList->addItem(GetListText(0, kind, i, detail));
}

void frmListDebug::EditLine(int row) {
    // Also covers an empty list and a row that a refill has since removed.
    if (row < 0 || row >= DetailList->count()) return;
    // The line's text is copied into the edit window as the old value, so it does not depend on
    // the list widget that is refilled afterwards.
    frmListDetail edit(this, {AquariumSubListType->currentData().toInt(), row,
                              AquariumDetailType->currentData().toInt(),
                              AquariumDetailType->currentText(), DetailList->item(row)->text()});
    ShowChildForm(this, &edit, true);
    // Runs after Cancel as well. A removal shifts the indices of later items, so the old rows
    // could not be kept.
    DisplayDetailItems();
}

}  // namespace ui
