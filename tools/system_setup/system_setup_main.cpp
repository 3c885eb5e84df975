// lumarind-system-setup: what an installer does for one user (the usage text below). The program
// and lumarind-host run it themselves on their first start.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/lumarind_api.h"
#include "model/files/install_folder.h"
#include "model/files/ledger_files.h"
#include "platform/file.h"
#include "platform/locale_language.h"
#include "platform/module.h"
#include "platform/settings.h"
#include "platform/system_root.h"
#include "sound/wave_source.h"
#include "toolbox/deliverables.h"
#include "toolbox/res/res_file.h"
#include "tools/system_setup/item_stock.h"
#include "updater/rez_locator.h"

using toolbox::Close_Res_Manager;
using toolbox::Init_Res_Manager;

namespace {

// Parses the command line, then sets up one user in a fixed order: the global data file, the
// folder settings, the edition and last the stock of item files. The arguments and the engine
// folder are checked before this set-up writes anything; a mistake there ends with 2, a failed
// step with 1. A failed step stops the run but undoes nothing, so what earlier steps wrote stays.
// with_program_folder extends the folder list for one setting only, and stock_items picks between
// the two copying functions of setup.
constexpr const char* kUsage =
    "usage: lumarind-system-setup [--edition ja|en] [--restock] [ENGINE_FOLDER[;FOLDER...]]\n"
    "       lumarind-system-setup --print-edition\n"
    "\n"
    "Sets Lumarind up for this user: creates the global data file when it is missing and, given\n"
    "ENGINE_FOLDER (the folder that holds Lumarind.so, e.g. /usr/local/lib/lumarind; more\n"
    "folders may follow, separated by ';'), records it as the folder the program, the sound\n"
    "library and the data updater take their files from, and with it the installation's program\n"
    "folder (bin/ beside lib/lumarind), where the upgrade looks for the program.\n"
    "The first time, it also gives the user a stock of their own of the item files shipped in\n"
    "PREFIX/share/lumarind: copies in ~/.local/share/lumarind/items "
    "($XDG_DATA_HOME/lumarind/items;\n"
    "the English edition's in en/items beside it; in the folder $LUMARIND_SYSTEM_ROOT when that\n"
    "is set). Items are imported from this stock: a fish moves out of its file into the tank, so\n"
    "the installed files stay untouched templates.\n"
    "\n"
    "  --edition ja|en  the edition the program (its windows and the engine) and lumarind-host\n"
    "                   start in: Japanese or English; without one, the program's first start\n"
    "                   takes the locale's (ja: Japanese, else English) and lumarind-host\n"
    "                   Japanese\n"
    "  --restock        copies the shipped item files that the stock lacks again (a file the\n"
    "                   stock holds is never replaced)\n"
    "  --print-edition  prints the edition the program starts in (ja or en: the one set, else\n"
    "                   the locale's) and sets nothing up\n"
    "  -h, --help       prints this text\n"
    "  --version        prints the version\n";

// Where the shipped items of each edition are, inside share/lumarind, and whether the edition
// is the English one.
struct EditionItems {
    const char* folder;
    bool english;
};
// Worked through in this order; a failure on the first leaves the second untried.
constexpr EditionItems kEditionItems[] = {{"items", false}, {"en/items", true}};

// The edition the program starts in: the user's setting, else the one its first start takes from
// the locale.
std::string_view program_edition() {
    // The key is opened, not created, so asking for the edition sets nothing up. A key that does
    // not open counts like a missing setting.
    const auto key =
        plat::SettingsKey::open(plat::SettingsHive::CurrentUser, files::kProgramSettingsKey);
    const auto set = key ? key->read_text(lumarind_api::kEditionSettingName) : std::nullopt;
    if (set) {
        // Any stored text other than the English name counts as Japanese, so the locale is asked
        // only when there is no setting at all.
        return *set == lumarind_api::kEditionEnglish ? lumarind_api::kEditionEnglish
                                                     : lumarind_api::kEditionJapanese;
    }
    return plat::messages_locale_is_japanese() ? lumarind_api::kEditionJapanese
                                               : lumarind_api::kEditionEnglish;
}

// Returns the exit status for main to pass on: 2 marks a wrong command line, apart from the 1 of a
// set-up step that failed.
int usage_error(const std::string& problem) {
    std::fprintf(stderr, "lumarind-system-setup: %s\n%s", problem.c_str(), kUsage);
    return 2;
}

// Creates the key when needed, and is false both when that fails and when the value cannot be
// written; the caller words the message.
bool write_setting(plat::SettingsHive hive, std::string_view key_path, std::string_view name,
                   std::string_view value) {
    const auto key = plat::SettingsKey::create(hive, key_path);
    return key && key->write_text(name, value);
}

// Gives the user the shipped item files their stock lacks: only at the first stocking of an
// edition, or, with `restock`, every missing file. False (said why) on a failure.
bool stock_items(bool restock) {
    // Only its address counts: it lies in this program, so the folder found is that of the running
    // tool and not the current directory.
    static const int anchor = 0;
    const auto tools = plat::module_folder_of(&anchor);
    const auto share = tools ? setup::shipped_share_folder(*tools) : std::nullopt;
    if (!share) {
        // A build folder ships no items; only a restock asked for them.
        if (!restock) return true;
        std::fprintf(stderr,
                     "lumarind-system-setup: no shipped items found: this set-up program is not "
                     "in an installation (PREFIX/lib/lumarind beside PREFIX/share/lumarind)\n");
        return false;
    }
    for (const EditionItems& edition : kEditionItems) {
        const std::filesystem::path templates = *share / edition.folder;
        std::error_code ec;
        // An installation may lack one edition's items; that edition is passed over without
        // failing the run.
        if (!std::filesystem::is_directory(templates, ec)) continue;
        const auto stock = plat::item_stock_folder(edition.english);
        setup::StockReport report;
        std::string problem;
        // make_stock_once does nothing once the stock exists, so later plain runs do not bring
        // back files that have left it. copy_missing_items looks at each file and does bring those
        // back.
        const bool done = restock ? setup::copy_missing_items(templates, *stock, report, problem)
                                  : setup::make_stock_once(templates, *stock, report, problem);
        if (!done) {
            std::fprintf(stderr,
                         "lumarind-system-setup: the stock of shipped items in %s is not complete "
                         "(%s); run `lumarind-system-setup --restock` once that is mended\n",
                         stock->c_str(), problem.c_str());
            return false;
        }
        // make_stock_once leaves the count at 0 when the stock was there already, so a plain
        // repeated run prints nothing; only a restock reports that there was nothing to copy.
        if (report.copied > 0) {
            std::fprintf(stderr,
                         "lumarind-system-setup: %zu shipped item file(s) copied into %s, your own "
                         "stock to import from\n",
                         report.copied, stock->c_str());
        } else if (restock) {
            std::fprintf(stderr,
                         "lumarind-system-setup: %s holds every shipped item file already\n",
                         stock->c_str());
        }
    }
    return true;
}

// `folders` (absolute, ';'-separated) with the installation's program folder added when none of
// them holds the program: an installation keeps it in bin/ beside lib/lumarind, and the upgrade
// finds it through the same setting.
std::string with_program_folder(const std::string& folders) {
    namespace fs = std::filesystem;
    const std::string program = toolbox::deliverable_file_name("Lumarind.exe");
    std::error_code ec;
    std::optional<fs::path> program_folder;
    for (const std::string_view entry : plat::folder_list(folders)) {
        // One entry that holds the program settles it, wherever it stands in the list, so the loop
        // goes on even after a bin folder was found.
        if (fs::is_regular_file(fs::path(entry) / program, ec)) return folders;
        const fs::path bin = fs::weakly_canonical(fs::path(entry) / ".." / ".." / "bin", ec);
        // The first match is kept. The entry must hold the engine as well, so a folder that merely
        // has a fitting bin two levels up does not count. ec is tested before the later calls
        // overwrite it.
        if (!program_folder && !ec &&
            fs::is_regular_file(fs::path(entry) / lumarind_api::kEngineFileName, ec) &&
            fs::is_regular_file(bin / program, ec)) {
            program_folder = bin;
        }
    }
    // The program folder goes last, so the folders given keep their order: /usr/local/lib/lumarind
    // becomes /usr/local/lib/lumarind;/usr/local/bin.
    return program_folder ? folders + ";" + program_folder->string() : folders;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string folder;
    std::string edition;
    bool restock = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Arguments are taken from left to right, so help or the version ends the run before later
        // ones are looked at, while an earlier mistake is reported first.
        if (arg == "-h" || arg == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg == "--version") {
            std::printf("lumarind-system-setup %s\n", LUMARIND_VERSION);
            return 0;
        }
        if (arg == "--edition") {
            // The test for a last argument has to come first, or args[i + 1] would read past the
            // end.
            if (i + 1 == args.size() || (args[i + 1] != lumarind_api::kEditionJapanese &&
                                         args[i + 1] != lumarind_api::kEditionEnglish)) {
                return usage_error("--edition needs ja or en");
            }
            // Steps over the value too, or the next round would take ja or en for the engine
            // folder. When the option is repeated, the last one counts.
            edition = args[++i];
        } else if (arg == "--print-edition") {
            // It must stand alone, because it returns before any set-up and would leave other
            // arguments without effect.
            if (args.size() != 1) return usage_error("--print-edition takes nothing else");
            // A string_view need not end in a zero byte, so the length is passed along with the
            // pointer.
            std::printf("%.*s\n", static_cast<int>(program_edition().size()),
                        program_edition().data());
            return 0;
        } else if (arg == "--restock") {
            restock = true;
        } else if (arg.rfind("-", 0) == 0) {
            // A relative folder whose name begins with '-' has to be given as ./-name to get past
            // this test.
            return usage_error("unknown option '" + arg + "'");
        } else if (!folder.empty()) {
            return usage_error("only one engine folder can be given");
        } else {
            folder = arg;
        }
    }
    if (!folder.empty()) {
        // Several folders may be given as one list separated by ';': each is kept as an absolute
        // path, and one of them must hold the engine.
        std::string folders;
        bool engine_found = false;
        for (const std::string_view entry : plat::folder_list(folder)) {
            std::error_code ec;
            const auto absolute = std::filesystem::weakly_canonical(entry, ec);
            if (ec) return usage_error("'" + std::string(entry) + "': " + ec.message());
            // One entry with the engine is enough; the others are recorded without a look at what
            // they hold.
            engine_found = engine_found ||
                           std::filesystem::is_regular_file(absolute / lumarind_api::kEngineFileName, ec);
            folders += (folders.empty() ? "" : ";") + absolute.string();
        }
        if (!engine_found) {
            return usage_error("no folder of '" + folder + "' holds " +
                               std::string(lumarind_api::kEngineFileName));
        }
        // From here on folder holds the resolved list, which is what the settings below receive.
        folder = folders;
    }
    // Tested before the data file and the settings, which need a place to be kept in.
    if (!plat::system_root()) {
        std::fprintf(stderr, "lumarind-system-setup: no home folder to keep the settings in\n");
        return 1;
    }
    Init_Res_Manager();
    const i16 created = files::Create_Global_Data_File();
    // Closed before the result is looked at, so the failing path closes it too.
    Close_Res_Manager();
    if (created != 0) {
        std::fprintf(stderr, "lumarind-system-setup: cannot create the global data file (%d)\n",
                     created);
        return 1;
    }
    using plat::SettingsHive;
    if (!folder.empty()) {
        // The same folders go to three places, but only the "Path" setting also gets the program
        // folder; the sound library and the updater get the list as resolved above.
        const struct {
            SettingsHive hive;
            std::string_view key;
            std::string_view name;
            std::string value;
            const char* what;
        } places[] = {
            {SettingsHive::CurrentUser, files::kProgramSettingsKey, files::kPathSettingName,
             with_program_folder(folder), "the \"Path\" setting"},
            {SettingsHive::LocalMachine, sound::kAppPathKey, sound::kAppPathValue, folder,
             "the application path"},
            {SettingsHive::LocalMachine, updater::kUpdaterKey, updater::kHardDiskFolders, folder,
             "the updater's folder"},
        };
        // Stops at the first value that cannot be written; those before it stay, and a new run
        // writes all three again.
        for (const auto& place : places) {
            if (!write_setting(place.hive, place.key, place.name, place.value)) {
                std::fprintf(stderr, "lumarind-system-setup: cannot write %s\n", place.what);
                return 1;
            }
        }
    }
    // Without --edition the stored choice is left alone, so a repeated set-up does not reset it.
    if (!edition.empty() &&
        !write_setting(SettingsHive::CurrentUser, files::kProgramSettingsKey,
                       lumarind_api::kEditionSettingName, edition)) {
        std::fprintf(stderr, "lumarind-system-setup: cannot write the edition\n");
        return 1;
    }
    if (!edition.empty()) {
        std::fprintf(
            stderr,
            "lumarind-system-setup: edition set to %s: the program (its windows and the engine) "
            "and lumarind-host are in %s from their next start\n",
            edition.c_str(), edition == lumarind_api::kEditionEnglish ? "English" : "Japanese");
    }
    // Stocking comes last, so when it fails the settings are already in place and a run with
    // --restock alone can complete the stock.
    return stock_items(restock) ? 0 : 1;
}
