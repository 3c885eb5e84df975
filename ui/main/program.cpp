#include "ui/main/program.h"

#include <sys/socket.h>
#include <unistd.h>
#include <QApplication>
#include <QMessageBox>
#include <QSocketNotifier>
#include <QTimer>
#include <csignal>

#include "ui/core/engine_library.h"
#include "ui/core/list_access.h"
#include "ui/main/frmAbout.h"
#include "ui/main/frmMain.h"
#include "ui/main/frmStartup.h"
#include "ui/main/program_settings.h"
#include "ui/main/qt_dialogs.h"
#include "ui/main/single_instance.h"
#include "ui/widgets/engine_window_host.h"
#include "ui/widgets/engine_window_widget.h"

namespace ui {

QString RefusalMessage(StartRefusal refusal) {
    switch (refusal) {
        case StartRefusal::SecondCopy:
            return Program::tr("LUMARINDはすでに起動しています。");
        case StartRefusal::LedgerFile:
            return Program::tr(
                "このジャーナルファイルは魚の個体情報を記録する為のものです。\n"
                "削除や移動をしないで下さい。");
        case StartRefusal::MissingEngine:
            return Program::tr(
                "「LUMARIND.DLL」か、またはその類のコンポーネントがみつかりません。\n"
                "セットアッププログラムを再実行してください。");
        case StartRefusal::RegisterRefused:
        case StartRefusal::LockFailed:
        case StartRefusal::Stopped:
            break;
    }
    return QString();
}

int32_t EditionLanguage() {
    return ReadProgramSetting(lumarind_api::kEditionSettingName) == lumarind_api::kEditionEnglish
               ? 1
               : 0;
}

bool IsLedgerFile(const QString& command_line) {
    return command_line.right(3).toLower() == "ljn";
}

Program::Program() {
    previous_dialogs_ = plat::set_dialog_hook(&dialogs_);
    tell_user = [](const QString& text) { QMessageBox::information(nullptr, "LUMARIND", text); };
}

Program::~Program() {
    // The engine goes before the pictures it draws into.
    session_.reset();
    delete splash_.data();
    plat::set_dialog_hook(previous_dialogs_);
}

std::optional<StartRefusal> Program::Start(const QString& command_line) {
    SingleInstance::Outcome outcome;
    QString lock_error;
    instance_ = SingleInstance::claim(outcome, lock_error);
    if (outcome == SingleInstance::Outcome::SecondCopy) {
        Tell(RefusalMessage(StartRefusal::SecondCopy));
        return StartRefusal::SecondCopy;
    }
    if (outcome == SingleInstance::Outcome::Failed) {
        Tell("LUMARIND: " + lock_error);
        return StartRefusal::LockFailed;
    }
    if (IsLedgerFile(command_line)) {
        Tell(RefusalMessage(StartRefusal::LedgerFile));
        return StartRefusal::LedgerFile;
    }

    host_ = std::make_unique<EngineWindowHost>();
    main_ = std::make_unique<frmMain>(*host_);
    main_->make_about = [](QWidget* owner) { return new frmAbout(owner, false); };
    main_->on_unload = [this] { emit finished(); };
    connect(instance_.get(), &SingleInstance::comeForward, main_.get(), [] {
        QWidget* active = QApplication::activeWindow();
        if (active == nullptr) active = QApplication::activeModalWidget();
        if (active == nullptr) return;
        active->showNormal();
        active->raise();
        active->activateWindow();
    });
    splash_ = new frmAbout(nullptr, true);
    connect(splash_, &QDialog::finished, this, &Program::SplashClosed);
    ShowChildForm(nullptr, splash_, false);
    if (!first_start_notice.isEmpty()) Tell(first_start_notice);
    if (stop_requested_) {
        splash_->hide();
        return StartRefusal::Stopped;
    }

    std::string error;
    auto library = LoadEngineLibrary(error);
    if (!library) {
        std::fprintf(stderr, "lumarind: %s\n", error.c_str());
        splash_->hide();
        Tell(RefusalMessage(StartRefusal::MissingEngine));
        return StartRefusal::MissingEngine;
    }
    // Register already sends messages (set-up, alerts) to the pictures, which answer them.
    const int32_t aquarium =
        library->api.Register(main_->picAquarium()->window(), main_->picFullScreen()->window(),
                              "1.1", 32, EditionLanguage());
    if (aquarium == 0) return StartRefusal::RegisterRefused;
    session_ = std::make_unique<EngineSession>(std::move(*library), aquarium);
    main_->set_session(session_.get());
    main_->SizeMainWindow();
    CallEngine(&EngineApi::Sound, 9001);

    if (command_line.isEmpty() || !main_->OpenAquarium(command_line)) {
        if (splash_ != nullptr) splash_->StartTimer();
    } else if (splash_ != nullptr) {
        // Closed from the event loop: a window closed here, before the loop runs, would be
        // deleted only after the loop ends, and would stay loaded for the whole run.
        QTimer::singleShot(0, splash_, &QWidget::close);
    }
    started_ = true;
    // A signal that came while the start was under way ends the program once its loop runs.
    if (stop_requested_) {
        qApp->removeEventFilter(this);
        QTimer::singleShot(0, this, &Program::Quit);
    }
    return std::nullopt;
}

void Program::Tell(const QString& text) {
    if (!stop_requested_) tell_user(text);
}

void Program::Stop() {
    if (started_) {
        Quit();
        return;
    }
    // Before the main loop runs a message or dialog of the start waits for its answer inside the
    // start: it goes now, and so does any that the start shows afterwards.
    if (!stop_requested_) qApp->installEventFilter(this);
    stop_requested_ = true;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->isModal()) window->close();
    }
}

bool Program::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show) {
        auto* window = qobject_cast<QWidget*>(watched);
        if (window != nullptr && window->isWindow() && window->isModal()) {
            QTimer::singleShot(0, window, &QWidget::close);
        }
    }
    return QObject::eventFilter(watched, event);
}

void Program::SplashClosed() {
    // A program told to stop opens no window of its own.
    if (stop_requested_ || main_ == nullptr || main_->AquariumOpen() || main_->isVisible()) return;
    auto* welcome = new frmStartup(main_.get(), [this] { Quit(); });
    ShowChildForm(nullptr, welcome, false);
}

void Program::Quit() {
    if (main_ != nullptr) {
        main_->close();  // its unload ends the engine and tells us
    } else {
        emit finished();
    }
}

namespace {
int g_signal_pipe[2] = {-1, -1};

void OnTerminationSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(g_signal_pipe[1], &byte, 1);
}
}  // namespace

void QuitOnTerminationSignals(Program& program) {
    if (g_signal_pipe[0] < 0 && socketpair(AF_UNIX, SOCK_STREAM, 0, g_signal_pipe) != 0) return;
    auto* notifier = new QSocketNotifier(g_signal_pipe[0], QSocketNotifier::Read, &program);
    QObject::connect(notifier, &QSocketNotifier::activated, &program, [&program] {
        char byte;
        [[maybe_unused]] const ssize_t got = read(g_signal_pipe[0], &byte, 1);
        // Stays armed: a program whose keeper kept the tank open (its save failed) ends at the
        // next signal as at the next Exit.
        program.Stop();
    });
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal_number : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal_number, &action, nullptr);
}

}  // namespace ui
