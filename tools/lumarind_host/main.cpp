// lumarind-host: stands in for the Lumarind program around the engine library, without a display.
// The usage text below lists its commands and options.
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/disk/item_records.h"
#include "model/files/ledger_files.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/gfx/png_writer.h"
#include "platform/instance_lock.h"
#include "platform/module.h"
#include "platform/settings.h"
#include "platform/system_root.h"
#include "platform/window/headless_host.h"
#include "tools/common/write_beside.h"
#include "tools/lumarind_host/host_pictures.h"
#include "tools/lumarind_host/list_commands.h"
#include "tools/lumarind_host/tank_info.h"

namespace {

constexpr const char* kSetUpProgram = "lumarind-system-setup";
// What the sound library says once when the machine has no sound device.
constexpr const char* kSoundOffNote = "no sound device was found; sound is off.";
// --verbose: the engine's set-up steps and change notices are printed too.
bool g_verbose = false;
// The message pump and the pictures of the registered engine, while there is one.
plat::HeadlessHost* g_host = nullptr;
const driver::HostPictures* g_host_pictures = nullptr;
// What the command says once it is done and the engine reported no failure.
std::string g_done_text;
// The engine stored the command's own change in the files (an item imported or exported, a new
// tank made): the command is done whatever fails after it, such as the aquarium's save at closing.
bool g_change_stored = false;
// What the command reads from the aquarium file once the engine has closed it (whether its
// change was stored), when it needs to.
std::function<void()> g_after_close;
// The termination signal (SIGTERM, SIGINT, SIGHUP) that asked us to stop; 0 while none did.
volatile std::sig_atomic_t g_stop_signal = 0;

// The engine's clocks for --clock-rate and --later: `rate` times as fast as the system's from the
// start of the command, the calendar `days` days ahead.
class EngineClock : public plat::ClockSource {
  public:
    EngineClock(double rate, uint64_t days) : scaled_(rate), ahead_seconds_(days * 86400u) {}
    uint64_t monotonic_ms() override { return scaled_.monotonic_ms(); }
    std::optional<plat::LocalTime> local_now() override {
        const auto now = scaled_.local_now();
        const auto seconds = now ? plat::seconds_since_1904(*now) : std::nullopt;
        if (!seconds) return std::nullopt;
        return plat::local_time_since_1904(*seconds + ahead_seconds_);
    }
    std::chrono::microseconds real_span(std::chrono::microseconds span) override {
        return scaled_.real_span(span);
    }

  private:
    plat::ScaledClock scaled_;
    uint64_t ahead_seconds_;
};

// The first signal asks the command to stop; a second one ends the process at once.
void on_stop_signal(int signal_number) {
    if (g_stop_signal != 0) {
        std::signal(signal_number, SIG_DFL);
        std::raise(signal_number);
    }
    g_stop_signal = signal_number;
}

// A termination signal no longer ends the process at once: the command stops at its next wait and
// closes the aquarium, as the program does.
void stop_on_termination_signals() {
    struct sigaction action {};
    action.sa_handler = on_stop_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal_number : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal_number, &action, nullptr);
}

// 1 (English) when the user's edition setting is "en", else 0 (Japanese).
int32_t users_edition_language() {
    const auto key =
        plat::SettingsKey::open(plat::SettingsHive::CurrentUser, lumarind_api::kProgramSettingsKey);
    const auto edition = key ? key->read_text(lumarind_api::kEditionSettingName) : std::nullopt;
    return edition == lumarind_api::kEditionEnglish ? 1 : 0;
}

