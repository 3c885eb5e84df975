// lumarind [AQUARIUM]: the program. Loads the engine from the installation folder, registers the
// main window's tank pictures with it and opens the aquarium named on the command line.
//
// LUMARIND_SCREENSHOT=FILE.png (for runs without a user, under Xvfb): after
// LUMARIND_SCREENSHOT_SECONDS (5) the main window is saved to FILE.png and the program ends.
#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "ui/main/engine_library.h"
#include "ui/main/first_start.h"
#include "ui/main/frmMain.h"
#include "ui/widgets/engine_window_host.h"
#include "ui/widgets/engine_window_widget.h"

namespace {

void CentreAtSeventyPercent(QWidget& form) {
    const QRect screen = form.screen()->geometry();
    const int width = static_cast<int>(screen.width() * 0.7);
    const int height = static_cast<int>(screen.height() * 0.7);
    form.setGeometry(screen.x() + (screen.width() - width) / 2,
                     screen.y() + (screen.height() - height) / 2, width, height);
}

void ScheduleScreenshot(QWidget& form) {
    const char* file = std::getenv("LUMARIND_SCREENSHOT");
    if (file == nullptr || *file == '\0') return;
    const char* seconds_text = std::getenv("LUMARIND_SCREENSHOT_SECONDS");
    const int seconds = seconds_text != nullptr ? std::atoi(seconds_text) : 5;
    const QString path = QString::fromLocal8Bit(file);
    QTimer::singleShot(seconds * 1000, &form, [&form, path] {
        if (!form.grab().save(path))
            std::fprintf(stderr, "lumarind: cannot save %s\n", qPrintable(path));
        form.close();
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

int Run(QApplication& app, const QStringList& args) {
    SetUpFirstStart();
    ui::EngineWindowHost host;
    ui::frmMain form(host);
    CentreAtSeventyPercent(form);

    std::string error;
    auto library = ui::LoadEngineLibrary(error);
    if (!library) {
        std::fprintf(stderr, "lumarind: %s\n", error.c_str());
        QMessageBox::critical(
            nullptr, "LUMARIND",
            QString::fromUtf8("「LUMARIND.DLL」か、またはその類のコンポーネントがみつかりません。\n"
                              "セットアッププログラムを再実行してください。"));
        return 1;
    }
    // Register already sends messages (set-up, alerts) to the pictures, which answer them.
    const int32_t aquarium = library->api.Register(form.picAquarium()->window(),
                                                   form.picFullScreen()->window(), "1.1", 32, 0);
    if (aquarium == 0) return 1;
    // Declared after the form, so the engine is closed and unregistered before its pictures go,
    // whichever way Run is left.
    auto session = std::make_unique<ui::EngineSession>(std::move(*library), aquarium);
    form.set_session(session.get());

    form.show();
    if (args.size() > 1) {
        const QByteArray path = QFile::encodeName(args.at(1));
        if (session->api().Open(aquarium, path.constData()) != 0) {
            session->set_aquarium_open(true);
            form.SetAquariumCaption(QFileInfo(args.at(1)).fileName());
            form.SetMenuBar();
        }
    }
    ScheduleScreenshot(form);
    const int status = app.exec();
    form.set_session(nullptr);
    session.reset();
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return Run(app, app.arguments());
}
