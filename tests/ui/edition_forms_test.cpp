// Every form of the program in both editions, on an X server (Xvfb): in the English edition no
// text that reaches the screen holds a Japanese character (a name the keeper gave excepted), and
// in both no text is cut off by its control. Each form, and each menu of the main window, is
// saved as a picture: <build>/form-screenshots/<dpi>/<edition>/<form>.png (the folder is printed).
// The translations are installed as the program installs them; the forms read the fake engine,
// which speaks the edition's language as the real one does.
//
// Adding a form: one row in FormTable() below, {"frmName", make, {keeper-given controls}}, where
// make returns the new form (owned by the test) and the list names the controls (object names)
// that show what the keeper typed (a fish's name or memo), which may be Japanese in any edition.
#include <QAbstractItemView>
#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTranslator>
#include <functional>
#include <span>

#include "engine/lumarind_api.h"
#include "tests/ui/cut_texts.h"
#include "tests/ui/fake_engine.h"
#include "tests/ui/list_fixture.h"
#include "tests/ui/offscreen_main.h"
#include "ui/core/save_file_name.h"
#include "ui/dialogs/frmAccInfo.h"
#include "ui/dialogs/frmAccList.h"
#include "ui/dialogs/frmChangeWater.h"
#include "ui/dialogs/frmDrugSetup.h"
#include "ui/dialogs/frmEggParentInfo.h"
#include "ui/dialogs/frmEggPersonalInfo.h"
#include "ui/dialogs/frmExportFish.h"
#include "ui/dialogs/frmFamilyTree.h"
#include "ui/dialogs/frmFilterSetup.h"
#include "ui/dialogs/frmFishName.h"
#include "ui/dialogs/frmFishPersonalInfo.h"
#include "ui/dialogs/frmFishPersonalList.h"
#include "ui/dialogs/frmFishPersonalNote.h"
#include "ui/dialogs/frmFishType.h"
#include "ui/dialogs/frmFoodSetup.h"
#include "ui/dialogs/frmFoodTimer.h"
#include "ui/dialogs/frmGenericInfo.h"
#include "ui/dialogs/frmHeaterSetup.h"
#include "ui/dialogs/frmImportFilesDialog.h"
#include "ui/dialogs/frmImportFish.h"
#include "ui/dialogs/frmImportPlants.h"
#include "ui/dialogs/frmLightSetup.h"
#include "ui/dialogs/frmLightTimer.h"
#include "ui/dialogs/frmPlantPersonal.h"
#include "ui/dialogs/frmPlantPersonalList.h"
#include "ui/dialogs/frmPlantType.h"
#include "ui/dialogs/frmTankInfo.h"
#include "ui/dialogs/frmTankLayout.h"
#include "ui/dialogs/frmVirusInfo.h"
#include "ui/dialogs/frmWaterInfo.h"
#include "ui/main/edition.h"
#include "ui/main/frmAbout.h"
#include "ui/main/frmError.h"
#include "ui/main/frmEvent.h"
#include "ui/main/frmListDebug.h"
#include "ui/main/frmListDetail.h"
#include "ui/main/frmMain.h"
#include "ui/main/frmMaxMain.h"
#include "ui/main/frmNewAquarium.h"
#include "ui/main/frmSetupTank.h"
#include "ui/main/frmStartup.h"
#include "ui/main/frmTessoCredits.h"
#include "ui/main/frmToolBar.h"
#include "ui/main/program.h"
#include "ui/widgets/engine_window_host.h"
#include "ui/widgets/engine_window_widget.h"
#include "ui/widgets/program_pictures.h"

using namespace lumarind_api;