constexpr const char* kUsage =
    "usage: lumarind-host [OPTION]... new FILE.lmn WIDTH HEIGHT\n"
    "       lumarind-host [OPTION]... run FILE.lmn SECONDS\n"
    "       lumarind-host [OPTION]... snapshot FILE.lmn OUT.png [SECONDS]\n"
    "       lumarind-host info FILE.lmn\n"
    "       lumarind-host [OPTION]... list FILE.lmn KIND [DETAIL]\n"
    "       lumarind-host [OPTION]... set FILE.lmn KIND INDEX DETAIL VALUE\n"
    "       lumarind-host [OPTION]... picture FILE.lmn KIND INDEX OUT.png WIDTH HEIGHT\n"
    "       lumarind-host [OPTION]... test FILE.lmn COMMAND\n"
    "       lumarind-host [OPTION]... import FILE.lmn ITEMFILE KIND INDEX\n"
    "       lumarind-host [OPTION]... export FILE.lmn KIND INDEX OUT.fsh\n"
    "\n"
    "  new   makes an empty aquarium of WIDTH x HEIGHT pixels (250 to 32767 each)\n"
    "  run   opens an aquarium, lets the engine keep it for SECONDS (0 to 86400) and closes it\n"
    "  snapshot  opens an aquarium, lets it live for SECONDS (default 1) and writes the tank\n"
    "        window as a PNG picture to OUT.png\n"
    "  info  prints what an aquarium file holds, without the engine\n"
    "  list  prints `ITEM CODE TEXT` for each item of list KIND (1 to 18) of an aquarium: the\n"
    "        detail DETAIL (100 to 1009) only, or every detail the engine answers\n"
    "  set   writes VALUE to detail DETAIL of item INDEX of list KIND, and saves the aquarium\n"
    "  picture  writes the display picture of item INDEX of list KIND, stretched to WIDTH x\n"
    "        HEIGHT pixels (1 to 4096 each), as a PNG picture to OUT.png (the default picture or\n"
    "        white when the item has none)\n"
    "  test  runs the test action COMMAND (2400 to 2412, 2414 to 2419) on the aquarium and saves\n"
    "        it; what 2411 does (a fish marked for a visitor) is not stored, so its effect ends\n"
    "        with the command\n"
    "  import  brings item INDEX of list KIND (2 fish, 4 clutch, 5 plant, 7 accessory, 9 food,\n"
    "        10 medicine, 16 gravel, 17 ITEMFILE as backdrop bitmap) from ITEMFILE into the\n"
    "        aquarium and saves it; a fish or clutch leaves ITEMFILE. The shipped items are\n"
    "        imported from the user's own copies in ~/.local/share/lumarind/items\n"
    "        ($XDG_DATA_HOME/lumarind/items; en/items for the English edition), made at\n"
    "        the first start (`lumarind-system-setup --restock` copies what is missing\n"
    "        again); those in PREFIX/share/lumarind are only their templates\n"
    "  export  moves fish INDEX (KIND 2) or laid clutch INDEX (KIND 4) of the aquarium into the\n"
    "        fish file OUT.fsh (made when missing, else added to) and saves the aquarium\n"
    "\n"
    "options:\n"
    "  --answer yes|no  how the engine's questions are answered (default yes)\n"
    "  --clock-rate N   the engine's clocks run N (1 to 100) times as fast as the real ones, and\n"
    "                   SECONDS count the engine's time: a tank lives a minute in less time\n"
    "  --engine PATH    the engine library (default: Lumarind.so beside this program)\n"
    "  --later DAYS     the engine's calendar reads DAYS (1 to 3650) days later than the real\n"
    "                   one: an aquarium opened catches up those days as if it had lain closed.\n"
    "                   That is saved for good: its fish have lived those days, and opened\n"
    "                   again without --later it stands still until the real calendar catches\n"
    "                   up with them. Try it on a copy of a tank you keep\n"
    "  --feed           run and snapshot: drop a portion of every food in stock right after\n"
    "                   opening, as the program's feeding button does\n"
    "  --lang ja|en     the edition: Japanese or English (default: the user's edition, which\n"
    "                   `lumarind-system-setup --edition` sets; Japanese when none is set)\n"
    "  --replace        lets `new` replace an existing file\n"
    "  --verbose        also prints the engine's set-up steps (1026), change notices (1033) and\n"
    "                   the sound library's notes (such as no sound device)\n"
    "  -h, --help       prints this text\n"
    "  --version        prints the version\n"
    "\n"
    "Each engine message is printed to standard error as `message M code C answer A: TEXT`: M is\n"
    "the message (1025 event, 1027 alert or question, 1028 naming, 1034 close; with --verbose\n"
    "also 1026 set-up step and 1033 change notice), C its code and A what lumarind-host answered.\n"
    "A text of several lines goes on in indented lines.\n"
    "One engine runs per user at a time: while the Lumarind program or another lumarind-host\n"
    "runs, on any aquarium, the engine refuses to start (\"LUMARIND is already running\").\n"
    "The exit status is 0 when the command was done, 1 when it was refused or failed (also when\n"
    "the engine reported a failure, such as an aquarium it could not save), 2 for a wrong command\n"
    "line, and signal N (SIGTERM, SIGINT, SIGHUP) ends it as such (128 + N in a shell) once the\n"
    "aquarium is closed. A change that the engine stored at once is done (0) even when the\n"
    "engine also reports a failure, such as the aquarium not saved at closing: the failure is\n"
    "told after it. Stored at once are a new aquarium, an export, an import and a name or memo\n"
    "given by set; more stock of a food or medicine the tank already has is stored by the save\n"
    "at closing and told as stored when the file holds it then; every other change is stored\n"
    "by the save at closing.\n";

