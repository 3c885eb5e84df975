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

#include "ui/core/form_fonts.h"
#include "ui/main/first_start.h"
#include "ui/main/frmMain.h"
#include "ui/main/program.h"
#include "ui/widgets/engine_window_widget.h"

namespace {

constexpr const char* kUsage =
    "usage: lumarind [AQUARIUM.lmn]\n"
    "       lumarind --help | --version\n"
    "\n"
    "Opens the aquarium file AQUARIUM.lmn (everything after the program's name is taken as one\n"
    "file name), or shows the welcome window. On its first start it sets Lumarind up for the\n"
    "user; `lumarind-system-setup --edition en` chooses the English edition.\n";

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

// An installed program writes the per-user settings itself on its first start; the note that says
// so once is returned, to be shown over the splash (empty: nothing to tell).
QString SetUpFirstStart() {
    const auto engine_folder =
        ui::InstalledEngineFolder(QCoreApplication::applicationFilePath().toStdString());
    if (!engine_folder) return QString();
    std::string error;
    if (!ui::PerformFirstStartSetUp(*engine_folder, error)) {
        if (!error.empty()) std::fprintf(stderr, "lumarind: %s\n", error.c_str());
        return QString();
    }
    std::fprintf(stderr, "lumarind: first start: the settings for %s were written\n",
                 engine_folder->c_str());
    const char* screenshot = std::getenv("LUMARIND_SCREENSHOT");
    if (screenshot != nullptr && *screenshot != '\0') return QString();  // nobody to read it
    return QString::fromUtf8("はじめての起動のため、設定を作成しました。");
}

}  // namespace

int main(int argc, char** argv) {
    if (const auto answered = AnswerOption(argc, argv)) return *answered;
    QApplication app(argc, argv);
    ui::UseFormFonts();
    // The splash and the welcome window come and go before the main window; the program ends
    // only through Program::Quit or the main window's unloading.
    app.setQuitOnLastWindowClosed(false);
    const QString first_start_notice = SetUpFirstStart();
    ui::Program program;
    program.first_start_notice = first_start_notice;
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