namespace {

// What a row's form is made with: the main window (with the fake engine's session) and the
// edition it runs in.
struct FormContext {
    // Not owned here: every_form fills it from main_, and the window stays alive until cleanup. A
    // row may hand it to a form as the form's main window or return it as the form itself.
    ui::frmMain* main;
    ui::Edition edition;
};

// One row gives one test per edition. The name becomes both the test's tag and the stem of its
// picture files, so it must be unique in the table. The exceptions in keeper_given apply only to
// the search for Japanese text; the check for cut texts still covers those controls.
struct FormRow {
    const char* name;
    std::function<QWidget*(FormContext&)> make;
    QStringList keeper_given;  // object names of the controls that show the keeper's own text
};

// The import file the item dialogs read (source 5): the tank's fish, egg and plant again.
constexpr int32_t kImportSource = 5;
// Copies the tank's items (source 0) under source 5 and returns "5,neon.fsh", whose number is the
// source just filled. PutItems must have run before, or there is nothing to copy. For example, the
// text at {0, kListFish, 0, kDetailName} is repeated at {5, kListFish, 0, kDetailName}.
QString ImportFile() {
    std::vector<std::pair<fake_engine::Address, std::string>> copies;
    for (const auto& [at, text] : fake_engine::Details()) {
        const auto [source, kind, index, detail] = at;
        if (source == 0 && (kind == kListFish || kind == kListEgg || kind == kListPlant))
            copies.push_back({{kImportSource, kind, index, detail}, text});
    }
    // The copies are gathered first and written in a second loop, so that the table is not added
    // to while it is being walked.
    for (const auto& [at, text] : copies) fake_engine::Details()[at] = text;
    // The counts are kept apart from the texts, so they need copying too: each of the three kinds
    // has one item in the tank and so gets one in the import file.
    for (const int32_t kind : {kListFish, kListEgg, kListPlant})
        fake_engine::Counts()[{kImportSource, kind}] = fake_engine::Counts()[{0, kind}];
    return QString::number(kImportSource) + ",neon.fsh";
}

// A text of the engine in the edition's language.
QString EditionText(const FormContext& c, const char* japanese, const char* english) {
    // Picks one of two UTF-8 texts by the edition alone, without the installed translators,
    // because engine texts reach the forms as data and not through tr().
    return QString::fromUtf8(c.edition == ui::Edition::English ? english : japanese);
}

// The engine's own items in the edition's language: the names of species, plant types,
// accessories and pathogens, and the descriptions of those and of the care items.
void PutEngineItems(ui::Edition edition) {
    struct Item {
        int32_t kind;
        const char* japanese;
        const char* english;
    };
    // PutItems gives every kind the keeper's Japanese name. These four kinds are named by the
    // engine, so that name is replaced here; otherwise the English check would find it in forms
    // that have no exception for it.
    static const Item kNames[] = {
        {kListFishType, "ネオンテトラ", "Neon Tetra"},
        {kListPlantType, "カボンバ", "Cabomba"},
        {kListAccessory, "ふしぎな岩", "Strange rock"},
        {kListPathogen, "白点病", "White spot"},
    };
    const bool english = edition == ui::Edition::English;
    for (const Item& item : kNames) {
        list_fixture::Put(item.kind, 0, kDetailName,
                          QString::fromUtf8(english ? item.english : item.japanese));
    }
    // The description needs the same replacement, since PutItems left the keeper's Japanese memo
    // under kDetailMemo for these kinds as well.
    for (const int32_t kind : {kListFishType, kListPlantType, kListAccessory, kListFood, kListDrug,
                               kListHeater, kListFilter, kListAutoFeeder, kListLight, kListWater}) {
        list_fixture::Put(
            kind, 0, kDetailMemo,
            QString::fromUtf8(english ? "Keep the water clean." : "水をきれいに保ちましょう。"));
    }
}

// An information window of `Form` made with `arguments` over the engine's own items.
template <class Form, class... Arguments>
QWidget* InfoWindow(FormContext& c, Arguments&&... arguments) {
    // The texts are written before the constructor runs, so that a form which reads them while it
    // is being built finds them. This must come after PutItems, whose names and memos it
    // overwrites. The form gets no parent, which leaves the test as its only owner.
    PutEngineItems(c.edition);
    return new Form(nullptr, std::forward<Arguments>(arguments)...);
}

// The general information window of the care item `id`, titled by the item's kind.
FormRow GeneralInfoRow(const char* name, const char* id) {
    // The lambda keeps only the pointer `id`, not the text, so callers must pass a string that
    // lives as long as the table, as the literals in FormTable() do.
    return {name, [id](FormContext& c) { return InfoWindow<ui::frmGenericInfo>(c, id); }, {}};
}

// The table is built once and kept, so the row numbers that every_form_data hands out still fit
// when every_form looks them up. The make functions run only then, one per test, with that
// edition's translations and items in place; a text looked up inside them therefore comes out in
// the right language.
const std::vector<FormRow>& FormTable() {
    static const std::vector<FormRow> rows = {
        {"frmMain",
         [](FormContext& c) {
             // This row returns the shared main window itself, which every_form recognises and
             // does not delete.
             c.main->resize(800, 600);  // as with a tank open
             return c.main;
         },
         {}},
        {"frmToolBar", [](FormContext& c) { return new ui::frmToolBar(c.main); }, {}},
        {"frmMaxMain",
         [](FormContext& c) { return c.main->picFullScreen()->QWidget::window(); },
         {}},
        {"frmStartup", [](FormContext& c) { return new ui::frmStartup(c.main, [] {}); }, {}},
        {"frmNewAquarium", [](FormContext&) { return new ui::frmNewAquarium(nullptr); }, {}},
        {"frmSetupTank",
         [](FormContext&) {
             auto* form = new ui::frmSetupTank(nullptr);
             form->Animate(2309);  // the longest step's name
             return form;
         },
         {}},
        {"frmAbout", [](FormContext&) { return new ui::frmAbout(nullptr, false); }, {}},
        {"frmAbout-splash", [](FormContext&) { return new ui::frmAbout(nullptr, true); }, {}},
        {"frmTessoCredits",
         [](FormContext&) { return new ui::frmTessoCredits(nullptr, QString()); },
         {}},
        {"frmError",
         [](FormContext&) {
             // The Japanese source text is the key of the translation and frmMain its context. It
             // is looked up when the row runs, after the translators are installed, so the English
             // edition gets its own sentence.
             return new ui::frmError(
                 nullptr,
                 ui::frmMain::tr("魚、底砂、水草、アクセサリーなどのアイテムを取り込みますか？\n"
                                 "水草を植えるには、先に底砂を取り込んでください。"));
         },
         {}},
        {"frmEvent",
         [](FormContext& c) {
             // The engine's own text, in the edition's language.
             const char* text =
                 c.edition == ui::Edition::English ? "|A fish laid eggs." : "|魚が卵を産みました。";
             return new ui::frmEvent(nullptr, QString::fromUtf8(text));
         },
         {}},
        // The program's own message and Qt's dialogs, whose labels Qt's translations give.
        {"QMessageBox-second-copy",
         [](FormContext&) {
             // The two standard buttons are there for their labels, which come from Qt's
             // translations, while the message comes from the program's.
             return new QMessageBox(QMessageBox::Information, "LUMARIND",
                                    ui::RefusalMessage(ui::StartRefusal::SecondCopy),
                                    QMessageBox::Ok | QMessageBox::Cancel);
         },
         {}},
        {"QFileDialog-open-aquarium",
         [](FormContext&) {
             // Qt's own dialog is asked for because it is made of widgets, which the checks can
             // search and the picture can show; a native dialog would offer none of its texts to
             // findChildren().
             auto* dialog = new QFileDialog(nullptr, QString(), "/", ui::AquariumFileFilter());
             dialog->setOption(QFileDialog::DontUseNativeDialog);
             return dialog;
         },
         {}},
        {"frmListDebug",
         [](FormContext&) { return new ui::frmListDebug(nullptr); },
         {"DetailList"}},
        {"frmListDetail",
         [](FormContext&) {
             return new ui::frmListDetail(nullptr, {kListFish, 0, kDetailName, "Name", "Neon"});
         },
         {}},
        // The care dialogs; their lists show the items' names.
        {"frmChangeWater", [](FormContext& c) { return new ui::frmChangeWater(c.main); }, {}},
        {"frmFoodSetup", [](FormContext& c) { return new ui::frmFoodSetup(c.main); }, {"FoodList"}},
        {"frmFoodTimer", [](FormContext& c) { return new ui::frmFoodTimer(c.main); }, {}},
        {"frmDrugSetup", [](FormContext& c) { return new ui::frmDrugSetup(c.main); }, {"DrugList"}},
        {"frmLightSetup", [](FormContext& c) { return new ui::frmLightSetup(c.main); }, {}},
        {"frmLightTimer", [](FormContext& c) { return new ui::frmLightTimer(c.main); }, {}},
        {"frmHeaterSetup", [](FormContext& c) { return new ui::frmHeaterSetup(c.main); }, {}},
        {"frmFilterSetup", [](FormContext& c) { return new ui::frmFilterSetup(c.main); }, {}},
        {"frmTankLayout", [](FormContext& c) { return new ui::frmTankLayout(c.main); }, {}},
        // The import and export dialogs; the file dialog's lists show the disk's own names.
        {"frmImportFilesDialog",
         [](FormContext& c) { return new ui::frmImportFilesDialog(c.main, QString()); },
         {"drvImport", "DirImport", "lstFiles"}},
        {"frmImportFilesDialog-food",
         [](FormContext& c) { return new ui::frmImportFilesDialog(c.main, "Food"); },
         {"drvImport", "DirImport", "lstFiles"}},
        {"frmImportFilesDialog-medicine",
         [](FormContext& c) { return new ui::frmImportFilesDialog(c.main, "Medication"); },
         {"drvImport", "DirImport", "lstFiles"}},
        {"frmImportFish",
         [](FormContext& c) { return new ui::frmImportFish(c.main, ImportFile()); },
         {"ImportFishList"}},
        {"frmImportPlants",
         [](FormContext& c) { return new ui::frmImportPlants(c.main, ImportFile()); },
         {"ImportPlantsList"}},
        {"frmExportFish",
         [](FormContext& c) { return new ui::frmExportFish(c.main, "frmExportFish"); },
         {"AquariumFishList"}},
        {"frmExportFish-eggs",
         [](FormContext& c) { return new ui::frmExportFish(c.main, "frmExportEggs"); },
         {"AquariumFishList"}},
        // The information windows; the engine's own items (species, plant types, accessories,
        // pathogens, care items) carry their names and descriptions in the edition's language.
        {"frmFishPersonalInfo",
         [](FormContext& c) { return InfoWindow<ui::frmFishPersonalInfo>(c, "200001"); },
         {"txtFishName"}},
        {"frmFishPersonalInfo-sick",
         [](FormContext& c) {
             // Details special to one row are added before InfoWindow makes the form.
             // PutEngineItems writes nothing for kListFish, so they survive it, and cleanup clears
             // the tables, so the next fish row starts without them.
             list_fixture::Put(kListFish, 0, kDetailSicknessLevel, "40");
             list_fixture::Put(kListFish, 0, kDetailPregnantDate, "2026 / 12 / 17");
             return InfoWindow<ui::frmFishPersonalInfo>(c, "200001");
         },
         {"txtFishName"}},
        {"frmFishPersonalInfo-dead",
         [](FormContext& c) {
             // The date is the same in both editions, but the cause is a text of the engine and so
             // must follow the edition; only txtFishName is excepted in this row.
             list_fixture::Put(kListFish, 0, kDetailDeathDate, "2026 / 12 / 17");
             list_fixture::Put(kListFish, 0, kDetailDeathCause, EditionText(c, "老衰", "Old age"));
             return InfoWindow<ui::frmFishPersonalInfo>(c, "200001");
         },
         {"txtFishName"}},
        {"frmFishPersonalNote",
         [](FormContext& c) { return InfoWindow<ui::frmFishPersonalNote>(c, "200001"); },
         {"Memo"}},
        {"frmFamilyTree",
         [](FormContext& c) { return InfoWindow<ui::frmFamilyTree>(c, "200001"); },
         {}},
        {"frmEggPersonalInfo",
         [](FormContext& c) {
             list_fixture::Put(kListEgg, 0, kDetailEggCount, "30");
             list_fixture::Put(kListEgg, 0, kDetailEggLaidDate, "2026 / 12 / 17");
             return InfoWindow<ui::frmEggPersonalInfo>(c, "400001");
         },
         {"txtEggName"}},
        {"frmEggParentInfo",
         [](FormContext& c) {
             // The parents' birth places are details of their own, not covered by the
             // kDetailBirthPlace text that PutItems writes. They are the engine's words and follow
             // the edition, unlike the parents' names, whose labels are excepted.
             for (const int32_t place : {kDetailMotherBirthPlace, kDetailFatherBirthPlace})
                 list_fixture::Put(kListEgg, 0, place,
                                   EditionText(c, "ネオンテトラ養殖場", "Neon tetra farm"));
             for (const int32_t date : {kDetailMotherBirthDate, kDetailFatherBirthDate})
                 list_fixture::Put(kListEgg, 0, date, "2026 / 12 / 17");
             return InfoWindow<ui::frmEggParentInfo>(c, "400001");
         },
         {"lblMother", "lblFather"}},
        {"frmFishName",
         [](FormContext& c) {
             // This form is given no id, so it is not made through InfoWindow; the engine's items
             // and the one entry of the naming list are set up by hand before it is constructed.
             PutEngineItems(c.edition);
             fake_engine::Counts()[{0, kListNaming}] = 1;
             // These three names are the keeper's and stay Japanese in both editions, which is why
             // the controls that show them stand in the row's exceptions. The species and the sex
             // below come from the engine and change with the edition.
             for (const int32_t detail : {kDetailName, kDetailMotherName, kDetailFatherName})
                 list_fixture::Put(kListNaming, 0, detail, QString::fromUtf8("ネオン太郎"));
             list_fixture::Put(kListNaming, 0, kDetailSpecies,
                               EditionText(c, "ネオンテトラ", "Neon Tetra"));
             list_fixture::Put(kListNaming, 0, kDetailSex, EditionText(c, "メス", "Female"));
             return new ui::frmFishName(nullptr);
         },
         {"txtFishName", "lblMother", "lblFather", "lblEggName"}},
        {"frmFishType",
         [](FormContext& c) { return InfoWindow<ui::frmFishType>(c, "300001"); },
         {}},
        {"frmPlantType",
         [](FormContext& c) { return InfoWindow<ui::frmPlantType>(c, "600001"); },
         {}},
        {"frmPlantPersonal",
         [](FormContext& c) { return InfoWindow<ui::frmPlantPersonal>(c, "500001"); },
         {"txtPlantName", "Memo"}},
        {"frmAccInfo", [](FormContext& c) { return InfoWindow<ui::frmAccInfo>(c, "700001"); }, {}},
        {"frmVirusInfo",
         [](FormContext& c) { return InfoWindow<ui::frmVirusInfo>(c, QString()); },
         {}},
        GeneralInfoRow("frmGenericInfo-food", "900001"),
        GeneralInfoRow("frmGenericInfo-medicine", "1000001"),
        GeneralInfoRow("frmGenericInfo-heater", "1100001"),
        GeneralInfoRow("frmGenericInfo-filter", "1200001"),
        GeneralInfoRow("frmGenericInfo-feeder", "1300001"),
        GeneralInfoRow("frmGenericInfo-light", "1400001"),
        GeneralInfoRow("frmGenericInfo-water", "1500001"),
        {"frmWaterInfo", [](FormContext& c) { return InfoWindow<ui::frmWaterInfo>(c); }, {}},
        {"frmTankInfo",
         [](FormContext& c) { return InfoWindow<ui::frmTankInfo>(c); },
         {"lblTankName"}},
        {"frmFishPersonalList",
         [](FormContext& c) {
             return InfoWindow<ui::frmFishPersonalList>(c, "frmFishPersonalList");
         },
         {"FishList"}},
        {"frmFishPersonalList-eggs",
         [](FormContext& c) {
             return InfoWindow<ui::frmFishPersonalList>(c, "frmEggPersonalList");
         },
         {"FishList"}},
        {"frmPlantPersonalList",
         [](FormContext& c) { return InfoWindow<ui::frmPlantPersonalList>(c); },
         {"PlantList"}},
        {"frmAccList", [](FormContext& c) { return InfoWindow<ui::frmAccList>(c); }, {}},
    };
    return rows;
}

// Texts the fake engine gives, as the real one does in each edition.
struct EngineText {
    // One detail with its text for each edition, as UTF-8. The keeper's table uses the same type
    // with the same text in both columns, so that one loop can write both tables.
    int32_t detail;
    const char* japanese;
    const char* english;
};
// Dates, numbers and the scientific name are alike in both columns. The headings hold two parts
// split by "|", and both columns need the same number of parts. A Japanese character in the last
// column would fail the English check of any form that shows it.
constexpr EngineText kEngineTexts[] = {
    {kDetailSpecies, "ネオンテトラ", "Neon Tetra"},
    {kDetailSex, "メス", "Female"},
    {kDetailScientificName, "Paracheirodon innesi", "Paracheirodon innesi"},
    {kDetailGenre, "カラシン目カラシン科", "Characiformes, Characidae"},
    {kDetailHabitat, "南アメリカ", "South America"},
    {kDetailBirthPlace, "ネオンテトラ養殖場", "Neon tetra farm"},
    {kDetailDisease, "白点病", "White spot"},
    {kDetailTimerState, "オフ", "Off"},
    {kDetailFoodTypeName, "フレーク", "Flakes"},
    {kDetailDescriptionHeadings, "概要|治療と予防", "Overview|Treatment and prevention"},
    {kDetailFirstPage, "体に白い点がつきます。", "White spots appear on the body."},
    {kDetailBirthDate, "2026 / 12 / 17", "2026 / 12 / 17"},
    {kDetailAge, "30", "30"},
    {kDetailHealth, "80", "80"},
    {kDetailHeaterCelsius, "25.0", "25.0"},
    {kDetailLamp, "ON", "ON"},
};
// What the keeper typed: Japanese in either edition.
constexpr EngineText kKeeperTexts[] = {
    {kDetailName, "ネオン太郎", "ネオン太郎"},
    {kDetailMemo, "元気な子", "元気な子"},
    {kDetailMotherName, "ネオン花子", "ネオン花子"},
    {kDetailFatherName, "ネオン次郎", "ネオン次郎"},
};

// One item of every list kind, with the edition's texts.
void PutItems(ui::Edition edition) {
    // Relies on the kinds from kListTank to kListBackdrop being consecutive numbers. Every kind
    // gets every detail, whether or not it suits the kind, so a new form usually finds its texts
    // without further setup.
    for (int32_t kind = kListTank; kind <= kListBackdrop; ++kind) {
        fake_engine::Counts()[{0, kind}] = 1;
        // Spans let one loop walk two arrays of different lengths, 16 engine texts and then 4
        // keeper texts.
        for (const std::span<const EngineText> table :
             {std::span<const EngineText>(kEngineTexts),
              std::span<const EngineText>(kKeeperTexts)}) {
            for (const EngineText& text : table) {
                list_fixture::Put(
                    kind, 0, text.detail,
                    QString::fromUtf8(edition == ui::Edition::English ? text.english
                                                                      : text.japanese));
            }
        }
        // The ids in FormTable() follow this formula: kind 2 gets 200001 and kind 15 gets 1500001.
        // If it changes, the ids written in the rows must change with it.
        list_fixture::Put(kind, 0, kDetailId, QString::number(kind * 100000 + 1));
    }
}

// Looks at one UTF-16 unit at a time: CJK punctuation and kana (3000 to 30FF), three blocks of
// ideographs, and the half-width and full-width forms (FF00 to FFEF). Punctuation thus counts too:
// a full-width "？" (FF1F) left in an English text is reported, while "é" (00E9) is not.
bool IsJapanese(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x3000 && u <= 0x30FF) || (u >= 0x3400 && u <= 0x4DBF) ||
           (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0xF900 && u <= 0xFAFF) ||
           (u >= 0xFF00 && u <= 0xFFEF);
}