constexpr const char* kUsageHint = "Try 'lumarind-host --help' for the commands and options.\n";

// The stock of every food (kind 9) or medicine (kind 10) of the open aquarium, by index.
std::vector<std::string> tank_stocks(const driver::EngineApi& api, int32_t aquarium,
                                     int32_t kind) {
    std::vector<std::string> stocks;
    std::array<char, lumarind_api::kListTextSize> text{};
    for (int32_t i = 0, n = api.ListCount(aquarium, 0, kind); i < n; ++i) {
        text[0] = '\0';
        api.List(aquarium, 0, kind, i, lumarind_api::kDetailStock, nullptr, text.data());
        stocks.emplace_back(text.data());
    }
    return stocks;
}

// Opens the item file as the program's import dialogs do, checks its version where the engine
// asks for one, imports the item and closes the file. 0 when the item was imported.
int import_item(const driver::EngineApi& api, int32_t aquarium, const std::string& tank,
                const std::string& item_file, long kind, long index) {
    const int32_t source = api.OpenImport(aquarium, item_file.c_str());
    if (source <= 0) {
        std::fprintf(stderr, "lumarind-host: import refused: %s cannot be opened as an item file\n",
                     item_file.c_str());
        return 1;
    }
    const auto list_kind = static_cast<int32_t>(kind);
    const bool version_checked = kind == lumarind_api::kListFish ||
                                 kind == lumarind_api::kListEgg || kind == lumarind_api::kListPlant;
    // Fish, clutch and plant files are counted (0 also while the worker holds the engine's lock
    // for a moment); a file of any other kind, or a backdrop bitmap, is its one item.
    int32_t count = 1;
    if (version_checked) {
        g_host->pump_until(
            [&] { return (count = api.ListCount(aquarium, source, list_kind)) > 0; },
            std::chrono::seconds(1));
    }
    // A food or medicine the tank lacks is stored as a new entry at once; one it has only gets
    // more stock, which reaches the file with the aquarium's save, whole or in part.
    const bool stock_only = kind == lumarind_api::kListFood || kind == lumarind_api::kListDrug;
    const std::vector<std::string> stocks_before =
        stock_only ? tank_stocks(api, aquarium, list_kind) : std::vector<std::string>{};
    std::string refusal;
    if (index >= count) {
        refusal = item_file + " holds " + std::to_string(count) + " item(s) of kind " +
                  std::to_string(kind) + ", so there is no item " + std::to_string(index) +
                  " (items are numbered from 0)";
    } else if (version_checked && api.VersionCheck(0, source, list_kind) != 1) {
        refusal = "the item was made for another version of Lumarind";
    } else if (api.Import(0, source, list_kind, static_cast<int32_t>(index)) != 1) {
        refusal = "the engine did not take the item (its message above says why)";
    }
    api.CloseImport(aquarium, source);
    if (!refusal.empty()) {
        std::fprintf(stderr, "lumarind-host: import refused: %s\n", refusal.c_str());
        return 1;
    }
    g_done_text = "import done";
    const std::vector<std::string> stocks_after =
        stock_only ? tank_stocks(api, aquarium, list_kind) : std::vector<std::string>{};
    g_change_stored = !stock_only || stocks_after.size() > stocks_before.size();
    if (stock_only && stocks_after.size() == stocks_before.size()) {
        // Stored when the file, once the aquarium is closed, holds the stock the tank has now.
        const toolbox::Res_Type type =
            kind == lumarind_api::kListFood ? disk::FoodDisk::kType : disk::DrugDisk::kType;
        const auto item = driver::read_item_stock(item_file, type);
        for (size_t i = 0; item && i < stocks_after.size(); ++i) {
            if (stocks_after[i] == stocks_before[i]) continue;
            g_after_close = [tank, type, id = item->id, stock = stocks_after[i]] {
                const auto stored = driver::read_item_stock(tank, type, id);
                g_change_stored = stored && std::to_string(stored->stock) == stock;
            };
        }
    }
    return 0;
}

// Runs test action `test` as the program's test menu does, but under a write lock taken first
// (waiting a moment while the worker holds it): the actions that answer 0 once carried out are
// then told apart from a busy engine.
int run_test_action(const driver::EngineApi& api, int32_t aquarium, long test) {
    const bool locked =
        g_host->pump_until([&] { return api.LMGetSignalObject() != 0; }, std::chrono::seconds(1));
    if (!locked) {
        std::fprintf(stderr, "lumarind-host: test %ld refused: the engine stayed busy\n", test);
        return 1;
    }
    api.TestMenu(aquarium, static_cast<int32_t>(test));
    api.LMReleaseSignalObject();
    g_done_text = "test " + std::to_string(test) + " done";
    return 0;
}

