// Every form shows the longest texts its fields take without cutting them off: names at their
// 31-byte limit, the longest birthplace, species, scientific name, cause of death, medicine and
// food texts the engine gives, and numbers at their widest. Each form is filled through the fake
// engine, shown on an X server (Xvfb) with the program's faces, checked label by label, box by box
// and button by button, and saved as a screenshot into the build folder (ui-long-<form>.png).
#include <QTest>
#include <functional>
#include <map>
#include <optional>

#include "tests/ui/cut_texts.h"
#include "tests/ui/list_fixture.h"
#include "tests/ui/offscreen_main.h"
#include "tests/ui/screenshot.h"
#include "ui/dialogs/frmAccInfo.h"
#include "ui/dialogs/frmChangeWater.h"
#include "ui/dialogs/frmDrugSetup.h"
#include "ui/dialogs/frmEggParentInfo.h"
#include "ui/dialogs/frmEggPersonalInfo.h"
#include "ui/dialogs/frmFilterSetup.h"
#include "ui/dialogs/frmFishPersonalInfo.h"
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
#include "ui/dialogs/frmPlantType.h"
#include "ui/dialogs/frmTankInfo.h"
#include "ui/dialogs/frmVirusInfo.h"
#include "ui/dialogs/frmWaterInfo.h"
#include "ui/main/frmAbout.h"
#include "ui/widgets/program_pictures.h"

using namespace lumarind_api;