// An empty text gives false, so callers can pass titles, tool tips and captions that were never
// set.
bool HasJapanese(const QString& text) {
    return std::any_of(text.begin(), text.end(), IsJapanese);
}

// Every text a control of `form` shows or shows on demand (balloon, tool tip, list entries).
QStringList TextsOf(QWidget* control) {
    // A control without a balloonText property gives an invalid QVariant, which turns into an
    // empty string and is never reported. The tests below are separate ifs and not a chain, so a
    // control contributes the texts of each type it matches.
    QStringList texts{control->toolTip(), control->property("balloonText").toString()};
    if (auto* label = qobject_cast<QLabel*>(control)) texts << label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(control)) texts << button->text();
    if (auto* group = qobject_cast<QGroupBox*>(control)) texts << group->title();
    if (auto* box = qobject_cast<QLineEdit*>(control)) texts << box->text();
    if (auto* box = qobject_cast<QPlainTextEdit*>(control)) texts << box->toPlainText();
    if (auto* box = qobject_cast<QTextEdit*>(control)) texts << box->toPlainText();
    if (auto* list = qobject_cast<QComboBox*>(control)) {
        // All entries are read, not just the chosen one, since a text left in Japanese may show
        // only when the list is dropped down.
        for (int i = 0; i < list->count(); ++i) texts << list->itemText(i);
    }
    if (auto* tabs = qobject_cast<QTabWidget*>(control)) {
        for (int i = 0; i < tabs->count(); ++i) texts << tabs->tabText(i);
    }
    // A view can be without a model, and is then passed over. The headings and cells are read from
    // the model, so rows scrolled out of sight are checked as well.
    if (auto* view = qobject_cast<QAbstractItemView*>(control); view && view->model()) {
        const QAbstractItemModel* model = view->model();
        for (int column = 0; column < model->columnCount(); ++column)
            texts << model->headerData(column, Qt::Horizontal).toString();
        // rowCount() without a parent gives the top-level rows, which for a plain list or table is
        // all of them.
        for (int row = 0; row < model->rowCount(); ++row) {
            for (int column = 0; column < model->columnCount(); ++column)
                texts << model->index(row, column).data().toString();
        }
    }
    return texts;
}