// Moves fish or clutch `index` (list kind 2 or 4) into the fish file `out`: 0 when it left.
int export_item(const driver::EngineApi& api, int32_t aquarium, long kind, long index,
                const std::string& out) {
    const auto list_kind = static_cast<int32_t>(kind);
    int32_t count = 0;
    g_host->pump_until([&] { return (count = api.ListCount(aquarium, 0, list_kind)) > 0; },
                       std::chrono::seconds(1));
    if (index >= count) {
        std::fprintf(stderr,
                     "lumarind-host: export refused: the aquarium holds %d %s, so there is no %s "
                     "%ld (items are numbered from 0; `list` shows them)\n",
                     count, kind == lumarind_api::kListFish ? "fish" : "laid clutch(es)",
                     kind == lumarind_api::kListFish ? "fish" : "clutch", index);
        return 1;
    }
    if (api.Export(aquarium, 0, list_kind, static_cast<int32_t>(index), out.c_str()) != 1) {
        std::fprintf(stderr, "lumarind-host: export refused (%s)\n",
                     g_host_pictures->failures().empty() ? "the engine carried out no export"
                                                         : "the engine's message above says why");
        return 1;
    }
    g_done_text = "export done";
    g_change_stored = true;
    return 0;
}

// Whether the engine writes the setting into the aquarium file when it takes it: the name and the
// memo of the tank, a fish, a clutch or a plant live in the item's own record, written at once;
// every other setting is stored by the aquarium's save at closing.
bool stored_when_set(long kind, long detail) {
    if (detail != lumarind_api::kDetailName && detail != lumarind_api::kDetailMemo) return false;
    if (kind == lumarind_api::kListTank) return detail == lumarind_api::kDetailMemo;
    return kind == lumarind_api::kListFish || kind == lumarind_api::kListEgg ||
           kind == lumarind_api::kListPlant;
}

// SECONDS of the engine's clock as the real time they last.
std::chrono::milliseconds engine_span(long seconds) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        plat::real_span(std::chrono::seconds(seconds)));
}

int usage_error(const std::string& problem) {
    std::fprintf(stderr, "lumarind-host: %s\n%s", problem.c_str(), kUsageHint);
    return 2;
}

// A whole decimal number within [lo, hi]; otherwise a message naming the argument and the range.
bool parse_int(const char* name, const std::string& text, long lo, long hi, long& out,
               std::string& problem) {
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno == ERANGE || v < lo || v > hi) {
        problem = std::string(name) + " must be a whole number from " + std::to_string(lo) +
                  " to " + std::to_string(hi) + ", not '" + text + "'";
        return false;
    }
    out = v;
    return true;
}

bool user_set_up() {
    const auto global = files::Global_Data_File_Path();
    std::error_code ec;
    return global && std::filesystem::exists(*global, ec);
}

// Register refuses without the global data file that set-up writes: say how to get one.
void explain_missing_set_up(const std::filesystem::path& engine_folder) {
    if (user_set_up()) return;
    std::fprintf(stderr,
                 "lumarind-host: Lumarind is not set up for this user; run once:\n"
                 "  %s %s\n",
                 (engine_folder / kSetUpProgram).c_str(), engine_folder.c_str());
}

// One engine runs per user at a time: when another holds the user's engine lock, say what to close.
void explain_another_engine() {
    const auto lock = plat::InstanceLock::try_acquire(lumarind_api::kEngineInstanceLockName);
    if (lock.status() != plat::InstanceLock::Status::HeldElsewhere) return;
    std::fprintf(stderr,
                 "lumarind-host: one Lumarind engine runs per user at a time, and another is "
                 "running (the Lumarind program or another lumarind-host, on any aquarium): close "
                 "it, or let it finish, and try again\n");
}

// Like the program on its first start: a user not set up yet is set up by the set-up program of
// the engine's own installation. False (with the reason told) when that failed.
bool set_up_first_start(const std::filesystem::path& engine_folder) {
    if (user_set_up()) return true;
    const std::string program = (engine_folder / kSetUpProgram).string();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(program, ec)) return true;  // Register explains
    const pid_t child = fork();
    if (child == 0) {
        execl(program.c_str(), program.c_str(), engine_folder.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "lumarind-host: the first-start set-up (%s) failed\n", program.c_str());
        return false;
    }
    std::fprintf(stderr, "lumarind-host: first start: the settings for %s were written\n",
                 engine_folder.c_str());
    return true;
}

