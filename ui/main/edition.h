// The edition the program runs in: the language of its windows, of the engine it registers and of
// the stock of items its import dialog opens. The user's "Edition" setting decides; a first start
// without one chooses by the locale and keeps that choice in the setting.
#pragma once

#include <QCoreApplication>
#include <filesystem>
#include <string>

namespace ui {

enum class Edition { Japanese, English };

// The edition a locale asks for, from the variables the C library reads for message texts (the
// first one set and not empty of LC_ALL, LC_MESSAGES and LANG; null or "" for one not set): a
// "ja" locale gives Japanese, any other or none English.
Edition EditionOfLocale(const char* lc_all, const char* lc_messages, const char* lang);

// The user's edition; on a start where no edition is set, the locale's, written to the setting
// so that a later change of locale does not switch the keeper's windows. Should the setting not
// be written, Japanese: what the engine's registration and the import dialog read without one.
Edition ChooseProgramEdition();

// Installs the translations of `edition` into the application, before any window is made: the
// program's own from `folder` (lumarind_<language>.qm; Japanese is the language of the source
// and needs none) and Qt's own dialog labels. False, with the reason, when the program's own
// translation cannot be loaded; the windows then stay in the source language.
bool InstallTranslations(QCoreApplication& application, Edition edition,
                         const std::filesystem::path& folder, std::string& error);

}  // namespace ui
