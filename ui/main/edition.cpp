/*
 * Settles which language the program runs in and loads the matching texts. A stored setting wins;
 * without one the locale variables decide, and the result is written back so that the next start
 * takes the first path. The translators follow from that choice, so the edition has to be settled
 * before they are installed.
 */
#include "ui/main/edition.h"

#include <QLibraryInfo>
#include <QTranslator>
#include <cstdio>
#include <string_view>

#include "engine/lumarind_api.h"
#include "platform/locale_language.h"
#include "ui/main/program_settings.h"

namespace ui {

Edition EditionOfLocale(const char* lc_all, const char* lc_messages, const char* lang) {
    return plat::locale_is_japanese(lc_all, lc_messages, lang) ? Edition::Japanese
                                                               : Edition::English;
}

Edition ChooseProgramEdition() {
    using lumarind_api::kEditionEnglish;
    using lumarind_api::kEditionJapanese;
    // A stored text other than the English one counts as Japanese, an empty or misspelt value
    // included; the locale is not consulted then.
    if (const auto set = ReadProgramSetting(lumarind_api::kEditionSettingName)) {
        return *set == kEditionEnglish ? Edition::English : Edition::Japanese;
    }
    const Edition chosen =
        EditionOfLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
    const std::string_view value = chosen == Edition::English ? kEditionEnglish : kEditionJapanese;
    if (!WriteProgramSetting(lumarind_api::kEditionSettingName, value)) {
        std::fprintf(stderr, "lumarind: cannot keep the edition in the settings; Japanese\n");
        return Edition::Japanese;
    }
    return chosen;
}

bool InstallTranslations(QCoreApplication& application, Edition edition,
                         const std::filesystem::path& folder, std::string& error) {
    error.clear();
    // Qt's own labels (its message boxes' buttons, its dialogs) are English in the source.
    if (edition == Edition::Japanese) {
        // Failing to load Qt's labels is no error: they stay in English and the function still
        // returns true.
        auto* qt_labels = new QTranslator(&application);
        if (qt_labels->load("qtbase_ja", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            QCoreApplication::installTranslator(qt_labels);
        } else {
            delete qt_labels;
        }
        return true;
    }
    // The application owns the translator, which has to outlive this call because Qt keeps only
    // the pointer once it is installed.
    auto* own = new QTranslator(&application);
    const QString file = QString::fromStdString((folder / "lumarind_en.qm").string());
    if (!own->load(file)) {
        delete own;
        error = "cannot load the English texts from " + file.toStdString();
        return false;
    }
    QCoreApplication::installTranslator(own);
    return true;
}

}  // namespace ui