// Drops a portion of every food in stock, trying the engine's lock for a moment while its worker
// holds it; says whether anything fell.
void drop_food(const driver::EngineApi& api, int32_t aquarium, plat::HeadlessHost& host) {
    const bool dropped =
        host.pump_until([&] { return api.AddFood(aquarium) == 1; }, std::chrono::seconds(1));
    std::fprintf(stderr, "lumarind-host: %s\n",
                 dropped ? "food dropped" : "no food dropped (no food in stock, or engine busy)");
}

// Registers the engine. The sound library says on standard error when the machine has no sound
// device; that note is for --verbose, so standard error is gathered while the engine registers
// and written out again without it (the engine's own messages go to the log meanwhile).
int32_t register_engine(const driver::EngineApi& api, driver::HostPictures& pictures,
                        int32_t language) {
    const auto registered = [&] {
        return api.Register(pictures.tank_picture(), pictures.full_screen_picture(), "1.1", 32,
                            language);
    };
    if (g_verbose) return registered();
    std::fflush(stderr);
    std::FILE* gathered = std::tmpfile();
    const int kept = gathered != nullptr ? dup(STDERR_FILENO) : -1;
    if (kept < 0 || dup2(fileno(gathered), STDERR_FILENO) < 0) {
        if (kept >= 0) close(kept);
        if (gathered != nullptr) std::fclose(gathered);
        return registered();
    }
    std::FILE* log = fdopen(dup(kept), "w");
    if (log != nullptr) pictures.set_log(log);
    const int32_t aquarium = registered();
    std::fflush(stderr);
    if (log != nullptr) {
        pictures.set_log(stderr);
        std::fclose(log);
    }
    dup2(kept, STDERR_FILENO);
    close(kept);
    std::rewind(gathered);
    char line[4096];
    while (std::fgets(line, sizeof line, gathered) != nullptr) {
        if (std::strstr(line, kSoundOffNote) == nullptr) std::fputs(line, stderr);
    }
    std::fclose(gathered);
    return aquarium;
}

// Registers with the engine, runs `body` and unregisters; the exit status. A command is done only
// when the engine reported no failure meanwhile (every failure is told, then the status is 1).
template <class Body>
int with_engine(const std::string& engine_path, bool yes, int32_t language, Body body) {
    const std::filesystem::path engine_folder =
        std::filesystem::absolute(engine_path).parent_path();
    if (!set_up_first_start(engine_folder)) return 1;
    plat::HeadlessHost host;
    plat::Module engine = plat::Module::open(engine_path);
    if (!engine.is_open()) {
        std::fprintf(stderr, "lumarind-host: cannot load %s: %s\n", engine_path.c_str(),
                     engine.error().c_str());
        return 1;
    }
    std::string error;
    const auto api = lumarind_api::bind_engine_api(engine, error);
    if (!api) {
        std::fprintf(stderr, "lumarind-host: %s\n", error.c_str());
        return 1;
    }
    driver::AnswerPolicy policy;
    policy.yes = yes;
    policy.log_progress = g_verbose;
    driver::HostPictures pictures(policy, stderr);
    if (!pictures.ok()) return 1;
    stop_on_termination_signals();
    const int32_t aquarium = register_engine(*api, pictures, language);
    if (aquarium == 0) {
        std::fprintf(stderr, "lumarind-host: the engine refused to start (its message above says why)\n");
        explain_another_engine();
        explain_missing_set_up(engine_folder);
        return 1;
    }
    g_host = &host;
    g_host_pictures = &pictures;
    int status = body(*api, aquarium, host, pictures);
    g_host = nullptr;
    g_host_pictures = nullptr;
    api->UnRegister(aquarium);
    if (status == 0 && !pictures.failures().empty()) {
        // A change the engine stored stays done; what the failures name was not saved.
        if (g_change_stored) {
            std::fprintf(stderr,
                         "lumarind-host: %s: stored; the engine also reported a failure, and what "
                         "it names was not saved:\n",
                         g_done_text.c_str());
        } else {
            std::fprintf(stderr, "lumarind-host: not done: the engine reported a failure:\n");
            status = 1;
        }
        for (const std::string& failure : pictures.failures())
            std::fprintf(stderr, "  %s\n", driver::indented(failure).c_str());
    } else if (status == 0 && !g_done_text.empty()) {
        std::fprintf(stderr, "lumarind-host: %s\n", g_done_text.c_str());
    }
    if (g_stop_signal != 0) {
        // Closed as the program closes; then the signal ends the process, as its sender expects.
        std::fprintf(stderr, "lumarind-host: stopped by signal %d; the aquarium was closed\n",
                     static_cast<int>(g_stop_signal));
        std::fflush(stderr);
        std::signal(g_stop_signal, SIG_DFL);
        std::raise(g_stop_signal);
        return 128 + g_stop_signal;
    }
    return status;
}