// "where: text" for every text of `form` (its title, controls, menus and their items) with a
// Japanese character, the keeper's own controls excepted.
QStringList JapaneseTexts(QWidget* form, const QStringList& keeper_given) {
    QStringList found;
    const auto check = [&](const QString& where, const QString& text) {
        if (HasJapanese(text)) found << where + ": " + text;
    };
    // The title is checked on its own because findChildren() returns the form's descendants but
    // not the form.
    check("title", form->windowTitle());
    for (QWidget* control : form->findChildren<QWidget*>()) {
        if (qobject_cast<QMenu*>(control) != nullptr) continue;  // below, shown or not
        // isVisibleTo() asks whether the control would show if the form did, so one that is
        // hidden, or lies in a hidden parent, is left out. The exceptions are matched by object
        // name; renaming a control means changing its row in FormTable() too.
        if (!control->isVisibleTo(form) || keeper_given.contains(control->objectName())) continue;
        for (const QString& text : TextsOf(control)) check(control->objectName(), text);
    }
    // Menus are hidden until opened, so the visibility test above would drop them. Here they are
    // read whatever their state, submenus included, because the search goes through all
    // descendants.
    for (QMenu* menu : form->findChildren<QMenu*>()) {
        check(menu->objectName(), menu->title());
        for (QAction* item : menu->actions()) check(item->objectName(), item->text());
    }
    return found;
}

