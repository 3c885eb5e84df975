// lumarind [AQUARIUM]: the program. Loads the engine from the installation folder, registers the
// main window's tank pictures with it and opens the aquarium named on the command line, or shows
// the welcome window.
//
// LUMARIND_SCREENSHOT=FILE.png (for runs without a user, under Xvfb): after
// LUMARIND_SCREENSHOT_SECONDS (5) the main window is saved to FILE.png and the program ends.
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "ui/main/first_start.h"
#include "ui/main/frmMain.h"
#include "ui/main/program.h"

namespace {

void ScheduleScreenshot(ui::Program& program) {
    const char* file = std::getenv("LUMARIND_SCREENSHOT");
    if (file == nullptr || *file == '\0') return;
    const char* seconds_text = std::getenv("LUMARIND_SCREENSHOT_SECONDS");
    const int seconds = seconds_text != nullptr ? std::atoi(seconds_text) : 5;
    const QString path = QString::fromLocal8Bit(file);
    QTimer::singleShot(seconds * 1000, &program, [&program, path] {
        if (!program.main_form()->grab().save(path))
            std::fprintf(stderr, "lumarind: cannot save %s\n", qPrintable(path));
        program.Quit();
    });
}

// An installed program writes the per-user settings itself on its first start and says so once.
void SetUpFirstStart() {
    const auto engine_folder =
        ui::InstalledEngineFolder(QCoreApplication::applicationFilePath().toStdString());
    if (!engine_folder) return;
    std::string error;
    if (!ui::PerformFirstStartSetUp(*engine_folder, error)) {
        if (!error.empty()) std::fprintf(stderr, "lumarind: %s\n", error.c_str());
        return;
    }
    std::fprintf(stderr, "lumarind: first start: the settings for %s were written\n",
                 engine_folder->c_str());
    const char* screenshot = std::getenv("LUMARIND_SCREENSHOT");
    if (screenshot != nullptr && *screenshot != '\0') return;  // nobody to read it
    QMessageBox::information(nullptr, "LUMARIND",
                             QString::fromUtf8("はじめての起動のため、設定を作成しました。"));
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The splash and the welcome window come and go before the main window; the program ends
    // only through Program::Quit or the main window's unloading.
    app.setQuitOnLastWindowClosed(false);
    SetUpFirstStart();
    ui::Program program;
    // Before the start, so that a signal while the aquarium opens closes it too (once the loop runs).
    ui::QuitOnTerminationSignals(program);
    // The whole text after the program's name is one file name.
    const QString command_line = app.arguments().mid(1).join(' ');
    if (program.Start(command_line)) return 1;
    QObject::connect(&program, &ui::Program::finished, &app, &QApplication::quit);
    ScheduleScreenshot(program);
    return app.exec();
}