// Why `path` cannot be an aquarium to open, before the engine is asked: missing, a folder or
// unreadable. Empty when the engine may try it.
std::string tank_file_problem(const std::string& path) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status)) return path + ": no such file";
    if (std::filesystem::is_directory(status)) return path + " is a folder, not an aquarium file";
    if (access(path.c_str(), R_OK) != 0) return path + " cannot be read";
    return {};
}

// Says why `path` cannot be opened; true when it may be.
bool tank_file_usable(const std::string& path) {
    const std::string problem = tank_file_problem(path);
    if (!problem.empty()) std::fprintf(stderr, "lumarind-host: %s\n", problem.c_str());
    return problem.empty();
}

// Says why the engine did not open `path`: a file marked read-only; a file that does not read as
// an aquarium is damaged or of another kind; else the engine's own report (a full disk, a damaged
// record), when it gave one.
void report_not_opened(const std::string& path, const driver::HostPictures& pictures) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::perms perms = fs::status(path, ec).permissions();
    constexpr fs::perms kWrite =
        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    std::string why = "the engine gave no reason";
    if (!ec && (perms & kWrite) == fs::perms::none) {
        why = "it is read-only";
    } else if (const auto info = driver::read_tank_info(path); !info || !info->aquarium) {
        why = "it is damaged or not an aquarium file";
    } else if (!pictures.failures().empty()) {
        why = "the engine reported: " + driver::indented(pictures.failures().front());
    }
    std::fprintf(stderr, "lumarind-host: %s was not opened: %s\n", path.c_str(), why.c_str());
}

