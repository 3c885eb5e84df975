// lumarind [AQUARIUM]: the program. Loads the engine from the installation folder, registers the
// main window's tank pictures with it and opens the aquarium named on the command line, or shows
// the welcome window.
//
// LUMARIND_SCREENSHOT=FILE.png (for runs without a user, under Xvfb): the main window is saved to
// FILE.png and the program ends, once the tank picture has first shown the engine's drawing, or
// after LUMARIND_SCREENSHOT_SECONDS when that is set.
//
// LUMARIND_START_TIMING=1 (for tools/start_time.sh): once the tank picture has first shown the
// engine's drawing, the program prints the wall clock ("first drawing at SECONDS.NANOSECONDS")
// and ends.
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string_view>

#include "platform/gfx/text.h"
#include "ui/core/form_fonts.h"
#include "ui/main/edition.h"
#include "ui/main/first_start.h"
#include "ui/main/frmMain.h"
#include "ui/main/program.h"
#include "ui/widgets/engine_window_widget.h"
#include "ui/widgets/program_pictures.h"

namespace {

constexpr const char* kUsage =
    "usage: lumarind [AQUARIUM.lmn]\n"
    "       lumarind --help | --version\n"
    "\n"
    "Opens the aquarium file AQUARIUM.lmn (everything after the program's name is taken as one\n"
    "file name), or shows the welcome window. On its first start it sets Lumarind up for the\n"
    "user. The edition (the language of the windows and the engine) is the user's setting:\n"
    "`lumarind-system-setup --edition en` chooses English, `--edition ja` Japanese; where none\n"
    "is set, the first start takes Japanese for a ja locale (LC_ALL, LC_MESSAGES, LANG), else\n"
    "English, and keeps it.\n";

// --help and --version are answered without a display; nothing else is an option.
std::optional<int> AnswerOption(int argc, char** argv) {
    if (argc != 2) return std::nullopt;
    const std::string_view option = argv[1];
    if (option == "--help" || option == "-h") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (option == "--version") {
        std::printf("lumarind %s\n", LUMARIND_VERSION);
        return 0;
    }
    return std::nullopt;
}

void ScheduleScreenshot(ui::Program& program) {
    const char* file = std::getenv("LUMARIND_SCREENSHOT");
    if (file == nullptr || *file == '\0') return;
    const QString path = QString::fromLocal8Bit(file);
    const auto save_and_quit = [&program, path] {
        if (!program.main_form()->grab().save(path))
            std::fprintf(stderr, "lumarind: cannot save %s\n", qPrintable(path));
        program.Quit();
    };
    if (const char* seconds = std::getenv("LUMARIND_SCREENSHOT_SECONDS")) {
        QTimer::singleShot(std::atoi(seconds) * 1000, &program, save_and_quit);
        return;
    }
    // Saved after the paint, which a grab cannot run inside.
    QObject::connect(
        program.main_form()->picAquarium(), &ui::EngineWindowWidget::engineDrawingPainted, &program,
        [&program, save_and_quit] { QTimer::singleShot(0, &program, save_and_quit); },
        Qt::SingleShotConnection);
}

void ScheduleStartTiming(ui::Program& program) {
    const char* timing = std::getenv("LUMARIND_START_TIMING");
    if (timing == nullptr || *timing == '\0') return;
    QObject::connect(
        program.main_form()->picAquarium(), &ui::EngineWindowWidget::engineDrawingPainted, &program,
        [&program] {
            timespec now{};
            clock_gettime(CLOCK_REALTIME, &now);
            std::printf("first drawing at %lld.%09ld\n", static_cast<long long>(now.tv_sec),
                        now.tv_nsec);
            std::fflush(stdout);
            QTimer::singleShot(0, &program, [&program] { program.Quit(); });
        },
        Qt::SingleShotConnection);
}

// An installed program writes the per-user settings itself on its first start; true when it did,
// so that the note saying so is shown once over the splash.
bool SetUpFirstStart() {
    const auto engine_folder =
        ui::InstalledEngineFolder(QCoreApplication::applicationFilePath().toStdString());
    if (!engine_folder) return false;
    std::string error;
    if (!ui::PerformFirstStartSetUp(*engine_folder, error)) {
        if (!error.empty()) std::fprintf(stderr, "lumarind: %s\n", error.c_str());
        return false;
    }
    std::fprintf(stderr, "lumarind: first start: the settings for %s were written\n",
                 engine_folder->c_str());
    return true;
}

// The edition's texts, before any window is made.
void UseEditionTexts(QApplication& app) {
    std::string error;
    if (!ui::InstallTranslations(app, ui::ChooseProgramEdition(),
                                 ui::ProgramDataFolder("translations"), error)) {
        std::fprintf(stderr, "lumarind: %s\n", error.c_str());
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (const auto answered = AnswerOption(argc, argv)) return *answered;
    // Ready by the time the first form shows text, while Qt and the engine start.
    plat::load_font_configuration_in_background();
    QApplication app(argc, argv);
    ui::UseFormFonts();
    // The splash and the welcome window come and go before the main window; the program ends
    // only through Program::Quit or the main window's unloading.
    app.setQuitOnLastWindowClosed(false);
    const bool first_start = SetUpFirstStart();
    UseEditionTexts(app);
    ui::Program program;
    const char* screenshot = std::getenv("LUMARIND_SCREENSHOT");
    // A run that saves a screenshot has nobody to read the note.
    if (first_start && (screenshot == nullptr || *screenshot == '\0')) {
        program.first_start_notice = ui::Program::tr("はじめての起動のため、設定を作成しました。");
    }
    // Before the start, so that a signal while the aquarium opens closes it too (once the loop
    // runs).
    ui::QuitOnTerminationSignals(program);
    // The whole text after the program's name is one file name.
    const QString command_line = app.arguments().mid(1).join(' ');
    if (program.Start(command_line)) return 1;
    QObject::connect(&program, &ui::Program::finished, &app, &QApplication::quit);
    ScheduleScreenshot(program);
    ScheduleStartTiming(program);
    return app.exec();
}