namespace {

// PutLongest fills fish, eggs and plants under this list source as well as source 0, and the
// import rows pass the number on as the first part of their text.
constexpr int32_t kImportSource = 5;
// A name at its limit of 31 bytes: fifteen double-byte characters.
const char* const kLongestName = "ラスボラ・ヘテロモルファ三世号";
// Month and day both take two digits, so the date is 14 characters wide with its spaces.
const char* const kLongestDate = "2026 / 12 / 31";

// The longest text of each detail the forms show, by detail code (the codes mean the same in
// every list kind).
const std::map<int32_t, const char*>& LongestTexts() {
    // Built on the first call and shared by every later one. The values point at string literals,
    // so they stay valid for the whole run.
    static const std::map<int32_t, const char*> texts = {
        {kDetailName, kLongestName},
        {kDetailMemo, "ふしぎな岩のそばで見つかった卵です。\r\n大切に育ててください。"},
        {kDetailSpecies, "ラスボラ・ヘテロモルファ"},
        {kDetailSex, "メス"},
        {kDetailScientificName, "Ichthyophthirius multifiliis"},
        {kDetailGenre, "コイ目コイ科ラスボラ属"},
        {kDetailHabitat, "南アメリカ北部・トリニダード"},
        {kDetailAge, "1095"},
        {kDetailBirthDate, kLongestDate},
        {kDetailBirthPlace, "ネオンテトラ養殖場（コロンビア）"},
        {kDetailHealth, "100"},
        {kDetailAte, "100"},
        {kDetailVigour, "100"},
        {kDetailCourage, "100"},
        {kDetailPower, "100"},
        {kDetailSicknessLevel, "100"},
        {kDetailDisease, "ふしぎな熱病"},
        {kDetailPregnantDate, kLongestDate},
        {kDetailMotherName, kLongestName},
        {kDetailFatherName, kLongestName},
        {kDetailMotherBirthPlace, "ネオンテトラ養殖場（コロンビア）"},
        {kDetailFatherBirthPlace, "ネオンテトラ養殖場（コロンビア）"},
        {kDetailMotherBirthDate, kLongestDate},
        {kDetailFatherBirthDate, kLongestDate},
        {kDetailTankHeightCm, "120"},
        {kDetailTankWidthCm, "240"},
        {kDetailTankHeightPixels, "1200"},
        {kDetailTankWidthPixels, "1600"},
        {kDetailTankCreated, kLongestDate},
        {kDetailEggLaidDate, kLongestDate},
        {kDetailEggCount, "999"},
        {kDetailSpeed, "10.0"},
        {kDetailFeederOn, "ON"},
        {kDetailFeederHours, "99"},
        {kDetailFeederMinutes, "59"},
        {kDetailFeederInterval, "99"},
        {kDetailFeederNext, "2026 / 12 / 31  12:59 PM"},
        {kDetailHeaterCelsius, "30.0"},
        {kDetailHeaterFahrenheit, "86.0"},
        {kDetailFilterDirtiness, "100"},
        {kDetailLamp, "ON"},
        {kDetailLitHours, "99"},
        {kDetailDarkHours, "99"},
        {kDetailLightTimer, "ON"},
        {kDetailTimerNextAction, "OFF"},
        {kDetailTimerNextDate, kLongestDate},
        {kDetailTimerNextTime, "12:59 PM"},
        {kDetailTimerState, "オフ"},
        {kDetailStock, "32767"},
        {kDetailAddAmount, "9999"},
        {kDetailFoodTypeName, "ブラインシュリンプ"},
        {kDetailDescriptionHeadings, "治療と予防|治療と予防|治療と予防"},
        {kDetailFirstPage,
         "体やひれに白い小さな点がつき、魚が体を物にこすりつけるようになります。"},
    };
    return texts;
}

// Item 0 of `kind` (item 0 and 1 for the fish: one alive, sick and carrying eggs, one dead) in
// `source`, every detail at its longest.
void PutLongest(int32_t source, int32_t kind) {
    // Fish need two items because a living and a dead one are separate rows of the test; for the
    // other kinds one item is enough.
    const int32_t items = kind == kListFish ? 2 : 1;
    fake_engine::Counts()[{source, kind}] = items;
    for (int32_t index = 0; index < items; ++index) {
        // list_fixture::Put writes to source 0 whatever the caller wants, so this local version
        // carries `source` into the address. The text must be one that code page 932 can hold,
        // since value() is taken without a check.
        const auto put = [&](int32_t detail, const QString& text) {
            fake_engine::Details()[{source, kind, index, detail}] =
                plat::utf8_to_cp932(text.toStdString()).value();
        };
        // Every kind gets the whole table, whether or not its forms read a given detail, so a form
        // that starts to show another detail from the table needs no change here.
        for (const auto& [detail, text] : LongestTexts()) {
            const bool dead_only = detail == kDetailDeathDate || detail == kDetailDeathCause;
            if (kind == kListFish && index == 0 && dead_only) continue;
            put(detail, QString::fromUtf8(text));
        }
        // The rows of every_form_data() find their item by this number: kind 2 gives 200001 for
        // index 0 and 200002 for index 1. A change to the formula must be made in those rows too.
        put(kDetailId, QString::number(kind * 100000 + index + 1));
        // The colour carries kind and index but not the source: kind 2, index 1 is 0xFF02015A in
        // either source.
        fake_engine::Pictures()[{source, kind, index, kPictureDisplay}] =
            list_fixture::PictureColour(kind, index);
    }
    // The dead fish: its date and cause, no sickness and no eggs.
    if (kind == kListFish) {
        // The table has no entry for the date or the cause of death, so item 1 gets them here and
        // item 0 stays alive.
        list_fixture::Put(kind, 1, kDetailDeathDate, kLongestDate);
        list_fixture::Put(kind, 1, kDetailDeathCause,
                          QString::fromUtf8("カルシウムとマグネシウムが合わなかった"));
    }
    // Water is shown from three items, so the count of 1 set above is raised. Items 1 and 2 hold
    // only what this block writes, and the ID put above for item 0 is replaced.
    if (kind == kListWater) {
        fake_engine::Counts()[{source, kind}] = 3;
        for (int32_t item = 0; item < 3; ++item) {
            list_fixture::Put(kind, item, kDetailId, "1500000");
            list_fixture::Put(kind, item, kDetailWaterVolume, "1234.5");
            // Relies on the water detail codes being consecutive; the last one is included.
            for (int32_t detail = kDetailWaterCelsius; detail <= kDetailWaterLast; ++detail)
                list_fixture::Put(kind, item, detail, "123.4");
        }
    }
}

}  // namespace

// One test function run over a table of forms. Qt Test calls every_form_data() once, then init(),
// every_form() and cleanup() for each row, so no row sees what another left in the session.
class LongTextsTest : public QObject {
    Q_OBJECT
  private slots:
    // The program's pictures, so that the buttons show their faces as in the program.
    void initTestCase() { ui::SetProgramPicturesFolder(LUMARIND_PICTURES_DIR); }
    void init() {
        session_.emplace();
        // The kinds must stay numbered without gaps from kListTank to kListBackdrop for this loop
        // to be right.
        for (int32_t kind = kListTank; kind <= kListBackdrop; ++kind) PutLongest(0, kind);
        for (const int32_t kind : {kListFish, kListEgg, kListPlant})
            PutLongest(kImportSource, kind);
    }
    // Ends the registration with the list access; every_form() has deleted its form by then.
    void cleanup() { session_.reset(); }