// Opens the aquarium, runs `body` on it and closes it (saving what changed).
template <class Body>
int with_open_tank(const std::string& engine_path, bool yes, int32_t language,
                   const std::string& path, Body body) {
    if (!tank_file_usable(path)) return 1;
    return with_engine(engine_path, yes, language,
                       [&](const driver::EngineApi& api, int32_t aquarium, plat::HeadlessHost&,
                           driver::HostPictures& pictures) {
                           if (api.Open(aquarium, path.c_str()) == 0) {
                               report_not_opened(path, pictures);
                               return 1;
                           }
                           const int status = body(api, aquarium);
                           api.Close(aquarium);
                           if (g_after_close) g_after_close();
                           return status;
                       });
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    bool yes = true;
    bool replace = false;
    bool feed = false;
    double clock_rate = 1.0;
    uint64_t days_later = 0;
    int32_t language = users_edition_language();
    std::string engine_path = driver::default_engine_path().string();
    while (!args.empty() && args.front().rfind("-", 0) == 0) {
        const std::string option = args.front();
        if (option == "-h" || option == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (option == "--version") {
            std::printf("lumarind-host %s\n", LUMARIND_VERSION);
            return 0;
        }
        if (option == "--replace" || option == "--feed" || option == "--verbose") {
            (option == "--feed" ? feed : option == "--verbose" ? g_verbose : replace) = true;
            args.erase(args.begin());
            continue;
        }
        if (args.size() < 2) return usage_error(option + " needs a value");
        const std::string value = args[1];
        if (option == "--answer" && (value == "yes" || value == "no")) {
            yes = value == "yes";
        } else if (option == "--lang" && (value == "ja" || value == "en")) {
            language = value == "en" ? 1 : 0;
        } else if (option == "--engine") {
            engine_path = value;
        } else if (option == "--clock-rate") {
            long rate = 0;
            std::string bad_rate;
            if (!parse_int("--clock-rate", value, 1, 100, rate, bad_rate)) return usage_error(bad_rate);
            clock_rate = static_cast<double>(rate);
        } else if (option == "--later") {
            long days = 0;
            std::string bad_days;
            if (!parse_int("--later", value, 1, 3650, days, bad_days)) return usage_error(bad_days);
            days_later = static_cast<uint64_t>(days);
        } else {
            return usage_error("unknown option or value: " + option + " " + value);
        }
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.empty()) return usage_error("no command given");
    std::optional<EngineClock> engine_clock;
    if (clock_rate != 1.0 || days_later != 0) {
        engine_clock.emplace(clock_rate, days_later);
        plat::set_clock_source(&*engine_clock);
    }
    const std::string& command = args[0];
    std::string problem;
    if (command == "info" && args.size() == 2) {
        if (!tank_file_usable(args[1])) return 1;
        return driver::print_tank_info(args[1], stdout);
    }
    if (command == "new" && args.size() == 4) {
        long width = 0;
        long height = 0;
        if (!parse_int("WIDTH", args[2], 250, 32767, width, problem) ||
            !parse_int("HEIGHT", args[3], 250, 32767, height, problem)) {
            return usage_error(problem);
        }
        std::error_code ec;
        if (!replace && std::filesystem::exists(std::filesystem::symlink_status(args[1], ec))) {
            std::fprintf(stderr, "lumarind-host: %s already exists; give --replace to replace it\n",
                         args[1].c_str());
            return 1;
        }
        return with_engine(
            engine_path, yes, language,
            [&](const driver::EngineApi& api, int32_t aquarium, plat::HeadlessHost&,
                driver::HostPictures& pictures) {
                const int32_t made = api.New(aquarium, args[1].c_str(), width, height);
                if (made == 0) {
                    std::fprintf(stderr, "lumarind-host: New refused (%s)\n",
                                 pictures.failures().empty()
                                     ? "the engine gave no reason"
                                     : "the engine's message above says why");
                    return 1;
                }
                g_done_text = "New done";
                g_change_stored = true;
                api.Close(aquarium);
                return 0;
            });
    }
    if (command == "run" && args.size() == 3) {
        long seconds = 0;
        if (!parse_int("SECONDS", args[2], 0, 86400, seconds, problem)) return usage_error(problem);
        if (!tank_file_usable(args[1])) return 1;
        return with_engine(
            engine_path, yes, language,
            [&](const driver::EngineApi& api, int32_t aquarium, plat::HeadlessHost& host,
                driver::HostPictures& pictures) {
                if (api.Open(aquarium, args[1].c_str()) == 0) {
                    report_not_opened(args[1], pictures);
                    return 1;
                }
                if (feed) drop_food(api, aquarium, host);
                // The worker runs the tank meanwhile; its messages are answered here.
                bool asked = false;
                host.pump_until(
                    [&] { return (asked = pictures.take_close_request()) || g_stop_signal != 0; },
                    engine_span(seconds));
                if (asked) std::fprintf(stderr, "lumarind-host: the engine asked to close\n");
                api.Close(aquarium);
                return 0;
            });
    }
    if (command == "snapshot" && (args.size() == 3 || args.size() == 4)) {
        long seconds = 1;
        if (args.size() == 4 && !parse_int("SECONDS", args[3], 0, 86400, seconds, problem))
            return usage_error(problem);
        if (!tank_file_usable(args[1])) return 1;
        const auto info = driver::read_tank_info(args[1]);
        if (!info || !info->aquarium) {
            std::fprintf(stderr, "lumarind-host: %s is not an aquarium file\n", args[1].c_str());
            return 1;
        }
        return with_engine(
            engine_path, yes, language,
            [&](const driver::EngineApi& api, int32_t aquarium, plat::HeadlessHost& host,
                driver::HostPictures& pictures) {
                // The picture is as large as the tank, so the window shows all of it.
                const auto& tank = info->aquarium->tank;
                plat::set_bounds(pictures.tank_picture(),
                                 {0, 0, tank.right - tank.left, tank.bottom - tank.top});
                if (api.Open(aquarium, args[1].c_str()) == 0) {
                    report_not_opened(args[1], pictures);
                    return 1;
                }
                api.ShowNormalTank(aquarium, 1);
                if (feed) drop_food(api, aquarium, host);
                host.pump_until(
                    [&] { return pictures.take_close_request() || g_stop_signal != 0; },
                    engine_span(seconds));
                host.pump_until([] { return false; }, std::chrono::milliseconds(50));
                std::string not_written = "the tank has no picture";
                plat::read_surface(static_cast<plat::Window>(aquarium),
                                   [&](const plat::Surface& surface, const plat::Palette& palette) {
                                       const uint64_t pixels =
                                           static_cast<uint64_t>(surface.width()) *
                                           surface.height();
                                       not_written = driver_files::write_beside(
                                           args[2], "SNAP", pixels, [&](const std::string& temp) {
                                               return plat::write_png(temp, surface, palette);
                                           });
                                   });
                api.Close(aquarium);
                if (!not_written.empty()) {
                    std::fprintf(stderr, "lumarind-host: snapshot %s NOT written: %s\n",
                                 args[2].c_str(), not_written.c_str());
                    return 1;
                }
                g_done_text = "snapshot " + args[2] + " written";
                return 0;
            });
    }
    if (command == "list" && (args.size() == 3 || args.size() == 4)) {
        long kind = 0;
        long detail = 0;
        if (!parse_int("KIND", args[2], 1, 18, kind, problem) ||
            (args.size() == 4 && !parse_int("DETAIL", args[3], 100, 1009, detail, problem))) {
            return usage_error(problem);
        }
        return with_open_tank(
            engine_path, yes, language, args[1],
            [&](const driver::EngineApi& api, int32_t aquarium) {
                return driver::print_list(
                    api, aquarium, kind,
                    args.size() == 4 ? std::optional<int32_t>(detail) : std::nullopt, stdout);
            });
    }
    if (command == "set" && args.size() == 6) {
        long kind = 0;
        long index = 0;
        long detail = 0;
        if (!parse_int("KIND", args[2], 1, 18, kind, problem) ||
            !parse_int("INDEX", args[3], 0, 32767, index, problem) ||
            !parse_int("DETAIL", args[4], 100, 1009, detail, problem)) {
            return usage_error(problem);
        }
        return with_open_tank(
            engine_path, yes, language, args[1],
            [&](const driver::EngineApi& api, int32_t aquarium) {
                const int status =
                    driver::set_list_detail(api, aquarium, kind, index, detail, args[5]);
                if (status != 0) std::fprintf(stderr, "lumarind-host: set refused\n");
                g_done_text = "set done";
                g_change_stored = status == 0 && stored_when_set(kind, detail);
                return status;
            });
    }
    if (command == "picture" && args.size() == 7) {
        long kind = 0;
        long index = 0;
        long width = 0;
        long height = 0;
        if (!parse_int("KIND", args[2], 1, 18, kind, problem) ||
            !parse_int("INDEX", args[3], 0, 32767, index, problem) ||
            !parse_int("WIDTH", args[5], 1, 4096, width, problem) ||
            !parse_int("HEIGHT", args[6], 1, 4096, height, problem)) {
            return usage_error(problem);
        }
        return with_open_tank(engine_path, yes, language, args[1],
                              [&](const driver::EngineApi& api, int32_t aquarium) {
                                  std::vector<uint32_t> pixels(static_cast<size_t>(width * height));
                                  const int32_t own = api.ListPicture(
                                      aquarium, 0, kind, index, lumarind_api::kPictureDisplay,
                                      pixels.data(), width, height, width * 4);
                                  // Beside OUT.png first, so that a failure leaves no cut picture.
                                  const std::string not_written = driver_files::write_beside(
                                      args[4], "PICT", pixels.size() * 4,
                                      [&](const std::string& temp) {
                                          return plat::write_rgb_png(temp, pixels.data(), width,
                                                                     height, width * 4);
                                      });
                                  const bool written = not_written.empty();
                                  const std::string said =
                                      "picture " + args[4] + " " +
                                      (written ? "written" : "NOT written: " + not_written) + " (" +
                                      (own ? "the item's own" : "none of its own") + ")";
                                  if (!written) std::fprintf(stderr, "lumarind-host: %s\n", said.c_str());
                                  g_done_text = said;
                                  return written ? 0 : 1;
                              });
    }
    if (command == "test" && args.size() == 3) {
        long test = 0;
        if (!parse_int("COMMAND", args[2], 2400, 2419, test, problem)) return usage_error(problem);
        if (test == 2413) return usage_error("COMMAND 2413 is no test action (it does nothing)");
        return with_open_tank(engine_path, yes, language, args[1],
                              [&](const driver::EngineApi& api, int32_t aquarium) {
                                  return run_test_action(api, aquarium, test);
                              });
    }
    if (command == "import" && args.size() == 5) {
        long kind = 0;
        long index = 0;
        if (!parse_int("KIND", args[3], 2, 17, kind, problem) ||
            !parse_int("INDEX", args[4], 0, 32767, index, problem)) {
            return usage_error(problem);
        }
        return with_open_tank(engine_path, yes, language, args[1],
                              [&](const driver::EngineApi& api, int32_t aquarium) {
                                  return import_item(api, aquarium, args[1], args[2], kind,
                                                     index);
                              });
    }
    if (command == "export" && args.size() == 5) {
        long kind = 0;
        long index = 0;
        if (!parse_int("KIND", args[2], 2, 4, kind, problem) || kind == 3 ||
            !parse_int("INDEX", args[3], 0, 32767, index, problem)) {
            return usage_error(problem.empty() ? "KIND must be 2 (fish) or 4 (clutch)" : problem);
        }
        return with_open_tank(
            engine_path, yes, language, args[1],
            [&](const driver::EngineApi& api, int32_t aquarium) {
                return export_item(api, aquarium, kind, index, args[4]);
            });
    }
    if (command != "new" && command != "run" && command != "info" && command != "list" &&
        command != "set" && command != "snapshot" && command != "picture" && command != "test" &&
        command != "import" && command != "export") {
        return usage_error("unknown command '" + command + "'");
    }
    return usage_error("wrong number of arguments for " + command);
}
