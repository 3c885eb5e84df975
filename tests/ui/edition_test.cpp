// The edition: the locale's choice on a start without one (kept in the settings; a set edition is
// never overridden by the locale), and the translations installed as the program installs them.
#include <QLibraryInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <QTranslator>
#include <cstdio>

#include <unistd.h>

#include "engine/lumarind_api.h"
#include "tests/ui/offscreen_main.h"
#include "ui/main/edition.h"
#include "ui/main/program.h"
#include "ui/main/program_settings.h"

Q_DECLARE_METATYPE(ui::Edition)

namespace {

// Removes the translators a test installed, so that the next test reads the source texts.
void RemoveTranslators() {
    for (auto* translator : QCoreApplication::instance()->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

// What the process writes to standard error while `call` runs.
template <class Call>
QString StandardError(Call call) {
    std::fflush(stderr);
    QTemporaryFile file;
    if (!file.open()) return "(no file for standard error)";
    const int saved = ::dup(2);
    ::dup2(file.handle(), 2);
    call();
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    file.seek(0);
    return QString::fromUtf8(file.readAll());
}

}  // namespace

class EditionTest : public QObject {
    Q_OBJECT
  private slots:
    void init() {
        root_ = std::make_unique<QTemporaryDir>();
        QVERIFY(root_->isValid());
        qputenv("LUMARIND_SYSTEM_ROOT", root_->path().toLocal8Bit());
    }
    void cleanup() {
        RemoveTranslators();
        for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) qunsetenv(variable);
    }

    // The C library's order: LC_ALL, then LC_MESSAGES, then LANG; an empty one counts as unset.
    void locale_rule_data() {
        QTest::addColumn<QByteArray>("lc_all");
        QTest::addColumn<QByteArray>("lc_messages");
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<ui::Edition>("edition");
        const auto J = ui::Edition::Japanese, E = ui::Edition::English;
        QTest::newRow("nothing set") << QByteArray() << QByteArray() << QByteArray() << E;
        QTest::newRow("LANG ja_JP.UTF-8")
            << QByteArray() << QByteArray() << QByteArray("ja_JP.UTF-8") << J;
        QTest::newRow("LANG ja") << QByteArray() << QByteArray() << QByteArray("ja") << J;
        QTest::newRow("LANG en_US.UTF-8")
            << QByteArray() << QByteArray() << QByteArray("en_US.UTF-8") << E;
        QTest::newRow("LANG C.UTF-8") << QByteArray() << QByteArray() << QByteArray("C.UTF-8") << E;
        QTest::newRow("LANG de_DE") << QByteArray() << QByteArray() << QByteArray("de_DE") << E;
        QTest::newRow("LC_MESSAGES over LANG")
            << QByteArray() << QByteArray("ja_JP.eucJP") << QByteArray("en_GB.UTF-8") << J;
        QTest::newRow("LC_ALL over both") << QByteArray("en_US.UTF-8") << QByteArray("ja_JP.UTF-8")
                                          << QByteArray("ja_JP.UTF-8") << E;
        QTest::newRow("LC_ALL ja over English")
            << QByteArray("ja_JP.UTF-8") << QByteArray("C") << QByteArray("en_US") << J;
        QTest::newRow("empty LC_ALL is unset")
            << QByteArray("") << QByteArray() << QByteArray("ja_JP.UTF-8") << J;
        QTest::newRow("empty LC_MESSAGES is unset")
            << QByteArray() << QByteArray("") << QByteArray("en_US.UTF-8") << E;
    }
    void locale_rule() {
        QFETCH(QByteArray, lc_all);
        QFETCH(QByteArray, lc_messages);
        QFETCH(QByteArray, lang);
        QFETCH(ui::Edition, edition);
        const auto text = [](const QByteArray& value) {
            return value.isNull() ? nullptr : value.constData();
        };
        QCOMPARE(ui::EditionOfLocale(text(lc_all), text(lc_messages), text(lang)), edition);
    }

    // The first start keeps the locale's edition, which the engine's registration then reads; a
    // later start under another locale keeps it, and a set edition is never replaced.
    void first_start_keeps_the_locales_edition() {
        qputenv("LANG", "en_US.UTF-8");
        QCOMPARE(ui::ChooseProgramEdition(), ui::Edition::English);
        QCOMPARE(ui::ReadProgramSetting(lumarind_api::kEditionSettingName).value_or("none"), "en");
        QCOMPARE(ui::EditionLanguage(), 1);
        qputenv("LANG", "ja_JP.UTF-8");
        QCOMPARE(ui::ChooseProgramEdition(), ui::Edition::English);

        QVERIFY(ui::WriteProgramSetting(lumarind_api::kEditionSettingName, "ja"));
        qputenv("LC_ALL", "en_US.UTF-8");
        QCOMPARE(ui::ChooseProgramEdition(), ui::Edition::Japanese);
        QCOMPARE(ui::ReadProgramSetting(lumarind_api::kEditionSettingName).value_or("none"), "ja");
    }
    void first_start_in_a_japanese_locale() {
        qputenv("LC_MESSAGES", "ja_JP.UTF-8");
        QCOMPARE(ui::ChooseProgramEdition(), ui::Edition::Japanese);
        QCOMPARE(ui::ReadProgramSetting(lumarind_api::kEditionSettingName).value_or("none"), "ja");
        QCOMPARE(ui::EditionLanguage(), 0);
    }
    // Settings that cannot be written: Japanese, which is what the engine and the import dialog
    // read without a setting, so that the windows and the engine agree; the user is told why.
    void a_choice_that_cannot_be_kept_is_japanese() {
        qputenv("LANG", "en_US.UTF-8");
        const QString blocked = root_->filePath("not-a-folder");
        QFile file(blocked);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        qputenv("LUMARIND_SYSTEM_ROOT", blocked.toLocal8Bit());
        ui::Edition chosen = ui::Edition::English;
        const QString said = StandardError([&] { chosen = ui::ChooseProgramEdition(); });
        QCOMPARE(chosen, ui::Edition::Japanese);
        QVERIFY2(said.contains("cannot keep the edition in the settings"), qPrintable(said));
        QCOMPARE(ui::EditionLanguage(), 0);
    }

    void english_translations_are_installed() {
        std::string error;
        QVERIFY(ui::InstallTranslations(*QCoreApplication::instance(), ui::Edition::English,
                                        LUMARIND_TRANSLATIONS_DIR, error));
        QCOMPARE(ui::RefusalMessage(ui::StartRefusal::SecondCopy), "LUMARIND is already running.");
    }
    void japanese_keeps_the_source_and_translates_qts_labels() {
        std::string error;
        QVERIFY(ui::InstallTranslations(*QCoreApplication::instance(), ui::Edition::Japanese,
                                        LUMARIND_TRANSLATIONS_DIR, error));
        QCOMPARE(ui::RefusalMessage(ui::StartRefusal::SecondCopy),
                 QString::fromUtf8("LUMARINDはすでに起動しています。"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"),
                 QString::fromUtf8("キャンセル"));
    }
    void missing_english_translations_are_told() {
        std::string error;
        QVERIFY(!ui::InstallTranslations(*QCoreApplication::instance(), ui::Edition::English,
                                         root_->filePath("none").toStdString(), error));
        QVERIFY2(error.find("lumarind_en.qm") != std::string::npos, error.c_str());
        QCOMPARE(ui::RefusalMessage(ui::StartRefusal::SecondCopy),
                 QString::fromUtf8("LUMARINDはすでに起動しています。"));
    }

  private:
    std::unique_ptr<QTemporaryDir> root_;
};

LUMARIND_QTEST_MAIN(EditionTest)
#include "edition_test.moc"