    void every_form_data() {
        // QFETCH looks the column up by the name "make" and needs exactly this type. Rows hold
        // factories instead of forms because the table is built before init() has filled the
        // engine.
        QTest::addColumn<std::function<QWidget*()>>("make");
        // Source number, comma, file name: "5,ネオンテトラ養殖場.fsh".
        const QString import = QString::number(kImportSource) + ",ネオンテトラ養殖場.fsh";
        // The row name also becomes part of the screenshot's file name, so it must be unique and
        // valid there.
        const auto add = [](const char* file, std::function<QWidget*()> make) {
            QTest::newRow(file) << std::move(make);
        };
        add("frmFishPersonalInfo", [] { return new ui::frmFishPersonalInfo(nullptr, "200001"); });
        // The same form again for item 1, the dead fish; the suffix keeps its screenshot apart
        // from the living one's.
        add("frmFishPersonalInfo-dead",
            [] { return new ui::frmFishPersonalInfo(nullptr, "200002"); });
        add("frmEggPersonalInfo", [] { return new ui::frmEggPersonalInfo(nullptr, "400001"); });
        add("frmEggParentInfo", [] { return new ui::frmEggParentInfo(nullptr, "400001"); });
        add("frmFishType", [] { return new ui::frmFishType(nullptr, "300001"); });
        add("frmPlantType", [] { return new ui::frmPlantType(nullptr, "600001"); });
        add("frmPlantPersonal", [] { return new ui::frmPlantPersonal(nullptr, "500001"); });
        add("frmAccInfo", [] { return new ui::frmAccInfo(nullptr, "700001"); });
        add("frmGenericInfo", [] { return new ui::frmGenericInfo(nullptr, "900001"); });
        add("frmVirusInfo", [] { return new ui::frmVirusInfo(nullptr, QString()); });
        add("frmChangeWater", [] { return new ui::frmChangeWater(nullptr); });
        add("frmWaterInfo", [] { return new ui::frmWaterInfo(nullptr); });
        add("frmTankInfo", [] { return new ui::frmTankInfo(nullptr); });
        add("frmFoodSetup", [] { return new ui::frmFoodSetup(nullptr); });
        add("frmFoodTimer", [] { return new ui::frmFoodTimer(nullptr); });
        add("frmDrugSetup", [] { return new ui::frmDrugSetup(nullptr); });
        add("frmLightSetup", [] { return new ui::frmLightSetup(nullptr); });
        add("frmLightTimer", [] { return new ui::frmLightTimer(nullptr); });
        add("frmHeaterSetup", [] { return new ui::frmHeaterSetup(nullptr); });
        add("frmFilterSetup", [] { return new ui::frmFilterSetup(nullptr); });
        add("frmImportFilesDialog",
            [] { return new ui::frmImportFilesDialog(nullptr, QString()); });
        // `import` is captured by value because the factory runs after this function has returned.
        add("frmImportFish", [import] { return new ui::frmImportFish(nullptr, import); });
        add("frmImportPlants", [import] { return new ui::frmImportPlants(nullptr, import); });
        add("frmAbout", [] { return new ui::frmAbout(nullptr, false); });
    }
    void every_form() {
        QFETCH(std::function<QWidget*()>, make);
        // The pointer clears itself if the form is destroyed early, which makes the delete below
        // harmless.
        const QPointer<QWidget> form = make();
        QVERIFY(!form.isNull());
        form->show();
        // The window must be on screen before it is saved and measured; a timeout fails the row.
        QVERIFY(QTest::qWaitForWindowExposed(form));
        // Saved before the check, so a form with cut texts leaves its picture too.
        SaveScreenshot(form, QString("ui-long-%1.png").arg(QTest::currentDataTag()));
        // The findings are copied out and the form deleted before the verdict, because a failing
        // QVERIFY2 returns at once and would leave the form alive past cleanup().
        const QStringList cut = cut_texts::CutTexts(form);
        delete form.data();
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join("\n")));
    }

  private:
    // Optional, so that each row can build and destroy its own session in place; ListSession
    // cannot be copied.
    std::optional<list_fixture::ListSession> session_;
};

LUMARIND_QTEST_MAIN(LongTextsTest)
#include "long_texts_test.moc"