QString ScreenshotFolder(ui::Edition edition) {
    // The variable only names the folder, so that runs at different resolutions keep their
    // pictures apart; it does not change the resolution itself. Unset, the English pictures go to
    // form-screenshots/96/en.
    const QString dpi = qEnvironmentVariable("LUMARIND_FORMS_DPI", "96");
    const QString folder = QString(LUMARIND_SCREENSHOT_DIR) + "/form-screenshots/" + dpi + "/" +
                           (edition == ui::Edition::English ? "en" : "ja");
    QDir().mkpath(folder);
    return folder;
}

// Removes the translators that are children of the application object. Without this, those of one
// test would still answer in the next, and a Japanese test could read English texts.
// findChildren() returns a list of its own, so deleting the children inside the loop does not
// disturb it.
void RemoveTranslators() {
    for (auto* translator : QCoreApplication::instance()->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

}  // namespace

// Lets the edition travel through the QVariant-based test tables. The macro specialises a Qt
// template, so it must stand outside the anonymous namespace and before the first use in
// addColumn.
Q_DECLARE_METATYPE(ui::Edition)

class EditionFormsTest : public QObject {
    Q_OBJECT
  private slots:
    // Runs once, before all tests, so the pictures folder is set before any form is made. Asking
    // for the two screenshot folders also creates them.
    void initTestCase() {
        ui::SetProgramPicturesFolder(LUMARIND_PICTURES_DIR);
        for (const auto edition : {ui::Edition::Japanese, ui::Edition::English})
            qInfo("screenshots: %s", qPrintable(ScreenshotFolder(edition)));
    }
    // Runs before every data row, so each form gets an empty system root of its own. The variable
    // is set before the session is made, so that nothing in the session's setup sees the previous
    // row's folder.
    void init() {
        root_ = std::make_unique<QTemporaryDir>();
        QVERIFY(root_->isValid());
        qputenv("LUMARIND_SYSTEM_ROOT", root_->path().toLocal8Bit());
        session_.emplace();
    }
    // Also runs after a failed test. The main window goes first because it was made with a
    // reference to the host, then the host, then the session. The fake engine's tables are emptied
    // only when no window is left that could read them.
    void cleanup() {
        main_.reset();
        host_.reset();
        session_.reset();
        fake_engine::Details().clear();
        fake_engine::Counts().clear();
        RemoveTranslators();
    }

    // Makes the product of editions and rows. The tags read like "en/frmMain", so a single form
    // can be run by giving every_form:en/frmMain on the command line.
    void every_form_data() {
        QTest::addColumn<ui::Edition>("edition");
        QTest::addColumn<int>("row");
        for (const auto edition : {ui::Edition::Japanese, ui::Edition::English}) {
            const char* language = edition == ui::Edition::English ? "en" : "ja";
            for (size_t row = 0; row < FormTable().size(); ++row) {
                QTest::addRow("%s/%s", language, FormTable()[row].name)
                    << edition << static_cast<int>(row);
            }
        }
    }
    void every_form() {
        QFETCH(ui::Edition, edition);
        QFETCH(int, row);
        const FormRow& form_row = FormTable()[static_cast<size_t>(row)];
        std::string error;
        // The order from here on matters: translations first, since forms take their captions as
        // they are built, then the engine's items, then the main window with its session, and only
        // then the row's form, which may read all of them.
        QVERIFY2(ui::InstallTranslations(*QCoreApplication::instance(), edition,
                                         LUMARIND_TRANSLATIONS_DIR, error),
                 error.c_str());
        PutItems(edition);
        host_ = std::make_unique<ui::EngineWindowHost>();
        main_ = std::make_unique<ui::frmMain>(*host_);
        main_->set_session(session_->get());
        FormContext context{main_.get(), edition};

        QWidget* form = form_row.make(context);
        // Two rows return windows that belong to main_: the main window and the window around its
        // full-screen picture. Deleting them here would destroy them a second time in cleanup, so
        // ownership is taken only of the others.
        const bool owned = form != main_.get() && form != main_->picFullScreen()->QWidget::window();
        // Taken before the first check, because a failing QVERIFY returns from the function at
        // once. The form is thus deleted on every way out, and before cleanup destroys the main
        // window it may point to.
        std::unique_ptr<QWidget> owner(owned ? form : nullptr);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        const QString folder = ScreenshotFolder(edition);
        // The picture is saved before the texts are checked, so a form that fails still leaves a
        // picture to look at.
        QVERIFY(form->grab().save(folder + "/" + form_row.name + ".png"));
        SaveMenus(form, folder + "/" + form_row.name);

        const QStringList cut = cut_texts::CutTexts(form);
        QVERIFY2(cut.isEmpty(), qPrintable("cut off:\n" + cut.join("\n")));
        // Only the English edition is searched; in the Japanese one such text is what the forms
        // should show.
        if (edition == ui::Edition::English) {
            const QStringList japanese = JapaneseTexts(form, form_row.keeper_given);
            QVERIFY2(japanese.isEmpty(), qPrintable("not in English:\n" + japanese.join("\n")));
        }
    }

    // The type windows are laid out for the Japanese captions: with longer English captions the
    // window grows, so that the list of types keeps the room it has in Japanese for a long name.
    void type_lists_keep_their_room_data() {
        QTest::addColumn<std::function<ui::TypeInfoForm*()>>("make");
        // The lambda is wrapped by hand because a test table's value must have exactly the
        // column's type, and a bare lambda has a type of its own.
        QTest::newRow("frmFishType") << std::function<ui::TypeInfoForm*()>(
            [] { return new ui::frmFishType(nullptr, "300001"); });
        QTest::newRow("frmPlantType") << std::function<ui::TypeInfoForm*()>(
            [] { return new ui::frmPlantType(nullptr, "600001"); });
    }
    void type_lists_keep_their_room() {
        QFETCH(std::function<ui::TypeInfoForm*()>, make);
        // Index 0 holds the Japanese width and index 1 the English one. Both are measured in one
        // test, since neither means anything without the other.
        int room[2] = {};
        for (const auto edition : {ui::Edition::Japanese, ui::Edition::English}) {
            // cleanup runs only after both passes, so the Japanese pass's translators must be
            // taken away here before the English ones are installed.
            RemoveTranslators();
            std::string error;
            QVERIFY2(ui::InstallTranslations(*QCoreApplication::instance(), edition,
                                             LUMARIND_TRANSLATIONS_DIR, error),
                     error.c_str());
            PutItems(edition);
            // Each step overwrites part of the one before: the keeper's name, then the engine's
            // type name, then the long name below. In another order the list would hold a short
            // name.
            PutEngineItems(edition);
            // A type's name at its limit of 31 bytes, wider than the list's room.
            for (const int32_t kind : {kListFishType, kListPlantType}) {
                // The name has 15 characters; at two bytes each that makes 30, the most that fit
                // in 31. It is the same in both editions, so a difference in room can only come
                // from the captions around the list.
                list_fixture::Put(kind, 0, kDetailName,
                                  QString::fromUtf8("ラスボラ・ヘテロモルファ三世号"));
            }
            const std::unique_ptr<ui::TypeInfoForm> form(make());
            form->show();
            QVERIFY(QTest::qWaitForWindowExposed(form.get()));
            // The comparison serves as the index: false is 0 for Japanese, true is 1 for English.
            // The width is read after the window is exposed, when its layout has been applied.
            room[edition == ui::Edition::English] = form->Types()->width();
        }
        // An equal width passes: 180 against 180 is fine, while 170 in English against 180 in
        // Japanese fails.
        QCOMPARE_GE(room[1], room[0]);
    }

  private:
    // Each menu of the form's menu bar, and its pop-up menus, opened and saved beside the form.
    static void SaveMenus(QWidget* form, const QString& stem) {
        // Only menus whose parent is the form itself are taken here; those owned by the menu bar
        // are reached through its titles below. The checks inside this function return from it
        // alone, so after a failure the caller still goes on to its text checks.
        for (QMenu* menu : form->findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) {
            if (menu->actions().isEmpty()) continue;  // filled when it is opened
            // popup() returns at once, where exec() would wait for a choice. The menu is hidden
            // again after its picture, so that it does not stay open over the next one.
            menu->popup(form->mapToGlobal(QPoint(0, 0)));
            QVERIFY(QTest::qWaitForWindowExposed(menu));
            QVERIFY(menu->grab().save(stem + "-" + menu->objectName() + ".png"));
            menu->hide();
        }
        // A dialog has no menu bar and is done at this point. For a main window without a bar,
        // menuBar() makes an empty one, and the loop then has nothing to do.
        if (auto* window = qobject_cast<QMainWindow*>(form)) {
            for (QAction* title : window->menuBar()->actions()) {
                QMenu* menu = title->menu();
                // A title may be a plain command with no menu, or be hidden in the current state;
                // neither can be opened by the user as a menu, so no picture is made.
                if (menu == nullptr || !title->isVisible()) continue;
                menu->popup(form->mapToGlobal(QPoint(0, 0)));
                QVERIFY(QTest::qWaitForWindowExposed(menu));
                // The object name tells the pictures of one form apart, so each menu needs a name
                // of its own, or a later picture replaces an earlier one.
                QVERIFY(menu->grab().save(stem + "-" + menu->objectName() + ".png"));
                menu->hide();
            }
        }
    }

    // Declared in the order they are made. Members are destroyed in reverse, so even without
    // cleanup the main window would go before its host, the host before the session and the folder
    // last.
    std::unique_ptr<QTemporaryDir> root_;
    std::optional<list_fixture::ListSession> session_;
    std::unique_ptr<ui::EngineWindowHost> host_;
    std::unique_ptr<ui::frmMain> main_;
};

LUMARIND_QTEST_MAIN(EditionFormsTest)
#include "edition_forms_test.moc"
